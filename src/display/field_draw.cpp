#include "display/field_draw.h"

#include <algorithm>
#include <string>

#include "display/carrier_area.h"
#include "display/contrast.h"
#include "display/drawman.h"
#include "display/play_panel.h"
#include "records/settings_file.h"
#include "rules/reach.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

namespace {

int INT(double v) { return static_cast<int>(v); }  // truncates toward zero

// Yard labels of the markers at yards 0, 10, ..., 100, two characters each.
const std::string YARD_LABELS = " G102030405040302010 G";
const std::string DOWN_LABELS = "1st Down2nd Down3rd Down4th Down";

void fillSpan(Canvas& c, int x1, int x2, Rgb colour) {
    const Global& g = GLOBAL;
    c.fillRect(x1, g.fieldTop, x2, g.fieldBottom, colour);
}

// A man on column 0 or 21 stands beside the field: the strips there are wiped with the field,
// so nothing drawn beside it outlives one redraw (a replayed move leaves no trail).
void wipeBesideField(Canvas& c) {
    const Global& g = GLOBAL;
    if (g.fieldLeft > 0) c.fillRect(0, 0, g.fieldLeft - 1, g.fieldBottom, g.colourWindowBackground);
    if (g.fieldRight < g.screenWidth - 1)
        c.fillRect(g.fieldRight + 1, 0, g.screenWidth - 1, g.fieldBottom, g.colourWindowBackground);
}

void drawEndZones(Canvas& c) {
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    const int s = g.scrimLine;
    const int full = 5 * sq;  // a whole end zone is 10 yards
    if (g.offenseEastward) {
        if (s > 70)
            fillSpan(c, g.fieldRight - std::min(full, (s - 70) * sq / 2), g.fieldRight,
                     g.colourEndZone);
        if (s < 10)
            fillSpan(c, g.fieldLeft, g.fieldLeft + std::min(full, (10 - s) * sq / 2),
                     g.colourEndZone);
    } else {
        if (s < 30)
            fillSpan(c, g.fieldLeft, g.fieldLeft + std::min(full, (30 - s) * sq / 2),
                     g.colourEndZone);
        if (s > 90)
            fillSpan(c, g.fieldRight - std::min(full, (s - 90) * sq / 2), g.fieldRight,
                     g.colourEndZone);
    }
}

void drawCalledZone(Canvas& c) {
    const Global& g = GLOBAL;
    // A zone outside 1..12 (none called) has nothing to shade.
    if (!g.pass || g.anyZonePass || g.passZone < 1 || g.passZone > 12) return;
    const int sq = g.squareSize;
    const int zc = (g.passZone - 1) / 3 + 1;
    const int zr = (g.passZone - 1) % 3 + 1;
    const int x = g.fieldLeft + 5 * (zc - 1) * sq;
    const int y = g.fieldTop + 5 * (zr - 1) * sq;
    c.fillRect(x, y, x + 5 * sq, y + 5 * sq, g.colourZoneShade);
}

void drawGrid(Canvas& c) {
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    const int zw = g.zoneLineWidth;
    c.setLineWidth(g.gridLineWidth);
    for (int i = 1; i <= 14; ++i) {
        const int y = g.fieldTop + i * sq;
        c.line(g.fieldLeft, y, g.fieldRight, y, g.gridLineWidth, g.colourGridLine);
        if (i % 5 == 0)
            c.line(g.fieldLeft + zw / 2, y, g.fieldRight - zw / 2, y, zw, g.colourZoneLine);
    }
    for (int j = 1; j <= 19; ++j) {
        const int x = g.fieldLeft + j * sq;
        c.line(x, g.fieldTop, x, g.fieldBottom, g.gridLineWidth, g.colourGridLine);
        if (j % 5 == 0) c.line(x, g.fieldTop + zw / 2, x, g.fieldBottom, zw, g.colourZoneLine);
    }
}

void drawZoneNumbers(Canvas& c) {
    const Global& g = GLOBAL;
    const double sq = g.squareSize;
    const FontSpec font{"arial", g.zoneFontHeight, g.zoneFontWidth, true, false};
    for (int zc = 1; zc <= 4; ++zc) {
        // Zones 10..12 have two digits: start them further left.
        const double f =
            zc < 4 ? 2.5 - 0.6 * g.zoneFontWidth / sq : 2.5 - 1.4 * g.zoneFontWidth / sq;
        for (int zr = 1; zr <= 3; ++zr) {
            const std::string n = std::to_string(3 * zc + zr - 3);
            const int x = INT(g.fieldLeft + sq * (5 * (zc - 1) + f));
            const int y = INT(g.fieldTop + sq * (5 * (zr - 1) + 2.5 + 0.5 * g.zoneFontHeight / sq));
            c.text(x + 4, y + 1, n, font, contrast::zoneNumberShadow());
            c.text(x + 3, y, n, font, contrast::zoneNumber());
        }
    }
}

void drawScrimmageAndFirstDown(Canvas& c) {
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    const int xs = scrimmageLineX();
    const int ws = g.scrimmageLineWidth;
    c.line(xs, g.fieldTop + ws / 2, xs, g.fieldBottom, ws, g.colourScrimmageLine);

    // A line to gain beyond the goal line is not drawn: no first down in this series.
    const int w1 = g.firstDownLineWidth;
    int x;
    if (g.offenseEastward) {
        if (g.firstDownLine > 100) return;
        x = xs + (g.firstDownLine - g.scrimLine - 1) * sq / 2 + w1 / 2 + g.manRadius;
    } else {
        if (g.firstDownLine < 0) return;
        x = xs + (g.firstDownLine - g.scrimLine + 1) * sq / 2 - w1 / 2 - g.manRadius;
    }
    c.line(x, g.fieldTop + w1 / 2, x, g.fieldBottom, w1, g.colourFirstDownLine);
}

void drawYardMarkers(Canvas& c) {
    const Global& g = GLOBAL;
    const FontSpec font{"arial", g.markerFontHeight, g.markerFontWidth, true, false};
    for (int k = 1; k <= 11; ++k) {
        const int x = yardToX(10 * (k - 1));
        if (x < g.fieldLeft || x > g.fieldRight) continue;
        if (k == 1 || k == 11) {
            const int wg = g.goalLineWidth;
            c.line(x, g.fieldTop + wg / 2, x, g.fieldBottom, wg, g.colourGoalLine);
        }
        const std::string label = YARD_LABELS.substr(2 * (k - 1), 2);
        const int lx = x - g.markerFontWidth - 1;
        // Top and bottom of the field, each with a one-pixel shadow.
        c.text(lx - 1, g.fieldTop + g.markerFontHeight + 3, label, font, g.colourBlack);
        c.text(lx - 2, g.fieldTop + g.markerFontHeight + 2, label, font, g.colourMarkerText);
        c.text(lx - 1, g.fieldBottom - 1, label, font, g.colourBlack);
        c.text(lx - 2, g.fieldBottom - 2, label, font, g.colourMarkerText);
    }
}

// The box texts keep the bold weight of the markers drawn before them.
FontSpec boxFont() {
    const Global& g = GLOBAL;
    return FontSpec{"arial", g.boxFontHeight, g.boxFontWidth, true, false};
}

void drawPlayBox(Canvas& c) {
    const Global& g = GLOBAL;
    c.fillRect(g.playBoxLeft, g.playBoxTop, g.playBoxRight + 2, g.playBoxBottom + 2, g.colourBlack);
    c.fillRect(g.playBoxLeft, g.playBoxTop, g.playBoxRight, g.playBoxBottom, g.colourZoneShade);
    // The number is left-aligned in two characters; a longer number is written whole.
    std::string number = std::to_string(g.playNumber);
    if (number.size() < 2) number.append(2 - number.size(), ' ');
    c.text(g.playTextX, g.playTextY, "Play " + number, boxFont(), g.colourBlack);
}

void drawDownBox(Canvas& c) {
    const Global& g = GLOBAL;
    const int xs = scrimmageLineX();
    const int hw = g.downBoxHalfWidth;
    c.fillRect(xs - hw, g.downBoxTop, xs + hw + 2, g.downBoxBottom + 2, g.colourBlack);
    c.fillRect(xs - hw, g.downBoxTop, xs + hw, g.downBoxBottom, g.colourDownBox);
    // No down (before the first series starts) leaves the box empty.
    if (g.down < 1 || g.down > 4) return;
    c.text(xs - g.downTextDx, g.downTextY, DOWN_LABELS.substr(8 * (g.down - 1), 8), boxFont(),
           g.colourBlack);
}

// The ball in the corner of its square that faces the goal the offense attacks: lower right
// moving east, upper left moving west. col and row may lie between squares while animated.
void drawBallAt(Canvas& c, double col, double row) {
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    const int h = ballHalfHeight();
    int x, y;
    if (g.offenseEastward) {
        x = INT(col * sq + g.fieldLeft - h - 8);
        y = INT(row * sq + g.fieldTop - h - 2);
    } else {
        x = INT((col - 1) * sq + g.fieldLeft + h + 8);
        y = INT((row - 1) * sq + g.fieldTop + h + 2);
    }
    c.fillEllipse(x, y, ballHalfWidth(), h, contrast::ball());
    c.outlineEllipse(x, y, ballHalfWidth(), h, g.colourBlack);
}

void drawBallAndMen(Canvas& c) {
    Global& g = GLOBAL;
    c.setLineWidth(1);
    // A loose ball is shown only once the defense may know where the ball is.
    if (g.manWithBall == 0 && g.carrierRevealed) {
        double col = g.ballCol, row = g.ballRow;
        if (g.moveAnimating) {
            col = g.shownBallCol + (g.ballCol - g.shownBallCol) * g.moveFraction;
            row = g.shownBallRow + (g.ballRow - g.shownBallRow) * g.moveFraction;
        }
        drawBallAt(c, col, row);
    }
    // Before the snap the ball lies on the line in the quarterback's row.
    if (!g.playActive) drawBallAt(c, g.scrimCol, g.manRow[offenseQB()]);

    for (int i = 1; i <= MEN; ++i)
        if (g.onField[i]) DRAWMAN(c, i, g.manCol[i], g.manRow[i]);
}

}  // namespace

