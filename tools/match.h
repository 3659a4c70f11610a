// Matches between players of the computer side and its measuring sticks, played on the rules
// alone (no windows, no files): whole games from the coin toss to a score, each side's
// actions chosen by a computer Player of its style from the side's view, the game's draws
// from a generator of the match.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "computer/moves.h"
#include "computer/player.h"
#include "state/global.h"

namespace tc::match {

struct GameResult {
    int winner = 0;          // 1 RED, 2 YELLOW, 0 unfinished
    int plays = 0;           // plays begun
    bool stuck = false;      // a side found no way to end its turn (it pressed EXIT)
    bool finishable = false; // with stuck: a way to end that turn existed (a fault)
    bool refused = false;    // the rules refused an action of a player (a fault)
    bool playCap = false;    // stopped after the most plays a game may take
    bool endless = false;    // stopped after 200,000 actions without a score
};

struct Options {
    computer::Style red = computer::Style::Pro;
    computer::Style yellow = computer::Style::Random;
    int games = 400;
    std::uint64_t seed = 1;
    int maxPlays = 400;      // a game longer than this counts as unfinished
    int minSquares = 3, maxSquares = 6;
    // Called with the game before each action a side's player decides (tests sample positions).
    std::function<void(const Global&)> beforeAction;
};

// One game; RED has the ball first when redStarts. times, when given, receives the decision
// time of every action of a Club or Pro side (processor seconds).
GameResult playGame(computer::Style red, computer::Style yellow, std::uint64_t seed, bool redStarts,
                    const Options& options, std::vector<double>* times);

// A new game (RED on offense) brought by Club brains to the defense's first turn of its
// first play: a position for measuring a turn's planning.
Global gameAtDefenseTurn(std::uint64_t seed);

struct Summary {
    int games = 0, redWins = 0, yellowWins = 0, unfinished = 0, stuck = 0, refused = 0;
    int stuckFinishable = 0;  // stuck games where the turn could have been finished
    int endless = 0;
    std::vector<int> plays;   // per finished game
    std::vector<double> times;
};

// options.games games with seeds seed, seed + 1, ...; the side that starts on offense
// alternates from game to game.
Summary playMatch(const Options& options);

// The report the tool prints.
std::string report(const Options& options, const Summary& s);

}  // namespace tc::match
