// Reading a game back in a replay.
#pragma once

#include <string>

namespace tc {

// Reads the three lines that follow a click's "mFlag" line ("jclick", "iclick", "rightClick")
// into GLOBAL. False (with replayError set) when the record is damaged.
bool readReplayedClick();
// Reads the next line of the game record that is not a click and applies it: a button, the
// end of a play, the score, the exit. True when it was the offense's play call (the game loop
// shows it in a shown play). A click group met here (one that closed the end-of-play bar) is
// consumed without effect. A damaged or ended record sets replayError and exitPlay, which ends
// the replay.
bool REPLAY_FUNCTION();
// Marks the replay as broken: replayError (once) and exitPlay.
void replayBroken(const std::string& what);
// The replay has shown the bar that ends a play (before the play number moves on): the
// position reached there is the one the play's "End Play #" line recorded. In a game with
// state hashes, the next "End Play #" line read is checked against it.
void replayedPlayEnds();

// The replay's self-check. A replay of an archived game starts it (startReplayCheck, when
// the game is prepared); at the end of that replay replayOutOfStep says what went out of
// step: in a game with state hashes, a play that ended in another position than recorded or
// an "End Play #" line with another number than the play it ends (the replay stops there,
// with the play number set to that play); the record ended in the middle of a play, draws
// were left unread, record lines were left after the end of the game, or the record finished
// more plays than the box score's "Number of Plays" counts. Empty when all is in step.
// lastReplayOutOfStep gives the last answer again (after the files are closed).
void startReplayCheck();
std::string replayOutOfStep(const std::string& boxScorePath);
const std::string& lastReplayOutOfStep();
// At the end of a replayed game won by a score: reads the records the game-over bar wrote
// ("exitPlay", "End Play #", "Score", and the clicks that only showed the bar again). The
// play number becomes the one recorded there: live play does not advance it past a play whose
// bar had "Instant Replay" pressed when the game then ended before the instant replay could
// run. The game ends with its last "Score" line: lines after it are left unread, for the
// self-check to report. In a game with state hashes each "End Play #" line is checked too.
void readGameOverRecords();

}  // namespace tc
