// Shared fixtures for the tests: a fresh GLOBAL with metrics for a screen, a headless platform,
// and a temporary working directory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "state/global.h"

namespace tc::test {

// Resets GLOBAL, installs a fresh headless platform of the given size, fills the palette and
// computes the metrics.
headless::HeadlessPlatform& freshGame(int width = 1920, int height = 1080);

// A temporary directory that becomes the working directory while the object lives. Its files
// are thrown away, so writes are not synced to the disk meanwhile.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
    std::filesystem::path old_;
    bool syncWas_ = true;
};

// Positions set up by hand: a man put back on the field on a square, and the offense's
// direction with the line column the lineup gives for scrimLine Y.
void placeMan(int man, int col, int row);
void attackEast(int Y, bool redOffense = true);
void attackWest(int Y, bool redOffense = false);

std::string readFile(const std::filesystem::path& p);
// The lines of a text, without their line ends (a last line without one too).
std::vector<std::string> linesOf(const std::string& text);
void writeFile(const std::filesystem::path& p, const std::string& content);

}  // namespace tc::test
