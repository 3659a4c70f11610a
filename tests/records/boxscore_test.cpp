/*
 * Pins the box score down to the byte: 18 lines of text built from the shared GLOBAL state,
 * written to "new game/boxScore.txt" and parsed back into nine counter pairs. The tests fill
 * GLOBAL by hand, compare boxScoreLines() with literal text and drive RECORD_BOXSCORE, where 1
 * writes the file and 0 zeroes the counters without writing. The round-trip tests need the order
 * write, clear, read, so that matching counters can only have come from the file. A file that does
 * not parse must give an error naming it and leave the counters as they were.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "records/boxscore.h"
#include "records/game_files.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// GoogleTest builds a new fixture for each test, so dir is constructed before SetUp runs and lives
// until after the test body. The tests use relative paths such as "new game/boxScore.txt".
class BoxScoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobal();
        ensureGameDirectories();
    }
    TempDir dir;
};

// The nine counter pairs, in file order.
std::vector<TeamPair*> counters() {
    // The pointers lead into GLOBAL itself, so writing through them changes the live game state.
    // The order also fixes what a position in the brace lists below means: the third pair is
    // running yardage, the seventh passing yardage.
    Global& g = GLOBAL;
    return {&g.firstDowns, &g.runs,         &g.runningYards, &g.passes, &g.passesCompleted,
            &g.passesIntercepted, &g.passingYards, &g.fumbles, &g.fumblesLost};
}

// Copies values into GLOBAL by position. The loop runs over the nine counters and indexes values
// unchecked, so the list must hold at least nine pairs.
void setCounters(const std::vector<TeamPair>& values) {
    std::vector<TeamPair*> c = counters();
    for (std::size_t i = 0; i < c.size(); ++i) *c[i] = values[i];
}

// Copies the pairs, so a snapshot keeps its numbers when RECORD_BOXSCORE(0) or a read changes
// GLOBAL later.
std::vector<TeamPair> currentCounters() {
    std::vector<TeamPair> out;
    for (TeamPair* p : counters()) out.push_back(*p);
    return out;
}

// One game state and the text it must give. setUp runs right after resetGlobal(), so it sets just
// the fields the case cares about.
struct BoxCase {
    const char* what;
    std::function<void()> setUp;
    std::vector<std::string> lines;
};

// The cases pair both starting teams with both goals. The "Defends" line names the team that does
// not start on offense, so redDefendsWest is used directly for Red and inverted for Yellow: when
// it is true, Yellow defends East. The number of plays is the runs plus the passes of both teams:
// 2+1+1+1 = 5 in the first case, 4+6+3+2 = 15 in the second.
TEST_F(BoxScoreTest, LinesByteForByte) {
    const std::vector<BoxCase> cases = {
        {"left by EXIT after three runs and two passes",
         [] {
             GLOBAL.redStartsOnOffense = true;
             GLOBAL.redDefendsWest = true;
             setCounters({{1, 0}, {2, 1}, {9, 3}, {1, 1}, {1, 0}, {0, 1}, {12, 0}, {0, 1}, {0, 0}});
         },
         {" Incomplete Game",
          " Number of Plays = 5",
          "",
          " Red Team Starts on Offense",
          " Yellow Team Defends East Goal",
          "",
          "                    Red    Yellow",
          " First Downs          1       0",
          " Runs                 2       1",
          " Running Yardage      9       3",
          " Passes               1       1",
          " Passes Completed     1       0",
          " Passes Intercepted   0       1",
          " Passing Yardage     12       0",
          " Fumbles              0       1",
          " Fumbles Lost         0       0",
          "",
          " NOTE: QB sack counts as run"}},
        {"Red wins by safety, Red lost ground",
         [] {
             GLOBAL.gameOver = true;
             GLOBAL.redWon = true;
             // The blank padding to nine characters is part of the value and stays at the end of
             // the first line.
             GLOBAL.scoreType = "safety   ";
             GLOBAL.redStartsOnOffense = true;
             GLOBAL.redDefendsWest = false;
             setCounters({{0, 2}, {4, 6}, {-7, 44}, {3, 2}, {1, 2}, {1, 0}, {10, 31}, {1, 0},
                          {1, 0}});
         },
         {" Red Team Wins with safety   ",
          " Number of Plays =15",
          "",
          " Red Team Starts on Offense",
          " Yellow Team Defends West Goal",
          "",
          "                    Red    Yellow",
          " First Downs          0       2",
          " Runs                 4       6",
          " Running Yardage     -7      44",
          " Passes               3       2",
          " Passes Completed     1       2",
          " Passes Intercepted   1       0",
          " Passing Yardage     10      31",
          " Fumbles              1       0",
          " Fumbles Lost         1       0",
          "",
          " NOTE: QB sack counts as run"}},
        {"Yellow wins by touchdown after a Yellow start",
         [] {
             GLOBAL.gameOver = true;
             GLOBAL.redWon = false;
             GLOBAL.scoreType = "touchdown";
             GLOBAL.redStartsOnOffense = false;
             GLOBAL.redDefendsWest = false;
             // 20+30+49+10 makes 109 plays; -99 and 999 just fill the three-character yardage
             // columns.
             setCounters({{12, 10}, {20, 30}, {-99, 999}, {49, 10}, {30, 7}, {2, 3}, {400, 62},
                          {2, 3}, {1, 1}});
         },
         {" Yellow Team Wins with touchdown",
          " Number of Plays =109",  // more plays than two columns hold
          "",
          " Yellow Team Starts on Offense",
          " Red Team Defends East Goal",
          "",
          "                    Red    Yellow",
          " First Downs         12      10",
          " Runs                20      30",
          " Running Yardage    -99     999",
          " Passes              49      10",
          " Passes Completed    30       7",
          " Passes Intercepted   2       3",
          " Passing Yardage    400      62",
          " Fumbles              2       3",
          " Fumbles Lost         1       1",
          "",
          " NOTE: QB sack counts as run"}},
        {"Yellow start, Red defends the West goal",
         [] {
             // No counter is set here: the zeros, and the unfinished game, come from
             // resetGlobal().
             GLOBAL.redStartsOnOffense = false;
             GLOBAL.redDefendsWest = true;
         },
         {" Incomplete Game",
          " Number of Plays = 0",
          "",
          " Yellow Team Starts on Offense",
          " Red Team Defends West Goal",
          "",
          "                    Red    Yellow",
          " First Downs          0       0",
          " Runs                 0       0",
          " Running Yardage      0       0",
          " Passes               0       0",
          " Passes Completed     0       0",
          " Passes Intercepted   0       0",
          " Passing Yardage      0       0",
          " Fumbles              0       0",
          " Fumbles Lost         0       0",
          "",
          " NOTE: QB sack counts as run"}},
    };
    for (const BoxCase& c : cases) {
        // Without this reset the last case would inherit gameOver and the counters of the Yellow
        // win before it.
        resetGlobal();
        c.setUp();
        EXPECT_EQ(boxScoreLines(), c.lines) << c.what;
        RECORD_BOXSCORE(1);
        std::string expected;
        for (const std::string& l : c.lines) expected += l + "\n";
        EXPECT_EQ(readFile("new game/boxScore.txt"), expected) << c.what;
    }
}

TEST_F(BoxScoreTest, ColumnsOfTheEdgeCases) {
    GLOBAL.gameOver = true;
    GLOBAL.redWon = true;
    GLOBAL.scoreType = "safety   ";
    GLOBAL.runningYards = {-7, 0};
    GLOBAL.firstDowns = {3, 11};
    std::vector<std::string> lines = boxScoreLines();
    // ASSERT rather than EXPECT, because the indexing below would run off the end of a shorter
    // vector.
    ASSERT_EQ(lines.size(), 18u);
    // Twenty characters of fixed text plus the nine of scoreType.
    EXPECT_EQ(lines[0].size(), 29u);
    EXPECT_EQ(lines[0], " Red Team Wins with safety   ");
    EXPECT_EQ(lines[6].size(), 33u);
    // substr counts from 0 and the column notes from 1, so offset 20 is column 21.
    EXPECT_EQ(lines[6].substr(20, 3), "Red");     // columns 21-23
    EXPECT_EQ(lines[6].substr(27, 6), "Yellow");  // columns 28-33
    EXPECT_EQ(lines[9].substr(20, 3), " -7");     // columns 21-23
    EXPECT_EQ(lines[9].substr(28, 3), "  0");     // columns 29-31
    EXPECT_EQ(lines[7].substr(21, 2), " 3");      // columns 22-23
    EXPECT_EQ(lines[7].substr(29, 2), "11");      // columns 30-31
    // The heading, at 33 characters, is the widest line as long as the values fit their columns.
    for (const std::string& l : lines) EXPECT_LE(l.size(), 33u) << l;
}

TEST_F(BoxScoreTest, ModeZeroClearsEveryCounter) {
    // No counter starts at zero, so a pair that the clearing missed would show.
    setCounters({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}});
    RECORD_BOXSCORE(0);
    for (const TeamPair& p : currentCounters()) EXPECT_EQ(p, (TeamPair{0, 0}));
    EXPECT_FALSE(std::filesystem::exists("new game/boxScore.txt"));
}

TEST_F(BoxScoreTest, WriteReplacesAnEarlierFile) {
    // Longer than a whole box score, so a write that did not truncate would leave a tail of x in
    // the lines read back.
    writeFile("new game/boxScore.txt", std::string(2000, 'x') + "\n");
    RECORD_BOXSCORE(1);
    std::vector<std::string> back;
    ASSERT_TRUE(readAllLines("new game/boxScore.txt", back));
    EXPECT_EQ(back, boxScoreLines());
}

TEST_F(BoxScoreTest, CountsRoundTripThroughTheFile) {
    const std::vector<std::vector<TeamPair>> states = {
        {{1, 0}, {2, 1}, {9, 3}, {1, 1}, {1, 0}, {0, 1}, {12, 0}, {0, 1}, {0, 0}},
        {{0, 2}, {4, 6}, {-7, 44}, {3, 2}, {1, 2}, {1, 0}, {-99, 999}, {1, 0}, {1, 0}},
        // Too wide for their columns: written whole and still read back.
        {{100, 5}, {150, 99}, {1000, -100}, {120, 101}, {100, 0}, {3, 250}, {-1234, 12345},
         {100, 100}, {99, 100}},
    };
    for (const auto& state : states) {
        resetGlobal();
        setCounters(state);
        RECORD_BOXSCORE(1);
        // Clears the counters between write and read; otherwise the last comparison would pass on
        // values still in GLOBAL.
        RECORD_BOXSCORE(0);
        std::string error;
        ASSERT_TRUE(readBoxScoreCounts("new game/boxScore.txt", error)) << error;
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(currentCounters(), state);
    }
}

// A value too wide for its column pushes the rest of the row to the right and is not cut: 150
// begins one column before a one-digit count's place and ends one after it, and the six blanks
// before 99 stay. The play count widens too: 150+99+120+101 = 470.
TEST_F(BoxScoreTest, WidenedValuesAreWrittenWhole) {
    GLOBAL.runs = {150, 99};
    GLOBAL.passes = {120, 101};
    GLOBAL.runningYards = {1000, -100};
    std::vector<std::string> lines = boxScoreLines();
    EXPECT_EQ(lines[1], " Number of Plays =470");
    EXPECT_EQ(lines[8], " Runs                150      99");
    EXPECT_EQ(lines[9], " Running Yardage    1000     -100");
    EXPECT_EQ(lines[10], " Passes              120      101");
}

TEST_F(BoxScoreTest, ReadsACrlfFile) {
    setCounters({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}});
    std::string content;
    for (const std::string& l : boxScoreLines()) content += l + "\r\n";
    writeFile("crlf.txt", content);
    // Has to come before RECORD_BOXSCORE(0), which zeroes what is copied here.
    auto expected = currentCounters();
    RECORD_BOXSCORE(0);
    std::string error;
    ASSERT_TRUE(readBoxScoreCounts("crlf.txt", error)) << error;
    EXPECT_EQ(currentCounters(), expected);
}

TEST_F(BoxScoreTest, DamagedFilesLeaveTheCountersAlone) {
    setCounters({{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}, {17, 18}});
    // The lambdas below hold this vector by reference and edit copies of it, so it must stay alive
    // and unchanged until the loop has called them.
    const std::vector<std::string> good = boxScoreLines();
    const std::vector<TeamPair> before = currentCounters();

    // errorPart is searched for inside the message, which gives the file name and, when a line is
    // at fault, its number counted from 1.
    struct Damage {
        const char* what;
        std::function<std::vector<std::string>()> lines;  // empty: no file at all
        std::string errorPart;
    };
    // lineNo counts from 1, as the messages do. It is captured by value because the returned
    // lambda outlives this call.
    auto edited = [&](int lineNo, const std::string& text) {
        return [&good, lineNo, text] {
            std::vector<std::string> l = good;
            l[lineNo - 1] = text;
            return l;
        };
    };
    const std::vector<Damage> cases = {
        {"missing", nullptr, "damaged.txt: "},
        {"ends after line 10",
         [&] { return std::vector<std::string>(good.begin(), good.begin() + 10); },
         "damaged.txt, line 11"},
        {"empty", [] { return std::vector<std::string>{}; }, "damaged.txt, line 8"},
        {"letters for a number", edited(12, " Passes Completed     x       3"),
         "damaged.txt, line 12"},
        {"one number", edited(9, " Runs                 3"), "damaged.txt, line 9"},
        {"three numbers", edited(15, " Fumbles              1       2  3"),
         "damaged.txt, line 15"},
        {"wrong label", edited(8, " Touchdowns           1       2"), "damaged.txt, line 8"},
        {"lines shifted",
         [&] {
             std::vector<std::string> l = good;
             l.erase(l.begin() + 2);
             return l;
         },
         "damaged.txt, line 8"},
    };
    for (const Damage& d : cases) {
        // Takes away the previous case's file, so that a case without a lines function finds none.
        // Removing an absent file is no error.
        std::filesystem::remove("damaged.txt");
        if (d.lines) {
            std::string content;
            for (const std::string& l : d.lines()) content += l + "\n";
            writeFile("damaged.txt", content);
        }
        std::string error;
        EXPECT_FALSE(readBoxScoreCounts("damaged.txt", error)) << d.what;
        EXPECT_NE(error.find(d.errorPart), std::string::npos) << d.what << ": " << error;
        EXPECT_EQ(currentCounters(), before) << d.what;
    }
}

}  // namespace
}  // namespace tc
