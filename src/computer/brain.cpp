#include "computer/brain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "records/lines.h"
#include "rules/action.h"
#include "rules/play_steps.h"
#include "rules/rules_io.h"
#include "rules/validators.h"
#include "state/men.h"

namespace tc::computer {

// ---- small things ----------------------------------------------------------------------------

std::string Choice::text() const {
    if (press) return "press \"" + label + "\"";
    return "click " + std::to_string(col) + " " + std::to_string(row) + (right ? " right" : " left");
}

Style styleNamed(const std::string& name, bool& ok) {
    ok = true;
    if (name == "random") return Style::Random;
    if (name == "greedy") return Style::Greedy;
    if (name == "club") return Style::Club;
    if (name == "pro") return Style::Pro;
    ok = false;
    return Style::Pro;
}

const char* styleName(Style s) {
    switch (s) {
        case Style::Random: return "random";
        case Style::Greedy: return "greedy";
        case Style::Club: return "club";
        case Style::Pro: return "pro";
    }
    return "?";
}

SearchLimits limitsFor(Style s) {
    switch (s) {
        case Style::Random: return {1, 1, 4000};
        case Style::Greedy: return {1, 1, 4000};
        case Style::Club: return {1, 1, 4000, 1, false};
        case Style::Pro: return {3, 3, 6000, 5, true};
    }
    return {};
}

namespace {

const char* const CALL_THE_PLAY = "Then Click Here to CALL THE PLAY";
const char* const DEFENSE_DONE = "Click When Done";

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

// The man's side attacks the East goal.
bool attacksEast(const Global& g, int man) {
    return isOffense(g, man) ? g.offenseEastward : !g.offenseEastward;
}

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

bool turnOrPlayEnded(const Global& s, int turnNo) {
    return s.turnNo != turnNo || s.playOver || s.gameOver || s.exitPlay;
}

}  // namespace

// ---- who acts, what each side sees ------------------------------------------------------------

int sideToAct(const Global& g) {
    if (g.gameOver || g.exitPlay || g.playOver) return 0;
    if (g.setOffense || g.offReady) return g.redOnOffense ? 1 : 2;
    if (g.setDefense) return g.redOnOffense ? 2 : 1;
    if (g.playActive) return g.redToMove ? 1 : 2;
    return 0;
}

Global sideView(const Global& g, bool red, std::mt19937_64& rng) {
    Global v = g;
    const bool defense = red != g.redOnOffense;
    const bool inPlayCall = g.setDefense || (g.playActive && !g.playOver);
    if (!defense || !inPlayCall) return v;
    // What the defense is shown: after each side's first turn "Run Play" or "Pass Play"; the
    // carrier once revealed (a thrown pass reveals everything).
    const bool kindKnown = (g.playActive && g.turnNo >= 2) || g.ballInAir || g.passThrown;
    const bool carrierKnown = g.carrierRevealed || g.ballInAir || g.passThrown;
    if (kindKnown && carrierKnown) return v;

    // Forget the hidden part first, so that nothing of it can leak into the guess.
    const bool knownRun = kindKnown && g.runPlay;
    const bool knownPass = kindKnown && g.passPlay;
    const int knownCarrier = carrierKnown ? g.manWithBall : 0;
    v.runPlay = v.passPlay = false;
    v.passZone = 0;
    v.manWithBall = 0;
    v.qbSet = v.qbOptionsGreyed = false;

    auto unit = [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); };
    const int qb = offenseQB(g);
    bool pass;
    if (knownRun)
        pass = false;
    else if (knownPass)
        pass = true;
    else if (knownCarrier != 0 && knownCarrier != qb)
        pass = false;
    else
        pass = unit() < 0.45;

