// The face of the result banner. RESULT_BANNER itself is declared in display/messages.h.
#pragma once

#include <string>

namespace tc {

// The face the next banners are written in: "arial" (the default) for play results,
// "verdana" for the replay's phase announcements. It stays until set again.
void setBannerFace(const std::string& face);
const std::string& bannerFace();

}  // namespace tc
