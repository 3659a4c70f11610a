// The click dispatcher on positions set up by hand: tackle consequences, fumbles, scores,
// the allotment, and the box-score counts each click makes.
#include <gtest/gtest.h>

#include "program/game_rules.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "state/global.h"
#include "state/lineup.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

class Action : public ::testing::Test {
protected:
    TempDir dir;
    headless::HeadlessPlatform* p = nullptr;

    // RED on offense attacking East from scrimLine; every man off the field except those the
    // case puts back; the action phase with `squares` to move.
    void setUp(int scrimLine, int squares) {
        p = &freshGame();
        p->setAutoOk(true);
        ensureGameDirectories();
        gameRecord().open("new game/game.txt", RecordFile::Mode::Truncate);
        drawLog().open("new game/rNumbers.txt", RecordFile::Mode::Truncate);
        Global& g = GLOBAL;
        g.redOnOffense = g.redDefendsWest = g.offenseEastward = true;
        g.scrimLine = scrimLine;
        g.down = 1;
        ALIGN_TO_SCRIMLINE();
        for (int i = 1; i <= MEN; ++i) g.onField[i] = g.onFieldPending[i] = false;
        g.setOffense = false;
        g.playActive = true;
        g.allotment = g.squaresRemaining = squares;
        g.redToMove = true;
        g.newDieRollTackle = true;
    }
    void place(int man, int col, int row) { placeMan(man, col, row); }
    void click(int col, int row, bool right) {
        GLOBAL.jclick = col;
        GLOBAL.iclick = row;
        GLOBAL.rightClick = right;
        GLOBAL.mFlag = right ? 2 : 1;
        ACTION();
        GLOBAL.mFlag = 0;
    }
    void move(int man, int col, int row) {
        click(GLOBAL.manCol[man], GLOBAL.manRow[man], true);
        click(col, row, false);
    }
};

TEST_F(Action, TouchdownOnTheCarriersMoveIsCountedOnceWhenATackleDrivesHimBack) {
    // Line at 90: the East end zone begins at column 16.
    setUp(90, 6);
    Global& g = GLOBAL;
    g.runPlay = true;
    g.manWithBall = 11;
    place(11, 13, 8);
    place(22, 16, 8);
    p->press("Line Up For Next Play");  // the Dead Ball bar of the tackle
    // Tackle index 0 (row 3): 0.3 lies in "tackle-1".
    p->scriptDraws({0.3});
    move(11, 16, 8);
    EXPECT_TRUE(g.gameOver);
    EXPECT_TRUE(g.redWon);
    EXPECT_EQ(g.manCol[11], 15);  // driven back out, but the clicked column scores
    EXPECT_EQ(g.runs[0], 1);
    EXPECT_EQ(g.runningYards[0], 10);  // from the line to the goal line, once
}

TEST_F(Action, SafetyWhenTheCarrierIsDrivenBackIntoHisOwnEndZone) {
    // Line at 4: the West end zone ends at column 3.
    setUp(4, 3);
    Global& g = GLOBAL;
    g.runPlay = true;
    g.manWithBall = 11;
    place(11, 4, 8);
    place(22, 7, 8);
    g.redToMove = false;
    g.offenseToMove = false;
    p->scriptDraws({0.2});  // index 0: "tackle-2"
    move(22, 4, 8);
    EXPECT_TRUE(g.gameOver);
    EXPECT_FALSE(g.redWon);
    EXPECT_EQ(rtrim(g.scoreType), "safety");
    EXPECT_EQ(rtrim(g.bannerText), "SAFETY !");
    EXPECT_EQ(g.manCol[11], 2);
}

TEST_F(Action, FumbleRecoveredAtOnceOrLater) {
    setUp(40, 6);
    Global& g = GLOBAL;
    g.runPlay = true;
    g.manWithBall = 11;
    place(11, 8, 8);
    place(22, 10, 8);
    place(21, 8, 12);  // stands where "fumble 4 right" lands
    g.redToMove = false;
    g.offenseToMove = false;
    p->press("Line Up For Next Play");
    p->scriptDraws({0.05});  // index 0: 0.05 lies in "fumble 4 right"
    move(22, 8, 8);
    EXPECT_TRUE(g.playOver);
    EXPECT_TRUE(g.turnover);
    EXPECT_EQ(g.manWithBall, 21);
    EXPECT_FALSE(g.onFieldPending[11]);
    EXPECT_EQ(g.fumbles[0], 1);
    EXPECT_EQ(g.fumblesLost[0], 1);
    bool said = false;
    for (const auto& l : p->transcript)
        said |= l == R"(field-message "Defense Immediately Recovers Fumble")";
    EXPECT_TRUE(said);
}

