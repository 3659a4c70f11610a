/*
 * Two canvases share one set of painter steps here: ImageCanvas runs each step at once on its
 * image, while RecordedCanvas stores it as a closure and runs the closures again in play(). Both
 * convert text with toQString and get fonts from fontFor, so the same call draws alike on either.
 * Fonts and decoded pictures sit in caches that are filled on first use and last as long as the
 * process. Pictures are tried in packed form first and only then as ordinary image files. On both
 * canvases, makeVisible ends in showNow, which repaints at once.
 */
#include "platform/qt/qt_canvas.h"

#include "platform/qt/packed_picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tc::qt {

QString toQString(const std::string& s) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = utf8(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
    // Decoding happens in the conversion to QString above, so the error can only be asked for
    // after it. Stateless makes a sequence cut off at the end count as an error too. One bad byte
    // turns the whole text to Latin-1, not just that byte.
    if (utf8.hasError()) return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    return out;
}

std::string fromQString(const QString& s) { return s.toStdString(); }

// Compares without regard to case or outer blanks; a name that passes through loses its outer
// blanks but keeps its case.
QString familyFor(const std::string& face) {
    QString f = toQString(face).trimmed();
    QString key = f.toLower();
    if (key == "arial") return QStringLiteral("Liberation Sans");
    if (key == "verdana") return QStringLiteral("DejaVu Sans");
    if (key == "courier new" || key == "courier") return QStringLiteral("Liberation Mono");
    return f;
}

QFont fontFor(const FontSpec& spec) {
    // Fonts are asked for again and again while the field is drawn: keep each one.
    using Key = std::tuple<std::string, int, int, bool, bool>;
    // Never destroyed: fonts must not outlive the application object at exit.
    static auto& cache = *new std::map<Key, QFont>;
    // The key holds every field of the spec that is read below, so a field that starts to affect
    // the font must be added here too.
    Key key{spec.face, spec.height, spec.width, spec.bold, spec.italic};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    QFont f(familyFor(spec.face));
    f.setPixelSize(std::max(1, spec.height));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setStyleStrategy(QFont::PreferMatch);
    if (spec.width > 0) {
        // Measured after size, weight and slant are set, since each can change the average width.
        // A width of 0 or less skips this and keeps the natural one.
        int natural = QFontMetrics(f).averageCharWidth();
        if (natural > 0 && natural != spec.width) {
            // Percent of the natural width: 6 wanted against a natural 8 gives 75. The clamp below
            // keeps the result in the range setStretch accepts.
            int stretch = static_cast<int>(std::lround(100.0 * spec.width / natural));
            f.setStretch(std::clamp(stretch, 1, 4000));
        }
    }
    cache.emplace(key, f);
    return f;
}

namespace {

// Corners in either order, as an inclusive QRect.
QRect spanOf(int x1, int y1, int x2, int y2) {
    // Both corners belong to the rectangle: x from 5 to 1 gives left 1 and width 5, and equal
    // corners give one pixel.
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2), std::max(y1, y2)));
}

}  // namespace

// ---- the drawing steps, on any painter --------------------------------------------------------

namespace {

void stepFillRect(QPainter& p, int x1, int y1, int x2, int y2, Rgb colour) {
    p.fillRect(spanOf(x1, y1, x2, y2), toQColor(colour));
}

void stepOutlineRect(QPainter& p, int x1, int y1, int x2, int y2, int lineWidth, Rgb colour) {
    // Each side is a band lineWidth pixels thick centred on the side, so a width of 1 colours
    // exactly the border pixels of the rectangle.
    QRect r = spanOf(x1, y1, x2, y2);
    int w = std::max(1, lineWidth);
    // With the border pixel itself, out and in add up to w: width 4 gives 1 outside, 2 inside and
    // the border; width 1 gives 0 and 0.
    int out = (w - 1) / 2, in = w / 2;
    QColor c = toQColor(colour);
    auto band = [&](int ax, int ay, int bx, int by) {
        p.fillRect(QRect(QPoint(ax, ay), QPoint(bx, by)), c);
    };
    band(r.left() - out, r.top() - out, r.right() + out, r.top() + in);        // top
    band(r.left() - out, r.bottom() - in, r.right() + out, r.bottom() + out);  // bottom
    band(r.left() - out, r.top() - out, r.left() + in, r.bottom() + out);      // left
    band(r.right() - in, r.top() - out, r.right() + out, r.bottom() + out);    // right
}

void stepFillEllipse(QPainter& p, int cx, int cy, int rx, int ry, Rgb colour) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(toQColor(colour));
    // The half pixel moves the centre from the pixel's top left corner to its middle, so the
    // ellipse lies evenly around pixel (cx, cy).
    p.drawEllipse(QPointF(cx + 0.5, cy + 0.5), std::abs(rx), std::abs(ry));
}

