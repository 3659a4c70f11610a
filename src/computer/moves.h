// Actions on copies of a game: a bar's button or click applied as the live loop applies it,
// the straight segments a man of the side to move may try, and whether a turn can still be
// ended. The computer's look-ahead is made of these.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "computer/player.h"
#include "state/global.h"

namespace tc {
class RulesIO;
class SilentRules;
}  // namespace tc

namespace tc::computer {

inline constexpr const char* CALL_THE_PLAY = "Then Click Here to CALL THE PLAY";
inline constexpr const char* DEFENSE_DONE = "Click When Done";

// The action applied to a game as the live loop applies it: a click through the click
// dispatcher, a button through its state routine, then the loop's phase steps (and the end of
// a play unless the game is over). False when the rules refused it.
bool applyChoice(Global& g, RulesIO& io, const Choice& c, bool endPlay = true);

// Whether the side to move can still end its turn by some sequence of legal moves that uses
// the allotment exactly: 1 yes, 0 no, -1 not decided within nodeLimit segments tried.
int turnFinishable(const Global& g, long nodeLimit);

// publicKey of a game looked ahead on: what both sides see of it.
std::string worldKey(const Global& g);

// One straight move of a man.
struct Seg {
    int man = 0, col = 0, row = 0;
};

// Segments the side to move may try, by the move rules (the rules judge them again).
std::vector<Seg> segments(const Global& g);

// Applies one segment (a right click to select the man when he is not selected, then the
// left click); steps, when given, receive the clicks with the world key before each.
bool applySegment(Global& s, SilentRules& io, const Seg& seg,
                  std::vector<std::pair<Choice, std::string>>* steps);

// The turn turnNo is over, or the play or the game.
bool turnOrPlayEnded(const Global& s, int turnNo);

// The highest-numbered man in the play on the square (the one a right click selects), 0 none.
int manOn(const Global& g, int col, int row);
int manhattan(int c1, int r1, int c2, int r2);
// The man's side attacks the East goal.
bool attacksEast(const Global& g, int man);

}  // namespace tc::computer
