#include "display/drawman.h"

#include <string>

#include "display/contrast.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

namespace {

int INT(double v) { return static_cast<int>(v); }  // truncates toward zero

// Glyph sizes depend only on the metrics: worked out once and reused until the square size
// or the man's radius changes.
struct GlyphSizes {
    int squareSize = -1, manRadius = -1;
    int outerHalf = 0;           // outer square half-side
    int innerSquareHalf = 0;     // inner square of the square in square
    int innerCircle = 0;         // inner circle of the circle in circle
    int squareInCircleHalf = 0;  // inner square of the square in circle
    int hub = 0;                 // hub of the three spokes
    int spokeAcross = 0, spokeDown = 0;
    int labelHeight = 0, labelWidth = 0, labelDx = 0, labelDy = 0, twoCharShift = 0;
    int selectionSize = 0;  // side of the highlight
    int ballHalf = 0, ballFillExtra = 0;
};

GlyphSizes sizes;

const GlyphSizes& glyphSizes() {
    const Global& g = GLOBAL;
    if (sizes.squareSize == g.squareSize && sizes.manRadius == g.manRadius) return sizes;
    const int sq = g.squareSize;
    const int r = g.manRadius;
    GlyphSizes s;
    s.squareSize = sq;
    s.manRadius = r;
    s.outerHalf = INT(0.97 * r);
    s.innerSquareHalf = INT(0.7 * s.outerHalf);
    s.innerCircle = INT(0.7 * r);
    s.squareInCircleHalf = INT(0.55 * r);
    s.hub = INT(0.5 * r);
    s.spokeAcross = INT(0.866 * r);
    s.spokeDown = INT(0.5 * r);
    s.labelHeight = INT(0.82 * r);
    s.labelWidth = INT(0.36 * r);
    s.labelDx = -INT(0.66 * s.labelWidth);
    s.labelDy = INT(0.59 * s.labelHeight);
    s.twoCharShift = INT(0.08 * sq);
    s.selectionSize = sq - INT(0.072 * sq);
    s.ballHalf = INT((0.707 * sq - r) / 2);
    s.ballFillExtra = INT(0.056 * sq);
    sizes = s;
    return sizes;
}

enum class Shape { Square, SquareInSquare, CircleInCircle, SquareInCircle, Spokes };

// By position k = 1..11; the shape tells the man's speed (2, 3, 4, 5, 6).
constexpr Shape SHAPES[12] = {Shape::Square,         Shape::Square,         Shape::Square,
                              Shape::SquareInSquare, Shape::SquareInSquare, Shape::SquareInSquare,
                              Shape::CircleInCircle, Shape::SquareInCircle, Shape::CircleInCircle,
                              Shape::CircleInCircle, Shape::SquareInCircle, Shape::Spokes};
constexpr const char* OFFENSE_LABELS[12] = {"",   "T1", "T2", "G1", "G2", "G3",
                                            "TE", "SE", "Q",  "F",  "H",  "T"};
constexpr const char* DEFENSE_LABELS[12] = {"",   "T1", "T2", "G1", "G2", "G3",
                                            "L1", "B1", "L2", "L3", "B2", "S"};

// Filled and outlined rectangle centred on (cx, cy).
void boxedSquare(Canvas& c, int cx, int cy, int half, Rgb fill, Rgb outline) {
    c.fillRect(cx - half, cy - half, cx + half, cy + half, fill);
    c.outlineRect(cx - half, cy - half, cx + half, cy + half, outline);
}

}  // namespace

int ballHalfHeight() { return glyphSizes().ballHalf; }
int ballHalfWidth() { return INT(1.25 * glyphSizes().ballHalf); }

