#include "platform/qt/qt_platform.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QLibrary>
#include <QStyleFactory>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>

namespace tc::qt {

namespace {

QRect screenRect() {
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1920, 1080);
}

void fillWith(QWidget* w, QColor c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

constexpr int kShadow = 5;  // offset of a window's drop shadow, in pixels
// How often a timed bar whose button is held down looks again for its release.
constexpr int HELD_BUTTON_RECHECK_MS = 20;

QLibrary* soundModule();

}  // namespace

// ---- ModalWindow -----------------------------------------------------------------------------

ModalWindow::ModalWindow(const Window& window, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("modalWindow"));
    const WindowStyle& st = window.style;
    Qt::WindowFlags flags = Qt::Dialog;
    if (st.borderless || st.noCaption)
        flags |= Qt::FramelessWindowHint;
    else
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (st.alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setWindowTitle(toQString(window.caption));  // leading blanks are part of the caption
    setModal(true);

    shadow_ = st.dropShadow ? kShadow : 0;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, shadow_, shadow_);
    outer->setSpacing(0);
    buildBody(window, 1.0);
    escapeCloses_ = window.escapeCloses;
    escaped_ = window.escaped;
}

void ModalWindow::buildBody(const Window& window, double scale) {
    if (body_) {
        items_.reset();
        layout()->removeWidget(body_);
        delete body_;
        body_ = nullptr;
    }
    const WindowStyle& st = window.style;
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("body"));
    QColor bg = toQColor(window.background);
    fillWith(frame, bg);
    // A window without caption but with a border keeps a thin edge, so it stands out from
    // what lies behind it.
    if (st.noCaption && !st.borderless) {
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        frame->setLineWidth(1);
    }
    body_ = frame;
    layout()->addWidget(frame);

    items_ = std::make_unique<ItemLayout>(body_, bg, [this] { done(QDialog::Accepted); }, scale);
    items_->build(window.items);
    // A name to replace starts with the focus, so the first key typed goes into it.
    if (QWidget* first = items_->firstFocus()) first->setFocus(Qt::OtherFocusReason);
}

ScreenFit fitToScreen(QSize wanted, QSize least, QPoint at, QRect screen, QRect available,
                      bool framed) {
    // What a window manager adds around a captioned window: a title bar and thin edges. Not
    // known before the window is shown, so a generous share is kept free for it.
    const int titleBar = framed ? 32 : 0;
    const int edge = framed ? 4 : 0;
    const QRect room = framed ? available : screen;
    const int maxW = std::max(1, room.width() - 2 * edge);
    const int maxH = std::max(1, room.height() - titleBar - edge);
    ScreenFit fit;
    if (least.width() > maxW || least.height() > maxH)
        fit.scale = std::min(static_cast<double>(maxW) / least.width(),
                             static_cast<double>(maxH) / least.height());
    const int w = std::max(least.width(), std::min(wanted.width(), maxW));
    const int h = std::max(least.height(), std::min(wanted.height(), maxH));
    int x = at.x() >= 0 ? at.x() : screen.x() + (screen.width() - w) / 2;
    int y = at.y() >= 0 ? at.y() : screen.y() + (screen.height() - h) / 2;
    // Kept on the screen, its top-left corner first.
    x = std::max(room.left(), std::min(x, room.left() + room.width() - w - 2 * edge));
    y = std::max(room.top(), std::min(y, room.top() + room.height() - h - titleBar - edge));
    fit.geometry = QRect(x, y, w, h);
    return fit;
}

void ModalWindow::place(const Window& window) {
    const QRect screen = screenRect();
    QScreen* s = QGuiApplication::primaryScreen();
    const QRect available = s ? s->availableGeometry() : screen;
    const bool framed = !(windowFlags() & Qt::FramelessWindowHint);
    const QPoint at(window.x, window.y);
    ScreenFit fit;
    // Contents too large for the screen are built again at a smaller size, so that every
    // button stays on the screen; a few rounds, since pictures keep their size.
    for (int round = 0;; ++round) {
        layout()->activate();
        QSize least = minimumSizeHint();
        QSize wanted = sizeHint();
        if (window.width > 0) wanted.setWidth(std::max(window.width + shadow_, least.width()));
        if (window.height > 0) wanted.setHeight(std::max(window.height + shadow_, least.height()));
        fit = fitToScreen(wanted, least, at, screen, available, framed);
        if (fit.scale >= 1.0 || round == 3) break;
        scale_ *= std::max(0.25, fit.scale * 0.97);
        buildBody(window, scale_);
    }
    resize(fit.geometry.size());
    move(fit.geometry.topLeft());
}

