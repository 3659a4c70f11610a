#include "rules/contact.h"

#include <string>

#include "records/lines.h"
#include "rules/dice.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

namespace {

// Man j is in the play on the square (tested without branches: most men are elsewhere, and
// this is asked of every man at every move).
bool standsOn(const Global& g, int j, int col, int row) {
    return (int{g.manCol[j] == col} & int{g.manRow[j] == row} & int{inPlay(g, j)}) != 0;
}

}  // namespace

void BLOCK_TACKLE(Global& g, RulesIO& io, int man, int col, int row) {
    for (int j = 1; j <= MEN; ++j) {
        if (!standsOn(g, j, col, row) || j == man) continue;

        const int carrier = g.manWithBall;
        if (carrier != 0 && (man == carrier || j == carrier)) {
            // A tackle attempt: one draw, the tackler goes down whatever happens.
            const int tackler = man == carrier ? j : man;
            g.tackleIndex = speedOf(g, carrier) - speedOf(g, tackler);
            g.carrierRevealed = true;
            DIEROLL_TACKLE(g, io, g.tackleIndex);
            if (g.tackleCode.compare(0, 4, "miss") != 0)
                g.tackleMade = true;
            else
                g.missedTackle = true;
            removeMan(g, tackler);
            return;
        }

        // A block: power against power, or two blockers' power together.
        const int p = powerOf(g, man);
        const int q = powerOf(g, j);
        if (g.blockPower[j] == 0) {
            g.blockPower[j] = p;
            if (q < p) {
                removeMan(g, man);
                removeMan(g, j);
                g.blockPower[j] = 0;
                g.blockMade = true;
            } else {
                // j waits, half-blocked, for a second blocker (a blocker of power 0 leaves
                // nothing behind).
                g.halfBlocked = true;
                removeMan(g, man);
            }
        } else {
            g.blockPower[j] += p;
            const bool beaten = q < g.blockPower[j];
            removeMan(g, man);
            if (beaten) {
                removeMan(g, j);
                g.blockMade = true;
            }
            // Either way he is whole again: a new double team starts afresh.
            g.blockPower[j] = 0;
        }
    }
}

void endZoneColumns(const Global& g, int& W, int& E) {
    const int Y = g.scrimLine;
    const int c = g.scrimCol;
    // The line column sits on the offense's side of the line, hence the one-column shift.
    if (g.offenseEastward) {
        W = c - Y / 2;
        E = c + (100 - Y) / 2 + 1;
    } else {
        W = c - Y / 2 - 1;
        E = c + (100 - Y) / 2;
    }
}

bool TOUCHDOWN_CHECK(Global& g, int col) {
    const int carrier = g.manWithBall;
    if (carrier == 0) return false;  // a ball in the air or loose scores for nobody
    // An interceptor runs the other way from the offense.
    const bool east = isOffense(g, carrier) ? g.offenseEastward : !g.offenseEastward;
    int W = 0, E = 0;
    endZoneColumns(g, W, E);
    // Running off the window toward his goal scores even where the goal line is out of view.
    const bool scores = east ? (col >= E || col > 20) : (col <= W || col < 1);
    if (!scores) return false;
    g.gameOver = true;
    g.carrierRevealed = true;
    g.redWon = isRed(carrier);
    g.scoreType = "touchdown";
    return true;
}

void DEADBALL_IN_ENDZONE(Global& g, RulesIO& io, int ballCol, int& W, int& E) {
    endZoneColumns(g, W, E);
    const int carrier = g.manWithBall;
    // Only a carrier can be downed; without one there is nothing to judge.
    if (carrier != 0 && (ballCol <= W || ballCol >= E)) {
        // The end zone belongs to the side that attacks it: RED attacks East exactly when it
        // defends West.
        g.redWon = ballCol >= E ? g.redDefendsWest : !g.redDefendsWest;
        if (isRed(carrier) == g.redWon) {
            g.bannerText = fixedText("TOUCHDOWN !", 41);
            io.resultSound(g.redWon ? "touchdown_RED" : "touchdown_YELLOW");
        } else {
            // Downed in the end zone his own side defends: no touchback in this game.
            g.bannerText = fixedText("SAFETY !", 41);
            io.resultSound(g.redWon ? "safety_RED" : "safety_YELLOW");
        }
        g.gameOver = true;
    }
    if (g.gameOver) {
        const std::string banner = rtrim(g.bannerText);
        if (banner == "TOUCHDOWN !")
            g.scoreType = "touchdown";
        else if (banner == "SAFETY !")
            g.scoreType = "safety   ";
    }
}

}  // namespace tc
