// The rule checks of selecting, placing, moving and passing. Each judges one action on a given
// game and returns its verdict in `invalid`; in live play a refusal is reported through io
// (nothing is reported in a replay). The caller undoes the action.
#pragma once

namespace tc {

struct Global;
class RulesIO;

void VALIDATE_SELECTION(const Global& g, RulesIO& io, int man, bool& invalid);
void VALIDATE_PLACEMENT(const Global& g, RulesIO& io, int man, int col, int row, bool& invalid);
// found: another man on the field stands on the square (and the man himself is on the field).
void SAMESPACE(const Global& g, int man, int col, int row, bool& found);
// d: the segment length |dcol| + |drow|; squaresMoved[man] already includes it.
void VALIDATE_MOVE(const Global& g, RulesIO& io, int man, int oldCol, int oldRow, int newCol,
                   int newRow, int d, bool& invalid);
// found: a teammate on the field stands on the square (both on the field).
void SAMESPACE_TEAMMATE(const Global& g, int man, int col, int row, bool& found);
void VALIDATE_PASS(const Global& g, RulesIO& io, int col, int row, bool& invalid);
// Zone 1..12 of a square (columns 0 and 21 give zones outside 1..12 as computed).
int passZoneOf(int col, int row);

}  // namespace tc
