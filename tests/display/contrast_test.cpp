// The high-contrast drawing: zone numbers, the ball, the selection mark and the labels on RED
// men at a contrast ratio of at least 4.5 : 1 against what lies behind them; off by default,
// when the field is drawn in the palette's colours.
#include <gtest/gtest.h>

#include <cmath>

#include "display/draw_helpers.h"
#include "display/field_draw.h"
#include "records/settings_file.h"
#include "state/global.h"
#include "state/lineup.h"
#include "state/men.h"
#include "support/test_support.h"

namespace tc {
namespace {

using test::callsOf;
using test::Op;

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(Rgb c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}
double ratio(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class HighContrast : public ::testing::TestWithParam<bool> {
protected:
    void TearDown() override { setHighContrast(false); }

    // A lineup with every kind of thing the setting changes on the field: the called zone
    // shaded, the selected man marked, the ball carried by a RED man and a loose one.
    std::vector<test::DrawCall> draw(bool on) {
        auto& p = test::freshGame();
        setHighContrast(on);
        Global& g = GLOBAL;
        test::attackEast(6);  // the West end zone is in view
        g.down = 1;
        g.firstDownLine = 16;
        g.playNumber = 4;
        ALIGN_TO_SCRIMLINE();
        g.playActive = true;
        g.pass = true;
        g.passZone = 8;
        g.carrierRevealed = true;
        g.manWithBall = 8;
        g.selectedMan = 4;
        g.rightClick = true;
        g.blockPower[3] = 2;   // a pale RED man
        g.blockPower[15] = 2;  // a pale YELLOW man
        drawFieldPass(p.canvas());
        auto calls = p.canvas().calls;
        // and a loose ball
        p.canvas().clear();
        g.manWithBall = 0;
        g.ballCol = 10;
        g.ballRow = 7;
        drawFieldPass(p.canvas());
        calls.insert(calls.end(), p.canvas().calls.begin(), p.canvas().calls.end());
        return calls;
    }
};

TEST_P(HighContrast, EveryMarkStandsOutByAtLeastFourAndAHalfToOne) {
    const bool on = GetParam();
    const auto calls = draw(on);
    const Global& g = GLOBAL;
    const Rgb behindField[] = {g.colourGrass, g.colourEndZone, g.colourZoneShade};
    auto worst = [&](Rgb c, std::initializer_list<Rgb> behind) {
        double w = 1e9;
        for (Rgb b : behind) w = std::min(w, ratio(c, b));
        return w;
    };
    std::vector<Rgb> zoneInk, ballInk, selectionInk, redLabels, yellowLabels;
    const std::string labels[] = {"T1", "T2", "G1", "G2", "G3", "TE", "SE", "Q", "F", "H", "T",
                                  "L1", "B1", "L2", "L3", "B2", "S"};
    int zoneTexts = 0;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto& c = calls[i];
        if (c.op == Op::Text && c.font.height == g.zoneFontHeight) {
            // The figure is the second of its two texts, drawn over its shadow.
            if (++zoneTexts % 2 == 0) zoneInk.push_back(c.colour);
        }
        // The ball is the one ellipse that is not a circle.
        if (c.op == Op::FillEllipse && c.x2 != c.y2) ballInk.push_back(c.colour);
        if (c.op == Op::FillRect && c.x2 - c.x1 == g.squareSize - static_cast<int>(0.072 * g.squareSize))
            selectionInk.push_back(c.colour);
    }
    ASSERT_EQ(zoneInk.size(), 24u);  // twelve in each of the two pictures
    ASSERT_EQ(ballInk.size(), 2u);  // the carried ball and the loose one
    ASSERT_EQ(selectionInk.size(), 2u);  // one in each picture
    for (Rgb z : zoneInk) {
        if (on) EXPECT_GE(worst(z, {behindField[0], behindField[1], behindField[2]}), 4.5);
        else EXPECT_EQ(z, g.colourZoneShade);
    }
    for (Rgb b : ballInk) {
        if (on) EXPECT_GE(worst(b, {behindField[0], behindField[1]}), 4.5);
        else EXPECT_EQ(b, g.colourBall);
    }
    for (Rgb s : selectionInk) {
        if (on) EXPECT_GE(worst(s, {behindField[0], behindField[1]}), 4.5);
        else EXPECT_EQ(s, g.colourSelection);
    }
    // Labels: the text drawn last for each man, against his own colour (paler when half-blocked).
    const auto texts = callsOf(calls, Op::Text);
    int redSeen = 0, yellowSeen = 0;
    for (int man = 1; man <= 22; ++man) {
        const bool pale = GLOBAL.blockPower[man] != 0;
        const Rgb body = isRed(man) ? (pale ? g.colourRedPale : g.colourRed)
                                    : (pale ? g.colourYellowPale : g.colourYellow);
        for (const auto& t : texts) {
            if (t.font.height >= g.markerFontHeight) continue;
            const int cx = g.fieldLeft + (2 * g.manCol[man] - 1) * g.squareSize / 2;
            const int cy = g.fieldTop + (2 * g.manRow[man] - 1) * g.squareSize / 2;
            if (std::abs(t.x1 - cx) > g.squareSize / 2 || std::abs(t.y1 - cy) > g.squareSize / 2) continue;
            (isRed(man) ? redSeen : yellowSeen)++;
            if (on || !isRed(man)) EXPECT_GE(ratio(t.colour, body), 4.5) << "man " << man;
            else EXPECT_EQ(t.colour, g.colourBlack);
        }
    }
    EXPECT_GE(redSeen, 11);
    EXPECT_GE(yellowSeen, 11);
}

INSTANTIATE_TEST_SUITE_P(Setting, HighContrast, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace tc
