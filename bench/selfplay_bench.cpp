// A whole self-played game headless, from the title window to the archive: how many
// recorded events (game-record lines) the program gets through per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "records/game_files.h"
#include "selfplay.h"
#include "state/global.h"

namespace {

using namespace tc;

// Plays one game per iteration, with seeds 1, 2, 3 and so on. The seed starts at 1 again whenever
// the library calls this function, so a longer run begins with the same games as a shorter one.
void BM_SelfPlayedGame(benchmark::State& state) {
    selfplay::ScratchDir dir;
    std::uint64_t seed = 1;
    long long lines = 0, plays = 0, draws = 0;
    for (auto _ : state) {
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        selfplay::PlayerOptions options;
        options.seed = seed++;
        options.gameName = "bench";
        options.instantReplayChance = 0;  // live play only
        const selfplay::GameRun run = selfplay::playGame(platform, options);
        // Checking, counting and deleting stay off the clock; building the platform and playing
        // stay on it.
        state.PauseTiming();
        if (!run.quit || !run.stats.archived) {
            state.SkipWithError("a self-played game did not reach the archive");
            break;
        }
        std::ifstream record(archivedPath("bench", "_game.txt"));
        for (std::string line; std::getline(record, line);) {
            ++lines;
            // rfind with position 0 matches only at the start of the line, so "End Play" further
            // in is not counted.
            if (line.rfind("End Play", 0) == 0) ++plays;
        }
        draws += static_cast<long long>(platform.draws.size());
        // Every game is archived under the one name "bench", so its files go before the next game
        // starts.
        for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
            std::filesystem::remove(archivedPath("bench", suffix));
        state.ResumeTiming();
    }
    state.SetItemsProcessed(lines);
    state.counters["plays"] =
        benchmark::Counter(static_cast<double>(plays), benchmark::Counter::kIsRate);
    state.counters["draws"] =
        benchmark::Counter(static_cast<double>(draws), benchmark::Counter::kIsRate);
    // Divided by the iterations, not by time: 3000 lines over 10 games show as 300.
    state.counters["lines/game"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
    state.SetLabel("items = game-record lines");
}
BENCHMARK(BM_SelfPlayedGame)->Unit(benchmark::kMillisecond);

}  // namespace
