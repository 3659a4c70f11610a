/*
 * Checks the glyph DRAWMAN records for one man: order of shapes, colours, label, size and place,
 * plus the selection highlight and the ball he carries. The tests call freshGame for a screen
 * size, set fields of the shared GLOBAL, then draw through drawMan, which empties the canvas and
 * hands back that glyph's calls to be checked by index. On a 1920 x 1080 screen a square is 64
 * pixels and the field starts at (320, 24), so a man in column 1, row 1 is centred on (352, 56).
 */
#include "display/drawman.h"

#include <gtest/gtest.h>

#include "display/draw_helpers.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

// The draw calls of one man's glyph.
std::vector<DrawCall> drawMan(int man, int col, int row) {
    // The cast is not checked at run time, so the running platform has to be the headless one.
    auto& hp = static_cast<headless::HeadlessPlatform&>(platform());
    // Without this the calls of an earlier glyph would stay in front and shift the fixed indices
    // the tests use.
    hp.canvas().clear();
    DRAWMAN(hp.canvas(), man, col, row);
    // Returned by value, so a result stays valid after the next drawMan empties the canvas.
    return hp.canvas().calls;
}

// Drops coordinates and colours, leaving the drawing order to be compared with one of the shape
// lists below.
std::vector<Op> ops(const std::vector<DrawCall>& calls) {
    std::vector<Op> out;
    for (const auto& c : calls) out.push_back(c.op);
    return out;
}

using O = Op;
// All five shape lists open with two fills, shadow then body, and end with the label. The checks
// on calls[0], calls[1] and calls.back() rely on that.
const std::vector<Op> SQUARE{O::FillRect, O::FillRect, O::OutlineRect, O::Text};
const std::vector<Op> SQUARE_IN_SQUARE{O::FillRect, O::FillRect,    O::OutlineRect,
                                       O::FillRect, O::OutlineRect, O::Text};
const std::vector<Op> CIRCLE_IN_CIRCLE{O::FillEllipse,    O::FillEllipse,    O::FillEllipse,
                                       O::OutlineEllipse, O::OutlineEllipse, O::Text};
const std::vector<Op> SQUARE_IN_CIRCLE{O::FillEllipse, O::FillEllipse, O::OutlineEllipse,
                                       O::FillRect,    O::OutlineRect, O::Text};
// The three spokes are at indices 3 to 5 and the hub's fill at 6, which the size test below uses.
const std::vector<Op> SPOKES{O::FillEllipse, O::FillEllipse, O::OutlineEllipse, O::Line, O::Line,
                             O::Line,        O::FillEllipse, O::OutlineEllipse, O::Text};

// One position of a team, numbered 1 to 11; the other team's man in that position is k + 11. The
// shape pointer refers to one of the lists above, which live as long as the program, so copies of
// a case stay valid.
struct ManCase {
    int k;
    const std::vector<Op>* shape;
    std::string offenseLabel, defenseLabel;
};

// Linemen 1 to 5 keep their label when possession changes. From 6 on the label depends on the
// side, but the shape does not.
const ManCase MAN_CASES[] = {
    {1, &SQUARE, "T1", "T1"},
    {2, &SQUARE, "T2", "T2"},
    {3, &SQUARE_IN_SQUARE, "G1", "G1"},
    {4, &SQUARE_IN_SQUARE, "G2", "G2"},
    {5, &SQUARE_IN_SQUARE, "G3", "G3"},
    {6, &CIRCLE_IN_CIRCLE, "TE", "L1"},
    {7, &SQUARE_IN_CIRCLE, "SE", "B1"},
    {8, &CIRCLE_IN_CIRCLE, "Q", "L2"},
    {9, &CIRCLE_IN_CIRCLE, "F", "L3"},
    {10, &SQUARE_IN_CIRCLE, "H", "B2"},
    {11, &SPOKES, "T", "S"},
};

class ManGlyphTest : public ::testing::TestWithParam<ManCase> {};

