// Window descriptions made real: the items of a window (text, buttons, fields, lists, radio
// buttons, scrolling text, images, graphics regions) built into Qt widgets and laid out in
// order like lines of text. Modal windows and the field window's control bar share this.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/qt/qt_canvas.h"

class QHBoxLayout;
class QKeyEvent;
class QVBoxLayout;

namespace tc::qt {

// One run of plain text in one font and colour. Blanks are kept as given, trailing ones too,
// since the game spaces its lines with them.
class TextRun : public QWidget {
    Q_OBJECT

public:
    TextRun(const QString& text, const QFont& font, QColor colour, QWidget* parent = nullptr);
    QString text() const { return text_; }
    QColor colour() const { return colour_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QColor colour_;
};

// A button as wide as its label needs: the bars hold many small buttons on one line.
class ItemButton : public QPushButton {
    Q_OBJECT

public:
    ItemButton(const QString& label, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // A button the game gives a colour is painted flat in exactly that colour.
    void setFlatColour(QColor c) { flat_ = c; update(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor flat_;
    // The size last measured, with the label and font it was measured for: a layout asks
    // again and again, and measuring shapes the label each time.
    mutable QSize measured_;
    mutable QString measuredText_;
    mutable QFont measuredFont_;
};

// A graphics region: a QImage shown as it is, drawn through its canvas; mouse presses are
// handed on in region pixels with the button state 1 (left) or 2 (right).
class GraphicsRegion : public QWidget {
    Q_OBJECT

public:
    // What the region keeps of its drawing: a picture of its own (the field, drawn again and
    // again), or only the drawing steps, played back when it paints (a window's region painted
    // once before it shows: no picture of the region's size to hold).
    enum class Keeps { Picture, Steps };
    GraphicsRegion(int width, int height, QColor background, QWidget* parent = nullptr,
                   Keeps keeps = Keeps::Picture);
    // The picture (null when the region keeps steps).
    QImage& image() { return image_; }
    ImageCanvas& canvas() { return canvas_; }
    // The canvas the region is drawn through, whichever it keeps.
    Canvas& paintCanvas();
    // A new size: the picture is cleared to the background.
    void reset(int width, int height, QColor background);
    std::function<void(int x, int y, int button)> onPress;

    QSize sizeHint() const override { return size_; }
    QSize minimumSizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    Keeps keeps_ = Keeps::Picture;
    QSize size_;
    QColor background_;
    QImage image_;
    ImageCanvas canvas_;
    RecordedCanvas steps_{this};
};

// Builds the items of one window into a widget and runs their buttons and handlers. The
// window that holds the widget gives `close`, which ends its wait; once it has been asked
// (or finish() was called) further presses are ignored, so one wait ends on exactly one event.
class ItemLayout {
public:
    // scale: every font of the window at this share of its size (a window scaled to fit a
    // small screen).
    ItemLayout(QWidget* body, QColor background, std::function<void()> close, double scale = 1.0);
    ~ItemLayout();
    ItemLayout(const ItemLayout&) = delete;
    ItemLayout& operator=(const ItemLayout&) = delete;

    void build(const std::vector<Item>& items);

    // Editable fields to their variables; done when the window closes, however it closes.
    void writeBack();
    // Greyed buttons and read-only fields again from their variables, after a callback that
    // left the window open.
    void refresh();
    // Ends the wait as a closing callback does: fields written back, then `close`.
    void close() { closeNow(); }
    // The wait is over: nothing more is run.
    void finish() { closed_ = true; }
    bool closed() const { return closed_; }

    // The button of a message window whose only button is "OK"; null otherwise.
    QPushButton* okButton() const { return okButton_; }
    // Presses the button a key stands for ("Enter", "Q", "5", "=", ...; platform/keys.h), as a
    // click does. False when no button answers the key, or it is greyed.
    bool pressKey(const std::string& key);
    // Presses the button that leaves the window (platform/keys.h), as Escape does in a
    // window; false when it has none, or it is greyed.
    bool pressEscape();
    // The field that starts with the focus (an editable text field that selects all), or null.
    QWidget* firstFocus() const { return firstFocus_; }
    // An exception thrown by a callback: the window closed, the waiter rethrows it.
    std::exception_ptr failure() const { return failure_; }

    // The standard font of the window layer and its pixel height.
    static QFont standardFont();

private:
    struct Line;
    void startLine();
    void finishLine(bool blankWhenEmpty);
    void add(QWidget* w);
    void addText(const std::string& text);
    void addButton(const Item& item, bool okOnly);
    void addField(const Item& item);
    void addListBox(const Item& item);
    void addRadioGroup(const Item& item);
    void addToggle(const Item& item);
    void addScrollText(const Item& item);
    void addImage(const Item& item);
    void addGraphics(const Item& item);
    void addNote(const Item& item);
    void setFont(const Item& item);
    // Runs a callback; true when the window is to close.
    bool run(const std::function<bool()>& callback);
    void closeNow();

    QWidget* body_;
    QColor background_;
    std::function<void()> close_;
    double scale_ = 1.0;
    QVBoxLayout* column_ = nullptr;
    std::unique_ptr<Line> line_;
    QFont font_;
    QColor textColour_{0, 0, 0};
    bool closed_ = false;
    QPushButton* okButton_ = nullptr;
    std::exception_ptr failure_;
    std::vector<std::function<void()>> writeBacks_;
    std::vector<std::function<void()>> refreshers_;
    // Undone when the layout goes: the widgets of a control bar outlive the wait that built them.
    std::vector<QMetaObject::Connection> connections_;
    std::vector<QPointer<GraphicsRegion>> regions_;
    // The buttons in order, for the keys.
    std::vector<KeyButton> keyButtons_;
    std::vector<QPointer<ItemButton>> buttons_;
    QPointer<QWidget> firstFocus_;
};

// The name of a key as platform/keys.h names it: "Enter", "Escape", or the one character it
// types; "" for a key with Ctrl or Alt, or one that types nothing.
std::string keyName(const QKeyEvent* e);

// Pixel margins of text lines inside a window.
constexpr int kLinePad = 6;

}  // namespace tc::qt
