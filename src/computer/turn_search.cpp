#include <algorithm>
#include <array>
#include <string>

#include "computer/brain.h"
#include "computer/evaluation.h"
#include "rules/rules_io.h"
#include "state/men.h"

namespace tc::computer {

SearchLimits limitsFor(Style s) {
    switch (s) {
        case Style::Random: return {1, 1, 4000};
        case Style::Greedy: return {1, 1, 4000};
        case Style::Sampler: return {1, 1, 4000};  // plans its turns its own way
        case Style::Club: return {1, 1, 4000, 1, 0};
        case Style::Pro: return {3, 3, 6000, 5, 1};
        case Style::AllPro: return {4, 8, 12000, 10, 3};
    }
    return {};
}

namespace {

// The worth for `red` after `turns` more turns of the play (the other side's reply first),
// each side played by a Club brain: a turn that leaves the carrier open to the next turn but
// one is found out here.
double rolloutWorth(const Global& s0, bool red, int turns, std::uint64_t seed) {
    Global s = s0;
    SilentRules io(seed);
    Brain redBrain(Style::Club, seed), yellowBrain(Style::Club, seed + 1);
    const int turn = s.turnNo;
    for (int n = 0; n < 80 * turns; ++n) {
        if (s.playOver || s.gameOver || s.turnNo - turn >= turns) break;
        const int side = sideToAct(s);
        if (side == 0) break;
        Brain& b = side == 1 ? redBrain : yellowBrain;
        const Choice c = b.next(SideView(s, side));
        if (c.press && c.label == "EXIT") break;
        if (!applyChoice(s, io, c, false)) break;
    }
    return evaluate(s, red);
}

// A man turning back on the squares he spent this turn: a planned turn leaves it out.
bool turnsBack(const Global& g, const Seg& seg, const std::array<signed char, 2 * (MEN + 1)>& lastDir) {
    const int m = seg.man;
    const int dc = seg.col - g.manCol[m], dr = seg.row - g.manRow[m];
    return lastDir[2 * m] * dc + lastDir[2 * m + 1] * dr < 0;
}

// The carrier runs into an opponent himself: the tackle's draw decides.
bool carrierContact(const Global& g, const Seg& seg) {
    const int there = manOn(g, seg.col, seg.row);
    return seg.man == g.manWithBall && !g.ballInAir && there != 0 && !sameSide(there, seg.man);
}

}  // namespace

double worthOverCalls(const Global& s, bool red) {
    const int qb = offenseQB(s);
    auto asCall = [&s](int holder, bool pass, int zone) {
        Global t = s;
        t.runPlay = !pass;
        t.passPlay = pass;
        t.passZone = zone;
        t.qbSet = pass;
        t.qbOptionsGreyed = false;
        t.manWithBall = holder;
        t.ballCol = s.manCol[holder];
        t.ballRow = s.manRow[holder];
        return t;
    };
    // A pass: the zone column just beyond the line (or the next one), any row.
    const int dir = s.offenseEastward ? 1 : -1;
    const int near = (std::clamp(s.scrimCol + dir * 3, 1, 20) - 1) / 5 + 1;
    const int further = std::clamp(near + dir, 1, 4);
    double pass = 0;
    for (int zr = 1; zr <= 3; ++zr) {
        pass += 0.65 * evaluate(asCall(qb, true, 3 * (near - 1) + zr), red);
        pass += 0.35 * evaluate(asCall(qb, true, 3 * (further - 1) + zr), red);
    }
    pass /= 3;
    double run = 0, weights = 0;
    for (int k = 8; k <= 11; ++k) {
        const int m = offenseMan(s, k);
        if (!inPlay(s, m)) continue;
        const double w = carrierOdds(s, m);
        run += w * evaluate(asCall(m, false, 0), red);
        weights += w;
    }
    return weights > 0 ? PASS_ODDS * pass + (1 - PASS_ODDS) * run / weights : pass;
}

double Brain::score(const Global& s, bool red) const {
    // All-Pro before the kind of play is shown, the ball still hidden with an offensive back:
    // every call counts, not just the one this world guessed, so that the turns kept for the
    // other worlds answer a run and a pass alike. (A pass's quarterback is shown when the
    // turn ends; only a tackle shows a run's carrier this early, and that world is its own.)
    const bool carrierHidden = !s.carrierRevealed || (s.passPlay && s.turnNo >= 2);
    if (style_ == Style::AllPro && kindGuessed_ && s.playActive && !s.playOver && !s.gameOver &&
        !s.ballInAir && !s.passThrown && !s.pass && carrierHidden && s.manWithBall != 0 &&
        isOffense(s, s.manWithBall) && positionOf(s.manWithBall) >= 8)
        return worthOverCalls(s, red);
    // A run whose carrier the defense cannot see: the worth over every back who may carry,
    // the fast ones likelier.
    if ((style_ != Style::Pro && style_ != Style::AllPro) || !carrierGuessed_ || !s.runPlay || s.playOver || s.gameOver ||
        s.manWithBall == 0 || !isOffense(s, s.manWithBall) || positionOf(s.manWithBall) < 8)
        return evaluate(s, red);
    double sum = 0, weights = 0;
    for (int k = 8; k <= 11; ++k) {
        const int m = offenseMan(s, k);
        if (!inPlay(s, m)) continue;
        const double w = carrierOdds(s, m);
        Global t = s;
        t.manWithBall = m;
        t.ballCol = s.manCol[m];
        t.ballRow = s.manRow[m];
        sum += w * evaluate(t, red);
        weights += w;
    }
    return weights > 0 ? sum / weights : evaluate(s, red);
}

bool Brain::planTurn(const SideView& view, const Global& v, bool red) {
    ++replans;
    plan_.clear();
    const SearchLimits lim = limitsFor(style_);
    const int turn0 = v.turnNo;

    struct Partial {
        Global s;
        std::vector<Seg> segs;
        std::vector<std::pair<Choice, std::string>> steps;
        double score = 0;
        std::array<signed char, 2 * (MEN + 1)> lastDir{};  // each man's last step this turn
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
                segs = baselineOrder(style_, p.s, segs, [this] { return uniform(); });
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
                if (turnsBack(p.s, s, p.lastDir)) continue;
                Partial q;
                q.s = p.s;
                q.lastDir = p.lastDir;
                q.lastDir[2 * s.man] = static_cast<signed char>(std::clamp(s.col - p.s.manCol[s.man], -1, 1));
                q.lastDir[2 * s.man + 1] = static_cast<signed char>(std::clamp(s.row - p.s.manRow[s.man], -1, 1));
                SilentRules io(worldSeed + depth);
                ++tried;
                ++lookAheads;
                std::vector<std::pair<Choice, std::string>> steps = p.steps;
                if (!applySegment(q.s, io, s, &steps)) continue;
                q.steps = std::move(steps);
                q.segs = p.segs;
                q.segs.push_back(s);
                q.score = score(q.s, red) + uniform() * 0.01;
                if (carrierContact(p.s, s)) {
                    // Judged on the tackle table's whole spread, not on one draw: the carrier
                    // meets a defender only when that is worth it on the average. The plan
                    // stops there; what follows is planned from what the draw gave.
                    constexpr int DRAWS = 8;
                    double sum = 0;
                    for (int k = 0; k < DRAWS; ++k) {
                        Global t = p.s;
                        SilentRules tio(worldSeed + depth);
                        tio.script((k + 0.5) / DRAWS);
                        ++lookAheads;
                        sum += applySegment(t, tio, s, nullptr) ? score(t, red) : q.score;
                    }
                    q.score = sum / DRAWS;
                    done.push_back(std::move(q));
                    continue;
                }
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
            // The first world is judged as the others: after the turns played out on it.
            double sum = lim.rollout > 0 && !turnOrPlayEnded(done[i].s, turn0 + 1)
                             ? rolloutWorth(done[i].s, red, lim.rollout, worldSeed + 31337 * lim.samples)
                             : done[i].score;
            for (int w = 1; w < lim.samples; ++w) {
                std::mt19937_64 guess(worldSeed + 7919 * w);
                Global s = v;
                if (!view.offense()) {
                    // Another guess, from what the side sees of the first world (the same
                    // public parts; a carrier the first guess gave a loose ball is kept).
                    const SideView seen(v, view.side());
                    s = seen.world(guessCall(seen, guess));
                }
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
                if (ok && lim.rollout > 0) {
                    // The other side's answer (and for All-Pro the turns after it), played
                    // out on this world.
                    sum += rolloutWorth(s, red, lim.rollout, worldSeed + 31337 * w);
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
