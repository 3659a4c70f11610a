#include <algorithm>
#include <utility>

#include "computer/brain.h"
#include "rules/validators.h"
#include "state/men.h"

namespace tc::computer {

namespace {

// A one-ply score of a segment for the greedy measuring stick: the carrier runs for the goal
// line, blockers go at the nearest defenders, defenders close on the likely carrier, and a
// loose ball draws every man.
double greedyScore(const Global& g, const Seg& s) {
    const int m = s.man;
    const int dir = attacksEast(g, m) ? 1 : -1;
    const int carrier = g.manWithBall;
    if (carrier == m) return 100.0 + (s.col - g.manCol[m]) * dir * 10.0;
    if (g.looseBall) {
        // Whoever may, falls on the ball: else nobody ends the play.
        if (s.col == g.ballCol && s.row == g.ballRow) return 300.0;
        return (manhattan(g.manCol[m], g.manRow[m], g.ballCol, g.ballRow) -
                manhattan(s.col, s.row, g.ballCol, g.ballRow)) * 5.0;
    }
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

std::vector<Seg> baselineOrder(Style style, const Global& g, const std::vector<Seg>& segs,
                               const std::function<double()>& uniform) {
    std::vector<std::pair<double, Seg>> scored;
    for (const Seg& s : segs)
        scored.push_back({style == Style::Random ? uniform() : greedyScore(g, s) + uniform() * 0.5, s});
    std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Seg> out;
    for (auto& [sc, s] : scored) out.push_back(s);
    return out;
}

}  // namespace tc::computer
