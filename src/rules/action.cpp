#include "rules/action.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "records/lines.h"
#include "rules/contact.h"
#include "rules/dice.h"
#include "rules/rules_io.h"
#include "rules/validators.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

namespace {

std::string banner(const std::string& s) { return fixedText(s, 41); }

// Box-score slot of the side with the ball ([0] RED, [1] YELLOW).
int offenseSlot(const Global& g) { return g.redOnOffense ? 0 : 1; }
int sideSlot(int man) { return isRed(man) ? 0 : 1; }
// +1 when the offense attacks East.
int offenseDirection(const Global& g) { return g.offenseEastward ? 1 : -1; }
// Sounds and refusals are for live play only.
bool live(const Global& g) { return !g.replayMode; }

// The offense's quarterback has fumbled in this play: he holds the ball no more and is never
// set again (games recorded before that mend keep their own rule).
bool quarterbackFumbled(const Global& g) {
    return g.turnsMayPass && g.fumbler != 0 && g.fumbler == offenseQB(g);
}

// What the first two turns of a pass play do for the quarterback, whatever their clicks move:
// in the offense's first turn he takes the ball, in the defense's first turn he is set.
void quarterbackTakesTheBall(Global& g) {
    if (g.passPlay && g.turnNo == 0 && !quarterbackFumbled(g)) g.manWithBall = offenseQB(g);
}
void quarterbackSets(Global& g) {
    if (g.passPlay && g.turnNo == 1 && !quarterbackFumbled(g)) {
        g.qbSet = true;
        g.completionEvent = false;
        g.interceptionEvent = false;
    }
}

// A quarterback tackled (or fumbling) on a pass play before any pass was thrown is a sack,
// which the box score counts as a run.
bool isSack(const Global& g, int carrier) {
    return g.passPlay && !g.passThrown && carrier == offenseQB(g);
}

// The highest-numbered man in the play standing on a square, 0 for none.
int manOnSquare(const Global& g, int col, int row) {
    // Every man is looked at without branches: most stand elsewhere.
    int found = 0;
    for (int i = 1; i <= MEN; ++i)
        found = (int{g.manCol[i] == col} & int{g.manRow[i] == row} & int{inPlay(g, i)}) ? i : found;
    return found;
}

// Box-score counts of one click that a touchdown of the same click replaces: the tackle's
// counts wait here until the touchdown check has spoken.
struct PendingCounts {
    int runs = 0, passes = 0, passesCompleted = 0, runningYards = 0, passingYards = 0;
    bool any = false;
    void commit(Global& g) {
        if (!any) return;
        const int s = offenseSlot(g);
        g.runs[s] += runs;
        g.passes[s] += passes;
        g.passesCompleted[s] += passesCompleted;
        g.runningYards[s] += runningYards;
        g.passingYards[s] += passingYards;
        *this = PendingCounts{};
    }
};

// The box score where a fumble's play ends (W and E: the end zones' columns): the fumble,
// whether it was lost, and for the offense's fumble the catch of a caught pass and, when the
// offense kept the ball, the gain to where the ball lies (at most to a goal line) as a run or
// a pass.
void countFumbleEnd(Global& g, bool lost, int W, int E) {
    if (!talliesBoxScore(g)) return;
    const int f = sideSlot(g.fumbler);
    g.fumbles[f] += 1;
    if (lost) g.fumblesLost[f] += 1;
    if (!isOffense(g, g.fumbler)) return;
    int spot = g.ballCol;
    if (spot < W + 1) spot = W + 1;
    if (spot > E - 1) spot = E - 1;
    const int gain = 2 * (spot - g.scrimCol) * offenseDirection(g);
    const int o = offenseSlot(g);
    if (g.runPlay || g.fumbleAfterSack) {
        if (!lost) g.runningYards[o] += gain;
    } else if (g.passPlay) {
        g.passesCompleted[o] += 1;
        if (!lost) g.passingYards[o] += gain;
    }
}

// A man takes the fumbled ball: the play is over.
void recoverFumble(Global& g, RulesIO& io, int man, bool immediately) {
    g.manWithBall = man;
    g.looseBall = false;
    g.playOver = true;
    const bool defenseGotIt = !isOffense(g, man);
    g.turnover = defenseGotIt;
    int W = 0, E = 0;
    DEADBALL_IN_ENDZONE(g, io, g.ballCol, W, E);
    if (g.fumbler != 0) countFumbleEnd(g, sideSlot(man) != sideSlot(g.fumbler), W, E);
    if (!g.gameOver) {
        const char* who = defenseGotIt ? "Defense" : "Offense";
        io.playEnded(std::string(who) + (immediately ? " Immediately Recovers Fumble" : " Recovers Fumble"));
    }
}

// A tackle that did not miss: the carrier is stopped (driven on or back), or fumbles.
void tackleConsequences(Global& g, RulesIO& io, PendingCounts& counts) {
    const int carrier = g.manWithBall;
    g.passCompleted = false;
    g.passIntercepted = false;
    const bool sack = isSack(g, carrier);
    if (talliesBoxScore(g)) {
        counts.any = true;
        if (g.passPlay && !sack)
            counts.passes += 1;
        else
            counts.runs += 1;
    }
    g.tackleMade = false;
    io.resultSound("tackled");

    if (!g.fumbled) {
        // Forward is toward the goal the carrier's side attacks.
        const bool carrierEast = isOffense(g, carrier) ? g.offenseEastward : !g.offenseEastward;
        const int fwd = carrierEast ? 1 : -1;
        const std::string how = columns(g.tackleCode, 7, 2);
        int delta = 0;
        std::string text = "Ballcarrier is Stopped in Tracks";
        if (how == "+1") {
            delta = 1;
            text = "Ballcarrier Drives Forward 1 More Space";
        } else if (how == "-1") {
            delta = -1;
            text = "Ballcarrier Driven Back 1 Space";
        } else if (how == "+2") {
            delta = 2;
            text = "Ballcarrier Drives Forward 2 More Spaces";
        } else if (how == "-2") {
            delta = -2;
            text = "Ballcarrier Driven Back 2 Spaces";
        }
        g.bannerText = banner(text);
        g.manCol[carrier] += delta * fwd;
        g.ballCol = g.manCol[carrier];
        g.ballRow = g.manRow[carrier];
        if (talliesBoxScore(g)) {
            const int gain = 2 * (g.ballCol - g.scrimCol) * offenseDirection(g);
            if (g.runPlay || sack) {
                counts.runningYards += gain;
            } else if (g.passPlay && isOffense(g, carrier)) {
                counts.passesCompleted += 1;
                counts.passingYards += gain;
            }
        }
        for (int i = 1; i <= MEN; ++i)
            if (i != carrier && inPlay(g, i) && g.manCol[i] == g.ballCol && g.manRow[i] == g.ballRow)
                removeMan(g, i);
        g.playOver = true;
        int W = 0, E = 0;
        DEADBALL_IN_ENDZONE(g, io, g.ballCol, W, E);
        // The counts are final unless the clicked column still makes this a touchdown.
        if (!g.gameOver) io.playEnded("Dead Ball");
        return;
    }

    // Fumble: the ball goes four rows aside and lies loose unless a man stands there.
    g.fumbler = carrier;
    // The verdict "sack" is taken now: whatever follows, the recovery counts as a run.
    g.fumbleAfterSack = sack;
    if (g.turnsMayPass && carrier == offenseQB(g)) {
        // The quarterback has lost the ball: no throw or scramble is offered any more.
        g.qbSet = false;
        g.qbOptionsGreyed = false;
    }
    g.fumbled = false;
    g.carrierRevealed = true;
    g.bannerText = banner("FUMBLE !");
    io.resultSound("fumble");
    int row = g.manRow[carrier];
    if (columns(g.tackleCode, 1, 14) == "fumble 4 right")
        row = std::min(row + 4, 15);
    else
        row = std::max(row - 4, 1);
    g.ballCol = g.manCol[carrier];
    g.ballRow = row;
    removeMan(g, carrier);
    g.manWithBall = 0;
    // A fumble after a sack is a run for the box score; the counts made so far stand.
    counts.commit(g);
    const int taker = manOnSquare(g, g.ballCol, g.ballRow);
    if (taker != 0)
        recoverFumble(g, io, taker, true);
    else
        g.looseBall = true;
}

// The quarterback's throw: the clicked square is the target.
void throwPass(Global& g, RulesIO& io, int col, int row) {
    g.redManAtBall = g.yellowManAtBall = 0;
    g.qbSet = false;
    g.selectedMan = 0;
    bool invalid = false;
    VALIDATE_PASS(g, io, col, row, invalid);
    if (invalid) return;  // pass stays set: the player clicks again
    if (live(g) || g.replayVisible) io.sound("swish");
    g.pass = false;
    g.ballInAir = true;
    g.passThrown = true;
    g.manWithBall = 0;
    g.throwTurn = g.turnNo;
    g.ballCol = col;
    g.ballRow = row;
    g.redToMove = g.redOnOffense;
    DIEROLL_MOVE(g, io);
}

// Men reaching the thrown ball; two turns after the throw the pass is decided.
void passInFlight(Global& g, RulesIO& io) {
    for (int i = 1; i <= MEN; ++i) {
        if (!inPlay(g, i) || g.manCol[i] != g.ballCol || g.manRow[i] != g.ballRow) continue;
        int& slot = isRed(i) ? g.redManAtBall : g.yellowManAtBall;
        if (i > slot) slot = i;
    }
    if (g.turnNo - g.throwTurn == 2) {
        const int off = g.redOnOffense ? g.redManAtBall : g.yellowManAtBall;
        const int def = g.redOnOffense ? g.yellowManAtBall : g.redManAtBall;
        enum { Incomplete, Completed, Intercepted } result;
        if (off == 0 && def == 0)
            result = Incomplete;
        else if (def == 0)
            result = Completed;
        else if (off == 0)
            result = Intercepted;
        else {
            double r = 0;
            io.draw(r);
            result = r <= 0.5 ? Incomplete : (r <= 0.75 ? Intercepted : Completed);
        }
        const bool both = off != 0 && def != 0;
        g.ballInAir = false;
        if (result == Incomplete) {
            g.incompletePass = true;
            g.bannerText = banner("Incomplete Pass");
            g.playOver = true;
            g.manWithBall = 0;
            io.resultSound("crowd_groan");
            g.ballSpot = g.scrimLine + 2 * (g.ballCol - g.scrimCol);
            io.playEnded("Incomplete Pass");
            return;
        }
        if (result == Completed) {
            g.completionEvent = true;
            g.manWithBall = off;
            io.resultSound("completion");
            if (both) removeMan(g, def);
        } else {
            g.interceptionEvent = true;
            g.turnover = true;
            if (talliesBoxScore(g)) g.passesIntercepted[offenseSlot(g)] += 1;
            g.manWithBall = def;
            io.resultSound("interception");
            if (both) removeMan(g, off);
        }
        if (both) {
            g.ballCol = g.manCol[g.manWithBall];
            g.ballRow = g.manRow[g.manWithBall];
        }
        if (TOUCHDOWN_CHECK(g, g.ballCol)) {
            g.playOver = true;
            g.bannerText = banner("TOUCHDOWN !");
            if (talliesBoxScore(g)) {
                const int o = offenseSlot(g);
                // The game ends at the catch, before the loop marks the pass: it counts here.
                g.passes[o] += 1;
                if (isOffense(g, g.manWithBall)) {
                    g.passesCompleted[o] += 1;
                    g.passingYards[o] += g.offenseEastward ? 100 - g.scrimLine : g.scrimLine;
                }
            }
            io.resultSound(g.redWon ? "touchdown_RED" : "touchdown_YELLOW");
            return;
        }
    }
    g.ballSpot = g.scrimLine + 2 * (g.ballCol - g.scrimCol);
}

void endTurn(Global& g, RulesIO& io) {
    g.turnNo += 1;
    g.redToMove = !g.redToMove;
    if (g.offenseToMove && g.scramble) {
        // The quarterback sets again after his scramble turn, unless he fumbled in it.
        g.scrambleLimit = 0;
        if (!(g.deadBallEndsPlay && quarterbackFumbled(g))) g.qbSet = true;
        g.bannerText = std::string(41, ' ');
        g.scrambleSpent = true;
    }
    g.offenseToMove = !g.offenseToMove;
    DIEROLL_MOVE(g, io);
    for (int i = 1; i <= MEN; ++i) g.squaresMoved[i] = 0;
    g.selectedMan = 0;
    if (live(g)) io.sound("endTurn");
    if (g.turnNo == 2 && !g.looseBall) g.bannerText = banner(g.runPlay ? "Run Play" : "Pass Play");
}

// Neither side can move: the ball is dead where it is, and the end-of-play bar is shown as
// after a tackle, whether this is found inside a click or as a turn begins. A ball in the air
// falls incomplete. A carrier is downed where he stands and counted as a tackle there would
// count him (an interceptor too: the offense's pass, no yards). A loose ball stays with the
// side that fumbled it, where it lies, as though one of its own had fallen on it: the fumble
// is counted, not lost, with the offense's gain to the spot, and in an end zone it scores as
// such. Games recorded before this rule showed no bar for a dead ball found as a turn began
// (inClick false: the next lineup followed), judged a loose ball where it lay as no side's,
// and kept a caught or intercepted pass's mark for the end of the game.
void deadBallNoMoves(Global& g, RulesIO& io, bool inClick) {
    const bool showBar = inClick || g.deadBallEndsPlay;
    g.playOver = true;
    g.bannerText = banner("No Side Can Move: Dead Ball");
    if (g.ballInAir) {
        g.ballInAir = false;
        g.incompletePass = true;
        g.manWithBall = 0;
        g.ballSpot = g.scrimLine + 2 * (g.ballCol - g.scrimCol);
        if (showBar) io.playEnded("Incomplete Pass");
        return;
    }
    const int carrier = g.manWithBall;
    if (carrier != 0) {
        g.ballCol = g.manCol[carrier];
        g.ballRow = g.manRow[carrier];
        const bool sack = isSack(g, carrier);
        if (talliesBoxScore(g)) {
            const int o = offenseSlot(g);
            const int gain = 2 * (g.ballCol - g.scrimCol) * offenseDirection(g);
            if (g.passPlay && !sack) {
                g.passes[o] += 1;
                if (isOffense(g, carrier)) {
                    g.passesCompleted[o] += 1;
                    g.passingYards[o] += gain;
                }
            } else {
                g.runs[o] += 1;
                g.runningYards[o] += gain;
            }
        }
        // Counted here, as at a tackle: a score now adds no catch or interception again.
        if (g.deadBallEndsPlay) {
            g.passCompleted = false;
            g.passIntercepted = false;
        }
    }
    const bool loose = g.looseBall && g.fumbler != 0;
    g.looseBall = false;
    g.ballSpot = g.scrimLine + 2 * (g.ballCol - g.scrimCol);
    if (g.turnover) g.ballSpot += g.offenseEastward ? -2 : 2;
    int W = 0, E = 0;
    // A loose ball is judged as held by the side that fumbled it.
    if (loose && g.deadBallEndsPlay) g.manWithBall = g.fumbler;
    DEADBALL_IN_ENDZONE(g, io, g.ballCol, W, E);
    g.manWithBall = carrier;
    if (loose) countFumbleEnd(g, false, W, E);
    if (!g.gameOver && showBar) io.playEnded("Dead Ball");
}

}  // namespace

