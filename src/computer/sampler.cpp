#include "computer/sampler.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "rules/play_steps.h"
#include "rules/rules_io.h"
#include "rules/validators.h"
#include "state/men.h"

namespace tc::computer {

namespace {

constexpr double NONE = -std::numeric_limits<double>::infinity();

// Columns beyond the line of scrimmage toward the goal the offense attacks.
int depthOf(const Global& g, int col) { return (col - g.scrimCol) * (g.offenseEastward ? 1 : -1); }

// The nearest man of the other side to the square, in squares of moving (a diagonal step
// costs two, as a straight one and a sideways one).
int nearestOpponent(const Global& g, int man, int col, int row) {
    int best = 99;
    for (int i = 1; i <= MEN; ++i)
        if (inPlay(g, i) && !sameSide(i, man)) best = std::min(best, manhattan(col, row, g.manCol[i], g.manRow[i]));
    return best;
}

// How likely a side with a turn still to come reaches a square this far away.
double reachChance(int distance) {
    if (distance <= 3) return 1.0;
    return std::clamp((7 - distance) / 4.0, 0.0, 1.0);
}

// A thrown ball, for the offense: who can still get to it decides it.
double ballInAirWorth(const Global& g) {
    const int since = g.turnNo - g.throwTurn;  // 0: the offense moves next, 1: the defense
    const int offSlot = g.redOnOffense ? g.redManAtBall : g.yellowManAtBall;
    const int defSlot = g.redOnOffense ? g.yellowManAtBall : g.redManAtBall;
    int dOff = 99, dDef = 99;
    for (int i = 1; i <= MEN; ++i) {
        if (!inPlay(g, i)) continue;
        const int d = manhattan(g.manCol[i], g.manRow[i], g.ballCol, g.ballRow);
        // The offense's tackles and guards may not go to the ball.
        if (isOffense(g, i) && positionOf(i) > 5) dOff = std::min(dOff, d);
        if (!isOffense(g, i)) dDef = std::min(dDef, d);
    }
    const double pOff = offSlot != 0 ? 1.0 : since == 0 ? reachChance(dOff) : 0.0;
    const double pDef = defSlot != 0 ? 1.0 : since <= 1 ? reachChance(dDef) : 0.0;
    const double complete = pOff * (1 - pDef) + 0.25 * pOff * pDef;
    const double intercepted = pDef * (1 - pOff) + 0.25 * pOff * pDef;
    const double gain = 2.0 * depthOf(g, g.ballCol);
    return complete * (gain + 4.0) + intercepted * -40.0 + (1 - complete - intercepted) * -3.0;
}

// The worth for the offense.
double offenseWorth(const Global& g) {
    if (g.ballInAir) return ballInAirWorth(g);
    const int carrier = g.manWithBall;
    const double gain = 2.0 * depthOf(g, g.ballCol);
    if (carrier != 0 && !isOffense(g, carrier)) return -45.0 + gain;  // intercepted or recovered
    const int ballYard = g.scrimLine + 2 * (g.ballCol - g.scrimCol);
    const bool firstDown = carrier != 0 && (ballYard - g.firstDownLine) * (g.offenseEastward ? 1 : -1) >= 0;
    // On fourth down, a play that ends short of the line to gain gives the ball away.
    const double downs = g.down == 4 && !firstDown ? 30.0 : 0.0;
    if (g.looseBall) {
        // Whoever gets to it first keeps it: both sides go for it.
        int dOff = 99, dDef = 99;
        for (int i = 1; i <= MEN; ++i) {
            if (!inPlay(g, i)) continue;
            const int d = manhattan(g.manCol[i], g.manRow[i], g.ballCol, g.ballRow);
            (isOffense(g, i) ? dOff : dDef) = std::min(isOffense(g, i) ? dOff : dDef, d);
        }
        // Between what each side's recovery is worth, so that either side would rather have
        // it than leave it lying.
        const double p = std::clamp(0.5 + 0.1 * (dDef - dOff), 0.05, 0.95);
        return p * (gain - downs) + (1 - p) * (-45.0 + gain);
    }
    if (carrier == 0) return g.playActive || g.playOver ? -3.0 - downs : 0.0;  // an incomplete pass
    double v = gain;
    if (firstDown) v += 5.0;
    if (g.playOver) return v - downs;
    // Room around the carrier: the defense moves next.
    v += 1.5 * std::min(nearestOpponent(g, carrier, g.manCol[carrier], g.manRow[carrier]), 6);
    if (g.passPlay && !g.passThrown && g.passZone != 0) {
        // A pass still to come: the most open receiver in the called zone.
        int open = -1;
        for (int k = 6; k <= 11; ++k) {
            const int m = offenseMan(g, k);
            if (k == 8 || !inPlay(g, m) || passZoneOf(g.manCol[m], g.manRow[m]) != g.passZone) continue;
            open = std::max(open, std::min(nearestOpponent(g, m, g.manCol[m], g.manRow[m]), 4));
        }
        v += open;
    }
    return v;
}

// Zones a pass may sensibly go to: some column of the zone lies 1 to 12 columns beyond the line.
std::vector<int> zonesInRange(const Global& g) {
    std::vector<int> zones;
    for (int zone = 1; zone <= 12; ++zone) {
        const int first = 5 * ((zone - 1) / 3) + 1;
        const int a = depthOf(g, first), b = depthOf(g, first + 4);
        if (std::max(a, b) >= 1 && std::min(a, b) <= 12) zones.push_back(zone);
    }
    return zones;
}

struct Turn {
    std::vector<Seg> segs;
    std::vector<std::pair<Choice, std::string>> steps;
    Global end;
};

// How much likelier than the rest a random turn tries the segment: toward a ball nobody holds
// (loose or in the air) for everyone, toward the carrier for the other side, forward for the
// carrier, onto the ball or the carrier most of all. The turns stay random; this only keeps
// the few sensible ones from being too rare among them.
double segWeight(const Global& s, const Seg& seg) {
    const int m = seg.man;
    const int c0 = s.manCol[m], r0 = s.manRow[m];
    int tc = 0, tr = 0;
    if (s.looseBall || s.ballInAir) {
        tc = s.ballCol;
        tr = s.ballRow;
    } else if (s.manWithBall != 0 && inPlay(s, s.manWithBall)) {
        const int carrier = s.manWithBall;
        if (m == carrier) {
            const int gain = (depthOf(s, seg.col) - depthOf(s, c0)) * (isOffense(s, m) ? 1 : -1);
            return 1.0 + 1.5 * std::max(0, gain);
        }
        if (sameSide(m, carrier)) return 1.0;
        tc = s.manCol[carrier];
        tr = s.manRow[carrier];
    } else {
        return 1.0;
    }
    const int before = manhattan(c0, r0, tc, tr), after = manhattan(seg.col, seg.row, tc, tr);
    if (after == 0) return 12.0;
    return 1.0 + std::max(0, before - after);
}

// Random segments, drawn by segWeight, until the turn ends; false at a dead end.
bool randomTurn(const Global& w, std::uint64_t draws, std::mt19937_64& rng, Turn& t) {
    Global s = w;
    SilentRules io(draws);
    const int turn0 = w.turnNo;
    auto unit = [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); };
    for (int n = 0; n < 60; ++n) {
        if (turnOrPlayEnded(s, turn0)) {
            t.end = std::move(s);
            return true;
        }
        std::vector<Seg> segs = segments(s);
        std::vector<double> weights;
        double total = 0;
        for (const Seg& seg : segs) {
            weights.push_back(segWeight(s, seg));
            total += weights.back();
        }
        bool moved = false;
        while (!segs.empty() && !moved) {
            double r = unit() * total;
            std::size_t pick = segs.size() - 1;
            for (std::size_t i = 0; i < segs.size(); ++i) {
                r -= weights[i];
                if (r <= 0) {
                    pick = i;
                    break;
                }
            }
            const Seg seg = segs[pick];
            total -= weights[pick];
            segs.erase(segs.begin() + static_cast<long>(pick));
            weights.erase(weights.begin() + static_cast<long>(pick));
            Global c = s;
            const std::size_t kept = t.steps.size();
            if (!applySegment(c, io, seg, &t.steps)) {
                t.steps.resize(kept);
                continue;
            }
            s = std::move(c);
            t.segs.push_back(seg);
            moved = true;
        }
        if (!moved) return false;
    }
    return false;
}

// Any way to end the turn (depth first, shorter segments first).
bool anyTurn(const Global& s, int turn0, long& nodes, Turn& t) {
    if (turnOrPlayEnded(s, turn0)) {
        t.end = s;
        return true;
    }
    std::vector<Seg> segs = segments(s);
    for (const Seg& seg : segs) {
        if (--nodes < 0) return false;
        Global c = s;
        SilentRules io(1);
        const std::size_t kept = t.steps.size();
        if (applySegment(c, io, seg, &t.steps)) {
            t.segs.push_back(seg);
            if (anyTurn(c, turn0, nodes, t)) return true;
            t.segs.pop_back();
        }
        t.steps.resize(kept);
    }
    return false;
}

}  // namespace

