// The yardstick of start-up: a bare Qt program that opens one full-screen window and waits.
// bench/startup.sh runs it beside TURFCLASH and compares their memory and processor time
// until the first window shows.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window"));
    // Without a window manager (Xvfb) full screen is only a wish: the size is set as well, as
    // TURFCLASH sets its own.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.showFullScreen();
    return QApplication::exec();
}
