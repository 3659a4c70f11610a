// Lining up at the line of scrimmage before every play.
#pragma once

namespace tc {

// Resets the per-play state of GLOBAL.
void INITIALIZE_PLAY();
// Resets the play, sets the line to gain on a first down, places the window over the field
// and puts all 22 men on their default lineup squares.
void ALIGN_TO_SCRIMLINE();
// Column of the offense's linemen for a line of scrimmage and direction.
int scrimColFor(int scrimLine, bool offenseEastward);

}  // namespace tc
