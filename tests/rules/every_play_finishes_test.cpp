// Every play can finish: a side that cannot move passes its turn, nobody able to move makes a
// dead ball, a fumbling quarterback holds the ball no longer, and a sack's fumble is counted
// as a run whatever happens before its recovery. Positions are set up by hand on a game of
// their own and played with SilentRules and scripted draws.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <tuple>

#include "records/lines.h"
#include "rules/action.h"
#include "rules/play_steps.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/lineup.h"
#include "state/men.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

class EveryPlayFinishes : public ::testing::Test {
protected:
    Global g;
    SilentRules io{9};

    // RED on offense attacking East from the 40 with a run by the fullback; every man off the
    // field but those a case puts back; the action phase, `side` to move with `squares`.
    void SetUp() override {
        io.countRefusals = true;
        freshGame();
        g = GLOBAL;
        g.redOnOffense = g.redDefendsWest = g.offenseEastward = true;
        g.scrimLine = 40;
        g.down = 1;
        ALIGN_TO_SCRIMLINE(g);
        for (int i = 1; i <= MEN; ++i) g.onField[i] = g.onFieldPending[i] = false;
        g.setOffense = false;
        g.playActive = true;
        g.runPlay = true;
        g.newDieRollTackle = true;
        g.turnsMayPass = true;
        g.deadBallEndsPlay = true;
    }
    void turn(bool redToMove, int squares) {
        g.redToMove = redToMove;
        g.offenseToMove = redToMove == g.redOnOffense;
        g.allotment = g.squaresRemaining = squares;
    }
    void place(int man, int col, int row) {
        g.manCol[man] = col;
        g.manRow[man] = row;
        g.onField[man] = g.onFieldPending[man] = true;
    }
    void move(int man, int col, int row) {
        applyClick(g, io, g.manCol[man], g.manRow[man], true);
        ASSERT_EQ(g.selectedMan, man);
        applyClick(g, io, col, row, false);
    }
    // A pass play, the offense's first turn: the quarterback runs into YELLOW's T1 (speed 2)
    // and fumbles four rows up, onto column 4, row 4 (a sack: nothing was thrown).
    void sackWithFumble() {
        g.runPlay = false;
        g.passPlay = true;
        g.passZone = 5;
        const int qb = offenseQB(g);
        place(qb, 3, 8);
        place(12, 4, 8);
        g.manWithBall = qb;
        turn(true, 6);
        io.script(0.01);  // "fumble 4 left"
        move(qb, 4, 8);
        ASSERT_TRUE(g.looseBall);
        ASSERT_EQ(g.ballCol, 4);
        ASSERT_EQ(g.ballRow, 4);
    }
};

TEST_F(EveryPlayFinishes, TheLastSlowManUsesHisSpeedAndHisSideSTurnPasses) {
    // YELLOW's only man left is the defensive back of position 10 (speed 5); the allotment is 6.
    place(9, 5, 8);  // RED's fullback carries
    g.manWithBall = 9;
    place(21, 10, 8);
    turn(false, 6);
    io.script(0.0);  // the next allotment: 3
    move(21, 10, 13);
    EXPECT_EQ(g.squaresMoved[21], 0) << "the turn passed, so his squares start afresh";
    EXPECT_TRUE(g.redToMove);
    EXPECT_EQ(g.allotment, 3);
    EXPECT_EQ(g.squaresRemaining, 3);
    EXPECT_EQ(rtrim(g.bannerText), "YELLOW cannot move: turn passes");
    EXPECT_EQ(io.drawsTaken(), 1);
    EXPECT_EQ(io.refusals, 0);
}

TEST_F(EveryPlayFinishes, ADiagonalStepCostsTwoSquaresWhenTheRulesLookForAMove) {
    // One square left; YELLOW's back is boxed in by teammates who have used their speed, and
    // only diagonal squares are free: no move fits, the turn passes.
    place(9, 5, 8);
    g.manWithBall = 9;
    place(21, 10, 8);
    for (const auto& [man, col, row] : {std::tuple{13, 11, 8}, {14, 9, 8}, {15, 10, 7}, {16, 10, 9}}) {
        place(man, col, row);
        g.squaresMoved[man] = speedOf(g, man);
    }
    turn(false, 1);
    EXPECT_FALSE(sideCanMove(g));
    g.squaresRemaining = 2;
    EXPECT_TRUE(sideCanMove(g));
    g.squaresRemaining = 1;
    io.script(0.5);
    passStuckTurns(g, io, true);
    EXPECT_TRUE(g.redToMove);
    EXPECT_EQ(io.drawsTaken(), 1);
}

