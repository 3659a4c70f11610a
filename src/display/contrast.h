// The colours the high-contrast setting changes, each at a contrast of at least 4.5 : 1 to
// what lies behind it (grass, end zone, shaded zone; the man's own colour for labels). With
// the setting off every one is the palette's colour, as the field has always been drawn.
#pragma once

#include "platform/platform.h"
#include "records/settings_file.h"
#include "state/global.h"

namespace tc::contrast {

// Zone numbers: the figure and its one-pixel offset shadow.
inline Rgb zoneNumber() { return highContrast() ? GLOBAL.colourBlack : GLOBAL.colourZoneShade; }
inline Rgb zoneNumberShadow() {
    return highContrast() ? GLOBAL.colourWhite : GLOBAL.colourBlack;
}
// The ball, loose or carried: a dark brown.
inline Rgb ball() { return highContrast() ? Rgb{60, 30, 0} : GLOBAL.colourBall; }
// The selected man's square: a dark blue.
inline Rgb selection() { return highContrast() ? Rgb{0, 0, 140} : GLOBAL.colourSelection; }
// The marks of the squares a selected man may go to: a faint light tint on the grass, or
// black (at least 4.5 : 1 to grass, end zone and shaded zone) and larger under high contrast.
// They differ from what lies behind them in lightness, never in hue alone.
inline Rgb moveMark() { return highContrast() ? GLOBAL.colourBlack : Rgb{215, 240, 205}; }
// The position label on a man: white on RED men, black on YELLOW ones.
inline Rgb label(bool redMan) {
    return highContrast() && redMan ? GLOBAL.colourWhite : GLOBAL.colourBlack;
}

}  // namespace tc::contrast
