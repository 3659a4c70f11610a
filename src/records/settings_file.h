// "settings.txt": four lines, each a 16-character label and a value from column 17:
//   "Minimum Squares " + minSquares right-aligned in 4 columns
//   "Maximum Squares " + maxSquares right-aligned in 4 columns
//   "Replay Speed    " + replaySpeed, 8 characters as held
//   "Mute Sound      " + three blanks and T or F
// and after them, only when it is on, a line of this program's own:
//   "High Contrast   " + three blanks and T
// Lines after the four are found by their label, wherever they stand.
#pragma once

#include <string>

namespace tc {

inline const std::string SETTINGS_FILE = "settings.txt";

// Loads the file into GLOBAL (minSquares, maxSquares, replaySpeed, muteSound) and derives
// replayDelay. A missing, short or unreadable file gives the defaults 3, 6, "moderate", not
// muted; nothing is reported.
void loadSettings();
// Writes the file from scratch. False when it cannot be written.
bool saveSettings();
// replayDelay from replaySpeed: "slow" 0.8, "moderate" 0.45, "fast" 0.3; another word leaves
// it unchanged.
void deriveReplayDelay();

// The high-contrast drawing (zone numbers, the ball, the selection mark and the labels on RED
// men at a contrast of at least 4.5 : 1): off unless the settings turn it on.
bool highContrast();
void setHighContrast(bool on);

}  // namespace tc
