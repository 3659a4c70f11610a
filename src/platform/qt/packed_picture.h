// Pictures kept packed in the program, ":/images/<NAME>.tcr", drawn without a decoded copy of
// the whole and at a few instructions a pixel, so the title window shows quickly.
//
// The form: "TCR1", the width and the height as 16-bit little-endian numbers, the channels
// (3: RGB, 4: RGBA, not premultiplied) as one byte, then the rows from the top as runs. A run
// never crosses the end of a row. Each run starts with one byte: its two high bits say what it
// is, its six low bits its length less one; 63 there means the length is 64 plus the 16-bit
// little-endian number that follows.
//   0 ABOVE    the pixels of the row above, where they lie (never in the first row);
//   1 REPEAT   one pixel (its channels follow), repeated;
//   2 LITERAL  that many pixels follow.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>

class QPainter;

namespace tc::qt {

// Packs an image (alpha kept when it has one); empty when it is empty or wider or higher than
// 65535 pixels.
QByteArray packPicture(const QImage& image);

// The whole picture, as Format_RGB32 (3 channels) or Format_ARGB32 (4); a null image when the
// bytes are not a whole picture of this form.
QImage unpackPicture(const QByteArray& packed);

// Draws the picture band by band at (x, y). A damaged picture draws what was whole before the
// damage; false when the bytes are not a picture of this form at all or are damaged.
bool drawPacked(QPainter& p, const QByteArray& packed, int x, int y);

// The bytes of a resource, seen in place (not copied) when it is stored as it is; empty when
// there is no such resource.
QByteArray resourceInPlace(const QString& path);

// The same for the picture resource of that name.
bool hasPackedPicture(const std::string& name);
bool drawPackedPicture(QPainter& p, const std::string& name, int x, int y);
QImage unpackPictureResource(const std::string& name);

}  // namespace tc::qt
