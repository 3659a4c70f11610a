// The dice tables: each roll takes one draw from the game's RulesIO and turns it into a game
// result.
#pragma once

namespace tc {

struct Global;
class RulesIO;

// Each roll takes one draw from io and sets its result in g.
// Squares per turn: allotment = INT(minSquares + (maxSquares - minSquares + 0.99999999) * r);
// sets allotment and squaresRemaining.
void DIEROLL_MOVE(Global& g, RulesIO& io);
// The scramble option: scrambleResult (28 characters).
void DIEROLL_SCRAMBLE(Global& g, RulesIO& io);
// A tackle attempt: tackleCode (15 characters) and missedTackle or fumbled. tackleIndex is the
// carrier's speed minus the tackler's; ignored with the fixed (earlier) table.
void DIEROLL_TACKLE(Global& g, RulesIO& io, int tackleIndex);

// The pure mappings behind the three routines (r is the draw).
int allotmentFor(int minSquares, int maxSquares, double r);
const char* scrambleTextFor(double r);
const char* tackleCodeFor(bool speedDifferenceTable, int tackleIndex, double r);

}  // namespace tc
