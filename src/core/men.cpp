#include "core/men.h"

#include "core/global.h"

namespace tc {

int speedOf(int man) { return GLOBAL.speed[positionOf(man)]; }

bool isOffense(int man) { return isRed(man) == GLOBAL.redOnOffense; }

int offenseMan(int k) { return GLOBAL.redOnOffense ? k : k + 11; }
int defenseMan(int k) { return GLOBAL.redOnOffense ? k + 11 : k; }
int offenseQB() { return offenseMan(8); }

void removeMan(int man) {
    if (GLOBAL.replayMode)
        GLOBAL.onFieldPending[man] = false;
    else
        GLOBAL.onField[man] = false;
}

}  // namespace tc
