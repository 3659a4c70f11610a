// What one side may see of a game at a moment: the positions, the turn, the score and whatever
// the rules have shown of the offense's call. A side's players decide from this alone.
//
// For the defense, while the rules keep the offense's call hidden, three things stay out of
// the view: the kind of play (until the "Run Play" / "Pass Play" banner after each side's
// first turn), the ball carrier (until he is revealed) and the pass zone (until "Throw Pass"
// is pressed and the field shades it). The view keeps them at one fixed neutral value, so two
// games that differ only in what a side may not see give that side equal views. A whole game,
// for looking ahead on copies, comes only from world(), for which the hidden part must be
// supplied as a guess.
#pragma once

#include <optional>
#include <string>

#include "state/global.h"

namespace tc::computer {

// The kind of the offense's call.
enum class CallKind { None, Run, Pass };

// A guess of the hidden part of the offense's call. Parts the side sees are taken from the
// game, whatever the guess says of them; CallKind::None assumes nothing (the hidden part stays
// at its neutral value).
struct CallGuess {
    CallKind kind = CallKind::None;
    int carrier = 0;  // a run's carrier (man number)
    int zone = 0;     // a pass's zone, 1..12
};

class SideView {
public:
    // The game as the side (1 RED, 2 YELLOW) sees it.
    SideView(const Global& game, int side);

    int side() const { return side_; }
    bool red() const { return side_ == 1; }
    // The side has the ball in this play (it made the call, if one was made).
    bool offense() const { return red() == public_.redOnOffense; }

    // What the side sees of the call; empty while the rules keep it hidden from this side.
    std::optional<CallKind> kind() const;
    std::optional<int> carrier() const;  // the man with the ball, 0 for none
    std::optional<int> zone() const;     // the called zone, 0 for none
    // Some part of the call is hidden from this side.
    bool callHidden() const { return !(kindShown_ && carrierShown_ && zoneShown_); }

    // A whole game to look ahead on: what this side sees, with the hidden part of the call
    // taken from the guess (consistent with what is shown).
    Global world(const CallGuess& guess) const;

    bool operator==(const SideView&) const = default;

private:
    friend std::string publicKey(const SideView& v);
    Global public_;  // the game, the hidden part at its neutral value
    int side_ = 0;
    bool kindShown_ = true, carrierShown_ = true, zoneShown_ = true;
};

// The side that must act at the bar this state shows: 1 RED, 2 YELLOW, 0 none (the end of a
// play, a finished game, no game).
int sideToAct(const Global& g);

// The view of the side that must act (sideToAct; RED when none must).
SideView viewOfSideToAct(const Global& g);

// What both sides see of the game, as a key to tell whether the game is still where a plan
// expected it.
std::string publicKey(const SideView& v);

}  // namespace tc::computer
