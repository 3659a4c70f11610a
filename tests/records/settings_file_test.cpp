/*
 * Checks how loadSettings and saveSettings carry the settings between SETTINGS_FILE and GLOBAL as
 * four lines with fixed columns. A load is all or nothing: one bad value makes every setting fall
 * back to its default, even where the other lines are good. The replay delay is not stored in the
 * file but derived from the speed. GLOBAL outlives the single test, so it is reset before each
 * one, and tests of loading mostly fill it with odd values first to expose a field that was not
 * set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/settings_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { resetGlobal(); }
    // Values that differ from every default, so a load that sets nothing is seen.
    static void scramble() {
        GLOBAL.minSquares = 42;
        GLOBAL.maxSquares = 43;
        GLOBAL.replaySpeed = "xxxxxxxx";
        GLOBAL.muteSound = true;
        GLOBAL.replayDelay = 9.0;
    }
    static void expectDefaults(const std::string& what) {
        EXPECT_EQ(GLOBAL.minSquares, 3) << what;
        EXPECT_EQ(GLOBAL.maxSquares, 6) << what;
        EXPECT_EQ(GLOBAL.replaySpeed, "moderate") << what;
        EXPECT_FALSE(GLOBAL.muteSound) << what;
        // An exact comparison of doubles: the delay has to be the very value of the literal, not
        // merely close to it.
        EXPECT_EQ(GLOBAL.replayDelay, 0.45) << what;
    }
    TempDir dir;
};

// Values start at column 16. The limits stand to the right in columns 16 to 19, the speed fills
// columns 16 to 23, and the mute letter is in column 19.
const std::string GOOD =
    "Minimum Squares    2\nMaximum Squares    5\nReplay Speed    fast    \nMute Sound         T\n";

TEST_F(SettingsFileTest, MissingFileGivesTheDefaults) {
    scramble();
    loadSettings();
    expectDefaults("missing");
    EXPECT_FALSE(std::filesystem::exists(SETTINGS_FILE));  // loading writes nothing
}

TEST_F(SettingsFileTest, ShortOrUnreadableFilesGiveTheDefaults) {
    struct Case {
        const char* what;
        std::string content;
    };
    // Each row spoils one thing. A blank number is an error and not 0, and 150 is refused because
    // a limit may have two digits at most. The wrong order fails through its values, not its
    // labels: the first line has "fast" where the minimum is expected. The binary row has four
    // line ends, so counting lines would not be enough to reject it.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"three lines", "Minimum Squares    2\nMaximum Squares    5\nReplay Speed    fast    \n"},
        {"letters for the minimum",
         "Minimum Squares   ab\nMaximum Squares    5\nReplay Speed    fast    \nMute Sound         T\n"},
        {"blank maximum",
         "Minimum Squares    2\nMaximum Squares     \nReplay Speed    fast    \nMute Sound         T\n"},
        {"no speed",
         "Minimum Squares    2\nMaximum Squares    5\nReplay Speed\nMute Sound         T\n"},
        {"mute not T or F",
         "Minimum Squares    2\nMaximum Squares    5\nReplay Speed    fast    \nMute Sound       yes\n"},
        {"limit too wide for a draw-log header",
         "Minimum Squares    2\nMaximum Squares  150\nReplay Speed    fast    \nMute Sound         T\n"},
        {"negative limit",
         "Minimum Squares   -1\nMaximum Squares    5\nReplay Speed    fast    \nMute Sound         T\n"},
        {"lines in the wrong order",
         "Replay Speed    fast    \nMinimum Squares    2\nMaximum Squares    5\nMute Sound         T\n"},
        {"binary", std::string("\x01\x02\xff\n\n\n\n", 7)},
    };
    for (const Case& c : cases) {
        writeFile(SETTINGS_FILE, c.content);
        // Needed for every row: the load before left the defaults in place, and a load that did
        // nothing would then pass.
        scramble();
        loadSettings();
        expectDefaults(c.what);
    }
}

TEST_F(SettingsFileTest, AWellFormedFileIsLoadedAsItIs) {
    struct Case {
        const char* what;
        std::string content;
        int minSquares, maxSquares;
        std::string speed;
        bool mute;
        double delay;
    };
    // The rows show what a load tolerates: CRLF line ends, the limits 0 and 99, a minimum above
    // the maximum, foreign labels and a fifth line. A speed cut short after "fast" is padded back
    // to eight characters.
    const std::vector<Case> cases = {
        {"fast, muted", GOOD, 2, 5, "fast    ", true, 0.3},
        {"CRLF",
         "Minimum Squares    0\r\nMaximum Squares   99\r\nReplay Speed    slow    \r\nMute Sound  "
         "       F\r\n",
         0, 99, "slow    ", false, 0.8},
        {"speed without its trailing blanks",
         "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    fast\nMute Sound         F\n",
         3, 6, "fast    ", false, 0.3},
        {"minimum above maximum is kept",
         "Minimum Squares    5\nMaximum Squares    2\nReplay Speed    moderate\nMute Sound         "
         "F\n",
         5, 2, "moderate", false, 0.45},
        {"labels are not read",
         "xxxxxxxxxxxxxxxx   4\nyyyyyyyyyyyyyyyy   7\nzzzzzzzzzzzzzzzzslow    \n"
         "wwwwwwwwwwwwwwww   F\nextra line\n",
         4, 7, "slow    ", false, 0.8},
    };
    for (const Case& c : cases) {
        writeFile(SETTINGS_FILE, c.content);
        scramble();
        loadSettings();
        EXPECT_EQ(GLOBAL.minSquares, c.minSquares) << c.what;
        EXPECT_EQ(GLOBAL.maxSquares, c.maxSquares) << c.what;
        EXPECT_EQ(GLOBAL.replaySpeed, c.speed) << c.what;
        EXPECT_EQ(GLOBAL.muteSound, c.mute) << c.what;
        EXPECT_EQ(GLOBAL.replayDelay, c.delay) << c.what;
    }
}

TEST_F(SettingsFileTest, AnUnknownSpeedLeavesTheDelayWhereItWas) {
    writeFile(SETTINGS_FILE,
              "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    Slow    \nMute Sound"
              "         F\n");
    // Differs from the default and from the delay of every known speed, so any write to it would
    // show.
    GLOBAL.replayDelay = 0.123;
    loadSettings();
    // Speeds are compared with case, so "Slow" is unknown; yet the file counts as well formed and
    // its text is kept, without a fall back to the defaults.
    EXPECT_EQ(GLOBAL.replaySpeed, "Slow    ");
    EXPECT_EQ(GLOBAL.replayDelay, 0.123);
}

TEST_F(SettingsFileTest, SaveWritesTheFourLinesByteForByte) {
    GLOBAL.minSquares = 3;
    GLOBAL.maxSquares = 6;
    GLOBAL.replaySpeed = "fast    ";
    GLOBAL.muteSound = false;
    ASSERT_TRUE(saveSettings());
    const std::string content = readFile(SETTINGS_FILE);
    EXPECT_EQ(content,
              "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    fast    \n"
              "Mute Sound         F\n");
    std::vector<std::size_t> lengths;
    std::size_t start = 0;
    // Collects the length of each line without its line end. The search resumes just after the
    // last one found and stops when there is none left.
    for (std::size_t nl; (nl = content.find('\n', start)) != std::string::npos; start = nl + 1)
        lengths.push_back(nl - start);
    // The speed line is longer because its value takes eight columns after the 16 of the label: 16
    // + 8 = 24. The others have four columns there.
    EXPECT_EQ(lengths, (std::vector<std::size_t>{20, 20, 24, 20}));
}

TEST_F(SettingsFileTest, SavePadsAShortSpeed) {
    GLOBAL.replaySpeed = "slow";
    ASSERT_TRUE(saveSettings());
    // The line end in the searched text pins the padding to exactly four blanks, making eight
    // characters in all.
    EXPECT_NE(readFile(SETTINGS_FILE).find("Replay Speed    slow    \n"), std::string::npos);
}

TEST_F(SettingsFileTest, RoundTrip) {
    // Covers the lowest and highest limit, an equal pair and two-digit numbers; with three speeds
    // and both mute states this makes 24 round trips.
    const std::vector<std::vector<int>> limits = {{0, 1}, {3, 6}, {2, 2}, {10, 99}};
    const std::vector<std::string> speeds = {"slow    ", "moderate", "fast    "};
    for (const auto& l : limits) {
        for (const std::string& speed : speeds) {
            for (bool mute : {false, true}) {
                GLOBAL.minSquares = l[0];
                GLOBAL.maxSquares = l[1];
                GLOBAL.replaySpeed = speed;
                GLOBAL.muteSound = mute;
                ASSERT_TRUE(saveSettings());
                // Wipes out the saved values in memory, so the ones compared below can only come
                // from the file.
                scramble();
                loadSettings();
                EXPECT_EQ(GLOBAL.minSquares, l[0]);
                EXPECT_EQ(GLOBAL.maxSquares, l[1]);
                EXPECT_EQ(GLOBAL.replaySpeed, speed);
                EXPECT_EQ(GLOBAL.muteSound, mute);
            }
        }
    }
}

TEST_F(SettingsFileTest, AfterAGarbledFileTheNextSaveIsWellFormed) {
    writeFile(SETTINGS_FILE, "garbage\n");
    loadSettings();
    ASSERT_TRUE(saveSettings());
    // The save replaces the garbage completely, and what it writes are the defaults set by the
    // failed load.
    EXPECT_EQ(readFile(SETTINGS_FILE),
              "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    moderate\n"
              "Mute Sound         F\n");
}

TEST_F(SettingsFileTest, SaveFailsWhenTheFileCannotBeWritten) {
    std::filesystem::create_directory(SETTINGS_FILE);  // a directory in the file's place
    EXPECT_FALSE(saveSettings());
}

TEST_F(SettingsFileTest, DeriveReplayDelay) {
    struct Case {
        std::string speed;
        double delay;
    };
    // Trailing blanks do not matter, so "slow" and "slow    " give the same delay. A leading
    // blank, a capital letter, an all-blank speed or an unknown word matches nothing.
    const std::vector<Case> cases = {
        {"slow    ", 0.8}, {"slow", 0.8},       {"moderate", 0.45}, {"fast    ", 0.3},
        {"Fast    ", -1},  {"        ", -1},    {" fast   ", -1},   {"quick   ", -1},
    };
    for (const Case& c : cases) {
        GLOBAL.replaySpeed = c.speed;
        // No speed gives -1, so finding it afterwards means that the delay was left untouched.
        GLOBAL.replayDelay = -1;
        deriveReplayDelay();
        EXPECT_EQ(GLOBAL.replayDelay, c.delay) << '"' << c.speed << '"';
    }
}

}  // namespace
}  // namespace tc
