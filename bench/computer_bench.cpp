// The computer side's decision time, one click or button each: the Pro strength through
// whole games against the Club strength (every action, planned or taken from a plan), and the
// planning of one whole turn, the costliest kind of decision.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "computer/player.h"
#include "match.h"
#include "rules/rules_io.h"
#include "state/global.h"

namespace {

using namespace tc;

void BM_ComputerProDecisionsOfWholeGames(benchmark::State& state) {
    std::vector<double> times;
    std::uint64_t seed = 1;
    match::Options o;
    for (auto _ : state) {
        const match::GameResult r =
            match::playGame(computer::Style::Pro, computer::Style::Club, seed, seed % 2 == 0, o, &times);
        benchmark::DoNotOptimize(r.winner);
        ++seed;
    }
    std::sort(times.begin(), times.end());
    if (times.empty()) return;
    state.counters["decisions"] = static_cast<double>(times.size());
    state.counters["median_ms"] = times[times.size() / 2] * 1000.0;
    state.counters["p99_ms"] = times[times.size() * 99 / 100] * 1000.0;
    state.counters["worst_ms"] = times.back() * 1000.0;
}
BENCHMARK(BM_ComputerProDecisionsOfWholeGames)->Unit(benchmark::kMillisecond)->Iterations(40);

// The first decision of the defense's first turn: a whole turn planned on copies.
void BM_ComputerProPlansADefensiveTurn(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Global s = match::gameAtDefenseTurn(seed++);
        const std::unique_ptr<computer::Player> pro = computer::makePlayer(computer::Style::Pro, seed);
        const computer::SideView view(s, computer::sideToAct(s));
        state.ResumeTiming();
        const computer::Choice c = pro->next(view);
        benchmark::DoNotOptimize(c.col);
    }
}
BENCHMARK(BM_ComputerProPlansADefensiveTurn)->Unit(benchmark::kMillisecond);

}  // namespace