bool sideCanMove(Global& g) {
    if (!g.playActive || g.playOver || g.gameOver) return true;
    if (g.pass) return true;  // the throw awaits its target square
    // A quarterback who is set may still throw or scramble while his side has used nothing.
    if (g.qbSet && g.offenseToMove && g.squaresRemaining >= g.allotment) return true;
    TrialRules trial;
    const int first = g.redToMove ? 1 : 12;
    for (int m = first; m < first + 11; ++m) {
        if (!inPlay(g, m)) continue;
        bool invalid = false;
        VALIDATE_SELECTION(g, trial, m, invalid);
        if (invalid) continue;
        const bool scrambler = g.scramble && m == offenseQB(g);
        int left = speedOf(g, m) - g.squaresMoved[m];
        left = std::min(left, scrambler ? g.scrambleLimit - g.squaresMoved[m] : g.squaresRemaining);
        if (left <= 0) continue;
        static const int DIRS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                       {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        const int oc = g.manCol[m], orow = g.manRow[m];
        for (const auto& dir : DIRS) {
            // A segment is charged its columns plus its rows: a diagonal step costs two.
            const int stepCost = std::abs(dir[0]) + std::abs(dir[1]);
            for (int len = 1; len * stepCost <= left; ++len) {
                const int c = oc + dir[0] * len, r = orow + dir[1] * len;
                const int d = len * stepCost;
                if (c < 0 || c > 21 || r < 1 || r > 15) break;
                // A man on the square ends the line: nobody moves through a man, and never
                // onto a teammate.
                const int on = manOnSquare(g, c, r);
                if (on != 0 && sameSide(on, m)) break;
                // The move is tried as the dispatcher makes it, and undone.
                g.manCol[m] = c;
                g.manRow[m] = r;
                g.squaresMoved[m] += d;
                VALIDATE_MOVE(g, trial, m, oc, orow, c, r, d, invalid);
                g.squaresMoved[m] -= d;
                g.manCol[m] = oc;
                g.manRow[m] = orow;
                if (!invalid) return true;
                invalid = false;
                if (on != 0) break;
            }
        }
    }
    return false;
}

void passStuckTurns(Global& g, RulesIO& io, bool inClick) {
    if (!g.turnsMayPass) return;
    for (int passed = 0; g.playActive && !g.playOver && !g.gameOver && !sideCanMove(g);
         ++passed) {
        // Both sides have had a fresh turn and still nobody can move.
        if (passed == 2) {
            deadBallNoMoves(g, io, inClick);
            return;
        }
        const bool red = g.redToMove;
        // The passed turn does for the play what a turn whose clicks moved nobody does: the
        // quarterback of a pass play takes the ball in the offense's first turn and is set in
        // the defense's, the ball goes with its carrier, the carrier is revealed in time.
        // (Games recorded before this rule passed the turn and nothing more.)
        const bool asClicks = g.deadBallEndsPlay;
        if (asClicks) {
            quarterbackSets(g);
            quarterbackTakesTheBall(g);
            if (g.manWithBall != 0) {
                g.ballCol = g.manCol[g.manWithBall];
                g.ballRow = g.manRow[g.manWithBall];
            }
        }
        endTurn(g, io);
        if (asClicks) {
            g.ballSpot = g.scrimLine + 2 * (g.ballCol - g.scrimCol);
            if (g.turnover) g.ballSpot += g.offenseEastward ? -2 : 2;
            if (g.runPlay ? g.turnNo >= 4 : g.turnNo >= 2) g.carrierRevealed = true;
        }
        g.bannerText = banner(red ? "RED cannot move: turn passes" : "YELLOW cannot move: turn passes");
        if (g.ballInAir) passInFlight(g, io);
    }
}

void ACTION(Global& g, RulesIO& io) {
    // The click being applied. A click that closes the end-of-play bar inside this routine
    // overwrites jclick and iclick, so the rest of the routine keeps its own square.
    const int jc = g.jclick, ic = g.iclick;
    const bool rc = g.rightClick;
    bool invalid = false;

    // On a pass play the quarterback holds the ball until he throws, unless he has fumbled it.
    quarterbackSets(g);

    if (rc) {
        // A: selection
        g.selectedMan = manOnSquare(g, jc, ic);
        if (g.selectedMan != 0) {
            VALIDATE_SELECTION(g, io, g.selectedMan, invalid);
            if (invalid) g.selectedMan = 0;
        }
    } else if (g.selectedMan == 0) {
        // B: the throw, when one is awaited
        if (g.pass) {
            throwPass(g, io, jc, ic);
            passStuckTurns(g, io, true);
        }
    } else {
        // C: a placement or a move of the selected man
        const int m = g.selectedMan;
        const int oc = g.manCol[m], orow = g.manRow[m];
        g.manCol[m] = jc;
        g.manRow[m] = ic;
        if (g.setOffense || g.setDefense) {
            VALIDATE_PLACEMENT(g, io, m, jc, ic, invalid);
            if (invalid) {
                g.manCol[m] = oc;
                g.manRow[m] = orow;
            }
        } else {
            const int d = std::abs(jc - oc) + std::abs(ic - orow);
            g.squaresMoved[m] += d;
            VALIDATE_MOVE(g, io, m, oc, orow, jc, ic, d, invalid);
            auto undo = [&] {
                g.squaresMoved[m] -= d;
                g.manCol[m] = oc;
                g.manRow[m] = orow;
            };
            if (invalid) {
                undo();
                g.selectedMan = 0;
            } else {
                // A scrambling quarterback's squares are not charged to his side.
                const bool charged = !(g.scramble && m == offenseQB(g));
                if (charged) g.squaresRemaining -= d;
                if (g.squaresRemaining < 0) {
                    if (live(g))
                        io.refuse(" Move Disallowed",
                                      {"Team has attempted to exceed the",
                                       "allotted number of movement squares.",
                                       "Change the last move."},
                                      1.25);
                    undo();
                    g.squaresRemaining += d;
                    invalid = true;
                }
            }

            PendingCounts counts;
            // 6: contact with the man on his square
            if (g.selectedMan != 0 &&
                !(g.ballInAir && g.manCol[m] == g.ballCol && g.manRow[m] == g.ballRow))
                BLOCK_TACKLE(g, io, m, g.manCol[m], g.manRow[m]);
            // 7
            if (g.blockMade) io.resultSound("blocked");
            if (g.halfBlocked) io.resultSound("miss");
            g.blockMade = g.halfBlocked = false;
            // 8
            quarterbackTakesTheBall(g);
            // 9
            if (g.tackleMade) {
                tackleConsequences(g, io, counts);
            } else if (g.missedTackle) {
                g.missedTackle = false;
                io.resultSound("miss");
                g.bannerText = banner("Missed Tackle");
            }
            // 10: a loose ball goes to whoever stands on it
            if (g.looseBall && !g.playOver) {
                const int taker = manOnSquare(g, g.ballCol, g.ballRow);
                if (taker != 0) recoverFumble(g, io, taker, false);
            }
            // 11
            if (g.manWithBall != 0) {
                g.ballCol = g.manCol[g.manWithBall];
                g.ballRow = g.manRow[g.manWithBall];
            }
            // 12: the carrier's own move into the end zone he attacks
            if (m == g.manWithBall && !invalid && !g.gameOver && TOUCHDOWN_CHECK(g, jc)) {
                g.playOver = true;
                g.bannerText = banner("TOUCHDOWN !");
                // The touchdown replaces the tackle's counts of this click: one play, one count.
                if (talliesBoxScore(g) && isOffense(g, m)) {
                    const int o = offenseSlot(g);
                    const int gain = g.offenseEastward ? 100 - g.scrimLine : g.scrimLine;
                    if (g.passPlay && !isSack(g, m)) {
                        g.passes[o] += 1;
                        g.passingYards[o] += gain;
                    } else {
                        g.runs[o] += 1;
                        g.runningYards[o] += gain;
                    }
                }
                io.resultSound(g.redWon ? "touchdown_RED" : "touchdown_YELLOW");
                g.jclick = jc;
                g.iclick = ic;
                g.rightClick = rc;
                return;
            }
            counts.commit(g);
            // 13: the turn ends when its allotment is used exactly
            invalid = false;
            if (g.squaresRemaining == 0 && !g.playOver) endTurn(g, io);
            // 14
            g.ballSpot = g.scrimLine + 2 * (g.ballCol - g.scrimCol);
            if (g.turnover) g.ballSpot += g.offenseEastward ? -2 : 2;
            // 15
            if (g.runPlay ? g.turnNo >= 4 : g.turnNo >= 2) g.carrierRevealed = true;
            // 17
            if (g.ballInAir) passInFlight(g, io);
            // A side left without any move it may make passes its turn.
            passStuckTurns(g, io, true);
        }
    }
    g.jclick = jc;
    g.iclick = ic;
    g.rightClick = rc;
}

}  // namespace tc

namespace tc {

void applyClick(Global& g, RulesIO& io, int col, int row, bool rightClick) {
    g.mFlag = rightClick ? 2 : 1;
    g.jclick = col;
    g.iclick = row;
    g.rightClick = rightClick;
    ACTION(g, io);
    g.mFlag = 0;
    if (g.qbSet) g.qbOptionsGreyed = g.offenseToMove && g.squaresRemaining < g.allotment;
}

}  // namespace tc
