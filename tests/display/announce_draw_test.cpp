/*
 * Draws the coin-toss text and the title region onto a canvas that records its calls, then
 * compares those calls with positions worked out by hand or from the screen size. A case starts
 * with freshGame for one screen size, puts the values the drawing depends on into GLOBAL, draws,
 * and reads the calls in the order they were made. The last test brings its own small canvas
 * instead, because it has to decide whether the picture with the texts is reported as present.
 */
#include "display/announce_draw.h"

#include <gtest/gtest.h>

#include "display/draw_helpers.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

// One expected text call. The font is left out because it follows from the position in the list:
// entry 0 is the headline, the rest are body lines.
struct Line {
    std::string text;
    int x, y;
    Rgb colour;
};

// 1920 x 1080, sq 64: headline 46 x 16 with gap 20, body 32 x 12 with gap 6;
// x = 960 − 160 = 800, y = 540 − 2·66 = 408.
std::vector<Line> expectedOn1920(bool redOffense, bool east) {
    const Global& g = GLOBAL;
    const Rgb red = g.colourRed, yellow = g.colourYellow, grass = g.colourGrass,
              grey = g.colourLightGrey;
    // Entries stand in drawing order, since the test compares them by index. The headline takes 46
    // + 20 = 66 pixels, from 408 to 474; each body line takes 32 + 6 = 38, giving 512 and 550.
    std::vector<Line> lines{{"Coin Toss Result:", 800, 408, grey}};
    if (redOffense) {
        lines.push_back({"RED Team", 800, 474, red});
        // The second text on a row starts a fixed number of body widths after 800: 12 behind RED
        // (x = 944) and 17 behind the longer YELLOW (x = 1004). It does not depend on a measured
        // text width.
        lines.push_back({"Has The Ball", 800 + 12 * 12, 474, grass});
    } else {
        lines.push_back({"YELLOW Team", 800, 474, yellow});
        lines.push_back({"Has The Ball", 800 + 17 * 12, 474, grass});
    }
    lines.push_back({"On Their 20 Yard Line.", 800, 512, grass});
    lines.push_back({"First Down!", 800, 550, grass});
    if (redOffense) {
        // 550 + 2 · 38 = 626, so one blank body line separates the offense from the defense.
        lines.push_back({"YELLOW Team", 800, 626, yellow});
        lines.push_back({"Will Defend", 800 + 17 * 12, 626, grass});
    } else {
        lines.push_back({"RED Team", 800, 626, red});
        lines.push_back({"Will Defend", 800 + 12 * 12, 626, grass});
    }
    lines.push_back({east ? "The EAST Goal." : "The WEST Goal.", 800, 664, grass});
    // 664 + 3 · 38 = 778 leaves two blank lines. The closing pair starts ten body widths (120
    // pixels) left of the other lines, and its second line is indented by 13 widths to 836.
    lines.push_back({"The First Team to Score a Touchdown or Safety", 680, 778, grey});
    lines.push_back({"IS THE WINNER !", 680 + 13 * 12, 816, grey});
    return lines;
}

TEST(CoinTossText, LinesPositionsAndColoursOn1920) {
    for (const bool redOffense : {true, false}) {
        for (const bool east : {true, false}) {
            auto& hp = freshGame(1920, 1080);
            // Both flags must be set before the draw, because they select the team order, the
            // colours and the goal named.
            GLOBAL.redOnOffense = redOffense;
            GLOBAL.offenseEastward = east;
            drawCoinTossText(hp.canvas());
            const auto expected = expectedOn1920(redOffense, east);
            const auto& calls = hp.canvas().calls;
            // Stops the test on a wrong count, because the loop below uses an index into calls to
            // read expected as well.
            ASSERT_EQ(calls.size(), expected.size());
            for (std::size_t i = 0; i < calls.size(); ++i) {
                SCOPED_TRACE(expected[i].text);
                EXPECT_EQ(calls[i].op, Op::Text);
                EXPECT_EQ(calls[i].text, expected[i].text);
                EXPECT_EQ(std::tie(calls[i].x1, calls[i].y1),
                          std::tie(expected[i].x, expected[i].y));
                EXPECT_EQ(calls[i].colour, expected[i].colour);
                EXPECT_EQ(calls[i].font.face, "arial");
                const bool headline = i == 0;
                EXPECT_EQ(calls[i].font.height, headline ? 46 : 32);
                EXPECT_EQ(calls[i].font.width, headline ? 16 : 12);
            }
        }
    }
}

TEST(CoinTossText, HeadlineStartsTwoHeadlineLinesAboveTheCentre) {
    for (const auto& [w, h] :
         {std::pair{1024, 768}, std::pair{1280, 1024}, std::pair{2560, 1440}}) {
        auto& hp = freshGame(w, h);
        drawCoinTossText(hp.canvas());
        const int sq = GLOBAL.squareSize;
        // Each size is cut to a whole number before the next is derived from it. With sq 64: 46.72
        // gives 46, then 0.36 · 46 = 16.56 gives 16 and 0.44 · 46 = 20.24 gives 20. Multiplying
        // the factors first could differ by a pixel.
        const int hA = static_cast<int>(0.73 * sq);
        const int wA = static_cast<int>(0.36 * hA), gA = static_cast<int>(0.44 * hA);
        const auto& first = hp.canvas().calls.at(0);
        EXPECT_EQ(first.text, "Coin Toss Result:");
        EXPECT_EQ(std::tie(first.x1, first.y1),
                  std::make_tuple(w / 2 - 10 * wA, h / 2 - 2 * (gA + hA)));
    }
}

