/*
 * Holds the program's pauses, sounds and small message windows, and writes the call of a replayed
 * play on the field canvas. The windows share one builder for caption and text; each caller
 * appends its buttons and hands the result to the platform's modal display. Replay state in GLOBAL
 * redirects two paths: a shown replay's pause goes to replayWait, and a result sound is stored
 * rather than played.
 */
#include "display/messages.h"

#include <cmath>

#include "display/items.h"
#include "display/replay_control.h"
#include "records/lines.h"
#include "state/global.h"

namespace tc {

void SECONDS_DELAY(double seconds) {
    // A shown replay's pauses follow its controls (speed, pause, step) and read them.
    if (GLOBAL.replayMode && GLOBAL.replayVisible) {
        replayWait(seconds);
        return;
    }
    Platform& p = platform();
    p.notePause(seconds);
    const double t0 = p.processorTime();
    // A busy wait on the program's own processor time: clicks made meanwhile wait too.
    volatile double sink = 0;
    // The clock is read only after each round of 100 square roots, so even a zero delay runs one
    // round.
    do {
        double x = 1.23e16;
        for (int i = 0; i < 100; ++i) x += std::sqrt(x);
        // The volatile store keeps an optimizer from dropping the loop's arithmetic.
        sink = x;
    } while (p.processorTime() - t0 < seconds);
    (void)sink;
}

void PLAY_SOUND(const std::string& name) {
    if (!GLOBAL.muteSound) platform().playSound(name);
}

void resultSound(const std::string& name) {
    if (GLOBAL.replayMode) {
        GLOBAL.deferredSound = name;
        // Pads with blanks or cuts to exactly 22 characters: "illegal" gets 15 blanks.
        GLOBAL.deferredSound.resize(22, ' ');
    } else {
        PLAY_SOUND(name);
    }
}

namespace {

Window messageWindow(const std::string& caption, const std::vector<std::string>& lines,
                     double textSize, int blankLines) {
    Window w;
    w.caption = caption;
    w.background = GLOBAL.colourAlertYellow;
    Items items;
    items.font("arial", textSize);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) items.newLine();
        items.text(lines[i]);
    }
    // The first line break ends the last text line, so blankLines = 2 adds three breaks. The empty
    // face then returns the buttons to the standard font.
    items.newLine(blankLines + 1).font("").centre();
    w.items = std::move(items.items);
    return w;
}

}  // namespace

void alertWindow(const std::string& caption, const std::vector<std::string>& lines,
                 double textSize) {
    Window w = messageWindow(caption, lines, textSize, 2);
    Items ok;
    ok.button("OK");
    w.items.push_back(ok.items.back());
    platform().showModal(w);
}

void illegalWindow(const std::string& caption, const std::vector<std::string>& lines,
                   double textSize) {
    PLAY_SOUND("illegal");
    alertWindow(caption, lines, textSize);
}

bool yesNoWindow(const std::string& caption, const std::vector<std::string>& lines,
                 double textSize, int blankLines) {
    // A stale Yes from an earlier question must never answer this one.
    GLOBAL.yesPressed = false;
    Window w = messageWindow(caption, lines, textSize, blankLines);
    Items answers;
    answers.button("Yes", [] {
        GLOBAL.yesPressed = true;
        return true;
    });
    // "No" has no callback, so yesPressed stays false and the function returns false.
    answers.tab().button("No");
    w.items.insert(w.items.end(), answers.items.begin(), answers.items.end());
    platform().showModal(w);
    const bool yes = GLOBAL.yesPressed;
    GLOBAL.yesPressed = false;
    return yes;
}

void INVALID_CLICK() {
    if (!GLOBAL.offReady) return;
    alertWindow("", {"Mouse click on field is not appropriate.", "Offensive player must select a play."},
                1.4);
}

void showReplayedPlayCall() {
    Global& g = GLOBAL;
    std::string text;
    if (g.runPlay) {
        // Numbers from 12 up fold onto 1 to 11, so 20 becomes 9, the fullback. A result outside 8
        // to 11 leaves the text empty: nothing is written, but the pause still runs.
        int k = g.manWithBall >= 12 ? g.manWithBall - 11 : g.manWithBall;
        if (k == 8) text = "Run Play: Quarterback";
        if (k == 9) text = "Run Play: Fullback";
        if (k == 10) text = "Run Play: Halfback";
        if (k == 11) text = "Run Play: Tailback";
    } else {
        text = "Pass Play: Zone " + fixedText(std::to_string(g.passZone), 2);
    }
    Canvas& c = platform().fieldCanvas();
    if (!text.empty()) {
        FontSpec f;
        f.face = "verdana";
        f.height = g.messageFontHeight;
        f.width = g.messageFontWidth;
        c.text(g.messageX, g.messageY, text, f, g.colourZoneLine);
    }
    c.makeVisible();
    SECONDS_DELAY(g.pauseOneSecond);
}

}  // namespace tc
