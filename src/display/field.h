// The field view: redraws the whole field from the state, shows a pending banner, adds the
// control bar of the current phase and, in live play, waits for one event.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tc {

// Another player at the live bar (the computer side): asked first whenever the live game
// waits for an event, with the bar and the field's click handler. It returns true when it
// has taken the event itself (through the bar's own buttons and the click handler, exactly
// as a person would); false leaves the wait to the person at the desk. Empty: persons only.
using FieldPlayer = std::function<bool(const std::vector<Item>& bar,
                                       const std::function<bool(int x, int y, int button)>& onMouse)>;
extern FieldPlayer fieldPlayer;

// A hint for the person at the live bar, from whoever can give one (the computer side): the
// line to show and the square of the hinted click (col 0 and row 0: none). It is shown, never
// done, and taken back by the next click or key. Empty: no "Hint" button.
struct FieldHint {
    std::string text;
    int col = 0, row = 0;
    // The squares the hinted man's move goes to, in order (none: a single click or a button).
    std::vector<std::pair<int, int>> path;
};
using HintGiver = std::function<FieldHint()>;
extern HintGiver hintGiver;

// What the bars' buttons do. The program hands its callbacks over before its first bar; a
// callback returns true to close the bar.
struct BarActions {
    std::function<bool()> exit, instantReplay, offReady, defReady, q, f, h, t, pass, scramble,
        rulesInGame, menInGame, yes;
    std::function<bool(int)> zone;  // the button "n" of the twelve pass zones
};
void setBarActions(BarActions actions);

// message: shown in the end-of-play bar; a text beginning "GAME OVER" selects the game-over
// bar. In live play returns after one event (a click on the field or a button), or at once
// after recording a completion or interception; in a replay after its drawing and pauses.
void FIELD(const std::string& message);

// The field window's mouse handler: the pointer position in region pixels and the button
// state (1 left, 2 right) become mFlag, jclick, iclick, rightClick, written to the game record.
void CB_MOUSE(int x, int y, int button);

}  // namespace tc
