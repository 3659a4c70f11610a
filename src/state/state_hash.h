// A short fingerprint of the game position: where every man stands and whether he still takes
// part in the play, where the ball is and who carries it, possession, direction, the lines,
// the down and how the play ended. A game in the current format records it at the end of every
// play, so that its replay can tell a game that went another way from the one recorded.
//
// Only what the rules decide goes in: what the screen shows (a replay's animated positions,
// onField) and what only live play counts (the box score) are left out, so the live game and
// its replay reach the same value at the same point.
#pragma once

#include <cstdint>
#include <string>

#include "state/global.h"

namespace tc {

// 32-bit FNV-1a over the position's fields and the given play number.
std::uint32_t stateHash(const Global& g, int playNumber);
// Eight lower-case hexadecimal digits.
std::string hashText(std::uint32_t hash);
// Reads eight hexadecimal digits (either case); false for anything else.
bool readHashText(const std::string& text, std::uint32_t& hash);

}  // namespace tc
