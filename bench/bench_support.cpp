/*
 * Sets GLOBAL directly to a fixed position; startProgram must run before midPlay, because its
 * reset would wipe the play.
 */
#include "bench_support.h"

#include "display/metrics.h"
#include "state/global.h"
#include "state/lineup.h"
#include "state/men.h"

namespace tc::bench {

void startProgram(Platform& platform, int width, int height) {
    resetGlobal();
    setPlatform(&platform);
    COLORS();
    GLOBAL.screenWidth = width;
    GLOBAL.screenHeight = height;
    // Takes no arguments, so the screen size must already be in GLOBAL.
    computeMetrics();
}

void midPlay(int passZone) {
    Global& g = GLOBAL;
    g.redOnOffense = true;
    g.redStartsOnOffense = true;
    g.redDefendsWest = true;
    g.offenseEastward = true;
    g.scrimLine = 40;
    g.down = 1;
    g.playNumber = 7;
    ALIGN_TO_SCRIMLINE();
    g.setOffense = false;
    g.playActive = true;
    // Zone 0 gives a run; zone 8, say, a pass with the ball at offenseQB().
    g.runPlay = passZone == 0;
    g.passPlay = passZone != 0;
    g.passZone = passZone;
    g.manWithBall = passZone == 0 ? offenseMan(9) : offenseQB();
    // Read after the lineup, so the ball shares its carrier's square.
    g.ballCol = g.manCol[g.manWithBall];
    g.ballRow = g.manRow[g.manWithBall];
    g.redToMove = true;
    g.offenseToMove = true;
    g.allotment = g.squaresRemaining = 6;
}

}  // namespace tc::bench
