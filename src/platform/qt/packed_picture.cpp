/*
 * Packs pictures into rows of runs and unpacks them, either whole into a QImage or band by band
 * onto a painter. A run copies pixels from the row above, repeats one pixel or lists pixels one by
 * one, and does not cross the end of its row. packPicture writes the runs; RowReader keeps its
 * place in the bytes between calls, so rows must be read in order from the top, each with the
 * decoded row above it at hand.
 */
#include "platform/qt/packed_picture.h"

#include <QPainter>
#include <QResource>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tc::qt {

namespace {

constexpr int HEADER = 9;   // "TCR1", width, height, channels
constexpr int BAND = 64;    // rows decoded and drawn at a time
// It is also the mask of the low six bits, and when found there it says that two more length bytes
// follow.
constexpr int SHORT_MAX = 63;  // the longest length less one kept in the run's own byte
// The kind fills the top two bits of a run's first byte; the value 3 is unused and the reader
// refuses it.
enum Kind { ABOVE = 0, REPEAT = 1, LITERAL = 2 };

// Lengths 1 to 63 take one byte. From 64 on, the low six bits are all set and length - 64 follows,
// low byte first: a REPEAT of 5 is 0x44, a REPEAT of 300 is 0x7F 0xEC 0x00.
void putLength(QByteArray& out, Kind kind, int length) {
    const int n = length - 1;
    if (n < SHORT_MAX) {
        out.append(static_cast<char>((kind << 6) | n));
        return;
    }
    const int extra = length - (SHORT_MAX + 1);
    out.append(static_cast<char>((kind << 6) | SHORT_MAX));
    out.append(static_cast<char>(extra & 0xFF));
    out.append(static_cast<char>(extra >> 8));
}

void putPixel(QByteArray& out, QRgb px, int channels) {
    out.append(static_cast<char>(qRed(px)));
    out.append(static_cast<char>(qGreen(px)));
    out.append(static_cast<char>(qBlue(px)));
    if (channels == 4) out.append(static_cast<char>(qAlpha(px)));
}

// Reads the header; false when the bytes are not a picture of this form.
bool readHeader(const QByteArray& b, int& w, int& h, int& channels) {
    // The size is tested first, so the reads up to d[8] stay inside the bytes.
    if (b.size() < HEADER || !b.startsWith("TCR1")) return false;
    const auto* d = reinterpret_cast<const uchar*>(b.constData());
    w = d[4] | (d[5] << 8);
    h = d[6] | (d[7] << 8);
    channels = d[8];
    return w > 0 && h > 0 && (channels == 3 || channels == 4);
}

// Decodes the runs row by row, every read checked against the end of the bytes.
class RowReader {
public:
    // Keeps pointers into b without a copy, so b must outlive the reader, and readHeader must have
    // accepted it or at_ could start past end_.
    RowReader(const QByteArray& b, int w, int channels)
        : at_(reinterpret_cast<const uchar*>(b.constData()) + HEADER),
          end_(reinterpret_cast<const uchar*>(b.constData()) + b.size()),
          w_(w),
          channels_(channels) {}

    // One row into out; above is the row before it (nullptr for the first). False on damage.
    bool row(QRgb* out, const QRgb* above) {
        // The channel count is chosen once a row, so the loops inside need not test it for each
        // pixel.
        return channels_ == 4 ? rowOf<4>(out, above) : rowOf<3>(out, above);
    }

    bool atEnd() const { return at_ == end_; }

private:
    template <int CHANNELS>
    static QRgb pixel(const uchar* p) {
        if constexpr (CHANNELS == 4)
            return qRgba(p[0], p[1], p[2], p[3]);
        else
            return 0xFF000000u | (QRgb(p[0]) << 16) | (QRgb(p[1]) << 8) | QRgb(p[2]);
    }

    // Many pixels alike, two at a time.
    static void fill(QRgb* out, std::ptrdiff_t length, QRgb px) {
        // Both halves are the same pixel, so byte order does not matter; memcpy is used because
        // out need not be aligned for eight bytes.
        const std::uint64_t two = (std::uint64_t(px) << 32) | px;
        std::ptrdiff_t i = 0;
        for (; i + 2 <= length; i += 2) std::memcpy(out + i, &two, sizeof two);
        if (i < length) out[i] = px;
    }