    if (pass) {
        v.passPlay = true;
        // A zone beyond the line, nearer ones likelier.
        const int dir = g.offenseEastward ? 1 : -1;
        int zc = (std::clamp(g.scrimCol + dir * 3, 1, 20) - 1) / 5 + 1;
        if (unit() < 0.35) zc = std::clamp(zc + dir, 1, 4);
        const int zr = 1 + static_cast<int>(unit() * 3) % 3;
        v.passZone = 3 * (zc - 1) + zr;
        v.manWithBall = g.playActive ? qb : 0;
        v.qbSet = g.playActive && g.turnNo >= 1;
    } else {
        v.runPlay = true;
        if (knownCarrier != 0) {
            v.manWithBall = knownCarrier;
        } else {
            std::vector<int> backs;
            for (int k = 8; k <= 11; ++k)
                if (inPlay(g, offenseMan(g, k))) backs.push_back(offenseMan(g, k));
            // The fast backs carry more often than the quarterback and the fullback.
            double total = 0;
            for (int m : backs) total += positionOf(m) >= 10 ? 3.0 : 1.0;
            double r = unit() * total;
            v.manWithBall = backs.empty() ? qb : backs.back();
            for (int m : backs) {
                r -= positionOf(m) >= 10 ? 3.0 : 1.0;
                if (r <= 0) {
                    v.manWithBall = m;
                    break;
                }
            }
        }
    }
    // The ball goes with the guessed carrier (where the defense cannot see it).
    if (g.playActive && !carrierKnown) {
        const int holder = v.manWithBall != 0 ? v.manWithBall : qb;
        v.ballCol = g.manCol[holder];
        v.ballRow = g.manRow[holder];
    }
    return v;
}

std::string publicKey(const Global& g) {
    const bool ballShown = g.carrierRevealed || g.ballInAir || !g.playActive;
    std::string k;
    k.reserve(400);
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
    if (silent) silent->countRefusals = true;  // a refused action is told apart
    const int refusedBefore = silent ? silent->refusals : 0;
    if (!c.press) {
        applyClick(g, io, c.col, c.row, c.right);
        if (silent && silent->refusals != refusedBefore) return false;
        if (!(g.playOver || g.completionEvent || g.interceptionEvent)) return true;
    } else if (c.label == CALL_THE_PLAY) {
        if (!offenseReady(g, io)) return false;
    } else if (c.label == "Q" || c.label == "F" || c.label == "H" || c.label == "T") {
        const int k = c.label == "Q" ? 8 : c.label == "F" ? 9 : c.label == "H" ? 10 : 11;
        callRun(g, io, k);
        if (!g.playCalled) return false;
    } else if (c.label == DEFENSE_DONE) {
        defenseReady(g);
    } else if (c.label == "Throw Pass") {
        throwPassButton(g);
    } else if (c.label == "Scramble") {
        scrambleButton(g);
    } else if (c.label == "Line Up For Next Play" || c.label == "Return to Locker Room" ||
               c.label == "EXIT") {
        if (c.label == "EXIT") g.exitPlay = true;
        return true;
    } else {
        int n = 0;
        for (char ch : c.label) n = n * 10 + (ch - '0');
        if (n < 1 || n > 12) return false;
        callPass(g, n);
    }
    if (g.exitPlay || g.gameOver) return true;
    PHASE_STEPS(g, io);
    if (endPlay && g.playOver && !g.gameOver) END_OF_PLAY(g, io);
    return true;
}

// ---- evaluation ---------------------------------------------------------------------------------

