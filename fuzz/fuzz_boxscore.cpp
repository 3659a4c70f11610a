// The box score of an archived game: read back for an extension, and shown in its window.
#include <cstdint>
#include <string>

#include "display/boxscore_window.h"
#include "fuzz_support.h"
#include "program/playbyplay.h"
#include "records/boxscore.h"
#include "records/game_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tc;
    fuzz::freshProgram();
    const std::string path = archivedPath("f", "_boxScore.txt");
    fuzz::writeBytes(path, data, size);
    std::string error;
    readBoxScoreCounts(path, error);
    try {
        showBoxScoreWindow("f", possessionsOf(tellGame("f")));
    } catch (const headless::ScriptEnded&) {
    } catch (const headless::ScriptError&) {
    }
    return 0;
}
