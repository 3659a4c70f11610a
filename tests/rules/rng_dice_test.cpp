/*
 * Checks how random draws are taken, logged and replayed, and how each draw becomes a game result.
 * In live play RNGENERATE rounds the platform's number to what a log line can hold and writes it
 * to the log; in replay it reads the next line instead. The DIEROLL functions pass that value
 * through a table function and store the outcome in GLOBAL. ChanceTest cases share GLOBAL and the
 * open draw log, so the live draws must come before startReplay. The Dice cases call the table
 * functions directly and need neither.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "program/game_rules.h"
#include "records/draws.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "rules/dice.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// A headless platform that also tells how often the generator was seeded.
class SeedCountingPlatform : public headless::HeadlessPlatform {
public:
    // Counts the calls over a whole test, so later checks expect running totals.
    int seeds = 0;
    void seedFromTime() override {
        ++seeds;
        HeadlessPlatform::seedFromTime();
    }
};

class ChanceTest : public ::testing::Test {
protected:
    // The order matters. The fixture's own platform is installed after freshGame so that it is the
    // one in use, and the directories must exist before the log is opened in them.
    void SetUp() override {
        test::freshGame();
        setPlatform(&platform_);
        // The note that the generator has been seeded outlives a single test. Without this reset,
        // the count of seeds would depend on which tests ran before.
        resetRandomSeeding();
        ensureGameDirectories();
        // Truncate gives every test an empty log. The failed draw case relies on that when it
        // replays without drawing first.
        ASSERT_TRUE(drawLog().open(newGamePath("rNumbers.txt"), RecordFile::Mode::Truncate));
    }
    // Runs before the fixture's members are destroyed, so the log is closed while its directory
    // still exists. A write failure is cleared so that it does not carry over into the next test.
    void TearDown() override {
        drawLog().close();
        clearRecordWriteFailed();
    }
    // Switches to replay: the log read from its first line.
    void startReplay() {
        GLOBAL.replayMode = true;
        // Live draws leave the log at its end. Without the rewind, the first replayed draw would
        // already find no line to read.
        drawLog().rewind();
    }
    TempDir dir;
    SeedCountingPlatform platform_;
};

// ---- RNGENERATE -----------------------------------------------------------------------------

TEST_F(ChanceTest, LiveDrawsAreRoundedAndLoggedAsFifteenColumnLines) {
    // Some values are chosen to change when cut to twelve decimals: 0.9999999999996 becomes
    // 1.000000000000 and 0.39999999999996 becomes 0.400000000000. A draw can therefore be exactly
    // 1, and the tables have to cope with it.
    const std::vector<double> scripted = {0.25, 0.123456789012345, 0.9999999999996, 0.0,
                                          0.39999999999996};
    platform_.scriptDraws(scripted);
    std::string expected;
    for (double s : scripted) {
        double v = -1;
        ASSERT_TRUE(RNGENERATE(v));
        EXPECT_EQ(v, roundDraw(s)) << s;
        expected += drawLine(s) + "\n";
    }
    // The file is read while the log is still open, so each line must have reached the disk when
    // its draw was taken.
    EXPECT_EQ(readFile("new game/rNumbers.txt"), expected);
    // Fifteen characters are a blank, the digit before the point, the point and twelve decimals.
    for (const std::string& line : drawLog().lines()) EXPECT_EQ(line.size(), 15u) << line;
    EXPECT_FALSE(recordWriteFailed());
}

TEST_F(ChanceTest, AReplayHandsBackExactlyWhatLivePlaySaw) {
    const std::vector<double> scripted = {0.25, 0.123456789012345, 0.9999999999996, 0.0,
                                          0.39999999999996, 0.6180339887498949};
    platform_.scriptDraws(scripted);
    std::vector<double> live;
    for (std::size_t i = 0; i < scripted.size(); ++i) {
        double v = -1;
        ASSERT_TRUE(RNGENERATE(v));
        live.push_back(v);
    }
    startReplay();
    for (std::size_t i = 0; i < scripted.size(); ++i) {
        double v = -1;
        ASSERT_TRUE(RNGENERATE(v));
        // Exact equality is intended. Live play already returned the rounded number, so reading
        // its text back must give the same double.
        EXPECT_EQ(v, live[i]) << i;
    }
    EXPECT_EQ(drawLog().lineCount(), scripted.size());  // nothing written in replay
}

TEST_F(ChanceTest, ADrawNextToABoundGivesTheSameResultLiveAndInReplay) {
    // 0.39999999999996 is written as 0.400000000000: live play must act on that value too.
    platform_.scriptDraws({0.39999999999996});
    // Unrounded, the draw lies below 0.4 and would give "QB must run". The replay would then read
    // 0.4 and give 2 squares, and the two games would part here.
    DIEROLL_SCRAMBLE(GLOBAL, gameRules());
    const std::string live = GLOBAL.scrambleResult;
    EXPECT_EQ(rtrim(live), "QB may move 2 squares");
    startReplay();
    // Emptied so that the live text cannot pass for the replay's result.
    GLOBAL.scrambleResult.clear();
    DIEROLL_SCRAMBLE(GLOBAL, gameRules());
    EXPECT_EQ(GLOBAL.scrambleResult, live);
}

TEST_F(ChanceTest, ReplayPastTheEndOfTheLogFailsNamingFileAndLine) {
    platform_.scriptDraws({0.5, 0.75});
    double v = 0;
    RNGENERATE(v);
    RNGENERATE(v);
    startReplay();
    ASSERT_TRUE(RNGENERATE(v));
    ASSERT_TRUE(RNGENERATE(v));
    // Set to a value other than 0 first, to show that a failed draw really overwrites it.
    v = 0.9;
    EXPECT_FALSE(RNGENERATE(v));
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(GLOBAL.replayError.rfind("new game/rNumbers.txt, line 3: ", 0), 0u)
        << GLOBAL.replayError;
}

TEST_F(ChanceTest, ReplayOfALineThatIsNotADrawFails) {
    // The log is closed before its file is written by hand, then opened as Existing so that the
    // new text is kept.
    drawLog().close();
    writeFile("new game/rNumbers.txt", " 0.500000000000\ngarbage\n");
    ASSERT_TRUE(drawLog().open("new game/rNumbers.txt", RecordFile::Mode::Existing));
    // No rewind is needed, since a log that has just been opened is read from its first line.
    GLOBAL.replayMode = true;
    double v = 0;
    ASSERT_TRUE(RNGENERATE(v));
    EXPECT_EQ(v, 0.5);
    EXPECT_FALSE(RNGENERATE(v));
    // Text that is not a number leaves 0, the same as running past the end of the log.
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(GLOBAL.replayError.rfind("new game/rNumbers.txt, line 2: ", 0), 0u)
        << GLOBAL.replayError;
}

TEST_F(ChanceTest, ReplayReadsACrlfLog) {
    drawLog().close();
    writeFile("r.txt", "minimum squares  2\r\nmaximum squares  5\r\n 0.990000000000\r\n");
    ASSERT_TRUE(drawLog().open("r.txt", RecordFile::Mode::Existing));
    // The two header lines have to be read before the first draw, or RNGENERATE would take
    // "minimum squares" for a draw.
    ASSERT_TRUE(readDrawLogHeader());
    GLOBAL.replayMode = true;
    double v = 0;
    ASSERT_TRUE(RNGENERATE(v));
    EXPECT_EQ(v, 0.99);
}

TEST_F(ChanceTest, TheFirstDrawOfARunSeedsOnce) {
    double v = 0;
    // Setting up the game must not seed. Only the first call of RNGENERATE does.
    EXPECT_EQ(platform_.seeds, 0);
    RNGENERATE(v);
    EXPECT_EQ(platform_.seeds, 1);
    RNGENERATE(v);
    RNGENERATE(v);
    EXPECT_EQ(platform_.seeds, 1);
    // Replay does not change it: the first call seeds even when it then reads the log.
    resetRandomSeeding();
    startReplay();
    ASSERT_TRUE(RNGENERATE(v));
    EXPECT_EQ(platform_.seeds, 2);
}

// ---- Squares per turn ----------------------------------------------------------------------

TEST(Dice, AllotmentFor) {
    // The range is cut into equal parts, and a draw on a bound belongs to the part below it. With
    // 3 to 6 there are four parts of 0.25, so 0.5 still gives 4 and 0.5000001 gives 5. The
    // scramble and tackle tables do the opposite and count a bound to the part above.
    struct Case {
        int minSquares, maxSquares;
        double r;
        int allotment;
    };
    const std::vector<Case> cases = {
        {3, 6, 0.0, 3},        {3, 6, 0.2499, 3},      {3, 6, 0.2500001, 4},
        {3, 6, 0.5, 4},        {3, 6, 0.5000001, 5},   {3, 6, 0.75, 5},
        {3, 6, 0.7500001, 6},  {3, 6, 0.999999999999, 6}, {3, 6, 1.0, 6},
        {4, 4, 0.0, 4},        {4, 4, 0.5, 4},         {4, 4, 1.0, 4},
        {0, 6, 0.0, 0},        {0, 6, 1.0, 6},         {0, 0, 1.0, 0},
        {0, 1, 0.5, 0},        {0, 1, 0.5000001, 1},   {2, 5, 0.99, 5},
        {5, 2, 0.0, 5},        {5, 2, 1.0, 2},  // limits from an old header, used unchanged
    };
    for (const Case& c : cases)
        EXPECT_EQ(allotmentFor(c.minSquares, c.maxSquares, c.r), c.allotment)
            << c.minSquares << ".." << c.maxSquares << " r=" << c.r;
}

TEST_F(ChanceTest, DierollMoveSetsAllotmentAndSquaresRemaining) {
    // With equal limits the outcome is certain, but a draw must still be taken. The replay expects
    // one log line for each roll.
    GLOBAL.minSquares = 4;
    GLOBAL.maxSquares = 4;
    platform_.scriptDraws({0.0, 0.7, 0.9999});
    for (int i = 0; i < 3; ++i) {
        DIEROLL_MOVE(GLOBAL, gameRules());
        EXPECT_EQ(GLOBAL.allotment, 4);
        EXPECT_EQ(GLOBAL.squaresRemaining, 4);
    }
    EXPECT_EQ(drawLog().lineCount(), 3u);  // the draw is taken and logged all the same
}

// ---- Scramble option -----------------------------------------------------------------------

TEST(Dice, ScrambleTextForAtItsBounds) {
    struct Case {
        double r;
        std::string text;
    };
    // nextafter gives the largest double below a bound, so each pair tests both sides of it. A
    // bound belongs to the part above: just under 0.4 is "QB must run" and 0.4 itself gives 2
    // squares. The end point 1.0 is included because rounding can produce it.
    const std::vector<Case> cases = {
        {0.0, "QB must run"},
        {std::nextafter(0.4, 0.0), "QB must run"},
        {0.4, "QB may move 2 squares"},
        {std::nextafter(0.5, 0.0), "QB may move 2 squares"},
        {0.5, "QB may move 3 squares"},
        {0.6, "QB may move 4 squares"},
        {std::nextafter(0.8, 0.0), "QB may move 4 squares"},
        {0.8, "QB must pass now to any zone"},
        {1.0, "QB must pass now to any zone"},
    };
    for (const Case& c : cases) EXPECT_EQ(scrambleTextFor(c.r), c.text) << c.r;
}

TEST_F(ChanceTest, DierollScramblePadsItsTextTo28) {
    platform_.scriptDraws({0.1, 0.85});
    DIEROLL_SCRAMBLE(GLOBAL, gameRules());
    // The longest text fills all 28 characters and the shorter ones are padded with blanks, so
    // comparisons need the padding or rtrim.
    EXPECT_EQ(GLOBAL.scrambleResult, fixedText("QB must run", 28));
    DIEROLL_SCRAMBLE(GLOBAL, gameRules());
    EXPECT_EQ(GLOBAL.scrambleResult, "QB must pass now to any zone");
    EXPECT_EQ(GLOBAL.scrambleResult.size(), 28u);
    // The game loop reads the result by its characters.
    EXPECT_EQ(GLOBAL.scrambleResult.substr(13, 3), "now");
}

// ---- Tackle outcome ------------------------------------------------------------------------

TEST(Dice, FixedTackleTableAtItsBounds) {
    // Bound, code below it, code from it up; a draw read back from its line equals the bound.
    struct Case {
        // Kept as the text of a log line and not as a number, so the bound goes through the same
        // conversion as a replayed draw.
        const char* line;
        const char* below;
        const char* from;
    };
    const std::vector<Case> cases = {
        {" 0.480000000000", "tackle", "tackle+1"},
        {" 0.600000000000", "tackle+1", "tackle+2"},
        {" 0.640000000000", "tackle+2", "tackle-1"},
        {" 0.760000000000", "tackle-1", "tackle-2"},
        {" 0.800000000000", "tackle-2", "fumble 4 left"},
        {" 0.840000000000", "fumble 4 left", "fumble 4 right"},
        {" 0.880000000000", "fumble 4 right", "miss"},
    };
    for (const Case& c : cases) {
        double bound = 0;
        ASSERT_TRUE(readDrawField(c.line, bound));
        // 1e-12 is one step in the last decimal of a log line, so this is the nearest lower draw
        // that a log can hold.
        EXPECT_STREQ(tackleCodeFor(false, 0, bound - 1e-12), c.below) << c.line;
        EXPECT_STREQ(tackleCodeFor(false, 0, bound), c.from) << c.line;
    }
    EXPECT_STREQ(tackleCodeFor(false, 0, 0.0), "tackle");
    EXPECT_STREQ(tackleCodeFor(false, 0, 1.0), "miss");
}

// The fixed table gets the index too but must not use it. Logs played with that table depend on
// the draw alone.
TEST(Dice, FixedTackleTableIgnoresTheSpeeds) {
    for (double r = 0.0; r <= 1.0; r += 0.001)
        for (int index = -4; index <= 4; ++index)
            ASSERT_STREQ(tackleCodeFor(false, index, r), tackleCodeFor(false, 0, r))
                << index << " " << r;
}

// The shares of the speed-difference table in sixty-thirds, rows for indexes -2..4, codes in
// the order they are tested.
const char* const SPEED_CODES[8] = {"fumble 4 left", "fumble 4 right", "tackle-2", "tackle-1",
                                    "tackle",        "tackle+1",       "tackle+2", "miss"};
// Each row adds up to 63. From one row to the next each fumble share grows by 1.5 and the miss
// share falls by 3, while the plain tackle keeps 9. A faster carrier is thus missed less often but
// fumbles more.
const double SHARES[7][8] = {
    {0, 0, 3, 6, 9, 12, 15, 18},       {1.5, 1.5, 5, 7, 9, 11, 13, 15},
    {3, 3, 7, 8, 9, 10, 11, 12},       {4.5, 4.5, 9, 9, 9, 9, 9, 9},
    {6, 6, 11, 10, 9, 8, 7, 6},        {7.5, 7.5, 13, 11, 9, 7, 5, 3},
    {9, 9, 15, 12, 9, 6, 3, 0},
};

TEST(Dice, SpeedTableEveryRowAtItsBounds) {
    for (int row = 0; row < 7; ++row) {
        // Row 0 of this array stands for index -2, the slowest carrier compared with his tackler.
        const int index = row - 2;
        double total = 0;
        for (double s : SHARES[row]) total += s;
        ASSERT_EQ(total, 63) << row;
        double cumulative = 0;
        for (int k = 0; k < 8; ++k) {
            // A code with no share has no draw of its own. Its lower bound is also that of the
            // next code, so testing it would expect the wrong text.
            if (SHARES[row][k] == 0) continue;
            // The bounds are running sums divided by 63. At index 0 the fumbles take 3 + 3, so
            // "tackle-2" starts at 6 / 63, about 0.095, and ends at 13 / 63.
            const double from = cumulative / 63;
            cumulative += SHARES[row][k];
            const double bound = cumulative / 63;
            // The code holds from its lower bound (inclusive) to just below its upper bound.
            EXPECT_STREQ(tackleCodeFor(true, index, from), SPEED_CODES[k])
                << "index " << index << " from " << from;
            // The last code has no code after it, so no upper bound is tested. It also covers a
            // draw of 1.0.
            if (k < 7) {
                EXPECT_STREQ(tackleCodeFor(true, index, std::nextafter(bound, 0.0)),
                             SPEED_CODES[k])
                    << "index " << index << " below " << bound;
            }
        }
    }
}

TEST(Dice, SpeedTableRowOneNeverFumblesRowSevenNeverMisses) {
    for (int i = 0; i <= 100000; ++i) {
        const double r = i / 100000.0;
        const std::string slowest = tackleCodeFor(true, -2, r);
        const std::string fastest = tackleCodeFor(true, 4, r);
        ASSERT_NE(slowest.substr(0, 6), "fumble") << r;
        ASSERT_NE(fastest, "miss") << r;
    }
    // A draw of exactly 1 gets the last code that has a share. At index 4 a miss has none, so the
    // result is "tackle+2", while index 3 still has 3 sixty-thirds for a miss.
    EXPECT_STREQ(tackleCodeFor(true, 4, 1.0), "tackle+2");
    EXPECT_STREQ(tackleCodeFor(true, -2, 1.0), "miss");
    EXPECT_STREQ(tackleCodeFor(true, 3, 1.0), "miss");
}

// Speed differences can fall outside the table, so the index is held between -2 and 4 and does not
// read past the rows.
TEST(Dice, SpeedTableIndexesOutsideItsRowsUseTheNearestRow) {
    for (int i = 0; i <= 10000; ++i) {
        const double r = i / 10000.0;
        for (int index : {-3, -4, -9})
            ASSERT_STREQ(tackleCodeFor(true, index, r), tackleCodeFor(true, -2, r))
                << index << " " << r;
        for (int index : {5, 6})
            ASSERT_STREQ(tackleCodeFor(true, index, r), tackleCodeFor(true, 4, r))
                << index << " " << r;
    }
}

TEST_F(ChanceTest, DierollTackleSetsCodeAndFlags) {
    struct Case {
        bool speedTable;
        int index;
        double r;
        std::string code;
        bool missed, fumbled;
    };
    // At index -2 the fumble shares are 0, so even a draw of 0.0 starts at "tackle-2". At index 1
    // a draw of 0.5 is 31.5 sixty-thirds, inside the plain tackle from 27 to 36.
    const std::vector<Case> cases = {
        {false, 0, 0.1, "tackle", false, false},
        {false, 0, 0.82, "fumble 4 left", false, true},
        {false, 0, 0.87, "fumble 4 right", false, true},
        {false, 0, 0.95, "miss", true, false},
        {true, 0, 0.0, "fumble 4 left", false, true},
        {true, -2, 0.0, "tackle-2", false, false},
        {true, -4, 0.99, "miss", true, false},
        {true, 4, 0.99, "tackle+2", false, false},
        {true, 1, 0.5, "tackle", false, false},
    };
    for (const Case& c : cases) {
        GLOBAL.newDieRollTackle = c.speedTable;
        // Both flags are cleared by hand because DIEROLL_TACKLE raises them but does not lower
        // them. A leftover from the previous entry would otherwise look like its own result.
        GLOBAL.missedTackle = false;
        GLOBAL.fumbled = false;
        platform_.scriptDraws({c.r});
        DIEROLL_TACKLE(GLOBAL, gameRules(), c.index);
        EXPECT_EQ(GLOBAL.tackleCode, fixedText(c.code, 15)) << c.code;
        EXPECT_EQ(GLOBAL.tackleCode.size(), 15u);
        EXPECT_EQ(GLOBAL.missedTackle, c.missed) << c.code;
        EXPECT_EQ(GLOBAL.fumbled, c.fumbled) << c.code;
    }
}

// The draw of 0.1 is a plain tackle, which sets neither flag, yet both must stay true. Whoever
// acts on a flag has to clear it.
TEST_F(ChanceTest, DierollTackleLeavesEarlierFlagsForTheirConsumers) {
    GLOBAL.newDieRollTackle = false;
    GLOBAL.missedTackle = true;
    GLOBAL.fumbled = true;
    platform_.scriptDraws({0.1});
    DIEROLL_TACKLE(GLOBAL, gameRules(), 0);
    EXPECT_TRUE(GLOBAL.missedTackle);
    EXPECT_TRUE(GLOBAL.fumbled);
}

// A failed draw returns 0.0 and the rolls carry on with it, giving the minimum allotment and the
// first entry of each table. The rolls do not stop at the error, so the caller has to look at
// replayError.
TEST_F(ChanceTest, AFailedReplayDrawStillLeavesDefinedResults) {
    startReplay();  // the log is empty
    GLOBAL.minSquares = 3;
    GLOBAL.maxSquares = 6;
    DIEROLL_MOVE(GLOBAL, gameRules());
    EXPECT_EQ(GLOBAL.allotment, 3);
    EXPECT_EQ(GLOBAL.squaresRemaining, 3);
    DIEROLL_SCRAMBLE(GLOBAL, gameRules());
    EXPECT_EQ(GLOBAL.scrambleResult, fixedText("QB must run", 28));
    // The fixed table is chosen because 0.0 gives a plain tackle there. The speed table at index 0
    // would give "fumble 4 left".
    GLOBAL.newDieRollTackle = false;
    DIEROLL_TACKLE(GLOBAL, gameRules(), 0);
    EXPECT_EQ(GLOBAL.tackleCode, fixedText("tackle", 15));
    EXPECT_FALSE(GLOBAL.replayError.empty());
}

TEST_F(ChanceTest, AnOldHeaderReplaysWithItsLimitsAndTheEarlierTable) {
    drawLog().close();
    writeFile("old_rNumbers.txt",
              "minimum squares  2\nmaximum squares  5\n 0.999000000000\n 0.890000000000\n");
    ASSERT_TRUE(drawLog().open("old_rNumbers.txt", RecordFile::Mode::Existing));
    // Switched on beforehand to show that reading an old header switches it off again. With the
    // speed table, 0.89 at index 4 is 56.07 sixty-thirds, a "tackle+1" and not a miss.
    GLOBAL.newDieRollTackle = true;
    ASSERT_TRUE(readDrawLogHeader());
    GLOBAL.replayMode = true;
    DIEROLL_MOVE(GLOBAL, gameRules());
    // The limits come from the header. From 2 to 5 there are four parts, and 0.999 falls in the
    // last one, which gives 5.
    EXPECT_EQ(GLOBAL.allotment, 5);
    DIEROLL_TACKLE(GLOBAL, gameRules(), 4);  // the earlier table: 0.89 is a miss whatever the speeds
    EXPECT_EQ(rtrim(GLOBAL.tackleCode), "miss");
    EXPECT_TRUE(GLOBAL.missedTackle);
}

}  // namespace
}  // namespace tc
