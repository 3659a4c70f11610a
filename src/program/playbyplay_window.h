// The "Play-by-Play" button of the archive window: the game's plays in a scrolling window like
// the rules viewer, with a button that saves them as a text file beside the archived game.
#pragma once

#include <string>

namespace tc {

// The archive window's "Play-by-Play" button: asks for the window and closes the archive window.
bool CB_PLAYBYPLAY();
// True once after the button was pressed (the request is then cleared).
bool takePlayByPlayRequest();
// Forgets a pending request (nothing selected, the archive left).
void clearPlayByPlayRequest();

// The text file a play-by-play is saved as: "archived games/<name> play-by-play.txt".
std::string playByPlayPath(const std::string& name);
// Writes text to playByPlayPath(name); false with problem set when it cannot.
bool savePlayByPlay(const std::string& name, const std::string& text, std::string& problem);

// Tells the archived game called name (its exact bytes) by an unseen replay and shows
// the text; "Save as Text" writes it beside the game and says where. Returns when closed.
void showPlayByPlayWindow(const std::string& name);

}  // namespace tc
