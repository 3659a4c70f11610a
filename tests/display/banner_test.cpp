/*
 * Shows result banners through RESULT_BANNER and checks the box, the text, the pause and the trace
 * that come out of it. The text loses its trailing blanks first; what remains is measured,
 * centred, drawn and kept in GLOBAL.lastBannerText. During a replay that stored text decides
 * whether a banner equal to the previous one is shown again, while in live play repeats are shown.
 * The banner face is a setting that outlives a single call, so the fixtures put it back to arial.
 */
#include "display/banner.h"

#include <gtest/gtest.h>

#include "display/draw_helpers.h"
#include "display/messages.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

class BannerTest : public ::testing::Test {
protected:
    // Set before each test as well as after it, because the tests compare whole fonts including
    // the face, and another test may have left a different one.
    void SetUp() override { setBannerFace("arial"); }
    void TearDown() override { setBannerFace("arial"); }
};

TEST_F(BannerTest, BoxAndTextCentredAtTheBottomOfTheField) {
    struct Case {
        int w, h;
        std::string text;
    };
    const Case cases[] = {
        {1920, 1080, "Missed Tackle"},
        {1024, 768, "Pass Complete"},
        // 41 characters with trailing blanks: measured and centred without them.
        {1920, 1080, "TOUCHDOWN !                              "},
    };
    for (const auto& c : cases) {
        auto& hp = freshGame(c.w, c.h);
        const Global& g = GLOBAL;
        RESULT_BANNER(c.text, 1.0);
        const auto& calls = hp.canvas().calls;
        ASSERT_EQ(calls.size(), 3u);
        // Cuts after the last character that is not a blank: "TOUCHDOWN !" ends at index 10, so 11
        // characters stay.
        const std::string t = c.text.substr(0, c.text.find_last_not_of(' ') + 1);
        const int sq = g.squareSize;
        const FontSpec font{"arial", static_cast<int>(0.5 * sq), static_cast<int>(0.18 * sq), false,
                            false};
        // Measured with the trimmed text and the very font expected in the call; blanks or another
        // font would shift both the text and the box.
        const int w = hp.canvas().textWidth(t, font);
        // The field is 20 squares wide and 15 high, so 10 squares give the middle; the baseline
        // sits a quarter square above the bottom edge.
        const int xc = g.fieldLeft + 10 * sq;
        const int yb = g.fieldTop + 15 * sq - sq / 4;

        EXPECT_EQ(calls[0].op, Op::FillRect);
        EXPECT_EQ(calls[0].colour, g.colourBannerBox);
        // The box runs from its lower edge up to its upper one, so y1 is greater than y2. It
        // reaches 10 pixels past the text on each side, 8 below the baseline and 7 above the font
        // height. An odd width is halved downwards: 143 gives 71 on both sides.
        EXPECT_EQ(std::tie(calls[0].x1, calls[0].y1, calls[0].x2, calls[0].y2),
                  std::make_tuple(xc - w / 2 - 10, yb + 8, xc + w / 2 + 10,
                                  yb - static_cast<int>(0.5 * sq) - 7));
        EXPECT_EQ(calls[1].op, Op::Text);
        EXPECT_EQ(calls[1].text, t);
        EXPECT_EQ(calls[1].colour, g.colourWhite);
        EXPECT_EQ(calls[1].font, font);
        EXPECT_EQ(std::tie(calls[1].x1, calls[1].y1), std::make_tuple(xc - w / 2, yb));
        // Making the canvas visible has to come last, after box and text are on it.
        EXPECT_EQ(calls[2].op, Op::Visible);
        EXPECT_EQ(g.lastBannerText, t);
    }
}

TEST_F(BannerTest, GeometryOn1920) {
    auto& hp = freshGame(1920, 1080);
    RESULT_BANNER("Missed Tackle", 1.0);
    const auto& calls = hp.canvas().calls;
    ASSERT_GE(calls.size(), 2u);
    // Font 32 x 11; centre 960, baseline 24 + 960 − 16 = 968.
    const int w = hp.canvas().textWidth("Missed Tackle", calls[1].font);
    EXPECT_EQ(calls[1].font.height, 32);
    EXPECT_EQ(calls[1].font.width, 11);
    EXPECT_EQ(std::tie(calls[1].x1, calls[1].y1), std::make_tuple(960 - w / 2, 968));
    // 968 + 8 = 976 below, and 968 − 32 − 7 = 929 above.
    EXPECT_EQ(std::tie(calls[0].y1, calls[0].y2), std::make_tuple(976, 929));
}

