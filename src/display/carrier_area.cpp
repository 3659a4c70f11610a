#include "display/carrier_area.h"

#include <algorithm>

#include "rules/play_steps.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

void BALLCARRIER_AREA(int& left, int& top, int& right, int& bottom) {
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    // A small inset keeps the neighbouring squares' edges out of the area.
    const int m = static_cast<int>(0.05 * sq);
    const int qbRow = g.manRow[offenseQB()];

    // The backfield is the four columns behind scrimCol.
    if (g.offenseEastward)
        left = g.fieldLeft + (g.scrimCol - 5) * sq + m;
    else
        left = g.fieldLeft + g.scrimCol * sq + m;
    right = left + 4 * sq - m;
    top = std::max(g.fieldTop + (qbRow - 3) * sq + m, g.fieldTop + m);
    bottom = std::min(g.fieldTop + (qbRow + 2) * sq - m, g.fieldTop + 15 * sq - m);
}

bool BALLCARRIER_ELIGIBLE_SQUARE(int man) { return ballCarrierEligible(GLOBAL, man); }

}  // namespace tc
