// The SETTINGS window: squares per turn, replay speed, muting; saved to "settings.txt".
#pragma once

namespace tc {

// Shows the window until its values are valid, then applies and saves them. A file that
// cannot be written is reported in a message window; the settings stay in force.
void SETTINGS_WINDOW();
// Corrects the limits in place: minimum at least 0, maximum at least 1, minimum not above
// maximum, both at most 99 (the draw log keeps two digits). True when anything changed.
bool correctLimits(int& minSquares, int& maxSquares);

}  // namespace tc
