// The match tool's measurements: paired games swap the players on the same seed, the play
// calls are tallied as the rules take them, and the sampling measuring stick plays whole games.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>

#include "computer/brain.h"
#include "computer/player.h"
#include "computer/sampler.h"
#include "computer/view.h"
#include "match.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {
namespace {

using computer::Style;

int sum(const std::array<int, match::CALLS>& calls) { return std::accumulate(calls.begin(), calls.end(), 0); }

TEST(PairedMatch, TwoPlayersOfTheSameStyleAndSeedSplitEveryPair) {
    // The swapped game of a pair is the same game with the colours' players exchanged, so
    // whoever wins the first loses the second: each player wins one game of every pair.
    match::Options o;
    o.red = o.yellow = Style::Greedy;
    o.paired = true;
    o.games = 8;
    o.seed = 40;
    const match::Summary s = match::playMatch(o);
    ASSERT_EQ(s.games, 8);
    ASSERT_EQ(s.unfinished, 0);
    EXPECT_EQ(s.wins[0], 4);
    EXPECT_EQ(s.wins[1], 4);
    // And the first offense's share of those wins is the same for both.
    EXPECT_EQ(s.firstOffenseWins[0], s.firstOffenseWins[1]);
    EXPECT_EQ(s.firstDefenseWins[0], s.firstDefenseWins[1]);
}

TEST(PairedMatch, EachPlayerTakesBothRolesOnEverySeed) {
    match::Options o;
    o.red = Style::Greedy;
    o.yellow = Style::Random;
    o.paired = true;
    o.games = 6;
    o.seed = 11;
    const match::Summary s = match::playMatch(o);
    ASSERT_EQ(s.games, 6);
    // The counts by role add up, player by player, and the roles are shared out evenly.
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(s.firstOffenseGames[p], 3) << p;
        EXPECT_EQ(s.firstDefenseGames[p], 3) << p;
        EXPECT_EQ(s.firstOffenseWins[p] + s.firstDefenseWins[p], s.wins[p]) << p;
    }
    EXPECT_EQ(s.wins[0] + s.wins[1] + s.unfinished, s.games);
    // The same games played one by one: the pair of a seed is the first-named player as RED,
    // then as YELLOW, RED starting on offense in both when the pair's number is even.
    int wins = 0, asOffense = 0;
    for (int i = 0; i < 3; ++i) {
        const bool redStarts = i % 2 == 0;
        const match::GameResult a = match::playGame(o.red, o.yellow, o.seed + i, redStarts, o, nullptr);
        const match::GameResult b = match::playGame(o.yellow, o.red, o.seed + i, redStarts, o, nullptr);
        wins += (a.winner == 1) + (b.winner == 2);
        asOffense += redStarts ? a.winner == 1 : b.winner == 2;
    }
    EXPECT_EQ(s.wins[0], wins);
    EXPECT_EQ(s.firstOffenseWins[0], asOffense);
    // Every action of both players was timed.
    EXPECT_FALSE(s.playerTimes[0].empty());
    EXPECT_FALSE(s.playerTimes[1].empty());
}