void ModalWindow::keyPressEvent(QKeyEvent* e) {
    const std::string key = keyName(e);
    if (key == "Escape") {
        if (escapeCloses_) {
            // As the window's own close control: no callback runs, nothing is saved.
            if (escaped_) *escaped_ = true;
            done(QDialog::Rejected);
        } else {
            // The button that leaves the window (Cancel, Return, Exit, No ...), or the "OK"
            // of a message; a window without one closes only through its own controls.
            items_->pressEscape();
        }
        return;
    }
    if (!key.empty() && items_->pressKey(key)) return;
    if (key == "Enter") return;  // no default button: Enter does nothing
    QDialog::keyPressEvent(e);
}

void ModalWindow::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    if (shadow_ == 0) return;
    QPainter p(this);
    p.fillRect(body_->geometry().translated(shadow_, shadow_), Qt::black);
}

void ModalWindow::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (shadow_ == 0) return;
    // The window is the body and its shadow offset down and right; the corners between are
    // not part of it.
    QRect b(0, 0, width() - shadow_, height() - shadow_);
    setMask(QRegion(b).united(QRegion(b.translated(shadow_, shadow_))));
}

// ---- FieldWindow -----------------------------------------------------------------------------

FieldWindow::FieldWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("fieldWindow"));
    setFocusPolicy(Qt::StrongFocus);  // the play-call keys come to the window
    setWindowTitle(QCoreApplication::applicationName());
    region_ = new GraphicsRegion(1, 1, Qt::black, this);
    region_->setObjectName(QStringLiteral("fieldRegion"));
    bar_ = new QWidget(this);
    bar_->setObjectName(QStringLiteral("controlBar"));
    auto* barLayout = new QVBoxLayout(bar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
}

void FieldWindow::arrange(int regionHeight, QColor background) {
    QRect screen = screenRect();
    int h = std::clamp(regionHeight, 1, std::max(1, screen.height()));
    if (region_->image().size() != QSize(screen.width(), h))
        region_->reset(screen.width(), h, background);
    else
        region_->image().fill(background);
    fillWith(this, background);
    fillWith(bar_, background);
    setGeometry(screen);
    placeChildren();
    update();
}

void FieldWindow::placeChildren() {
    // No layout here: a bar wider than the screen must not make the window grow.
    int rh = region_->image().height();
    region_->move(0, 0);
    bar_->setGeometry(0, rh, width(), std::max(0, height() - rh));
}

void FieldWindow::keyPressEvent(QKeyEvent* e) {
    const std::string key = e->key() == Qt::Key_Right ? std::string("Right") : keyName(e);
    if (!key.empty() && onKey && onKey(key)) return;
    QWidget::keyPressEvent(e);
}

void FieldWindow::closeEvent(QCloseEvent* e) {
    e->ignore();  // kept for the whole game; the game closes it itself
}

void FieldWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeChildren();
}

// ---- QtPlatform ------------------------------------------------------------------------------

QtPlatform::QtPlatform() {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    // The window layer's standard font, against which the windows give relative text sizes.
    QFont standard(QStringLiteral("Liberation Sans"));
    standard.setPixelSize(13);
    QApplication::setFont(standard);
}

QtPlatform::~QtPlatform() {
    // The sounds go while the application still stands.
    if (QLibrary* module = sounds_.empty() ? nullptr : soundModule())
        if (auto release = reinterpret_cast<void (*)()>(module->resolve("turfclash_release_sounds")))
            release();
}

int QtPlatform::screenWidth() { return screenRect().width(); }

