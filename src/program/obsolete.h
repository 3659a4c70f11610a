// Records of an earlier version kept each field click as the mouse's pixel position ("jMouse",
// "iMouse") instead of its square ("jclick", "iclick"). They are converted, with the user's
// consent, before such a game is replayed.
#pragma once

namespace tc {

// Checks the open game record for lines of the old layout (characters 2 to 6 "Mouse"). When
// there are some, asks whether to convert them; on Yes converts every "jMouse"/"iMouse" line
// to the square the current field geometry gives, writes the converted record to a new file
// moved over the old one, and reopens the game record on it. Leaves the record rewound and
// obsoleteRecord true when old lines remain (declined, damaged or not written).
void OBSOLETE_FIX();

}  // namespace tc
