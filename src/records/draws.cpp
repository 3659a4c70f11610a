#include "records/draws.h"

#include "records/game_files.h"
#include "records/lines.h"
#include "state/global.h"

namespace tc {

namespace {
bool seedPending = true;  // the first draw of a program run seeds the generator
}

void resetRandomSeeding() { seedPending = true; }

bool RNGENERATE(double& value) {
    if (seedPending) {
        seedPending = false;
        platform().seedFromTime();
    }
    if (GLOBAL.replayMode) {
        RecordFile& log = drawLog();
        if (!log.isOpen()) {
            value = 0.0;
            GLOBAL.replayError = "the draw log is not open";
            return false;
        }
        if (!log.readDraw(value)) {
            value = 0.0;
            GLOBAL.replayError = log.error().message();
            return false;
        }
        return true;
    }
    // Live play hands over the draw exactly as the log keeps it (12 decimals), so a replay
    // reading the log sees the very value live play acted on, even next to a table bound.
    value = roundDraw(platform().uniform());
    writeDrawLine(value);
    return true;
}

bool RNGENERATE_HALF(double& value, bool above) {
    if (GLOBAL.replayMode) return RNGENERATE(value);
    if (seedPending) {
        seedPending = false;
        platform().seedFromTime();
    }
    value = roundDraw(platform().uniform());
    if ((value > 0.5) != above) value = roundDraw(1.0 - value);
    if ((value > 0.5) != above) value = above ? 0.75 : 0.25;  // exactly one half
    writeDrawLine(value);
    return true;
}

}  // namespace tc
