/*
 * Turns the flags raised by the play-calling functions below into changes of phase, and settles
 * the state between plays. Those functions mostly record a choice; PHASE_STEPS then acts on it,
 * making the rolls and handing the turn over where needed. END_OF_PLAY works out possession and
 * down from where the ball lies, then puts the offense back into its setup phase. All of them
 * share the Global state, so the order in which flags are tested and cleared matters.
 */
#include "rules/play_steps.h"

#include "records/lines.h"
#include "rules/action.h"
#include "rules/dice.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/lineup.h"
#include "state/men.h"

namespace tc {

namespace {

// Sounds of the loop: live, or in a replayed play that is shown.
void gameSound(const Global& g, RulesIO& io, const char* name) {
    if (!g.replayMode || g.replayVisible) io.sound(name);
}
int offenseSlot(const Global& g) { return g.redOnOffense ? 0 : 1; }
std::string banner(const std::string& s) { return fixedText(s, 41); }

}  // namespace

// The steps run in sequence and an earlier one can feed a later one within the same call. Flags
// cleared inside their own step act once; offReady and pass are not, so those steps repeat while
// the flag stays set.
void PHASE_STEPS(Global& g, RulesIO& io) {
    // 1. offense ready
    if (g.offReady) {
        g.selectedMan = 0;
        g.setOffense = false;
    }
    // 2. play called
    if (g.playCalled) {
        g.playCalled = false;
        g.setDefense = true;
        g.offReady = false;
    }
    // 3. the snap
    if (g.defReady) {
        g.selectedMan = 0;
        g.defReady = false;
        g.setDefense = false;
        g.playActive = true;
        // Takes one draw from io. Moving this roll past the scramble roll would change which value
        // each receives when both happen in one call.
        DIEROLL_MOVE(g, io);
        g.redToMove = g.redOnOffense;
        if (g.replayMode && g.replayVisible) io.pause(1.5);
        gameSound(g, io, "hupHup");
    }
    // 4. the scramble draw
    if (g.passPlay && g.scramble && !g.scrambleSpent) {
        DIEROLL_SCRAMBLE(g, io);
        const std::string& r = g.scrambleResult;
        // The result is read by 1-based column, so the wording in the scramble table is part of
        // the logic. A draw of 0.55 gives "QB may move 3 squares": columns 9-11 are not "run",
        // 14-16 are not "now", and column 13 is '3', so scrambleLimit becomes 3.
        if (columns(r, 9, 3) == "run") {
            g.scramble = false;
            g.passPlay = false;
            g.runPlay = true;
            g.qbSet = false;
            g.bannerText = banner("QB Must Run");
        } else if (columns(r, 14, 3) == "now") {
            g.scramble = false;
            g.anyZonePass = true;
            // Step 5 picks this up in the same call, so it must stay after this step.
            g.pass = true;
            g.bannerText = banner("Pass Must be Thrown Now To Any Zone");
        } else {
            g.qbSet = false;
            const char c = columns(r, 13, 1)[0];
            if (c == '2' || c == '3' || c == '4') {
                g.scrambleLimit = c - '0';
                g.bannerText = banner(std::string("QB May Move ") + c + " Squares");
            }
        }
    }
    // 5. throw chosen
    if (g.pass) {
        g.selectedMan = 0;
        for (int i = 1; i <= MEN; ++i) g.squaresMoved[i] = 0;
        g.qbSet = false;
        g.scramble = false;
    }
    // 6. completion
    if (g.completionEvent) {
        g.completionEvent = false;
        g.passCompleted = true;
        g.bannerText = banner("Pass Complete");
    }
    // 7. interception: the intercepting side moves next
    if (g.interceptionEvent) {
        // Cleared before the side to move is flipped; left set, the next call would flip it back.
        g.interceptionEvent = false;
        g.passIntercepted = true;
        g.bannerText = banner("Pass Intercepted");
        g.redToMove = !g.redToMove;
    }
    // A turn that begins with nothing its side may move passes at once. A dead ball found
    // here ends the play as a tackle does: its bar, or the game when the ball lies in an end
    // zone.
    passStuckTurns(g, io, false);
}

void END_OF_PLAY(Global& g, RulesIO& io) {
    g.turnNo = 0;
    g.selectedMan = 0;
    g.playActive = false;
    if (g.turnover) {
        g.turnover = false;
        g.redOnOffense = !g.redOnOffense;
        g.redToMove = g.redOnOffense;
        g.offenseEastward = !g.offenseEastward;
        g.down = 1;
        gameSound(g, io, "turnOver_firstDown");
    } else {
        if (g.incompletePass) {
            if (talliesBoxScore(g)) g.passes[offenseSlot(g)] += 1;
            // With the ball back on the old line, the first-down test below measures no gain.
            g.ballSpot = g.scrimLine;
        }
        // Reaching the line is enough: with firstDownLine at 40, an eastward offense succeeds at
        // 40 but not at 39. The test needs the direction of the play just ended, before any change
        // of possession.
        if ((g.offenseEastward && g.ballSpot >= g.firstDownLine) ||
            (!g.offenseEastward && g.ballSpot <= g.firstDownLine)) {
            g.down = 1;
            if (talliesBoxScore(g)) g.firstDowns[offenseSlot(g)] += 1;
            gameSound(g, io, "first_down");
        } else if (g.down < 4) {
            g.down += 1;
        } else {
            // Possession passes on downs at the spot the carrier reached.
            g.redOnOffense = !g.redOnOffense;
            g.redToMove = g.redOnOffense;
            g.offenseEastward = !g.offenseEastward;
            g.down = 1;
            gameSound(g, io, "ballGoesOver_firstDown");
        }
    }
    g.setOffense = true;
    if (!g.incompletePass) g.scrimLine = g.ballSpot;
    g.incompletePass = false;
    ALIGN_TO_SCRIMLINE(g);
    gameSound(g, io, "whistle");
    // A leftover blockPower would make BLOCK_TACKLE treat the next play's first block as the
    // second half of a double team.
    for (int i = 1; i <= MEN; ++i) g.blockPower[i] = g.squaresMoved[i] = 0;
    g.runPlay = false;
    g.passZone = 0;
}

bool offenseReady(Global& g, RulesIO& io) {
    // The quarterback must stand on the row of one of his five interior linemen.
    const int qb = offenseQB(g);
    bool behindLineman = false;
    // Only rows are compared; the quarterback's column is not tested.
    for (int k = 1; k <= 5; ++k)
        if (g.manRow[offenseMan(g, k)] == g.manRow[qb]) behindLineman = true;
    if (!behindLineman) {
        if (!g.replayMode)
            io.refuse(" Invalid Placement", {"QB must be positioned behind", "an interior lineman."},
                      1.2);
        return false;
    }
    g.offReady = true;
    g.setOffense = false;
    return true;
}

void callRun(Global& g, RulesIO& io, int k) {
    g.runPlay = true;
    g.playCalled = true;
    g.manWithBall = offenseMan(g, k);
    // The carrier is assigned before the test and withdrawn if it fails. Slot 8 skips the boundary
    // test.
    if (k != 8 && !ballCarrierEligible(g, g.manWithBall)) {
        if (!g.replayMode)
            io.warn(" Ineligible Ballcarrier",
                    {"The selected back is outside", "the eligible-ballcarrier boundary."}, 1.25);
        g.manWithBall = 0;
        g.playCalled = false;
    }
}

void callPass(Global& g, int n) {
    g.passPlay = true;
    g.runPlay = false;
    g.playCalled = true;
    g.passZone = n;
}

void defenseReady(Global& g) { g.defReady = true; }

void throwPassButton(Global& g) {
    g.pass = true;
    // Keeps step 4 from making a scramble roll before the throw is handled.
    g.scramble = false;
}

// Only a request: the roll waits for PHASE_STEPS, which also requires a pass play and an unspent
// scramble.
void scrambleButton(Global& g) { g.scramble = true; }

bool ballCarrierEligible(const Global& g, int man) {
    if (man < 1 || man > MEN) return false;
    const int sq = g.squareSize;
    // Subtracting 0.5 gives the centre of the man's square: with fieldLeft 10 and squares of 40,
    // column 3 gives 10 + 40 * 2.5 = 110. The area's edges count as inside.
    const int x = static_cast<int>(g.fieldLeft + sq * (g.manCol[man] - 0.5));
    const int y = static_cast<int>(g.fieldTop + sq * (g.manRow[man] - 0.5));
    return g.carrierAreaLeft <= x && x <= g.carrierAreaRight && g.carrierAreaTop <= y &&
           y <= g.carrierAreaBottom;
}

}  // namespace tc