namespace {

constexpr double TURNOVER = 40.0;
constexpr double GAME_WON = 500.0;

// Yards from the line of scrimmage toward the offense's goal for a column.
int yardsAt(const Global& g, int col) { return 2 * (col - g.scrimCol) * (g.offenseEastward ? 1 : -1); }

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
            if (offenseStillMoves && (eligibleReceiver(g, i) || positionOf(i) == 8))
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
    return pO * (1 - pD) * y + both * (0.25 * y - 0.25 * TURNOVER - 0.5 * 4.0) +
           (1 - pO) * pD * -TURNOVER + (1 - pO) * (1 - pD) * -4.0;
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
    const double runOn = 3.0 + 2.0 * std::max(0, 4 - ahead);
    return keep * runOn - (1 - keep) * 2.0;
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
        } else if (g.incompletePass) {
            v = -4.0;
        } else {
            const int dir = g.offenseEastward ? 1 : -1;
            v = (g.ballSpot - g.scrimLine) * dir;
            if ((g.ballSpot - g.firstDownLine) * dir >= 0) v += 6.0;
        }
        return sign * v;
    }
    const int dir = g.offenseEastward ? 1 : -1;
    // Men on the field: each man in the play is worth a little to his side.
    int offMen = 0, defMen = 0;
    for (int i = 1; i <= MEN; ++i)
        if (inPlay(g, i)) (isOffense(g, i) ? offMen : defMen) += 1;
    v += 0.6 * offMen - 0.9 * defMen;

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
        // Each side wants a man on it: the nearer, the better.
        v += 3.0 * (std::min(dDef, 12) - std::min(dOff, 12)) - 10.0;
    } else if (!isOffense(g, carrier)) {
        // An interception return: the defense runs the other way.
        v += -TURNOVER - 2.0 * (g.manCol[carrier] - g.scrimCol) * -dir * 0.5 -
             carrierWorth(g, carrier);
    } else {
        const double gain = yardsAt(g, g.manCol[carrier]);
        v += gain;
        if ((g.scrimLine + gain * dir - g.firstDownLine) * dir >= 0) v += 3.0;
        if (g.passPlay && !g.passThrown && carrier == offenseQB(g)) {
            // The quarterback still holds the ball: the pass to come, or the sack.
            int c, r;
            const double target = bestTarget(g, c, r);
            const double keep = std::clamp(carrierWorth(g, carrier) / 11.0 + 0.2, 0.0, 1.0);
            v += keep * std::max(target, -6.0) + (1 - keep) * -3.0;
        } else {
            // A long play wears the carrier's safety down: ground made counts, so that no
            // carrier dances on the spot turn after turn.
            const double wear = std::max(0.0, 1.0 - std::max(0, g.turnNo - 12) / 12.0);
            v += wear * carrierWorth(g, carrier) + (1 - wear) * 0.5 * gain;
        }
    }
    return sign * v;
}

// ---- moves of a turn --------------------------------------------------------------------------

