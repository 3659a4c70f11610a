// The game loop: one game from the coin toss until the players leave it, live or in a replay.
#pragma once

#include <functional>

namespace tc {

// Called at every end of a play (before possession, downs and the line move on) and when a
// game ends, live and in replay: tests and tools take snapshots of the game state here.
inline std::function<void()> endOfPlayObserver;
// Called before each event of the game loop is taken, live and in replay: the state then is
// what the previous event left. Tools that tell a game's story compare it event by event.
inline std::function<void()> eventObserver;

// What the game loop has just done to the game, live and in replay: "start" (the first
// lineup after the coin toss), "click" (a click applied), "steps" (the steps after an event),
// "end of play" (the next lineup). Tests follow a game event by event through it.
inline std::function<void(const char* what)> gameEventObserver;

void GAME();
// Gives every game field its start-of-game value, keeping settings, the screen, the box
// score counted so far and replay control.
void resetGameFields();

}  // namespace tc
