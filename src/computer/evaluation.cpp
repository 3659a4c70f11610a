#include "computer/evaluation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "computer/moves.h"
#include "rules/validators.h"
#include "state/men.h"

namespace tc::computer {

// Chance that a turn's allotment is at least d squares.
double atLeast(const Global& g, int d) {
    const int lo = g.minSquares, hi = std::max(g.minSquares, g.maxSquares);
    if (d <= lo) return 1.0;
    if (d > hi) return 0.0;
    return static_cast<double>(hi - d + 1) / (hi - lo + 1);
}

// Chance that the man reaches the square within one turn of his side (path ignored).
double reach(const Global& g, int man, int col, int row) {
    const int d = manhattan(g.manCol[man], g.manRow[man], col, row);
    if (d > speedOf(g, man)) return 0.0;
    return atLeast(g, d);
}

// A man who may catch a pass: any offensive man but the quarterback and the interior linemen.
bool eligibleReceiver(const Global& g, int man) {
    const int k = positionOf(man);
    return k >= 6 && k != 8 && inPlay(g, man) && isOffense(g, man);
}

namespace {

constexpr double TURNOVER = 40.0;
constexpr double DOWN = 4.0;  // a down spent without the line to gain
constexpr double GAME_WON = 500.0;

// Yards from the line of scrimmage toward the offense's goal for a column.
int yardsAt(const Global& g, int col) { return 2 * (col - g.scrimCol) * (g.offenseEastward ? 1 : -1); }

// The worth for the offense of a play ended with the offense holding the ball `yards` beyond
// the line (reached: not an incomplete pass). The down is spent: short of the line to gain it
// costs what an incomplete pass does beyond its yards, and on fourth down the ball goes over
// there. (Left uncounted, a sack cost no more than a throw into the ground, and the defense
// would let a quarterback hold the ball for ever.)
double downWorth(const Global& g, int yards, bool reached) {
    const int dir = g.offenseEastward ? 1 : -1;
    if (reached && (g.scrimLine + yards * dir - g.firstDownLine) * dir >= 0) return yards + 6.0;
    if (g.down >= 4) return -TURNOVER + 0.5 * yards;
    return yards - DOWN;
}

}  // namespace

// Chances for a pass at the square: the offense gets there, the defense gets there.
void passChances(const Global& g, int col, int row, bool offenseStillMoves, bool defenseStillMoves,
                 double& pO, double& pD) {
    const int offSlot = g.redOnOffense ? g.redManAtBall : g.yellowManAtBall;
    const int defSlot = g.redOnOffense ? g.yellowManAtBall : g.redManAtBall;
    pO = g.ballInAir && offSlot != 0 ? 1.0 : 0.0;
    pD = g.ballInAir && defSlot != 0 ? 1.0 : 0.0;
    for (int i = 1; i <= MEN; ++i) {
        if (!inPlay(g, i)) continue;
        if (isOffense(g, i)) {
            // The quarterback of a pass play stays behind the line: he catches nothing
            // beyond it.
            const bool qbMayGo = positionOf(i) == 8 && yardsAt(g, col) <= 0;
            if (offenseStillMoves && (eligibleReceiver(g, i) || qbMayGo))
                pO = std::max(pO, reach(g, i, col, row));
        } else if (defenseStillMoves) {
            pD = std::max(pD, reach(g, i, col, row));
        }
    }
}

// Worth of a pass at the square, for the offense.
double passWorth(const Global& g, int col, double pO, double pD) {
    const double y = yardsAt(g, col) + 8.0;
    const double both = pO * pD;
    return pO * (1 - pD) * y + both * (0.25 * y - 0.25 * TURNOVER - 0.5 * DOWN) +
           (1 - pO) * pD * -TURNOVER + (1 - pO) * (1 - pD) * -DOWN;
}

// The best square to throw to now, and its worth.
double bestTarget(const Global& g, int& bestCol, int& bestRow) {
    double best = -1e9;
    bestCol = bestRow = 0;
    const int qb = offenseQB(g);
    for (int col = 1; col <= 20; ++col)
        for (int row = 1; row <= 15; ++row) {
            if (!g.anyZonePass && passZoneOf(col, row) != g.passZone) continue;
            bool forbidden = false;
            for (int i = 1; i <= MEN; ++i)
                if (inPlay(g, i) && isOffense(g, i) && g.manCol[i] == col && g.manRow[i] == row &&
                    (i == qb || positionOf(i) <= 5))
                    forbidden = true;
            if (forbidden) continue;
            double pO, pD;
            passChances(g, col, row, true, true, pO, pD);
            const double w = passWorth(g, col, pO, pD);
            if (w > best) {
                best = w;
                bestCol = col;
                bestRow = row;
            }
        }
    return best;
}

namespace {

// Worth of the carrier's position for his own side: the ground he has made and his chance
// of running on before the other side can get to him.
double carrierWorth(const Global& g, int carrier) {
    const bool east = attacksEast(g, carrier);
    const int dir = east ? 1 : -1;
    const int col = g.manCol[carrier], row = g.manRow[carrier];
    double keep = 1.0;  // chance that nobody gets to him in the next turn
    int ahead = 0;
    for (int i = 1; i <= MEN; ++i) {
        if (!inPlay(g, i) || sameSide(i, carrier)) continue;
        keep *= 1.0 - 0.85 * reach(g, i, col, row);
        if ((g.manCol[i] - col) * dir >= 0 && std::abs(g.manRow[i] - row) <= 4) ++ahead;
    }
    // Never below nothing: a carrier still up is worth at least his tackle where he stands,
    // or the defense would rather leave him be than bring him down.
    const double runOn = 3.0 + 2.0 * std::max(0, 4 - ahead);
    return keep * runOn;
}


// Squares between the carrier and the three opponents nearest him (each counted up to 12).
int pursuitRoom(const Global& g, int carrier) {
    int d[3] = {12, 12, 12};
    for (int i = 1; i <= MEN; ++i) {
        if (!inPlay(g, i) || sameSide(i, carrier)) continue;
        int x = std::min(12, manhattan(g.manCol[i], g.manRow[i], g.manCol[carrier], g.manRow[carrier]));
        for (int& y : d)
            if (x < y) std::swap(x, y);
    }
    return d[0] + d[1] + d[2];
}

}  // namespace

// Worth of a game for the side RED (red) or YELLOW: yards, field position, possession, score.
double evaluate(const Global& g, bool red) {
    const bool offenseIsMe = red == g.redOnOffense;
    const double sign = offenseIsMe ? 1.0 : -1.0;
    if (g.gameOver) return (g.redWon == red ? 1.0 : -1.0) * GAME_WON;
    double v = 0;  // for the offense
    if (g.playOver) {
        if (g.turnover) {
            v = -TURNOVER;
        } else {
            const int dir = g.offenseEastward ? 1 : -1;
            v = downWorth(g, g.incompletePass ? 0 : (g.ballSpot - g.scrimLine) * dir, !g.incompletePass);
        }
        return sign * v;
    }
    const int dir = g.offenseEastward ? 1 : -1;
    // Men on the field: each man in the play is worth a little to his side, counted from the
    // eleven each side snaps with and only where the offense is ahead in them, so that a play
    // going on is never worth more to the defense than the same ground with the play over:
    // else it would rather leave the carrier be than tackle him.
    int offMen = 0, defMen = 0;
    for (int i = 1; i <= MEN; ++i)
        if (inPlay(g, i)) (isOffense(g, i) ? offMen : defMen) += 1;
    const double men = 0.6 * (offMen - 11) - 0.9 * (defMen - 11);

    const int carrier = g.manWithBall;
    if (g.ballInAir) {
        const int since = g.turnNo - g.throwTurn;
        double pO, pD;
        passChances(g, g.ballCol, g.ballRow, since == 0, since <= 1, pO, pD);
        v += passWorth(g, g.ballCol, pO, pD);
    } else if (g.pass) {
        int c, r;
        v += bestTarget(g, c, r);
    } else if (carrier == 0) {
        // A loose ball: who is nearer to it.
        int dOff = 99, dDef = 99;
        for (int i = 1; i <= MEN; ++i) {
            if (!inPlay(g, i)) continue;
            const int d = manhattan(g.manCol[i], g.manRow[i], g.ballCol, g.ballRow);
            (isOffense(g, i) ? dOff : dDef) = std::min(isOffense(g, i) ? dOff : dDef, d);
        }
        // Each side wants a man on it: the nearer, the likelier it gets it. The play ends
        // there, so the worth lies between the two recoveries: the offense's at the spot, the
        // defense's a turnover (else a side would rather leave the ball lying than take it).
        const double p = std::clamp(0.5 + 0.12 * (std::min(dDef, 12) - std::min(dOff, 12)), 0.03, 0.97);
        v += p * downWorth(g, yardsAt(g, g.ballCol), true) - (1 - p) * TURNOVER;
    } else if (!isOffense(g, carrier)) {
        // An interception return: the defense runs the other way.
        v += -TURNOVER - 2.0 * (g.manCol[carrier] - g.scrimCol) * -dir * 0.5 -
             carrierWorth(g, carrier);
    } else {
        const double gain = yardsAt(g, g.manCol[carrier]);
        v += std::max(0.0, men);
        // A play that drags on is the defense's to end: its worth to the offense grows with
        // every turn past the eighth, so that the defense goes at a quarterback who will not
        // throw rather than wait for the pass.
        v += std::min(20.0, 0.5 * std::max(0, g.turnNo - 8));
        if (g.passPlay && !g.passThrown && carrier == offenseQB(g)) {
            // The quarterback still holds the ball: the pass to come, or the sack where he
            // stands.
            int c, r;
            const double target = bestTarget(g, c, r);
            const double keep = std::clamp(carrierWorth(g, carrier) / 11.0 + 0.2, 0.0, 1.0);
            // A play going on is worth a little more to the offense than the sack that would
            // end it here (the down spent), so that the defense takes the sack when it can
            // and closes in on him even when his pass would come to nothing.
            v += keep * std::max(target, -6.0) + (1 - keep) * (gain - DOWN) + 1.0;
            // The rush: every square the defense closes on him counts, from afar as well.
            v += 0.15 * pursuitRoom(g, carrier);
        } else {
            v += gain;
            if ((g.scrimLine + gain * dir - g.firstDownLine) * dir >= 0) v += 6.0;
            // A long play wears the carrier's safety down: ground made counts, so that no
            // carrier dances on the spot turn after turn.
            const double wear = std::max(0.0, 1.0 - std::max(0, g.turnNo - 12) / 12.0);
            v += wear * carrierWorth(g, carrier) + (1 - wear) * std::max(0.0, 0.5 * gain + 5.0);
            // The pursuit: the defense gains by every square its nearest men close on him,
            // in a long play as much as in a short one.
            v += 0.15 * pursuitRoom(g, carrier);
        }
    }
    return sign * v;
}

}  // namespace tc::computer
