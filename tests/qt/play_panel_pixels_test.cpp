// The panel beside the field as the Qt program paints it, on the smallest screen it is made
// for (1366 × 768) and on a full-HD one: it fits in the strip right of the field, leaves every
// pixel of the field as it was, draws its newest sentence at the bottom, and keeps its rows
// inside its box however long the play's story grows.
#define QT_NO_KEYWORDS  // the headless platform behind freshGame has a method named emit
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "display/field_draw.h"
#include "display/play_panel.h"
#include "platform/qt/qt_canvas.h"
#include "state/global.h"
#include "state/lineup.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

using qt::toQColor;

PlayPanelText longStory(int events) {
    PlayPanelText t;
    t.earlier = {"Play 1. RED run by T: Gain of 10 yards. First down.",
                 "Play 2. RED pass to zone 8: Turnover on downs: YELLOW takes over at YELLOW 38."};
    t.current = {"Play 3. YELLOW ball, 1st and 10 at YELLOW 38.",
                 "YELLOW called a run by the halfback (H)."};
    for (int i = 0; i < events; ++i)
        t.current.push_back("RED L2 hits YELLOW H, who fumbles: the ball goes four rows left, at "
                            "YELLOW 40. Sentence " + std::to_string(i + 1) + ".");
    t.current.push_back("Gain of 2 yards.");
    return t;
}

class PlayPanelPixels : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    void SetUp() override {
        freshGame(GetParam().first, GetParam().second);
        attackEast(20);
        ALIGN_TO_SCRIMLINE();
        GLOBAL.down = 1;
        GLOBAL.firstDownLine = 30;
        GLOBAL.playNumber = 3;
    }
    void TearDown() override { setPlayPanelSource(nullptr); }

    static QImage render() {
        const Global& g = GLOBAL;
        QImage image(g.screenWidth, g.topMargin + 15 * g.squareSize, QImage::Format_RGB32);
        image.fill(toQColor(g.colourWindowBackground));
        qt::ImageCanvas canvas(&image);
        drawFieldPass(canvas);
        return image;
    }
};

TEST_P(PlayPanelPixels, FitsBesideTheFieldAndLeavesTheFieldAsItWas) {
    const Global& g = GLOBAL;
    const PlayPanelBox box = playPanelBox();
    ASSERT_TRUE(box.shown);
    EXPECT_GT(box.left, g.fieldRight);
    EXPECT_LT(box.right, g.screenWidth);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.bottom, g.topMargin + 15 * g.squareSize);  // inside the field's region

    const QImage without = render();
    setPlayPanelSource([] { return longStory(3); });
    const QImage with = render();
    int changed = 0, lowest = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++changed;
            lowest = std::max(lowest, y);
            ASSERT_TRUE(x >= box.left && x <= box.right && y >= box.top && y <= box.bottom)
                << "the panel drew at " << x << "," << y;
        }
    EXPECT_GT(changed, 500);  // the text is there
    // The story's rows fill the box from the top; the newest is the lowest.
    EXPECT_GT(lowest, box.top + (box.bottom - box.top) / 3);
}

TEST_P(PlayPanelPixels, ALongStoryKeepsItsNewestRowsInsideTheBox) {
    const PlayPanelBox box = playPanelBox();
    QImage scratch(10, 10, QImage::Format_RGB32);
    qt::ImageCanvas canvas(&scratch);
    const PlayPanelText story = longStory(60);
    const std::vector<PlayPanelRow> rows = playPanelRows(story, box, canvas);
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(static_cast<int>(rows.size()) * box.lineHeight, box.bottom - box.top);
    EXPECT_EQ(rows.back().text, "Gain of 2 yards.");  // the newest stays, at the bottom
    EXPECT_FALSE(rows.front().earlier);                // the folded plays went first
    for (const PlayPanelRow& r : rows)
        EXPECT_LE(canvas.textWidth(r.text, box.font) + (r.opens ? 0 : box.indent),
                  box.right - box.left)
            << r.text;
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayPanelPixels,
                         ::testing::Values(std::pair{1366, 768}, std::pair{1920, 1080}));

// A screen of 4 : 3 leaves no strip wide enough: no panel, and nothing drawn beside the field.
TEST(PlayPanelOnANarrowScreen, IsNotShown) {
    freshGame(1024, 768);
    EXPECT_FALSE(playPanelBox().shown);
}

}  // namespace
}  // namespace tc::test
