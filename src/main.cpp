// TURFCLASH, the program: the Qt platform under the game. This file alone picks the backend.
#include "program/main.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <cstdio>
#include <exception>

#include "platform/qt/qt_platform.h"

int main(int argc, char** argv) {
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
