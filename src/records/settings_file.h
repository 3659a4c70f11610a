// "settings.txt": four lines, each a 16-character label and a value from column 17:
//   "Minimum Squares " + minSquares right-aligned in 4 columns
//   "Maximum Squares " + maxSquares right-aligned in 4 columns
//   "Replay Speed    " + replaySpeed, 8 characters as held
//   "Mute Sound      " + three blanks and T or F
// and, only when either side is not a person or the computer's settings differ from their
// defaults, four more lines (a file without them gives two persons, "Pro", 0.4 seconds),
// found by their labels:
//   "Red Player      " + "Person" or "Computer"
//   "Yellow Player   " + "Person" or "Computer"
//   "Computer Level  " + "Club" or "Pro"
//   "Move Pause      " + seconds with two decimals, right-aligned in 6 columns
// and, only when it is on, a line of this program's own:
//   "High Contrast   " + three blanks and T
// and, only when it is off, another:
//   "Show Moves      " + three blanks and F
// and, only when it is not 1, the games of a match:
//   "Match Games     " + 3, 5 or 7 right-aligned in 4 columns
// Lines after the four are found by their label, wherever they stand, so a file written
// before a line was known reads as that line's default.
#pragma once

#include <string>

namespace tc {

inline const std::string SETTINGS_FILE = "settings.txt";

// Loads the file into GLOBAL (minSquares, maxSquares, replaySpeed, muteSound, and the
// players' lines: redComputer, yellowComputer, computerStrength, movePause) and derives
// replayDelay. Players' lines that are missing or unreadable give their defaults. A missing, short or unreadable file gives the defaults 3, 6, "moderate", not
// muted; nothing is reported.
void loadSettings();
// Squares-per-turn limits a game can be played and recorded with, as the settings window
// leaves them: 0 to 99 each (the draw-log header keeps two columns), a maximum of at least one
// square and a minimum not above it. A file edited by hand may hold others (50 and 2, 0 and 0);
// they are loaded as they are, and no game starts with them.
bool playableSquareLimits(int minSquares, int maxSquares);
// Writes the file from scratch. False when it cannot be written.
bool saveSettings();
// replayDelay from replaySpeed: "slow" 0.8, "moderate" 0.45, "fast" 0.3; another word leaves
// it unchanged.
void deriveReplayDelay();
// The longest pause the computer may be given between its actions, in seconds.
constexpr double MAX_MOVE_PAUSE = 10.0;
// A pause typed or read as a decimal number of seconds, 0 to MAX_MOVE_PAUSE; false otherwise.
bool parseMovePause(const std::string& text, double& seconds);
// The pause as the file and the settings window show it ("0.40").
std::string movePauseText(double seconds);

// The high-contrast drawing (zone numbers, the ball, the selection mark and the labels on RED
// men at a contrast of at least 4.5 : 1): off unless the settings turn it on.
bool highContrast();
void setHighContrast(bool on);

// The marks of the squares a selected man may go to: on unless the settings turn them off.
bool showMoves();
void setShowMoves(bool on);

// The games of a match a new game starts: 1 (a single game, the default), 3, 5 or 7; any
// other number sets 1.
int matchGames();
void setMatchGames(int games);

}  // namespace tc
