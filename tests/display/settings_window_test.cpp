// The SETTINGS window's corrections and saving, muting, and the rules viewer's text.
#include <gtest/gtest.h>

#include <functional>

#include "display/messages.h"
#include "display/rules_viewer.h"
#include "display/settings_window.h"
#include "records/lines.h"
#include "records/settings_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

// Drives the settings and rules windows on a headless platform: typing, radio choices and button
// presses are queued first, and the call to SETTINGS_WINDOW or SHOW_RULES then plays them.
// Outcomes are read from the shared GLOBAL state, the windows and sounds the platform recorded,
// and the exact text of settings.txt in a temporary folder. The rule book's line and size limits
// are checked without a window, by writing a file and comparing what buildRulesText makes of it.
struct Limits {
    int min, max;      // typed
    int wantMin, wantMax;
    int windows;       // times the window is shown
};

class SettingsCorrections : public ::testing::TestWithParam<Limits> {};

TEST_P(SettingsCorrections, AreMadeInOrderAndTheWindowReopens) {
    const Limits& c = GetParam();
    TempDir dir;
    auto& p = freshGame();
    p.typeField(1, std::to_string(c.min));
    p.typeField(2, std::to_string(c.max));
    p.press("OK");
    // The first OK is queued above; a corrected window opens again and needs another, so windows =
    // 2 queues two.
    for (int i = 1; i < c.windows; ++i) p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_EQ(GLOBAL.minSquares, c.wantMin);
    EXPECT_EQ(GLOBAL.maxSquares, c.wantMax);
    int shown = 0;
    for (const auto& w : p.windows) shown += w.caption == " SETTINGS";
    EXPECT_EQ(shown, c.windows);
    EXPECT_EQ(readFile(dir.path() / "settings.txt"),
              "Minimum Squares " + rightInt(c.wantMin, 4) + "\nMaximum Squares " +
                  rightInt(c.wantMax, 4) + "\nReplay Speed    moderate\nMute Sound         F\n");
}

// Corrections share one reopening: -1 and 0 become 0 and 1 with two windows, not three. For 5 and
// 2 the minimum drops to the maximum, and 150 comes down to 99.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsCorrections,
                         ::testing::Values(Limits{3, 6, 3, 6, 1}, Limits{5, 2, 2, 2, 2},
                                           Limits{-1, 0, 0, 1, 2}, Limits{0, 4, 0, 4, 1},
                                           Limits{7, 150, 7, 99, 2}));

TEST(SettingsWindow, SpeedAndMuteAreSavedAndMutingSilencesEverySound) {
    TempDir dir;
    auto& p = freshGame();
    p.setAutoOk(true);
    p.radio("Fast");
    p.radio("Mute Sound Effects");
    p.press("OK");
    SETTINGS_WINDOW();
    // Padded to eight characters, the length of "moderate"; the file line keeps the blanks too.
    EXPECT_EQ(GLOBAL.replaySpeed, "fast    ");
    EXPECT_DOUBLE_EQ(GLOBAL.replayDelay, 0.3);
    EXPECT_TRUE(GLOBAL.muteSound);
    EXPECT_EQ(readFile(dir.path() / "settings.txt"),
              "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    fast    \nMute Sound         T\n");
    // Two routes to a sound are tried, a direct call and a message window, before the list is
    // checked.
    PLAY_SOUND("whistle");
    illegalWindow(" X", {"y"}, 1.2);
    EXPECT_TRUE(p.sounds.empty());
}

// A match's length: chosen in the window, kept in the file only when it is not one game, and a
// length no program offers reads as one game.
TEST(SettingsWindow, TheMatchLengthIsChosenSavedAndReadBack) {
    TempDir dir;
    auto& p = freshGame();
    p.setAutoOk(true);
    p.radio("5");
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_EQ(matchGames(), 5);
    const std::string four =
        "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    moderate\nMute Sound         F\n";
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), four + "Match Games        5\n");
    // Moves the value away from 5, so the 5 expected next can only come from the file.
    setMatchGames(1);
    loadSettings();
    EXPECT_EQ(matchGames(), 5);
    // The first pass starts with 5 in force, so reading 1 shows that a bad line resets the length
    // instead of leaving it alone.
    for (const char* line : {"Match Games        4\n", "Match Games      x\n"}) {
        writeFile(dir.path() / "settings.txt", four + line);
        loadSettings();
        EXPECT_EQ(matchGames(), 1) << line;
    }
    // The file still ends with the unreadable match line, so finding just the four lines shows
    // that saving replaces the old content.
    p.radio("1");
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), four);  // one game: the four lines as ever
}

TEST(SettingsWindow, AFileThatCannotBeWrittenIsReported) {
    TempDir dir;
    // Opening a directory for writing fails even for root, which a read-only file would not
    // guarantee.
    std::filesystem::create_directory(dir.path() / "settings.txt");  // a folder in its place
    auto& p = freshGame();
    p.setAutoOk(false);
    // One OK for the settings window and one for the report that follows it.
    p.press("OK");
    p.press("OK");
    SETTINGS_WINDOW();
    ASSERT_EQ(p.windows.size(), 2u);
    EXPECT_EQ(p.windows[1].caption, " Settings Not Saved");
}

