// The archive from the command line: list the archived games, print a box score or a
// play-by-play, check that games replay. Works without a display, in the working directory
// the program uses (the data directory, where "archived games/" lies).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "records/match_file.h"

namespace tc {

// The help text of the command-line options.
std::string commandLineHelp();

// A match's score in words: "RED 2 YELLOW 1, RED wins the match" / "..., first to 2 of 3".
std::string matchScore(const MatchRecord& m);

// The box score of the match called name: " Match NAME: " and its score, the games played, a
// blank line, then the counters of its games' box scores added up (the heading and nine
// lines). False with why (the file and line) when the match or a game's box score cannot be
// read. The command line prints these lines and the archive window shows them.
bool matchBoxScoreLines(const std::string& name, std::vector<std::string>& lines, std::string& why);

// Runs the command named by args (the program's arguments, without the program name).
// Returns the exit status, or -1 when args name no command of the archive (the program then
// starts as usual). A silent platform is installed while the command runs.
int runArchiveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tc
