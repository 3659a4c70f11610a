// TURFCLASH, the program: the Qt platform under the game. This file alone picks the backend.
#include "program/main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "platform/qt/font_setup.h"
#include "platform/qt/network_service.h"
#include "platform/qt/packed_picture.h"
#include "platform/qt/qt_platform.h"
#include "program/archive_commands.h"
#include "program/network_serve.h"

int main(int argc, char** argv) {
    // A network game held for two guests, with no display.
    if (argc > 1 && std::string(argv[1]) == "--serve") {
        QCoreApplication app(argc, argv);
        tc::qtnet::QtNetworkService network;
        tc::setNetworkService(&network);
        const int status = tc::serveCommand(std::vector<std::string>(argv + 1, argv + argc),
                                            [](const std::string& line) { std::cout << line << std::endl; });
        tc::setNetworkService(nullptr);
        return status;
    }
    // The archive's command-line options run before any window exists: no display is needed.
    {
        const int status = tc::runArchiveCommand(std::vector<std::string>(argv + 1, argv + argc),
                                                 std::cout, std::cerr);
        if (status >= 0) return status;
    }
    // Before QApplication: fontconfig is set up once, at the first font.
    tc::qt::useOwnFontSetup();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TURFCLASH"));
    // The icon kept packed: unpacked in a few instructions a pixel, with no image reader.
    if (const QImage icon = tc::qt::unpackPictureResource("ICON"); !icon.isNull())
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon)));

    tc::qt::QtPlatform platform;
    tc::setPlatform(&platform);
    tc::qtnet::QtNetworkService network;
    tc::setNetworkService(&network);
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
