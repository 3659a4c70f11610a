#include "computer/view.h"

#include "computer/moves.h"
#include "state/men.h"

namespace tc::computer {

int sideToAct(const Global& g) {
    if (g.gameOver || g.exitPlay || g.playOver) return 0;
    if (g.setOffense || g.offReady) return g.redOnOffense ? 1 : 2;
    if (g.setDefense) return g.redOnOffense ? 2 : 1;
    if (g.playActive) return g.redToMove ? 1 : 2;
    return 0;
}

SideView viewOfSideToAct(const Global& g) {
    const int side = sideToAct(g);
    return SideView(g, side == 0 ? 1 : side);
}

SideView::SideView(const Global& g, int side) : public_(g), side_(side == 2 ? 2 : 1) {
    const bool defense = red() != g.redOnOffense;
    const bool callInForce = g.setDefense || (g.playActive && !g.playOver);
    if (!defense || !callInForce) return;
    // What the defense is shown: after each side's first turn "Run Play" or "Pass Play"; the
    // carrier once revealed; the zone once "Throw Pass" is pressed (a thrown pass shows all).
    kindShown_ = (g.playActive && g.turnNo >= 2) || g.ballInAir || g.passThrown;
    carrierShown_ = g.carrierRevealed || g.ballInAir || g.passThrown;
    zoneShown_ = g.pass || g.ballInAir || g.passThrown || (kindShown_ && !g.passPlay);

    Global& v = public_;
    if (!kindShown_) v.runPlay = v.passPlay = false;
    if (!(kindShown_ && carrierShown_)) {
        // The quarterback's options show on the bar only once the kind and the carrier are.
        v.qbSet = v.qbOptionsGreyed = false;
    }
    if (!carrierShown_) {
        v.manWithBall = 0;
        // In the play the ball goes with the carrier, where the defense cannot see it.
        if (g.playActive) {
            v.ballCol = v.ballRow = 0;
            v.shownBallCol = v.shownBallRow = 0;
        }
    }
    if (!zoneShown_) v.passZone = 0;
}

std::optional<CallKind> SideView::kind() const {
    if (!kindShown_) return std::nullopt;
    if (public_.passPlay) return CallKind::Pass;
    if (public_.runPlay) return CallKind::Run;
    return CallKind::None;
}

std::optional<int> SideView::carrier() const {
    if (!carrierShown_) return std::nullopt;
    return public_.manWithBall;
}

std::optional<int> SideView::zone() const {
    if (!zoneShown_) return std::nullopt;
    return public_.passZone;
}

Global SideView::world(const CallGuess& guess) const {
    Global w = public_;
    if (!callHidden() || guess.kind == CallKind::None) return w;
    if (kindShown_ && carrierShown_) {
        // Only the zone of a shown pass is hidden.
        w.passZone = guess.zone;
        return w;
    }
    const int qb = offenseQB(w);
    const bool kindSeen = kindShown_ && (public_.runPlay || public_.passPlay);
    const bool pass = kindSeen ? !public_.runPlay : guess.kind == CallKind::Pass;
    w.runPlay = !pass;
    w.passPlay = pass;
    w.qbSet = w.qbOptionsGreyed = false;
    if (pass) {
        w.passZone = zoneShown_ ? public_.passZone : guess.zone;
        w.manWithBall = w.playActive ? qb : 0;
        w.qbSet = w.playActive && w.turnNo >= 1;
    } else {
        w.passZone = 0;
        // A shown carrier is taken as shown; with none shown (a loose ball) the guess's.
        w.manWithBall = carrierShown_ && public_.manWithBall != 0 ? public_.manWithBall : guess.carrier;
    }
    if (w.playActive && !carrierShown_) {
        const int holder = w.manWithBall != 0 ? w.manWithBall : qb;
        w.ballCol = w.manCol[holder];
        w.ballRow = w.manRow[holder];
    }
    return w;
}

std::string publicKey(const SideView& v) { return worldKey(v.public_); }

}  // namespace tc::computer
