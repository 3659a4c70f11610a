// What the benchmarks share: a game state in the middle of a play, set up without windows.
#pragma once

#include "platform/platform.h"

namespace tc::bench {

// Resets GLOBAL, installs the platform, fills the palette and the metrics for its screen.
void startProgram(Platform& platform, int width, int height);

// RED has the ball at its own 40 attacking East, lined up, the snap taken: a run by the
// fullback, RED to move with six squares. `passZone` (1..12, 0 none) is the called pass
// zone shown shaded on the field.
void midPlay(int passZone = 0);

}  // namespace tc::bench
