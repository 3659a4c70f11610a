#include "computer/lineup.h"

#include <algorithm>
#include <cstdlib>

#include "computer/moves.h"
#include "rules/rules_io.h"
#include "state/men.h"

namespace tc::computer {

const std::vector<Formation>& formations() {
    // Offsets as the set lineup's: TE (0,-4), SE (0,+4), Q (-1,0), F (-3,0), H (-2,-2), T (-2,+2).
    // The backs stay within the four columns behind the line and two rows of the quarterback,
    // where they may carry.
    static const std::vector<Formation> all = {
        {"set", {}, 1.0},
        {"split end wide", {{7, 0, 7}}, 1.0},
        {"tight end wide", {{6, 0, -7}}, 0.8},
        {"both ends wide", {{6, 0, -7}, {7, 0, 7}}, 0.8},
        {"split end deep", {{7, 7, 4}}, 0.6},
        {"I formation", {{10, -2, 0}, {11, -4, 0}}, 0.7},
        {"wing", {{11, -1, 2}, {10, -3, -1}}, 0.7},
        {"shotgun", {{9, -2, 0}, {8, -3, 0}, {7, 0, 6}}, 0.6},
    };
    return all;
}

LineupSteps placementClicks(const Global& g, const std::vector<std::array<int, 3>>& moves) {
    LineupSteps out;
    Global s = g;
    for (const auto& [man, col, row] : moves) {
        if (s.manCol[man] == col && s.manRow[man] == row) continue;
        Global t = s;
        SilentRules io(1);
        LineupSteps steps;
        steps.push_back({clicking(t.manCol[man], t.manRow[man], true), worldKey(t)});
        if (!applyChoice(t, io, steps.back().first, false) || t.selectedMan != man) continue;
        steps.push_back({clicking(col, row, false), worldKey(t)});
        if (!applyChoice(t, io, steps.back().first, false) || t.manCol[man] != col || t.manRow[man] != row)
            continue;
        s = t;
        out.insert(out.end(), steps.begin(), steps.end());
    }
    return out;
}

LineupSteps offenseLineup(const Global& g, const std::function<double()>& uniform) {
    const std::vector<Formation>& all = formations();
    double total = 0;
    for (const Formation& f : all) total += f.weight;
    double r = uniform() * total;
    const Formation* pick = &all.front();
    for (const Formation& f : all) {
        r -= f.weight;
        if (r <= 0) {
            pick = &f;
            break;
        }
    }
    const int s = g.offenseEastward ? 1 : -1;
    std::vector<std::array<int, 3>> moves;
    for (const Placement& p : pick->moves)
        moves.push_back({offenseMan(g, p.k), g.scrimCol + s * p.dc, 8 + s * p.dr});
    return placementClicks(g, moves);
}

// The deep men of the defense: columns ahead of the line and rows.
const std::vector<std::pair<int, int>> DEEP = {{8, 5}, {8, 11}};

LineupSteps defenseLineup(const Global& g) {
    const int s = g.offenseEastward ? 1 : -1;
    const int L = g.scrimCol;
    // Columns ahead of the line on the defense's side, counted from it (1 = next to the line).
    auto colAt = [&](int ahead) { return std::clamp(L + s * ahead, 1, 20); };
    auto depthOf = [&](int col) { return (col - L) * s; };

    // Where each man stands as the lineup is built.
    int col[MEN + 1], row[MEN + 1];
    for (int i = 1; i <= MEN; ++i) {
        col[i] = g.manCol[i];
        row[i] = g.manRow[i];
    }
    auto occupied = [&](int c, int r, int except) {
        for (int i = 1; i <= MEN; ++i)
            if (i != except && inPlay(g, i) && col[i] == c && row[i] == r) return true;
        return false;
    };

    // The receivers who left the middle: an end or back wide of the line's rows, or an end
    // downfield. The most dangerous first.
    struct Threat {
        int man;
        double danger;
    };
    std::vector<Threat> threats;
    for (int k : {6, 7, 9, 10, 11}) {
        const int m = offenseMan(g, k);
        if (!inPlay(g, m)) continue;
        const int wide = std::abs(g.manRow[m] - 8);
        const int downfield = depthOf(g.manCol[m]);
        if (downfield > 0 || wide >= 5) threats.push_back({m, downfield * 2.0 + wide});
    }
    std::sort(threats.begin(), threats.end(), [](const Threat& a, const Threat& b) { return a.danger > b.danger; });

    // Cover men: the backs first, then the linebackers; the front linemen stay.
    std::vector<int> free;
    for (int k : {7, 10, 11, 6, 8, 9}) {
        const int m = defenseMan(g, k);
        if (inPlay(g, m)) free.push_back(m);
    }
    std::vector<std::array<int, 3>> moves;
    auto place = [&](int m, int c, int r) {
        col[m] = c;
        row[m] = r;
        moves.push_back({m, c, r});
    };
    // A free square near (c, r) on the defense's side, deeper first.
    auto nearFree = [&](int c, int r, int man) -> std::pair<int, int> {
        for (int d = 0; d <= 4; ++d)
            for (int dc = d; dc >= -d; --dc)
                for (int sign : {1, -1}) {
                    const int dr = sign * (d - std::abs(dc));
                    const int cc = c + s * dc, rr = r + dr;
                    if (rr < 1 || rr > 15 || cc < 1 || cc > 20 || depthOf(cc) < 1) continue;
                    if (!occupied(cc, rr, man)) return {cc, rr};
                }
        return {0, 0};
    };
    for (const Threat& t : threats) {
        if (free.empty()) break;
        const int rc = g.manCol[t.man], rr = g.manRow[t.man];
        // In front of him, between him and the goal: a column deeper when he is downfield,
        // two columns off the line when he is on it.
        const int tc = depthOf(rc) > 0 ? std::clamp(rc + s, 1, 20) : colAt(2);
        auto best = free.end();
        int bestD = 1 << 20;
        for (auto it = free.begin(); it != free.end(); ++it) {
            const int d = manhattan(col[*it], row[*it], tc, rr);
            if (d < bestD) {
                bestD = d;
                best = it;
            }
        }
        const int m = *best;
        free.erase(best);
        const auto [c, r] = nearFree(tc, rr, m);
        if (c != 0) place(m, c, r);
    }
    // Men stay deep, between the ball and the goal: a carrier who breaks past the line has
    // someone in front of him still (the linemen cannot turn back to chase him).
    for (const auto& [depth, r0] : DEEP) {
        bool deep = false;
        for (int k = 1; k <= 11; ++k) {
            const int m = defenseMan(g, k);
            if (inPlay(g, m) && depthOf(col[m]) >= depth - 1 && std::abs(row[m] - r0) <= 2) deep = true;
        }
        if (deep || free.empty()) continue;
        auto best = free.begin();
        for (auto it = free.begin(); it != free.end(); ++it)
            if (manhattan(col[*it], row[*it], colAt(depth), r0) < manhattan(col[*best], row[*best], colAt(depth), r0))
                best = it;
        const int m = *best;
        free.erase(best);
        const auto [c, r] = nearFree(colAt(depth), r0, m);
        if (c != 0) place(m, c, r);
    }
    return placementClicks(g, moves);
}

}  // namespace tc::computer
