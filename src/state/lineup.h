// Lining up at the line of scrimmage before every play.
#pragma once

namespace tc {

struct Global;

// Resets the per-play state of a game.
void INITIALIZE_PLAY(Global& g);
// Resets the play, sets the line to gain on a first down, places the window over the field
// and puts all 22 men on their default lineup squares.
void ALIGN_TO_SCRIMLINE(Global& g);
// The same for the program's own game (GLOBAL).
void INITIALIZE_PLAY();
void ALIGN_TO_SCRIMLINE();
// Column of the offense's linemen for a line of scrimmage and direction.
int scrimColFor(int scrimLine, bool offenseEastward);

}  // namespace tc
