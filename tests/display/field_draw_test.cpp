/*
 * Checks what drawFieldPass records for the whole field: the 40-yard window with its lines and
 * markers, the grid, zones and boxes, the ball, the men, and the effect of a replay. The tests
 * call freshGame, set up a play with lineUp, override single fields of GLOBAL, run the pass and
 * pick calls from the canvas by kind, colour, text or font height. Overrides have to come after
 * lineUp, because it writes possession, down, play number and the men's squares itself. A square
 * is two yards wide, so one yard is sq / 2 pixels.
 */
#include "display/field_draw.h"

#include <gtest/gtest.h>

#include <set>

#include "display/carrier_area.h"
#include "display/draw_helpers.h"
#include "display/drawman.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

struct Screen {
    int w, h;
};
// Squares are 64 pixels on the first screen and 44 on the second. Both are even, so half a square,
// one yard, is a whole number of pixels.
const Screen SCREENS[] = {{1920, 1080}, {1024, 768}};

// A play before the snap: every man on the field in a plain lineup, RED on offense.
void lineUp(int scrimLine, bool east, int firstDownLine) {
    Global& g = GLOBAL;
    g.scrimLine = scrimLine;
    g.offenseEastward = east;
    g.firstDownLine = firstDownLine;
    g.redOnOffense = true;
    g.down = 1;
    g.playNumber = 1;
    // viewWestEdge takes no arguments and works from the shared state, so the scrimmage line and
    // direction must be stored before this call.
    const int w = viewWestEdge();
    // The linemen stand on the column whose forward edge is the scrimmage line.
    g.scrimCol = east ? (scrimLine - w) / 2 : (scrimLine - w) / 2 + 1;
    // Positions 1 to 7 of RED stand on the scrimmage column and 8 to 11 two columns behind it,
    // while all of YELLOW stands one column across the line. Rows run from 3 to 13, so nobody
    // leaves the 15-row field.
    for (int k = 1; k <= 11; ++k) {
        g.manRow[k] = g.manRow[k + 11] = k + 2;
        g.manCol[k] = g.scrimCol + (east ? -1 : 1) * (k > 7 ? 2 : 0);
        g.manCol[k + 11] = g.scrimCol + (east ? 1 : -1);
        g.onField[k] = g.onField[k + 11] = true;
    }
}

// ---- the 40-yard window ------------------------------------------------------------------

struct ViewCase {
    int scrimLine;
    bool east;
    int firstDownLine;
    int westEdge;         // W in yards
    // Counted in yards to stay whole: 26 means 13 squares from the left edge.
    int xsHalfSquares;    // xs − fieldLeft in half squares (yards)
    int eastZoneSquares;  // end zone width at the east edge, in squares
    int westZoneSquares;  // ... at the west edge
    // False where the line to gain lies past the goal line, as with 106 heading east or −4 heading
    // west.
    bool firstDownDrawn;
    // Labels count up to 50 and down again: yard 70 is written "30". Both goal lines are written "
    // G", with a leading blank to fill two characters.
    std::vector<std::string> markers;  // marker labels, west to east
    std::vector<int> goalLineYards;    // goal lines in view
    int firstMarkerYard;               // yard of the westernmost marker
};

// The window keeps 10 yards behind the offense, so 20 east starts at 10 and 80 west starts at 50,
// ending at 90. It stops at the back of an end zone: 96 east would start at 86 but is held at 70,
// because 70 + 40 = 110. At 76 east the view ends at 106, showing 6 yards, or 3 squares, of the
// end zone.
const ViewCase VIEW_CASES[] = {
    {20, true, 30, 10, 10, 0, 0, true, {"10", "20", "30", "40", "50"}, {}, 10},
    {96, true, 106, 70, 26, 5, 0, false, {"30", "20", "10", " G"}, {100}, 70},
    {96, true, 100, 70, 26, 5, 0, true, {"30", "20", "10", " G"}, {100}, 70},
    {76, true, 86, 66, 10, 3, 0, true, {"30", "20", "10", " G"}, {100}, 70},
    {4, true, 14, -6, 10, 0, 3, true, {" G", "10", "20", "30"}, {0}, 0},
    {80, false, 70, 50, 30, 0, 0, true, {"50", "40", "30", "20", "10"}, {}, 50},
    {10, false, 0, -10, 20, 0, 5, true, {" G", "10", "20", "30"}, {0}, 0},
    {6, false, -4, -10, 16, 0, 5, false, {" G", "10", "20", "30"}, {0}, 0},
    {96, false, 86, 66, 30, 3, 0, true, {"30", "20", "10", " G"}, {100}, 70},
};

class FieldViewTest : public ::testing::TestWithParam<std::tuple<Screen, ViewCase>> {};

