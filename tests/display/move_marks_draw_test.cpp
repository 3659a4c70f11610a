// The marks of where the selected man may go, as the field draws them: a dot on each empty
// square the rules let him reach, a frame inside a square an opponent holds, nothing beside
// the field, nothing with "Show Moves" off or in a replay; black and larger under High
// Contrast, a faint light tint otherwise.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "display/contrast.h"
#include "display/field_draw.h"
#include "draw_helpers.h"
#include "records/settings_file.h"
#include "rules/reach.h"
#include "state/global.h"
#include "state/lineup.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

using Square = std::pair<int, int>;  // column, row

class MoveMarksDrawn : public ::testing::Test {
protected:
    void TearDown() override {
        setShowMoves(true);
        setHighContrast(false);
    }

    // RED on offense from its 20, lined up; the offense lines up with a back selected.
    headless::HeadlessPlatform& lineup() {
        auto& p = freshGame();
        attackEast(20);
        ALIGN_TO_SCRIMLINE();
        GLOBAL.setOffense = true;
        GLOBAL.selectedMan = 10;  // H
        return p;
    }
    // The same men in RED's first turn, the tailback selected, a YELLOW man within his reach.
    headless::HeadlessPlatform& turn() {
        auto& p = lineup();
        Global& g = GLOBAL;
        g.setOffense = false;
        g.playActive = true;
        g.redToMove = g.offenseToMove = true;
        g.allotment = g.squaresRemaining = 6;
        g.selectedMan = 11;
        // Few men on the field: the tailback, his quarterback, and two YELLOW men.
        for (int i = 1; i <= MEN; ++i) g.onField[i] = g.onFieldPending[i] = false;
        placeMan(8, 2, 2);
        placeMan(19, 15, 2);
        placeMan(11, 3, 8);
        placeMan(22, 3, 5);  // three rows up: a tackle attempt away
        return p;
    }

    // The squares (of the field) where a mark of this kind was drawn.
    static std::set<Square> dots(const std::vector<DrawCall>& calls) {
        std::set<Square> s;
        for (const DrawCall& c : callsOf(calls, Op::FillEllipse, contrast::moveMark()))
            s.insert(squareAt(c.x1, c.y1));
        return s;
    }
    static std::set<Square> frames(const std::vector<DrawCall>& calls) {
        std::set<Square> s;
        for (const DrawCall& c : callsOf(calls, Op::OutlineRect, contrast::moveMark()))
            s.insert(squareAt((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2));
        return s;
    }
    static Square squareAt(int x, int y) {
        const Global& g = GLOBAL;
        return {(x - g.fieldLeft) / g.squareSize + 1, (y - g.fieldTop) / g.squareSize + 1};
    }
    // The squares of the field the rules give, split into empty ones and opponents' ones.
    static std::pair<std::set<Square>, std::set<Square>> expected() {
        const Global& g = GLOBAL;
        const Reach reach = reachOfSelectedMan(g);
        std::set<Square> empty, held;
        for (int row = 1; row <= 15; ++row)
            for (int col = 1; col <= 20; ++col) {
                if (!reach.has(col, row)) continue;
                bool man = false;
                for (int i = 1; i <= MEN; ++i)
                    if (g.onFieldPending[i] && g.manCol[i] == col && g.manRow[i] == row) man = true;
                (man ? held : empty).insert({col, row});
            }
        return {empty, held};
    }
    static std::vector<DrawCall> draw(headless::HeadlessPlatform& p) {
        p.canvas().clear();
        drawFieldPass(p.canvas());
        return p.canvas().calls;
    }
};

TEST_F(MoveMarksDrawn, InALineupOnEverySquareHeMayBePlacedOn) {
    auto& p = lineup();
    const auto [empty, held] = expected();
    ASSERT_GT(empty.size(), 10u);
    EXPECT_TRUE(held.empty());  // nobody is placed on another man
    const auto calls = draw(p);
    EXPECT_EQ(dots(calls), empty);
    EXPECT_TRUE(frames(calls).empty());
}

TEST_F(MoveMarksDrawn, InATurnDotsOnEmptySquaresAndAFrameAroundAnOpponent) {
    auto& p = turn();
    const auto [empty, held] = expected();
    EXPECT_EQ(held, (std::set<Square>{{3, 5}}));
    // A speed-6 man in one straight segment: along his row and column and the diagonals.
    EXPECT_TRUE(empty.count({9, 8}));
    EXPECT_FALSE(empty.count({10, 8}));  // seven squares: beyond his speed
    EXPECT_TRUE(empty.count({6, 11}));   // a diagonal of three steps: six squares
    EXPECT_FALSE(empty.count({5, 9}));   // a knight's move is no straight segment
    const auto calls = draw(p);
    EXPECT_EQ(dots(calls), empty);
    EXPECT_EQ(frames(calls), held);
}

TEST_F(MoveMarksDrawn, NoneWithShowMovesOffOrInAReplay) {
    for (int c = 0; c < 2; ++c) {
        auto& p = turn();
        if (c == 0) setShowMoves(false);
        if (c == 1) {
            GLOBAL.replayMode = true;
            GLOBAL.replayVisible = true;
        }
        const auto calls = draw(p);
        EXPECT_TRUE(dots(calls).empty()) << c;
        EXPECT_TRUE(frames(calls).empty()) << c;
        setShowMoves(true);
    }
}

// Faint by default: lighter than the grass; under High Contrast black and larger, at least
// 4.5 : 1 to the grass.
TEST_F(MoveMarksDrawn, StrongerUnderHighContrast) {
    auto& p = turn();
    const auto faint = callsOf(draw(p), Op::FillEllipse, contrast::moveMark());
    ASSERT_FALSE(faint.empty());
    const Rgb tint = contrast::moveMark();
    const Rgb grass = GLOBAL.colourGrass;
    EXPECT_GT(tint.r + tint.g + tint.b, grass.r + grass.g + grass.b);
    setHighContrast(true);
    EXPECT_EQ(contrast::moveMark(), GLOBAL.colourBlack);
    const auto strong = callsOf(draw(p), Op::FillEllipse, contrast::moveMark());
    const DrawCall& first = faint.front();
    const auto same = std::find_if(strong.begin(), strong.end(), [&first](const DrawCall& c) {
        return c.x1 == first.x1 && c.y1 == first.y1;
    });
    ASSERT_NE(same, strong.end());
    EXPECT_GT(same->x2, first.x2);  // a larger dot on the same square
}

}  // namespace
}  // namespace tc::test
