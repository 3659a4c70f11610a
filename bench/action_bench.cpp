// ACTION on a typical click: the selected split end steps one square forward into an empty
// square, with no contact and squares left in the turn, so nothing is drawn or drawn for.
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "platform/headless/headless.h"
#include "program/game_rules.h"
#include "state/global.h"
#include "state/men.h"

namespace {

void BM_ActionMoveWithoutContact(benchmark::State& state) {
    using namespace tc;
    headless::HeadlessPlatform platform;
    platform.keepTranscript = false;
    bench::startProgram(platform, 1920, 1080);
    bench::midPlay();
    Global& g = GLOBAL;
    const int man = offenseMan(7);
    const int col = g.manCol[man], row = g.manRow[man];
    for (auto _ : state) {
        g.manCol[man] = col;
        g.manRow[man] = row;
        g.squaresMoved[man] = 0;
        g.squaresRemaining = 6;
        g.selectedMan = man;
        g.mFlag = 1;
        g.rightClick = false;
        g.jclick = col + 1;
        g.iclick = row;
        ACTION();
        benchmark::DoNotOptimize(g.ballSpot);
    }
    if (g.manCol[man] != col + 1 || g.squaresRemaining != 5 || !platform.windows.empty())
        state.SkipWithError("the click was not a plain move");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("clicks/s = items_per_second");
}
BENCHMARK(BM_ActionMoveWithoutContact);

}  // namespace
