// The settings file, read at start-up.
#include <cstdint>

#include "fuzz_support.h"
#include "records/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tc;
    fuzz::freshProgram();
    fuzz::writeBytes(SETTINGS_FILE, data, size);
    loadSettings();
    return 0;
}
