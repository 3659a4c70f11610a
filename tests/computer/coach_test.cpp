// The computer as a coach: it mixes its calls so that none can be read, changes its formation,
// lines its defense up against what it sees, runs its carrier around defenders rather than
// into them, and keeps closing on a shown carrier however long the play lasts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "computer/brain.h"
#include "computer/moves.h"
#include "display/carrier_area.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/lineup.h"
#include "state/men.h"
#include "support/test_support.h"

namespace tc {
namespace {

using computer::Brain;
using computer::Choice;
using computer::Style;

// A game at its first lineup: RED on offense attacking East from its own scrimLine.
Global lineupAt(int scrimLine) {
    test::freshGame();
    Global& g = GLOBAL;
    g.newDieRollTackle = true;
    g.redOnOffense = true;
    g.redDefendsWest = true;
    g.offenseEastward = true;
    g.scrimLine = scrimLine;
    g.down = 1;
    ALIGN_TO_SCRIMLINE(g);
    BALLCARRIER_AREA(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight, g.carrierAreaBottom);
    return g;
}

Choice press(const std::string& label) { return Choice{true, label}; }
Choice click(int col, int row, bool right) { return Choice{false, "", col, row, right}; }
Choice nextIn(computer::Player& p, const Global& g) { return p.next(computer::viewOfSideToAct(g)); }

// The offense (a Pro brain) lines up and calls its play; returns the call, g left at the
// defense's lineup.
std::string offenseCalls(Global& g, Brain& offense, SilentRules& io) {
    for (int n = 0; n < 60 && !g.setDefense; ++n) {
        const Choice c = nextIn(offense, g);
        EXPECT_TRUE(computer::applyChoice(g, io, c)) << c.text();
        if (c.press && c.label != computer::CALL_THE_PLAY && g.setDefense) return c.label;
    }
    ADD_FAILURE() << "no call made";
    return "";
}

TEST(ComputerCoach, MixesRunsByEveryBackAndPassesWithNoCallOverFortyPercent) {
    std::map<std::string, int> calls;
    int n = 0;
    for (int scrimLine : {20, 50, 70})
        for (int seed = 0; seed < 70; ++seed) {
            Global g = lineupAt(scrimLine);
            SilentRules io(seed);
            Brain offense(Style::Pro, 1000 + seed);
            ++calls[offenseCalls(g, offense, io)];
            ++n;
        }
    int passes = 0;
    for (const auto& [label, count] : calls) {
        EXPECT_LE(count, 0.4 * n) << label << " called " << count << " of " << n;
        if (label != "Q" && label != "F" && label != "H" && label != "T") passes += count;
    }
    for (const char* back : {"Q", "F", "H", "T"}) EXPECT_GT(calls[back], 0) << back;
    EXPECT_GE(passes, n / 5);
    EXPECT_LE(passes, 4 * n / 5);
    EXPECT_GE(calls.size(), 6u);  // several zones as well as the four backs
}

TEST(ComputerCoach, TheOffenseChangesItsFormationAndEveryLineupIsAccepted) {
    const Global set = lineupAt(20);
    int changed = 0;
    std::map<std::string, int> shapes;
    for (int seed = 0; seed < 30; ++seed) {
        Global g = lineupAt(20);
        SilentRules io(seed);
        Brain offense(Style::Pro, 77 + seed);
        offenseCalls(g, offense, io);
        ASSERT_TRUE(g.setDefense) << seed;
        std::string shape;
        for (int k = 1; k <= 11; ++k) {
            const int m = offenseMan(g, k);
            shape += std::to_string(g.manCol[m]) + "," + std::to_string(g.manRow[m]) + " ";
            // The rules' own checks held: linemen on the line or ends downfield, backs behind.
            if (k <= 5) {
                EXPECT_EQ(g.manCol[m], g.scrimCol);
            }
            if (k >= 8) {
                EXPECT_LT(g.manCol[m], g.scrimCol);
            }
        }
        ++shapes[shape];
        bool differs = false;
        for (int k = 1; k <= 11; ++k)
            differs |= g.manCol[offenseMan(g, k)] != set.manCol[offenseMan(set, k)] ||
                       g.manRow[offenseMan(g, k)] != set.manRow[offenseMan(set, k)];
        changed += differs;
    }
    EXPECT_GE(changed, 10);
    EXPECT_GE(shapes.size(), 4u);
}

struct Split {
    const char* name;
    int k;         // the end (6 tight end, 7 split end)
    int col, row;  // where the person puts him (the line is column 5)
};

class ComputerCoversSplitEnds : public ::testing::TestWithParam<Split> {};

TEST_P(ComputerCoversSplitEnds, SomeDefenderStandsInFrontOfHim) {
    const Split& c = GetParam();
    for (Style style : {Style::Pro, Style::AllPro})
        for (int seed : {1, 2}) {
            Global g = lineupAt(20);
            SilentRules io(seed);
            const int end = offenseMan(g, c.k);
            ASSERT_TRUE(computer::applyChoice(g, io, click(g.manCol[end], g.manRow[end], true)));
            ASSERT_TRUE(computer::applyChoice(g, io, click(c.col, c.row, false)));
            ASSERT_EQ(g.manCol[end], c.col);
            ASSERT_EQ(g.manRow[end], c.row);
            ASSERT_TRUE(computer::applyChoice(g, io, press(computer::CALL_THE_PLAY)));
            ASSERT_TRUE(computer::applyChoice(g, io, press("H")));
            Brain defense(style, seed);
            for (int n = 0; n < 60 && g.setDefense; ++n) {
                const Choice ch = nextIn(defense, g);
                ASSERT_TRUE(computer::applyChoice(g, io, ch)) << ch.text();
            }
            ASSERT_TRUE(g.playActive) << c.name;
            int nearest = 99;
            for (int k = 1; k <= 11; ++k) {
                const int d = defenseMan(g, k);
                // Beside him or deeper, toward the goal he attacks (East).
                if (g.manCol[d] >= c.col)
                    nearest = std::min(nearest, computer::manhattan(g.manCol[d], g.manRow[d], c.col, c.row));
            }
            EXPECT_LE(nearest, 2) << c.name << " " << computer::styleName(style) << " seed " << seed;
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComputerCoversSplitEnds,
                         ::testing::Values(Split{"split end ten squares downfield", 7, 15, 12},
                                           Split{"split end on the sideline", 7, 5, 15},
                                           Split{"tight end on the far sideline", 6, 5, 1},
                                           Split{"tight end six squares downfield", 6, 11, 3}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A run in motion: RED's tailback carries, shown to the defense, the offense to move. Only
// the men listed stay in the play (positions k of each side, with their squares).
struct Man {
    int k, col, row;
};
Global runInMotion(const std::vector<Man>& offense, const std::vector<Man>& defense, int turnNo,
                   SilentRules& io) {
    Global g = lineupAt(20);
    EXPECT_TRUE(computer::applyChoice(g, io, press(computer::CALL_THE_PLAY)));
    EXPECT_TRUE(computer::applyChoice(g, io, press("T")));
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
    const int carrier = offenseMan(g, 11);
    g.ballCol = g.manCol[carrier];
    g.ballRow = g.manRow[carrier];
    g.carrierRevealed = true;
    g.turnNo = turnNo;
    return g;
}

TEST(ComputerCarrier, RunsForTheOpenLaneRatherThanIntoADefender) {
    // The tailback at (10, 8) with a linebacker square in front of him and open rows either side.
    struct Case {
        const char* name;
        std::vector<Man> defense;
    };
    const std::vector<Case> cases = {
        {"a linebacker in front", {{6, 11, 8}, {10, 19, 2}, {11, 19, 14}}},
        {"a guard in front, backs deep", {{3, 11, 8}, {10, 18, 4}, {11, 18, 12}}},
        {"two in front", {{6, 11, 8}, {8, 12, 8}, {11, 19, 14}}},
    };
    for (const Case& c : cases)
        for (Style style : {Style::Pro, Style::AllPro})
            for (int seed = 1; seed <= 4; ++seed) {
                SilentRules io(seed);
                Global g = runInMotion({{11, 10, 8}, {8, 4, 8}}, c.defense, 2, io);
                g.redToMove = g.offenseToMove = true;
                g.allotment = g.squaresRemaining = 5;
                const int carrier = offenseMan(g, 11);
                Brain offense(style, seed);
                for (int n = 0; n < 40 && g.turnNo == 2 && !g.playOver; ++n) {
                    const Choice ch = nextIn(offense, g);
                    ASSERT_FALSE(ch.press) << ch.text();
                    if (!ch.right && g.selectedMan == carrier) {
                        const int there = computer::manOn(g, ch.col, ch.row);
                        EXPECT_FALSE(there != 0 && !isOffense(g, there))
                            << c.name << " " << computer::styleName(style) << " seed " << seed
                            << ": the carrier ran into man " << there << " at " << ch.col << " " << ch.row;
                    }
                    ASSERT_TRUE(computer::applyChoice(g, io, ch)) << ch.text();
                }
                // Nor did he give ground to keep away.
                EXPECT_TRUE(inPlay(g, carrier));
                EXPECT_GE(g.manCol[carrier], 10) << c.name << " " << computer::styleName(style);
            }
}

TEST(ComputerDefense, ClosesOnAShownCarrierEveryTurnOfALongPlay) {
    // Defenders seven or more squares from the carrier: a turn's squares can all close in.
    const std::vector<Man> defense = {{10, 17, 3}, {11, 18, 13}, {6, 13, 15}, {7, 19, 8}};
    for (int turnNo : {3, 13, 17, 25})
        for (Style style : {Style::Club, Style::Pro, Style::AllPro})
            for (int seed = 1; seed <= 3; ++seed) {
                SilentRules io(seed);
                Global g = runInMotion({{11, 11, 8}, {8, 4, 8}}, defense, turnNo, io);
                g.redToMove = g.offenseToMove = false;
                g.allotment = g.squaresRemaining = 5;
                const int carrier = offenseMan(g, 11);
                auto distance = [&g, carrier](int m) {
                    return computer::manhattan(g.manCol[m], g.manRow[m], g.manCol[carrier], g.manRow[carrier]);
                };
                std::map<int, int> before;
                int sumBefore = 0;
                for (const Man& m : defense) sumBefore += before[defenseMan(g, m.k)] = distance(defenseMan(g, m.k));
                Brain brain(style, seed);
                for (int n = 0; n < 40 && g.turnNo == turnNo && !g.playOver; ++n) {
                    const Choice ch = nextIn(brain, g);
                    ASSERT_FALSE(ch.press) << ch.text();
                    ASSERT_TRUE(computer::applyChoice(g, io, ch)) << ch.text();
                }
                ASSERT_FALSE(g.playOver);
                int sumAfter = 0;
                for (const auto& [m, d] : before) {
                    EXPECT_LE(distance(m), d) << "turn " << turnNo << " " << computer::styleName(style)
                                              << ": man " << m << " moved away";
                    sumAfter += distance(m);
                }
                // Every square spent closed in on him.
                EXPECT_EQ(sumBefore - sumAfter, 5) << "turn " << turnNo << " " << computer::styleName(style);
            }
}

}  // namespace
}  // namespace tc
