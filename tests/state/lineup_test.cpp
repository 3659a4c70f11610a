// Lining up at the line of scrimmage: the window's column, the default formation for both
// directions, the line to gain, and the per-play reset.
#include <gtest/gtest.h>

#include <set>

#include "state/global.h"
#include "state/lineup.h"
#include "state/men.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

struct Column {
    int scrimLine;
    bool east;
    int scrimCol;
};

class ScrimmageColumn : public ::testing::TestWithParam<Column> {};

TEST_P(ScrimmageColumn, FollowsTheLineUntilTheWindowReachesTheEndOfTheField) {
    EXPECT_EQ(scrimColFor(GetParam().scrimLine, GetParam().east), GetParam().scrimCol);
}

// Two units of the field make one column. Eastward the line stays in column 5 up to 80 and then
// moves on: 90 gives 5 + (90 - 80) / 2 = 10. Westward it stays in 16 down to 20 and then moves
// back: 10 gives 16 - (20 - 10) / 2 = 11.
INSTANTIATE_TEST_SUITE_P(Lines, ScrimmageColumn,
                         ::testing::Values(Column{20, true, 5}, Column{80, true, 5},
                                           Column{82, true, 6}, Column{90, true, 10},
                                           Column{96, true, 13}, Column{98, true, 14},
                                           Column{80, false, 16}, Column{20, false, 16},
                                           Column{18, false, 15}, Column{10, false, 11},
                                           Column{2, false, 7}, Column{50, true, 5}));

// Starts from a reset GLOBAL, so the fields must be set after freshGame() and before
// ALIGN_TO_SCRIMLINE(), which works from them. The side that defends west attacks east, so Red has
// the ball exactly when east and redDefendsWest are equal.
void lineUp(int scrimLine, bool east, bool redDefendsWest, int down = 1) {
    freshGame();
    GLOBAL.scrimLine = scrimLine;
    GLOBAL.offenseEastward = east;
    GLOBAL.redDefendsWest = redDefendsWest;
    GLOBAL.redOnOffense = east == redDefendsWest;
    GLOBAL.down = down;
    ALIGN_TO_SCRIMLINE();
}

TEST(Lineup, EastwardFromTheTwentyWithRedDefendingWest) {
    lineUp(20, true, true);
    const Global& g = GLOBAL;
    EXPECT_EQ(g.offenseIndexBase, 0);
    EXPECT_EQ(g.defenseIndexBase, 11);
    EXPECT_EQ(g.firstDownLine, 30);
    // Red's quarterback one column behind the line, Yellow's safety four columns beyond it.
    EXPECT_EQ(g.manCol[8], 4);
    EXPECT_EQ(g.manRow[8], 8);
    EXPECT_EQ(g.manCol[22], 9);
    EXPECT_EQ(g.manRow[22], 11);
    EXPECT_EQ(g.ballCol, 4);
    EXPECT_EQ(g.ballRow, 8);
    // The seven offensive linemen on the line column.
    const int rows[8] = {0, 6, 10, 7, 8, 9, 4, 12};
    // Men count from 1, so rows[0] is only a filler that lets k index the table directly.
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(g.manCol[k], 5) << k;
        EXPECT_EQ(g.manRow[k], rows[k]) << k;
    }
}

// Turning about the centre sends row r to 16 - r and swaps the sides of the line. Man 1 on row 6
// going east corresponds to man 12 (base 11 + 1) on row 10 here, while the quarterback keeps row 8
// and stands at 16 + 1 = 17.
TEST(Lineup, WestwardTheFormationIsTurnedAboutTheCentre) {
    lineUp(80, false, true);
    const Global& g = GLOBAL;
    EXPECT_EQ(g.offenseIndexBase, 11);  // Yellow has the ball
    EXPECT_EQ(g.scrimCol, 16);
    EXPECT_EQ(g.firstDownLine, 70);
    EXPECT_EQ(g.manCol[19], 17);
    EXPECT_EQ(g.manRow[19], 8);
    EXPECT_EQ(g.manCol[12], 16);
    EXPECT_EQ(g.manRow[12], 10);
    EXPECT_EQ(g.manCol[11], 12);  // Red's safety (L-4, 5)
    EXPECT_EQ(g.manRow[11], 5);
}

TEST(Lineup, EveryManStandsOnHisOwnSquareInsideTheWindowForEveryLine) {
    for (bool east : {true, false})
        for (int line = 0; line <= 100; line += 2) {
            // Passing !east for redDefendsWest gives Yellow the ball in both directions.
            lineUp(line, east, !east);
            std::set<std::pair<int, int>> squares;
            for (int i = 1; i <= MEN; ++i) {
                EXPECT_GE(GLOBAL.manCol[i], 1) << line << (east ? " east" : " west") << " man " << i;
                EXPECT_LE(GLOBAL.manCol[i], 20) << line << (east ? " east" : " west") << " man " << i;
                squares.insert({GLOBAL.manCol[i], GLOBAL.manRow[i]});
            }
            // The set drops duplicates, so two men sharing a square would leave fewer than 22
            // entries.
            EXPECT_EQ(squares.size(), 22u) << line;
        }
}

TEST(Lineup, TheLineToGainIsSetOnlyOnAFirstDown) {
    lineUp(40, true, true, 1);
    EXPECT_EQ(GLOBAL.firstDownLine, 50);
    // No freshGame() here: the line to gain of 50 has to carry over from the first down. Setting
    // it again on third down would give 54.
    GLOBAL.scrimLine = 44;
    GLOBAL.down = 3;
    ALIGN_TO_SCRIMLINE();
    EXPECT_EQ(GLOBAL.firstDownLine, 50);
}

TEST(Lineup, EveryPlayStartsAfresh) {
    lineUp(40, true, true);
    Global& g = GLOBAL;
    // Dirties the state a finished play could leave, then lines up again without a reset, so what
    // is cleared below is cleared by ALIGN_TO_SCRIMLINE() itself.
    g.passThrown = g.playOver = g.ballInAir = g.scramble = g.looseBall = g.qbSet = true;
    g.manWithBall = 9;
    g.selectedMan = 3;
    g.turnNo = 5;
    g.blockPower[14] = 3;
    g.squaresMoved[2] = 4;
    g.onField[7] = g.onFieldPending[7] = false;
    g.incompletePass = true;  // survives: the end of the play still needs it
    ALIGN_TO_SCRIMLINE();
    EXPECT_FALSE(g.passThrown);
    EXPECT_FALSE(g.playOver);
    EXPECT_FALSE(g.ballInAir);
    EXPECT_FALSE(g.scramble);
    EXPECT_FALSE(g.looseBall);
    EXPECT_FALSE(g.qbSet);
    EXPECT_EQ(g.manWithBall, 0);
    EXPECT_EQ(g.selectedMan, 0);
    EXPECT_EQ(g.turnNo, 0);
    EXPECT_EQ(g.blockPower[14], 0);
    EXPECT_EQ(g.squaresMoved[2], 0);
    EXPECT_TRUE(g.onField[7]);
    EXPECT_TRUE(inPlay(7));
    EXPECT_TRUE(g.setOffense);
    EXPECT_TRUE(g.offenseToMove);
    EXPECT_TRUE(g.incompletePass);
}

}  // namespace
}  // namespace tc::test
