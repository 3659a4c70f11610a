// The box score of a game: nine team statistics, each a pair [RED, YELLOW] in GLOBAL, written
// to "new game/boxScore.txt" when a live game ends and read back when an archived game is
// extended. The file has 18 lines; numbers are right-aligned in fixed columns, and a number
// too wide for its columns is written whole, pushing the rest of its line to the right.
#pragma once

#include <string>
#include <vector>

namespace tc {

inline const std::string BOX_SCORE_FILE = "boxScore.txt";

// Mode 0: every counter back to 0 (a new game). Any other mode: writes the box score of the
// game in GLOBAL to "new game/boxScore.txt" from its beginning.
void RECORD_BOXSCORE(int mode);
// Why the last box score written by RECORD_BOXSCORE could not be written ("" when it was,
// or since mode 0).
const std::string& boxScoreWriteProblem();
// Writes the box score that could not be written again, as it was then. True when done (or
// when there was nothing to write).
bool rewriteBoxScore();

// The 18 lines of the box score of the game in GLOBAL, without line ends.
std::vector<std::string> boxScoreLines();

// Writes boxScoreLines() to path. False when it cannot be written.
bool writeBoxScoreFile(const std::string& path);

// Reads the counters of lines 8 to 16 of a box-score file back into GLOBAL. On a missing,
// short or damaged file returns false with error naming the file and line, and leaves the
// counters as they were.
bool readBoxScoreCounts(const std::string& path, std::string& error);

// The counters of several box-score files added up (a match's games), as the heading and the
// counter lines a box score shows (its lines 7 to 16). False, with error naming the file and
// line, when one cannot be read; GLOBAL's counters are left as they were either way.
bool summedCounterLines(const std::vector<std::string>& paths, std::vector<std::string>& lines,
                        std::string& error);

}  // namespace tc
