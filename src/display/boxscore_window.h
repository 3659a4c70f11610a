// The box score of an archived game, shown from the archive window.
#pragma once

#include <string>

namespace tc {

// Shows the " Box Score" window of the archived game called name (its first 40 characters),
// or " Problem Opening File" when the game has no box-score file. Returns when it is closed.
void showBoxScoreWindow(const std::string& name);

}  // namespace tc
