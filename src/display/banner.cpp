#include "display/banner.h"

#include "display/messages.h"
#include "state/global.h"

namespace tc {

namespace {

std::string currentFace = "arial";

std::string trimRight(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace

void setBannerFace(const std::string& face) { currentFace = face; }
const std::string& bannerFace() { return currentFace; }

void RESULT_BANNER(const std::string& text, double seconds) {
    Global& g = GLOBAL;
    const std::string t = trimRight(text);

    // A replay passes through the same announcement repeatedly: show it once in a row.
    const bool repeated = g.replayMode && g.lastBannerShown && t == trimRight(g.lastBannerText);
    if (!repeated) {
        Canvas& c = platform().fieldCanvas();
        const int sq = g.squareSize;
        const int height = static_cast<int>(0.5 * sq);
        const FontSpec font{currentFace, height, static_cast<int>(0.18 * sq), false, false};
        const int w = c.textWidth(t, font);

        // Centred on the middle of the field, a quarter square above its bottom.
        const int xc = g.fieldLeft + 10 * sq;
        const int yb = g.fieldTop + 15 * sq - sq / 4;
        c.fillRect(xc - w / 2 - 10, yb + 8, xc + w / 2 + 10, yb - height - 7, g.colourBannerBox);
        c.text(xc - w / 2, yb, t, font, g.colourWhite);
        c.makeVisible();
        platform().trace("banner", t);
        // A live banner stays until the next redraw; a shown replay holds it.
        if (g.replayMode && g.replayVisible) SECONDS_DELAY(seconds);
    }
    g.lastBannerText = t;
    g.lastBannerShown = true;
}

}  // namespace tc