void DRAWMAN(Canvas& c, int man, int col, int row) {
    if (man < 1 || man > MEN) return;
    Global& g = GLOBAL;
    const GlyphSizes& s = glyphSizes();
    const int sq = g.squareSize;
    const int r = g.manRadius;
    const int k = positionOf(man);
    const bool red = isRed(man);
    const bool onDefense = red != g.redOnOffense;

    // A half-blocked man (a lone blocker waits for a second one) is drawn paler.
    const bool pale = g.blockPower[man] != 0;
    const Rgb colour =
        red ? (pale ? g.colourRedPale : g.colourRed) : (pale ? g.colourYellowPale : g.colourYellow);
    g.teamColour = colour;
    const Rgb black = g.colourBlack;

    // Selection highlight: only in live play, after a right click.
    if (man == g.selectedMan && g.rightClick && !g.replayMode) {
        const int x1 = INT(g.fieldLeft + (col - 1) * sq + 0.04 * sq);
        const int y1 = INT(g.fieldTop + (row - 1) * sq + 0.04 * sq);
        c.fillRect(x1, y1, x1 + s.selectionSize, y1 + s.selectionSize, contrast::selection());
    }

    // Position on the screen, between the shown and the current square while a replayed
    // move is animated.
    double fc = col, fr = row;
    if (g.replayMode && g.moveAnimating) {
        fc = g.shownManCol[man] + (col - g.shownManCol[man]) * g.moveFraction;
        fr = g.shownManRow[man] + (row - g.shownManRow[man]) * g.moveFraction;
    }

    c.setLineWidth(1);

    // The carried ball sits in the corner facing the goal the offense attacks, under the man.
    if (g.carrierRevealed && man == g.manWithBall) {
        const int h = s.ballHalf;
        int bx, by;
        if (g.offenseEastward) {
            bx = INT(fc * sq + g.fieldLeft - h - 0.14 * sq);
            by = INT(fr * sq + g.fieldTop - h - 0.04 * sq);
        } else {
            bx = INT((fc - 1) * sq + g.fieldLeft + h + 0.14 * sq);
            by = INT((fr - 1) * sq + g.fieldTop + h + 0.04 * sq);
        }
        c.fillEllipse(bx, by, h + s.ballFillExtra, h, contrast::ball());
        c.outlineEllipse(bx, by, h + 3, h, black);
    }

    const int cx = INT(g.fieldLeft + (fc - 0.5) * sq);
    const int cy = INT(g.fieldTop + (fr - 0.5) * sq);

    switch (SHAPES[k]) {
        case Shape::Square:
        case Shape::SquareInSquare: {
            const int h = s.outerHalf;
            c.fillRect(cx - h, cy - h, cx + h + 2, cy + h + 2, black);  // shadow
            boxedSquare(c, cx, cy, h, colour, black);
            if (SHAPES[k] == Shape::SquareInSquare)
                boxedSquare(c, cx, cy, s.innerSquareHalf, colour, black);
            break;
        }
        case Shape::CircleInCircle:
        case Shape::SquareInCircle:
        case Shape::Spokes:
            c.fillEllipse(cx + 2, cy + 2, r, r, black);  // shadow
            c.fillEllipse(cx, cy, r, r, colour);
            if (SHAPES[k] == Shape::CircleInCircle) {
                c.fillEllipse(cx, cy, s.innerCircle, s.innerCircle, colour);
                c.outlineEllipse(cx, cy, r, r, black);
                c.outlineEllipse(cx, cy, s.innerCircle, s.innerCircle, black);
            } else if (SHAPES[k] == Shape::SquareInCircle) {
                c.outlineEllipse(cx, cy, r, r, black);
                boxedSquare(c, cx, cy, s.squareInCircleHalf, colour, black);
            } else {
                c.outlineEllipse(cx, cy, r, r, black);
                c.line(cx, cy, cx, cy - r, 1, black);
                c.line(cx, cy, cx + s.spokeAcross, cy + s.spokeDown, 1, black);
                c.line(cx, cy, cx - s.spokeAcross, cy + s.spokeDown, 1, black);
                c.fillEllipse(cx, cy, s.hub, s.hub, colour);
                c.outlineEllipse(cx, cy, s.hub, s.hub, black);
            }
            break;
    }

    // The label names the man's position for the side he plays on now.
    const std::string label = onDefense ? DEFENSE_LABELS[k] : OFFENSE_LABELS[k];
    int lx = cx + s.labelDx;
    if (label.size() == 2) lx -= s.twoCharShift;
    const FontSpec font{"arial", s.labelHeight, s.labelWidth, true, false};
    c.text(lx, cy + s.labelDy, label, font, contrast::label(red));
}

}  // namespace tc
