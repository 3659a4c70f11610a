// The box score of an archived game, shown from the archive window.
#pragma once

#include <string>
#include <vector>

#include "records/story.h"

namespace tc {

// Shows the " Box Score" window of the archived game called name (its exact bytes),
// or " Problem Opening File" when the game has no box-score file. Under the lines, the drive
// chart of the game's possessions (as its unseen replay found them; none for a game that
// cannot be replayed), centred; "Save Picture" writes it as driveChartPath(name), at twice the
// window's scale with the game's name, date, teams, result and a legend. Returns when closed.
void showBoxScoreWindow(const std::string& name, const Possessions& possessions);

// The same window for lines made up elsewhere (a match's games added up): caption " Box Score"
// followed by what names them, the lines in the same fixed face, no drive chart, "Return".
void showBoxScoreLinesWindow(const std::string& naming, const std::vector<std::string>& lines);

// The drive chart's size in the Box Score window (its picture: drivePictureWidth/Height).
constexpr int DRIVE_CHART_WIDTH = 360;
constexpr int DRIVE_CHART_HEIGHT = 170;
// "archived games/<name> drive chart.png"
std::string driveChartPath(const std::string& name);

}  // namespace tc
