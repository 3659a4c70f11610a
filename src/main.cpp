// TURFCLASH, the program: the Qt platform under the game. This file alone picks the backend.
#include "program/main.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/qt/qt_platform.h"
#include "program/archive_commands.h"

int main(int argc, char** argv) {
    // The archive's command-line options run before any window exists: no display is needed.
    {
        const int status = tc::runArchiveCommand(std::vector<std::string>(argv + 1, argv + argc),
                                                 std::cout, std::cerr);
        if (status >= 0) return status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TURFCLASH"));
    for (const char* icon : {":/images/ICON.png", ":/images/ICON.bmp"}) {
        if (QFile::exists(QLatin1String(icon))) {
            QApplication::setWindowIcon(QIcon(QLatin1String(icon)));
            break;
        }
    }

    tc::qt::QtPlatform platform;
    tc::setPlatform(&platform);
    try {
        tc::MAIN();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "TURFCLASH stopped: %s\n", e.what());
        tc::setPlatform(nullptr);
        return 1;
    }
    tc::setPlatform(nullptr);
    return 0;
}
