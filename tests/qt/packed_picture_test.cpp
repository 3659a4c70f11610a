// Packed pictures: every picture comes back to the pixel, with runs of every kind and length;
// damaged bytes never read or write out of bounds, and a damaged picture draws what was whole.
#include <gtest/gtest.h>

#include <QColorSpace>
#include <QPainter>
#include <QResource>
#include <random>

#include "platform/qt/packed_picture.h"

namespace tc::qt {
namespace {

// A picture with flat runs (long and short), rows copied from the row above, and noise.
QImage sample(int w, int h, bool alpha, unsigned seed) {
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        const int kind = y % 4;
        for (int x = 0; x < w; ++x) {
            QRgb px;
            if (kind == 0) px = qRgba(10, 20, 30, 255);                        // one long run
            else if (kind == 1 && y > 0) px = img.pixel(x, y - 1);             // the row above
            else if (kind == 2) px = qRgba(x / 7 % 256, 40, 200, 255);         // short runs
            else px = qRgba(rng() % 256, rng() % 256, rng() % 256, 255);       // noise
            if (alpha) px = (px & 0x00FFFFFFu) | (QRgb(rng() % 3 == 0 ? 0 : 255) << 24);
            row[x] = px;
        }
    }
    return img;
}

TEST(qtPackedPicture, EveryPictureUnpacksToThePixel) {
    struct Case { int w, h; bool alpha; };
    // 1 pixel; runs just under, at and over the one-byte length; a row longer than the
    // longest run; pictures with and without alpha.
    for (const Case c : {Case{1, 1, false}, Case{63, 5, false}, Case{64, 5, true}, Case{65, 9, false},
                         Case{709, 12, false}, Case{300, 40, true}, Case{65535, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const QImage img = sample(c.w, c.h, c.alpha, 7);
        const QByteArray packed = packPicture(img);
        const QImage back = unpackPicture(packed);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back, img);

        QImage drawn(c.w, c.h, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            EXPECT_TRUE(drawPacked(p, packed, 0, 0));
        }
        EXPECT_EQ(drawn.convertToFormat(img.format()), img) << "drawn band by band";
    }
}

TEST(qtPackedPicture, DamagedBytesAreRefusedAndDrawWhatWasWhole) {
    const QImage img = sample(200, 150, false, 3);  // more than two bands of rows
    const QByteArray packed = packPicture(img);
    // Cut anywhere: never a whole picture; drawn rows are exactly the picture's rows.
    for (qsizetype cut : {qsizetype(0), qsizetype(4), qsizetype(9), qsizetype(10), packed.size() / 3,
                          packed.size() / 2, packed.size() - 1}) {
        SCOPED_TRACE(cut);
        const QByteArray part = packed.left(cut);
        EXPECT_TRUE(unpackPicture(part).isNull());
        QImage drawn(200, 150, QImage::Format_RGB32);
        drawn.fill(Qt::magenta);
        {
            QPainter p(&drawn);
            EXPECT_FALSE(drawPacked(p, part, 0, 0));
        }
        for (int y = 0; y < 150; ++y) {
            const bool untouched = drawn.pixel(0, y) == QColor(Qt::magenta).rgb();
            if (untouched) continue;
            EXPECT_EQ(drawn.copy(0, y, 200, 1), img.copy(0, y, 200, 1)) << "row " << y;
        }
    }
    // Bytes that break the form: a wrong mark, a bad size, a run of the fourth kind, a run past
    // the end of its row, the row above asked for in the first row, bytes left over.
    auto header = [](int w, int h, int channels) {
        QByteArray b("TCR1");
        for (int v : {w, h}) { b.append(char(v & 0xFF)); b.append(char(v >> 8)); }
        b.append(char(channels));
        return b;
    };
    const QByteArray bad[] = {
        QByteArray("TCZ1") + packed.mid(4),
        header(0, 1, 3) + QByteArray("\x40\x01\x02\x03", 4),
        header(2, 1, 5) + QByteArray("\x41\x01\x02\x03\x04\x05", 6),
        header(2, 1, 3) + QByteArray("\xC1", 1),
        header(2, 1, 3) + QByteArray("\x42\x01\x02\x03", 4),
        header(2, 2, 3) + QByteArray("\x01", 1),
        header(1, 1, 3) + QByteArray("\x40\x01\x02\x03\x00", 5),
        header(100, 1, 3) + QByteArray("\x7F\xFF\xFF\x01\x02\x03", 6),
    };
    for (const QByteArray& b : bad) {
        SCOPED_TRACE(b.toHex().toStdString());
        EXPECT_TRUE(unpackPicture(b).isNull());
        QImage drawn(120, 4, QImage::Format_RGB32);
        QPainter p(&drawn);
        EXPECT_FALSE(drawPacked(p, b, 0, 0));
    }
}

TEST(qtPackedPicture, ResourcesAreStoredAsTheyAreAndTheIconUnpacks) {
    for (const char* name : {"IW_IMAGE", "ICON"}) {
        SCOPED_TRACE(name);
        QResource res(QStringLiteral(":/images/") + QLatin1String(name) + QStringLiteral(".tcr"));
        ASSERT_TRUE(res.isValid());
        EXPECT_EQ(res.compressionAlgorithm(), QResource::NoCompression) << "read in place at start-up";
        EXPECT_TRUE(hasPackedPicture(name));
    }
    const QImage icon = unpackPictureResource("ICON");
    ASSERT_FALSE(icon.isNull());
    QImage png(QStringLiteral(":/images/ICON.png"));
    png = png.convertToFormat(icon.format());
    png.setColorSpace(QColorSpace());
    EXPECT_EQ(icon, png);
    EXPECT_FALSE(hasPackedPicture("NO_SUCH_PICTURE"));
}

}  // namespace
}  // namespace tc::qt
