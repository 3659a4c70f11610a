// The drawing of the field view: surface, end zones, the called pass zone, grid, zone
// numbers, scrimmage and first-down lines, yard markers, the play and down boxes, the
// "Do NOT Click Mouse Button" line, the ball and the men. The window, the replay bookkeeping
// of the animation, the pauses and the control bar belong to FIELD.
#pragma once

#include "platform/platform.h"

namespace tc {

// One drawing pass of the 40-yard window from the current state. Draws nothing in a replay
// of a play that is not being shown (replayMode without replayVisible). While the play is
// not in motion it also recomputes the eligible-ballcarrier area (GLOBAL.carrierArea*).
// During a replayed move (moveAnimating) the men and the loose ball are drawn between their
// shown and current squares at moveFraction.
void drawFieldPass(Canvas& c);

// The marks of the squares the selected man may go to (live play, "Show Moves" on): a dot on
// each empty square, a frame inside each square an opponent holds; nothing on the squares
// beside the field.
void drawMoveMarks(Canvas& c);

// Yard coordinate of the view's west edge: the scrimmage line stands 10 yards in front of the
// edge behind the offense until the view reaches the back of an end zone.
int viewWestEdge();
// Pixel column of a yard coordinate in the current view.
int yardToX(int yard);
// Pixel column of the line of scrimmage.
int scrimmageLineX();

}  // namespace tc
