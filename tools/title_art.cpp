// Draws the title window's texts ahead, run while the program is built, so the title window
// shows without loading a font:
//   - ART.tcr, the title art with its texts drawn on it (see src/platform/qt/packed_picture.h);
//   - TEXTS.tcx, the measurements and button labels of the title window, recorded while it is
//     built and painted once here (see src/platform/qt/text_cache.h).
// Both are drawn with the program's own font configuration and fonts, exactly as the program
// would draw them.
//
//   turfclash-title-art ART.tcr TEXTS.tcx
//
// Where the program's fonts cannot be set up, both are left empty and the program draws the
// texts itself. A text reaching outside the art fails the build: the picture would lose it.
#include <QFile>
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "display/announce_draw.h"
#include "display/metrics.h"
#include "platform/qt/font_setup.h"
#include "platform/qt/packed_picture.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/text_cache.h"
#include "program/main.h"
#include "state/global.h"

namespace {

constexpr int ART_W = 709, ART_H = 534;
constexpr int MARGIN = 64;  // room around the art where no text may reach

bool write(const char* path, const QByteArray& bytes) {
    QFile out(QString::fromLocal8Bit(path));
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ART.tcr TEXTS.tcx\n", argv[0]);
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const bool ownFonts = tc::qt::useOwnFontSetup();
    QApplication app(argc, argv);
    if (!ownFonts) {
        std::fprintf(stderr, "turfclash-title-art: the program's fonts are not set up; the title draws its texts\n");
        return write(argv[1], {}) && write(argv[2], {}) ? 0 : 1;
    }

    tc::Global& g = tc::GLOBAL;
    tc::COLORS();
    g.versionText = tc::VERSION_TEXT;
    QImage drawn(ART_W + 2 * MARGIN, ART_H + 2 * MARGIN, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    tc::qt::ImageCanvas canvas(&drawn);
    tc::drawTitleArt(canvas, MARGIN, MARGIN);

    const QRect art(MARGIN, MARGIN, ART_W, ART_H);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (!art.contains(x, y) && drawn.pixel(x, y) != qRgb(0, 0, 0)) {
                std::fprintf(stderr, "turfclash-title-art: a title text reaches outside the art at (%d, %d)\n",
                             x - MARGIN, y - MARGIN);
                return 1;
            }
    if (!write(argv[1], tc::qt::packPicture(drawn.copy(art)))) {
        std::fprintf(stderr, "turfclash-title-art: %s cannot be written\n", argv[1]);
        return 1;
    }

    // The title window, built and painted once with the style and standard font the program's
    // windows have, every measurement and label recorded.
    tc::qt::QtPlatform platform;
    g.screenWidth = 1920;
    g.screenHeight = 1080;
    tc::qt::text::startRecording();
    {
        const tc::Window title = tc::titleWindow();
        tc::qt::ModalWindow window(title);
        window.resize(title.width, title.height);
        window.grab();
    }
    if (!write(argv[2], tc::qt::text::save())) {
        std::fprintf(stderr, "turfclash-title-art: %s cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
