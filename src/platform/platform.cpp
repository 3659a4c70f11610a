#include "platform/platform.h"

#include "platform/installed.h"

namespace tc {

namespace {
Platform* current = nullptr;
}

Platform& platform() { return *current; }
Platform* installedPlatform() { return current; }
void setPlatform(Platform* p) { current = p; }

}  // namespace tc
