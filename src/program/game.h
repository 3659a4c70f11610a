// The game loop: one game from the coin toss until the players leave it, live or in a replay.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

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
// Hears a live game archived, with its name (the network game's host sends it to the guest).
inline std::function<void(const std::string& name)> gameArchivedObserver;

void GAME();

// How the last live game ended, for a match: the winner (1 RED, 2 YELLOW, 0 none) and how
// ("touchdown", "safety"; "unfinished" when it was left), and whether it went into the archive.
struct GameEnd {
    int winner = 0;
    std::string how = "unfinished";
    bool archived = false;
};
const GameEnd& lastGameEnd();
// The " Archive Game ?" window: its opening line, then the name's field (40 characters at
// most), SAVE (runs save) and "Exit Without Saving".
Window archiveGameWindow(const std::string& opening, std::string& field, std::function<bool()> save);
// The archive dialog at the end of a live game, for the game in "new game/": until it is
// saved under a name (true) or the person chooses "Exit Without Saving" (false).
bool archiveGameDialog();
// While not blank, a live game that ends goes into the archive under this name at once, with
// no archive dialog (a match's game); blank: the dialog as ever.
void setMatchGameName(const std::string& name);
// While set, a replay of an archived game that reaches the exit it was left by is extended
// at once, without "Replay is Completed" (a network game that goes on with a guest).
void setExtendAtOnce(bool on);
// Gives every game field its start-of-game value, keeping settings, the screen, the box
// score counted so far and replay control.
void resetGameFields();

}  // namespace tc
