// What a look-ahead costs: a copy of the game with one move click applied to it, and the rest
// of a play played out on a copy with random legal clicks, both with SilentRules (nothing
// shown, played or written; draws from its own generator).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>

#include "bench_support.h"
#include "platform/headless/headless.h"
#include "rules/action.h"
#include "rules/play_steps.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/men.h"

namespace {

using namespace tc;

void BM_CopyStateAndApplyMoveClick(benchmark::State& state) {
    headless::HeadlessPlatform platform;
    platform.keepTranscript = false;
    bench::startProgram(platform, 1920, 1080);
    bench::midPlay();
    const Global& base = GLOBAL;
    const int man = offenseMan(7);
    Global start = base;
    start.selectedMan = man;
    const int col = start.manCol[man], row = start.manRow[man];
    SilentRules io(7);
    for (auto _ : state) {
        Global copy = start;
        applyClick(copy, io, col + 1, row, false);
        benchmark::DoNotOptimize(copy.ballSpot);
    }
    Global check = start;
    SilentRules counting(7);
    counting.countRefusals = true;
    applyClick(check, counting, col + 1, row, false);
    if (check.manCol[man] != col + 1 || check.squaresRemaining != 5 || counting.refusals != 0)
        state.SkipWithError("the click was not a plain move");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyStateAndApplyMoveClick);

// A random legal move of the side to move: a man with squares of his speed left steps up to
// what is left of the turn along a straight line. Refused clicks are undone by the rules.
struct RandomClicks {
    std::uint64_t s;
    explicit RandomClicks(std::uint64_t seed) : s(seed * 2654435761u + 1) {}
    int below(int n) {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<int>(s % static_cast<std::uint64_t>(n));
    }

    // One action on g; false when the play cannot go on (no move was found many times over).
    void act(Global& g, RulesIO& io) {
        if (g.pass) {  // the throw: a square of the called zone, or any square
            const int z = (g.anyZonePass ? below(12) + 1 : g.passZone) - 1;
            applyClick(g, io, (z / 3) * 5 + 1 + below(5), (z % 3) * 5 + 1 + below(5), false);
            return;
        }
        if (g.qbSet && g.offenseToMove && !g.qbOptionsGreyed && below(3) == 0) {
            if (below(2) == 0) throwPassButton(g); else if (!g.scrambleSpent) scrambleButton(g);
            PHASE_STEPS(g, io);
            return;
        }
        const int base = g.redToMove ? 0 : 11;
        int movable[11], n = 0;
        for (int k = 1; k <= 11; ++k)
            if (inPlay(g, base + k) && speedOf(g, base + k) > g.squaresMoved[base + k])
                movable[n++] = base + k;
        if (n == 0) return;
        const int man = movable[below(n)];
        const int left = std::min(speedOf(g, man) - g.squaresMoved[man], g.squaresRemaining);
        if (left <= 0) return;
        int d = 1 + below(left);
        static const int DIRS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                       {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        const int* dir = DIRS[below(8)];
        // Most moves head for the ball, as players' moves do: the chase ends plays.
        int toward[2] = {0, 0};
        if (below(4) != 0) {
            const int dc = g.ballCol - g.manCol[man], dr = g.ballRow - g.manRow[man];
            toward[0] = (dc > 0) - (dc < 0);
            toward[1] = (dr > 0) - (dr < 0);
            if (man == g.manWithBall) toward[0] = g.offenseEastward == isOffense(g, man) ? 1 : -1;
            if (toward[0] != 0 || toward[1] != 0) {
                dir = toward;
                const int reach = std::max(std::abs(dc), std::abs(dr));
                if (man != g.manWithBall && reach > 0) d = std::min(d, reach);
            }
        }
        applyClick(g, io, g.manCol[man], g.manRow[man], true);
        if (g.selectedMan != man) return;
        applyClick(g, io, g.manCol[man] + dir[0] * d, g.manRow[man] + dir[1] * d, false);
        if (g.completionEvent || g.interceptionEvent) PHASE_STEPS(g, io);
    }
};

void BM_PlayOutAPlayOnACopy(benchmark::State& state) {
    headless::HeadlessPlatform platform;
    platform.keepTranscript = false;
    bench::startProgram(platform, 1920, 1080);
    const int zone = static_cast<int>(state.range(0));
    bench::midPlay(zone);
    GLOBAL.turnsMayPass = true;  // a game of today: a side that cannot move passes its turn
    const Global start = GLOBAL;
    SilentRules io(11);
    RandomClicks player(3);
    long clicks = 0, ended = 0;
    for (auto _ : state) {
        Global g = start;
        // A play whose turn cannot be ended stops after a bound of actions.
        for (int k = 0; k < 2000 && !g.playOver && !g.gameOver; ++k, ++clicks) player.act(g, io);
        ended += g.playOver || g.gameOver;
        benchmark::DoNotOptimize(g.ballSpot);
    }
    state.counters["actions/play"] = static_cast<double>(clicks) / state.iterations();
    state.counters["plays ended"] = static_cast<double>(ended) / state.iterations();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(zone == 0 ? "run play" : "pass play");
}
BENCHMARK(BM_PlayOutAPlayOnACopy)->Arg(0)->Arg(5);

}  // namespace
