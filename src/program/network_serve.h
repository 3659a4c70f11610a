// `turfclash --serve [--port P]`: a network game held by a third computer with no display, for
// two players who trust neither's program with the other's secret. It listens with a join code
// of its own (printed), takes the first guest as RED and the second as YELLOW, plays the game
// with both sides remote (records in the working folder, as any game's), archives it at its end
// under "network game DATE TIME" and sends it to both guests. A guest whose connection ends may
// join again with the same code; the game waits for it where it stood.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tc {

// When args ask for the server (args[0] "--serve"): runs it, saying each line of what it does
// (the code, the port, who joined) through `say`, and returns the exit status (0 after a game,
// 1 when none could be played, 2 for wrong options, the reason said). Else -1.
int serveCommand(const std::vector<std::string>& args, const std::function<void(const std::string&)>& say);

// How long the server waits for each guest to come (and to come back).
inline double serveGuestWaitSeconds = 900.0;

}  // namespace tc