    template <int CHANNELS>
    bool rowOf(QRgb* out, const QRgb* above) {
        const uchar* at = at_;
        const uchar* const end = end_;
        QRgb* const rowEnd = out + w_;
        while (out < rowEnd) {
            if (at >= end) return false;
            const int kind = *at >> 6;
            std::ptrdiff_t length = (*at & SHORT_MAX) + 1;
            ++at;
            if (length == SHORT_MAX + 1) {
                if (end - at < 2) return false;
                length = SHORT_MAX + 1 + (at[0] | (at[1] << 8));
                at += 2;
            }
            // Keeps every write of the run inside the row, since length comes from the bytes
            // themselves.
            if (length > rowEnd - out) return false;
            if (kind == ABOVE) {
                if (!above) return false;
                // rowEnd - w_ is the start of this row, so the difference is the current column.
                const QRgb* from = above + (out - (rowEnd - w_));
                std::memcpy(out, from, sizeof(QRgb) * static_cast<std::size_t>(length));
            } else if (kind == REPEAT) {
                if (end - at < CHANNELS) return false;
                const QRgb px = pixel<CHANNELS>(at);
                at += CHANNELS;
                fill(out, length, px);
            } else if (kind == LITERAL) {
                // Counts whole pixels only: 10 bytes left hold three pixels of 3 bytes, so a
                // length of 4 is refused.
                if ((end - at) / CHANNELS < length) return false;
                QRgb* o = out;
                if constexpr (CHANNELS == 3) {
                    // Four bytes read at a time while a fourth byte follows the pixel.
                    for (; o < out + length && end - at >= 4; ++o, at += 3) {
                        // Bytes 11 22 33 44 load as 0x44332211; swapped they are 0x11223344, and
                        // the shift drops the next pixel's byte, leaving 0x112233.
                        std::uint32_t v;
                        std::memcpy(&v, at, 4);  // r g b and the next byte, lowest first
                        *o = 0xFF000000u | (__builtin_bswap32(v) >> 8);
                    }
                }
                // Takes the last pixel when no fourth byte follows it, and all pixels of a picture
                // with alpha.
                for (; o < out + length; ++o, at += CHANNELS) *o = pixel<CHANNELS>(at);
            } else {
                return false;
            }
            out += length;
        }
        // Stored only after a whole row, so a damaged row leaves at_ at that row's start.
        at_ = at;
        return true;
    }

    const uchar* at_;
    const uchar* end_;
    int w_;
    int channels_;
};

// Both formats keep 32 bits a pixel, which lets the rows be read and written as QRgb.
QImage::Format formatFor(int channels) {
    return channels == 4 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

QByteArray resourceBytes(const std::string& name) {
    return resourceInPlace(QStringLiteral(":/images/") + QString::fromStdString(name) + QStringLiteral(".tcr"));
}

}  // namespace

// An uncompressed resource is wrapped without a copy, so the result is valid only while the
// resource stays registered. A missing one gives empty bytes, which readHeader refuses.
QByteArray resourceInPlace(const QString& path) {
    QResource res(path);
    if (!res.isValid()) return {};
    if (res.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(res.data()),
                                       static_cast<qsizetype>(res.size()));
    return res.uncompressedData();
}

QByteArray packPicture(const QImage& image) {
    const int channels = image.hasAlphaChannel() ? 4 : 3;
    const QImage src = image.convertToFormat(formatFor(channels));
    const int w = src.width(), h = src.height();
    // The header has 16 bits for each side.
    if (w < 1 || h < 1 || w > 0xFFFF || h > 0xFFFF) return {};
    QByteArray out("TCR1");
    for (int v : {w, h}) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    }
    out.append(static_cast<char>(channels));
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(src.constScanLine(y - 1)) : nullptr;
        // The longest length putLength can write: 64 + 65535 = 65599.
        const int maxRun = SHORT_MAX + 1 + 0xFFFF;
        // Gives 0 throughout the first row, so no ABOVE run is written where the reader would have
        // no row to copy from.
        auto aboveRun = [&](int x) {
            int n = 0;
            while (above && x + n < w && n < maxRun && row[x + n] == above[x + n]) ++n;
            return n;
        };
        auto repeatRun = [&](int x) {
            int n = 1;
            while (x + n < w && n < maxRun && row[x + n] == row[x]) ++n;
            return n;
        };
        int x = 0;
        while (x < w) {
            const int a = aboveRun(x), r = repeatRun(x);
            // On a tie ABOVE wins because it carries no pixel bytes. With a = 2 and r = 5 the
            // REPEAT is taken; a single pixel equal to the one above goes into a literal.
            if (a >= 2 && a >= r) {
                putLength(out, ABOVE, a);
                x += a;
            } else if (r >= 2) {
                putLength(out, REPEAT, r);
                putPixel(out, row[x], channels);
                x += r;
            } else {
                // Pixels one by one until a run of either kind begins.
                int n = 1;
                while (x + n < w && n < maxRun && aboveRun(x + n) < 2 && repeatRun(x + n) < 2) ++n;
                putLength(out, LITERAL, n);
                for (int i = 0; i < n; ++i) putPixel(out, row[x + i], channels);
                x += n;
            }
        }
    }
    return out;
}

