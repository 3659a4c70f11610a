// Matches at the desk: "Play a New Game" with a match length above one (Settings) names a
// match and plays its games one after the other, each an ordinary game archived under the
// match's name and its number, the side that starts on offense alternating from game to game
// (the coin toss decides only the first). The match's file is written after each game; a
// match left in the middle (a game left unfinished, the program stopped) is offered again at
// the next start.
#pragma once

#include <string>

#include "records/match_file.h"

namespace tc {

// Asks the new match's name, then plays its games.
void playNewMatch();
// At start-up: the newest unfinished match, if any, is offered again ("Continue the match?
// 1 – 1"); Yes plays on from its next game.
void offerUnfinishedMatch();
// Plays the match's games from its next one until a side has won it, a game is left
// unfinished, or a game cannot be started or archived. Games the archive holds under the
// match's next names but its file does not list yet (a stop between the save of a game and
// the write of the match) are counted first.
void playMatchGames(MatchRecord m);
// "Match 1 – 1, game 3 of 5": the line each game of the match shows at its coin toss.
std::string matchTitle(const MatchRecord& m);

}  // namespace tc