TEST(PlanTimes, ThePlansAreTheActionsThoughtOutAfreshEachCountedOnce) {
    // Pro thinks at every lineup, play call and turn it begins, and plays the rest of a turn
    // from its plan: its plans are fewer than its actions, at least one a play (its lineup)
    // and one a call, and each is one of its timed actions, taken once.
    match::Options o;
    int proCalls = 0;
    std::optional<Global> lineup;  // the first lineup of a game
    o.beforeAction = [&](const Global& g) {
        if (g.offReady && computer::sideToAct(g) == 1) ++proCalls;
        if (!lineup && g.setOffense) lineup = g;
    };
    for (int i = 0; i < 2; ++i) {
        proCalls = 0;
        const match::GameResult r = match::playGame(Style::Pro, Style::Club, 70 + i, i % 2 == 0, o, nullptr);
        ASSERT_NE(r.winner, 0) << i;
        const std::vector<double>& all = r.sideTimes[0];
        const std::vector<double>& plans = r.sidePlanTimes[0];
        EXPECT_LT(plans.size(), all.size()) << i;
        EXPECT_GE(static_cast<int>(plans.size()), r.plays + proCalls) << i;
        std::vector<double> rest = all;
        for (const double t : plans) {
            const auto it = std::find(rest.begin(), rest.end(), t);
            ASSERT_NE(it, rest.end()) << "a plan time that is no action's, game " << i;
            rest.erase(it);
        }
        EXPECT_FALSE(r.sidePlanTimes[1].empty()) << i;
    }
    // Which actions are plans: a coach's lineup is, Club's ready press of the lineup as set is
    // not; a turn's first click is, its next click (from the plan) is not.
    ASSERT_TRUE(lineup);
    const int side = computer::sideToAct(*lineup);
    computer::Brain club(Style::Club, 5), pro(Style::Pro, 5);
    EXPECT_EQ(club.next(computer::SideView(*lineup, side)), computer::pressing(computer::CALL_THE_PLAY));
    EXPECT_FALSE(club.searched);
    pro.next(computer::SideView(*lineup, side));
    EXPECT_TRUE(pro.searched);
    Global turn = match::gameAtDefenseTurn(3);
    const int mover = computer::sideToAct(turn);
    ASSERT_NE(mover, 0);
    computer::Brain planner(Style::Pro, 9);
    SilentRules io(1);
    const computer::Choice first = planner.next(computer::SideView(turn, mover));
    EXPECT_TRUE(planner.searched);
    ASSERT_TRUE(computer::applyChoice(turn, io, first, false));
    ASSERT_EQ(computer::sideToAct(turn), mover) << "a turn of one click";
    planner.next(computer::SideView(turn, mover));
    EXPECT_FALSE(planner.searched);
    // The report puts each player's plans beside its own actions.
    o.red = Style::Greedy;
    o.yellow = Style::AllPro;
    o.paired = true;
    match::Summary s;
    s.games = 2;
    s.playerTimes[0] = {0.001};
    s.playerTimes[1] = {0.00001, 0.02, 0.03, 0.00002, 0.01};
    s.playerPlanTimes[1] = {0.02, 0.03, 0.01};
    const std::string text = match::report(o, s);
    EXPECT_NE(text.find("decision time greedy: median 1.000 ms, worst 1.0 ms (1 decisions)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("decision time allpro: median 10.000 ms, worst 30.0 ms (5 decisions); plans: median "
                        "20.000 ms, worst 30.0 ms (3 plans)\n"),
              std::string::npos)
        << text;
}

