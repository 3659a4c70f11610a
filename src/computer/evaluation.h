// What a game is worth to a side, in yards: the ground made, field position, the carrier's
// chance of being caught, the pass's chances at its square, possession and the score. Every
// function reads the game it is given (a world of a side's view, never the live game).
#pragma once

#include "state/global.h"

namespace tc::computer {

// Worth of a game for the side RED (red true) or YELLOW.
double evaluate(const Global& g, bool red);

// Chance that a turn's allotment is at least d squares.
double atLeast(const Global& g, int d);
// Chance that the man reaches the square within one turn of his side (path ignored).
double reach(const Global& g, int man, int col, int row);
// A man who may catch a pass: any offensive man but the quarterback and the interior linemen.
bool eligibleReceiver(const Global& g, int man);
// Chances for a pass at the square: the offense gets there (pO), the defense gets there (pD).
void passChances(const Global& g, int col, int row, bool offenseStillMoves, bool defenseStillMoves,
                 double& pO, double& pD);
// Worth of a pass at the square, for the offense.
double passWorth(const Global& g, int col, double pO, double pD);
// The best square of the called zone to throw to now, and its worth for the offense.
double bestTarget(const Global& g, int& bestCol, int& bestRow);

}  // namespace tc::computer