// A network guest's window: the host's squares per turn shown, and with the players, the
// match and the computer's pause, greyed: a change to any is refused. What the person changes
// of the desk's own settings is saved with the desk's own squares per turn.
TEST(SettingsWindow, WhatTheHostRulesIsGreyedAndNeverSavedHere) {
    TempDir dir;
    // Differs from the desk's own 3 and 6, so host limits leaking into GLOBAL or the file would
    // show.
    const RuledElsewhere host{2, 9};
    struct Refused {
        const char* what;
        std::function<void(headless::HeadlessPlatform&)> act;
    };
    const Refused refused[] = {
        {"minimum", [](auto& p) { p.typeField(1, "4"); }},
        {"maximum", [](auto& p) { p.typeField(2, "4"); }},
        {"pause", [](auto& p) { p.typeField(3, "1"); }},
        {"players", [](auto& p) { p.radio("RED Computer"); }},
        {"strength", [](auto& p) { p.radio("Club"); }},
        {"match", [](auto& p) { p.radio("3"); }},
    };
    for (const Refused& r : refused) {
        auto& p = freshGame();
        r.act(p);
        // The act above only queues input; the refusal surfaces when the window plays it on a
        // greyed control.
        EXPECT_THROW(SETTINGS_WINDOW(host), headless::ScriptError) << r.what;
    }
    auto& p = freshGame();
    p.setAutoOk(true);
    p.radio("Fast");
    p.radio("Mute Sound Effects");
    p.press("OK");
    SETTINGS_WINDOW(host);
    ASSERT_FALSE(p.windows.empty());
    std::string shown;
    for (const std::string& l : p.windows.front().lines) shown += l + "\n";
    EXPECT_NE(shown.find("(the Host's)"), std::string::npos) << shown;
    EXPECT_EQ(GLOBAL.minSquares, 3);
    EXPECT_EQ(GLOBAL.maxSquares, 6);
    EXPECT_TRUE(GLOBAL.muteSound);
    EXPECT_EQ(readFile(dir.path() / "settings.txt"),
              "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    fast    \nMute Sound         T\n");
}

std::string numbered(int lines, int width) {
    std::string s;
    for (int i = 1; i <= lines; ++i) {
        std::string line = "line " + std::to_string(i);
        // Taking the larger size keeps a label longer than width from being cut.
        line.resize(std::max<std::size_t>(line.size(), width), 'x');
        s += line + "   \n";
    }
    return s;
}

TEST(RulesViewer, KeepsSixHundredLinesOfAHundredAndTwentyCharacters) {
    TempDir dir;
    writeFile(dir.path() / "rules.txt", std::string(130, 'y') + "\n" + numbered(699, 60));
    std::string text;
    ASSERT_TRUE(buildRulesText("rules.txt", text));
    // 600 lines joined by CR LF; a line is cut after character 120, trailing blanks removed.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 599);
    EXPECT_EQ(text.substr(0, text.find("\r\n")), std::string(120, 'y'));
    // The label's 8 characters and 52 x's make the width of 60; the + 2 skips CR LF.
    EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), "line 599" + std::string(52, 'x'));
}

TEST(RulesViewer, WhatDoesNotFitSeventyTwoThousandCharactersIsCut) {
    TempDir dir;
    // 600 lines of 120 characters with 599 two-character breaks would make 73198, which is 1198
    // over the limit.
    writeFile(dir.path() / "rules.txt", numbered(600, 120));
    std::string text;
    ASSERT_TRUE(buildRulesText("rules.txt", text));
    EXPECT_EQ(text.size(), 72000u);
}

TEST(RulesViewer, EmptyLinesStayAndLeadingBlanksStay) {
    TempDir dir;
    // The last line has no line end, and none may be added to it.
    writeFile(dir.path() / "rules.txt", "A\r\n\r\n   indented   \r\nB");
    std::string text;
    ASSERT_TRUE(buildRulesText("rules.txt", text));
    EXPECT_EQ(text, "A\r\n\r\n   indented\r\nB");
}

TEST(RulesViewer, AMissingRuleBookSaysWhereItWasLookedFor) {
    TempDir dir;
    auto& p = freshGame(1024, 768);
    // The folder holds no rule book, so this text is the notice that stands in for it.
    const std::string all = rulesWindowText();
    EXPECT_NE(all.find("The rule book was not found."), std::string::npos) << all;
    EXPECT_NE(all.find((dir.path() / "TURFCLASH Rules.txt").string()), std::string::npos) << all;
    // The window still opens, and nothing crashes.
    p.press("RETURN");
    SHOW_RULES();
    ASSERT_EQ(p.windows.size(), 1u);
    EXPECT_EQ(p.windows[0].caption, "TURFCLASH Rules and Instructions");
}

}  // namespace
}  // namespace tc::test
