// Steering a shown replay: pause and resume, one replayed action at a time, the speed, and a
// jump to the next play. The controls only change when and how long the replay waits; what
// it reads and checks is the same whichever are used.
//
//   Space        Pause / Resume
//   Right arrow  Step: the next replayed action (a move, a contact, a draw's result), then
//                paused again
//   -  +         Slower / Faster: 0.25x 0.5x 1x 2x 4x instant (1x: the settings' replay speed)
//   N            Next Play: the rest of this play without pauses
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace tc {

// A new replay starts: running, at 1x.
void resetReplayControl();

// A pause of a shown replay of `seconds` at 1x: scaled by the speed (none at instant or while
// skipping to the next play), with the control bar read meanwhile; a paused replay waits here
// for its controls.
void replayWait(double seconds);

// A replayed action has been drawn: a step ends here, and a paused replay waits here.
void replayActionShown();

// Applies a control: "pause", "resume", "step", "slower", "faster", "next" or "speed X" (X one
// of 0.25 0.5 1 2 4 instant). False for anything else (nothing changes).
bool applyReplayControl(const std::string& control);

// "play 7 of 19 · turn 3" (before the snap: "· lineup").
std::string replayProgressText();
// The same line at the top right of the field, over the margin above it.
void drawReplayProgress(Canvas& c);
// The control bar: the progress line, "Pause" or "Resume", "Step", "Slower", the speed,
// "Faster", "Next Play".
std::vector<Item> replayControlBar();

// What the controls have set (for tests and the bar).
struct ReplayControlState {
    bool paused = false;
    bool stepping = false;        // one action to go, then paused
    int speed = 2;                // index into the speeds: 0.25 0.5 1 2 4 instant
    bool skipping = false;        // the rest of play skipPlay runs without pauses
    int skipPlay = 0;
    bool pauseAfterSkip = false;  // Next Play pressed while paused: paused again after it
};
const ReplayControlState& replayControlState();
// Puts back controls taken earlier: a replay run silently inside a shown one (the
// Play-by-Play window's) starts its own and must leave the shown one's as they were.
void restoreReplayControl(const ReplayControlState& saved);
// "0.25x" ... "4x", "instant".
std::string replaySpeedText();

}  // namespace tc