TEST_P(FieldViewTest, WindowLinesMarkersAndEndZones) {
    const auto [screen, vc] = GetParam();
    auto& hp = freshGame(screen.w, screen.h);
    lineUp(vc.scrimLine, vc.east, vc.firstDownLine);
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    // The expected positions below are measured from this edge, so a wrong window ends the test
    // here instead of failing every later check.
    ASSERT_EQ(viewWestEdge(), vc.westEdge);

    drawFieldPass(hp.canvas());
    const auto& calls = hp.canvas().calls;

    // The grass covers the field rectangle first.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].op, Op::FillRect);
    EXPECT_EQ(calls[0].colour, g.colourGrass);
    EXPECT_EQ(std::tie(calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2),
              std::tie(g.fieldLeft, g.fieldTop, g.fieldRight, g.fieldBottom));

    // End zones, full height, at the edge where the view reaches them.
    const auto zones = callsOf(calls, Op::FillRect, g.colourEndZone);
    std::vector<std::array<int, 4>> expectedZones;
    if (vc.eastZoneSquares)
        expectedZones.push_back(
            {g.fieldRight - vc.eastZoneSquares * sq, g.fieldTop, g.fieldRight, g.fieldBottom});
    if (vc.westZoneSquares)
        expectedZones.push_back(
            {g.fieldLeft, g.fieldTop, g.fieldLeft + vc.westZoneSquares * sq, g.fieldBottom});
    std::vector<std::array<int, 4>> gotZones;
    for (const auto& z : zones) gotZones.push_back({z.x1, z.y1, z.x2, z.y2});
    EXPECT_EQ(gotZones, expectedZones);

    // Scrimmage line.
    const int xs = g.fieldLeft + vc.xsHalfSquares * sq / 2;
    EXPECT_EQ(scrimmageLineX(), xs);
    const auto scrim = callsOf(calls, Op::Line, g.colourScrimmageLine);
    ASSERT_EQ(scrim.size(), 1u);
    EXPECT_EQ(scrim[0].x1, xs);
    EXPECT_EQ(scrim[0].x2, xs);
    // The line starts half its own width below the field's top edge; the goal and first-down lines
    // do the same.
    EXPECT_EQ(scrim[0].y1, g.fieldTop + g.scrimmageLineWidth / 2);
    EXPECT_EQ(scrim[0].y2, g.fieldBottom);
    EXPECT_EQ(scrim[0].lineWidth, g.scrimmageLineWidth);

    // First-down line: a yard short of the line to gain, pushed forward by the man's radius
    // and half its width; not drawn beyond the goal line.
    const auto first = callsOf(calls, Op::Line, g.colourFirstDownLine);
    if (vc.firstDownDrawn) {
        ASSERT_EQ(first.size(), 1u);
        const int w1 = g.firstDownLineWidth;
        // Yards are signed, so heading west the difference is negative and the line falls to the
        // left: from 80 to 70 it is −10·sq/2.
        const int yardX = xs + (vc.firstDownLine - vc.scrimLine) * sq / 2;
        // Heading east from 20 to 30 on the large screen, the yard lies at 640 + 320 = 960. One
        // yard back is 928, and the man's radius of 21 brings it to 949 plus half the line width.
        const int expected =
            vc.east ? yardX - sq / 2 + w1 / 2 + g.manRadius : yardX + sq / 2 - w1 / 2 - g.manRadius;
        EXPECT_EQ(first[0].x1, expected);
        EXPECT_EQ(first[0].y1, g.fieldTop + w1 / 2);
        EXPECT_EQ(first[0].y2, g.fieldBottom);
        EXPECT_EQ(first[0].lineWidth, w1);
    } else {
        EXPECT_TRUE(first.empty());
    }

    // Markers at the top (with their shadows) in order west to east, at their yard's column.
    std::vector<std::string> labels;
    for (const auto& t : callsOf(calls, Op::Text, g.colourMarkerText)) {
        // Only the top row has this baseline, so the bottom copy of each label is skipped and the
        // list holds each marker once.
        if (t.y1 != g.fieldTop + g.markerFontHeight + 2) continue;
        labels.push_back(t.text);
        EXPECT_TRUE(t.font.bold);
        EXPECT_EQ(t.font.height, g.markerFontHeight);
        EXPECT_EQ(t.font.width, g.markerFontWidth);
    }
    EXPECT_EQ(labels, vc.markers);
    const auto markerTexts = callsOf(calls, Op::Text, g.colourMarkerText);
    EXPECT_EQ(markerTexts.size(), 2 * vc.markers.size());  // top and bottom
    for (std::size_t i = 0; i < markerTexts.size(); ++i) {
        // Top and bottom of each marker in turn, 10 yards apart, left of the yard's column.
        const int yard = vc.firstMarkerYard + 10 * static_cast<int>(i / 2);
        // With the west edge at 66, yard 70 is 4 yards in: 320 + 4·64/2 = 448 on the large screen.
        const int x = g.fieldLeft + (yard - vc.westEdge) * sq / 2;
        EXPECT_EQ(markerTexts[i].x1, x - g.markerFontWidth - 3) << yard;
    }

    // Goal lines.
    const auto goals = callsOf(calls, Op::Line, g.colourGoalLine);
    // Fatal, because the loop below uses one index for both lists.
    ASSERT_EQ(goals.size(), vc.goalLineYards.size());
    for (std::size_t i = 0; i < goals.size(); ++i) {
        EXPECT_EQ(goals[i].x1, g.fieldLeft + (vc.goalLineYards[i] - vc.westEdge) * sq / 2);
        EXPECT_EQ(goals[i].y1, g.fieldTop + g.goalLineWidth / 2);
        EXPECT_EQ(goals[i].lineWidth, g.goalLineWidth);
    }
}

