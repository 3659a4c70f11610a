// A player of a side: what the side does next at a bar of the game, decided from what that
// side may see (its SideView). The computer's strengths, the measuring sticks of the match
// tool, the self-play tool's random player and a side played from elsewhere all answer the
// same question; whoever drives the game (the live bar, the match tool, self-play) asks it
// whenever the player's side must act, and applies the answer as a person's button or click.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "computer/view.h"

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

Choice pressing(const std::string& label);
Choice clicking(int col, int row, bool right);

class Player {
public:
    virtual ~Player() = default;
    // The next action of the view's side, which must act. The player may take its time (a
    // side played from elsewhere waits for its answer); "EXIT" leaves the game.
    virtual Choice next(const SideView& view) = 0;
    // The game as the side sees it while the other side acts or nobody must act (a result, the
    // game's end). A player whose screen is elsewhere shows it there; the rest need nothing.
    virtual void watch(const SideView& view) { (void)view; }
    // The player's name as the match tool writes it ("pro", "random", ...).
    virtual std::string name() const = 0;
};

// How a side plays. Random, Greedy and Sampler are the measuring sticks of the match tool; Club,
// Pro and All-Pro the computer's three strengths, each taking more time than the one before.
enum class Style { Random, Greedy, Club, Pro, AllPro, Sampler };
// "random", "greedy", "club", "pro", "allpro", "sampler"
Style styleNamed(const std::string& name, bool& ok);
const char* styleName(Style s);

// A computer player of the style, its own chances drawn from a generator of the seed (never
// from the game's random source).
std::unique_ptr<Player> makePlayer(Style style, std::uint64_t seed);

}  // namespace tc::computer
