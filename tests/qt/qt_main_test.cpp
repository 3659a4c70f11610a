// The Qt tests' program: one QApplication for all tests, on the offscreen platform unless
// another one is asked for, with the program's own font configuration as the program has it.
//
//   test_qt --draw-font-samples OUT.png   draws the font samples (see fonts_test.cpp) and ends
#include <gtest/gtest.h>

#include <QApplication>
#include <cstring>

#include "platform/qt/font_setup.h"

namespace tc::qt {
int drawFontSamples(const char* path);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    tc::qt::useOwnFontSetup();
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--draw-font-samples") == 0)
        return tc::qt::drawFontSamples(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
