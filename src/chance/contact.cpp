#include "chance/contact.h"

#include <string>

#include "chance/chance.h"
#include "core/global.h"
#include "core/men.h"
#include "display/messages.h"
#include "records/lines.h"

namespace tc {

namespace {

bool onSquare(int man, int col, int row) {
    return GLOBAL.manCol[man] == col && GLOBAL.manRow[man] == row;
}

}  // namespace

void BLOCK_TACKLE(int man, int col, int row) {
    for (int j = 1; j <= MEN; ++j) {
        if (j == man || !inPlay(j) || !onSquare(j, col, row)) continue;

        const int carrier = GLOBAL.manWithBall;
        if (carrier != 0 && (man == carrier || j == carrier)) {
            // A tackle attempt: one draw, the tackler goes down whatever happens.
            const int tackler = man == carrier ? j : man;
            GLOBAL.tackleIndex = speedOf(carrier) - speedOf(tackler);
            GLOBAL.carrierRevealed = true;
            DIEROLL_TACKLE(GLOBAL.tackleIndex);
            if (GLOBAL.tackleCode.compare(0, 4, "miss") != 0)
                GLOBAL.tackleMade = true;
            else
                GLOBAL.missedTackle = true;
            removeMan(tackler);
            return;
        }

        // A block: power against power, or two blockers' power together.
        const int p = powerOf(man);
        const int q = powerOf(j);
        if (GLOBAL.blockPower[j] == 0) {
            GLOBAL.blockPower[j] = p;
            if (q < p) {
                removeMan(man);
                removeMan(j);
                GLOBAL.blockPower[j] = 0;
                GLOBAL.blockMade = true;
            } else {
                // j waits, half-blocked, for a second blocker (a blocker of power 0 leaves
                // nothing behind).
                GLOBAL.halfBlocked = true;
                removeMan(man);
            }
        } else {
            GLOBAL.blockPower[j] += p;
            const bool beaten = q < GLOBAL.blockPower[j];
            removeMan(man);
            if (beaten) {
                removeMan(j);
                GLOBAL.blockMade = true;
            }
            // Either way he is whole again: a new double team starts afresh.
            GLOBAL.blockPower[j] = 0;
        }
    }
}

void endZoneColumns(int& W, int& E) {
    const int Y = GLOBAL.scrimLine;
    const int c = GLOBAL.scrimCol;
    // The line column sits on the offense's side of the line, hence the one-column shift.
    if (GLOBAL.offenseEastward) {
        W = c - Y / 2;
        E = c + (100 - Y) / 2 + 1;
    } else {
        W = c - Y / 2 - 1;
        E = c + (100 - Y) / 2;
    }
}

bool TOUCHDOWN_CHECK(int col) {
    const int carrier = GLOBAL.manWithBall;
    if (carrier == 0) return false;  // a ball in the air or loose scores for nobody
    // An interceptor runs the other way from the offense.
    const bool east = isOffense(carrier) ? GLOBAL.offenseEastward : !GLOBAL.offenseEastward;
    int W = 0, E = 0;
    endZoneColumns(W, E);
    // Running off the window toward his goal scores even where the goal line is out of view.
    const bool scores = east ? (col >= E || col > 20) : (col <= W || col < 1);
    if (!scores) return false;
    GLOBAL.gameOver = true;
    GLOBAL.carrierRevealed = true;
    GLOBAL.redWon = isRed(carrier);
    GLOBAL.scoreType = "touchdown";
    return true;
}

void DEADBALL_IN_ENDZONE(int ballCol, int& W, int& E) {
    endZoneColumns(W, E);
    const int carrier = GLOBAL.manWithBall;
    // Only a carrier can be downed; without one there is nothing to judge.
    if (carrier != 0 && (ballCol <= W || ballCol >= E)) {
        // The end zone belongs to the side that attacks it: RED attacks East exactly when it
        // defends West.
        GLOBAL.redWon = ballCol >= E ? GLOBAL.redDefendsWest : !GLOBAL.redDefendsWest;
        if (isRed(carrier) == GLOBAL.redWon) {
            GLOBAL.bannerText = fixedText("TOUCHDOWN !", 41);
            resultSound(GLOBAL.redWon ? "touchdown_RED" : "touchdown_YELLOW");
        } else {
            // Downed in the end zone his own side defends: no touchback in this game.
            GLOBAL.bannerText = fixedText("SAFETY !", 41);
            resultSound(GLOBAL.redWon ? "safety_RED" : "safety_YELLOW");
        }
        GLOBAL.gameOver = true;
    }
    if (GLOBAL.gameOver) {
        const std::string banner = rtrim(GLOBAL.bannerText);
        if (banner == "TOUCHDOWN !")
            GLOBAL.scoreType = "touchdown";
        else if (banner == "SAFETY !")
            GLOBAL.scoreType = "safety   ";
    }
}

}  // namespace tc
