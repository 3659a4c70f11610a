// The Qt program's sounds, in a module of their own that the program loads when the first
// sound is asked for: Qt Multimedia and what it brings along (the sound server's client, the
// codecs) stay out of the program's start. One QSoundEffect per sound, loaded once.
#include <QSoundEffect>
#include <QString>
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
            it = all.emplace(url, std::move(effect)).first;
        }
        it->second->play();
    } catch (...) {
    }
}

// Lets every sound go, while the application still stands.
extern "C" Q_DECL_EXPORT void turfclash_release_sounds() { effects().clear(); }
