// The computer side at the live game's bar: when the side that must act is played by the
// computer (GLOBAL.redComputer / yellowComputer), it takes the event instead of the person,
// after a pause in which the person may still use RULES, Men and EXIT, and acts through the
// bar's own buttons and the field's click handler, so that the records are a person's.
#pragma once

#include <cstdint>

#include "computer/brain.h"

namespace tc::computer {

// Makes the computer side the live bar's other player (display's fieldPlayer).
void installComputerSide();
// Seeds the computer's own generator (the brains of both sides start afresh). Without it the
// seed comes from the machine's entropy source, never from the game's random source.
void seedComputer(std::uint64_t seed);
// The brain of a side (1 RED, 2 YELLOW) at the strength the settings name.
Brain& brainFor(int side);
// Decision times of the brains so far, in seconds of processor time, one per action.
const std::vector<double>& decisionTimes();

}  // namespace tc::computer
