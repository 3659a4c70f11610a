#include "computer/brain.h"

#include "computer/lineup.h"
#include "rules/rules_io.h"
#include "state/men.h"

namespace tc::computer {

Brain::Brain(Style style, std::uint64_t seed) : style_(style), rng_(seed ^ 0x7c0de5eedULL) {}

Choice Brain::next(const SideView& view) {
    const bool red = view.red();
    searched = false;
    if (!plan_.empty()) {
        if (plan_.front().key == publicKey(view)) {
            Choice c = plan_.front().choice;
            plan_.pop_front();
            return c;
        }
        plan_.clear();
    }
    searched = true;
    // Whether the carrier of a run is hidden from this side (the worlds then hold a guess).
    std::mt19937_64 probe(0);
    const Global a = view.world(guessCall(view, probe));
    carrierGuessed_ = !view.offense() && a.runPlay && !a.carrierRevealed && a.playActive;
    kindGuessed_ = !view.offense() && !view.kind() && !view.carrier() && a.playActive;
    CallGuess guess = guessCall(view, rng_);
    if (carrierGuessed_ && (style_ == Style::Pro || style_ == Style::AllPro)) {
        // The turn is planned against the likeliest carrier, so that a tackle of him is among
        // the turns tried again in the other worlds (with the other backs carrying).
        double best = -1;
        for (int k = 8; k <= 11; ++k) {
            const int m = offenseMan(a, k);
            if (inPlay(a, m) && carrierOdds(a, m) > best) {
                best = carrierOdds(a, m);
                guess.carrier = m;
            }
        }
    }
    const Global world = view.world(guess);
    return decide(view, world, red);
}

Choice Brain::decide(const SideView& view, const Global& v, bool red) {
    const bool coach = style_ == Style::Pro || style_ == Style::AllPro;
    if (v.setOffense || v.setDefense) {
        const char* ready = v.setOffense ? CALL_THE_PLAY : DEFENSE_DONE;
        if (!coach) {
            searched = false;  // the lineup as set
            return pressing(ready);
        }
        // The lineup's clicks, then the ready button once the men stand where they were put.
        const LineupSteps steps =
            v.setOffense ? offenseLineup(v, [this] { return uniform(); }) : defenseLineup(v);
        if (steps.empty()) return pressing(ready);
        for (const auto& [choice, key] : steps) plan_.push_back({choice, key});
        Global after = v;
        SilentRules io(1);
        for (const auto& st : steps) applyChoice(after, io, st.first, false);
        plan_.push_back({pressing(ready), worldKey(after)});
        const Step first = plan_.front();
        plan_.pop_front();
        return first.choice;
    }
    if (v.offReady) return offenseCall(v);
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
