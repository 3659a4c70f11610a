// Who is who: sides, positions, speed and power of the 22 men.
#pragma once

#include "core/global.h"

namespace tc {

inline bool isRed(int man) { return man >= 1 && man <= 11; }
// Position index k = 1..11 (man k for RED, man k + 11 for YELLOW).
inline int positionOf(int man) { return man > 11 ? man - 11 : man; }
int speedOf(int man);
inline int powerOf(int man) { return 6 - speedOf(man); }
// The man belongs to the side that has the ball.
bool isOffense(int man);
// Man number of the offense's / defense's k-th man.
int offenseMan(int k);
int defenseMan(int k);
// The offense's quarterback (8 when RED has the ball, else 19).
int offenseQB();
// The man still takes part in the play (not removed by a block, tackle or fumble). Rules ask
// this rather than onField, which in a replay follows the animation.
inline bool inPlay(int man);
// Takes a man off the field for the rest of the play (in a replay the removal waits in
// onFieldPending until the animation reaches it).
void removeMan(int man);
// The same two men are on the same side.
inline bool sameSide(int a, int b) { return isRed(a) == isRed(b); }

inline bool inPlay(int man) { return GLOBAL.onFieldPending[man]; }

}  // namespace tc
