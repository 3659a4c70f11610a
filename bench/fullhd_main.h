// The main of a Qt benchmark program: Qt's offscreen platform with one full-HD screen (unless
// another platform is asked for), a QApplication, then the benchmarks named on the command line.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>

namespace tc::bench {

inline int runOnFullHdScreen(int argc, char** argv, const char* stem) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
    const fs::path config = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !config.empty()) {
        std::ofstream(config / "screen.json")
            << R"({"screens": [{"name": "fullhd", "x": 0, "y": 0, "width": 1920,)"
            << R"( "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM",
                QByteArray("offscreen:configfile=") + (config / "screen.json").string().c_str());
    }
    int status = 0;
    {
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    std::error_code ec;
    if (!config.empty()) fs::remove_all(config, ec);
    return status;
}

}  // namespace tc::bench
