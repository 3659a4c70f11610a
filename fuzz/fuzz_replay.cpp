// The game record and the draw log of an archived game, read by the replay's preparation and
// then replayed to the end (unshown). Input: the game record, a line "%%", the draw log
// (without the separator, the whole input is the game record and the draw log is empty).
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "program/archive_manager.h"
#include "program/game.h"
#include "records/game_files.h"
#include "state/global.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tc;
    fuzz::freshProgram();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find("%%\n");
    const std::string record = split == std::string::npos ? input : input.substr(0, split);
    const std::string draws = split == std::string::npos ? "" : input.substr(split + 3);
    fuzz::writeBytes(archivedPath("f", "_game.txt"), reinterpret_cast<const std::uint8_t*>(record.data()),
                     record.size());
    fuzz::writeBytes(archivedPath("f", "_rNumbers.txt"), reinterpret_cast<const std::uint8_t*>(draws.data()),
                     draws.size());
    try {
        if (prepareReplay("f")) {
            GLOBAL.firstReplayPlay = GLOBAL.lastReplayPlay = 100000;  // nothing shown
            GAME();
        }
    } catch (const headless::ScriptEnded&) {
    } catch (const headless::ScriptError&) {
    }
    gameRecord().close();
    drawLog().close();
    return 0;
}
