#include "core/men.h"

#include "core/global.h"

namespace tc {

int speedOf(int man) { return GLOBAL.speed[positionOf(man)]; }

bool isOffense(int man) { return isRed(man) == GLOBAL.redOnOffense; }

int offenseMan(int k) { return GLOBAL.redOnOffense ? k : k + 11; }
int defenseMan(int k) { return GLOBAL.redOnOffense ? k + 11 : k; }
int offenseQB() { return offenseMan(8); }

void removeMan(int man) {
    // onFieldPending always holds whether the man still takes part in the play; onField is
    // what the picture shows, which in a replay catches up when the animation reaches it.
    GLOBAL.onFieldPending[man] = false;
    if (!GLOBAL.replayMode) GLOBAL.onField[man] = false;
}

}  // namespace tc
