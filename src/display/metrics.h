// The palette and the display metrics: fixed once at start-up from the screen size.
#pragma once

namespace tc {

// Fills every palette entry of GLOBAL.
void COLORS();
// Computes every display metric of GLOBAL from screenWidth and screenHeight. Screens of any
// size give positive sizes and a field that fits on the screen.
void computeMetrics();

}  // namespace tc
