#include "computer/brain.h"

namespace tc::computer {

Brain::Brain(Style style, std::uint64_t seed) : style_(style), rng_(seed ^ 0x7c0de5eedULL) {}

Choice Brain::next(const SideView& view) {
    const bool red = view.red();
    if (!plan_.empty()) {
        if (plan_.front().key == publicKey(view)) {
            Choice c = plan_.front().choice;
            plan_.pop_front();
            return c;
        }
        plan_.clear();
    }
    // Whether the carrier of a run is hidden from this side (the worlds then hold a guess).
    std::mt19937_64 probe(0);
    const Global a = view.world(guessCall(view, probe));
    carrierGuessed_ = !view.offense() && a.runPlay && !a.carrierRevealed && a.playActive;
    const Global world = view.world(guessCall(view, rng_));
    return decide(view, world, red);
}

Choice Brain::decide(const SideView& view, const Global& v, bool red) {
    if (v.setOffense) return pressing(CALL_THE_PLAY);
    if (v.offReady) return offenseCall(v);
    if (v.setDefense) return pressing(DEFENSE_DONE);
    if (v.pass) return passTarget(v);
    if (v.qbSet && v.offenseToMove && !v.qbOptionsGreyed && v.squaresRemaining == v.allotment) {
        bool turn = false;
        Choice c = qbDecision(v, turn);
        if (!turn) return c;
    }
    if (planTurn(view, v, red)) {
        Step s = plan_.front();
        plan_.pop_front();
        return s.choice;
    }
    // No sequence of moves found that uses the allotment exactly: the game cannot go on.
    return pressing("EXIT");
}

}  // namespace tc::computer