void stepOutlineEllipse(QPainter& p, int cx, int cy, int rx, int ry, int lineWidth, Rgb colour) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(toQColor(colour), std::max(1, lineWidth)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cx + 0.5, cy + 0.5), std::abs(rx), std::abs(ry));
}

void stepLine(QPainter& p, int x1, int y1, int x2, int y2, int width, Rgb colour) {
    // A flat cap ends the line at its end points; the default square cap would lengthen a thick
    // line by half its width at each end.
    p.setPen(QPen(toQColor(colour), std::max(1, width), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(x1, y1, x2, y2);
}

void stepText(QPainter& p, int x, int y, const QString& s, const QFont& font, Rgb colour) {
    p.setFont(font);
    p.setPen(toQColor(colour));
    p.drawText(QPoint(x, y), s);  // a point gives the left end of the baseline
}

}  // namespace

// ---- ImageCanvas -----------------------------------------------------------------------------

void ImageCanvas::fillRect(int x1, int y1, int x2, int y2, Rgb colour) {
    if (!drawable()) return;
    // A painter for this call alone: pen, brush and render hints cannot leak into the next call,
    // and painting on the image has ended on return.
    QPainter p(image_);
    stepFillRect(p, x1, y1, x2, y2, colour);
}

void ImageCanvas::outlineRect(int x1, int y1, int x2, int y2, Rgb colour) {
    if (!drawable()) return;
    QPainter p(image_);
    stepOutlineRect(p, x1, y1, x2, y2, lineWidth_, colour);
}

void ImageCanvas::fillEllipse(int cx, int cy, int rx, int ry, Rgb colour) {
    if (!drawable()) return;
    QPainter p(image_);
    stepFillEllipse(p, cx, cy, rx, ry, colour);
}

void ImageCanvas::outlineEllipse(int cx, int cy, int rx, int ry, Rgb colour) {
    if (!drawable()) return;
    QPainter p(image_);
    stepOutlineEllipse(p, cx, cy, rx, ry, lineWidth_, colour);
}

// Applies to later outlines only; line() takes its own width.
void ImageCanvas::setLineWidth(int width) { lineWidth_ = std::max(1, width); }

void ImageCanvas::line(int x1, int y1, int x2, int y2, int width, Rgb colour) {
    if (!drawable()) return;
    QPainter p(image_);
    stepLine(p, x1, y1, x2, y2, width, colour);
}

void ImageCanvas::text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour) {
    if (!drawable() || s.empty()) return;
    QPainter p(image_);
    stepText(p, x, y, toQString(s), fontFor(font), colour);
}

int ImageCanvas::textWidth(const std::string& s, const FontSpec& font) {
    // Needs no image, so text can be measured before a target is set. It uses the same font and
    // conversion as text(), so the width matches what is drawn.
    return QFontMetrics(fontFor(font)).horizontalAdvance(toQString(s));
}

void ImageCanvas::image(const std::string& resource, int x, int y) {
    if (!drawable()) return;
    QPainter p(image_);
    // False also for a damaged picture, whose whole part may already be drawn; the ordinary image,
    // if there is one, then goes over it.
    if (drawPackedPicture(p, resource, x, y)) return;
    const QImage& img = imageResource(resource);
    if (!img.isNull()) p.drawImage(QPoint(x, y), img);
}

bool ImageCanvas::hasImage(const std::string& resource) { return hasPackedPicture(resource); }

void ImageCanvas::makeVisible() { showNow(view_); }

// ---- RecordedCanvas --------------------------------------------------------------------------

