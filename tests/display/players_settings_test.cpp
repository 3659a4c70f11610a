// Who plays each side, in "settings.txt" after the four lines that were always there, and in
// the SETTINGS window.
#include <gtest/gtest.h>

#include <string>

#include "display/settings_window.h"
#include "records/settings_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// Four settings lines with values other than the defaults, so a test can tell that they were
// really read. The file is compared character by character, so the blanks count: "fast" is padded
// to the eight characters of "moderate".
const std::string FOUR =
    "Minimum Squares    2\nMaximum Squares    5\nReplay Speed    fast    \nMute Sound         T\n";

// One settings file and what loading it must leave in GLOBAL: extra is what follows FOUR, and the
// fields after it are the expected results, not input.
struct PlayersCase {
    const char* name;
    std::string extra;  // lines after the four
    bool red, yellow;
    const char* strength;
    double pause;
};

class PlayersLines : public ::testing::TestWithParam<PlayersCase> {};

TEST_P(PlayersLines, AreReadAfterTheFourAndBadOnesGiveTwoPersons) {
    const PlayersCase& c = GetParam();
    // loadSettings takes no path, so the directory has to exist before the file is written and
    // loaded.
    TempDir dir;
    resetGlobal();
    GLOBAL.redComputer = GLOBAL.yellowComputer = true;  // a load that sets nothing is seen
    // No case expects "xx", so even the cases that fall back to "Pro" show that the load wrote the
    // level.
    GLOBAL.computerStrength = "xx";
    writeFile(dir.path() / "settings.txt", FOUR + c.extra);
    loadSettings();
    EXPECT_EQ(GLOBAL.minSquares, 2) << c.name;  // the four lines are read as ever
    EXPECT_EQ(GLOBAL.maxSquares, 5) << c.name;
    EXPECT_TRUE(GLOBAL.muteSound) << c.name;
    EXPECT_EQ(GLOBAL.redComputer, c.red) << c.name;
    EXPECT_EQ(GLOBAL.yellowComputer, c.yellow) << c.name;
    EXPECT_EQ(GLOBAL.computerStrength, c.strength) << c.name;
    EXPECT_DOUBLE_EQ(GLOBAL.movePause, c.pause) << c.name;
}

// The four player lines count only as a group: one missing or bad line drops them all. In "a
// damaged player line" the yellow side, the level and the 0.25 are well formed, yet "Robot" gives
// two persons, "Pro" and 0.4. A pause of 0.00 is valid and must not be taken for a missing one.
// The tests are named by index because gtest allows no blanks or commas in a name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayersLines,
    ::testing::Values(
        PlayersCase{"no extra lines", "", false, false, "Pro", 0.4},
        PlayersCase{"yellow computer club",
                    "Red Player      Person\nYellow Player   Computer\nComputer Level  Club\n"
                    "Move Pause        0.25\n",
                    false, true, "Club", 0.25},
        PlayersCase{"both, no pause",
                    "Red Player      Computer\nYellow Player   Computer\nComputer Level  Pro\n"
                    "Move Pause        0.00\n",
                    true, true, "Pro", 0.0},
        PlayersCase{"the strongest level",
                    "Red Player      Person\nYellow Player   Computer\nComputer Level  All-Pro\n"
                    "Move Pause        0.40\n",
                    false, true, "All-Pro", 0.4},
        PlayersCase{"a level no program knows",
                    "Red Player      Person\nYellow Player   Computer\nComputer Level  Legend\n"
                    "Move Pause        0.40\n",
                    false, false, "Pro", 0.4},
        PlayersCase{"a damaged player line",
                    "Red Player      Robot\nYellow Player   Computer\nComputer Level  Club\n"
                    "Move Pause        0.25\n",
                    false, false, "Pro", 0.4},
        PlayersCase{"a pause too long", 
                    "Red Player      Computer\nYellow Player   Person\nComputer Level  Club\n"
                    "Move Pause       99.00\n",
                    false, false, "Pro", 0.4},
        PlayersCase{"after the high-contrast line",
                    "High Contrast      T\nRed Player      Computer\nYellow Player   Person\n"
                    "Computer Level  Club\nMove Pause        1.00\n",
                    true, false, "Club", 1.0},
        PlayersCase{"three of the four lines",
                    "Red Player      Computer\nYellow Player   Person\nComputer Level  Club\n", false,
                    false, "Pro", 0.4}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PlayersSettings, TwoPersonsWriteTheFourLinesAsEverAndAComputerAddsItsLines) {
    TempDir dir;
    resetGlobal();
    // The same values as in FOUR, so that saving has to reproduce that text exactly.
    GLOBAL.minSquares = 2;
    GLOBAL.maxSquares = 5;
    GLOBAL.replaySpeed = "fast    ";
    GLOBAL.muteSound = true;
    ASSERT_TRUE(saveSettings());
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), FOUR);
    // One computer side is enough for all four lines to be written, the person's line for RED
    // included.
    GLOBAL.yellowComputer = true;
    GLOBAL.computerStrength = "Club";
    GLOBAL.movePause = 0.0;
    ASSERT_TRUE(saveSettings());
    const std::string written = readFile(dir.path() / "settings.txt");
    EXPECT_EQ(written, FOUR + "Red Player      Person\nYellow Player   Computer\n"
                              "Computer Level  Club\nMove Pause        0.00\n");
    // Clears what was just set, so the values checked below can only come from the file. The pause
    // of 0.0 differs from the 0.4 used when the lines are absent.
    resetGlobal();
    loadSettings();
    EXPECT_TRUE(GLOBAL.yellowComputer);
    EXPECT_FALSE(GLOBAL.redComputer);
    EXPECT_EQ(GLOBAL.computerStrength, "Club");
    EXPECT_DOUBLE_EQ(GLOBAL.movePause, 0.0);
}

TEST(PlayersSettings, TheSettingsWindowChoosesWhoPlays) {
    TempDir dir;
    auto& p = test::freshGame();
    // The input is queued first, because SETTINGS_WINDOW takes it while it runs and returns after
    // OK.
    p.radio("RED Computer");
    p.radio("Club");
    // Field 3 holds the pause, as the check of movePause below shows.
    p.typeField(3, "1.5");
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_TRUE(GLOBAL.redComputer);
    EXPECT_FALSE(GLOBAL.yellowComputer);
    EXPECT_EQ(GLOBAL.computerStrength, "Club");
    EXPECT_DOUBLE_EQ(GLOBAL.movePause, 1.5);
    EXPECT_NE(readFile(dir.path() / "settings.txt").find("Red Player      Computer\n"), std::string::npos);
    // Back to two persons; a pause that is no number keeps the last one.
    p.radio("RED Person");
    p.radio("Pro");
    p.typeField(3, "soon");
    p.press("OK");
    SETTINGS_WINDOW();
    // The unreadable pause does not hold back the rest: OK still applies the change of player.
    EXPECT_FALSE(GLOBAL.redComputer);
    EXPECT_DOUBLE_EQ(GLOBAL.movePause, 1.5);
}

}  // namespace
}  // namespace tc