TEST_F(BannerTest, FaceChosenByTheCaller) {
    auto& hp = freshGame(1920, 1080);
    setBannerFace("verdana");
    RESULT_BANNER("Offense Ready", 2.0);
    // at(0) throws when the text was not drawn, so a missing banner fails the test instead of
    // reading past the end.
    EXPECT_EQ(textsOf(hp.canvas().calls, "Offense Ready").at(0).font.face, "verdana");
    setBannerFace("arial");
    RESULT_BANNER("Dead Ball", 1.0);
    EXPECT_EQ(textsOf(hp.canvas().calls, "Dead Ball").at(0).font.face, "arial");
}

// Texts are passed in order to RESULT_BANNER; shown lists the ones that must reach the canvas,
// already without trailing blanks.
struct RepeatCase {
    bool replay;
    std::vector<std::string> texts;
    std::vector<std::string> shown;
};

class BannerRepeatTest : public ::testing::TestWithParam<RepeatCase> {
protected:
    void TearDown() override { setBannerFace("arial"); }
};

TEST_P(BannerRepeatTest, ReplayShowsTheSameTextOnlyOnceInARow) {
    const RepeatCase rc = GetParam();
    auto& hp = freshGame(1920, 1080);
    GLOBAL.replayMode = rc.replay;
    GLOBAL.replayVisible = rc.replay;
    for (const auto& t : rc.texts) RESULT_BANNER(t, 2.0);
    std::vector<std::string> shown;
    for (const auto& c : callsOf(hp.canvas().calls, Op::Text)) shown.push_back(c.text);
    EXPECT_EQ(shown, rc.shown);
    // The stored text is the last one given, trimmed, even if it was not drawn. For a text of
    // blanks only, find_last_not_of returns npos, npos + 1 wraps to 0, and the result is empty.
    EXPECT_EQ(GLOBAL.lastBannerText,
              rc.texts.back().substr(0, rc.texts.back().find_last_not_of(' ') + 1));
}

// Looked up by the index of the case, so a case added or moved below needs the same change here.
// Test names may hold only letters, digits and underscores.
const char* const REPEAT_NAMES[] = {"replaySame", "replaySameWithBlanks", "replayOtherBetween",
                                    "liveSame", "replayFirstEmpty"};

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerRepeatTest,
    ::testing::Values(
        RepeatCase{true, {"Offense Ready", "Offense Ready"}, {"Offense Ready"}},
        RepeatCase{true, {"Offense Ready", "Offense Ready   "}, {"Offense Ready"}},
        RepeatCase{true,
                   {"Offense Ready", "Defense Adjusts", "Offense Ready"},
                   {"Offense Ready", "Defense Adjusts", "Offense Ready"}},
        RepeatCase{false, {"Offense Ready", "Offense Ready"}, {"Offense Ready", "Offense Ready"}},
        // The first banner of a replay is always shown, even an empty one.
        RepeatCase{true, {"   "}, {""}}),
    [](const auto& info) { return std::string(REPEAT_NAMES[info.index]); });

// A pause needs both flags. A replay whose play is not shown, and live play, go on without
// waiting.
TEST_F(BannerTest, ReplayHoldsTheBannerOnlyWhenThePlayIsShown) {
    struct Case {
        bool replay, visible;
        bool waits;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, false, false}};
    for (const auto& c : cases) {
        auto& hp = freshGame(1920, 1080);
        GLOBAL.replayMode = c.replay;
        GLOBAL.replayVisible = c.visible;
        RESULT_BANNER("Fumble !", 2.0);
        if (c.waits)
            EXPECT_EQ(hp.pauses, std::vector<double>{2.0});
        else
            EXPECT_TRUE(hp.pauses.empty());
    }
}

TEST_F(BannerTest, TracedOnceWhenShown) {
    auto& hp = freshGame(1920, 1080);
    GLOBAL.replayMode = true;
    // The second call repeats the text during a replay, so it must add nothing to the transcript
    // either.
    RESULT_BANNER("Incomplete Pass", 1.0);
    RESULT_BANNER("Incomplete Pass", 1.0);
    int lines = 0;
    for (const auto& l : hp.transcript)
        if (l.find("Incomplete Pass") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace tc::test
