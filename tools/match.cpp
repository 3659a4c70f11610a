/*
 * Runs whole games between two computer players and turns their results into a text report.
 * playMatch starts the games and playGame runs each one in a loop: find the side to act, ask its
 * player for a choice on that side's view, then apply the choice to the game state. add folds each
 * GameResult into a Summary, turning colours back into players, and report formats the totals. The
 * rules code also works on the shared GLOBAL, so the helpers that need it save it first and put it
 * back afterwards.
 */
#include "match.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "computer/brain.h"
#include "computer/sampler.h"
#include "display/carrier_area.h"
#include "display/metrics.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/lineup.h"

namespace tc::match {

namespace {

// Counts the processor time of the calling thread only, so time spent waiting or taken by other
// processes is left out. Only the difference between two readings means anything.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A game with the screen-derived metrics of a 1920 x 1080 screen (the eligible-ballcarrier
// area is measured in pixels).
const Global& baseGame() {
    // Built once, on the first call. The caller's GLOBAL is kept and restored because the reset
    // and the metrics work on it in place; the screen size has to be set after the reset and
    // before computeMetrics.
    static Global base = [] {
        Global keep = GLOBAL;
        resetGlobal();
        GLOBAL.screenWidth = 1920;
        GLOBAL.screenHeight = 1080;
        computeMetrics();
        Global b = GLOBAL;
        GLOBAL = keep;
        return b;
    }();
    return base;
}

// Lends g to GLOBAL for the length of the call. The four bounds are passed from g itself, so
// restoring GLOBAL doesn't undo them.
void carrierArea(Global& g) {
    Global keep = GLOBAL;
    GLOBAL = g;
    BALLCARRIER_AREA(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight, g.carrierAreaBottom);
    GLOBAL = keep;
}

// Picks the styles whose decisions go into the common time lists of a match; the per-side lists
// take the other styles too.
bool timed(computer::Style s) {
    return s == computer::Style::Club || s == computer::Style::Pro || s == computer::Style::AllPro;
}

// Whether the player's last action was thought out afresh rather than a step of a plan made
// before (a player that does not tell thinks at every action).
bool searched(const computer::Player& p) {
    // The pointer form of dynamic_cast gives null for another type, so the tests fall through to
    // the default. The flag belongs to the latest call of next, so read it before asking the same
    // player again.
    if (const auto* b = dynamic_cast<const computer::Brain*>(&p)) return b->searched;
    if (const auto* s = dynamic_cast<const computer::Sampler*>(&p)) return s->searched;
    return true;
}

// The position is the call index used by every count array. The four lettered calls must stay
// first: callMix sums indices 0 to 3 as runs and puts its semicolon before index 4.
const char* const CALL_LABELS[CALLS] = {"Q", "F", "H", "T", "1", "2",  "3",  "4",
                                        "5", "6", "7", "8", "9", "10", "11", "12"};

}  // namespace

const char* callLabel(int index) { return index >= 0 && index < CALLS ? CALL_LABELS[index] : "?"; }

// Compares whole labels, so "1" gives 4 and "12" gives 15.
int callIndex(const std::string& label) {
    for (int i = 0; i < CALLS; ++i)
        if (label == CALL_LABELS[i]) return i;
    return -1;
}

// The winner stays 0 on every way out except gameOver; the flags in the result tell most of the
// other endings apart.
GameResult playGame(computer::Style red, computer::Style yellow, std::uint64_t seed, bool redStarts,
                    const Options& options, std::vector<double>* times) {
    GameResult r;
    // A copy, so the shared base game stays as it was for the next match.
    Global g = baseGame();
    g.minSquares = options.minSquares;
    g.maxSquares = options.maxSquares;
    g.newDieRollTackle = true;
    g.turnsMayPass = true;  // as every new game: a side left without a move passes its turn
    g.deadBallEndsPlay = true;
    // Depends on the seed alone, not on the styles, so both games of a pair start from the same
    // generator state. The product wraps modulo 2^64, which is well defined for unsigned values.
    SilentRules io(seed * 0x9e3779b97f4a7c15ULL + 17);  // the game's draws
    // Multiplying by 4 keeps the players' seeds apart between neighbouring games: seed 1 gives 5
    // and 6, seed 2 gives 9 and 10.
    std::unique_ptr<computer::Player> players[2] = {computer::makePlayer(red, seed * 4 + 1),
                                                    computer::makePlayer(yellow, seed * 4 + 2)};

    // The coin toss: who starts is the match's choice, which goal each side defends is drawn.
    double u = 0;
    io.draw(u);
    g.redOnOffense = redStarts;
    g.redStartsOnOffense = redStarts;
    g.redDefendsWest = u > 0.5;
    // A side attacks away from the goal it defends. With RED defending west, RED's offense goes
    // east (true == true) and YELLOW's goes west (true == false).
    g.offenseEastward = g.redDefendsWest == g.redOnOffense;
    g.scrimLine = g.offenseEastward ? 20 : 80;
    g.down = 1;
    g.playNumber = 1;
    ALIGN_TO_SCRIMLINE(g);
    r.plays = 1;

    int refusals = 0;
    int turnsBefore = 0, lastTurn = 0;  // the turns of the plays over, the play's turn
    auto capped = [&](const char* why) {
        if (options.traceCaps)
            std::fprintf(stderr,
                         "%s: seed %llu, red %s, yellow %s, %s starts; play %d, turn %d, %s on "
                         "offense, ball at %d %d, %s\n",
                         why, static_cast<unsigned long long>(seed), computer::styleName(red),
                         computer::styleName(yellow), redStarts ? "red" : "yellow", r.plays,
                         g.turnNo, g.redOnOffense ? "red" : "yellow", g.ballCol, g.ballRow,
                         g.looseBall ? "loose ball" : g.ballInAir ? "ball in the air" : "carried");
    };
    for (long step = 0;; ++step) {
        // A drop in turnNo marks a new play, and the old play's last turn is then added to the
        // total. If a play ends on turn 5 and the next stands at turn 1, r.turns is 5 + 1 = 6.
        if (g.turnNo < lastTurn) turnsBefore += lastTurn;
        lastTurn = g.turnNo;
        r.turns = turnsBefore + g.turnNo;
        // Counts passes of the loop, refused choices included, so it also stops a play whose turn
        // number no longer moves.
        if (step == 200000) {
            r.endless = true;  // a play that goes on and on
            capped("endless");
            return r;
        }
        // Tested before gameOver, so a game decided beyond the limit still counts as capped, with
        // no winner.
        if (r.turns > options.maxTurns) {
            r.turnCap = true;
            capped("turn cap");
            return r;
        }
        if (g.gameOver) {
            r.winner = g.redWon ? 1 : 2;
            return r;
        }
        const int side = computer::sideToAct(g);
        // No side to act ends the game without a winner and without any flag set.
        if (side == 0) break;
        // Refreshed before the player is asked, since the view it decides on is built from g.
        if (g.offReady) carrierArea(g);
        if (options.beforeAction) options.beforeAction(g);
        // The clock starts after the area update and the beforeAction hook, so neither counts as
        // thinking time.
        const double t0 = threadSeconds();
        const computer::Choice c = players[side - 1]->next(computer::SideView(g, side));
        const double dt = threadSeconds() - t0;
        if (times && timed(side == 1 ? red : yellow)) times->push_back(dt);
        r.sideTimes[side - 1].push_back(dt);
        if (searched(*players[side - 1])) r.sidePlanTimes[side - 1].push_back(dt);
        // A press at the call bar: the offense's play call, counted once the rules take it.
        const int call = g.offReady && c.press ? callIndex(c.label) : -1;
        if (c.press && c.label == "EXIT") {
            r.stuck = true;
            // Any non-zero answer counts as finishable. The search runs on the position the player
            // gave up in, as EXIT is not applied to the game.
            r.finishable = computer::turnFinishable(g, 2000000) != 0;
            return r;
        }
        // Must be read before applyChoice changes g: the step of setOffense from false to true is
        // what counts as a new play below.
        const bool wasActive = !g.setOffense;
        if (!computer::applyChoice(g, io, c)) {
            r.refused = true;
            // Refusals add up over the whole game and the 21st ends it. With fewer the game goes
            // on, so a game can be both refused and won.
            if (++refusals > 20) return r;
        } else if (call >= 0) {
            ++r.calls[side - 1][call];
        }
        if (wasActive && g.setOffense && !g.gameOver) {
            // With maxPlays at 400, the game stops as play 401 begins and plays then reads 401.
            if (++r.plays > options.maxPlays) {
                r.playCap = true;
                return r;
            }
        }
    }
    return r;
}

// There is no toss here: RED attacks eastward from 20 for every seed, and the seed only feeds the
// draws and the two players. The loop ends at turn 1 of an active play, when no side is to act, or
// after 200 choices, so the position reached is not checked before it is returned.
Global gameAtDefenseTurn(std::uint64_t seed) {
    Global g = baseGame();
    g.newDieRollTackle = true;
    g.turnsMayPass = true;
    g.deadBallEndsPlay = true;
    g.redOnOffense = g.redStartsOnOffense = true;
    g.redDefendsWest = true;
    g.offenseEastward = true;
    g.scrimLine = 20;
    g.down = 1;
    ALIGN_TO_SCRIMLINE(g);
    carrierArea(g);
    SilentRules io(seed);
    const std::unique_ptr<computer::Player> offense = computer::makePlayer(computer::Style::Club, seed);
    const std::unique_ptr<computer::Player> defense = computer::makePlayer(computer::Style::Club, seed + 1);
    for (int n = 0; n < 200 && !(g.playActive && g.turnNo == 1); ++n) {
        const int side = computer::sideToAct(g);
        if (side == 0) break;
        computer::applyChoice(g, io, (side == 1 ? offense : defense)->next(computer::SideView(g, side)));
    }
    return g;
}

namespace {

// Adds a game to the summary; swapped: the player named --red played YELLOW. The plans of the
// computer's levels go to planTimes, as their actions go to times.
void add(Summary& s, const Options& o, const GameResult& r, bool swapped, bool redStarts) {
    ++s.games;
    if (r.winner == 1) ++s.redWins;
    if (r.winner == 2) ++s.yellowWins;
    // Covers every ending without a winner, including the play cap, which has no count of its own.
    if (r.winner == 0) ++s.unfinished;
    if (r.endless) ++s.endless;
    if (r.turnCap) ++s.turnCap;
    if (r.stuck) ++s.stuck;
    if (r.stuck && r.finishable) ++s.stuckFinishable;
    if (r.refused) ++s.refused;
    // Games cut short are left out, as their play counts would distort the median and the longest
    // game.
    if (r.winner != 0) s.plays.push_back(r.plays);
    for (int p = 0; p < 2; ++p) {
        // Player 0 is RED unless swapped: for p = 0 and swapped true, false != true holds and
        // gives side 2. The results are kept by colour, so everything below is looked up through
        // side - 1.
        const int side = (p == 1) != swapped ? 2 : 1;  // the colour player p played
        const bool won = r.winner == side;
        const bool firstOffense = (side == 1) == redStarts;
        s.wins[p] += won;
        (firstOffense ? s.firstOffenseGames : s.firstDefenseGames)[p] += 1;
        (firstOffense ? s.firstOffenseWins : s.firstDefenseWins)[p] += won;
        for (int k = 0; k < CALLS; ++k) s.calls[p][k] += r.calls[side - 1][k];
        const std::vector<double>& t = r.sideTimes[side - 1];
        s.playerTimes[p].insert(s.playerTimes[p].end(), t.begin(), t.end());
        const std::vector<double>& plans = r.sidePlanTimes[side - 1];
        s.playerPlanTimes[p].insert(s.playerPlanTimes[p].end(), plans.begin(), plans.end());
        // The style is looked up by player, not by colour, because o.red names player 0 even in
        // the swapped game.
        if (timed(p == 0 ? o.red : o.yellow)) s.planTimes.insert(s.planTimes.end(), plans.begin(), plans.end());
    }
}

}  // namespace

Summary playMatch(const Options& options) {
    Summary s;
    if (options.paired) {
        // An odd number of games is rounded down to whole pairs: 401 gives 200 seeds and 400
        // games.
        for (int i = 0; i < options.games / 2; ++i) {
            const std::uint64_t seed = options.seed + i;
            const bool redStarts = i % 2 == 0;
            add(s, options, playGame(options.red, options.yellow, seed, redStarts, options, &s.times),
                false, redStarts);
            // Same seed and same starting colour with the styles exchanged, so the player that was
            // first offense is now first defense. The swapped flag must match this argument order.
            add(s, options, playGame(options.yellow, options.red, seed, redStarts, options, &s.times),
                true, redStarts);
        }
        return s;
    }
    for (int i = 0; i < options.games; ++i) {
        const bool redStarts = i % 2 == 0;
        add(s, options,
            playGame(options.red, options.yellow, options.seed + i, redStarts, options, &s.times),
            false, redStarts);
    }
    return s;
}

namespace {

// Takes a copy because it sorts. For an even count it returns the upper of the two middle values:
// 1, 2, 3, 4 gives 3.
template <class T>
T median(std::vector<T> v) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "; plans: median 41.200 ms, worst 693.0 ms (1234 plans)", empty without plans.
std::string plansText(const std::vector<double>& t) {
    if (t.empty()) return "";
    char buf[128];
    std::snprintf(buf, sizeof buf, "; plans: median %.3f ms, worst %.1f ms (%zu plans)", median(t) * 1000.0,
                  *std::max_element(t.begin(), t.end()) * 1000.0, t.size());
    return buf;
}

// A whole of 0 gives 0.0 instead of a division by zero.
double percent(int part, int whole) { return whole ? 100.0 * part / whole : 0.0; }

// "call mix pro: Q 0.0%, F 0.0%, H 51.2%, ... (2,345 calls); most 51.2% (H)"
std::string callMix(const char* name, const std::array<int, CALLS>& calls) {
    int total = 0, most = 0;
    for (int k = 0; k < CALLS; ++k) {
        total += calls[k];
        // The strict comparison keeps the lowest index on a tie. Without any calls most stays 0,
        // which is why the last field then prints "-" instead of Q.
        if (calls[k] > calls[most]) most = k;
    }
    char buf[64];
    std::string out = std::string("call mix ") + name + ":";
    for (int k = 0; k < CALLS; ++k) {
        std::snprintf(buf, sizeof buf, "%s %s %.1f%%", k == 0 ? "" : k == 4 ? ";" : ",", callLabel(k),
                      percent(calls[k], total));
        out += buf;
    }
    std::snprintf(buf, sizeof buf, " (%d calls); runs %.1f%%, most %.1f%% (%s)\n", total,
                  percent(calls[0] + calls[1] + calls[2] + calls[3], total), percent(calls[most], total),
                  total ? callLabel(most) : "-");
    return out + buf;
}

std::string pairedReport(const Options& o, const Summary& s) {
    const char* names[2] = {computer::styleName(o.red), computer::styleName(o.yellow)};
    char buf[512];
    std::string out;
    std::snprintf(buf, sizeof buf,
                  "%s vs %s, paired: %d games (%d seeds from %llu, each played with the players "
                  "swapped)\n",
                  names[0], names[1], s.games, s.games / 2, static_cast<unsigned long long>(o.seed));
    out += buf;
    std::snprintf(buf, sizeof buf,
                  "%s wins %d of %d (%.1f%%): as first offense %d of %d (%.1f%%), as first defense "
                  "%d of %d (%.1f%%); %s wins %d\n",
                  names[0], s.wins[0], s.games, percent(s.wins[0], s.games), s.firstOffenseWins[0],
                  s.firstOffenseGames[0], percent(s.firstOffenseWins[0], s.firstOffenseGames[0]),
                  s.firstDefenseWins[0], s.firstDefenseGames[0],
                  percent(s.firstDefenseWins[0], s.firstDefenseGames[0]), names[1], s.wins[1]);
    out += buf;
    // Stuck games are split in two: 5 stuck with 2 finishable prints 3 and 2. The figures need not
    // add up to the unfinished total, since a refused game may have been won.
    std::snprintf(buf, sizeof buf,
                  "unfinished %d (a turn no move sequence could end %d, a turn left unfinished that "
                  "could be %d, refused %d, endless %d, over %d turns %d)\n",
                  s.unfinished, s.stuck - s.stuckFinishable, s.stuckFinishable, s.refused, s.endless,
                  o.maxTurns, s.turnCap);
    out += buf;
    // max_element on an empty list returns the end, which must not be dereferenced, hence the
    // test.
    const int longest = s.plays.empty() ? 0 : *std::max_element(s.plays.begin(), s.plays.end());
    std::snprintf(buf, sizeof buf, "plays a game: median %d, longest %d\n", median(s.plays), longest);
    out += buf;
    for (int p = 0; p < 2; ++p) {
        const std::vector<double>& t = s.playerTimes[p];
        if (t.empty()) continue;
        std::snprintf(buf, sizeof buf,
                      "decision time %s: median %.3f ms, worst %.1f ms (%zu decisions)", names[p],
                      median(t) * 1000.0, *std::max_element(t.begin(), t.end()) * 1000.0, t.size());
        out += buf + plansText(s.playerPlanTimes[p]) + "\n";
    }
    for (int p = 0; p < 2; ++p) out += callMix(names[p], s.calls[p]);
    return out;
}

}  // namespace

std::string report(const Options& o, const Summary& s) {
    if (o.paired) return pairedReport(o, s);
    char buf[512];
    std::string out;
    // The win rate here is taken over decided games, while the paired report divides by all games
    // played.
    const int finished = s.redWins + s.yellowWins;
    std::snprintf(buf, sizeof buf, "red %s vs yellow %s: %d games, seed %llu\n",
                  computer::styleName(o.red), computer::styleName(o.yellow), s.games,
                  static_cast<unsigned long long>(o.seed));
    out += buf;
    std::snprintf(buf, sizeof buf,
                  "red wins %d, losses %d, unfinished %d (a turn no move sequence could end %d, a "
                  "turn left unfinished that could be %d, refused %d, endless %d, over %d turns %d); "
                  "red wins %.1f%% of finished games\n",
                  s.redWins, s.yellowWins, s.unfinished, s.stuck - s.stuckFinishable,
                  s.stuckFinishable, s.refused, s.endless, o.maxTurns, s.turnCap,
                  finished ? 100.0 * s.redWins / finished : 0.0);
    out += buf;
    const int longest = s.plays.empty() ? 0 : *std::max_element(s.plays.begin(), s.plays.end());
    std::snprintf(buf, sizeof buf, "plays a game: median %d, longest %d\n", median(s.plays), longest);
    out += buf;
    if (!s.times.empty()) {
        const double worst = *std::max_element(s.times.begin(), s.times.end());
        std::snprintf(buf, sizeof buf, "decision time: median %.3f ms, worst %.1f ms (%zu decisions)",
                      median(s.times) * 1000.0, worst * 1000.0, s.times.size());
        out += buf + plansText(s.planTimes) + "\n";
    }
    if (o.callMix) {
        // Unpaired games are added unswapped, so player 0 is RED and player 1 is YELLOW
        // throughout. The temporary string lives until the full expression ends, so its c_str
        // stays valid during the call.
        out += callMix((std::string("red ") + computer::styleName(o.red)).c_str(), s.calls[0]);
        out += callMix((std::string("yellow ") + computer::styleName(o.yellow)).c_str(), s.calls[1]);
    }
    return out;
}

}  // namespace tc::match