TEST_F(Action, LooseBallGoesToTheNextManOnItsSquare) {
    setUp(40, 6);
    Global& g = GLOBAL;
    g.runPlay = true;
    g.manWithBall = 11;
    place(11, 8, 8);
    place(22, 10, 8);
    place(10, 7, 12);
    g.redToMove = false;
    g.offenseToMove = false;
    p->scriptDraws({0.05});  // "fumble 4 right": the ball lies loose on (8, 12)
    move(22, 8, 8);
    EXPECT_TRUE(g.looseBall);
    EXPECT_FALSE(g.playOver);
    // Next turn RED's halfback picks it up: the offense keeps the ball, gaining 2*(8-5) yards.
    g.redToMove = true;
    g.offenseToMove = true;
    g.squaresRemaining = 6;
    p->press("Line Up For Next Play");
    move(10, 8, 12);
    EXPECT_TRUE(g.playOver);
    EXPECT_FALSE(g.turnover);
    EXPECT_EQ(g.manWithBall, 10);
    EXPECT_EQ(g.fumbles[0], 1);
    EXPECT_EQ(g.fumblesLost[0], 0);
    EXPECT_EQ(g.runs[0], 1);
    EXPECT_EQ(g.runningYards[0], 6);
}

TEST_F(Action, AFumbleOnTheFumblersOwnSquareIsJudgedAlikeLiveAndInReplay) {
    // A carrier on row 15 fumbling toward row 15: the ball stays on his square. He has just
    // been removed, in live play and in a replay alike, so he cannot take it back.
    for (bool replay : {false, true}) {
        setUp(40, 6);
        Global& g = GLOBAL;
        g.replayMode = replay;
        g.runPlay = true;
        g.manWithBall = 11;
        place(11, 8, 15);
        place(22, 10, 15);
        g.redToMove = false;
        g.offenseToMove = false;
        if (replay) {
            drawLog().append(" 0.050000000000");
        } else {
            p->scriptDraws({0.05});
        }
        move(22, 8, 15);
        EXPECT_TRUE(g.looseBall) << "replay " << replay;
        EXPECT_EQ(g.manWithBall, 0) << "replay " << replay;
        EXPECT_FALSE(g.playOver) << "replay " << replay;
    }
}

TEST_F(Action, InterceptionCaughtInTheEndZoneItsSideAttacksCountsThePassOnce) {
    // Line at 6 attacking East: RED's own end zone (West) ends at column 2. YELLOW intercepts
    // there and scores at the catch.
    setUp(6, 2);
    Global& g = GLOBAL;
    g.passPlay = true;
    g.ballInAir = true;
    g.passThrown = true;
    g.turnNo = 3;
    g.throwTurn = 2;
    g.ballCol = 2;
    g.ballRow = 8;
    g.redToMove = false;
    g.offenseToMove = false;
    place(22, 4, 8);
    p->scriptDraws({0.5});  // the next turn's allotment
    move(22, 2, 8);
    EXPECT_TRUE(g.gameOver);
    EXPECT_FALSE(g.redWon);
    EXPECT_EQ(g.passes[0], 1);
    EXPECT_EQ(g.passesIntercepted[0], 1);
    EXPECT_EQ(g.passesCompleted[0], 0);
}

TEST_F(Action, OverTheAllotmentIsDisallowedButTheManStaysSelected) {
    setUp(40, 2);
    Global& g = GLOBAL;
    place(11, 3, 8);
    move(11, 3, 11);
    EXPECT_EQ(g.manRow[11], 8);
    EXPECT_EQ(g.selectedMan, 11);
    EXPECT_EQ(g.squaresRemaining, 2);
    ASSERT_FALSE(p->windows.empty());
    EXPECT_EQ(p->windows.back().caption, " Move Disallowed");
    // The exact use of the allotment ends the turn with a fresh draw.
    p->scriptDraws({0.0});
    click(3, 10, false);
    EXPECT_EQ(g.turnNo, 1);
    EXPECT_FALSE(g.redToMove);
    EXPECT_EQ(g.squaresRemaining, 3);
    EXPECT_EQ(g.selectedMan, 0);
}

TEST_F(Action, WithNoSquaresAllottedTheFirstMoveClickEndsTheTurn) {
    setUp(40, 0);
    Global& g = GLOBAL;
    place(11, 3, 8);
    p->scriptDraws({0.0});
    move(11, 3, 8);  // onto his own square: length 0, silently
    EXPECT_EQ(g.turnNo, 1);
    EXPECT_EQ(g.manCol[11], 3);
}

}  // namespace
}  // namespace tc::test
