// Every element of chance comes from RNGENERATE: in live play a fresh uniform value, written
// to the draw log; in a replay the next value read back from the log. The dice tables turn one
// draw each into a game result.
#pragma once

namespace tc {

struct Global;
class RulesIO;

// One draw. Live play: a fresh value, rounded to the 12 decimals the log keeps (so a replay
// sees exactly what live play saw), appended to the draw log. Replay: the next draw line of
// the log. Returns false when a replay asks for a draw the log does not have (or a line that
// is not a draw); then value is 0, GLOBAL.replayError names the file and line, and the game
// loop ends the replay.
bool RNGENERATE(double& value);
// Forgets that the generator was seeded (the next draw seeds it again); for tests.
void resetRandomSeeding();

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
