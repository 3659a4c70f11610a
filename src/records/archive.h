// The archive manager and the preparation of an archived replay.
#pragma once

#include <string>

namespace tc {

// Runs the archive manager. True when a replay of the chosen game is ready (files open and
// positioned, replay range and gameName set); false to go back to the title window.
bool GETGAME();
// Prepares the replay of the archived game `name`; true when ready.
bool prepareReplay(const std::string& name);

}  // namespace tc