TEST(TitleRegion, ImageAndTextsOn1920) {
    auto& hp = freshGame(1920, 1080);
    GLOBAL.versionText = "Version 3.0  ";
    drawTitleRegion(hp.canvas());
    const Global& g = GLOBAL;
    const auto& calls = hp.canvas().calls;
    // One fill, one image and four texts. The exact count also keeps calls[i + 2] in range in the
    // loop below, where the offset skips the fill and the image.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].op, Op::FillRect);
    EXPECT_EQ(calls[0].colour, g.colourBlack);
    // The black area ends at 0.85 · 1080 = 918, so the lowest 162 pixel rows are not filled.
    EXPECT_EQ(std::tie(calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2),
              std::make_tuple(0, 0, 1920, 918));
    EXPECT_EQ(calls[1].op, Op::Image);
    EXPECT_EQ(calls[1].text, "IW_IMAGE");
    // The art is taken as 709 x 534: (1920 − 709) / 2 = 605 after truncation, and (1080 − 534) / 2
    // = 273.
    EXPECT_EQ(std::tie(calls[1].x1, calls[1].y1), std::make_tuple(605, 273));

    struct Expect {
        std::string text;
        int x, y;
        FontSpec font;
        Rgb colour;
    };
    // The positions are absolute but move with the art's corner at 605, 273. The slogan, for
    // example, lies 35 right and 517 down from it, the same offsets the next test uses on other
    // screens.
    const Expect texts[] = {
        {"Based on the Action, Breaks, and", 966, 545, {"arial", 20, 9, false, true}, g.colourGold},
        {"Strategy of American Football", 980, 562, {"arial", 20, 9, false, true}, g.colourGold},
        {"SPEED  POWER  DECEPTION  FORMATION",
         640,
         790,
         {"arial", 26, 13, true, true},
         g.colourGrass},
        {"Version 3.0  ", 1030, 598, {"arial", 21, 9, true, true}, g.colourBrick},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& c = calls[i + 2];
        SCOPED_TRACE(texts[i].text);
        EXPECT_EQ(c.op, Op::Text);
        EXPECT_EQ(c.text, texts[i].text);
        EXPECT_EQ(std::tie(c.x1, c.y1), std::tie(texts[i].x, texts[i].y));
        EXPECT_EQ(c.font, texts[i].font);
        EXPECT_EQ(c.colour, texts[i].colour);
    }
}

TEST(TitleRegion, ImageCentredOnOtherScreens) {
    // 1366 leaves an odd horizontal remainder and 769 an odd vertical one, so truncation is
    // covered on both axes: 657 / 2 = 328 and 235 / 2 = 117.
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1366, 768}, std::pair{1025, 769}}) {
        auto& hp = freshGame(w, h);
        drawTitleRegion(hp.canvas());
        const auto images = callsOf(hp.canvas().calls, Op::Image);
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(std::tie(images[0].x1, images[0].y1),
                  std::make_tuple((w - 709) / 2, (h - 534) / 2));
        EXPECT_EQ(hp.canvas().calls[0].y2, static_cast<int>(0.85 * h));
        // The slogan keeps its place on the art.
        const auto slogan = textsOf(hp.canvas().calls, "SPEED  POWER  DECEPTION  FORMATION");
        ASSERT_EQ(slogan.size(), 1u);
        EXPECT_EQ(std::tie(slogan[0].x1, slogan[0].y1),
                  std::make_tuple((w - 709) / 2 + 35, (h - 534) / 2 + 517));
    }
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// A canvas that has the title art with its texts (as the program has) and keeps what it is
// asked to draw.
struct ArtCanvas : Canvas {
    bool hasTitle = true;
    std::vector<std::string> images;
    int texts = 0, fills = 0;
    void fillRect(int, int, int, int, Rgb) override { ++fills; }
    void outlineRect(int, int, int, int, Rgb) override {}
    void fillEllipse(int, int, int, int, Rgb) override {}
    void outlineEllipse(int, int, int, int, Rgb) override {}
    void setLineWidth(int) override {}
    void line(int, int, int, int, int, Rgb) override {}
    void text(int, int, const std::string&, const FontSpec&, Rgb) override { ++texts; }
    // Zero is enough here, since the test counts calls and does not look at positions.
    int textWidth(const std::string&, const FontSpec&) override { return 0; }
    void image(const std::string& name, int, int) override { images.push_back(name); }
    // Only the picture with the texts can be reported as present; any other name gives false,
    // whatever hasTitle says.
    bool hasImage(const std::string& name) override { return hasTitle && name == TITLE_WITH_TEXTS; }
    void makeVisible() override {}
};

TEST(TitleRegion, TheArtWithItsTextsIsShownWhenThePlatformHasIt) {
    freshGame(1920, 1080);
    struct Case {
        bool hasTitle;
        std::string version;
        std::vector<std::string> images;
        int texts;
    };
    // With the picture and this version: one picture. Without the picture, or with another
    // version than the one drawn into it: the art and its four texts.
    for (const Case& c : {Case{true, VERSION_TEXT, {TITLE_WITH_TEXTS}, 0},
                          Case{false, VERSION_TEXT, {"IW_IMAGE"}, 4},
                          Case{true, "Version 9.9  ", {"IW_IMAGE"}, 4}}) {
        SCOPED_TRACE(c.version + (c.hasTitle ? " with the picture" : " without it"));
        GLOBAL.versionText = c.version;
        // A new canvas for each case starts the counters and the image list from empty.
        ArtCanvas canvas;
        canvas.hasTitle = c.hasTitle;
        drawTitleRegion(canvas);
        // The background is filled once whichever picture is chosen.
        EXPECT_EQ(canvas.fills, 1);
        EXPECT_EQ(canvas.images, c.images);
        EXPECT_EQ(canvas.texts, c.texts);
    }
}

}  // namespace
}  // namespace tc::test
