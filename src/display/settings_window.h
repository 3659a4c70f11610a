// The SETTINGS window: squares per turn, replay speed, muting; saved to "settings.txt".
#pragma once

namespace tc {

// Shows the window until its values are valid, then applies and saves them. A file that
// cannot be written is reported in a message window; the settings stay in force.
void SETTINGS_WINDOW();
// The settings of a game another program holds (a network game's host): its squares per turn
// are shown greyed, and the players and the match, which are that program's too, greyed as
// this desk has them; this desk's own settings (replay speed, sound, contrast, move marks) stay
// its own to change and save. The host's values are never saved here.
struct RuledElsewhere {
    int minSquares = 0, maxSquares = 0;
};
void SETTINGS_WINDOW(const RuledElsewhere& host);
// Corrects the limits in place: minimum at least 0, maximum at least 1, minimum not above
// maximum, both at most 99 (the draw log keeps two digits). True when anything changed.
bool correctLimits(int& minSquares, int& maxSquares);

}  // namespace tc
