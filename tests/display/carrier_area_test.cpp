/*
 * Checks the area behind the scrimmage line in which a man may take the ball. BALLCARRIER_AREA
 * turns the scrimmage column, the direction of attack and the row of the offense's quarterback
 * into a pixel rectangle; BALLCARRIER_ELIGIBLE_SQUARE then tests the centre of a man's square
 * against the rectangle stored in GLOBAL. The area must therefore be computed and stored before
 * any man is asked about. The tests compare it with a rule in squares, with exact pixels and with
 * edges set by hand.
 */
#include "display/carrier_area.h"

#include <gtest/gtest.h>

#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

struct AreaCase {
    int w, h;
    bool east, redOffense;
    int scrimCol, qbRow;
    int firstCol, lastCol;  // eligible columns
    int firstRow, lastRow;  // eligible rows
};

// The columns are the four behind the line: scrimCol − 4 to scrimCol − 1 going east, scrimCol + 1
// to scrimCol + 4 going west. The rows are qbRow − 2 to qbRow + 2, cut to 1..15. So column 6 east
// with row 8 gives columns 2..5 and rows 6..10, and row 14 gives 12..15.
const AreaCase AREA_CASES[] = {
    {1920, 1080, true, true, 6, 8, 2, 5, 6, 10},
    {1920, 1080, true, false, 14, 1, 10, 13, 1, 3},
    {1920, 1080, false, true, 15, 15, 16, 19, 13, 15},
    {1920, 1080, false, false, 11, 2, 12, 15, 1, 4},
    {1024, 768, true, true, 5, 14, 1, 4, 12, 15},
    {1024, 768, false, false, 16, 8, 17, 20, 6, 10},
    {1024, 768, true, false, 18, 1, 14, 17, 1, 3},
    {1024, 768, false, true, 6, 15, 7, 10, 13, 15},
};

class CarrierAreaTest : public ::testing::TestWithParam<AreaCase> {
protected:
    void SetUp() override {
        const AreaCase& a = GetParam();
        freshGame(a.w, a.h);
        Global& g = GLOBAL;
        g.offenseEastward = a.east;
        g.redOnOffense = a.redOffense;
        g.scrimCol = a.scrimCol;
        // Only the offense's quarterback counts; the other one stands elsewhere.
        g.manRow[a.redOffense ? 8 : 19] = a.qbRow;
        // Placed far enough away that reading the wrong quarterback gives other rows: for qbRow 8
        // he stands on 15, which would give 13..15 instead of 6..10.
        g.manRow[a.redOffense ? 19 : 8] = a.qbRow > 8 ? 1 : 15;
        // The results go straight into the globals that the eligibility check reads.
        BALLCARRIER_AREA(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight,
                         g.carrierAreaBottom);
    }
};

TEST_P(CarrierAreaTest, EveryFieldSquareAgainstTheBackfieldRule) {
    const AreaCase& a = GetParam();
    // A man of the side on offense; his position is overwritten for every square while the area
    // stays as SetUp computed it.
    const int back = a.redOffense ? 10 : 21;
    for (int col = 1; col <= 20; ++col) {
        for (int row = 1; row <= 15; ++row) {
            GLOBAL.manCol[back] = col;
            GLOBAL.manRow[back] = row;
            const bool inside =
                col >= a.firstCol && col <= a.lastCol && row >= a.firstRow && row <= a.lastRow;
            EXPECT_EQ(BALLCARRIER_ELIGIBLE_SQUARE(back), inside) << "col " << col << " row " << row;
        }
    }
}

TEST_P(CarrierAreaTest, RectangleInPixels) {
    const AreaCase& a = GetParam();
    const Global& g = GLOBAL;
    // The margin is 5% of a square, cut to whole pixels: 3 for sq 64.
    const int sq = g.squareSize, m = static_cast<int>(0.05 * sq);
    const int left =
        a.east ? g.fieldLeft + (a.scrimCol - 5) * sq + m : g.fieldLeft + a.scrimCol * sq + m;
    EXPECT_EQ(g.carrierAreaLeft, left);
    // left already holds the margin, so taking it off again puts the right edge exactly on a
    // column boundary: 387 + 256 − 3 = 640 for scrimCol 6 going east at sq 64.
    EXPECT_EQ(g.carrierAreaRight, left + 4 * sq - m);
    // Kept inside the field's rows.
    EXPECT_EQ(g.carrierAreaTop, g.fieldTop + (a.qbRow <= 2 ? 0 : (a.qbRow - 3) * sq) + m);
    EXPECT_EQ(g.carrierAreaBottom,
              a.qbRow >= 13 ? g.fieldTop + 15 * sq - m : g.fieldTop + (a.qbRow + 2) * sq - m);
}