// Combines 2 screens with 9 views into 18 tests.
INSTANTIATE_TEST_SUITE_P(Views, FieldViewTest,
                         ::testing::Combine(::testing::ValuesIn(SCREENS),
                                            ::testing::ValuesIn(VIEW_CASES)),
                         [](const auto& info) {
                             const Screen& screen = std::get<0>(info.param);
                             const ViewCase& vc = std::get<1>(info.param);
                             // Test names may hold only letters, digits and underscores, so −4
                             // becomes "Minus4". The line to gain has to be in the name because
                             // two cases share 96 East and would otherwise clash.
                             const int fd = vc.firstDownLine;
                             return std::to_string(screen.w) + "x" + std::to_string(screen.h) +
                                    "_scrim" + std::to_string(vc.scrimLine) +
                                    (vc.east ? "East" : "West") + "_firstDown" +
                                    (fd < 0 ? "Minus" + std::to_string(-fd) : std::to_string(fd));
                         });

TEST(FieldView, GoalLineAt96EastStandsFifteenSquaresIn) {
    auto& hp = freshGame(1920, 1080);
    lineUp(96, true, 106);
    drawFieldPass(hp.canvas());
    const auto goals = callsOf(hp.canvas().calls, Op::Line, GLOBAL.colourGoalLine);
    ASSERT_EQ(goals.size(), 1u);
    // The goal line is yard 100 and the view starts at 70, so it is 30 yards or 15 squares in, at
    // 1280.
    EXPECT_EQ(goals[0].x1, 320 + 15 * 64);
    // " G" written left of the goal line at the top: lx − 2 = x − markerFontWidth − 3.
    const auto g = textsOf(callsOf(hp.canvas().calls, Op::Text, GLOBAL.colourMarkerText), " G");
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].x1, 1280 - 20 - 3);
    EXPECT_EQ(g[0].y1, 24 + 49 + 2);
    EXPECT_EQ(g[1].y1, 984 - 2);
    // Scrimmage line 13 columns from the west edge.
    EXPECT_EQ(scrimmageLineX(), 320 + 13 * 64);
}

TEST(FieldView, MarkerShadowsSitOnePixelRightAndBelow) {
    auto& hp = freshGame(1920, 1080);
    lineUp(20, true, 30);
    drawFieldPass(hp.canvas());
    const auto& calls = hp.canvas().calls;
    // The view starts at yard 10, so the "10" marker belongs to the field's left edge and its text
    // lies outside the field.
    const auto tens = textsOf(calls, "10");
    // Top black, top light, bottom black, bottom light (zone number 10 is drawn too).
    std::vector<DrawCall> marker;
    // The number of zone 10 has the same text, and only its font height tells it from the marker.
    for (const auto& t : tens)
        if (t.font.height == GLOBAL.markerFontHeight) marker.push_back(t);
    ASSERT_EQ(marker.size(), 4u);
    const int lx = 320 - 20 - 1;  // X(10) = fieldLeft; markerFontWidth = 20
    EXPECT_EQ(marker[0].colour, GLOBAL.colourBlack);
    EXPECT_EQ(std::tie(marker[0].x1, marker[0].y1), std::make_tuple(lx - 1, 24 + 49 + 3));
    EXPECT_EQ(marker[1].colour, GLOBAL.colourMarkerText);
    EXPECT_EQ(std::tie(marker[1].x1, marker[1].y1), std::make_tuple(lx - 2, 24 + 49 + 2));
    EXPECT_EQ(std::tie(marker[2].x1, marker[2].y1), std::make_tuple(lx - 1, 984 - 1));
    EXPECT_EQ(std::tie(marker[3].x1, marker[3].y1), std::make_tuple(lx - 2, 984 - 2));
}

