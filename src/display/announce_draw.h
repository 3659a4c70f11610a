// Drawings of the coin-toss announcement and of the title window's graphics region.
#pragma once

#include "platform/platform.h"

namespace tc {

// The coin toss result, placed from the screen centre: who has the ball, on their 20, first
// down, who defends which goal, and how the game is won.
void drawCoinTossText(Canvas& c);

// The version the title shows.
inline constexpr const char* VERSION_TEXT = "Version 3.0  ";

// The title art with its texts drawn on it, made when the program is built (the same drawing,
// done once ahead): the program shows it when the platform has it and the version is this one.
inline constexpr const char* TITLE_WITH_TEXTS = "IW_TITLE";

// The title window's region: black background, the title art IW_IMAGE centred on the screen,
// the subtitle, the slogan and the version (all at once when the art with its texts is there).
void drawTitleRegion(Canvas& c);

// The title art with the subtitle, the slogan and the version, its top-left corner at (x0, y0).
void drawTitleArt(Canvas& c, int x0, int y0);

}  // namespace tc
