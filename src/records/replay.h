// Reading a game back in a replay.
#pragma once

#include <string>

namespace tc {

// Reads the three lines that follow a click's "mFlag" line ("jclick", "iclick", "rightClick")
// into GLOBAL. False (with replayError set) when the record is damaged.
bool readReplayedClick();
// Reads the next line of the game record that is not a click and applies it: a button, the
// end of a play, the score, the exit; shows a replayed play call. A click group met here (one
// that closed the end-of-play bar) is consumed without effect. A damaged or ended record sets
// replayError and exitPlay, which ends the replay.
void REPLAY_FUNCTION();
// Marks the replay as broken: replayError (once) and exitPlay.
void replayBroken(const std::string& what);

}  // namespace tc
