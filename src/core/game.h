// The game loop: one game from the coin toss until the players leave it, live or in a replay.
#pragma once

namespace tc {

void GAME();
// Gives every game field its start-of-game value, keeping settings, the screen, the box
// score counted so far and replay control.
void resetGameFields();

}  // namespace tc