int QtPlatform::screenHeight() { return screenRect().height(); }

void QtPlatform::announce(QWidget* w) {
    if (!onWindowShown) return;
    QTimer::singleShot(0, w, [this, w] {
        try {
            if (onWindowShown) onWindowShown(w);
        } catch (...) {
        }
    });
}

void QtPlatform::showModal(const Window& window) {
    const double hold = modalHold_;  // this window's alone, not those its buttons open
    modalHold_ = -1.0;
    std::exception_ptr failure;
    try {
        QWidget* parent = field_ && field_->isVisible() ? field_.get() : nullptr;
        ModalWindow dlg(window, parent);
        failure = dlg.items().failure();  // a paint function that threw: nothing to show
        if (!failure) {
            dlg.place(window);
            announce(&dlg);
            if (hold >= 0)
                QTimer::singleShot(static_cast<int>(hold * 1000.0), &dlg, [this, &dlg] {
                    modalHeldOut_ = true;
                    dlg.reject();
                });
            dlg.exec();
            // Closed with the window's own control: the fields still keep what was typed.
            if (!dlg.items().closed()) dlg.items().writeBack();
            dlg.items().finish();
            failure = dlg.items().failure();
        }
    } catch (...) {
        // A failure of the window layer itself shows nothing and stops nothing.
    }
    if (failure) std::rethrow_exception(failure);  // the game's own callback threw
}

bool QtPlatform::showModalFor(const Window& window, double seconds) {
    modalHold_ = seconds < 0 ? 0.0 : seconds;
    modalHeldOut_ = false;
    showModal(window);
    return !modalHeldOut_;
}

void QtPlatform::openFieldWindow(int regionHeight, Rgb background) {
    try {
        if (!field_) field_ = std::make_unique<FieldWindow>();
        regionHeight_ = regionHeight;
        background_ = toQColor(background);
        field_->arrange(regionHeight, background_);
        fieldCanvas_.setTarget(&field_->region()->image(), field_->region());
        if (!field_->isVisible()) {
            field_->showFullScreen();
            field_->activateWindow();
        }
    } catch (...) {
    }
}

void QtPlatform::closeFieldWindow() {
    if (field_) field_->hide();
}

void QtPlatform::fieldEvent(const std::vector<Item>& bar,
                            const std::function<bool(int, int, int)>& onMouse) {
    barWait(bar, onMouse, -1.0);
}

bool QtPlatform::fieldEventFor(const std::vector<Item>& bar,
                               const std::function<bool(int, int, int)>& onMouse,
                               double seconds) {
    return barWait(bar, onMouse, seconds < 0 ? 0.0 : seconds);
}

bool QtPlatform::barWait(const std::vector<Item>& bar,
                         const std::function<bool(int, int, int)>& onMouse, double seconds) {
    bool timedOut = false;
    std::exception_ptr failure;
    try {
        if (!field_ || !field_->isVisible())
            openFieldWindow(regionHeight_ > 0 ? regionHeight_ : screenHeight() - 80,
                            Rgb{background_.red(), background_.green(), background_.blue()});
        if (!field_) return false;

        // The old bar goes; a callback of it may still be on the stack, so it goes later.
        if (barContent_) {
            barContent_->hide();
            barContent_->setParent(nullptr);
            barContent_->deleteLater();
        }
        auto* content = new QWidget(field_->barArea());
        barContent_ = content;
        field_->barArea()->layout()->addWidget(content);

        QEventLoop loop;
        ItemLayout items(content, background_, [&loop] { loop.exit(); });
        items.build(bar);
        content->show();
        failure = items.failure();  // a paint function that threw: no wait
        if (!failure) {
            GraphicsRegion* region = field_->region();
            region->onPress = [&](int x, int y, int button) {
                if (items.closed()) return;
                bool close = false;
                try {
                    close = onMouse && onMouse(x, y, button);
                } catch (...) {
                    failure = std::current_exception();
                    close = true;
                }
                if (close)
                    items.close();
                else
                    items.refresh();
            };
            field_->onKey = [&items](const std::string& key) { return items.pressKey(key); };
            // Keys go to the field window unless a widget of it holds the focus.
            QWidget* focus = QApplication::focusWidget();
            if (!focus || focus->window() != field_.get() || keysToField_)
                field_->setFocus(Qt::OtherFocusReason);
            announce(field_.get());
            // A timed bar is often built again at once (a wait in slices). A button held down
            // when the time is up keeps this bar until it is let go, so that a click whose
            // press and release would fall on two bars is not lost.
            QTimer timer;
            if (seconds >= 0) {
                timer.setSingleShot(true);
                QObject::connect(&timer, &QTimer::timeout, &loop, [&loop, &timedOut, &timer, content] {
                    for (const QAbstractButton* b : content->findChildren<QAbstractButton*>()) {
                        if (b->isDown()) {
                            timer.start(HELD_BUTTON_RECHECK_MS);
                            return;
                        }
                    }
                    timedOut = true;
                    loop.exit();
                });
                timer.start(static_cast<int>(seconds * 1000.0));
            }
            loop.exec();
            timer.stop();
            field_->onKey = nullptr;
            region->onPress = nullptr;
            items.finish();
            if (!failure) failure = items.failure();
        }
    } catch (...) {
        // A failure of the window layer itself: the wait just ends.
    }
    if (failure) std::rethrow_exception(failure);
    return !timedOut;
}

