// Who is who: sides, positions, speed and power of the 22 men. Each question is asked of a
// given state; the forms without one ask the program's own game (GLOBAL).
#pragma once

#include "state/global.h"

namespace tc {

inline bool isRed(int man) { return man >= 1 && man <= 11; }
// Position index k = 1..11 (man k for RED, man k + 11 for YELLOW).
inline int positionOf(int man) { return man > 11 ? man - 11 : man; }
// The same two men are on the same side.
inline bool sameSide(int a, int b) { return isRed(a) == isRed(b); }

inline int speedOf(const Global& g, int man) { return g.speed[positionOf(man)]; }
inline int powerOf(const Global& g, int man) { return 6 - speedOf(g, man); }
// The man belongs to the side that has the ball.
inline bool isOffense(const Global& g, int man) { return isRed(man) == g.redOnOffense; }
// Man number of the offense's / defense's k-th man.
inline int offenseMan(const Global& g, int k) { return g.redOnOffense ? k : k + 11; }
inline int defenseMan(const Global& g, int k) { return g.redOnOffense ? k + 11 : k; }
// The offense's quarterback (8 when RED has the ball, else 19).
inline int offenseQB(const Global& g) { return offenseMan(g, 8); }
// The man still takes part in the play (not removed by a block, tackle or fumble). Rules ask
// this rather than onField, which in a replay follows the animation.
inline bool inPlay(const Global& g, int man) { return g.onFieldPending[man]; }
// Takes a man off the field for the rest of the play (in a replay the removal waits in
// onFieldPending until the animation reaches it).
void removeMan(Global& g, int man);

inline int speedOf(int man) { return speedOf(GLOBAL, man); }
inline int powerOf(int man) { return powerOf(GLOBAL, man); }
inline bool isOffense(int man) { return isOffense(GLOBAL, man); }
inline int offenseMan(int k) { return offenseMan(GLOBAL, k); }
inline int defenseMan(int k) { return defenseMan(GLOBAL, k); }
inline int offenseQB() { return offenseQB(GLOBAL); }
inline bool inPlay(int man) { return inPlay(GLOBAL, man); }
inline void removeMan(int man) { removeMan(GLOBAL, man); }

}  // namespace tc
