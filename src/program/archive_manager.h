// The archive manager: the list of archived games with Delete, Rename, Box Score and Replay,
// and the preparation of an archived game for its replay.
#pragma once

#include <string>

#include "records/archive_ops.h"

namespace tc {

// Buttons of the archive window; each sets its request flag and closes the window.
bool CB_DELETEGAME();
bool CB_RENAMEGAME();
bool CB_BOXSCORE();
// Exit of the archive window and "Don't Replay" of the Replay Options window.
bool CB_NOREPLAY();

// Runs the archive manager. True when a replay is ready: both record files open and
// positioned, firstReplayPlay, lastReplayPlay, playsInGame and gameName set, replayMode on.
// False when the user went back to the title window (gameName blank, replayMode off).
bool GETGAME();

// Prepares the archived game called name (an entry of the archive list: its files are found by
// the name's exact bytes; gameName and the messages show its first 40 characters) for a replay and runs the Replay Options window. True when ready as
// above; false, with both record files closed, when the game cannot be replayed or the user
// chose "Don't Replay". A damaged game is refused with a message window and left unchanged.
bool prepareReplay(const std::string& name);

// The selected row of the archive window (from 1; 0 or a row past the end = none). It keeps
// its value from one visit of the archive to the next, so after a deletion the same row
// stays selected.
int& archiveSelection();

}  // namespace tc
