// An archived game replayed unseen: the same game loop as a shown replay, on a platform that
// draws nothing, plays nothing and answers every window by closing it. What the game passes
// through is reported to an observer, event by event. The running program's state, its
// platform and its observers are all given back afterwards: a silent replay leaves no trace.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tc {

// When the observer is called: before each event of the game loop (the state is what the
// previous event left), at the end of each play (before downs and possession move on), and
// once at the end of the game.
enum class ReplayStep { Event, EndOfPlay, EndOfGame };

struct ReplayOutcome {
    bool ok = false;       // the game replayed to the end of its records without a fault
    int play = 0;          // play at which the replay stopped (0: before the first play)
    std::string problem;   // the replay's own message when not ok
    bool noPlays = false;  // the record holds no completed play: there is nothing to replay
};

// Replays the archived game called name (as listed) without showing anything. The observer
// reads GLOBAL and the two record files (gameRecord(), drawLog()) when it is called.
ReplayOutcome replaySilently(const std::string& name,
                             const std::function<void(ReplayStep)>& observer = {});
// The same for the game in "new game/" (the game just finished, archived or not).
ReplayOutcome replayCurrentGameSilently(const std::function<void(ReplayStep)>& observer = {});
// The same for a game's two files wherever they are. With tally, the replay counts the box
// score as live play does (the observer reads it at the end).
ReplayOutcome replayFilesSilently(const std::string& recordPath, const std::string& drawPath,
                                  bool tally, const std::function<void(ReplayStep)>& observer = {});
// Either of the two: the archived game called name, or the current game.
ReplayOutcome replaySilently(const std::string& name, bool currentGame,
                             const std::function<void(ReplayStep)>& observer);

// A platform for work without a screen: no drawing, no sound, every window closed at once
// (its lines are kept), a clock that runs fast so that no pause waits.
class SilentPlatform : public Platform {
public:
    struct Shown {
        std::string caption;
        std::vector<std::string> lines;
    };
    std::vector<Shown> windows;

    int screenWidth() override { return 1920; }
    int screenHeight() override { return 1080; }
    void showModal(const Window& window) override;
    void openFieldWindow(int, Rgb) override {}
    void closeFieldWindow() override {}
    Canvas& fieldCanvas() override { return canvas_; }
    void fieldEvent(const std::vector<Item>&, const std::function<bool(int, int, int)>&) override {}
    void playSound(const std::string&) override {}
    double processorTime() override { return clock_ += 1000.0; }
    double uniform() override { return 0.5; }
    void seedFromTime() override {}

private:
    class NullCanvas : public Canvas {
    public:
        void fillRect(int, int, int, int, Rgb) override {}
        void outlineRect(int, int, int, int, Rgb) override {}
        void fillEllipse(int, int, int, int, Rgb) override {}
        void outlineEllipse(int, int, int, int, Rgb) override {}
        void setLineWidth(int) override {}
        void line(int, int, int, int, int, Rgb) override {}
        void text(int, int, const std::string&, const FontSpec&, Rgb) override {}
        int textWidth(const std::string& s, const FontSpec& f) override {
            return static_cast<int>(s.size()) * (f.width > 0 ? f.width : f.height / 2);
        }
        void image(const std::string&, int, int) override {}
        void makeVisible() override {}
    };
    NullCanvas canvas_;
    double clock_ = 0.0;
};

}  // namespace tc
