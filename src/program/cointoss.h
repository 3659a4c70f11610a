#pragma once

#include <string>

namespace tc {

// Two draws decide who has the ball and which goal each side defends; the offense starts on
// its own 20 with a first down. Outside a replay the result is announced full screen.
void COINTOSS();

// The side (1 RED, 2 YELLOW) the next live coin toss gives the ball, 0 to leave it to chance:
// a match's later games alternate the side that starts on offense. The toss draws as always.
void setCoinTossOffense(int side);
// A line above the toss's result ("Match 1 – 1, game 3 of 5"); "" for none.
void setCoinTossTitle(const std::string& title);

}  // namespace tc
