/*
 * Gives tests a known starting point: a reset GLOBAL with a headless platform, a scratch
 * directory, and short ways to set up positions and handle files. GLOBAL, the current platform,
 * the working directory and the disk sync setting belong to the whole process, so tests that use
 * these helpers share them. Call freshGame() before placing men or choosing a direction, since it
 * wipes both.
 */
#include "support/test_support.h"

#include <fstream>
#include <random>
#include <sstream>

#include "display/metrics.h"
#include "records/record_file.h"
#include "state/lineup.h"

namespace tc::test {

namespace {
// Owns the platform that setPlatform() gets as a raw pointer. The next freshGame() destroys it,
// and references returned earlier die with it.
std::unique_ptr<headless::HeadlessPlatform> current;
}

headless::HeadlessPlatform& freshGame(int width, int height) {
    resetGlobal();
    current = std::make_unique<headless::HeadlessPlatform>(width, height);
    setPlatform(current.get());
    COLORS();
    GLOBAL.screenWidth = width;
    GLOBAL.screenHeight = height;
    computeMetrics();
    return *current;
}

TempDir::TempDir() {
    std::random_device rd;
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("turfclash-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
    syncWas_ = diskSync();
    setDiskSync(false);
}

TempDir::~TempDir() {
    setDiskSync(syncWas_);
    std::error_code ec;
    // Leaves the directory before deleting it, as some systems refuse to remove the current one.
    // The error codes keep the destructor from throwing.
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(dir_, ec);
}

void placeMan(int man, int col, int row) {
    GLOBAL.manCol[man] = col;
    GLOBAL.manRow[man] = row;
    GLOBAL.onField[man] = GLOBAL.onFieldPending[man] = true;
}

void attackEast(int Y, bool redOffense) {
    GLOBAL.offenseEastward = true;
    GLOBAL.redOnOffense = redOffense;
    GLOBAL.redDefendsWest = redOffense;
    GLOBAL.scrimLine = Y;
    GLOBAL.scrimCol = scrimColFor(Y, true);
}

void attackWest(int Y, bool redOffense) {
    GLOBAL.offenseEastward = false;
    GLOBAL.redOnOffense = redOffense;
    GLOBAL.redDefendsWest = !redOffense;
    GLOBAL.scrimLine = Y;
    GLOBAL.scrimCol = scrimColFor(Y, false);
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without a newline still counts, and a final newline adds no empty line:
        // "a\n\nb\n" gives "a", "", "b".
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const std::filesystem::path& p, const std::string& content) {
    std::ofstream out(p, std::ios::binary);
    out << content;
}

}  // namespace tc::test
