// The sampling measuring stick: for each turn it plays a number of random whole turns on copies
// of the world its view shows (a hidden call guessed, uniformly, by itself), and plays the one
// its own simple worth likes best. It shares nothing with the computer's levels but the moves
// on copies, so that a match against it measures them rather than mirrors them.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "computer/moves.h"
#include "computer/player.h"
#include "computer/view.h"

namespace tc::computer {

// The sampler's worth of a game for the side (red or not): a score is all; otherwise the
// yards the ball has gone from the line toward the goal of the side holding it, the line to
// gain, how far the carrier stands from the nearest opponent, a thrown ball's chances, a lost
// ball. Positive is good for the side.
double samplerWorth(const Global& g, bool red);

class Sampler : public Player {
public:
    // turns: the random whole turns tried for each turn played.
    explicit Sampler(std::uint64_t seed, int turns = 64);
    Choice next(const SideView& view) override;
    std::string name() const override { return "sampler"; }
    // The last action was thought out afresh (not a step of a turn sampled before nor a
    // ready press of the lineup as set), for the match tool.
    bool searched = false;

private:
    struct Step {
        Choice choice;
        std::string key;  // publicKey of the game when this step is due
    };
    // A guess of the hidden call: a run by any back who may carry or a pass to any zone in
    // range, each kind half the time when both are possible.
    CallGuess guess(const SideView& view);
    Choice playCall(const Global& w);
    // The best square to throw to and its worth for the offense.
    Choice passTarget(const Global& w, double& worth);
    // Samples the turn of the side to move; fills plan_ with the best, returns its worth
    // (-infinity when no sampled or searched turn ends the turn).
    double planTurn(const SideView& view);

    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    std::mt19937_64 rng_;
    int turns_;
    std::deque<Step> plan_;
};

}  // namespace tc::computer
