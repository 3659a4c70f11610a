// The high-contrast setting: a toggle in the SETTINGS window, kept in "settings.txt" as a line
// after the four, found by its label; off by default, when the file keeps its four lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "display/settings_window.h"
#include "records/settings_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

const std::string FOUR = "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    moderate\nMute Sound         F\n";

class HighContrastSetting : public ::testing::Test {
protected:
    void TearDown() override { setHighContrast(false); }
    TempDir dir;
};

TEST_F(HighContrastSetting, OffByDefaultAndTheFileKeepsItsFourLines) {
    auto& p = freshGame();
    loadSettings();
    EXPECT_FALSE(highContrast());
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_FALSE(highContrast());
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), FOUR);
}

TEST_F(HighContrastSetting, TheToggleTurnsItOnAndTheFileRemembersIt) {
    auto& p = freshGame();
    loadSettings();
    p.radio("High Contrast");
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_TRUE(highContrast());
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), FOUR + "High Contrast      T\n");
    setHighContrast(false);
    loadSettings();
    EXPECT_TRUE(highContrast());
    // and off again: the line goes
    p.radioOff("High Contrast");
    p.press("OK");
    SETTINGS_WINDOW();
    EXPECT_FALSE(highContrast());
    EXPECT_EQ(readFile(dir.path() / "settings.txt"), FOUR);
}

// With the computer side's four lines the High Contrast line is the ninth, and README says so.
TEST_F(HighContrastSetting, ItsLineComesAfterTheComputerSidesLinesAsReadmeSays) {
    auto& p = freshGame();
    loadSettings();
    p.radio("High Contrast");
    p.radio("YELLOW Computer");
    p.press("OK");
    SETTINGS_WINDOW();
    std::vector<std::string> lines;
    std::istringstream file(readFile(dir.path() / "settings.txt"));
    for (std::string l; std::getline(file, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[8], "High Contrast      T");
    EXPECT_EQ(lines[5], "Yellow Player   Computer");

    const std::string readme = readFile(std::string(TURFCLASH_SOURCE_DIR) + "/README.md");
    std::string flowing;
    for (char c : readme) flowing += c == '\n' ? ' ' : c;
    EXPECT_NE(flowing.find("gets the line `High Contrast      T` after all the others: the fifth, "
                           "or the ninth when the four lines of the computer side are there"),
              std::string::npos);
    EXPECT_EQ(flowing.find("gets a fifth line"), std::string::npos);
}

TEST_F(HighContrastSetting, FoundByItsLabelAmongOtherLinesAfterTheFour) {
    struct Case {
        std::string extra;
        bool on;
    };
    const Case cases[] = {
        {"", false},
        {"High Contrast      T\n", true},
        {"High Contrast      F\n", false},
        {"Another Setting    7\nHigh Contrast      T\n", true},
        {"High Contrast    yes\n", false},
    };
    for (const auto& c : cases) {
        freshGame();
        writeFile(dir.path() / "settings.txt", FOUR + c.extra);
        loadSettings();
        EXPECT_EQ(highContrast(), c.on) << c.extra;
        EXPECT_EQ(GLOBAL.minSquares, 3) << c.extra;  // the four are read as before
    }
}

}  // namespace
}  // namespace tc::test