void RecordedCanvas::keep(std::function<void(QPainter&)> step) {
    steps_.push_back(std::move(step));
    // Only asks for a later paint, so a run of steps need not repaint the view each time.
    if (view_) view_->update();
}

void RecordedCanvas::fillRect(int x1, int y1, int x2, int y2, Rgb colour) {
    // Must come before keep(), which makes the list non-empty. If another step came first,
    // firstFill_ stays empty and firstStepFills() answers false.
    if (steps_.empty()) firstFill_ = spanOf(x1, y1, x2, y2);
    keep([=](QPainter& p) { stepFillRect(p, x1, y1, x2, y2, colour); });
}

void RecordedCanvas::outlineRect(int x1, int y1, int x2, int y2, Rgb colour) {
    // A local copy, because [=] would capture this and read lineWidth_ at playback, giving every
    // outline the last width set.
    const int w = lineWidth_;
    keep([=](QPainter& p) { stepOutlineRect(p, x1, y1, x2, y2, w, colour); });
}

void RecordedCanvas::fillEllipse(int cx, int cy, int rx, int ry, Rgb colour) {
    keep([=](QPainter& p) { stepFillEllipse(p, cx, cy, rx, ry, colour); });
}

void RecordedCanvas::outlineEllipse(int cx, int cy, int rx, int ry, Rgb colour) {
    const int w = lineWidth_;
    keep([=](QPainter& p) { stepOutlineEllipse(p, cx, cy, rx, ry, w, colour); });
}

void RecordedCanvas::setLineWidth(int width) { lineWidth_ = std::max(1, width); }

void RecordedCanvas::line(int x1, int y1, int x2, int y2, int width, Rgb colour) {
    keep([=](QPainter& p) { stepLine(p, x1, y1, x2, y2, width, colour); });
}

void RecordedCanvas::text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour) {
    if (s.empty()) return;
    // The step owns its converted text and its font, so it outlives the caller's string and
    // playback repeats neither the conversion nor the font lookup.
    keep([x, y, t = toQString(s), f = fontFor(font), colour](QPainter& p) {
        stepText(p, x, y, t, f, colour);
    });
}

int RecordedCanvas::textWidth(const std::string& s, const FontSpec& font) {
    return QFontMetrics(fontFor(font)).horizontalAdvance(toQString(s));
}

void RecordedCanvas::image(const std::string& resource, int x, int y) {
    // A picture kept packed is unpacked band by band whenever it is drawn, so no decoded copy
    // is held; another picture is decoded once and shared with the cache.
    if (hasPackedPicture(resource)) {
        keep([x, y, resource](QPainter& p) { drawPackedPicture(p, resource, x, y); });
        return;
    }
    const QImage& img = imageResource(resource);
    if (img.isNull()) return;
    keep([x, y, img](QPainter& p) { p.drawImage(QPoint(x, y), img); });
}

bool RecordedCanvas::hasImage(const std::string& resource) { return hasPackedPicture(resource); }

void RecordedCanvas::makeVisible() { showNow(view_); }

void RecordedCanvas::play(QPainter& p) const {
    for (const auto& step : steps_) {
        // Steps set pen, brush, font and antialiasing without resetting them; without the save and
        // restore, a line after an ellipse would come out antialiased.
        p.save();
        step(p);
        p.restore();
    }
}

// The reference stays valid while other pictures are added, since a std::map does not move its
// entries.
const QImage& imageResource(const std::string& name) {
    static auto& cache = *new std::map<std::string, QImage>;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    QImage img;
    for (const char* ext : {".png", ".bmp"}) {
        QString path = QStringLiteral(":/images/") + toQString(name) + QLatin1String(ext);
        // A .png that exists but does not load leaves img null, and the .bmp is tried next.
        if (QFile::exists(path) && img.load(path)) break;
    }
    // A null image is stored as well, so a missing name is looked up only once.
    return cache.emplace(name, std::move(img)).first->second;
}

void showNow(QWidget* w) {
    if (!w || !w->isVisible()) return;
    w->repaint();
    // Timers and other posted events may still run in here, so a caller must be ready for their
    // handlers to act before this returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tc::qt
