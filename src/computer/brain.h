// The computer's players: what a side does next, decided from its view by looking ahead on
// copies of the game (worlds of the view, the hidden part of the call guessed). A brain acts
// only as a person would: a button of the waiting bar by its label, or a click on a square.
// Its own chances come from its own generator; it never draws from the game's random source.
//
// The brain's concerns live in files of their own: the guess of the hidden call and the play
// call (play_call.cpp), the planning of a whole turn (turn_search.cpp), the measuring sticks'
// one-ply choices (baselines.cpp), the worth of a game (evaluation.cpp) and the moves tried on
// copies (moves.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "computer/moves.h"
#include "computer/player.h"
#include "computer/view.h"

namespace tc::computer {

// The defense's guess of what its view hides of the call, drawn from rng and the view's public
// parts alone: a pass (45 %) to a zone just beyond the line, or a run by a back who may carry
// (the fast backs and the backs furthest upfield likelier). Nothing is drawn when nothing is hidden.
CallGuess guessCall(const SideView& v, std::mt19937_64& rng);
// How often guessCall takes a hidden kind of play for a pass.
inline constexpr double PASS_ODDS = 0.45;
// The worth of s for the side (evaluate) over every call that the defense cannot tell apart
// before the kind of play is shown, as likely as guessCall draws them: a pass to the zones
// just beyond the line, a run by each back in the play. Whatever call s holds, the same.
double worthOverCalls(const Global& s, bool red);
// The odds (a weight) that the offense's back `man` carries a run whose carrier is hidden,
// from what both sides see: his position and how far the play has brought him toward the goal.
double carrierOdds(const Global& g, int man);

// A call the offense may make ("Q", "F", "H", "T" or a zone "1".."12") and its rough worth:
// runs by every back who may carry, passes to the zones beyond the line, worth more where the
// defense stands thin and a receiver is near.
struct CallOption {
    std::string label;
    double worth;
};
std::vector<CallOption> callOptions(const Global& v);
// The coach's call: drawn with uniform(), likelier as it is worth more, none likelier than
// three in ten, so that the defense cannot read it.
std::string coachCall(const Global& v, const std::function<double()>& uniform);

// The order in which a measuring stick tries the segments of a turn: at random (Random), or
// the best of a one-ply score first (Greedy: the carrier runs for the goal line, blockers go
// at the nearest opponents, defenders close on the likely carrier, a loose ball draws all).
std::vector<Seg> baselineOrder(Style style, const Global& g, const std::vector<Seg>& segs,
                               const std::function<double()>& uniform);

class Brain : public Player {
public:
    Brain(Style style, std::uint64_t seed);
    Choice next(const SideView& view) override;
    std::string name() const override { return styleName(style_); }
    Style style() const { return style_; }
    // Decision counters, for the match tool.
    long long lookAheads = 0;  // clicks applied on copies
    int replans = 0;           // plans made
    // The last action was thought out afresh (a turn's plan at its first click, a lineup, a
    // play call, a pass target), not a step of a plan made before nor a bare ready press.
    bool searched = false;

private:
    struct Step {
        Choice choice;
        std::string key;  // publicKey of the game when this step is due
    };
    // w: a world of the view, the hidden call guessed.
    Choice decide(const SideView& view, const Global& w, bool red);
    Choice offenseCall(const Global& w);
    Choice qbDecision(const Global& w, bool& planTurn);
    Choice passTarget(const Global& w);
    // Plans the whole turn of the side to move in w; fills plan_. False when no sequence of
    // moves that ends the turn was found.
    bool planTurn(const SideView& view, const Global& w, bool red);
    // The worth of a look-ahead's game for the side (evaluate, or its mean over the carriers
    // the defense cannot tell apart).
    double score(const Global& s, bool red) const;

    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    Style style_;
    std::mt19937_64 rng_;
    std::deque<Step> plan_;
    bool carrierGuessed_ = false;  // the defense is guessing the carrier of a run
    bool kindGuessed_ = false;     // ... and the kind of play, the carrier hidden as well
};

// Tuning knobs of the look-ahead, by style (exposed for the benchmark and the tests).
struct SearchLimits {
    int beam = 1;          // partial turns kept at each step
    int samples = 1;       // guesses of the hidden call (defense) / worlds the plan is tried in
    int nodeLimit = 4000;  // clicks tried in the search for a turn that uses the allotment
    int top = 1;           // best turns tried again in other worlds
    int rollout = 0;       // ... with this many turns played out after it (Club brains on both
                           // sides: the other side's reply, then each side in turn)
};
SearchLimits limitsFor(Style s);

}  // namespace tc::computer