void drawMoveMarks(Canvas& c) {
    const Global& g = GLOBAL;
    if (!showMoves() || g.replayMode || g.selectedMan == 0) return;
    const Reach reach = reachOfSelectedMan(g);
    const int sq = g.squareSize;
    const bool strong = highContrast();
    const Rgb colour = contrast::moveMark();
    // An empty square gets a dot in its middle; a square an opponent holds (a block or a
    // tackle) a frame around him, inside the square's edges.
    const int dot = std::max(2, strong ? sq / 6 : sq / 9);
    const int frame = strong ? std::max(2, sq / 16) : 1;
    const int inset = std::max(2, sq / 16);
    for (int row = 1; row <= 15; ++row) {
        for (int col = 1; col <= 20; ++col) {
            if (!reach.has(col, row)) continue;
            const int x = g.fieldLeft + (col - 1) * sq;
            const int y = g.fieldTop + (row - 1) * sq;
            bool opponent = false;
            for (int i = 1; i <= MEN; ++i)
                if (inPlay(g, i) && g.manCol[i] == col && g.manRow[i] == row) opponent = true;
            if (opponent) {
                c.setLineWidth(frame);
                c.outlineRect(x + inset, y + inset, x + sq - inset, y + sq - inset, colour);
            } else {
                c.fillEllipse(x + sq / 2, y + sq / 2, dot, dot, colour);
            }
        }
    }
    c.setLineWidth(1);
}

