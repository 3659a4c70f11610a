// Matches between players of the computer side and its measuring sticks, played on the rules
// alone (no windows, no files): whole games from the coin toss to a score, each side's
// actions chosen by a computer Player of its style from the side's view, the game's draws
// from a generator of the match.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "computer/moves.h"
#include "computer/player.h"
#include "state/global.h"

namespace tc::match {

// The play calls of the call bar: runs by Q, F, H, T, then passes to zones 1..12.
inline constexpr int CALLS = 16;
const char* callLabel(int index);
// The index of a call bar press, -1 for any other label.
int callIndex(const std::string& label);

struct GameResult {
    int winner = 0;          // 1 RED, 2 YELLOW, 0 unfinished
    int plays = 0;           // plays begun
    bool stuck = false;      // a side found no way to end its turn (it pressed EXIT)
    bool finishable = false; // with stuck: a way to end that turn existed (a fault)
    bool refused = false;    // the rules refused an action of a player (a fault)
    bool playCap = false;    // stopped after the most plays a game may take
    bool endless = false;    // stopped after 200,000 actions without a score
    bool turnCap = false;    // stopped after the most turns a game may take
    int turns = 0;           // turns of the game's plays (the turns a play passed included)
    // The play calls each side (0 RED, 1 YELLOW) made as the offense, by callIndex.
    std::array<std::array<int, CALLS>, 2> calls{};
    // Each side's decision time per action (processor seconds), whatever its style.
    std::array<std::vector<double>, 2> sideTimes;
    // The same, of the actions the side's player thought out afresh (a turn's plan at its first
    // click, a lineup, a play call, a pass target), not the later clicks of a plan: the time
    // a person waits for the computer to think.
    std::array<std::vector<double>, 2> sidePlanTimes;
};

struct Options {
    computer::Style red = computer::Style::Pro;
    computer::Style yellow = computer::Style::Random;
    int games = 400;
    std::uint64_t seed = 1;
    int maxPlays = 400;      // a game longer than this counts as unfinished
    // A game of more turns than this counts as unfinished (a play nobody ends would otherwise
    // run on; a game's turns are usually below a hundred).
    int maxTurns = 1000;
    // Prints a line for every game stopped by a cap: the seed, the players and the play.
    bool traceCaps = false;
    int minSquares = 3, maxSquares = 6;
    // Each seed played twice, the players swapped between RED and YELLOW, RED starting on
    // offense both times: each player meets the same situation once as the first offense and
    // once as the first defense. games counts games (games / 2 pairs).
    bool paired = false;
    bool callMix = false;  // the unpaired report adds the play calls (the paired one always does)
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
    int turnCap = 0;          // games stopped by maxTurns
    std::vector<int> plays;   // per finished game
    std::vector<double> times;
    std::vector<double> planTimes;  // the plans among times
    // By player (0 the one named --red, 1 the one named --yellow), whichever colour it played:
    // its wins, as the first offense and as the first defense, its play calls and its decision
    // times (all actions, and its plans alone).
    std::array<int, 2> wins{}, firstOffenseGames{}, firstOffenseWins{}, firstDefenseGames{},
        firstDefenseWins{};
    std::array<std::array<int, CALLS>, 2> calls{};
    std::array<std::vector<double>, 2> playerTimes, playerPlanTimes;
};

// options.games games with seeds seed, seed + 1, ...; the side that starts on offense
// alternates from game to game. Paired: games / 2 seeds seed, seed + 1, ..., each played with
// options.red as RED and then as YELLOW, the same colour starting on offense both times.
Summary playMatch(const Options& options);

// The report the tool prints.
std::string report(const Options& options, const Summary& s);

}  // namespace tc::match