double samplerWorth(const Global& g, bool red) {
    if (g.gameOver) return g.redWon == red ? 1000.0 : -1000.0;
    const double v = offenseWorth(g);
    return red == g.redOnOffense ? v : -v;
}

Sampler::Sampler(std::uint64_t seed, int turns) : rng_(seed ^ 0x5a3b1e5ULL), turns_(std::max(1, turns)) {}

CallGuess Sampler::guess(const SideView& v) {
    CallGuess guess;
    if (!v.callHidden()) return guess;
    const Global g = v.world(CallGuess{});
    const int qb = offenseQB(g);
    const std::optional<CallKind> kind = v.kind();
    const std::optional<int> carrier = v.carrier();
    std::vector<int> zones = zonesInRange(g);
    if (zones.empty()) zones.push_back(g.passZone != 0 ? g.passZone : 1);
    if (kind && carrier) {
        // Only a shown pass's zone is hidden.
        guess.kind = CallKind::Pass;
        guess.carrier = *carrier;
        guess.zone = zones[below(static_cast<int>(zones.size()))];
        return guess;
    }
    const bool shownCarrier = carrier && *carrier != 0;
    const bool runPossible = !kind || *kind == CallKind::Run;
    const bool passPossible = (!kind || *kind == CallKind::Pass) && (!shownCarrier || *carrier == qb);
    const bool pass = passPossible && (!runPossible || below(2) == 0);
    if (pass) {
        guess.kind = CallKind::Pass;
        guess.zone = zones[below(static_cast<int>(zones.size()))];
        guess.carrier = g.playActive ? qb : 0;
        return guess;
    }
    guess.kind = CallKind::Run;
    if (shownCarrier) {
        guess.carrier = *carrier;
        return guess;
    }
    // Before the snap the backs who may carry stand where the call found them; once the
    // play runs any back still in it may have the ball.
    std::vector<int> backs;
    for (int k = 8; k <= 11; ++k) {
        const int m = offenseMan(g, k);
        if (inPlay(g, m) && (k == 8 || g.playActive || ballCarrierEligible(g, m))) backs.push_back(m);
    }
    guess.carrier = backs.empty() ? qb : backs[below(static_cast<int>(backs.size()))];
    return guess;
}

