/*
 * Keeps the state of the replay's controls and turns each pause of a shown replay into a wait that
 * also reads the control bar. Pauses enter through replayWait and drawn actions through
 * replayActionShown. Both ask the platform, which answers with a control word or leaves one in
 * pressed through a button, and applyReplayControl then changes the state. The end of a skip is
 * noticed only by comparing play numbers, so updateSkip has to run before the state is relied on.
 */
#include "display/replay_control.h"

#include <algorithm>

#include "display/items.h"
#include "state/global.h"

namespace tc {

namespace {

constexpr int SPEEDS = 6;
// Index of 1x in the two tables below, which must stay in step with each other and with SPEEDS.
constexpr int NORMAL = 2;
// Pause length per second of the 1x replay; 0: no pause at all.
constexpr double SCALE[SPEEDS] = {4.0, 2.0, 1.0, 0.5, 0.25, 0.0};
const char* const SPEED_WORD[SPEEDS] = {"0.25", "0.5", "1", "2", "4", "instant"};

ReplayControlState state;
// The control a bar button chose (its callback runs inside the platform's wait).
std::string pressed;
// Greyed flags of the bar's buttons, which keep pointers to them.
bool slowestReached = false;
bool fastestReached = false;

// Next Play ends when the play number moves on.
void updateSkip() {
    if (!state.skipping || GLOBAL.playNumber == state.skipPlay) return;
    state.skipping = false;
    if (state.pauseAfterSkip) state.paused = true;
    state.pauseAfterSkip = false;
}

// A control returned by the platform wins over a button's; pressed is emptied either way, so no
// choice is applied twice.
void take(std::string control) {
    if (control.empty()) control = pressed;
    pressed.clear();
    if (!control.empty()) applyReplayControl(control);
}

// The callback keeps the bare pointer, so control must outlive the bar; the string literals passed
// below do.
std::function<bool()> choose(const char* control) {
    return [control] {
        pressed = control;
        return true;
    };
}

// Each pass builds the bar anew, so a speed change made while paused shows at once. Slower and
// Faster leave paused set and the loop asks again; Resume, Step and Next Play clear it and end the
// loop.
void holdWhilePaused() {
    while (state.paused) {
        pressed.clear();
        std::string control = platform().replayPause(replayControlBar(), -1.0);
        if (control.empty()) control = pressed;
        pressed.clear();
        // A platform with nobody to answer goes on rather than wait forever.
        if (control.empty()) {
            state.paused = false;
            break;
        }
        applyReplayControl(control);
        updateSkip();
    }
}

}  // namespace

void resetReplayControl() {
    state = ReplayControlState{};
    pressed.clear();
}

const ReplayControlState& replayControlState() { return state; }

void restoreReplayControl(const ReplayControlState& saved) {
    state = saved;
    pressed.clear();
}

std::string replaySpeedText() {
    return state.speed == SPEEDS - 1 ? "instant" : std::string(SPEED_WORD[state.speed]) + "x";
}

bool applyReplayControl(const std::string& control) {
    if (control == "pause") {
        state.paused = true;
        state.stepping = false;
    } else if (control == "resume") {
        // Clearing pauseAfterSkip too means that a Resume during a skip lets the next play run on.
        state.paused = state.stepping = state.pauseAfterSkip = false;
    } else if (control == "step") {
        state.paused = false;
        state.stepping = true;
    } else if (control == "slower") {
        if (state.speed > 0) --state.speed;
    } else if (control == "faster") {
        if (state.speed < SPEEDS - 1) ++state.speed;
    } else if (control == "next") {
        // Must be read before the next line clears both flags. Pressed while paused in play 7, it
        // stores skipPlay 7, and updateSkip pauses again once the play number is 8.
        state.pauseAfterSkip = state.paused || state.stepping;
        state.paused = state.stepping = false;
        state.skipping = true;
        state.skipPlay = GLOBAL.playNumber;
    } else if (control.rfind("speed ", 0) == 0) {
        // The prefix is six characters long: "speed 0.5" leaves "0.5", index 1. An unknown word
        // returns before the state is touched.
        const std::string word = control.substr(6);
        int found = -1;
        for (int i = 0; i < SPEEDS; ++i)
            if (word == SPEED_WORD[i]) found = i;
        if (found < 0) return false;
        state.speed = found;
    } else {
        return false;
    }
    return true;
}

void replayWait(double seconds) {
    updateSkip();
    holdWhilePaused();
    const double scale = state.skipping ? 0.0 : SCALE[state.speed];
    // Nothing is read from the bar here; at instant speed replayActionShown does that instead.
    if (scale <= 0.0) return;
    const double wait = state.speed == NORMAL ? seconds : seconds * scale;
    Platform& p = platform();
    p.notePause(wait);
    pressed.clear();
    take(p.replayPause(replayControlBar(), wait));
    updateSkip();
    // A Pause chosen during the wait takes hold here, while a new speed counts only from the next
    // wait.
    holdWhilePaused();
}

// Ends a step: Step released the hold, one action was drawn, and the flag now turns back into a
// pause.
void replayActionShown() {
    updateSkip();
    if (state.stepping) {
        state.stepping = false;
        state.paused = true;
    } else if (!state.paused && !state.skipping && SCALE[state.speed] <= 0.0) {
        // An instant replay waits nowhere else: its controls are read between actions.
        pressed.clear();
        take(platform().replayPause(replayControlBar(), 0.0));
        updateSkip();
        // The action is already on the screen, so a Step chosen here pauses at once.
        if (state.stepping) {
            state.stepping = false;
            state.paused = true;
        }
    }
    holdWhilePaused();
}

std::string replayProgressText() {
    const Global& g = GLOBAL;
    int plays = g.instantReplayRunning ? g.lastReplayPlay : g.playsInGame;
    // Keeps the total from falling below the current play, as in "play 8 of 7".
    if (plays < g.playNumber) plays = g.playNumber;
    std::string s = "play " + std::to_string(g.playNumber) + " of " + std::to_string(plays) +
                    " \u00b7 ";
    if (g.playActive)
        s += "turn " + std::to_string(g.playOver ? g.turnNo : g.turnNo + 1);
    else
        s += "lineup";
    return s;
}

void drawReplayProgress(Canvas& c) {
    const Global& g = GLOBAL;
    FontSpec f;
    f.face = "verdana";
    f.height = std::max(8, g.topMargin * 3 / 4);
    const std::string text = replayProgressText();
    // Right-aligned, so the width must be measured with the font that draws it.
    const int x = g.fieldRight - c.textWidth(text, f);
    c.text(x, g.topMargin - std::max(2, g.topMargin / 8), text, f, g.colourZoneLine);
}

std::vector<Item> replayControlBar() {
    // Refreshed at each build, since the buttons read these flags through their addresses.
    slowestReached = state.speed == 0;
    fastestReached = state.speed == SPEEDS - 1;
    Items b;
    b.newLine().centre().font("arial", 1.4).colour(GLOBAL.colourPromptText);
    b.text(replayProgressText() + "      ").font("", 1.0);
    if (state.paused)
        b.button("Resume", choose("resume"), &GLOBAL.colourFirstDownLine);
    else
        b.button("Pause", choose("pause"));
    b.button("Step", choose("step"));
    b.tab().button("Slower", choose("slower"), nullptr, &slowestReached);
    b.font("arial", 1.4).text(" " + replaySpeedText() + " ").font("", 1.0);
    b.button("Faster", choose("faster"), nullptr, &fastestReached);
    b.tab().button("Next Play", choose("next"));
    return b.items;
}

}  // namespace tc
