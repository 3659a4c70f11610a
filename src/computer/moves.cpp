/*
 * Plays clicks, buttons and straight moves on a game through the rules' own routines, and searches
 * whether a turn can be finished. segments proposes moves, applySegment plays one as clicks, and
 * the turn search recurses over both, taking a fresh copy of the game for each try. applyChoice
 * also handles buttons and runs the phase steps after them. A refusal is noticed by comparing the
 * SilentRules counter before and after a call, so counting must be on first. A false result can
 * leave the game partly changed, so callers need a copy they can drop.
 */
#include "computer/moves.h"

#include <algorithm>
#include <cstdlib>

#include "rules/action.h"
#include "rules/play_steps.h"
#include "rules/rules_io.h"
#include "rules/validators.h"
#include "state/men.h"

namespace tc::computer {

Choice pressing(const std::string& label) {
    Choice c;
    c.press = true;
    c.label = label;
    return c;
}

Choice clicking(int col, int row, bool right) {
    Choice c;
    c.col = col;
    c.row = row;
    c.right = right;
    return c;
}

int manhattan(int c1, int r1, int c2, int r2) { return std::abs(c1 - c2) + std::abs(r1 - r2); }

bool attacksEast(const Global& g, int man) {
    return isOffense(g, man) ? g.offenseEastward : !g.offenseEastward;
}

// turnNo is the number saved before the moves were tried; any difference from it counts as the end
// of the turn.
bool turnOrPlayEnded(const Global& s, int turnNo) {
    return s.turnNo != turnNo || s.playOver || s.gameOver || s.exitPlay;
}

// Values are written by position, without names, so each game must add the same number in the same
// order. A hidden ball or carrier becomes -1, which keeps the length and gives worlds that differ
// only in that secret the same key.
std::string worldKey(const Global& g) {
    const bool ballShown = g.carrierRevealed || g.ballInAir || !g.playActive;
    std::string k;
    k.reserve(400);
    // The comma keeps neighbours apart: 1 then 12 would otherwise read the same as 11 then 2.
    auto add = [&k](long long v) {
        k += std::to_string(v);
        k += ',';
    };
    for (int i = 1; i <= MEN; ++i) {
        add(g.manCol[i]);
        add(g.manRow[i]);
        add(g.onFieldPending[i]);
        add(g.squaresMoved[i]);
        add(g.blockPower[i]);
    }
    // The casts give the braced list one element type, which the loop needs to compile with bools
    // and ints mixed.
    for (long long v : {(long long)g.selectedMan, (long long)g.squaresRemaining,
                        (long long)g.allotment, (long long)g.turnNo, (long long)g.redToMove,
                        (long long)g.offenseToMove, (long long)g.playActive,
                        (long long)g.playOver, (long long)g.setOffense, (long long)g.offReady,
                        (long long)g.setDefense, (long long)g.ballInAir,
                        // The ball is drawn only where the defense may know it.
                        (long long)(ballShown ? g.ballCol : -1),
                        (long long)(ballShown ? g.ballRow : -1), (long long)g.looseBall, (long long)g.pass,
                        (long long)g.scramble, (long long)g.scrambleLimit,
                        (long long)g.anyZonePass, (long long)g.scrimLine, (long long)g.down,
                        (long long)g.redOnOffense, (long long)g.gameOver,
                        (long long)(g.carrierRevealed ? g.manWithBall : -1)})
        add(v);
    return k;
}

bool applyChoice(Global& g, RulesIO& io, const Choice& c, bool endPlay) {
    SilentRules* silent = dynamic_cast<SilentRules*>(&io);
    // With another kind of RulesIO this is null, and a click then reports true even if the rules
    // refused it.
    if (silent) silent->countRefusals = true;  // a refused action is told apart
    const int refusedBefore = silent ? silent->refusals : 0;
    if (!c.press) {
        applyClick(g, io, c.col, c.row, c.right);
        if (silent && silent->refusals != refusedBefore) return false;
        // An ordinary click ends here; only one that ends the play or brings a catch event goes on
        // to the phase steps.
        if (!(g.playOver || g.completionEvent || g.interceptionEvent)) return true;
    } else if (c.label == CALL_THE_PLAY) {
        if (!offenseReady(g, io)) return false;
    } else if (c.label == "Q" || c.label == "F" || c.label == "H" || c.label == "T") {
        const int k = c.label == "Q" ? 8 : c.label == "F" ? 9 : c.label == "H" ? 10 : 11;
        callRun(g, io, k);
        // callRun's refusal is read from playCalled, which is still false afterwards.
        if (!g.playCalled) return false;
    } else if (c.label == DEFENSE_DONE) {
        defenseReady(g);
    } else if (c.label == "Throw Pass") {
        throwPassButton(g);
    } else if (c.label == "Scramble") {
        scrambleButton(g);
    } else if (c.label == "Line Up For Next Play" || c.label == "Return to Locker Room" ||
               c.label == "EXIT") {
        // Of these three buttons only EXIT changes the game; the other two are accepted and left
        // to the caller.
        if (c.label == "EXIT") g.exitPlay = true;
        return true;
    } else {
        // The label left over is a zone in decimal digits: "12" gives 1, then 1 * 10 + 2 = 12. An
        // empty label gives 0 and is refused.
        int n = 0;
        for (char ch : c.label) n = n * 10 + (ch - '0');
        if (n < 1 || n > 12) return false;
        callPass(g, n);
    }
    if (g.exitPlay || g.gameOver) return true;
    PHASE_STEPS(g, io);
    // playOver is read after the phase steps, so a play that ends during them is closed in the
    // same call.
    if (endPlay && g.playOver && !g.gameOver) END_OF_PLAY(g, io);
    return true;
}

namespace {

// Four straight directions, then four diagonals; a diagonal step costs two squares.
const int DIRS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

int manOn(const Global& g, int col, int row) {
    // The scan does not stop at the first match, so a later, higher number replaces an earlier
    // one.
    int found = 0;
    for (int i = 1; i <= MEN; ++i)
        if (inPlay(g, i) && g.manCol[i] == col && g.manRow[i] == row) found = i;
    return found;
}

// Segments the side to move may try, by the move rules (the rules judge them again).
std::vector<Seg> segments(const Global& g) {
    std::vector<Seg> out;
    if (!g.playActive || g.playOver || g.pass) return out;
    const int qb = offenseQB(g);
    for (int m = 1; m <= MEN; ++m) {
        if (!inPlay(g, m) || isRed(m) != g.redToMove) continue;
        if (g.qbSet && m == qb) continue;
        // The highest-numbered man on the square is the one a right click selects.
        if (manOn(g, g.manCol[m], g.manRow[m]) != m) continue;
        const bool scrambler = g.scramble && m == qb;
        // Squares the man himself has left: speed 6 with 2 moved gives 4, and a scramble limit of
        // 5 cuts that to 3.
        int cap = speedOf(g, m) - g.squaresMoved[m];
        if (scrambler) cap = std::min(cap, g.scrambleLimit - g.squaresMoved[m]);
        // Tested before cap, so even a man with no speed left can be offered the click on his own
        // square.
        if (g.squaresRemaining == 0) {
            out.push_back({m, g.manCol[m], g.manRow[m]});  // ends a turn of no squares
            continue;
        }
        if (cap <= 0) continue;
        const bool east = attacksEast(g, m);
        const bool lineman = positionOf(m) <= 5;
        for (const auto& d : DIRS) {
            const bool diag = d[0] != 0 && d[1] != 0;
            // Linemen may go forward or sideways, but not back toward their own goal.
            if (lineman && (east ? d[0] < 0 : d[0] > 0)) continue;
            for (int k = 1;; ++k) {
                // With a cap of 5 a diagonal reaches k = 2, costing 4, and stops at k = 3, costing
                // 6. The scrambler is held by cap alone, since his squares do not come out of the
                // allotment.
                const int len = diag ? 2 * k : k;
                if (len > cap || (!scrambler && len > g.squaresRemaining)) break;
                const int col = g.manCol[m] + d[0] * k, row = g.manRow[m] + d[1] * k;
                if (col < 0 || col > 21 || row < 1 || row > 15) break;
                const int there = manOn(g, col, row);
                if (there != 0 && sameSide(there, m)) break;
                // On a called pass the quarterback may stand on the line's column but not beyond
                // it.
                if (g.passPlay && m == qb &&
                    (g.offenseEastward ? col > g.scrimCol : col < g.scrimCol))
                    break;
                const bool atBall = g.ballInAir && col == g.ballCol && row == g.ballRow;
                // While the ball is in the air, an opponent's square can be entered only if the
                // ball is there too.
                if (g.ballInAir && there != 0 && !atBall) break;
                // An offensive interior lineman is not offered the ball's square, though he may
                // pass over it when it is empty.
                if (!(g.ballInAir && atBall && isOffense(g, m) && lineman))
                    out.push_back({m, col, row});
                if (there != 0) break;  // nobody moves through a man
            }
        }
    }
    return out;
}

// Applies one segment (a right click to select the man when he is not selected, then the
// left click); steps, when given, receive the clicks with the public key before each.
bool applySegment(Global& s, SilentRules& io, const Seg& seg, std::vector<std::pair<Choice, std::string>>* steps) {
    // Counting is switched on before the baseline is read, so both clicks are measured against the
    // same number.
    io.countRefusals = true;
    const int refused = io.refusals;
    if (s.selectedMan != seg.man) {
        if (steps) steps->push_back({clicking(s.manCol[seg.man], s.manRow[seg.man], true), worldKey(s)});
        applyClick(s, io, s.manCol[seg.man], s.manRow[seg.man], true);
        if (s.selectedMan != seg.man || io.refusals != refused) return false;
    }
    if (steps) steps->push_back({clicking(seg.col, seg.row, false), worldKey(s)});
    applyClick(s, io, seg.col, seg.row, false);
    if (io.refusals != refused) return false;
    if (s.completionEvent || s.interceptionEvent || s.playOver) PHASE_STEPS(s, io);
    return true;
}

namespace {


// The squares the side to move can still use at most (the scrambling quarterback's do not
// count toward the allotment).
int roomLeft(const Global& g) {
    // An upper bound that ignores blocked paths. Men with 2, 1 and 0 squares left give 3, so 6
    // squares still to use cannot be spent and the search can give up without trying a move.
    int room = 0;
    const int qb = offenseQB(g);
    for (int m = 1; m <= MEN; ++m) {
        if (!inPlay(g, m) || isRed(m) != g.redToMove || (g.qbSet && m == qb)) continue;
        if (g.scramble && m == qb) continue;
        room += std::max(0, speedOf(g, m) - g.squaresMoved[m]);
    }
    return room;
}

// Depth-first search with one budget shared by all branches through the reference. A 0 means that
// each candidate failed; both 1 and -1 stop the search at once.
int finishableSearch(const Global& g, int turn0, long& nodes) {
    if (turnOrPlayEnded(g, turn0)) return 1;
    // Where turns may pass, moving until nobody can move also ends the turn.
    if (!g.turnsMayPass && g.squaresRemaining > 0 && roomLeft(g) < g.squaresRemaining) return 0;
    for (const Seg& seg : segments(g)) {
        // Refused segments use up the budget too, because it is charged before the try.
        if (--nodes < 0) return -1;
        Global s = g;
        SilentRules io(1);
        if (!applySegment(s, io, seg, nullptr)) continue;
        const int r = finishableSearch(s, turn0, nodes);
        if (r != 0) return r;
    }
    return 0;
}

}  // namespace

int turnFinishable(const Global& g, long nodeLimit) {
    long nodes = nodeLimit;
    return finishableSearch(g, g.turnNo, nodes);
}

}  // namespace tc::computer
