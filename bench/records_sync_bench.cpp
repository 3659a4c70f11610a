// What making the records durable costs: the end of a play (the "End Play #" line syncs the
// game record and the draw log to the disk) and a whole save (the files synced, moved under a
// journal, the folders synced). Arg 1: synced as in the program; arg 0: syncing off, for
// comparison. Run in the working directory, on its disk: not a memory file system.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "records/archive_ops.h"
#include "records/game_files.h"
#include "records/record_file.h"

namespace {

namespace fs = std::filesystem;

// A scratch data folder under the working directory for the life of the object.
struct Folder {
    fs::path old = fs::current_path();
    fs::path dir = old / "turfclash-bench-sync";
    Folder() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        tc::ensureGameDirectories();
    }
    ~Folder() {
        fs::current_path(old);
        fs::remove_all(dir);
        tc::setDiskSync(true);
    }
};

// One play's records: about 40 record lines and 8 draws, then "End Play #".
void BM_EndOfPlay(benchmark::State& state) {
    using namespace tc;
    Folder folder;
    setDiskSync(state.range(0) != 0);
    gameRecord().open(newGamePath("game.txt"), RecordFile::Mode::Truncate);
    drawLog().open(newGamePath("rNumbers.txt"), RecordFile::Mode::Truncate);
    clearRecordWriteFailed();
    int play = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            writeRecordInt("mFlag", 1, 1);
            writeRecordInt("jclick", 7, 4);
            writeRecordInt("iclick", 9, 4);
            writeRecordLogical("rightClick", false);
        }
        for (int i = 0; i < 8; ++i) writeDrawLine(0.123456789012);
        writeRecordInt("End Play #", ++play, 3);
    }
    if (recordWriteFailed()) state.SkipWithError(recordWriteProblem().c_str());
    gameRecord().close();
    drawLog().close();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("plays/s = items_per_second");
}
BENCHMARK(BM_EndOfPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A save of a 150-play game under a name already taken: checked, synced, moved, set aside.
void BM_SaveOverAnArchivedGame(benchmark::State& state) {
    using namespace tc;
    Folder folder;
    setDiskSync(state.range(0) != 0);
    const std::vector<std::string> record(150 * 41, "jclick         7");
    const std::vector<std::string> draws(150 * 8, " 0.123456789012");
    const std::vector<std::string> box(18, " Runs                 1       0");
    for (auto _ : state) {
        state.PauseTiming();
        replaceFileLines(newGamePath("game.txt"), record);
        replaceFileLines(newGamePath("rNumbers.txt"), draws);
        replaceFileLines(newGamePath("boxScore.txt"), box);
        state.ResumeTiming();
        std::string why;
        if (!readyToArchive(why) || !runArchiveOperation(saveSteps("bench"), why)) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveOverAnArchivedGame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