// ---- grid and zones ----------------------------------------------------------------------

TEST(FieldView, GridHasInnerLinesOnlyAndThickZoneLines) {
    // The field is 20 squares by 15, so there are 19 inner columns and 14 inner rows of lines; the
    // outer edges get none.
    for (const Screen s : SCREENS) {
        auto& hp = freshGame(s.w, s.h);
        lineUp(20, true, 30);
        GLOBAL.onField.fill(false);  // the safety's spokes are black lines too
        drawFieldPass(hp.canvas());
        const Global& g = GLOBAL;
        const int sq = g.squareSize, zw = g.zoneLineWidth;
        // Sets leave the drawing order out of the comparison.
        std::set<std::array<int, 4>> grid, zone;
        for (const auto& l : callsOf(hp.canvas().calls, Op::Line, g.colourGridLine)) {
            EXPECT_EQ(l.lineWidth, 1);
            grid.insert({l.x1, l.y1, l.x2, l.y2});
        }
        for (const auto& l : callsOf(hp.canvas().calls, Op::Line, g.colourZoneLine)) {
            EXPECT_EQ(l.lineWidth, zw);
            zone.insert({l.x1, l.y1, l.x2, l.y2});
        }
        std::set<std::array<int, 4>> expectedGrid, expectedZone;
        for (int i = 1; i <= 14; ++i) {
            const int y = g.fieldTop + i * sq;
            expectedGrid.insert({g.fieldLeft, y, g.fieldRight, y});
            // Every fifth line also separates zones and is drawn again, thicker, over the grid
            // line. That gives 2 horizontal and 3 vertical zone lines and so 12 zones of 5 by 5
            // squares.
            if (i % 5 == 0)
                expectedZone.insert({g.fieldLeft + zw / 2, y, g.fieldRight - zw / 2, y});
        }
        for (int j = 1; j <= 19; ++j) {
            const int x = g.fieldLeft + j * sq;
            expectedGrid.insert({x, g.fieldTop, x, g.fieldBottom});
            // Upright zone lines are shortened by half their width at the top only, level ones at
            // both ends.
            if (j % 5 == 0) expectedZone.insert({x, g.fieldTop + zw / 2, x, g.fieldBottom});
        }
        EXPECT_EQ(grid, expectedGrid) << s.w;
        EXPECT_EQ(zone, expectedZone) << s.w;
    }
}

TEST(FieldView, ZoneNumbersOnTheScreenGrid) {
    auto& hp = freshGame(1920, 1080);
    lineUp(20, true, 30);
    drawFieldPass(hp.canvas());
    const Global& g = GLOBAL;
    // sq 64, zone font 59 x 25: one-digit numbers start 2.265625 squares into their zone,
    // two-digit ones 1.953125; baselines 2.5 squares + 29.5 pixels below the zone's top.
    struct Expect {
        std::string n;
        int x, y;
    };
    // Zones are numbered down each column of three, then eastward. Zone 1 starts at 320 + 145 =
    // 465 and zone 10 at 1280 + 125 = 1405; the first baseline is 24 + 160 + 29.5, cut to 213.
    const Expect expected[] = {{"1", 465, 213},   {"2", 465, 533},   {"3", 465, 853},
                               {"4", 785, 213},   {"6", 785, 853},   {"9", 1105, 853},
                               {"10", 1405, 213}, {"11", 1405, 533}, {"12", 1405, 853}};
    for (const auto& e : expected) {
        std::vector<DrawCall> zone;
        for (const auto& t : textsOf(hp.canvas().calls, e.n))
            if (t.font.height == g.zoneFontHeight) zone.push_back(t);
        ASSERT_EQ(zone.size(), 2u) << e.n;
        EXPECT_EQ(zone[0].colour, g.colourBlack);
        // The black copy comes first, one pixel right of and below the shaded one, so the shaded
        // number lies on top. Both start 3 or 4 pixels right of the tabled position.
        EXPECT_EQ(std::tie(zone[0].x1, zone[0].y1), std::make_tuple(e.x + 4, e.y + 1)) << e.n;
        EXPECT_EQ(zone[1].colour, g.colourZoneShade);
        EXPECT_EQ(std::tie(zone[1].x1, zone[1].y1), std::make_tuple(e.x + 3, e.y)) << e.n;
        EXPECT_TRUE(zone[1].font.bold);
        EXPECT_EQ(zone[1].font.face, "arial");
    }
}

// For a shaded zone the column and row count zones from 1. Cases without shading hold 0 there, and
// the test returns before using them.
struct ZoneShadeCase {
    bool pass, anyZone;
    int zone;
    bool shaded;
    int zoneCol, zoneRow;
};

class ZoneShadeTest : public ::testing::TestWithParam<ZoneShadeCase> {};

