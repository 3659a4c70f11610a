/*
 * Fills the palette and the display metrics that GLOBAL holds for the drawing code. The screen
 * size gives the side of one field square, and that square gives the field's edges, line widths,
 * fonts and text boxes. Many assignments read values set a few lines earlier, so their order
 * matters.
 */
#include "display/metrics.h"

#include <algorithm>

#include "state/global.h"

namespace tc {

void COLORS() {
    Global& g = GLOBAL;
    g.colourBlack = {0, 0, 0};
    g.colourWhite = {255, 255, 255};
    g.colourLightGrey = {200, 200, 200};
    g.colourAlertYellow = {255, 255, 0};
    g.colourPaleYellow = {255, 255, 100};
    g.colourGold = {206, 180, 0};
    g.colourBrightRed = {255, 0, 0};
    g.colourDarkRed = {160, 0, 0};
    g.colourBrick = {195, 55, 41};
    // A copy of colourBlack, so that entry must be set first.
    g.colourWindowBackground = g.colourBlack;
    g.colourGrass = {130, 187, 116};
    g.colourGridLine = {0, 0, 0};
    g.colourZoneLine = {143, 205, 128};
    g.colourScrimmageLine = {0, 150, 120};
    g.colourFirstDownLine = {195, 195, 0};
    g.colourGoalLine = {190, 240, 190};
    g.colourEndZone = {110, 159, 99};
    g.colourBall = {100, 100, 40};
    g.colourZoneShade = {149, 216, 134};
    g.colourMarkerText = {200, 255, 200};
    g.colourDownBox = {0, 188, 150};
    g.colourExitButton = {255, 30, 30};
    g.colourMenuButton = {80, 255, 80};
    g.colourPromptText = {100, 255, 100};
    g.colourBannerBox = {10, 10, 10};
    g.colourRed = {200, 0, 0};
    g.colourYellow = {200, 200, 0};
    g.colourRedPale = {180, 70, 70};
    g.colourYellowPale = {200, 200, 120};
    g.colourSelection = {88, 127, 79};
}

namespace {
int INT(double v) { return static_cast<int>(v); }  // truncates toward zero
}  // namespace

void computeMetrics() {
    Global& g = GLOBAL;
    const int w = std::max(g.screenWidth, 40);
    const int h = std::max(g.screenHeight, 120);
    g.topMargin = INT(0.023 * h);
    // The same 80 is written out again in avail below; change both together.
    g.controlBarReserve = 80;

    // The field is 20 by 15 squares: the height limits it unless the screen is narrower
    // than 4:3 of the height left for it.
    const int avail = std::max(h - 80 - g.topMargin, 30);
    // Rounds to the nearest pixel: at 1920 by 1080, topMargin is 24, avail 976 and sq 65. Rounding
    // up can take the field up to 7 pixels into the reserved strip.
    int sq = (w >= 1.333 * avail) ? INT(avail / 15.0 + 0.5) : INT(w / 20.0 + 0.5);
    // Made even by rounding down, so half a square is a whole number of pixels: 65 becomes 64.
    sq = 2 * (sq / 2);
    // A tiny or odd screen still gets a square of at least 2 pixels, and the rounding up from
    // the width must not push the field off the screen by more than a few pixels.
    sq = std::max(sq, 2);
    g.squareSize = sq;

    // Centred across the screen: with squares of 64 on a width of 1920, the field runs from 320 to
    // 1600.
    g.fieldLeft = (w - 20 * sq) / 2;
    g.fieldRight = g.fieldLeft + 20 * sq;
    g.fieldTop = g.topMargin;
    g.fieldBottom = g.fieldTop + 15 * sq;

    g.manRadius = INT(0.33 * sq);
    g.gridLineWidth = 1;
    g.zoneLineWidth = INT(0.165 * sq);
    g.scrimmageLineWidth = INT(0.12 * sq);
    g.firstDownLineWidth = INT(0.12 * sq);
    g.goalLineWidth = INT(0.15 * sq);

    g.zoneFontHeight = INT(0.933 * sq);
    g.zoneFontWidth = INT(0.4 * sq);
    g.markerFontHeight = INT(0.775 * sq);
    g.markerFontWidth = INT(0.3125 * sq);
    // Scaled from the already truncated zone font: a square of 64 gives zone height 59, box height
    // 23 and box width 9.
    g.boxFontHeight = INT(0.4 * g.zoneFontHeight);
    g.boxFontWidth = INT(0.4 * g.boxFontHeight);

    g.playTextX = INT(g.fieldLeft + 2 * sq - 3.5 * g.boxFontWidth);
    // The text's lower edge, centring it in the second row of squares; the box reaches 1.1 font
    // heights above it and 0.1 below.
    g.playTextY = g.fieldTop + 2 * sq - (sq - g.boxFontHeight) / 2;
    g.playBoxLeft = g.playTextX - g.boxFontWidth;
    g.playBoxTop = INT(g.playTextY - 1.1 * g.boxFontHeight);
    g.playBoxRight = INT(g.playTextX + 7.8 * g.boxFontWidth);
    g.playBoxBottom = INT(g.playTextY + 0.1 * g.boxFontHeight);

    g.downTextDx = INT(4.7 * g.boxFontWidth);
    g.downTextY = g.fieldTop + 14 * sq - (sq - g.boxFontHeight) / 2;
    g.downBoxHalfWidth = INT(1.15 * g.downTextDx);
    g.downBoxTop = INT(g.downTextY - 1.05 * g.boxFontHeight);
    g.downBoxBottom = INT(g.downTextY + 0.05 * g.boxFontHeight);

    g.messageFontHeight = INT(0.03 * h);
    g.messageFontWidth = INT(0.006 * w);
    // Centres a line of 27 characters.
    g.messageX = (w - 27 * g.messageFontWidth) / 2;
    // Halfway between the field's bottom and the screen's, moved down by half of topMargin plus a
    // quarter of the font height.
    g.messageY = (g.messageFontHeight / 4 + h + g.fieldBottom + g.topMargin) / 2;

    g.pauseOneSecond = 1.0;
    g.pauseHalfSecond = 0.5;
}

}  // namespace tc