TEST_P(ManGlyphTest, ShapeColourAndLabelForBothSidesAndBothPossessions) {
    const ManCase mc = GetParam();
    freshGame(1920, 1080);
    Global& g = GLOBAL;
    for (const bool redOffense : {true, false}) {
        // RED has men 1 to 11 and YELLOW 12 to 22, so position 8 is tested as men 8 and 19.
        for (const int man : {mc.k, mc.k + 11}) {
            for (const bool halfBlocked : {false, true}) {
                g.redOnOffense = redOffense;
                // A block power of 3 is expected to turn the body pale, and 0 to leave it in the
                // full team colour.
                g.blockPower[man] = halfBlocked ? 3 : 0;
                const auto calls = drawMan(man, 7, 9);
                const bool red = man <= 11;
                SCOPED_TRACE(::testing::Message() << "man " << man << " redOffense " << redOffense
                                                  << " halfBlocked " << halfBlocked);
                EXPECT_EQ(ops(calls), *mc.shape);
                const Rgb colour = red ? (halfBlocked ? g.colourRedPale : g.colourRed)
                                       : (halfBlocked ? g.colourYellowPale : g.colourYellow);
                // DRAWMAN also leaves the chosen colour in the shared state, so it is checked
                // there as well as in the body's fill.
                EXPECT_EQ(g.teamColour, colour);
                // The second fill is the man's body in his colour, the first a black shadow.
                EXPECT_EQ(calls[0].colour, g.colourBlack);
                EXPECT_EQ(calls[1].colour, colour);
                // Holds for a RED man while RED has the ball and for a YELLOW man while it does
                // not: man 19 with redOffense false gives false == false, so he takes the offense
                // label.
                const bool offense = red == redOffense;
                EXPECT_EQ(calls.back().text, offense ? mc.offenseLabel : mc.defenseLabel);
                EXPECT_EQ(calls.back().colour, g.colourBlack);
                EXPECT_EQ(calls.back().font.face, "arial");
                g.blockPower[man] = 0;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Positions, ManGlyphTest, ::testing::ValuesIn(MAN_CASES),
                         [](const auto& info) { return "k" + std::to_string(info.param.k); });

// Man 19 is position 8 of YELLOW (19 − 11), drawn here before and after possession changes within
// one game.
TEST(ManGlyph, Man19IsLinebackerOrQuarterbackByPossession) {
    freshGame(1920, 1080);
    GLOBAL.redOnOffense = true;
    auto calls = drawMan(19, 5, 5);
    EXPECT_EQ(calls.back().text, "L2");
    EXPECT_EQ(calls[1].colour, GLOBAL.colourYellow);
    GLOBAL.redOnOffense = false;
    calls = drawMan(19, 5, 5);
    EXPECT_EQ(calls.back().text, "Q");
}

TEST(ManGlyph, SizesAndPositionsOn1920) {
    freshGame(1920, 1080);
    Global& g = GLOBAL;
    // sq 64, r 21: s 20, inner square 14; label 17 x 7, dx −4, dy 10, two-character shift 5.
    g.redOnOffense = true;
    // The body spans 352 ± 20, so 332 to 372. The shadow starts at the same corner and ends 2
    // pixels further right and down, at 374 and 78.
    auto calls = drawMan(3, 1, 1);  // G1 at (352, 56)
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(std::tie(calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2),
              std::make_tuple(332, 36, 374, 78));
    EXPECT_EQ(std::tie(calls[1].x1, calls[1].y1, calls[1].x2, calls[1].y2),
              std::make_tuple(332, 36, 372, 76));
    EXPECT_EQ(std::tie(calls[3].x1, calls[3].y1, calls[3].x2, calls[3].y2),
              std::make_tuple(338, 42, 366, 70));
    EXPECT_EQ(calls[2].lineWidth, 1);
    // The label font is INT(0.82·21) = 17 by INT(0.36·21) = 7. From it come dx = −INT(0.66·7) = −4
    // and dy = INT(0.59·17) = 10, so the text starts at (343, 66).
    EXPECT_EQ(std::tie(calls[5].x1, calls[5].y1), std::make_tuple(352 - 4 - 5, 66));
    EXPECT_EQ(calls[5].font.height, 17);
    EXPECT_EQ(calls[5].font.width, 7);

    calls = drawMan(8, 1, 1);  // Q: one character, no extra shift
    EXPECT_EQ(std::tie(calls.back().x1, calls.back().y1), std::make_tuple(352 - 4, 66));
    // A round shadow keeps the body's radius of 21 and is moved 2 pixels right and down from (352,
    // 56) instead of being enlarged.
    EXPECT_EQ(std::tie(calls[0].x1, calls[0].y1, calls[0].x2), std::make_tuple(354, 58, 21));
    EXPECT_EQ(std::tie(calls[2].x2, calls[2].y2), std::make_tuple(14, 14));  // 0.7·21

    calls = drawMan(11, 20, 15);  // spokes at (1568, 952)
    EXPECT_EQ(std::tie(calls[3].x1, calls[3].y1, calls[3].x2, calls[3].y2),
              std::make_tuple(1568, 952, 1568, 931));
    // The lower spokes leave the centre 30 degrees below the horizontal: INT(21·0.866) = 18 across
    // and INT(21·0.5) = 10 down.
    EXPECT_EQ(std::tie(calls[4].x2, calls[4].y2), std::make_tuple(1568 + 18, 952 + 10));
    EXPECT_EQ(std::tie(calls[5].x2, calls[5].y2), std::make_tuple(1568 - 18, 952 + 10));
    EXPECT_EQ(calls[6].x2, 10);  // hub 0.5·21

    calls = drawMan(10, 2, 2);  // square in circle: inner half-side 0.55·21 = 11
    EXPECT_EQ(std::tie(calls[3].x1, calls[3].x2), std::make_tuple(416 - 11, 416 + 11));
}

TEST(ManGlyph, SizesFollowAChangeOfScreen) {
    freshGame(1920, 1080);
    GLOBAL.redOnOffense = true;
    auto calls = drawMan(1, 1, 1);
    EXPECT_EQ(calls[1].x2 - calls[1].x1, 40);  // 2 × INT(0.97·21)

    // A second freshGame in the same test shows that glyph sizes follow the new screen and are not
    // kept from the first one.
    freshGame(1024, 768);  // sq 44, r 14: s 13, label 11 x 5
    GLOBAL.redOnOffense = true;
    calls = drawMan(1, 1, 1);
    const int cx = 72 + 22, cy = 17 + 22;
    EXPECT_EQ(std::tie(calls[1].x1, calls[1].y1, calls[1].x2, calls[1].y2),
              std::make_tuple(cx - 13, cy - 13, cx + 13, cy + 13));
    EXPECT_EQ(calls.back().font.height, 11);
    EXPECT_EQ(calls.back().font.width, 5);
    // dx −INT(0.66·5) = −3, two-character shift INT(0.08·44) = 3, dy INT(0.59·11) = 6.
    EXPECT_EQ(std::tie(calls.back().x1, calls.back().y1), std::make_tuple(cx - 3 - 3, cy + 6));
    // (0.707·44 − 14) / 2 = 8.55, cut to 8.
    EXPECT_EQ(ballHalfHeight(), static_cast<int>((0.707 * 44 - 14) / 2));
}

struct HighlightCase {
    bool selected, rightClick, replay;
    bool shown;
};

class HighlightTest : public ::testing::TestWithParam<HighlightCase> {};

TEST_P(HighlightTest, OnlyAfterARightClickInLivePlay) {
    const HighlightCase hc = GetParam();
    freshGame(1920, 1080);
    Global& g = GLOBAL;
    // Man 6 is the one drawn, so selecting man 5 stands for a highlight that belongs to somebody
    // else.
    g.selectedMan = hc.selected ? 6 : 5;
    g.rightClick = hc.rightClick;
    g.replayMode = hc.replay;
    const auto calls = drawMan(6, 1, 1);
    const auto hl = callsOf(calls, Op::FillRect, g.colourSelection);
    if (!hc.shown) {
        EXPECT_TRUE(hl.empty());
        return;
    }
    ASSERT_EQ(hl.size(), 1u);
    // Inset INT(0.04·64) = 2.56 → 322; side 64 − INT(4.6) = 60; drawn first, under the man.
    EXPECT_EQ(calls[0].colour, g.colourSelection);
    EXPECT_EQ(std::tie(hl[0].x1, hl[0].y1, hl[0].x2, hl[0].y2), std::make_tuple(322, 26, 382, 86));
}

// The first case meets all three conditions; each of the others breaks exactly one of them.
INSTANTIATE_TEST_SUITE_P(Cases, HighlightTest,
                         ::testing::Values(HighlightCase{true, true, false, true},
                                           HighlightCase{true, false, false, false},
                                           HighlightCase{false, true, false, false},
                                           HighlightCase{true, true, true, false}));

TEST(ManGlyph, CarriedBallOnlyOnceRevealedAndBeforeTheMan) {
    for (const bool east : {true, false}) {
        freshGame(1920, 1080);
        Global& g = GLOBAL;
        g.redOnOffense = true;
        g.offenseEastward = east;
        g.manWithBall = 9;
        // The carrier is set but not yet revealed, so his glyph must not give the ball away.
        auto calls = drawMan(9, 1, 1);
        EXPECT_TRUE(callsOf(calls, Op::FillEllipse, g.colourBall).empty());

        g.carrierRevealed = true;
        calls = drawMan(9, 1, 1);
        // The ball comes before the man's own shapes, so his body covers it where they overlap.
        // The assert stops the test before the indices below are read from the wrong shapes.
        ASSERT_EQ(calls[0].op, Op::FillEllipse);
        EXPECT_EQ(calls[0].colour, g.colourBall);
        EXPECT_EQ(calls[1].op, Op::OutlineEllipse);
        EXPECT_EQ(calls[1].colour, g.colourBlack);
        // h = 12: fill 12 + INT(3.58) = 15 wide, outline 12 + 3.
        EXPECT_EQ(std::tie(calls[0].x2, calls[0].y2), std::make_tuple(15, 12));
        EXPECT_EQ(std::tie(calls[1].x2, calls[1].y2), std::make_tuple(15, 12));
        // The sums are cut to whole pixels only at the end: 363.04 gives 363 and 73.44 gives 73,
        // while heading west 340.96 gives 340 and 38.56 gives 38.
        if (east)  // lower right: 64 + 320 − 12 − 8.96, 64 + 24 − 12 − 2.56
            EXPECT_EQ(std::tie(calls[0].x1, calls[0].y1), std::make_tuple(363, 73));
        else  // upper left: 320 + 12 + 8.96, 24 + 12 + 2.56
            EXPECT_EQ(std::tie(calls[0].x1, calls[0].y1), std::make_tuple(340, 38));

        // Another man does not carry it.
        calls = drawMan(10, 1, 1);
        EXPECT_TRUE(callsOf(calls, Op::FillEllipse, g.colourBall).empty());
    }
}

TEST(ManGlyph, ReplayAnimationInterpolatesOnlyInAReplay) {
    freshGame(1920, 1080);
    Global& g = GLOBAL;
    g.redOnOffense = true;
    g.offenseEastward = true;
    g.carrierRevealed = true;
    g.manWithBall = 10;
    // The shown square is where the replayed move starts; the square passed to drawMan is where it
    // ends.
    g.shownManCol[10] = 2;
    g.shownManRow[10] = 10;
    g.moveAnimating = true;
    g.moveFraction = 0.25;

    g.replayMode = false;
    auto calls = drawMan(10, 6, 2);
    // In live play the animation fields are ignored and the man stands on column 6: 320 + 5.5·64 −
    // 4 = 668.
    EXPECT_EQ(calls.back().x1, static_cast<int>(320 + 5.5 * 64) - 4);

    g.replayMode = true;
    calls = drawMan(10, 6, 2);
    // col 2 + 4 × 0.25 = 3, row 10 − 8 × 0.25 = 8
    const int cx = 320 + static_cast<int>(2.5 * 64), cy = 24 + static_cast<int>(7.5 * 64);
    EXPECT_EQ(std::tie(calls.back().x1, calls.back().y1), std::make_tuple(cx - 4, cy + 10));
    // The carried ball moves with him.
    EXPECT_EQ(std::tie(calls[0].x1, calls[0].y1),
              std::make_tuple(static_cast<int>(3 * 64 + 320 - 12 - 0.14 * 64),
                              static_cast<int>(8 * 64 + 24 - 12 - 0.04 * 64)));
}

}  // namespace
}  // namespace tc::test