TEST_P(ZoneShadeTest, OnlyTheCalledZoneWhileThePassIsThrown) {
    const ZoneShadeCase zc = GetParam();
    auto& hp = freshGame(1024, 768);
    lineUp(40, true, 50);
    GLOBAL.pass = zc.pass;
    GLOBAL.anyZonePass = zc.anyZone;
    GLOBAL.passZone = zc.zone;
    drawFieldPass(hp.canvas());
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    std::vector<DrawCall> shades;
    for (const auto& f : callsOf(hp.canvas().calls, Op::FillRect, g.colourZoneShade))
        if (f.x2 - f.x1 == 5 * sq) shades.push_back(f);
    if (!zc.shaded) {
        EXPECT_TRUE(shades.empty());
        return;
    }
    ASSERT_EQ(shades.size(), 1u);
    // Zone 10 is column 4, row 1: with squares of 44 its left edge is 72 + 15·44 = 732 and its top
    // is the field's top, 17.
    const int x = g.fieldLeft + 5 * (zc.zoneCol - 1) * sq;
    const int y = g.fieldTop + 5 * (zc.zoneRow - 1) * sq;
    EXPECT_EQ(std::tie(shades[0].x1, shades[0].y1, shades[0].x2, shades[0].y2),
              std::make_tuple(x, y, x + 5 * sq, y + 5 * sq));
}

// The last three cases each break one condition: no pass, a pass to any zone, and no zone called.
INSTANTIATE_TEST_SUITE_P(Zones, ZoneShadeTest,
                         ::testing::Values(ZoneShadeCase{true, false, 1, true, 1, 1},
                                           ZoneShadeCase{true, false, 5, true, 2, 2},
                                           ZoneShadeCase{true, false, 9, true, 3, 3},
                                           ZoneShadeCase{true, false, 10, true, 4, 1},
                                           ZoneShadeCase{true, false, 12, true, 4, 3},
                                           ZoneShadeCase{false, false, 7, false, 0, 0},
                                           ZoneShadeCase{true, true, 7, false, 0, 0},
                                           ZoneShadeCase{true, false, 0, false, 0, 0}),
                         [](const auto& info) {
                             const ZoneShadeCase& z = info.param;
                             return std::string(z.pass ? "pass" : "noPass") +
                                    (z.anyZone ? "AnyZone" : "") + "_zone" + std::to_string(z.zone);
                         });

// ---- boxes and the message line ------------------------------------------------------------

TEST(FieldView, PlayBoxNumberLeftAlignedInTwoCharacters) {
    // A one-digit number is followed by a blank to fill two characters; three digits are written
    // in full and make the text longer.
    const std::pair<int, std::string> cases[] = {
        {1, "Play 1 "}, {9, "Play 9 "}, {12, "Play 12"}, {123, "Play 123"}};
    for (const auto& [number, text] : cases) {
        auto& hp = freshGame(1920, 1080);
        lineUp(20, true, 30);
        GLOBAL.playNumber = number;
        drawFieldPass(hp.canvas());
        const Global& g = GLOBAL;
        const auto t = textsOf(hp.canvas().calls, text);
        ASSERT_EQ(t.size(), 1u) << text;
        EXPECT_EQ(std::tie(t[0].x1, t[0].y1), std::tie(g.playTextX, g.playTextY));
        EXPECT_EQ(t[0].colour, g.colourBlack);
        EXPECT_EQ(t[0].font.height, g.boxFontHeight);
        EXPECT_EQ(t[0].font.width, g.boxFontWidth);
        // Shadow then box.
        const auto& calls = hp.canvas().calls;
        // Shadow and box share their upper left corner, and the shadow reaches 2 pixels further
        // right and down.
        bool shadow = false, box = false;
        for (const auto& c : calls) {
            if (c.op != Op::FillRect || c.x1 != g.playBoxLeft || c.y1 != g.playBoxTop) continue;
            if (c.colour == g.colourBlack && c.x2 == g.playBoxRight + 2 &&
                c.y2 == g.playBoxBottom + 2)
                shadow = true;
            if (c.colour == g.colourZoneShade && c.x2 == g.playBoxRight && c.y2 == g.playBoxBottom)
                box = shadow;  // the box covers the shadow
        }
        EXPECT_TRUE(box) << text;
    }
}

