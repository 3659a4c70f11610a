// The real program's platform: Qt 6 Widgets for the screen, windows, drawing and mouse, Qt 6
// Multimedia for sound. Modal windows are QDialogs built from their descriptions; the field
// window is one full-screen widget kept for the whole game, a QImage-backed graphics region
// above the control bar; every wait is a nested event loop, so waiting costs no processor time.
#pragma once

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "platform/platform.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/window_items.h"


namespace tc::qt {

// Where a window goes on a screen: its size (at least its contents' least size) and position
// kept within the screen (a captioned window within the part left free by panels, with room
// for its title bar), and the share of its size its contents must shrink to when even their
// least size does not fit (1: they fit).
struct ScreenFit {
    QRect geometry;
    double scale = 1.0;
};
// wanted: the size asked for; at: the position asked for, -1 centres on the screen.
ScreenFit fitToScreen(QSize wanted, QSize least, QPoint at, QRect screen, QRect available,
                      bool framed);

// A modal window built from its description.
class ModalWindow : public QDialog {
    Q_OBJECT

public:
    ModalWindow(const Window& window, QWidget* parent = nullptr);
    ItemLayout& items() { return *items_; }
    // Size and place it as described: 0 fits the contents, -1 centres on the screen.
    void place(const Window& window);
    // The share of its size the window was built at to fit its screen.
    double scale() const { return scale_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildBody(const Window& window, double scale);
    QWidget* body_ = nullptr;
    double scale_ = 1.0;
    std::unique_ptr<ItemLayout> items_;
    int shadow_ = 0;
    bool escapeCloses_ = false;
    bool* escaped_ = nullptr;
};

// The field window: the graphics region at the top, the control bar below it.
class FieldWindow : public QWidget {
    Q_OBJECT

public:
    FieldWindow();
    GraphicsRegion* region() const { return region_; }
    QWidget* barArea() const { return bar_; }
    void arrange(int regionHeight, QColor background);
    // Keys while a control bar waits: true when the key pressed one of its buttons.
    std::function<bool(const std::string& key)> onKey;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeChildren();
    GraphicsRegion* region_ = nullptr;
    QWidget* bar_ = nullptr;
};

class QtPlatform : public Platform {
public:
    // Needs a QApplication. Sets the look every window shares: the Fusion style and the
    // standard font.
    QtPlatform();
    ~QtPlatform() override;

    int screenWidth() override;
    int screenHeight() override;
    void showModal(const Window& window) override;
    void openFieldWindow(int regionHeight, Rgb background) override;
    void closeFieldWindow() override;
    Canvas& fieldCanvas() override { return fieldCanvas_; }
    void fieldEvent(const std::vector<Item>& bar,
                    const std::function<bool(int x, int y, int button)>& onMouse) override;
    bool fieldEventFor(const std::vector<Item>& bar,
                       const std::function<bool(int x, int y, int button)>& onMouse,
                       double seconds) override;
    bool showModalFor(const Window& window, double seconds) override;
    // The replay's control bar for at most `seconds` (forever when < 0): the event loop runs,
    // so its buttons and keys are read, and the wait ends at the first of them.
    std::string replayPause(const std::vector<Item>& bar, double seconds) override;
    void playSound(const std::string& name) override;
    bool copyText(const std::string& text) override;
    double processorTime() override;
    double uniform() override;
    void seedFromTime() override;
    // Defined in qt_picture.cpp.
    bool savePicture(const std::string& path, int width, int height,
                     const std::function<void(Canvas&)>& paint) override;

    // Called right after a modal window, or the field window with a new control bar, is
    // shown and waiting: tests look at it and drive it from here.
    std::function<void(QWidget*)> onWindowShown;

    // The field window, null before it is first opened.
    FieldWindow* fieldWindow() const { return field_.get(); }

    // The resource a sound name stands for: "hupHup" -> "qrc:/sounds/HUPHUP.wav".
    static QString soundSource(const std::string& name);

private:
    void announce(QWidget* w);
    // The bar and its wait; seconds < 0 waits for an event, otherwise at most that long.
    // True when an event ended the wait.
    bool barWait(const std::vector<Item>& bar,
                 const std::function<bool(int x, int y, int button)>& onMouse, double seconds);

    std::unique_ptr<FieldWindow> field_;
    ImageCanvas fieldCanvas_;
    QPointer<QWidget> barContent_;
    int regionHeight_ = 0;
    bool keysToField_ = false;  // the bar's keys go to the field window, not a focused button
    QColor background_{0, 0, 0};
    std::map<std::string, QString> sounds_;  // name -> resource; empty: no such sound
    double modalHold_ = -1.0;     // the next modal window closes by itself after this long
    bool modalHeldOut_ = false;   // the last held window did
    std::mt19937_64 rng_{20240601};
};

}  // namespace tc::qt
