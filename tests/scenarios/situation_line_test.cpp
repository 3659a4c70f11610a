// The line below the control bar: the situation in words, and what each contact did.
#include <gtest/gtest.h>

#include "display/situation.h"
#include "scenarios/scenario.h"

namespace tc::test {
namespace {

struct SituationCase {
    bool red, east;
    int down, scrimLine, firstDownLine;
    std::string text;
};

TEST(SituationLine, SaysTheSituationInWords) {
    const SituationCase cases[] = {
        {false, true, 2, 16, 30, "YELLOW ball \u00b7 2nd & 14 \u00b7 own 16 \u2192 East"},
        {true, false, 1, 84, 74, "RED ball \u00b7 1st & 10 \u00b7 own 16 \u2190 West"},
        {true, true, 3, 50, 55, "RED ball \u00b7 3rd & 5 \u00b7 50 \u2192 East"},
        {false, false, 4, 30, 20, "YELLOW ball \u00b7 4th & 10 \u00b7 opp 30 \u2190 West"},
        {true, true, 1, 94, 104, "RED ball \u00b7 1st & Goal \u00b7 opp 6 \u2192 East"},
        {true, false, 1, 8, -2, "RED ball \u00b7 1st & Goal \u00b7 opp 8 \u2190 West"},
        {false, true, 0, 20, 30, "YELLOW ball \u00b7 own 20 \u2192 East"},
    };
    for (const auto& c : cases) {
        resetGlobal();
        GLOBAL.redOnOffense = c.red;
        GLOBAL.offenseEastward = c.east;
        GLOBAL.down = c.down;
        GLOBAL.scrimLine = c.scrimLine;
        GLOBAL.firstDownLine = c.firstDownLine;
        EXPECT_EQ(situationText(), c.text);
    }
}

// The notes of the bars shown, in order, with the bar's prompt.
std::vector<std::pair<std::string, std::string>> barNotes(const Scenario& s) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& w : s.platform.windows)
        if (w.isBar && !w.notes.empty()) out.emplace_back(w.prompt, w.notes.front());
    return out;
}

TEST(SituationLine, EveryLiveBarCarriesItAndATackleIsTold) {
    Scenario s;
    s.run(OPENING + QB_RUN_PLAY);
    const auto notes = barNotes(s);
    int bars = 0;
    for (const auto& w : s.platform.windows) bars += w.isBar;
    EXPECT_EQ(static_cast<int>(notes.size()), bars) << "a bar without the situation line";
    ASSERT_FALSE(notes.empty());
    const std::string side = GLOBAL.redOnOffense ? "RED" : "YELLOW";
    EXPECT_EQ(notes.front().second.rfind(side + " ball \u00b7 1st & 10 \u00b7 own 20", 0), 0u)
        << notes.front().second;
    // The end-of-play bar names the tackle that ended the play; no earlier bar told a contact.
    const std::string last = notes.back().second;
    EXPECT_NE(last.find(" tackles Q \u2014 "), std::string::npos) << last;
    for (std::size_t i = 0; i + 1 < notes.size(); ++i)
        EXPECT_EQ(notes[i].second.find("tackles"), std::string::npos) << notes[i].second;
}

}  // namespace
}  // namespace tc::test