TEST(FieldView, DownBoxCentredOnTheScrimmageLine) {
    const char* labels[] = {"1st Down", "2nd Down", "3rd Down", "4th Down"};
    for (const Screen s : SCREENS) {
        for (int down = 1; down <= 4; ++down) {
            auto& hp = freshGame(s.w, s.h);
            lineUp(80, false, 70);
            GLOBAL.down = down;
            drawFieldPass(hp.canvas());
            const Global& g = GLOBAL;
            // At 80 heading west the view starts at 50, so the scrimmage line is 30 yards or 15
            // squares in.
            const int xs = g.fieldLeft + 15 * g.squareSize;
            const auto t = textsOf(hp.canvas().calls, labels[down - 1]);
            ASSERT_EQ(t.size(), 1u);
            EXPECT_EQ(std::tie(t[0].x1, t[0].y1), std::make_tuple(xs - g.downTextDx, g.downTextY));
            const auto boxes = callsOf(hp.canvas().calls, Op::FillRect, g.colourDownBox);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(std::tie(boxes[0].x1, boxes[0].y1, boxes[0].x2, boxes[0].y2),
                      std::make_tuple(xs - g.downBoxHalfWidth, g.downBoxTop,
                                      xs + g.downBoxHalfWidth, g.downBoxBottom));
        }
    }
}

TEST(FieldView, DownOutsideOneToFourLeavesTheBoxEmpty) {
    auto& hp = freshGame(1920, 1080);
    lineUp(20, true, 30);
    GLOBAL.down = 0;
    drawFieldPass(hp.canvas());
    // Other texts are still drawn, so each one is searched for the word instead of expecting no
    // text at all.
    for (const auto& t : callsOf(hp.canvas().calls, Op::Text))
        EXPECT_EQ(t.text.find("Down"), std::string::npos);
    EXPECT_EQ(callsOf(hp.canvas().calls, Op::FillRect, GLOBAL.colourDownBox).size(), 1u);
}

TEST(FieldView, DoNotClickOnlyWhileThePlayIsActive) {
    for (const bool active : {false, true}) {
        auto& hp = freshGame(1920, 1080);
        lineUp(20, true, 30);
        GLOBAL.playActive = active;
        drawFieldPass(hp.canvas());
        const auto t = textsOf(hp.canvas().calls, "Do NOT Click Mouse Button");
        ASSERT_EQ(t.size(), active ? 1u : 0u);
        if (!active) continue;
        const Global& g = GLOBAL;
        EXPECT_EQ(std::tie(t[0].x1, t[0].y1), std::tie(g.messageX, g.messageY));
        EXPECT_EQ(t[0].colour, g.colourZoneLine);
        EXPECT_FALSE(t[0].font.bold);
        EXPECT_EQ(t[0].font.height, g.messageFontHeight);
        EXPECT_EQ(t[0].font.width, g.messageFontWidth);
    }
}

// ---- carrier area, ball and men ---------------------------------------------------------------

TEST(FieldView, CarrierAreaFollowsTheLineupOnlyBeforeTheSnap) {
    for (const bool active : {false, true}) {
        auto& hp = freshGame(1920, 1080);
        lineUp(40, true, 50);
        Global& g = GLOBAL;
        g.playActive = active;
        // The mark −7 shows whether the pass wrote the rectangle: still −7 means it was left
        // alone.
        g.carrierAreaLeft = g.carrierAreaTop = g.carrierAreaRight = g.carrierAreaBottom = -7;
        drawFieldPass(hp.canvas());
        int l, t, r, b;
        // Fills the four variables from the current lineup, giving the rectangle the pass should
        // have stored before the snap.
        BALLCARRIER_AREA(l, t, r, b);
        if (active)
            EXPECT_EQ(std::tie(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight,
                               g.carrierAreaBottom),
                      std::make_tuple(-7, -7, -7, -7));
        else
            EXPECT_EQ(std::tie(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight,
                               g.carrierAreaBottom),
                      std::tie(l, t, r, b));
    }
}

// Reads whatever the canvas holds now, so call it right after a pass. Only the fill is counted,
// which makes one ball one entry.
std::vector<DrawCall> balls() {
    auto& hp = static_cast<headless::HeadlessPlatform&>(platform());
    return callsOf(hp.canvas().calls, Op::FillEllipse, GLOBAL.colourBall);
}

