// What keeps the program's start small: a window's graphics region kept as drawing steps
// shows exactly what a picture of its own would; the title art kept packed is the bitmap to
// the pixel; the sounds come from a module loaded at the first sound.
#define QT_NO_KEYWORDS  // the headless platform behind the test support has a method named emit

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <fstream>
#include <string>

#include "display/announce_draw.h"
#include "display/metrics.h"
#include "platform/qt/packed_picture.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/text_cache.h"
#include "program/main.h"
#include "platform/qt/window_items.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::qt {
namespace {

bool mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(qtStartUp, PackedTitleArtIsTheBitmapToThePixel) {
    const QImage bitmap = QImage(QStringLiteral(":/images/IW_IMAGE.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(bitmap.isNull());
    ASSERT_TRUE(hasPackedPicture("IW_IMAGE"));
    QImage drawn(bitmap.width() + 20, bitmap.height() + 20, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
        QPainter p(&drawn);
        ASSERT_TRUE(drawPackedPicture(p, "IW_IMAGE", 10, 10));
    }
    EXPECT_EQ(drawn.copy(10, 10, bitmap.width(), bitmap.height()), bitmap);
    EXPECT_FALSE(hasPackedPicture("NO_SUCH_PICTURE"));
}

// The title art with its texts, drawn while the program was built, is what the title would draw
// now with the same fonts: to the pixel.
TEST(qtStartUp, TitleArtWithItsTextsIsTheDrawingToThePixel) {
    QFile file(QStringLiteral(TURFCLASH_TITLE_ART));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QImage built = unpackPicture(file.readAll());
    ASSERT_FALSE(built.isNull()) << "made where the program's fonts are set up";

    tc::test::freshGame(1920, 1080);
    GLOBAL.versionText = VERSION_TEXT;
    QImage drawn(built.size(), QImage::Format_RGB32);
    drawn.fill(Qt::black);
    ImageCanvas canvas(&drawn);
    drawTitleArt(canvas, 0, 0);
    EXPECT_EQ(built, drawn);
}

// The title window's measurements and labels kept while the program was built answer every
// question the window asks, and show it exactly as measuring and drawing them would.
TEST(qtStartUp, KeptTextsShowTheTitleWindowAsDrawingThemWould) {
    tc::test::freshGame(1920, 1080);
    GLOBAL.versionText = VERSION_TEXT;
    QtPlatform platform;  // the style and standard font the program's windows have
    auto shot = [] {
        const Window title = titleWindow();
        ModalWindow window(title);
        window.resize(title.width, title.height);
        return window.grab().toImage();
    };
    text::forget();
    const QImage drawn = shot();
    QFile file(QStringLiteral(TURFCLASH_TITLE_TEXTS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(text::load(file.readAll())) << "made where the program's fonts are set up";
    const QImage kept = shot();
    EXPECT_EQ(text::misses(), 0) << "the title window asked for text that was not kept";
    EXPECT_EQ(kept, drawn);
    text::forget();
}

TEST(qtStartUp, TitleRegionKeptAsStepsShowsWhatItsPictureWould) {
    tc::test::freshGame(1366, 768);
    const Global& g = GLOBAL;
    const int h = static_cast<int>(0.85 * g.screenHeight);
    QImage picture(g.screenWidth, h, QImage::Format_RGB32);
    picture.fill(Qt::black);
    ImageCanvas canvas(&picture);
    drawTitleRegion(canvas);

    GraphicsRegion region(g.screenWidth, h, Qt::black, nullptr, GraphicsRegion::Keeps::Steps);
    drawTitleRegion(region.paintCanvas());
    EXPECT_TRUE(region.image().isNull()) << "a region of steps holds no picture";
    const QImage shown = region.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), picture.size());
    EXPECT_EQ(shown, picture);
}

TEST(qtStartUp, SoundsComeFromTheirModuleAtTheFirstSound) {
    if (mapped("libturfclash_sound")) GTEST_SKIP() << "a sound was played before in this process";
    EXPECT_FALSE(mapped("libQt6Multimedia")) << "Qt Multimedia is loaded before any sound";
    QtPlatform platform;
    platform.playSound("whistle");
    EXPECT_TRUE(mapped("libturfclash_sound"));
    EXPECT_TRUE(mapped("libQt6Multimedia"));
}

}  // namespace
}  // namespace tc::qt
