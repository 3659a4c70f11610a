// Drawings of the coin-toss announcement and of the title window's graphics region.
#pragma once

#include "platform/platform.h"

namespace tc {

// The coin toss result, placed from the screen centre: who has the ball, on their 20, first
// down, who defends which goal, and how the game is won.
void drawCoinTossText(Canvas& c);

// The title window's region: black background, the title art IW_IMAGE centred on the screen,
// the subtitle, the slogan and the version.
void drawTitleRegion(Canvas& c);

}  // namespace tc