TEST(FieldView, BallBeforeTheSnapSitsInTheForwardCornerOfTheCentreSquare) {
    for (const bool east : {true, false}) {
        for (const bool redOffense : {true, false}) {
            auto& hp = freshGame(1920, 1080);
            lineUp(40, east, east ? 50 : 30);
            Global& g = GLOBAL;
            // Set after lineUp, which always puts RED on offense.
            g.redOnOffense = redOffense;
            const int qb = redOffense ? 8 : 19;
            // The ball takes its row from position 8 of the side on offense. Moving only him to
            // row 6, away from the 10 that lineUp gave him, shows which man is followed.
            g.manRow[qb] = 6;
            drawFieldPass(hp.canvas());
            const auto b = balls();
            ASSERT_EQ(b.size(), 1u);
            const int h = ballHalfHeight(), sq = 64;
            const int col = g.scrimCol, row = 6;
            // The ball sits near the lower right corner heading east and the upper left heading
            // west. Whole offsets of 8 and 2 pixels are used here, so column 5, row 6 gives 5·64 +
            // 320 − 12 − 8 = 620 and 6·64 + 24 − 12 − 2 = 394. The carried ball in a man's glyph
            // uses 8.96 and 2.56 instead and can land a pixel away.
            if (east)
                EXPECT_EQ(std::tie(b[0].x1, b[0].y1),
                          std::make_tuple(col * sq + 320 - h - 8, row * sq + 24 - h - 2));
            else
                EXPECT_EQ(std::tie(b[0].x1, b[0].y1), std::make_tuple((col - 1) * sq + 320 + h + 8,
                                                                      (row - 1) * sq + 24 + h + 2));
            EXPECT_EQ(std::tie(b[0].x2, b[0].y2), std::make_tuple(ballHalfWidth(), h));
            // (0.707·64 − 21)/2 = 12.12
            EXPECT_EQ(h, 12);
            EXPECT_EQ(ballHalfWidth(), 15);
            const auto outline = callsOf(hp.canvas().calls, Op::OutlineEllipse, g.colourBlack);
            // Round glyphs of the men also record ellipse outlines, so the ball's own is looked up
            // by its centre and size.
            EXPECT_TRUE(std::any_of(outline.begin(), outline.end(), [&](const DrawCall& o) {
                return o.x1 == b[0].x1 && o.y1 == b[0].y1 && o.x2 == ballHalfWidth() && o.y2 == h &&
                       o.lineWidth == 1;
            }));
        }
    }
}

TEST(FieldView, NoBallInMotionUntilTheCarrierIsRevealed) {
    auto& hp = freshGame(1920, 1080);
    lineUp(40, true, 50);
    Global& g = GLOBAL;
    g.playActive = true;
    // Man 9 has the ball but is not revealed, so neither his glyph nor the field may show it.
    g.manWithBall = 9;
    drawFieldPass(hp.canvas());
    EXPECT_TRUE(balls().empty());

    // The ball in the air is not shown either.
    hp.canvas().clear();
    // With 0 no man has the ball.
    g.manWithBall = 0;
    drawFieldPass(hp.canvas());
    EXPECT_TRUE(balls().empty());

    // A loose ball once revealed: at its own square.
    hp.canvas().clear();
    g.carrierRevealed = true;
    g.ballCol = 12;
    g.ballRow = 3;
    drawFieldPass(hp.canvas());
    const auto b = balls();
    ASSERT_EQ(b.size(), 1u);
    const int h = ballHalfHeight();
    // Uses the ball's own column and row, not the lineup: 12·64 + 320 − 12 − 8 = 1068 and 3·64 +
    // 24 − 12 − 2 = 202.
    EXPECT_EQ(std::tie(b[0].x1, b[0].y1),
              std::make_tuple(12 * 64 + 320 - h - 8, 3 * 64 + 24 - h - 2));
}

TEST(FieldView, MenOffTheFieldAreNotDrawn) {
    auto& hp = freshGame(1920, 1080);
    lineUp(40, true, 50);
    Global& g = GLOBAL;
    for (int i = 1; i <= MEN; ++i) g.onField[i] = (i == 3 || i == 19);
    drawFieldPass(hp.canvas());
    std::vector<std::string> labels;
    // Black is also used for the box text and the shadows of numbers. The men's labels are told
    // apart by their font height, INT(0.82·21) = 17.
    for (const auto& t : callsOf(hp.canvas().calls, Op::Text, g.colourBlack))
        if (t.font.height == static_cast<int>(0.82 * g.manRadius)) labels.push_back(t.text);
    // Man 3 is RED's G1, man 19 YELLOW's L2 (RED has the ball); nothing else.
    EXPECT_EQ(labels, (std::vector<std::string>{"G1", "L2"}));
}

TEST(FieldView, MenAreDrawnLastInNumberOrder) {
    auto& hp = freshGame(1920, 1080);
    lineUp(40, true, 50);
    drawFieldPass(hp.canvas());
    const Global& g = GLOBAL;
    const int labelHeight = static_cast<int>(0.82 * g.manRadius);
    std::vector<std::string> labels;
    for (const auto& t : callsOf(hp.canvas().calls, Op::Text))
        if (t.font.height == labelHeight) labels.push_back(t.text);
    // RED's eleven come first with offense labels, then YELLOW's with defense labels, as men 1 to
    // 22 are drawn in number order.
    const std::vector<std::string> expected{"T1", "T2", "G1", "G2", "G3", "TE", "SE", "Q",
                                            "F",  "H",  "T",  "T1", "T2", "G1", "G2", "G3",
                                            "L1", "B1", "L2", "L3", "B2", "S"};
    EXPECT_EQ(labels, expected);
    // Nothing after the last label: the men cover everything else.
    EXPECT_EQ(hp.canvas().calls.back().op, Op::Text);
    // Man 22 is YELLOW's position 11, and the label is the last call of his glyph.
    EXPECT_EQ(hp.canvas().calls.back().text, "S");
}

