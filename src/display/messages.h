// Small services of the display: pauses, sounds, the result banner and message windows.
#pragma once

#include <string>
#include <vector>

namespace tc {

// Waits the given processor seconds (a busy wait on the program's own processor time). In a
// shown replay the wait follows the replay's controls (display/replay_control.h).
void SECONDS_DELAY(double seconds);
// Plays a sound resource by name unless the sound is muted.
void PLAY_SOUND(const std::string& name);
// A result sound of a click: played now in live play; in a replay held in deferredSound
// until the animation reaches the action.
void resultSound(const std::string& name);
// The result banner across the bottom of the field.
void RESULT_BANNER(const std::string& text, double seconds);
// The stray-click notice while the play is to be called (only when offReady).
void INVALID_CLICK();
// A replayed play call below the field ("Run Play: Fullback", "Pass Play: Zone 5"), held for
// a second.
void showReplayedPlayCall();

// A rule-violation or warning window: caption, background colourAlertYellow, font arial at
// the given relative size, the lines, then after two blank lines a centred "OK" in the
// standard font. Returns when it is closed.
void alertWindow(const std::string& caption, const std::vector<std::string>& lines,
                 double textSize);
// The same with "illegal" played first (live play only; callers check replayMode).
void illegalWindow(const std::string& caption, const std::vector<std::string>& lines,
                   double textSize);
// A Yes/No question window (background colourAlertYellow, arial at textSize). The answer is
// cleared before the window is shown and returned; yesPressed is left false.
// blankLines: empty lines between the text and the buttons.
bool yesNoWindow(const std::string& caption, const std::vector<std::string>& lines,
                 double textSize, int blankLines = 1);

}  // namespace tc
