#include "platform/platform.h"

namespace tc {

namespace {
Platform* current = nullptr;
}

Platform& platform() { return *current; }
void setPlatform(Platform* p) { current = p; }

}  // namespace tc
