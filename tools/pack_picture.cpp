// Packs a picture into the program's packed form (see src/platform/qt/packed_picture.h), and
// checks that it unpacks to the same pixels.
//
//   turfclash-pack-picture resources/images/IW_IMAGE.bmp resources/images/IW_IMAGE.tcr
#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <cstdio>

#include "platform/qt/packed_picture.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE OUT.tcr\n", argv[0]);
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "%s: not a picture Qt can read\n", argv[1]);
        return 1;
    }
    const QByteArray packed = tc::qt::packPicture(image);
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // Pixels only: a picture's colour space is not kept.
    QImage expected = image.convertToFormat(format);
    expected.setColorSpace(QColorSpace());
    if (tc::qt::unpackPicture(packed) != expected) {
        std::fprintf(stderr, "%s: the packed picture does not unpack to the same pixels\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(packed) != packed.size()) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    std::printf("%s: %dx%d, %d channels, %lld bytes\n", argv[2], image.width(), image.height(),
                image.hasAlphaChannel() ? 4 : 3, static_cast<long long>(packed.size()));
    return 0;
}