// ---- replay --------------------------------------------------------------------------------

TEST(FieldView, ReplayOfAPlayNotShownDrawsNothing) {
    auto& hp = freshGame(1920, 1080);
    lineUp(40, true, 50);
    Global& g = GLOBAL;
    g.replayMode = true;
    g.replayVisible = false;
    // Marks the carrier area again: a hidden replay must leave it alone as well as draw nothing.
    g.carrierAreaLeft = -7;
    drawFieldPass(hp.canvas());
    EXPECT_TRUE(hp.canvas().calls.empty());
    EXPECT_EQ(g.carrierAreaLeft, -7);

    // Changing just this flag brings the drawing back, so it alone held the first pass off.
    g.replayVisible = true;
    drawFieldPass(hp.canvas());
    EXPECT_FALSE(hp.canvas().calls.empty());
}

TEST(FieldView, ReplayedMoveDrawsMenAndLooseBallBetweenTheirSquares) {
    auto& hp = freshGame(1920, 1080);
    lineUp(40, true, 50);
    Global& g = GLOBAL;
    g.replayMode = g.replayVisible = true;
    g.playActive = true;
    g.carrierRevealed = true;
    g.manWithBall = 0;
    for (int i = 1; i <= MEN; ++i) {
        // Start and end squares are made equal for everyone, so only what is changed below can
        // move.
        g.shownManCol[i] = g.manCol[i];
        g.shownManRow[i] = g.manRow[i];
        // Leaving man 11 alone on the field makes "T" the text of exactly one call.
        g.onField[i] = (i == 11);
    }
    // Man 11 (spokes, label "T") runs from (4, 2) to (8, 6); the ball from (10, 10) to (13, 4).
    g.shownManCol[11] = 4;
    g.shownManRow[11] = 2;
    g.manCol[11] = 8;
    g.manRow[11] = 6;
    g.shownBallCol = 10;
    g.shownBallRow = 10;
    g.ballCol = 13;
    g.ballRow = 4;
    g.moveAnimating = true;
    g.moveFraction = 0.375;
    drawFieldPass(hp.canvas());

    const auto label = textsOf(hp.canvas().calls, "T");
    ASSERT_EQ(label.size(), 1u);
    // col 4 + 4 × 0.375 = 5.5, row 2 + 4 × 0.375 = 3.5: centre (320 + 5·64, 24 + 3·64).
    const int cx = 320 + 5 * 64, cy = 24 + 3 * 64;
    // These are −INT(0.66·7) = −4 and INT(0.59·17) = 10, the inner sizes being cut before they are
    // scaled. The label is expected at (636, 226).
    const int labelDx = -static_cast<int>(0.66 * static_cast<int>(0.36 * 21));
    const int labelDy = static_cast<int>(0.59 * static_cast<int>(0.82 * 21));
    EXPECT_EQ(std::tie(label[0].x1, label[0].y1), std::make_tuple(cx + labelDx, cy + labelDy));
    // col 10 + 3 × 0.375 = 11.125, row 10 − 6 × 0.375 = 7.75; truncated at the end.
    const auto b = balls();
    ASSERT_EQ(b.size(), 1u);
    const int h = ballHalfHeight();
    // 11.125·64 = 712, so the ball is expected at 712 + 320 − 12 − 8 = 1012 across and 496 + 24 −
    // 12 − 2 = 506 down.
    EXPECT_EQ(b[0].x1, static_cast<int>(11.125 * 64 + 320 - h - 8));
    EXPECT_EQ(b[0].y1, static_cast<int>(7.75 * 64 + 24 - h - 2));

    // At rest the same men and ball are drawn on their current squares.
    hp.canvas().clear();
    g.moveAnimating = false;
    drawFieldPass(hp.canvas());
    const auto rest = textsOf(hp.canvas().calls, "T");
    ASSERT_EQ(rest.size(), 1u);
    // The man is back on column 8, at 320 + 480 − 4 = 796, although his shown square still holds
    // 4.
    EXPECT_EQ(rest[0].x1, 320 + static_cast<int>(7.5 * 64) + labelDx);
    // at() throws on an empty list, so a missing ball fails the test instead of reading past the
    // end. Column 13 gives 832 + 320 − 12 − 8 = 1132.
    EXPECT_EQ(balls().at(0).x1, 13 * 64 + 320 - h - 8);
}

}  // namespace
}  // namespace tc::test
