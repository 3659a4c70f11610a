#include "rules/rules_io.h"

#include "records/lines.h"

namespace tc {

bool SilentRules::draw(double& value) {
    ++drawsTaken_;
    if (!scripted_.empty()) {
        value = scripted_.front();
        scripted_.pop_front();
        return true;
    }
    // 53 random bits, rounded as the draw log keeps a draw, as live play does.
    value = roundDraw(static_cast<double>(rng_() >> 11) * 0x1.0p-53);
    return true;
}

}  // namespace tc
