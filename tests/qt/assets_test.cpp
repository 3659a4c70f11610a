// The pictures and sounds the program carries as resources: present under the names the game
// asks for, with the sizes and formats the windows and the sound player rely on.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"
#include "qt_test_util.h"

namespace tc::qt {
namespace {

QByteArray resourceBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

uint32_t le32(const QByteArray& b, int at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}
uint16_t le16(const QByteArray& b, int at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// ---- Pictures ------------------------------------------------------------------------------

struct ImageCase {
    const char* name;
    int width, height;
};

class qtAssetImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(qtAssetImage, LoadsWithItsSizeAs24BitBitmap) {
    const ImageCase& c = GetParam();
    const QString path = QStringLiteral(":/images/") + QString::fromLatin1(c.name) + ".bmp";
    QImage direct(path);
    ASSERT_FALSE(direct.isNull()) << c.name;
    EXPECT_EQ(direct.width(), c.width);
    EXPECT_EQ(direct.height(), c.height);

    // The canvas finds it by the bare name, as the windows ask for it.
    const QImage& byName = imageResource(c.name);
    ASSERT_FALSE(byName.isNull()) << c.name;
    EXPECT_EQ(byName.size(), QSize(c.width, c.height));

    const QByteArray bytes = resourceBytes(path);
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    EXPECT_EQ(le16(bytes, 28), 24) << "bits per pixel";
}

INSTANTIATE_TEST_SUITE_P(Pictures, qtAssetImage,
                         ::testing::Values(ImageCase{"IW_IMAGE", 709, 534},
                                           ImageCase{"MENSPDPWR", 223, 367}),
                         [](const auto& info) { return std::string(info.param.name); });

double meanBrightness(const QImage& img, QRect r) {
    double sum = 0;
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            sum += 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
            ++n;
        }
    return n ? sum / n : 0.0;
}

// The title window writes its subtitle and version over the lower right of the art, and its
// slogan along the bottom: those parts must stay dark for the texts to read.
TEST(qtAssetTitleArt, LeavesTheTextAreasDark) {
    const QImage& art = imageResource("IW_IMAGE");
    ASSERT_FALSE(art.isNull());
    EXPECT_LT(meanBrightness(art, QRect(QPoint(361, 250), QPoint(700, 533))), 30.0);
    EXPECT_LT(meanBrightness(art, QRect(QPoint(30, 492), QPoint(600, 525))), 20.0);
    // ... while the art itself is not a black sheet.
    EXPECT_GT(meanBrightness(art, QRect(0, 0, 709, 250)), 30.0);
}

TEST(qtAssetMenTable, StandsOnTheWindowsBackground) {
    const QImage& table = imageResource("MENSPDPWR");
    ASSERT_FALSE(table.isNull());
    // The speed-and-power window has background (165, 220, 150): the picture blends into it.
    for (QPoint corner : {QPoint(0, 0), QPoint(222, 0), QPoint(0, 366), QPoint(222, 366)})
        EXPECT_TRUE(test::near(table.pixelColor(corner), QColor(165, 220, 150), 0))
            << corner.x() << "," << corner.y();
    // Red and yellow men are drawn on it.
    int red = 0, yellow = 0;
    for (int y = 0; y < table.height(); ++y)
        for (int x = 0; x < table.width(); ++x) {
            const QColor c = table.pixelColor(x, y);
            if (c == QColor(200, 0, 0)) ++red;
            if (c == QColor(200, 200, 0)) ++yellow;
        }
    EXPECT_GT(red, 500);
    EXPECT_GT(yellow, 500);
}

// ---- Sounds --------------------------------------------------------------------------------

// Every name the game plays, and "silence", the name of no sound.
const char* const SOUND_NAMES[] = {
    "hupHup",   "whistle",      "first_down",    "turnOver_firstDown", "ballGoesOver_firstDown",
    "endTurn",  "illegal",      "blocked",       "miss",               "tackled",
    "fumble",   "swish",        "crowd_groan",   "completion",         "interception",
    "touchdown_RED", "touchdown_YELLOW", "safety_RED", "safety_YELLOW", "silence"};

struct Wave {
    bool riff = false;
    uint32_t riffSize = 0;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0, byteRate = 0;
    uint16_t blockAlign = 0;
    int dataAt = -1;
    uint32_t dataSize = 0;
};

// Walks the RIFF chunks: "fmt " and "data" may come with others around them.
Wave parseWave(const QByteArray& b) {
    Wave w;
    if (b.size() < 12 || b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE") return w;
    w.riff = true;
    w.riffSize = le32(b, 4);
    int at = 12;
    while (at + 8 <= b.size()) {
        const QByteArray id = b.mid(at, 4);
        const uint32_t size = le32(b, at + 4);
        const int body = at + 8;
        if (id == "fmt " && size >= 16 && body + 16 <= b.size()) {
            w.format = le16(b, body);
            w.channels = le16(b, body + 2);
            w.rate = le32(b, body + 4);
            w.byteRate = le32(b, body + 8);
            w.blockAlign = le16(b, body + 12);
            w.bits = le16(b, body + 14);
        } else if (id == "data") {
            w.dataAt = body;
            w.dataSize = size;
        }
        at = body + static_cast<int>(size) + static_cast<int>(size & 1);
    }
    return w;
}

class qtAssetSound : public ::testing::TestWithParam<const char*> {};

TEST_P(qtAssetSound, IsMono16BitPcmUnderTheGamesName) {
    const std::string name = GetParam();
    const QUrl url(QtPlatform::soundSource(name));
    const QString path = QLatin1Char(':') + url.path();
    ASSERT_TRUE(QFile::exists(path)) << qPrintable(path);
    const QByteArray bytes = resourceBytes(path);
    const Wave w = parseWave(bytes);

    ASSERT_TRUE(w.riff) << name;
    EXPECT_EQ(w.riffSize, static_cast<uint32_t>(bytes.size() - 8));
    EXPECT_EQ(w.format, 1) << "PCM";
    EXPECT_EQ(w.channels, 1) << "mono";
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.rate == 11025 || w.rate == 44100) << w.rate;
    EXPECT_EQ(w.blockAlign, 2);
    EXPECT_EQ(w.byteRate, w.rate * 2);
    ASSERT_GE(w.dataAt, 0) << "no data chunk";
    ASSERT_LE(static_cast<qsizetype>(w.dataAt) + w.dataSize, bytes.size());
    ASSERT_GT(w.dataSize, 0u);
    EXPECT_EQ(w.dataSize % 2, 0u);

    // Effects are short: none holds up the game.
    const double seconds = double(w.dataSize) / 2.0 / w.rate;
    EXPECT_LE(seconds, 2.5) << name;

    int peak = 0;
    for (uint32_t i = 0; i + 1 < w.dataSize; i += 2)
        peak = std::max(peak, std::abs(static_cast<int16_t>(le16(bytes, w.dataAt + static_cast<int>(i)))));
    if (name == "silence")
        EXPECT_EQ(peak, 0);
    else
        EXPECT_GT(peak, 8000) << name << " is too quiet to hear";
}

INSTANTIATE_TEST_SUITE_P(Sounds, qtAssetSound, ::testing::ValuesIn(SOUND_NAMES),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace tc::qt
