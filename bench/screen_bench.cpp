// What a player waits for on the screen, with the Qt platform and no headless parts:
//   BM_MoveClickToFinishedPicture   one move click, from the field's mouse handler through
//                                   ACTION to the whole field painted on a full-HD image
//   BM_StartupToTitlePicture        the start-up steps in order: the Qt platform, COLORS, the
//                                   screen, loadSettings, the metrics and the title region
//                                   painted on a full-HD image
//   BM_StartupToTitleWindow         MAIN itself on the Qt platform, from creating the platform
//                                   until the title window is shown and painted (the platform's
//                                   onWindowShown hook stops the clock and presses QUIT)
//   BM_ProgramStartToTitleWindow    the real program binary under Xvfb, from starting the
//                                   process until its title window is mapped and its QUIT button
//                                   painted (only where X11 and Xvfb are at hand)
// The in-process measures run on Qt's offscreen platform with a 1920 x 1080 screen. Fonts and
// the title art are loaded once per process, so only the program binary measure pays for them.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "fullhd_main.h"
#include "display/announce_draw.h"
#include "display/field.h"
#include "display/field_draw.h"
#include "display/metrics.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"
#include "program/game_rules.h"
#include "program/main.h"
#include "records/game_files.h"
#include "records/settings_file.h"
#include "state/global.h"
#include "state/men.h"

#ifdef TURFCLASH_BIN
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#endif

