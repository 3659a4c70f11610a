// The "Show Moves" setting: a toggle in the SETTINGS window, on by default, kept in
// "settings.txt" as a line of its own after the four (and after the others) only when it is
// off, found by its label. A file written before the setting existed reads as on.
#include <gtest/gtest.h>

#include <string>

#include "display/settings_window.h"
#include "records/settings_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

const std::string FOUR =
    "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    moderate\nMute Sound         F\n";
const std::string PLAYERS =
    "Red Player      Person\nYellow Player   Computer\nComputer Level  Pro\nMove Pause        0.40\n";

class ShowMovesSetting : public ::testing::Test {
protected:
    void TearDown() override {
        setShowMoves(true);
        setHighContrast(false);
    }
    TempDir dir;
};

TEST_F(ShowMovesSetting, OnByDefaultAndTheFileKeepsItsFourLines) {
    auto& p = freshGame();
    setShowMoves(false);
    loadSettings();  // no file: the default
    EXPECT_TRUE(showMoves());
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_TRUE(showMoves());
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), FOUR);
}

// Off through the window, written, read back by the same program; on again and the line goes.
TEST_F(ShowMovesSetting, TheToggleTurnsThemOffAndTheFileRemembersIt) {
    auto& p = freshGame();
    loadSettings();
    p.radioOff("Show Moves");
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_FALSE(showMoves());
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), FOUR + "Show Moves         F\n");
    setShowMoves(true);
    loadSettings();
    EXPECT_FALSE(showMoves());
    EXPECT_EQ(GLOBAL.minSquares, 3);

    p.radio("Show Moves");
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_TRUE(showMoves());
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), FOUR);
}

// With every other line written, the file still reads back whole: each line by its label.
TEST_F(ShowMovesSetting, RoundTripWithEveryOtherLine) {
    auto& p = freshGame();
    loadSettings();
    p.radioOff("Show Moves");
    p.radio("High Contrast");
    p.radio("YELLOW Computer");
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_EQ(readFile(dir.path() / "settings.txt"),
              FOUR + PLAYERS + "High Contrast      T\nShow Moves         F\n");
    setShowMoves(true);
    setHighContrast(false);
    GLOBAL.yellowComputer = false;
    loadSettings();
    EXPECT_FALSE(showMoves());
    EXPECT_TRUE(highContrast());
    EXPECT_TRUE(GLOBAL.yellowComputer);
}

// Files of every earlier layout, and lines this program cannot read, give the default (on).
TEST_F(ShowMovesSetting, OlderAndDamagedFilesReadAsOn) {
    struct Case {
        std::string file;
        bool shown;
    };
    const Case cases[] = {
        {FOUR, true},                                         // the four lines of old
        {FOUR + PLAYERS, true},                               // with the computer side
        {FOUR + "High Contrast      T\n", true},              // with high contrast
        {FOUR + "Show Moves         F\n", false},
        {FOUR + "Show Moves         T\n", true},
        {FOUR + "Another Setting    7\nShow Moves         F\n", false},
        {FOUR + "Show Moves       off\n", true},              // unreadable: the default
        {"Minimum Squares    3\n", true},                     // short: every default
    };
    for (const auto& c : cases) {
        freshGame();
        setShowMoves(!c.shown);
        writeFile(dir.path() / "settings.txt", c.file);
        loadSettings();
        EXPECT_EQ(showMoves(), c.shown) << c.file;
    }
}

}  // namespace
}  // namespace tc::test
