// Keyboard play: which button of a waiting window or bar a key presses. Both backends ask
// here, so a key runs exactly the callback of the button it stands for and the game records
// the same lines as with the mouse.
//
//   Q F H T            the play-call buttons of the same letter (either case)
//   1 .. 9, 0, -, =    the pass zones 1 .. 9, 10, 11, 12: the twelve keys of the number row
//   ?                  the person's "Hint" button on the live bar
//   Enter              the window's or bar's default button; or its only button, whatever
//                      its label
//   Space, Right,      on a shown replay's bar: "Pause" or "Resume", "Step", "Slower",
//   - (+ or =), N      "Faster", "Next Play" (where no zone button takes - or =)
//   Escape             in a window (never in a bar): the one button that leaves it without
//                      doing anything (Cancel, Return, Exit, Don't ..., No); or the "OK" of a
//                      window whose only button it is
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tc {

// What a key needs to know of a button.
struct KeyButton {
    std::string label;
    bool isDefault = false;
};

// The buttons of a window or bar, in order.
std::vector<KeyButton> keyButtons(const std::vector<Item>& items);

// The label a character key stands for ("Q", "10" for '0', "12" for '=', "Hint" for '?'), or
// "" for none.
std::string labelForKey(char key);

// The index (into buttons) of the button the key presses, or -1. key is "Enter", "Space",
// "Right" or a single character.
int buttonForKey(const std::vector<KeyButton>& buttons, const std::string& key);

// The labels of the replay bar's buttons a key may press, in order of preference.
std::vector<std::string> replayLabelsForKey(const std::string& key);

// Whether a button only leaves its window: its label begins with the word Cancel, Return,
// Exit or Don't, or is No (either case).
bool leavesWindow(const std::string& label);

// The index of the button Escape presses in a window, or -1: the window's one button that
// leaves it, or a lone "OK". A window with two such buttons is not guessed at.
int buttonForEscape(const std::vector<KeyButton>& buttons);

}  // namespace tc