QImage unpackPicture(const QByteArray& packed) {
    int w = 0, h = 0, channels = 0;
    if (!readHeader(packed, w, h, channels)) return {};
    QImage image(w, h, formatFor(channels));
    if (image.isNull()) return {};
    RowReader reader(packed, w, channels);
    for (int y = 0; y < h; ++y) {
        const auto* above = y > 0 ? reinterpret_cast<const QRgb*>(image.constScanLine(y - 1)) : nullptr;
        if (!reader.row(reinterpret_cast<QRgb*>(image.scanLine(y)), above)) return {};
    }
    // Bytes left over after the last row count as damage, and as with a broken row the caller gets
    // a null image.
    return reader.atEnd() ? image : QImage();
}

bool drawPacked(QPainter& p, const QByteArray& packed, int x, int y) {
    int w = 0, h = 0, channels = 0;
    if (!readHeader(packed, w, h, channels)) return false;
    // One band serves the whole picture, so at most 64 decoded rows are held whatever its height.
    QImage band(w, std::min(BAND, h), formatFor(channels));
    if (band.isNull()) return false;
    std::vector<QRgb> previous(static_cast<std::size_t>(w));  // the last row of the band before
    RowReader reader(packed, w, channels);
    for (int top = 0; top < h; top += BAND) {
        const int rows = std::min(BAND, h - top);
        int whole = 0;
        for (; whole < rows; ++whole) {
            // Row 64, the first of the second band, finds row 63 in previous; only the picture's
            // first row has none.
            const QRgb* above = whole > 0 ? reinterpret_cast<const QRgb*>(band.constScanLine(whole - 1))
                                : top > 0 ? previous.data()
                                          : nullptr;
            if (!reader.row(reinterpret_cast<QRgb*>(band.scanLine(whole)), above)) break;
        }
        // The source rectangle leaves out rows not decoded this time: at a height of 100 the
        // second band draws 36 rows, and those below still hold the first band's pixels.
        if (whole > 0) p.drawImage(QPoint(x, y + top), band, QRect(0, 0, w, whole));
        if (whole < rows) return false;  // damaged: what was whole is drawn
        std::memcpy(previous.data(), band.constScanLine(rows - 1), sizeof(QRgb) * previous.size());
    }
    // When bytes are left over this is false although the whole picture has been drawn.
    return reader.atEnd();
}

// Only the header is read, so true does not promise that the rows will decode.
bool hasPackedPicture(const std::string& name) {
    int w = 0, h = 0, channels = 0;
    return readHeader(resourceBytes(name), w, h, channels);
}

bool drawPackedPicture(QPainter& p, const std::string& name, int x, int y) {
    return drawPacked(p, resourceBytes(name), x, y);
}

QImage unpackPictureResource(const std::string& name) { return unpackPicture(resourceBytes(name)); }

}  // namespace tc::qt