namespace {

using namespace tc;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;

fs::path makeTempDir(const char* stem) {
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// A fresh working directory, as the program's data directory, for as long as it lives.
class WorkDir {
public:
    WorkDir() : dir_(makeTempDir("turfclash-bench")), old_(fs::current_path()) {
        if (!dir_.empty()) fs::current_path(dir_);
    }
    ~WorkDir() {
        std::error_code ec;
        fs::current_path(old_, ec);
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return !dir_.empty(); }
    const fs::path& path() const { return dir_; }

private:
    fs::path dir_, old_;
};

double secondsSince(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// ---- one move click ---------------------------------------------------------------------

// RED's split end, selected, steps one square East into an empty square with squares left in
// the turn (the same click as BM_ActionMoveWithoutContact). The click comes in as a pixel of
// the target square, is written to the game record, applied, and the field is redrawn.
void BM_MoveClickToFinishedPicture(benchmark::State& state) {
    WorkDir dir;
    qt::QtPlatform platform;
    int windows = 0;  // a rule-violation window would mean the click was not a plain move
    platform.onWindowShown = [&windows](QWidget* w) {
        ++windows;
        w->close();
    };
    bench::startProgram(platform, kWidth, kHeight);
    Global& g = GLOBAL;
    if (!dir.ok() || !ensureGameDirectories() ||
        !gameRecord().open(newGamePath("game.txt"), RecordFile::Mode::Truncate) ||
        !drawLog().open(newGamePath("rNumbers.txt"), RecordFile::Mode::Truncate)) {
        state.SkipWithError("cannot open the record files in a temporary directory");
        return;
    }
    writeDrawLogHeader(g.minSquares, g.maxSquares);
    bench::midPlay();

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    qt::ImageCanvas canvas(&image);
    const int man = offenseMan(7);
    const int col = g.manCol[man], row = g.manRow[man];
    const int sq = g.squareSize;
    const int x = g.fieldLeft + col * sq + sq / 2;  // middle of the square ahead
    const int y = g.fieldTop + (row - 1) * sq + sq / 2;
    const std::size_t linesBefore = gameRecord().lineCount();

    for (auto _ : state) {
        g.manCol[man] = col;
        g.manRow[man] = row;
        g.squaresMoved[man] = 0;
        g.squaresRemaining = 6;
        g.selectedMan = man;
        CB_MOUSE(x, y, 1);
        ACTION();
        g.mFlag = 0;
        drawFieldPass(canvas);
        benchmark::DoNotOptimize(image.constBits());
    }

    const std::size_t lines = gameRecord().lineCount() - linesBefore;
    if (g.manCol[man] != col + 1 || g.squaresRemaining != 5 || windows != 0)
        state.SkipWithError("the click was not a plain move");
    else if (recordWriteFailed() || lines != 4 * static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("the clicks were not all recorded");
    gameRecord().close();
    drawLog().close();
    setPlatform(nullptr);
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = clicks");
}
BENCHMARK(BM_MoveClickToFinishedPicture)->Unit(benchmark::kMillisecond);

// ---- start-up ---------------------------------------------------------------------------

void BM_StartupToTitlePicture(benchmark::State& state) {
    WorkDir dir;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    qt::ImageCanvas canvas(&image);
    for (auto _ : state) {
        resetGlobal();
        qt::QtPlatform platform;
        setPlatform(&platform);
        Global& g = GLOBAL;
        COLORS();
        g.screenWidth = platform.screenWidth();
        g.screenHeight = platform.screenHeight();
        loadSettings();
        computeMetrics();
        drawTitleRegion(canvas);
        benchmark::DoNotOptimize(image.constBits());
        setPlatform(nullptr);
    }
    if (GLOBAL.squareSize != 64) state.SkipWithError("the screen is not 1920 x 1080");
}
BENCHMARK(BM_StartupToTitlePicture)->Unit(benchmark::kMillisecond);

QPushButton* buttonLabelled(QWidget* w, const QString& label) {
    for (auto* b : w->findChildren<QPushButton*>())
        if (b->text() == label && b->isVisibleTo(w)) return b;
    return nullptr;
}

void BM_StartupToTitleWindow(benchmark::State& state) {
    WorkDir dir;
    for (auto _ : state) {
        resetGlobal();
        double shown = -1;
        bool wrongWindow = false;
        const Clock::time_point t0 = Clock::now();
        qt::QtPlatform platform;
        setPlatform(&platform);
        platform.onWindowShown = [&](QWidget* w) {
            QPushButton* quit = buttonLabelled(w, QStringLiteral("QUIT"));
            if (shown < 0) {
                w->repaint();  // the picture is on the screen, not only scheduled
                shown = secondsSince(t0);
                wrongWindow = quit == nullptr;
            }
            if (quit)
                quit->click();
            else
                w->close();
        };
        MAIN();
        setPlatform(nullptr);
        if (shown < 0 || wrongWindow) {
            state.SkipWithError("the first window shown was not the title window");
            return;
        }
        state.SetIterationTime(shown);
    }
}
BENCHMARK(BM_StartupToTitleWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef TURFCLASH_BIN

// An Xvfb server of full-HD size on a free display, for as long as it lives.
class Xvfb {
public:
    Xvfb() {
        for (int n = 91; n < 110 && !display_; ++n) {
            const std::string name = ":" + std::to_string(n);
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            pid_ = fork();
            if (pid_ == 0) {
                std::freopen("/dev/null", "w", stderr);
                std::freopen("/dev/null", "w", stdout);
                execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid_ < 0) return;
            for (int i = 0; i < 100 && !display_; ++i) {
                usleep(50000);
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) break;  // that display was taken
                display_ = XOpenDisplay(name.c_str());
            }
            if (display_)
                name_ = name;
            else
                stop();
        }
    }
    ~Xvfb() {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        stop();
    }
    Display* display() const { return display_; }
    const std::string& name() const { return name_; }

private:
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    pid_t pid_ = -1;
    Display* display_ = nullptr;
    std::string name_;
};

// The QUIT button (colourRed) is painted somewhere in the strip below the title region.
bool quitButtonPainted(Display* d) {
    const int top = static_cast<int>(0.85 * kHeight);
    XImage* img =
        XGetImage(d, DefaultRootWindow(d), 0, top, kWidth, kHeight - top, AllPlanes, ZPixmap);
    if (!img) return false;
    bool found = false;
    for (int y = 0; y < img->height && !found; y += 2)
        for (int x = 0; x < img->width && !found; ++x) found = XGetPixel(img, x, y) == 0xC80000;
    XDestroyImage(img);
    return found;
}

void BM_ProgramStartToTitleWindow(benchmark::State& state) {
    if (access(TURFCLASH_BIN, X_OK) != 0) {
        state.SkipWithError("the program " TURFCLASH_BIN " is not built");
        return;
    }
    Xvfb x;
    Display* d = x.display();
    if (!d) {
        state.SkipWithError("Xvfb could not start");
        return;
    }
    WorkDir dir;
    double mappedTotal = 0;
    for (auto _ : state) {
        XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
        XSync(d, True);  // forget the windows of the run before
        const Clock::time_point t0 = Clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            setenv("DISPLAY", x.name().c_str(), 1);
            setenv("QT_QPA_PLATFORM", "xcb", 1);
            std::freopen("/dev/null", "w", stderr);
            std::freopen("/dev/null", "w", stdout);
            execl(TURFCLASH_BIN, TURFCLASH_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        double mapped = -1, painted = -1;
        while (painted < 0 && secondsSince(t0) < 30) {
            while (XPending(d)) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type == MapNotify && !e.xmap.override_redirect && mapped < 0)
                    mapped = secondsSince(t0);
            }
            if (mapped >= 0 && quitButtonPainted(d))
                painted = secondsSince(t0);
            else
                usleep(1000);
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (painted < 0) {
            state.SkipWithError("the title window did not appear");
            return;
        }
        mappedTotal += mapped;
        state.SetIterationTime(painted);
    }
    state.counters["mapped_ms"] =
        benchmark::Counter(1000 * mappedTotal, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ProgramStartToTitleWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

#endif  // TURFCLASH_BIN

}  // namespace

int main(int argc, char** argv) { return tc::bench::runOnFullHdScreen(argc, argv, "turfclash-bench-screen"); }
