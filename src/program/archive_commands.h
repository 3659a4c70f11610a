// The archive from the command line: list the archived games, print a box score or a
// play-by-play, check that games replay. Works without a display, in the working directory
// the program uses (the data directory, where "archived games/" lies).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tc {

// The help text of the command-line options.
std::string commandLineHelp();

// Runs the command named by args (the program's arguments, without the program name).
// Returns the exit status, or -1 when args name no command of the archive (the program then
// starts as usual). A silent platform is installed while the command runs.
int runArchiveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tc
