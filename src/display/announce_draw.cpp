/*
 * Paints the coin toss announcement and the title region from values in GLOBAL, which it reads but
 * does not change. The announcement runs downward from a point near the screen centre, with sizes
 * scaled from squareSize. The title uses the prepared picture when it fits the version, and
 * otherwise has drawTitleArt put the texts on the bare art.
 */
#include "display/announce_draw.h"

#include "state/global.h"

namespace tc {

namespace {
int INT(double v) { return static_cast<int>(v); }  // truncates toward zero
}  // namespace

void drawCoinTossText(Canvas& c) {
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    // Each size is truncated before the next is derived from it. With sq = 40 the headline gets hA
    // 29, wA 10, gA 12, and the body gets hB 20, wB 8, gB 4, so a body line advances 24 pixels.
    const int hA = INT(0.73 * sq), wA = INT(0.36 * hA), gA = INT(0.44 * hA);
    const int hB = INT(0.5 * sq), wB = INT(0.4 * hB), gB = INT(0.2 * hB);
    const FontSpec headline{"arial", hA, wA, false, false};
    const FontSpec body{"arial", hB, wB, false, false};
    const int line = gB + hB;

    int x = g.screenWidth / 2 - 10 * wA;
    int y = g.screenHeight / 2 - 2 * (gA + hA);
    c.text(x, y, "Coin Toss Result:", headline, g.colourLightGrey);

    // The words after a team's name start past its name: "YELLOW Team" is five characters
    // longer than "RED Team".
    const auto team = [&](bool red) { return red ? "RED Team" : "YELLOW Team"; };
    const auto teamColour = [&](bool red) { return red ? g.colourRed : g.colourYellow; };
    // With wB = 8 the words start 96 pixels right of x for RED and 136 for YELLOW.
    const auto afterName = [&](bool red) { return x + (red ? 12 : 17) * wB; };

    const bool offenseRed = g.redOnOffense;
    y += gA + hA;
    c.text(x, y, team(offenseRed), body, teamColour(offenseRed));
    c.text(afterName(offenseRed), y, "Has The Ball", body, g.colourGrass);
    y += line;
    c.text(x, y, "On Their 20 Yard Line.", body, g.colourGrass);
    y += line;
    c.text(x, y, "First Down!", body, g.colourGrass);

    // The defense defends the goal the offense attacks.
    y += 2 * line;
    c.text(x, y, team(!offenseRed), body, teamColour(!offenseRed));
    c.text(afterName(!offenseRed), y, "Will Defend", body, g.colourGrass);
    y += line;
    c.text(x, y, g.offenseEastward ? "The EAST Goal." : "The WEST Goal.", body, g.colourGrass);

    y += 3 * line;
    // afterName captures x by reference, so lines that use it must be drawn before this shift.
    x -= 10 * wB;
    c.text(x, y, "The First Team to Score a Touchdown or Safety", body, g.colourLightGrey);
    y += line;
    c.text(x + 13 * wB, y, "IS THE WINNER !", body, g.colourLightGrey);
}

void drawTitleRegion(Canvas& c) {
    const Global& g = GLOBAL;
    // The title art is 709 x 534; the texts are placed at fixed fractions of it, truncated.
    constexpr int IMAGE_W = 709, IMAGE_H = 534;
    // A 1920 x 1080 screen gives x0 = 605 and y0 = 273. On a screen smaller than the art the
    // offsets turn negative and its edges fall outside.
    const int x0 = (g.screenWidth - IMAGE_W) / 2;
    const int y0 = (g.screenHeight - IMAGE_H) / 2;

    c.fillRect(0, 0, g.screenWidth, INT(0.85 * g.screenHeight), g.colourBlack);
    // The version is part of the prepared picture, so another versionText must not use it. MAIN
    // sets versionText from its own literal: if only one of the two is changed, the texts are
    // drawn singly.
    if (g.versionText == VERSION_TEXT && c.hasImage(TITLE_WITH_TEXTS)) {
        c.image(TITLE_WITH_TEXTS, x0, y0);
        return;
    }
    drawTitleArt(c, x0, y0);
}

void drawTitleArt(Canvas& c, int x0, int y0) {
    const Global& g = GLOBAL;
    c.image("IW_IMAGE", x0, y0);

    const FontSpec subtitle{"arial", 20, 9, false, true};  // 0.038 x 534, 0.013 x 709
    c.text(x0 + 361, y0 + 272, "Based on the Action, Breaks, and", subtitle, g.colourGold);
    c.text(x0 + 361 + 14, y0 + 272 + 17, "Strategy of American Football", subtitle, g.colourGold);
    const FontSpec slogan{"arial", 26, 13, true, true};  // 0.05 x 534, 0.019 x 709
    c.text(x0 + 35, y0 + 517, "SPEED  POWER  DECEPTION  FORMATION", slogan, g.colourGrass);
    const FontSpec version{"arial", 21, 9, true, true};  // 0.04 x 534, 0.0135 x 709
    c.text(x0 + 425, y0 + 325, g.versionText, version, g.colourBrick);
}

}  // namespace tc
