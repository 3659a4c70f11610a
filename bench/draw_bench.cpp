// The drawing pass of the field view on a 1920 x 1080 Qt image, per redraw: a lineup, and a
// pass play in motion with its zone shaded. The headless recording canvas is timed beside it
// for the number of draw calls a pass makes. The marks of where a selected man of speed 9 may
// go are worked out by the rules on a copy of the game, per redraw that shows them.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>

#include "bench_support.h"
#include "display/field_draw.h"
#include "platform/headless/headless.h"
#include "platform/qt/qt_canvas.h"
#include "rules/reach.h"
#include "state/global.h"
#include "state/men.h"

namespace {

using namespace tc;

void drawOnImage(benchmark::State& state, int passZone) {
    headless::HeadlessPlatform platform;  // the game's platform; the drawing goes to the image
    bench::startProgram(platform, 1920, 1080);
    bench::midPlay(passZone);
    QImage image(1920, 1080, QImage::Format_RGB32);
    qt::ImageCanvas canvas(&image);
    for (auto _ : state) {
        drawFieldPass(canvas);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = redraws");
}

void BM_DrawPassQtImageRun(benchmark::State& state) { drawOnImage(state, 0); }
void BM_DrawPassQtImagePassZone(benchmark::State& state) { drawOnImage(state, 8); }
BENCHMARK(BM_DrawPassQtImageRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPassQtImagePassZone)->Unit(benchmark::kMillisecond);

void BM_DrawPassRecordingCanvas(benchmark::State& state) {
    headless::HeadlessPlatform platform;
    bench::startProgram(platform, 1920, 1080);
    bench::midPlay(8);
    headless::RecordingCanvas& canvas = platform.canvas();
    canvas.recording = false;
    for (auto _ : state) drawFieldPass(canvas);
    state.counters["calls/pass"] =
        benchmark::Counter(static_cast<double>(canvas.count), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawPassRecordingCanvas)->Unit(benchmark::kMicrosecond);

// The fullback selected in his side's turn, made a man of speed 9 with nine squares to move,
// in open field: every one of the squares of the field is judged, about 70 of them by the
// move checks.
void BM_MoveMarksSpeedNine(benchmark::State& state) {
    headless::HeadlessPlatform platform;
    bench::startProgram(platform, 1920, 1080);
    bench::midPlay(0);
    Global& g = GLOBAL;
    const int fullback = offenseMan(g, 9);
    g.speed[9] = 9;
    g.allotment = g.squaresRemaining = 9;
    g.manCol[fullback] = 10;
    g.manRow[fullback] = 8;
    g.selectedMan = fullback;
    int marked = 0;
    for (auto _ : state) {
        const Reach reach = reachOfSelectedMan(g);
        marked = reach.count();
        benchmark::DoNotOptimize(reach);
    }
    state.counters["squares"] = marked;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoveMarksSpeedNine)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Fonts and images need the GUI application, never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
