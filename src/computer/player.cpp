/*
 * Gives a choice its script text, converts styles to and from their names, and builds the player
 * that carries out a style.
 */
#include "computer/player.h"

#include "computer/brain.h"
#include "computer/sampler.h"

namespace tc::computer {

std::string Choice::text() const {
    if (press) return "press \"" + label + "\"";
    return "click " + std::to_string(col) + " " + std::to_string(row) + (right ? " right" : " left");
}

Style styleNamed(const std::string& name, bool& ok) {
    ok = true;
    if (name == "random") return Style::Random;
    if (name == "greedy") return Style::Greedy;
    if (name == "club") return Style::Club;
    if (name == "pro") return Style::Pro;
    if (name == "allpro") return Style::AllPro;
    if (name == "sampler") return Style::Sampler;
    // "pro" also returns Pro, so only ok tells an unknown name from a real one; matching is exact,
    // case included.
    ok = false;
    return Style::Pro;
}

const char* styleName(Style s) {
    switch (s) {
        case Style::Random: return "random";
        case Style::Greedy: return "greedy";
        case Style::Club: return "club";
        case Style::Pro: return "pro";
        case Style::AllPro: return "allpro";
        case Style::Sampler: return "sampler";
    }
    // Reached only by a value outside the enumerators; styleNamed rejects "?".
    return "?";
}

std::unique_ptr<Player> makePlayer(Style style, std::uint64_t seed) {
    // Sampler plans without a style and keeps its default of 64 turns; Brain needs the style to
    // pick its search limits.
    if (style == Style::Sampler) return std::make_unique<Sampler>(seed);
    return std::make_unique<Brain>(style, seed);
}

}  // namespace tc::computer
