// A game the program stopped in the middle of (killed, the power gone): its files in
// "new game/" end at the last line written, with no exit, no score and no box score. At the
// next start the person is offered to archive it; it is first closed as if its person had
// left it at its last whole action, so that "Archived Games" replays it and "Extend the Game"
// goes on from exactly there.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tc {

// "new game/" holds a game of at least one completed play whose record ends neither with an
// exit nor with a score: a game the program stopped in. plays: its completed plays.
bool unfinishedGameLeft(int& plays);

// Closes the game in "new game/": the record is cut after its last action that replays whole
// and gets the exit line a person's EXIT writes; the draw log keeps the draws replayed up to
// there; the box score is counted by that replay. The three files are written only once
// the closed game has replayed to its end without a fault. False, with problem, when no
// such point is found; the files are then as they were.
bool closeUnfinishedGame(std::string& problem);

// At start: tells the person of such a game and offers to archive it.
void offerUnfinishedGame();

// Archived games left by an exit, not won: the ones "Extend the Game" goes on with, the most
// recently written first, at most `most` of them.
std::vector<std::string> extendableGames(std::size_t most);
// Whether the archived game replays to the exit it was left by; problem says why not.
bool extendable(const std::string& name, std::string& problem);
// Prepares the archived game's replay, unseen and without the Replay Options window, to be
// extended at once when it reaches its exit (the game loop then goes on live). False when it
// cannot be replayed; the files are closed then.
bool prepareExtension(const std::string& name);

}  // namespace tc
