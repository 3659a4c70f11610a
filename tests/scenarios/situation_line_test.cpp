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
    EXPECT_NE(last.find(" tackles RED Q \u2014 "), std::string::npos) << last;
    for (std::size_t i = 0; i + 1 < notes.size(); ++i)
        EXPECT_EQ(notes[i].second.find("tackles"), std::string::npos) << notes[i].second;
}

// The situation part of a bar's note, and its contact part ("" when none).
std::string situationOf(const std::string& note) { return note.substr(0, note.find("      ")); }
std::string contactOf(const std::string& note) {
    const auto at = note.find("      ");
    return at == std::string::npos ? "" : note.substr(at + 6);
}

// RED's T1 blocks YELLOW's L1 and the halfback steps aside; YELLOW's G2 then hits the
// halfback, who fumbles (the ball lies loose four rows down); RED moves men away from the ball
// and YELLOW's G3 picks it up: "Defense Recovers Fumble".
const std::string BLOCK_THEN_FUMBLE = OPENING + R"(
press "Then Click Here to CALL THE PLAY"
press "H"
draw 0.0
press "Click When Done"
click 5 6 right
click 7 6 left
click 3 6 right
draw 0.0
click 4 6 left
click 6 5 right
click 6 6 left
draw 0.1
click 4 6 left
click 5 12 right
click 5 15 left
click 2 8 right
draw 0.0
click 2 11 left
click 6 11 right
click 5 11 left
click 4 11 left
click 4 10 left
press "Line Up For Next Play"
)";

TEST(SituationLine, TheLastContactStaysUntilTheNextOneOrTheNextLineupAndNamesTheTeams) {
    Scenario s;
    s.run(BLOCK_THEN_FUMBLE);
    const auto notes = barNotes(s);
    const std::string block = "RED T1 blocks YELLOW L1 \u2014 both off the field";
    const std::string fumble =
        "YELLOW G2 tackles RED H \u2014 fumble \u2014 G2 and H off the field";
    // The bars from the block on, in order: what each tells of the last contact.
    std::vector<std::string> told;
    bool fromBlock = false;
    for (const auto& [prompt, note] : notes) {
        fromBlock = fromBlock || contactOf(note) == block;
        if (fromBlock) told.push_back(contactOf(note));
    }
    // Block; the halfback selected, moved (YELLOW's turn); G2 selected, moved a square;
    // the fumble; RED's four clicks; YELLOW's three, the last ending the play; the lineup.
    const std::vector<std::string> want = {
        block,  block,  block,  block,  block,  fumble, fumble, fumble, fumble,
        fumble, fumble, fumble, fumble, fumble, ""};
    EXPECT_EQ(told, want);
}

std::string story(const std::string& name) {
    return readFile(std::string(TURFCLASH_SOURCE_DIR) + "/tests/fixtures/stories/" + name);
}

// The notes of the end-of-play and game-over bars of a script, in order.
std::vector<std::string> endOfPlayNotes(const std::string& script) {
    Scenario s;
    s.run(script);
    std::vector<std::string> out;
    for (const auto& w : s.platform.windows) {
        if (!w.isBar || w.notes.empty()) continue;
        for (const auto& b : w.buttons)
            if (b == "Line Up For Next Play" || b == "Return to Locker Room")
                out.push_back(situationOf(w.notes.front()));
    }
    return out;
}

TEST(SituationLine, OnceAPlayIsOverItTellsTheSituationItLeaves) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> notes;
    };
    const Case cases[] = {
        // The quarterback driven back a square by the tackle that ended the play.
        {"driven back", OPENING + QB_RUN_PLAY, {"RED ball \u00b7 2nd & 14 \u00b7 own 16 \u2192 East"}},
        // A first down; then a fumble the defense recovers: the new possession.
        {"run_fumble", story("run_fumble.script"),
         {"RED ball \u00b7 1st & 10 \u00b7 own 30 \u2192 East",
          "YELLOW ball \u00b7 1st & 10 \u00b7 opp 38 \u2190 West"}},
        // An interception returned and tackled.
        {"pass_interception", story("pass_interception.script"),
         {"YELLOW ball \u00b7 1st & 10 \u00b7 opp 38 \u2190 West"}},
        {"touchdown", story("touchdown.script"), {"GAME OVER \u2014 RED wins by a touchdown"}},
    };
    for (const Case& c : cases) EXPECT_EQ(endOfPlayNotes(c.script), c.notes) << c.name;
}

TEST(SituationLine, ALooseBallAndAnInterceptionReturnAreSaidAsSuch) {
    Scenario s;
    s.run(BLOCK_THEN_FUMBLE);
    bool loose = false;
    for (const auto& [prompt, note] : barNotes(s))
        loose = loose || situationOf(note) ==
                             "RED ball \u00b7 1st & 10 \u00b7 own 20 \u2192 East \u00b7 ball loose";
    EXPECT_TRUE(loose);

    Scenario i;
    i.run(story("pass_interception.script"));
    bool returning = false;
    for (const auto& [prompt, note] : barNotes(i))
        returning = returning || situationOf(note) == "YELLOW ball \u00b7 interception return \u2190 West";
    EXPECT_TRUE(returning);
}

}  // namespace
}  // namespace tc::test
