// The computer side's mind: what a side does next at a bar of the live game, decided from
// what that side may see, by looking ahead on copies of the game. It acts only as a person
// would: a button of the waiting bar by its label, or a click on a square. Its own chances
// come from its own generator; it never draws from the game's random source.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "state/global.h"

namespace tc {
class RulesIO;
}

namespace tc::computer {

// One action at a bar: a button by its label, or a left or right click on a square
// (column 0 / 21: beside the field).
struct Choice {
    bool press = false;
    std::string label;
    int col = 0, row = 0;
    bool right = false;
    // As a script would write it: press "Q" / click 7 9 left.
    std::string text() const;
    bool operator==(const Choice&) const = default;
};

// How a side plays. Random and Greedy are the measuring sticks of the match tool; Club and
// Pro the computer's two strengths.
enum class Style { Random, Greedy, Club, Pro };
Style styleNamed(const std::string& name, bool& ok);  // "random", "greedy", "club", "pro"
const char* styleName(Style s);

// The side that must act at the bar this state shows: 1 RED, 2 YELLOW, 0 none (the end of a
// play, a finished game, no game).
int sideToAct(const Global& g);

// The game as the side (RED when red) may see it. For the defense, while the rules keep the
// offense's call hidden (run or pass, the carrier, the zone), the hidden fields are replaced by
// a guess drawn from rng alone: the result does not depend on the real call.
Global sideView(const Global& g, bool red, std::mt19937_64& rng);

// The public part of the game (what both sides see), as a key to tell whether the game is
// still where a plan expected it.
std::string publicKey(const Global& g);

// The action applied to a game as the live loop applies it: a click through the click
// dispatcher, a button through its state routine, then the loop's phase steps (and the end of
// a play unless the game is over). False when the rules refused it.
bool applyChoice(Global& g, RulesIO& io, const Choice& c, bool endPlay = true);

// Worth of a game for the side RED (red true) or YELLOW, in yards: the ground made, field
// position, possession and the score. Reads the game as given (a side's view).
double evaluate(const Global& g, bool red);

// Whether the side to move can still end its turn by some sequence of legal moves that uses
// the allotment exactly: 1 yes, 0 no, -1 not decided within nodeLimit segments tried.
int turnFinishable(const Global& g, long nodeLimit);

class Brain {
public:
    Brain(Style style, std::uint64_t seed);
    // The next action for the side that must act in g (g is the real game: the brain looks at
    // it only through sideView).
    Choice next(const Global& g);
    Style style() const { return style_; }
    // Decision counters, for the match tool.
    long long lookAheads = 0;  // clicks applied on copies
    int replans = 0;           // plans made

private:
    struct Step {
        Choice choice;
        std::string key;  // publicKey of the game when this step is due
    };
    Choice decide(const Global& view, bool red);
    Choice offenseCall(const Global& v);
    Choice qbDecision(const Global& v, bool& planTurn);
    Choice passTarget(const Global& v);
    // Plans the whole turn of the side to move in v; fills plan_. False when no sequence of
    // moves that ends the turn was found.
    bool planTurn(const Global& v, bool red);
    // The worth of a look-ahead's game for the side (evaluate, or its mean over the carriers
    // the defense cannot tell apart).
    double score(const Global& s, bool red) const;

    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    Style style_;
    std::mt19937_64 rng_;
    std::deque<Step> plan_;
    bool carrierGuessed_ = false;  // the defense is guessing the carrier of a run
};

// Tuning knobs of the look-ahead, by style (exposed for the benchmark and the tests).
struct SearchLimits {
    int beam = 1;          // partial turns kept at each step
    int samples = 1;       // guesses of the hidden call (defense) / worlds the plan is tried in
    int nodeLimit = 4000;  // clicks tried in the search for a turn that uses the allotment
    int top = 1;           // best turns tried again in other worlds
    bool replies = false;  // ... with the other side's reply played out (by a Club brain)
};
SearchLimits limitsFor(Style s);

}  // namespace tc::computer
