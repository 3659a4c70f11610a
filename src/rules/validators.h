// The rule checks of selecting, placing, moving and passing. Each judges one action and
// returns its verdict in `invalid`; a refusal is reported in live play by the sound "illegal"
// and a message window (nothing is shown or played in a replay). The caller undoes the action.
#pragma once

namespace tc {

void VALIDATE_SELECTION(int man, bool& invalid);
void VALIDATE_PLACEMENT(int man, int col, int row, bool& invalid);
// found: another man on the field stands on the square (and the man himself is on the field).
void SAMESPACE(int man, int col, int row, bool& found);
// d: the segment length |dcol| + |drow|; squaresMoved[man] already includes it.
void VALIDATE_MOVE(int man, int oldCol, int oldRow, int newCol, int newRow, int d, bool& invalid);
// found: a teammate on the field stands on the square (both on the field).
void SAMESPACE_TEAMMATE(int man, int col, int row, bool& found);
void VALIDATE_PASS(int col, int row, bool& invalid);
// Zone 1..12 of a square (columns 0 and 21 give zones outside 1..12 as computed).
int passZoneOf(int col, int row);

}  // namespace tc
