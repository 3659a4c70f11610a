// The replay of a 150-play archived game run to its end with no play shown, against only
// reading every line of its two record files. The replay should cost at most a few times the
// reading: ratio = replay / reading, the target is 3 or less.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "bench_support.h"
#include "program/archive_manager.h"
#include "records/game_files.h"
#include "selfplay.h"
#include "state/global.h"

namespace {

using namespace tc;

constexpr int PLAYS = 150;

// A game of 150 plays, archived once for the whole run: runs to the line of scrimmage, the
// carrier stepping up to the line, left with EXIT after play 150. Games that end sooner (a
// score, or a side that cannot end its turn) are passed over for the next seed.
struct LongGame {
    selfplay::ScratchDir dir{"turfclash-bench-"};
    std::string name = "long";
    std::uint64_t seed = 0;
    bool ready = false;

    LongGame() {
        for (std::uint64_t s = 1; s <= 400 && !ready; ++s) {
            headless::HeadlessPlatform platform;
            platform.keepTranscript = false;
            platform.canvas().recording = false;
            selfplay::PlayerOptions o;
            o.seed = s;
            o.gameName = name;
            o.passCallChance = 0;
            o.carrierToLine = true;
            o.retreatChance = 0;
            o.crookedMoveChance = 0;
            o.maxPlays = PLAYS;
            o.maxActions = 1000000;
            const selfplay::GameRun run = selfplay::playGame(platform, o);
            ready = run.stats.exitedAtMaxPlays && run.stats.archived;
            seed = s;
        }
    }
};

LongGame& longGame() {
    static LongGame game;
    return game;
}

long long readBothFiles(const std::string& name) {
    long long lines = 0;
    for (const char* suffix : {"_game.txt", "_rNumbers.txt"}) {
        std::ifstream in(archivedPath(name, suffix));
        for (std::string line; std::getline(in, line);) {
            benchmark::DoNotOptimize(line.data());
            ++lines;
        }
    }
    return lines;
}

// Replays the game with plays first..last shown; false when it did not run to its end.
bool replay(headless::HeadlessPlatform& platform, const std::string& name, int first, int last) {
    platform.windows.clear();
    platform.pauses.clear();
    platform.sounds.clear();
    platform.canvas().clear();
    return selfplay::replayArchivedGame(platform, name, first, last) &&
           GLOBAL.playNumber == PLAYS + 1;
}

std::unique_ptr<headless::HeadlessPlatform> quietPlatform() {
    auto p = std::make_unique<headless::HeadlessPlatform>();
    p->keepTranscript = false;
    p->canvas().recording = false;
    return p;
}

void BM_ReadLongGameFiles(benchmark::State& state) {
    LongGame& g = longGame();
    if (!g.ready) return state.SkipWithError("no self-played game reached 150 plays");
    long long lines = 0;
    for (auto _ : state) lines += readBothFiles(g.name);
    state.SetItemsProcessed(lines);
}
BENCHMARK(BM_ReadLongGameFiles)->Unit(benchmark::kMicrosecond);

void BM_ReplayLongGameUnseen(benchmark::State& state) {
    LongGame& g = longGame();
    if (!g.ready) return state.SkipWithError("no self-played game reached 150 plays");
    auto platform = quietPlatform();
    for (auto _ : state)
        if (!replay(*platform, g.name, PLAYS + 1, PLAYS + 1))
            return state.SkipWithError("the replay did not reach the end of play 150");
    state.SetItemsProcessed(state.iterations() * PLAYS);
    state.SetLabel("items = plays; seed " + std::to_string(g.seed));
}
BENCHMARK(BM_ReplayLongGameUnseen)->Unit(benchmark::kMillisecond);

// Of that, the preparation alone: opening and checking both files, finding the plays and
// the result, the Replay Options window.
void BM_PrepareLongGameReplay(benchmark::State& state) {
    LongGame& g = longGame();
    if (!g.ready) return state.SkipWithError("no self-played game reached 150 plays");
    auto platform = quietPlatform();
    bench::startProgram(*platform, 1920, 1080);
    for (auto _ : state) {
        platform->queue().actions.clear();
        platform->press("REPLAY");
        if (!prepareReplay(g.name)) return state.SkipWithError("the game could not be prepared");
        gameRecord().close();
        drawLog().close();
    }
}
BENCHMARK(BM_PrepareLongGameReplay)->Unit(benchmark::kMillisecond);

// The same replay showing only its last play (drawn on the recording canvas, paced by the
// headless clock, which never waits).
void BM_ReplayLongGameShowingLastPlay(benchmark::State& state) {
    LongGame& g = longGame();
    if (!g.ready) return state.SkipWithError("no self-played game reached 150 plays");
    auto platform = quietPlatform();
    for (auto _ : state)
        if (!replay(*platform, g.name, PLAYS, PLAYS))
            return state.SkipWithError("the replay did not reach the end of play 150");
    state.SetItemsProcessed(state.iterations() * PLAYS);
}
BENCHMARK(BM_ReplayLongGameShowingLastPlay)->Unit(benchmark::kMillisecond);

// Both, timed side by side in each iteration: ratio = replay time / reading time.
void BM_ReplayAgainstReading(benchmark::State& state) {
    LongGame& g = longGame();
    if (!g.ready) return state.SkipWithError("no self-played game reached 150 plays");
    auto platform = quietPlatform();
    using Clock = std::chrono::steady_clock;
    double readSeconds = 0, replaySeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(readBothFiles(g.name));
        const auto t1 = Clock::now();
        if (!replay(*platform, g.name, PLAYS + 1, PLAYS + 1))
            return state.SkipWithError("the replay did not reach the end of play 150");
        const auto t2 = Clock::now();
        readSeconds += std::chrono::duration<double>(t1 - t0).count();
        replaySeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_us"] = 1e6 * readSeconds / n;
    state.counters["replay_us"] = 1e6 * replaySeconds / n;
    state.counters["ratio"] = readSeconds > 0 ? replaySeconds / readSeconds : 0;
}
BENCHMARK(BM_ReplayAgainstReading)->Unit(benchmark::kMillisecond);

}  // namespace
