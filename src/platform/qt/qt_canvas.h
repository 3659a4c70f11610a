// Drawing for the Qt program: a Canvas on a QImage, the fonts the game names, and text
// conversion. A graphics region is a QImage painted by the game and shown by a widget.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>
#include <string>
#include <tuple>

#include "platform/platform.h"

namespace tc::qt {

// Game texts come as UTF-8; a text that is not valid UTF-8 (an old Windows file) is read as
// Latin-1 so that no character is lost.
QString toQString(const std::string& s);
std::string fromQString(const QString& s);

inline QColor toQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// The family that stands in for a face the game names: "arial" and "Courier New" resolve to
// their metric-compatible Liberation faces, "verdana" to DejaVu Sans. Other names pass through.
QString familyFor(const std::string& face);

// The QFont for a face with a pixel height and character width. The width is reached by
// stretching the face against its natural average character width at that height.
QFont fontFor(const FontSpec& spec);

// A Canvas on a QImage. The image belongs to whoever made the canvas; a canvas without an
// image (or with a null one) ignores drawing. makeVisible repaints the view at once.
class ImageCanvas : public Canvas {
public:
    ImageCanvas() = default;
    explicit ImageCanvas(QImage* image, QWidget* view = nullptr) : image_(image), view_(view) {}

    void setTarget(QImage* image, QWidget* view) {
        image_ = image;
        view_ = view;
    }
    QImage* image() const { return image_; }

    void fillRect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void outlineRect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void fillEllipse(int cx, int cy, int rx, int ry, Rgb colour) override;
    void outlineEllipse(int cx, int cy, int rx, int ry, Rgb colour) override;
    void setLineWidth(int width) override;
    void line(int x1, int y1, int x2, int y2, int width, Rgb colour) override;
    void text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour) override;
    int textWidth(const std::string& s, const FontSpec& font) override;
    void image(const std::string& resource, int x, int y) override;
    bool hasImage(const std::string& resource) override;
    void makeVisible() override;

private:
    bool drawable() const { return image_ && !image_->isNull(); }

    QImage* image_ = nullptr;
    QWidget* view_ = nullptr;
    int lineWidth_ = 1;
};

// A Canvas that keeps what is drawn as drawing steps, played back whenever its view paints: a
// graphics region painted once, before its window shows, needs no picture of its own (a
// full-screen one would hold several megabytes).
class RecordedCanvas : public Canvas {
public:
    explicit RecordedCanvas(QWidget* view = nullptr) : view_(view) {}

    void fillRect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void outlineRect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void fillEllipse(int cx, int cy, int rx, int ry, Rgb colour) override;
    void outlineEllipse(int cx, int cy, int rx, int ry, Rgb colour) override;
    void setLineWidth(int width) override;
    void line(int x1, int y1, int x2, int y2, int width, Rgb colour) override;
    void text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour) override;
    int textWidth(const std::string& s, const FontSpec& font) override;
    void image(const std::string& resource, int x, int y) override;
    bool hasImage(const std::string& resource) override;
    void makeVisible() override;

    // Draws every step so far, in order, each with the painter as it was given.
    void play(QPainter& p) const;
    // Whether the first step fills all of rect (opaque, as every colour here is): what lay
    // there before is drawn over anyway.
    bool firstStepFills(const QRect& rect) const { return !steps_.empty() && firstFill_.contains(rect); }

private:
    void keep(std::function<void(QPainter&)> step);
    std::vector<std::function<void(QPainter&)>> steps_;
    QRect firstFill_;
    QWidget* view_ = nullptr;
    int lineWidth_ = 1;
};

// An image resource by name: ":/images/<NAME>.png", else ".bmp". A null image when neither
// exists. Loaded once.
const QImage& imageResource(const std::string& name);

// Repaints a widget now and lets the window system show it, without handling user input:
// clicks made meanwhile wait for the next event loop.
void showNow(QWidget* w);

}  // namespace tc::qt
