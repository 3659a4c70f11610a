/*
 * Picks the computer's calls, its quarterback's decisions and its pass squares, and guesses a call
 * that a side cannot see. callOptions scores runs and zones, and coachCall turns the scores into
 * capped chances for the Pro and AllPro styles; other styles draw from simple weights in
 * offenseCall. During a pass, qbDecision presses a button or asks for a planned turn, and
 * passTarget names the square. The weighted draws subtract each weight from a random number until
 * it reaches zero, so the weights must be the same when totalled and when drawn.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "computer/brain.h"
#include "computer/evaluation.h"
#include "rules/play_steps.h"
#include "rules/validators.h"
#include "state/men.h"

namespace tc::computer {

// The result is a relative weight, not a probability; guessCall divides the draw by summing it
// over the backs.
double carrierOdds(const Global& g, int man) {
    // The fast backs carry more often than the quarterback and the fullback; once the play
    // is under way the back who has gone furthest toward the goal most likely has the ball
    // (blockers go forward too, so the others keep a share).
    const int dir = g.offenseEastward ? 1 : -1;
    const double base = positionOf(man) >= 10 ? 3.0 : 1.0;
    if (!g.playActive) return base;
    // The clamp bounds the factor between exp(-2) and exp(4), so one man far downfield cannot
    // outweigh the others without limit. A fast back 2 columns past the line weighs 3 * e, about
    // 8.2.
    const int depth = std::clamp((g.manCol[man] - g.scrimCol) * dir, -4, 8);
    return base * std::exp(0.5 * depth);
}

// A call that is not hidden returns the default guess without using the generator.
CallGuess guessCall(const SideView& v, std::mt19937_64& rng) {
    CallGuess guess;
    if (!v.callHidden()) return guess;
    // What the side sees, nothing assumed of the rest.
    const Global g = v.world(CallGuess{});
    auto unit = [&rng] { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); };
    const int qb = offenseQB(g);
    const std::optional<CallKind> kind = v.kind();
    const int knownCarrier = v.carrier().value_or(0);
    // Certain knowledge is tried before chance: the shown kind, then a known carrier other than
    // the quarterback, which means a run. A known quarterback settles nothing, as he holds the
    // ball on passes too, so the draw decides.
    bool pass;
    if (kind && v.carrier())
        pass = true;  // a shown pass whose zone is still hidden
    else if (kind && g.runPlay)
        pass = false;
    else if (kind && g.passPlay)
        pass = true;
    else if (knownCarrier != 0 && knownCarrier != qb)
        pass = false;
    else
        pass = unit() < PASS_ODDS;

    if (pass) {
        guess.kind = CallKind::Pass;
        // A zone beyond the line, nearer ones likelier.
        const int dir = g.offenseEastward ? 1 : -1;
        // Zone columns are five squares wide. Going east from column 9, the aim is column 12, and
        // (12 - 1) / 5 + 1 = 3.
        int zc = (std::clamp(g.scrimCol + dir * 3, 1, 20) - 1) / 5 + 1;
        if (unit() < 0.35) zc = std::clamp(zc + dir, 1, 4);
        // The remainder keeps the row within 1 to 3 even if the draw rounds up to 1.0.
        const int zr = 1 + static_cast<int>(unit() * 3) % 3;
        // Zones count down the rows first: column 3 and row 2 make 3 * 2 + 2 = 8.
        guess.zone = 3 * (zc - 1) + zr;
        guess.carrier = g.playActive ? qb : 0;
        return guess;
    }
    guess.kind = CallKind::Run;
    if (knownCarrier != 0) {
        guess.carrier = knownCarrier;
        return guess;
    }
    std::vector<int> backs;
    for (int k = 8; k <= 11; ++k)
        if (inPlay(g, offenseMan(g, k))) backs.push_back(offenseMan(g, k));
    double total = 0;
    for (int m : backs) total += carrierOdds(g, m);
    double r = unit() * total;
    // The last back is the fallback if rounding leaves r just above zero; with no back in play it
    // is the quarterback.
    guess.carrier = backs.empty() ? qb : backs.back();
    for (int m : backs) {
        r -= carrierOdds(g, m);
        if (r <= 0) {
            guess.carrier = m;
            break;
        }
    }
    return guess;
}

namespace {

// Defenders near the square (within d squares).
int defendersNear(const Global& g, int col, int row, int d) {
    int n = 0;
    for (int i = 1; i <= MEN; ++i)
        if (inPlay(g, i) && !isOffense(g, i) && manhattan(g.manCol[i], g.manRow[i], col, row) <= d) ++n;
    return n;
}

}  // namespace

std::vector<CallOption> callOptions(const Global& v) {
    std::vector<CallOption> out;
    const int s = v.offenseEastward ? 1 : -1;
    const int L = v.scrimCol;
    // Runs: the back's speed, and the room on the side of the line he starts on.
    static const char* labels[] = {"Q", "F", "H", "T"};
    for (int k = 8; k <= 11; ++k) {
        const int m = offenseMan(v, k);
        // The quarterback skips the eligibility test, so the list has at least one run.
        if (k != 8 && !ballCarrierEligible(v, m)) continue;
        const int r = v.manRow[m];
        const int here = defendersNear(v, L + s * 2, r, 3);
        // The second spot is toward the sideline on the man's own half; row 8 counts with the high
        // rows. Only the thinner of the two spots is charged, as he may run to either.
        const int wideSide = defendersNear(v, L + s * 2, r < 8 ? 3 : 13, 3);
        // Speed 6 with three defenders ahead and one wide gives 9 - 1.2 = 7.8.
        const double worth = 1.5 * speedOf(v, m) - 1.2 * std::min(here, wideSide);
        out.push_back({labels[k - 8], worth});
    }
    // Passes: zones beyond the line where the defense is thin and a receiver can get.
    for (int zone = 1; zone <= 12; ++zone) {
        const int zc = (zone - 1) / 3 + 1, zr = (zone - 1) % 3 + 1;
        // Centre square of the zone: zone 8 is column 3, row 2, so its centre is (13, 8).
        const int mc = 5 * (zc - 1) + 3, mr = 5 * (zr - 1) + 3;
        const int depth = (mc - L) * s;  // columns beyond the line
        if (depth < 2 || depth > 12) continue;
        // With no receiver in play 99 stays and costs 49.5, which puts the zone far behind the
        // others.
        int receiver = 99;
        for (int k : {6, 7, 9, 10, 11}) {
            const int m = offenseMan(v, k);
            if (inPlay(v, m)) receiver = std::min(receiver, manhattan(v.manCol[m], v.manRow[m], mc, mr));
        }
        const int thick = defendersNear(v, mc, mr, 4);
        // Depth stops paying at 8 columns. Depth 5, one defender and a receiver 4 squares away
        // give 6 - 1.5 - 2 + 4 = 6.5.
        const double worth = 2.0 * std::min(depth, 8) * 0.6 - 1.5 * thick - 0.5 * receiver + 4.0;
        out.push_back({std::to_string(zone), worth});
    }
    return out;
}

std::string coachCall(const Global& v, const std::function<double()>& uniform) {
    const std::vector<CallOption> options = callOptions(v);
    if (options.empty()) return "Q";
    // Runs against passes by the best of each, then within each kind likelier as they are
    // worth more; none so likely that the defense could read it.
    auto isPass = [](const CallOption& o) { return o.label[0] >= '0' && o.label[0] <= '9'; };
    // -1e9 marks a kind with no options, and the share below then goes wholly to the other kind.
    double bestRun = -1e9, bestPass = -1e9;
    for (const CallOption& o : options) (isPass(o) ? bestPass : bestRun) = std::max(isPass(o) ? bestPass : bestRun, o.worth);
    const bool both = bestRun > -1e9 && bestPass > -1e9;
    const double passShare =
        !both ? (bestPass > -1e9 ? 1.0 : 0.0) : std::clamp(0.38 + 0.04 * (bestPass - bestRun), 0.2, 0.55);
    std::vector<double> p;
    double runTotal = 0, passTotal = 0;
    for (const CallOption& o : options) {
        // Scores are measured from the best of their own kind: the best weighs 1, and one worth 2
        // less weighs about 0.37.
        p.push_back(std::exp((o.worth - (isPass(o) ? bestPass : bestRun)) / 2.0));
        (isPass(o) ? passTotal : runTotal) += p.back();
    }
    // Each kind is scaled to its share. A kind without options has a zero total, but no option
    // then divides by it.
    for (std::size_t i = 0; i < options.size(); ++i)
        p[i] *= isPass(options[i]) ? passShare / passTotal : (1 - passShare) / runTotal;
    constexpr double CAP = 0.3;
    // Chance above the cap is spread over the rest in proportion: 0.4, 0.2, 0.2, 0.2 becomes 0.3
    // and three of about 0.233. That can lift another over the cap, hence the repeated rounds.
    for (int round = 0; round < 8; ++round) {
        double excess = 0, rest = 0;
        for (double& x : p)
            if (x > CAP) {
                excess += x - CAP;
                x = CAP;
            } else {
                rest += x;
            }
        if (excess <= 1e-12 || rest <= 0) break;
        for (double& x : p)
            if (x < CAP) x += excess * x / rest;
    }
    double r = uniform();
    for (std::size_t i = 0; i < options.size(); ++i) {
        r -= p[i];
        if (r <= 0) return options[i].label;
    }
    // Taken when the chances add up to less than the draw, through rounding or the cap.
    return options.back().label;
}

Choice Brain::offenseCall(const Global& v) {
    if (style_ == Style::Pro || style_ == Style::AllPro) return pressing(coachCall(v, [this] { return uniform(); }));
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
        // Random weighs the runs alike; the other styles here favour H and T over F, and F over Q.
        const double w = style_ == Style::Random ? 1.0 : (k == 8 ? 0.4 : k == 9 ? 0.8 : 1.2);
        options.push_back({labels[k - 8], w});
    }
    for (int zone = 1; zone <= 12; ++zone) {
        const int zc = (zone - 1) / 3 + 1;
        const int firstCol = 5 * (zc - 1) + 1;
        const int mid = firstCol + 2;
        const int depth = (mid - v.scrimCol) * dir;  // columns beyond the line
        // Zero drops the zone. Going east from column 6, zone 5 has its middle at column 8, depth
        // 2, and gets 0.35 as a middle-row zone, while zones 4 and 6 get 0.6. Random keeps all
        // twelve, even those behind the line.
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

// When planTurn comes back true the returned choice is blank and must not be applied; the caller
// has to plan moves instead.
Choice Brain::qbDecision(const Global& v, bool& planTurn) {
    planTurn = false;
    if (style_ == Style::Random) {
        const int r = below(3);
        if (r == 0) return pressing("Throw Pass");
        // A quarterback already scrambling falls through to planning, so that draw is not wasted
        // on a second press.
        if (r == 1 && !v.scramble) return pressing("Scramble");
        planTurn = true;
        return {};
    }
    int col, row;
    double pO = 0, pD = 0;
    const double worth = bestTarget(v, col, row);
    // Without a target square both chances stay 0, and the sure-throw test below fails.
    if (col != 0) passChances(v, col, row, true, true, pO, pD);
    const int qb = offenseQB(v);
    double threat = 0;
    // The threat is the best chance of a single defender, not the chance that at least one
    // arrives.
    for (int i = 1; i <= MEN; ++i)
        if (inPlay(v, i) && !isOffense(v, i))
            threat = std::max(threat, reach(v, i, v.manCol[qb], v.manRow[qb]));
    if (style_ == Style::Greedy) {
        // The open square nearest the goal at once.
        return pressing("Throw Pass");
    }
    if (pO >= 0.99 && pD <= 0.5) return pressing("Throw Pass");
    // Pressure or a late turn forces a decision: a pass worth more than -8 is thrown, a worse one
    // turns into a scramble. Once he is scrambling he throws whatever the worth.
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
                // Squares held by the quarterback or an interior lineman of the offense are left
                // out; those of defenders stay in.
                if (m != 0 && isOffense(v, m) && (m == qb || positionOf(m) <= 5)) continue;
                squares.push_back({col, row});
            }
        if (!squares.empty()) {
            auto [c, r] = squares[below(static_cast<int>(squares.size()))];
            return clicking(c, r, false);
        }
    }
    // Reached by the other styles, and by Random when no square qualified.
    int col, row;
    bestTarget(v, col, row);
    return clicking(col, row, false);
}
}  // namespace tc::computer
