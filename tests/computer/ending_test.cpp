// The computer ends a play when it can: its men take a loose ball that lies within reach,
// and its defense brings down a carrier or a quarterback it stands beside rather than leaving
// him be turn after turn (a play that nobody ends never finishes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computer/brain.h"
#include "computer/moves.h"
#include "computer/evaluation.h"
#include "display/carrier_area.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/lineup.h"
#include "state/men.h"
#include "match.h"
#include "support/test_support.h"

namespace tc {
namespace {

using computer::Brain;
using computer::Choice;
using computer::Style;

Choice press(const std::string& label) { return Choice{true, label}; }
Choice nextIn(computer::Player& p, const Global& g) { return p.next(computer::viewOfSideToAct(g)); }

struct Man {
    int k, col, row;
};

// A play in motion: RED on offense attacking East from its 20 (scrimCol 6) with the call
// given, only the men listed in the play (positions k of each side, with their squares).
Global playInMotion(const char* call, const std::vector<Man>& offense, const std::vector<Man>& defense,
                    SilentRules& io) {
    test::freshGame();
    Global& g = GLOBAL;
    g.newDieRollTackle = true;
    g.turnsMayPass = true;
    g.deadBallEndsPlay = true;
    g.redOnOffense = true;
    g.redDefendsWest = true;
    g.offenseEastward = true;
    g.scrimLine = 20;
    g.down = 1;
    ALIGN_TO_SCRIMLINE(g);
    BALLCARRIER_AREA(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight, g.carrierAreaBottom);
    EXPECT_TRUE(computer::applyChoice(g, io, press(computer::CALL_THE_PLAY)));
    EXPECT_TRUE(computer::applyChoice(g, io, press(call)));
    EXPECT_TRUE(computer::applyChoice(g, io, press(computer::DEFENSE_DONE)));
    EXPECT_TRUE(g.playActive);
    for (int i = 1; i <= MEN; ++i) g.onField[i] = g.onFieldPending[i] = false;
    auto put = [&g](int m, int col, int row) {
        g.onField[m] = g.onFieldPending[m] = true;
        g.manCol[m] = col;
        g.manRow[m] = row;
    };
    for (const Man& m : offense) put(offenseMan(g, m.k), m.col, m.row);
    for (const Man& m : defense) put(defenseMan(g, m.k), m.col, m.row);
    g.carrierRevealed = true;
    g.turnNo = 6;
    return g;
}

struct Ending {
    const char* name;
    const char* call;
    std::vector<Man> offense, defense;
    enum Ball { Loose, Carried, QuarterbackHolds } ball;
    int ballCol, ballRow;  // a loose ball's square
    bool offenseMoves;     // the side to move
};

// Who has the ball and what the side to move does with it. Every case is a position in which
// the old computer left the ball or the man where he was, turn after turn.
const std::vector<Ending> ENDINGS = {
    {"a loose ball beside the offense's back, no defender left",
     "T", {{11, 7, 14}, {9, 4, 11}, {7, 15, 7}}, {}, Ending::Loose, 6, 14, true},
    {"a loose ball beside the offense's back, a defender far off",
     "T", {{11, 7, 14}, {9, 4, 11}}, {{11, 18, 2}}, Ending::Loose, 6, 14, true},
    {"a loose ball beside a defender, the offense's men far off",
     "T", {{11, 16, 2}, {9, 17, 3}}, {{10, 9, 8}, {3, 12, 8}}, Ending::Loose, 9, 9, false},
    {"the quarterback set with the ball, defenders beside him",
     "5", {{8, 4, 8}, {6, 14, 7}, {7, 15, 12}}, {{3, 3, 8}, {4, 5, 9}, {11, 16, 13}}, Ending::QuarterbackHolds,
     0, 0, false},
    {"the tailback hemmed in behind the line",
     "T", {{11, 4, 8}, {8, 2, 2}}, {{3, 5, 8}, {4, 4, 9}, {10, 17, 3}}, Ending::Carried, 0, 0, false},
};

TEST(ComputerEndsThePlay, TakesTheLooseBallOrTheTackleWithinReach) {
    for (const Ending& e : ENDINGS)
        for (Style style : {Style::Greedy, Style::Club, Style::Pro, Style::AllPro})
            for (int seed = 1; seed <= 3; ++seed) {
                SilentRules io(seed);
                Global g = playInMotion(e.call, e.offense, e.defense, io);
                const int qb = offenseQB(g), tailback = offenseMan(g, 11);
                int target = 0;  // the man the defense should go at, 0 for a loose ball
                if (e.ball == Ending::Loose) {
                    g.manWithBall = 0;
                    g.looseBall = true;
                    g.fumbler = tailback;
                    g.ballCol = e.ballCol;
                    g.ballRow = e.ballRow;
                } else {
                    target = e.ball == Ending::QuarterbackHolds ? qb : tailback;
                    g.manWithBall = target;
                    g.ballCol = g.manCol[target];
                    g.ballRow = g.manRow[target];
                    g.qbSet = e.ball == Ending::QuarterbackHolds;
                }
                g.redToMove = g.offenseToMove = e.offenseMoves;
                if (!e.offenseMoves) g.turnNo += 1;
                g.allotment = g.squaresRemaining = 4;
                const int turn = g.turnNo;
                const std::string what = std::string(e.name) + ", " + computer::styleName(style) +
                                         ", seed " + std::to_string(seed);
                Brain brain(style, seed);
                bool wentAtHim = false;
                for (int n = 0; n < 40 && g.turnNo == turn && g.playActive; ++n) {
                    const Choice ch = nextIn(brain, g);
                    ASSERT_FALSE(ch.press) << what << ": " << ch.text();
                    if (target != 0 && !ch.right && g.selectedMan != 0 && ch.col == g.manCol[target] &&
                        ch.row == g.manRow[target])
                        wentAtHim = true;
                    ASSERT_TRUE(computer::applyChoice(g, io, ch)) << what << ": " << ch.text();
                }
                if (e.ball == Ending::Loose) {
                    // A recovery ends the play (the next lineup is up); the side to move took
                    // it, the ball going over when that is the defense.
                    EXPECT_TRUE(g.setOffense && !g.playActive) << what;
                    EXPECT_EQ(g.redOnOffense, e.offenseMoves) << what;
                } else {
                    // The tackle's draw decides the rest; the attempt is what is asked.
                    EXPECT_TRUE(wentAtHim) << what;
                }
            }
}

TEST(ComputerDefense, KeepsTwoMenDeepOnEachSideOfTheMiddleWhateverTheFormation) {
    // Interior linemen cannot turn back: a carrier past the line is stopped only by men who
    // still stand between him and the goal. Lineups of the Pro offense at three lines of
    // scrimmage; the defense's answer must leave a man 7 or more columns off the line in each
    // half of the field (rows 1..8 and 8..15), wherever the receivers went.
    for (int scrimLine : {20, 50, 70})
        for (int seed = 1; seed <= 6; ++seed) {
            test::freshGame();
            Global& g = GLOBAL;
            g.newDieRollTackle = true;
            g.redOnOffense = g.redDefendsWest = g.offenseEastward = true;
            g.scrimLine = scrimLine;
            g.down = 1;
            ALIGN_TO_SCRIMLINE(g);
            BALLCARRIER_AREA(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight, g.carrierAreaBottom);
            SilentRules io(seed);
            Brain offense(Style::Pro, 500 + seed), defense(Style::AllPro, 600 + seed);
            for (int n = 0; n < 80 && !g.playActive; ++n) {
                Brain& b = g.setDefense ? defense : offense;
                const Choice c = nextIn(b, g);
                ASSERT_TRUE(computer::applyChoice(g, io, c)) << c.text();
            }
            ASSERT_TRUE(g.playActive);
            bool north = false, south = false;
            for (int k = 1; k <= 11; ++k) {
                const int m = defenseMan(g, k);
                if (g.manCol[m] - g.scrimCol < 7) continue;
                north |= g.manRow[m] <= 8;
                south |= g.manRow[m] >= 8;
            }
            EXPECT_TRUE(north && south) << "line " << scrimLine << " seed " << seed;
        }
}

TEST(ComputerDefense, TakesTheBackFurthestUpfieldForTheLikeliestCarrier) {
    // RED attacks East from its 20 (scrimCol 6); the backs' columns after the offense's first
    // turn, and the back the odds must favour.
    struct Case {
        const char* name;
        int q, f, h, t;  // columns of the quarterback, fullback, halfback, tailback
        int likeliest;   // position 8..11
    };
    const Case cases[] = {
        {"all behind the line: the fast backs", 4, 3, 3, 2, 10},
        {"the fullback through the line", 4, 8, 3, 3, 9},
        {"the quarterback past the line", 7, 3, 4, 4, 8},
        {"the tailback deepest", 4, 5, 5, 9, 11},
    };
    for (const Case& c : cases) {
        SilentRules io(1);
        Global g = playInMotion("Q", {{8, c.q, 8}, {9, c.f, 6}, {10, c.h, 10}, {11, c.t, 12}}, {{3, 12, 8}}, io);
        int best = 0;
        for (int k = 8; k <= 11; ++k)
            if (best == 0 || computer::carrierOdds(g, offenseMan(g, k)) > computer::carrierOdds(g, offenseMan(g, best)))
                best = k;
        EXPECT_EQ(best, c.likeliest) << c.name;
    }
}

TEST(ComputerEndsThePlay, AMatchStopsAGameAtItsTurnCapAndCountsItUnfinished) {
    match::Options o;
    o.red = Style::Club;
    o.yellow = Style::Greedy;
    o.games = 2;
    o.seed = 3;
    const match::GameResult whole = match::playGame(o.red, o.yellow, 3, true, o, nullptr);
    ASSERT_NE(whole.winner, 0);
    ASSERT_GT(whole.turns, 4);
    o.maxTurns = whole.turns / 2;
    const match::GameResult cut = match::playGame(o.red, o.yellow, 3, true, o, nullptr);
    EXPECT_TRUE(cut.turnCap);
    EXPECT_EQ(cut.winner, 0);
    EXPECT_GT(cut.turns, o.maxTurns);
    const match::Summary s = match::playMatch(o);
    EXPECT_EQ(s.turnCap, s.unfinished);
    EXPECT_GE(s.turnCap, 1);
    EXPECT_NE(match::report(o, s).find("over " + std::to_string(o.maxTurns) + " turns " + std::to_string(s.turnCap)),
              std::string::npos)
        << match::report(o, s);
}

}  // namespace
}  // namespace tc
namespace tc { namespace {
TEST(DbgEnd, One) {
    const Ending& e = ENDINGS[3];
    SilentRules io(1);
    Global g = playInMotion(e.call, e.offense, e.defense, io);
    const int qb = offenseQB(g);
    g.manWithBall = qb; g.ballCol = g.manCol[qb]; g.ballRow = g.manRow[qb]; g.qbSet = true;
    g.redToMove = g.offenseToMove = false; g.turnNo = 7; g.allotment = g.squaresRemaining = 4;
    printf("eval now %f passPlay %d thrown %d qb %d carrier %d zone %d\n", computer::evaluate(g, false), g.passPlay, g.passThrown, qb, g.manWithBall, g.passZone);
    { int c, r; printf("target %f at %d %d\n", computer::bestTarget(g, c, r), c, r); }
    Brain brain(Style::Pro, 1);
    for (int n = 0; n < 10 && g.turnNo == 7 && g.playActive; ++n) {
        const Choice ch = nextIn(brain, g);
        printf("%s sel %d rem %d\n", ch.text().c_str(), g.selectedMan, g.squaresRemaining);
        computer::applyChoice(g, io, ch);
        printf("eval %f\n", computer::evaluate(g, false));
    }
    printf("turn %d over %d ball %d %d on %d %d\n", g.turnNo, g.playOver, g.ballCol, g.ballRow, g.setOffense, g.playActive);
}
}}