std::string QtPlatform::replayPause(const std::vector<Item>& bar, double seconds) {
    // Space must reach the bar's keys rather than click a button left with the focus.
    keysToField_ = true;
    try {
        barWait(bar, nullptr, seconds < 0 ? -1.0 : seconds);
    } catch (...) {
        keysToField_ = false;
        throw;
    }
    keysToField_ = false;
    return {};
}

QString QtPlatform::soundSource(const std::string& name) {
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return QStringLiteral("qrc:/sounds/") + toQString(upper) + QStringLiteral(".wav");
}

namespace {

using PlaySound = void (*)(const char* url);

// The sound module, loaded at the first sound: beside the program, where an installation
// puts it, or where this build made it. Null when none loads: the game is then silent.
QLibrary* soundModule() {
    static QLibrary* module = [] {
        const QString dir = QCoreApplication::applicationDirPath();
        const QString candidates[] = {
            dir + QStringLiteral("/libturfclash_sound.so"),
            dir + QStringLiteral("/../lib/turfclash/libturfclash_sound.so"),
#ifdef TURFCLASH_SOUND_MODULE
            QStringLiteral(TURFCLASH_SOUND_MODULE),
#endif
        };
        for (const QString& path : candidates) {
            if (!QFile::exists(path)) continue;
            auto* lib = new QLibrary(path);
            if (lib->load()) return lib;
            delete lib;
        }
        return static_cast<QLibrary*>(nullptr);
    }();
    return module;
}

}  // namespace

bool QtPlatform::copyText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(QString::fromStdString(text));
    return true;
}

void QtPlatform::playSound(const std::string& name) {
    try {
        auto it = sounds_.find(name);
        if (it == sounds_.end()) {
            // A missing sound stays silent, and is not looked for again.
            QUrl url(soundSource(name));
            QString source = QFile::exists(QLatin1Char(':') + url.path()) ? url.toString() : QString();
            it = sounds_.emplace(name, source).first;
        }
        if (it->second.isEmpty()) return;
        QLibrary* module = soundModule();
        if (!module) return;
        static auto play = reinterpret_cast<PlaySound>(module->resolve("turfclash_play_sound"));
        if (play) play(it->second.toUtf8().constData());
    } catch (...) {
    }
}

double QtPlatform::processorTime() {
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0) return 0.0;
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double QtPlatform::uniform() {
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    double u = dist(rng_);
    // The distribution may round up to 1 itself; the game's tables expect values below 1.
    return u < 1.0 ? u : std::nextafter(1.0, 0.0);
}

void QtPlatform::seedFromTime() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    std::seed_seq seq{static_cast<std::uint32_t>(ns), static_cast<std::uint32_t>(ns >> 32)};
    rng_.seed(seq);
}

}  // namespace tc::qt
