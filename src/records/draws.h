// Every element of chance in the program's own game comes from RNGENERATE: in live play a
// fresh uniform value, written to the draw log; in a replay the next value read back from the
// log.
#pragma once

namespace tc {

// One draw. Live play: a fresh value, rounded to the 12 decimals the log keeps (so a replay
// sees exactly what live play saw), appended to the draw log. Replay: the next draw line of
// the log. Returns false when a replay asks for a draw the log does not have (or a line that
// is not a draw); then value is 0, GLOBAL.replayError names the file and line, and the game
// loop ends the replay.
bool RNGENERATE(double& value);
// The same, with a live draw turned to the wanted side of one half (u and 1 - u are equally
// likely): above > 0.5 or at most 0.5. The log keeps the value used, so a replay reads it back
// as it reads any draw. A match's later games give the ball first to the side whose turn it is
// this way, the coin toss's record unchanged.
bool RNGENERATE_HALF(double& value, bool above);
// Forgets that the generator was seeded (the next draw seeds it again); for tests.
void resetRandomSeeding();

}  // namespace tc
