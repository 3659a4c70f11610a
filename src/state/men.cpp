#include "state/men.h"

namespace tc {

void removeMan(Global& g, int man) {
    // onFieldPending always holds whether the man still takes part in the play; onField is
    // what the picture shows, which in a replay catches up when the animation reaches it.
    g.onFieldPending[man] = false;
    if (!g.replayMode) g.onField[man] = false;
}

}  // namespace tc
