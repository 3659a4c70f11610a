// Blocks, tackle attempts and the scoring rules.
#pragma once

namespace tc {

struct Global;
class RulesIO;

// Resolves the contact of one accepted move of `man` onto (col, row): tackle attempts (one
// draw each) and blocks (power alone, double teams over two moves). Sets tackleMade,
// missedTackle, fumbled, blockMade, halfBlocked, carrierRevealed and removes men.
void BLOCK_TACKLE(Global& g, RulesIO& io, int man, int col, int row);
// Does the ball carrier score a touchdown at this column? Sets gameOver, carrierRevealed,
// redWon, scoreType ("touchdown") when he does.
bool TOUCHDOWN_CHECK(Global& g, int col);
// A dead ball (or a fumble taken) at ballCol: touchdown or safety when it lies in an end
// zone. W and E: last column of the West end zone, first column of the East end zone.
void DEADBALL_IN_ENDZONE(Global& g, RulesIO& io, int ballCol, int& W, int& E);
// W and E for the current geometry.
void endZoneColumns(const Global& g, int& W, int& E);

}  // namespace tc
