/*
 * Gives each fuzz input a fresh program to run in. freshProgram empties the game folders, closes
 * the record files, resets GLOBAL and installs a new headless platform whose windows Answers
 * responds to; writeBytes then stores the input as a file. The platform is held here between
 * inputs, so the reference freshProgram returns is good only until its next call.
 */
#include "fuzz_support.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>

#include "display/metrics.h"
#include "records/game_files.h"
#include "records/record_file.h"
#include "state/global.h"

namespace tc::fuzz {

namespace fs = std::filesystem;

namespace {

class Answers : public headless::ActionSource {
public:
    explicit Answers(headless::HeadlessPlatform& p) : platform_(p) {}
    // The outer loop runs over the wanted labels, so their order decides, not the window's:
    // buttons "OK", "REPLAY" give "REPLAY". The cap of 10000 answers stops a run that keeps
    // opening windows.
    std::optional<headless::Action> next() override {
        const headless::ShownWindow* w = platform_.lastWindow();
        if (!w || w->buttons.empty() || ++answers_ > 10000) return std::nullopt;  // ends the run
        headless::Action a;
        a.kind = headless::Action::Kind::Press;
        a.text = w->buttons.front();
        for (const char* want : {"REPLAY", "Exit", "Return", "OK", "No", "Don't Replay"})
            for (const std::string& b : w->buttons)
                if (b == want) {
                    a.text = b;
                    return a;
                }
        return a;
    }

private:
    headless::HeadlessPlatform& platform_;
    int answers_ = 0;
};

std::unique_ptr<headless::HeadlessPlatform> platform;
std::unique_ptr<Answers> answers;

}  // namespace

headless::HeadlessPlatform& freshProgram() {
    // Set up once per process; the process id in the name keeps parallel fuzzers apart.
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / ("turfclash-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(p);
        fs::current_path(p);
        setDiskSync(false);
        return p;
    }();
    std::error_code ec;
    fs::remove_all(folder / NEW_GAME_DIR, ec);
    fs::remove_all(folder / ARCHIVE_DIR, ec);
    ensureGameDirectories();
    gameRecord().close();
    drawLog().close();
    resetGlobal();
    platform = std::make_unique<headless::HeadlessPlatform>();
    platform->keepTranscript = false;
    platform->canvas().recording = false;
    answers = std::make_unique<Answers>(*platform);
    platform->setSource(answers.get());
    setPlatform(platform.get());
    Global& g = GLOBAL;
    COLORS();
    g.screenWidth = platform->screenWidth();
    g.screenHeight = platform->screenHeight();
    computeMetrics();
    return *platform;
}

void writeBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    // Truncation leaves no tail of a longer earlier input.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace tc::fuzz