TEST(CallMix, TheLabelsOfTheCallBarAreTheCalls) {
    const struct {
        const char* label;
        int index;
    } cases[] = {{"Q", 0}, {"F", 1}, {"H", 2}, {"T", 3}, {"1", 4}, {"7", 10}, {"12", 15},
                 {"13", -1}, {"0", -1}, {"Throw Pass", -1}, {"Scramble", -1}, {"", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(match::callIndex(c.label), c.index) << c.label;
        if (c.index >= 0) {
            EXPECT_EQ(std::string(match::callLabel(c.index)), c.label);
        }
    }
}

TEST(CallMix, EveryCallTheRulesTakeIsCountedForTheSideThatMadeIt) {
    // Random calls every run and every zone: over a few games the tally meets both kinds, and
    // it counts exactly the presses made at the call bar, side by side.
    match::Options o;
    std::array<int, 2> pressesAtTheBar{};
    o.beforeAction = [&](const Global& g) {
        if (g.offReady) ++pressesAtTheBar[computer::sideToAct(g) - 1];
    };
    std::array<int, match::CALLS> all{};
    for (int i = 0; i < 6; ++i) {
        pressesAtTheBar = {};
        const match::GameResult r = match::playGame(Style::Random, Style::Random, 90 + i, i % 2 == 0, o, nullptr);
        ASSERT_FALSE(r.refused) << i;
        EXPECT_EQ(sum(r.calls[0]), pressesAtTheBar[0]) << i;
        EXPECT_EQ(sum(r.calls[1]), pressesAtTheBar[1]) << i;
        // One call a play begun.
        if (r.winner != 0) {
            EXPECT_EQ(sum(r.calls[0]) + sum(r.calls[1]), r.plays) << i;
        }
        for (int side = 0; side < 2; ++side)
            for (int k = 0; k < match::CALLS; ++k) all[k] += r.calls[side][k];
    }
    EXPECT_GT(all[0] + all[1] + all[2] + all[3], 0);
    EXPECT_GT(sum(all) - (all[0] + all[1] + all[2] + all[3]), 0);
}

TEST(CallMix, ThePairedReportGivesEachPlayersCallsAndTheLargestShare) {
    match::Options o;
    o.red = Style::Pro;
    o.yellow = Style::Greedy;
    o.paired = true;
    match::Summary s;
    s.games = 2;
    s.calls[0][2] = 3;  // H
    s.calls[0][3] = 1;  // T
    s.calls[1][4 + 6] = 2;  // zone 7
    s.calls[1][0] = 2;      // Q
    const std::string text = match::report(o, s);
    EXPECT_NE(text.find("call mix pro: Q 0.0%, F 0.0%, H 75.0%, T 25.0%;"), std::string::npos) << text;
    EXPECT_NE(text.find("(4 calls); runs 100.0%, most 75.0% (H)"), std::string::npos) << text;
    EXPECT_NE(text.find("(4 calls); runs 50.0%, most 50.0% (Q)"), std::string::npos) << text;
}

TEST(Sampler, PlaysWholeGamesAgainstRandomWithoutAFault) {
    // Each seed with the sampler on either colour, the same colour starting on offense.
    match::Options o;
    o.seed = 3;
    int samplerCalls = 0;
    for (int i = 0; i < 2; ++i) {
        for (const bool swapped : {false, true}) {
            const match::GameResult r =
                swapped ? match::playGame(Style::Random, Style::Sampler, o.seed + i, i % 2 == 0, o, nullptr)
                        : match::playGame(Style::Sampler, Style::Random, o.seed + i, i % 2 == 0, o, nullptr);
            EXPECT_FALSE(r.stuck) << i;
            EXPECT_FALSE(r.refused) << i;
            EXPECT_FALSE(r.endless || r.playCap) << i;
            EXPECT_EQ(r.winner, swapped ? 2 : 1) << "the sampler lost game " << i << " to random";
            // Its calls are counted (a game may be won without one, on defense).
            samplerCalls += sum(r.calls[swapped ? 1 : 0]);
        }
    }
    EXPECT_GT(samplerCalls, 0);
}

TEST(Sampler, ItsWorthFavoursTheSideThatGainsAndScores) {
    Global g;
    g.redOnOffense = true;
    g.offenseEastward = true;
    g.scrimLine = 40;
    g.scrimCol = 5;
    g.firstDownLine = 50;
    g.down = 1;
    g.playActive = true;
    for (int i = 1; i <= MEN; ++i) {
        g.onFieldPending[i] = true;
        g.manCol[i] = isRed(i) ? 3 : 12;
        g.manRow[i] = positionOf(i);
    }
    const int carrier = offenseMan(g, 10);
    g.manWithBall = carrier;
    auto at = [&](int col) {
        Global h = g;
        h.manCol[carrier] = h.ballCol = col;
        return h;
    };
    // Farther toward the goal is better for the offense, worse for the defense, by as much.
    EXPECT_GT(computer::samplerWorth(at(8), true), computer::samplerWorth(at(6), true));
    EXPECT_DOUBLE_EQ(computer::samplerWorth(at(8), false), -computer::samplerWorth(at(8), true));
    // A ball the defense holds is worse for the offense than any carry short of a score.
    Global lost = at(8);
    lost.manWithBall = defenseMan(g, 9);
    EXPECT_LT(computer::samplerWorth(lost, true), computer::samplerWorth(at(4), true));
    // A score outweighs everything.
    Global over = at(8);
    over.gameOver = true;
    over.redWon = false;
    EXPECT_LT(computer::samplerWorth(over, true), computer::samplerWorth(lost, true));
    EXPECT_GT(computer::samplerWorth(over, false), computer::samplerWorth(at(20), false));
}

}  // namespace
}  // namespace tc