int viewWestEdge() {
    const Global& g = GLOBAL;
    if (g.offenseEastward) return g.scrimLine > 80 ? 70 : g.scrimLine - 10;
    return g.scrimLine < 20 ? -10 : g.scrimLine - 30;
}

int yardToX(int yard) {
    const Global& g = GLOBAL;
    return g.fieldLeft + (yard - viewWestEdge()) * g.squareSize / 2;
}

int scrimmageLineX() { return yardToX(GLOBAL.scrimLine); }

void drawFieldPass(Canvas& c) {
    Global& g = GLOBAL;
    if (g.replayMode && !g.replayVisible) return;

    c.fillRect(g.fieldLeft, g.fieldTop, g.fieldRight, g.fieldBottom, g.colourGrass);
    wipeBesideField(c);
    drawPlayPanel(c);
    drawEndZones(c);
    // The area follows the lineup until the snap, then keeps its last value.
    if (!g.playActive)
        BALLCARRIER_AREA(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight,
                         g.carrierAreaBottom);
    drawCalledZone(c);
    drawGrid(c);
    drawZoneNumbers(c);
    drawScrimmageAndFirstDown(c);
    drawYardMarkers(c);

    drawPlayBox(c);
    drawDownBox(c);
    if (g.playActive) {
        // Below the live field region: only the full-screen replay window shows it.
        const FontSpec font{"arial", g.messageFontHeight, g.messageFontWidth, false, false};
        c.text(g.messageX, g.messageY, "Do NOT Click Mouse Button", font, g.colourZoneLine);
    }
    drawMoveMarks(c);
    drawBallAndMen(c);
}

}  // namespace tc