INSTANTIATE_TEST_SUITE_P(Cases, CarrierAreaTest, ::testing::ValuesIn(AREA_CASES),
                         [](const auto& info) {
                             const AreaCase& a = info.param;
                             // Gives names such as 1920_east_red_scrimCol6_qbRow8. The height is
                             // not part of the name, so two cases differing only in height would
                             // clash, and test names must be unique.
                             return std::to_string(a.w) + (a.east ? "_east" : "_west") +
                                    (a.redOffense ? "_red" : "_yellow") + "_scrimCol" +
                                    std::to_string(a.scrimCol) + "_qbRow" + std::to_string(a.qbRow);
                         });

TEST(CarrierArea, QuarterbackOnTheTopOrBottomRowLimitsTheRows) {
    freshGame(1920, 1080);
    Global& g = GLOBAL;
    g.offenseEastward = true;
    g.redOnOffense = true;
    g.scrimCol = 6;
    int l, t, r, b;
    g.manRow[8] = 1;
    BALLCARRIER_AREA(l, t, r, b);
    EXPECT_EQ(t, 24 + 3);           // fieldTop + INT(3.2)
    EXPECT_EQ(b, 24 + 3 * 64 - 3);  // rows 1..3
    g.manRow[8] = 15;
    BALLCARRIER_AREA(l, t, r, b);
    EXPECT_EQ(t, 24 + 12 * 64 + 3);  // rows 13..15
    EXPECT_EQ(b, 24 + 15 * 64 - 3);
    EXPECT_EQ(l, 320 + 1 * 64 + 3);  // columns 2..5
    EXPECT_EQ(r, 320 + 5 * 64);
}

TEST(CarrierArea, EdgesAreInclusive) {
    freshGame(1920, 1080);
    Global& g = GLOBAL;
    g.manCol[9] = 4;
    g.manRow[9] = 7;
    // The centre of column 4, row 7: 320 + 224 = 544 and 24 + 416 = 440. The bounds below are set
    // around this point without BALLCARRIER_AREA.
    const int x = 320 + static_cast<int>(3.5 * 64), y = 24 + static_cast<int>(6.5 * 64);
    struct Bounds {
        int l, t, r, b;
        bool eligible;
    };
    const Bounds cases[] = {
        {x, y, x, y, true},            // a single pixel on the centre
        {x + 1, y, x + 10, y, false},  // left edge one pixel past it
        {x - 10, y, x - 1, y, false},  // right edge one pixel short
        {x, y + 1, x, y + 10, false}, {x, y - 10, x, y - 1, false},
    };
    for (const auto& c : cases) {
        g.carrierAreaLeft = c.l;
        g.carrierAreaTop = c.t;
        g.carrierAreaRight = c.r;
        g.carrierAreaBottom = c.b;
        EXPECT_EQ(BALLCARRIER_ELIGIBLE_SQUARE(9), c.eligible) << c.l << "," << c.t;
    }
}

TEST(CarrierArea, NoManIsNeverEligible) {
    freshGame(1920, 1080);
    Global& g = GLOBAL;
    // An area larger than the screen, so only the man's number can be the reason for a refusal.
    g.carrierAreaLeft = g.carrierAreaTop = -100000;
    g.carrierAreaRight = g.carrierAreaBottom = 100000;
    EXPECT_FALSE(BALLCARRIER_ELIGIBLE_SQUARE(0));
    // The men are numbered 1 to 22, so 0 and 23 are the nearest numbers outside on either side.
    EXPECT_FALSE(BALLCARRIER_ELIGIBLE_SQUARE(23));
    g.manCol[20] = 3;
    g.manRow[20] = 3;
    // A real man passes with the same bounds, which shows that the refusals above did not come
    // from the area.
    EXPECT_TRUE(BALLCARRIER_ELIGIBLE_SQUARE(20));
}

}  // namespace
}  // namespace tc::test