Choice Sampler::playCall(const Global& w) {
    static const char* labels[] = {"Q", "F", "H", "T"};
    if (below(2) == 0) {
        std::vector<std::string> runs = {"Q"};
        for (int k = 9; k <= 11; ++k)
            if (ballCarrierEligible(w, offenseMan(w, k))) runs.push_back(labels[k - 8]);
        return pressing(runs[below(static_cast<int>(runs.size()))]);
    }
    const std::vector<int> zones = zonesInRange(w);
    if (zones.empty()) return pressing("Q");
    return pressing(std::to_string(zones[below(static_cast<int>(zones.size()))]));
}

Choice Sampler::passTarget(const Global& w, double& worth) {
    Global base = w;
    SilentRules io(rng_());
    if (!base.pass && !applyChoice(base, io, pressing("Throw Pass"), false)) {
        worth = NONE;
        return {};
    }
    const int qb = offenseQB(base);
    const bool red = base.redOnOffense;
    worth = NONE;
    const int zone = std::max(base.passZone, 1);
    Choice best = clicking(5 * ((zone - 1) / 3) + 1, 1 + 5 * ((zone - 1) % 3), false);
    for (int col = 1; col <= 20; ++col)
        for (int row = 1; row <= 15; ++row) {
            if (!base.anyZonePass && passZoneOf(col, row) != base.passZone) continue;
            const int m = manOn(base, col, row);
            if (m != 0 && isOffense(base, m) && (m == qb || positionOf(m) <= 5)) continue;
            Global s = base;
            if (!applyChoice(s, io, clicking(col, row, false), false)) continue;
            const double v = samplerWorth(s, red) + unit() * 0.01;
            if (v > worth) {
                worth = v;
                best = clicking(col, row, false);
            }
        }
    return best;
}

