/*
 * Sets both sides up for the next play. Lining up first clears what the last play left, then works
 * out the line's column, which side attacks, and each man's square from two offset tables. The
 * line of scrimmage, down, direction and RED's goal must already be set, since they are read here
 * and not changed.
 */
#include "state/lineup.h"

#include "state/global.h"

namespace tc {

void INITIALIZE_PLAY(Global& g) {
    g.setOffense = true;
    g.offenseToMove = true;
    for (int i = 1; i <= MEN; ++i) {
        // Both flags are raised together, so men removed in the last play return for the rules and
        // the picture alike.
        g.onField[i] = true;
        g.onFieldPending[i] = true;
        g.blockPower[i] = 0;
        g.squaresMoved[i] = 0;
    }
    g.setDefense = g.offReady = g.defReady = g.playCalled = false;
    g.runPlay = g.passPlay = g.qbOptionsGreyed = g.qbSet = g.pass = false;
    g.completionEvent = g.interceptionEvent = false;
    g.scramble = g.scrambleSpent = g.ballInAir = false;
    g.playActive = g.playOver = g.turnover = g.carrierRevealed = g.anyZonePass = false;
    g.tackleMade = g.missedTackle = g.fumbled = g.blockMade = g.halfBlocked = false;
    g.looseBall = false;
    g.passThrown = false;
    g.fumbleAfterSack = false;
    g.fumbler = 0;
    g.scrambleLimit = 0;
    g.redManAtBall = g.yellowManAtBall = 0;
    g.fieldWindowOpen = false;
    g.manWithBall = g.selectedMan = g.passZone = g.turnNo = 0;
}

// The column stays put up to 80 eastward or down to 20 westward, then shifts one for every two of
// scrimLine: eastward 90 gives 10, westward 10 gives 11. Division drops the remainder, so 81 still
// gives 5.
int scrimColFor(int scrimLine, bool offenseEastward) {
    if (offenseEastward) return scrimLine <= 80 ? 5 : 5 + (scrimLine - 80) / 2;
    return scrimLine >= 20 ? 16 : 16 + (scrimLine - 20) / 2;
}

namespace {

// Default lineup offsets (dc counted in the offense's direction of attack, dr downward for an
// eastward offense), by position k = 1..11.
struct Offset {
    int dc, dr;
};
constexpr Offset OFFENSE_SPOT[12] = {{0, 0},  {0, -2}, {0, 2},  {0, -1}, {0, 0},  {0, 1},
                                     {0, -4}, {0, 4},  {-1, 0}, {-3, 0}, {-2, -2}, {-2, 2}};
constexpr Offset DEFENSE_SPOT[12] = {{0, 0}, {1, -1}, {1, 1},  {2, 0},  {1, -3}, {1, 3},
                                     {2, -2}, {2, 4}, {2, -4}, {2, 2},  {4, -3}, {4, 3}};

}  // namespace

void ALIGN_TO_SCRIMLINE(Global& g) {
    INITIALIZE_PLAY(g);
    if (g.down == 1) g.firstDownLine = g.offenseEastward ? g.scrimLine + 10 : g.scrimLine - 10;
    g.scrimCol = scrimColFor(g.scrimLine, g.offenseEastward);

    // The offense moves East exactly when RED has the ball and defends the West goal, or
    // YELLOW has it and RED defends the East goal.
    const bool redIsOffense = g.offenseEastward == g.redDefendsWest;
    g.offenseIndexBase = redIsOffense ? 0 : 11;
    g.defenseIndexBase = redIsOffense ? 11 : 0;

    // Multiplying both offsets by s turns the formation half a circle for a westward attack:
    // offense position 9 stands at L - 3 eastward, L + 3 westward.
    const int s = g.offenseEastward ? 1 : -1;
    const int L = g.scrimCol, R = g.centerRow;
    for (int k = 1; k <= 11; ++k) {
        const int o = k + g.offenseIndexBase, d = k + g.defenseIndexBase;
        g.manCol[o] = L + s * OFFENSE_SPOT[k].dc;
        g.manRow[o] = R + s * OFFENSE_SPOT[k].dr;
        g.manCol[d] = L + s * DEFENSE_SPOT[k].dc;
        g.manRow[d] = R + s * DEFENSE_SPOT[k].dr;
    }
    // One column behind the line, the square of offense position 8.
    g.ballCol = L - s;
    g.ballRow = R;
}

}  // namespace tc

namespace tc {

void INITIALIZE_PLAY() { INITIALIZE_PLAY(GLOBAL); }
void ALIGN_TO_SCRIMLINE() { ALIGN_TO_SCRIMLINE(GLOBAL); }

}  // namespace tc