TEST_F(EveryPlayFinishes, AGameRecordedBeforeTheMendKeepsItsStuckTurn) {
    g.turnsMayPass = false;
    g.deadBallEndsPlay = false;
    place(9, 5, 8);
    g.manWithBall = 9;
    place(21, 10, 8);
    turn(false, 6);
    move(21, 10, 13);
    EXPECT_FALSE(g.redToMove);
    EXPECT_EQ(g.squaresRemaining, 1);
    EXPECT_EQ(io.drawsTaken(), 0);
}

TEST_F(EveryPlayFinishes, ASideWithNobodyOnTheFieldPassesItsTurnWhenItBegins) {
    // RED's carrier ends RED's turn; YELLOW has no man left and passes at once.
    place(9, 5, 8);
    g.manWithBall = 9;
    turn(true, 3);
    io.script(0.0);  // YELLOW's allotment
    io.script(0.99);  // RED's next allotment: 6
    move(9, 8, 8);
    EXPECT_TRUE(g.redToMove);
    EXPECT_EQ(g.allotment, 6);
    EXPECT_EQ(g.turnNo, 2);
    EXPECT_EQ(rtrim(g.bannerText), "YELLOW cannot move: turn passes");
    EXPECT_FALSE(g.playOver);
}

TEST_F(EveryPlayFinishes, WhenNobodyCanMoveTheBallIsDeadWhereItLies) {
    // A fumbled ball lies loose and nobody of either side is left on the field: each side gets
    // its fresh turn (two allotments drawn), then the play ends where the ball is.
    turn(true, 4);
    g.turnNo = 3;
    g.looseBall = true;
    g.ballCol = 9;
    g.ballRow = 8;
    passStuckTurns(g, io, true);
    EXPECT_TRUE(g.playOver);
    EXPECT_FALSE(g.turnover);
    EXPECT_EQ(rtrim(g.bannerText), "No Side Can Move: Dead Ball");
    EXPECT_EQ(g.ballSpot, 40 + 2 * (9 - g.scrimCol));
    EXPECT_EQ(io.drawsTaken(), 2);
}

TEST_F(EveryPlayFinishes, ADeadBallCountsAsATackleOfItsCarrierOrALooseBallAsItsOwnSideSRecovery) {
    // RED attacks East from its 40 (scrimCol 5): a column is worth 2 yards from column 5. Both
    // sides draw 0 squares: the ball is dead where it is after two passed turns.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        int runs, runYards, passes, completed, passYards;  // RED's
        std::array<int, 2> fumbles, lost;                  // RED, YELLOW
        bool safety;
    };
    auto passPlay = [this] {
        g.runPlay = false;
        g.passPlay = true;
        g.passZone = 5;
    };
    auto thrown = [this, passPlay] {
        passPlay();
        g.passThrown = true;
        g.throwTurn = 1;
    };
    auto carrier = [this](int man, int col, int row) {
        place(man, col, row);
        g.manWithBall = man;
    };
    auto loose = [this](int fumbler, int col, int row) {
        g.fumbler = fumbler;
        g.looseBall = true;
        g.manWithBall = 0;
        g.ballCol = col;
        g.ballRow = row;
    };
    const Case cases[] = {
        {"a run's carrier", [&] { carrier(9, 9, 8); }, 1, 8, 0, 0, 0, {0, 0}, {0, 0}, false},
        {"the quarterback holding the ball: a sack, counted as a run",
         [&] {
             passPlay();
             carrier(8, 3, 8);
         },
         1, -4, 0, 0, 0, {0, 0}, {0, 0}, false},
        {"a receiver after the catch",
         [&] {
             thrown();
             g.passCompleted = true;
             carrier(2, 12, 4);
         },
         0, 0, 1, 1, 14, {0, 0}, {0, 0}, false},
        {"an interceptor: the offense's pass, no yards",
         [&] {
             thrown();
             g.passIntercepted = true;
             g.turnover = true;
             carrier(21, 10, 8);
         },
         0, 0, 1, 0, 0, {0, 0}, {0, 0}, false},
        {"a loose ball the runner fumbled: kept, with the gain to where it lies",
         [&] { loose(9, 9, 4); }, 0, 8, 0, 0, 0, {1, 0}, {0, 0}, false},
        {"a loose ball a receiver fumbled: the catch and the gain",
         [&] {
             thrown();
             loose(2, 12, 4);
         },
         0, 0, 0, 1, 14, {1, 0}, {0, 0}, false},
        {"a loose ball the interceptor fumbled: YELLOW's fumble, kept",
         [&] {
             thrown();
             g.turnover = true;
             loose(21, 10, 4);
         },
         0, 0, 0, 0, 0, {0, 1}, {0, 0}, false},
        {"a loose ball in the end zone of the side that fumbled it: a safety",
         [&] {
             g.scrimLine = 4;  // RED's own end zone: columns 3 and below
             loose(9, 2, 8);
         },
         0, -2, 0, 0, 0, {1, 0}, {0, 0}, true},
    };
    const Global start = g;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g = start;
        g.minSquares = 0;
        g.maxSquares = 3;
        g.turnNo = 3;
        c.setUp();
        turn(true, 0);
        io.script(0.0);
        io.script(0.0);
        passStuckTurns(g, io, true);
        ASSERT_TRUE(g.playOver);
        EXPECT_EQ(rtrim(g.bannerText), c.safety ? "SAFETY !" : "No Side Can Move: Dead Ball");
        EXPECT_EQ(g.runs[0], c.runs);
        EXPECT_EQ(g.runningYards[0], c.runYards);
        EXPECT_EQ(g.passes[0], c.passes);
        EXPECT_EQ(g.passesCompleted[0], c.completed);
        EXPECT_EQ(g.passingYards[0], c.passYards);
        EXPECT_EQ((std::array<int, 2>{g.fumbles[0], g.fumbles[1]}), c.fumbles);
        EXPECT_EQ((std::array<int, 2>{g.fumblesLost[0], g.fumblesLost[1]}), c.lost);
        EXPECT_EQ(g.runs[1] + g.passes[1] + g.passesCompleted[1], 0);
        EXPECT_EQ(g.gameOver, c.safety);
        if (c.safety) {
            EXPECT_FALSE(g.redWon);
            EXPECT_EQ(g.scoreType, "safety   ");
        }
        // Counted once: a score ending the game now adds no catch or interception again.
        EXPECT_FALSE(g.passCompleted);
        EXPECT_FALSE(g.passIntercepted);
    }
}