namespace {

struct Seg {
    int man = 0, col = 0, row = 0;
};

const int DIRS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

int manOn(const Global& g, int col, int row) {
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
        int cap = speedOf(g, m) - g.squaresMoved[m];
        if (scrambler) cap = std::min(cap, g.scrambleLimit - g.squaresMoved[m]);
        if (g.squaresRemaining == 0) {
            out.push_back({m, g.manCol[m], g.manRow[m]});  // ends a turn of no squares
            continue;
        }
        if (cap <= 0) continue;
        const bool east = attacksEast(g, m);
        const bool lineman = positionOf(m) <= 5;
        for (const auto& d : DIRS) {
            const bool diag = d[0] != 0 && d[1] != 0;
            if (lineman && (east ? d[0] < 0 : d[0] > 0)) continue;
            for (int k = 1;; ++k) {
                const int len = diag ? 2 * k : k;
                if (len > cap || (!scrambler && len > g.squaresRemaining)) break;
                const int col = g.manCol[m] + d[0] * k, row = g.manRow[m] + d[1] * k;
                if (col < 0 || col > 21 || row < 1 || row > 15) break;
                const int there = manOn(g, col, row);
                if (there != 0 && sameSide(there, m)) break;
                if (g.passPlay && m == qb &&
                    (g.offenseEastward ? col > g.scrimCol : col < g.scrimCol))
                    break;
                const bool atBall = g.ballInAir && col == g.ballCol && row == g.ballRow;
                if (g.ballInAir && there != 0 && !atBall) break;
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
    io.countRefusals = true;
    const int refused = io.refusals;
    if (s.selectedMan != seg.man) {
        if (steps) steps->push_back({clicking(s.manCol[seg.man], s.manRow[seg.man], true), publicKey(s)});
        applyClick(s, io, s.manCol[seg.man], s.manRow[seg.man], true);
        if (s.selectedMan != seg.man || io.refusals != refused) return false;
    }
    if (steps) steps->push_back({clicking(seg.col, seg.row, false), publicKey(s)});
    applyClick(s, io, seg.col, seg.row, false);
    if (io.refusals != refused) return false;
    if (s.completionEvent || s.interceptionEvent || s.playOver) PHASE_STEPS(s, io);
    return true;
}

}  // namespace

namespace {

// The squares the side to move can still use at most (the scrambling quarterback's do not
// count toward the allotment).
int roomLeft(const Global& g) {
    int room = 0;
    const int qb = offenseQB(g);
    for (int m = 1; m <= MEN; ++m) {
        if (!inPlay(g, m) || isRed(m) != g.redToMove || (g.qbSet && m == qb)) continue;
        if (g.scramble && m == qb) continue;
        room += std::max(0, speedOf(g, m) - g.squaresMoved[m]);
    }
    return room;
}

int finishableSearch(const Global& g, int turn0, long& nodes) {
    if (turnOrPlayEnded(g, turn0)) return 1;
    // Where turns may pass, moving until nobody can move also ends the turn.
    if (!g.turnsMayPass && g.squaresRemaining > 0 && roomLeft(g) < g.squaresRemaining) return 0;
    for (const Seg& seg : segments(g)) {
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

// ---- the brain ----------------------------------------------------------------------------------

Brain::Brain(Style style, std::uint64_t seed) : style_(style), rng_(seed ^ 0x7c0de5eedULL) {}

Choice Brain::next(const Global& g) {
    const int side = sideToAct(g);
    const bool red = side == 1;
    if (!plan_.empty()) {
        if (plan_.front().key == publicKey(g)) {
            Choice c = plan_.front().choice;
            plan_.pop_front();
            return c;
        }
        plan_.clear();
    }
    // Whether the carrier is hidden from this side (the view then holds a guess).
    std::mt19937_64 probe(0);
    const Global a = sideView(g, red, probe);
    carrierGuessed_ = red != g.redOnOffense && a.runPlay && !g.carrierRevealed && g.playActive;
    Global view = sideView(g, red, rng_);
    return decide(view, red);
}

Choice Brain::decide(const Global& v, bool red) {
    if (v.setOffense) return pressing(CALL_THE_PLAY);
    if (v.offReady) return offenseCall(v);
    if (v.setDefense) return pressing(DEFENSE_DONE);
    if (v.pass) return passTarget(v);
    if (v.qbSet && v.offenseToMove && !v.qbOptionsGreyed && v.squaresRemaining == v.allotment) {
        bool turn = false;
        Choice c = qbDecision(v, turn);
        if (!turn) return c;
    }
    if (planTurn(v, red)) {
        Step s = plan_.front();
        plan_.pop_front();
        return s.choice;
    }
    // No sequence of moves found that uses the allotment exactly: the game cannot go on.
    return pressing("EXIT");
}

Choice Brain::offenseCall(const Global& v) {
    if (style_ == Style::Pro) {
        // Measured on many games: the halfback and the tailback, the fastest backs, gain most;
        // the quarterback, the fullback and the passes less.
        const bool h = ballCarrierEligible(v, offenseMan(v, 10)), t = ballCarrierEligible(v, offenseMan(v, 11));
        if (h && t) return pressing(below(2) == 0 ? "H" : "T");
        if (h || t) return pressing(h ? "H" : "T");
    }
    // Runs by the backs who may carry, passes to the zones just beyond the line.
    struct Option {
        std::string label;
        double weight;
    };
    std::vector<Option> options;
    const int dir = v.offenseEastward ? 1 : -1;
    for (int k = 8; k <= 11; ++k) {
        const int man = offenseMan(v, k);
        if (k != 8 && !ballCarrierEligible(v, man)) continue;
        static const char* labels[] = {"Q", "F", "H", "T"};
        const double w = style_ == Style::Random ? 1.0 : (k == 8 ? 0.4 : k == 9 ? 0.8 : 1.2);
        options.push_back({labels[k - 8], w});
    }
    for (int zone = 1; zone <= 12; ++zone) {
        const int zc = (zone - 1) / 3 + 1;
        const int firstCol = 5 * (zc - 1) + 1;
        const int mid = firstCol + 2;
        const int depth = (mid - v.scrimCol) * dir;  // columns beyond the line
        double w = 0;
        if (style_ == Style::Random)
            w = 1.0;
        else if (depth >= 2 && depth <= 7)
            w = ((zone - 1) % 3 == 1) ? 0.35 : 0.6;
        else if (depth > 7 && depth <= 12)
            w = ((zone - 1) % 3 == 1) ? 0.1 : 0.2;
        if (w > 0) options.push_back({std::to_string(zone), w});
    }
    double total = 0;
    for (const Option& o : options) total += o.weight;
    double r = uniform() * total;
    for (const Option& o : options) {
        r -= o.weight;
        if (r <= 0) return pressing(o.label);
    }
    return pressing(options.empty() ? "Q" : options.back().label);
}

Choice Brain::qbDecision(const Global& v, bool& planTurn) {
    planTurn = false;
    if (style_ == Style::Random) {
        const int r = below(3);
        if (r == 0) return pressing("Throw Pass");
        if (r == 1 && !v.scramble) return pressing("Scramble");
        planTurn = true;
        return {};
    }
    int col, row;
    double pO = 0, pD = 0;
    const double worth = bestTarget(v, col, row);
    if (col != 0) passChances(v, col, row, true, true, pO, pD);
    const int qb = offenseQB(v);
    double threat = 0;
    for (int i = 1; i <= MEN; ++i)
        if (inPlay(v, i) && !isOffense(v, i))
            threat = std::max(threat, reach(v, i, v.manCol[qb], v.manRow[qb]));
    if (style_ == Style::Greedy) {
        // The open square nearest the goal at once.
        return pressing("Throw Pass");
    }
    if (pO >= 0.99 && pD <= 0.5) return pressing("Throw Pass");
    if (threat > 0.6 || v.turnNo >= 8) {
        if (worth > -8 || v.scramble) return pressing("Throw Pass");
        return pressing("Scramble");
    }
    planTurn = true;
    return {};
}

Choice Brain::passTarget(const Global& v) {
    if (style_ == Style::Random) {
        std::vector<std::pair<int, int>> squares;
        const int qb = offenseQB(v);
        for (int col = 1; col <= 20; ++col)
            for (int row = 1; row <= 15; ++row) {
                if (!v.anyZonePass && passZoneOf(col, row) != v.passZone) continue;
                const int m = manOn(v, col, row);
                if (m != 0 && isOffense(v, m) && (m == qb || positionOf(m) <= 5)) continue;
                squares.push_back({col, row});
            }
        if (!squares.empty()) {
            auto [c, r] = squares[below(static_cast<int>(squares.size()))];
            return clicking(c, r, false);
        }
    }
    int col, row;
    bestTarget(v, col, row);
    return clicking(col, row, false);
}

namespace {

// A one-ply score of a segment for the greedy measuring stick: the carrier runs for the goal
// line, blockers go at the nearest defenders, defenders close on the likely carrier.
double greedyScore(const Global& g, const Seg& s) {
    const int m = s.man;
    const int dir = attacksEast(g, m) ? 1 : -1;
    const int carrier = g.manWithBall;
    if (carrier == m) return 100.0 + (s.col - g.manCol[m]) * dir * 10.0;
    const int there = manOn(g, s.col, s.row);
    if (isOffense(g, m) == (carrier != 0 && isOffense(g, carrier))) {
        // The side with the ball: block the nearest opponent, or move toward him.
        if (there != 0 && !sameSide(there, m)) return powerOf(g, m) > powerOf(g, there) ? 60.0 : 5.0;
        int best = 99;
        for (int i = 1; i <= MEN; ++i)
            if (inPlay(g, i) && !sameSide(i, m))
                best = std::min(best, manhattan(s.col, s.row, g.manCol[i], g.manRow[i]));
        int before = 99;
        for (int i = 1; i <= MEN; ++i)
            if (inPlay(g, i) && !sameSide(i, m))
                before = std::min(before, manhattan(g.manCol[m], g.manRow[m], g.manCol[i], g.manRow[i]));
        return (before - best) * 3.0 + (s.col - g.manCol[m]) * dir;
    }
    // The other side: close on the man who most likely has the ball.
    int target = carrier;
    if (target == 0 || !g.carrierRevealed) target = offenseQB(g);
    if (target == 0 || !inPlay(g, target)) return 0.0;
    if (g.ballInAir) {
        return 50.0 - manhattan(s.col, s.row, g.ballCol, g.ballRow) * 5.0;
    }
    if (there == target) return 200.0;
    return (manhattan(g.manCol[m], g.manRow[m], g.manCol[target], g.manRow[target]) -
            manhattan(s.col, s.row, g.manCol[target], g.manRow[target])) *
           5.0;
}

}  // namespace

namespace {

// The worth for `red` after the other side has played its next turn (a Club brain).
double replyWorth(const Global& s0, bool red, std::uint64_t seed) {
    Global s = s0;
    SilentRules io(seed);
    Brain other(Style::Club, seed);
    const int turn = s.turnNo;
    for (int n = 0; n < 80; ++n) {
        if (s.playOver || s.gameOver || s.turnNo != turn) break;
        const int side = sideToAct(s);
        if (side == 0 || (side == 1) == red) break;
        const Choice c = other.next(s);
        if (c.press && c.label == "EXIT") break;
        if (!applyChoice(s, io, c, false)) break;
    }
    return evaluate(s, red);
}

}  // namespace

double Brain::score(const Global& s, bool red) const {
    // A run whose carrier the defense cannot see: the worth over every back who may carry,
    // the fast ones likelier.
    if (style_ != Style::Pro || !carrierGuessed_ || !s.runPlay || s.playOver || s.gameOver ||
        s.manWithBall == 0 || !isOffense(s, s.manWithBall) || positionOf(s.manWithBall) < 8)
        return evaluate(s, red);
    double sum = 0, weights = 0;
    for (int k = 8; k <= 11; ++k) {
        const int m = offenseMan(s, k);
        if (!inPlay(s, m)) continue;
        const double w = k >= 10 ? 3.0 : 1.0;
        Global t = s;
        t.manWithBall = m;
        t.ballCol = s.manCol[m];
        t.ballRow = s.manRow[m];
        sum += w * evaluate(t, red);
        weights += w;
    }
    return weights > 0 ? sum / weights : evaluate(s, red);
}

bool Brain::planTurn(const Global& v, bool red) {
    ++replans;
    plan_.clear();
    const SearchLimits lim = limitsFor(style_);
    const int turn0 = v.turnNo;

    struct Partial {
        Global s;
        std::vector<Seg> segs;
        std::vector<std::pair<Choice, std::string>> steps;
        double score = 0;
    };
    std::vector<Partial> beam(1);
    beam[0].s = v;
    std::vector<Partial> done;
    const std::uint64_t worldSeed = rng_();
    int tried = 0;
    const bool measuring = style_ == Style::Random || style_ == Style::Greedy;

    for (int depth = 0; depth < 40 && !beam.empty(); ++depth) {
        std::vector<Partial> next;
        for (Partial& p : beam) {
            std::vector<Seg> segs = segments(p.s);
            if (measuring) {
                // One segment at a time, chosen without looking ahead.
                std::vector<std::pair<double, Seg>> scored;
                for (const Seg& s : segs)
                    scored.push_back({style_ == Style::Random ? uniform() : greedyScore(p.s, s) + uniform() * 0.5, s});
                std::sort(scored.begin(), scored.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
                segs.clear();
                for (auto& [sc, s] : scored) segs.push_back(s);
                // The first that the rules accept is kept; when these choices lead nowhere,
                // the depth-first search below finds a way to end the turn.
                for (const Seg& s : segs) {
                    Partial q;
                    q.s = p.s;
                    q.segs = p.segs;
                    q.steps = p.steps;
                    SilentRules io(worldSeed + depth);
                    ++tried;
                    ++lookAheads;
                    if (!applySegment(q.s, io, s, &q.steps)) continue;
                    q.segs.push_back(s);
                    if (turnOrPlayEnded(q.s, turn0))
                        done.push_back(std::move(q));
                    else
                        next.push_back(std::move(q));
                    break;
                }
                continue;
            }
            for (const Seg& s : segs) {
                Partial q;
                q.s = p.s;
                SilentRules io(worldSeed + depth);
                ++tried;
                ++lookAheads;
                std::vector<std::pair<Choice, std::string>> steps = p.steps;
                if (!applySegment(q.s, io, s, &steps)) continue;
                q.steps = std::move(steps);
                q.segs = p.segs;
                q.segs.push_back(s);
                q.score = score(q.s, red) + uniform() * 0.01;
                if (turnOrPlayEnded(q.s, turn0))
                    done.push_back(std::move(q));
                else
                    next.push_back(std::move(q));
            }
        }
        std::sort(next.begin(), next.end(),
                  [](const Partial& a, const Partial& b) { return a.score > b.score; });
        if (static_cast<int>(next.size()) > lim.beam) next.resize(lim.beam);
        beam = std::move(next);
    }

    if (done.empty()) {
        // Any sequence that ends the turn: a depth-first search over all segments.
        std::vector<Partial> stack(1);
        stack[0].s = v;
        while (!stack.empty() && tried < lim.nodeLimit) {
            Partial p = std::move(stack.back());
            stack.pop_back();
            std::vector<Seg> segs = segments(p.s);
            // Shorter segments last on the stack: tried first, they keep the most room.
            for (auto it = segs.rbegin(); it != segs.rend(); ++it) {
                Partial q;
                q.s = p.s;
                SilentRules io(worldSeed);
                ++tried;
                ++lookAheads;
                std::vector<std::pair<Choice, std::string>> steps = p.steps;
                if (!applySegment(q.s, io, *it, &steps)) continue;
                q.steps = std::move(steps);
                q.segs = p.segs;
                q.segs.push_back(*it);
                if (turnOrPlayEnded(q.s, turn0)) {
                    done.push_back(std::move(q));
                    break;
                }
                stack.push_back(std::move(q));
            }
            if (!done.empty()) break;
        }
        if (done.empty()) return false;
    }

    // The best finished turn; Pro tries the best few again in other worlds (other draws and,
    // for the defense, other guesses of the hidden call).
    std::sort(done.begin(), done.end(),
              [](const Partial& a, const Partial& b) { return a.score > b.score; });
    std::size_t pick = 0;
    if (lim.samples > 1 && done.size() > 1 && !measuring) {
        const std::size_t top = std::min<std::size_t>(done.size(), lim.top);
        double bestMean = -1e18;
        for (std::size_t i = 0; i < top; ++i) {
            double sum = done[i].score;
            for (int w = 1; w < lim.samples; ++w) {
                std::mt19937_64 guess(worldSeed + 7919 * w);
                Global s = v;
                if (red != v.redOnOffense) s = sideView(v, red, guess);
                SilentRules io(worldSeed + 104729 * w);
                bool ok = true;
                for (const Seg& seg : done[i].segs) {
                    if (turnOrPlayEnded(s, turn0)) break;
                    ++lookAheads;
                    if (!applySegment(s, io, seg, nullptr)) {
                        ok = false;
                        break;
                    }
                }
                if (ok && lim.replies) {
                    // The other side's answer, played out on this world.
                    sum += replyWorth(s, red, worldSeed + 31337 * w);
                } else {
                    sum += ok ? evaluate(s, red) : done[i].score - 5.0;
                }
            }
            const double mean = sum / lim.samples;
            if (mean > bestMean) {
                bestMean = mean;
                pick = i;
            }
        }
    }
    for (auto& [choice, key] : done[pick].steps) plan_.push_back({choice, key});
    return !plan_.empty();
}

}  // namespace tc::computer
