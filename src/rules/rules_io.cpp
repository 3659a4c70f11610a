#include "rules/rules_io.h"

#include <cmath>

namespace tc {

bool SilentRules::draw(double& value) {
    ++drawsTaken_;
    if (!scripted_.empty()) {
        value = scripted_.front();
        scripted_.pop_front();
        return true;
    }
    // 53 random bits to the 12 decimals a draw of the log has (a look-ahead needs no more
    // than the same grain as live play).
    value = std::nearbyint(static_cast<double>(rng_() >> 11) * 0x1.0p-53 * 1e12) / 1e12;
    return true;
}

}  // namespace tc
