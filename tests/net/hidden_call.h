// Games that differ from a given one only in what its defense may not see, for the tests of
// what the network sends.
#pragma once

#include "computer/view.h"
#include "state/global.h"
#include "state/men.h"

namespace tc::test {

// The game with another call in place of its own, the same in all the defense sees: a pass to
// another zone where a pass is called (or the kind is hidden), else a run by another back.
inline Global withAnotherCall(const Global& g) {
    Global h = g;
    const computer::SideView seen(g, g.redOnOffense ? 2 : 1);
    const bool kindHidden = !seen.kind().has_value();
    if (!kindHidden && g.passPlay) {
        h.passZone = g.passZone % 12 + 1;
        return h;
    }
    // A hidden kind flips; a shown run keeps its kind and changes its carrier.
    const bool pass = kindHidden && !g.passPlay;
    h.runPlay = !pass;
    h.passPlay = pass;
    h.qbSet = pass && g.playActive && g.turnNo >= 1;
    h.qbOptionsGreyed = false;
    h.passZone = pass ? 5 : 0;
    int carrier = offenseQB(g);
    if (!pass)
        for (int k = 11; k >= 9; --k)
            if (offenseMan(g, k) != g.manWithBall && inPlay(g, offenseMan(g, k))) carrier = offenseMan(g, k);
    if (g.playActive || !pass) h.manWithBall = carrier;
    if (g.playActive) {
        h.ballCol = g.manCol[carrier];
        h.ballRow = g.manRow[carrier];
    }
    return h;
}

}  // namespace tc::test
