// The Qt program's sounds, in a module of their own that the program loads when the first
// sound is asked for: Qt Multimedia and what it brings along (the sound server's client, the
// codecs) stay out of the program's start. One QSoundEffect per sound, loaded once.
#include <QEventLoop>
#include <QSoundEffect>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::string, std::unique_ptr<QSoundEffect>>& effects() {
    static auto* all = new std::map<std::string, std::unique_ptr<QSoundEffect>>;
    return *all;
}

}  // namespace

// Plays the sound resource at url ("qrc:/sounds/WHISTLE.wav"); the first time, loads it.
extern "C" Q_DECL_EXPORT void turfclash_play_sound(const char* url) {
    try {
        auto& all = effects();
        auto it = all.find(url);
        if (it == all.end()) {
            auto effect = std::make_unique<QSoundEffect>();
            effect->setSource(QUrl(QString::fromUtf8(url)));
            // The sound is decoded on Qt's loader thread. A program that ends while a decode
            // is under way never ends (Qt's sample cache waits at exit for a thread that waits
            // for it), so the first play waits, a few milliseconds, until it is loaded.
            if (effect->status() == QSoundEffect::Loading) {
                QEventLoop loop;
                QObject::connect(effect.get(), &QSoundEffect::statusChanged, &loop, [&loop, &effect] {
                    if (effect->status() != QSoundEffect::Loading) loop.quit();
                });
                QTimer::singleShot(2000, &loop, &QEventLoop::quit);
                if (effect->status() == QSoundEffect::Loading) loop.exec();
            }
            it = all.emplace(url, std::move(effect)).first;
        }
        it->second->play();
    } catch (...) {
    }
}

// Lets every sound go, while the application still stands.
extern "C" Q_DECL_EXPORT void turfclash_release_sounds() { effects().clear(); }
