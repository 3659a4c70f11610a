// Whether a platform is installed yet: the command-line options run before any is.
#pragma once

namespace tc {

class Platform;

// The platform installed, or nullptr before any is.
Platform* installedPlatform();

}  // namespace tc
