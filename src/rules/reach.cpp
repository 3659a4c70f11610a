#include "rules/reach.h"

#include <bit>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/rules_io.h"
#include "rules/validators.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

int Reach::count() const {
    int n = 0;
    for (std::uint32_t r : rows) n += std::popcount(r);
    return n;
}

Reach reachOfSelectedMan(const Global& game) {
    Reach reach;
    const int m = game.selectedMan;
    if (m < 1 || m > MEN || game.replayMode || !inPlay(game, m)) return reach;
    const bool lineup = game.setOffense || game.setDefense;
    if (!lineup && !(game.playActive && !game.playOver)) return reach;

    Global g = game;  // the checks are made on a copy: the game is never touched
    TrialRules trial;
    const int oc = g.manCol[m], orow = g.manRow[m];

    if (lineup) {
        for (int row = 1; row <= 15; ++row) {
            for (int col = 0; col <= 21; ++col) {
                if (col == oc && row == orow) continue;
                g.manCol[m] = col;
                g.manRow[m] = row;
                bool invalid = false;
                VALIDATE_PLACEMENT(g, trial, m, col, row, invalid);
                if (!invalid) reach.add(col, row);
            }
        }
        return reach;
    }

    // A scrambling quarterback's squares are not charged to his side's allotment.
    const bool charged = !(g.scramble && m == offenseQB(g));
    // A segment longer than what is left of his speed is refused by the speed or distance
    // check, one longer than the squares left of the turn by the allotment, and one that is
    // not straight by the straight-line check, whatever else holds: those squares are not tried.
    int longest = speedOf(g, m) - g.squaresMoved[m];
    if (charged && g.squaresRemaining < longest) longest = g.squaresRemaining;
    if (longest <= 0) return reach;
    for (int row = 1; row <= 15; ++row) {
        for (int col = 0; col <= 21; ++col) {
            const int dc = std::abs(col - oc), dr = std::abs(row - orow);
            const int d = dc + dr;
            if (d == 0 || d > longest) continue;
            if (!(dc == 0 || dr == 0 || dc == dr)) continue;
            // The dispatcher's own steps: the man on the square, the segment added to his
            // squares for the turn, the move judged, then the allotment.
            g.manCol[m] = col;
            g.manRow[m] = row;
            g.squaresMoved[m] += d;
            bool invalid = false;
            VALIDATE_MOVE(g, trial, m, oc, orow, col, row, d, invalid);
            g.squaresMoved[m] -= d;
            if (!invalid && (!charged || g.squaresRemaining - d >= 0)) reach.add(col, row);
        }
    }
    return reach;
}

}  // namespace tc
