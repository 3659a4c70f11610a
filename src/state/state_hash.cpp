/*
 * Folds the position into one 32-bit number and converts that number to and from text. The hash
 * depends on the order of the values as well as the values themselves, so after a field is added,
 * dropped or moved, hashes recorded earlier no longer match.
 */
#include "state/state_hash.h"

namespace tc {

namespace {

class Fnv1a {
public:
    void add(int value) {
        auto v = static_cast<std::uint32_t>(value);
        // Shifting takes the lowest byte first, so the result does not depend on the machine's
        // byte order.
        for (int i = 0; i < 4; ++i, v >>= 8) {
            hash_ ^= v & 0xFFu;
            hash_ *= 16777619u;
        }
    }
    void add(bool value) { add(value ? 1 : 0); }
    std::uint32_t value() const { return hash_; }

private:
    std::uint32_t hash_ = 2166136261u;
};

}  // namespace

std::uint32_t stateHash(const Global& g, int playNumber) {
    Fnv1a h;
    h.add(playNumber);
    for (int i = 1; i <= MEN; ++i) {
        h.add(g.manRow[i]);
        h.add(g.manCol[i]);
        // Whether he still takes part: onField follows a replay's animation.
        h.add(g.onFieldPending[i]);
    }
    h.add(g.redOnOffense);
    h.add(g.redDefendsWest);
    h.add(g.offenseEastward);
    h.add(g.scrimLine);
    h.add(g.firstDownLine);
    h.add(g.ballSpot);
    h.add(g.down);
    h.add(g.ballRow);
    h.add(g.ballCol);
    h.add(g.manWithBall);
    h.add(g.looseBall);
    h.add(g.ballInAir);
    h.add(g.turnover);
    h.add(g.incompletePass);
    h.add(g.passCompleted);
    h.add(g.passIntercepted);
    h.add(g.gameOver);
    h.add(g.redWon);
    return h.value();
}

std::string hashText(std::uint32_t hash) {
    static const char digits[] = "0123456789abcdef";
    std::string out(8, '0');
    // Filling from the right keeps the leading zeros: 0x1a becomes 0000001a.
    for (int i = 7; i >= 0; --i, hash >>= 4) out[static_cast<std::size_t>(i)] = digits[hash & 0xFu];
    return out;
}

// The caller's hash is written only after all eight characters pass, so a failed read leaves it
// unchanged.
bool readHashText(const std::string& text, std::uint32_t& hash) {
    if (text.size() != 8) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = (v << 4) | static_cast<std::uint32_t>(d);
    }
    hash = v;
    return true;
}

}  // namespace tc
