// The computer's lineups: the offense picks a formation before "Then Click Here to CALL THE
// PLAY", the defense answers the formation it sees before "Click When Done". Both are made of
// a person's clicks (a right click on the man, a left click on his square), each tried on a
// copy first so that only placements the rules accept are kept.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "computer/player.h"
#include "state/global.h"

namespace tc::computer {

// The clicks of a lineup, each with the world key of the game when it is due.
using LineupSteps = std::vector<std::pair<Choice, std::string>>;

// A formation of the offense: placements of its k-th men, as (k, dc, dr) offsets from the
// square (scrimCol, 8), dc counted in the direction of attack and dr turned with it as the
// set lineup is.
struct Placement {
    int k = 0, dc = 0, dr = 0;
};
struct Formation {
    const char* name;
    std::vector<Placement> moves;
    double weight;
};
const std::vector<Formation>& formations();

// The offense's lineup in g (its lineup phase): one formation drawn by weight with uniform().
// Placements the rules refuse are left out.
LineupSteps offenseLineup(const Global& g, const std::function<double()>& uniform);

// The defense's lineup in g (its lineup phase), from the positions alone: every receiver
// split away from the line gets a defender in front of him, and two men stay deep between the
// ball and the goal.
LineupSteps defenseLineup(const Global& g);

// Applies placements (man, col, row) as clicks on a copy of g, keeping those the rules accept.
LineupSteps placementClicks(const Global& g, const std::vector<std::array<int, 3>>& moves);

}  // namespace tc::computer
