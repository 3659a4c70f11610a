#include "platform/platform.h"

#include <cmath>

#include "platform/installed.h"

namespace tc {

namespace {
Platform* current = nullptr;
}

Platform& platform() { return *current; }
Platform* installedPlatform() { return current; }
void setPlatform(Platform* p) { current = p; }

std::string Platform::replayPause(const std::vector<Item>& bar, double seconds) {
    (void)bar;
    // The replay's busy wait on the program's own processor time: clicks made meanwhile wait.
    const double t0 = processorTime();
    volatile double sink = 0;
    do {
        double x = 1.23e16;
        for (int i = 0; i < 100; ++i) x += std::sqrt(x);
        sink = x;
    } while (processorTime() - t0 < seconds);
    (void)sink;
    return {};
}

}  // namespace tc