double Sampler::planTurn(const SideView& view) {
    plan_.clear();
    const bool red = view.red();
    // The defense looks at each turn in a few worlds of its own guesses.
    const int worldsTried = view.callHidden() ? 4 : 1;
    std::vector<Global> worlds;
    for (int i = 0; i < worldsTried; ++i) worlds.push_back(view.world(guess(view)));
    const std::uint64_t draws = rng_();
    double best = NONE;
    Turn chosen;
    for (int k = 0; k < turns_; ++k) {
        const int home = k % worldsTried;
        Turn t;
        if (!randomTurn(worlds[home], draws + home, rng_, t)) continue;
        double sum = samplerWorth(t.end, red);
        for (int j = 0; j < worldsTried; ++j) {
            if (j == home) continue;
            Global s = worlds[j];
            SilentRules io(draws + j);
            for (const Seg& seg : t.segs) {
                if (turnOrPlayEnded(s, worlds[j].turnNo) || !applySegment(s, io, seg, nullptr)) break;
            }
            sum += samplerWorth(s, red);
        }
        const double mean = sum / worldsTried + unit() * 0.01;
        if (mean > best) {
            best = mean;
            chosen = std::move(t);
        }
    }
    if (best == NONE) {
        long nodes = 20000;
        Turn t;
        if (!anyTurn(worlds[0], worlds[0].turnNo, nodes, t)) return NONE;
        best = samplerWorth(t.end, red);
        chosen = std::move(t);
    }
    for (auto& [choice, key] : chosen.steps) plan_.push_back({choice, key});
    return plan_.empty() ? NONE : best;
}

Choice Sampler::next(const SideView& view) {
    searched = false;
    if (!plan_.empty()) {
        if (plan_.front().key == publicKey(view)) {
            const Choice c = plan_.front().choice;
            plan_.pop_front();
            return c;
        }
        plan_.clear();
    }
    const Global w = view.world(guess(view));
    if (w.setOffense) return pressing(CALL_THE_PLAY);
    searched = w.offReady || !w.setDefense;
    if (w.offReady) return playCall(w);
    if (w.setDefense) return pressing(DEFENSE_DONE);
    if (w.pass) {
        double worth = 0;
        return passTarget(w, worth);
    }
    if (w.qbSet && w.offenseToMove && !w.qbOptionsGreyed && w.squaresRemaining == w.allotment) {
        // Throwing now against running on with the quarterback kept back.
        double throwWorth = NONE;
        passTarget(w, throwWorth);
        const double runWorth = planTurn(view);
        if (throwWorth > NONE && throwWorth >= runWorth) {
            plan_.clear();
            return pressing("Throw Pass");
        }
        if (runWorth == NONE) return pressing("EXIT");
        const Choice c = plan_.front().choice;
        plan_.pop_front();
        return c;
    }
    if (planTurn(view) == NONE) return pressing("EXIT");  // no way found to end the turn
    const Choice c = plan_.front().choice;
    plan_.pop_front();
    return c;
}

}  // namespace tc::computer