TEST_F(EveryPlayFinishes, ASideThatCanStillMoveKeepsItsTurn) {
    // The same slow man with squares of his speed left, or a set quarterback who may still
    // throw, keeps the turn: nothing is drawn.
    place(9, 5, 8);
    g.manWithBall = 9;
    place(21, 10, 8);
    turn(false, 6);
    move(21, 10, 11);
    EXPECT_FALSE(g.redToMove);
    EXPECT_EQ(g.squaresRemaining, 3);
    g.runPlay = false;
    g.passPlay = true;
    g.manWithBall = offenseQB(g);
    place(offenseQB(g), 3, 8);
    turn(true, 5);
    g.qbSet = true;
    g.speed[8] = 0;  // even a quarterback who could not step may throw
    EXPECT_TRUE(sideCanMove(g));
    EXPECT_EQ(io.drawsTaken(), 0);
}

TEST_F(EveryPlayFinishes, AFumblingQuarterbackIsNoLongerSetAndHoldsNoBall) {
    place(9, 2, 10);
    place(13, 8, 12);
    sackWithFumble();
    EXPECT_EQ(g.manWithBall, 0);
    EXPECT_FALSE(g.qbSet);
    // The rest of the offense's first turn made the quarterback the carrier again; no more.
    move(9, 2, 11);
    EXPECT_EQ(g.manWithBall, 0);
    EXPECT_TRUE(g.looseBall);
    // The defense's turn set him again, and the offense's bar offered "Throw Pass"; no more.
    turn(false, 4);
    g.turnNo = 1;
    move(13, 8, 13);
    EXPECT_FALSE(g.qbSet) << "no Throw Pass or Scramble for a quarterback off the field";
    EXPECT_FALSE(g.qbOptionsGreyed);
}

TEST_F(EveryPlayFinishes, ASackSFumbleRecoveredCountsAsARunWhateverCameBetween) {
    place(9, 2, 6);  // RED's fullback, two squares from where the ball will lie
    sackWithFumble();
    g.passThrown = true;  // whatever happens in between, the verdict stays
    move(9, 4, 4);        // the fullback falls on the ball
    ASSERT_TRUE(g.playOver);
    EXPECT_EQ(g.runningYards[0], 2 * (4 - g.scrimCol));
    EXPECT_EQ(g.passesCompleted[0], 0);
    EXPECT_EQ(g.passingYards[0], 0);
    EXPECT_EQ(g.fumbles[0], 1);
    EXPECT_EQ(g.fumblesLost[0], 0);
}

}  // namespace
}  // namespace tc::test
