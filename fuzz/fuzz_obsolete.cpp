// The conversion of a game record of the obsolete layout (pixel clicks), accepted by the user.
#include <cstdint>

#include "fuzz_support.h"
#include "program/obsolete.h"
#include "records/game_files.h"
#include "records/record_file.h"

namespace {
// The conversion asks first: this user says "Yes".
class Yes : public tc::headless::ActionSource {
public:
    std::optional<tc::headless::Action> next() override {
        tc::headless::Action a;
        a.text = "Yes";
        return a;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tc;
    auto& platform = fuzz::freshProgram();
    Yes yes;
    platform.setSource(&yes);
    const std::string path = archivedPath("f", "_game.txt");
    fuzz::writeBytes(path, data, size);
    if (gameRecord().open(path, RecordFile::Mode::Existing)) {
        try {
            OBSOLETE_FIX();
        } catch (const headless::ScriptEnded&) {
        } catch (const headless::ScriptError&) {
        }
    }
    gameRecord().close();
    platform.setSource(nullptr);
    return 0;
}
