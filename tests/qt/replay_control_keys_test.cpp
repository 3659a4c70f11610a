// A shown replay's pauses read its keys under Qt: the control bar is up while the replay
// waits, Space pauses, Right steps, + and N work from the paused bar, and a pause nobody
// touches just runs out.
#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "display/replay_control.h"
#include "platform/qt/qt_platform.h"
#include "qt_test_util.h"
#include "state/global.h"

namespace tc::qt {
namespace {

using test::findButton;
using test::key;

class qtReplayControl : public ::testing::Test {
protected:
    qtReplayControl() {
        resetGlobal();
        setPlatform(&platform);
        Global& g = GLOBAL;
        g.replayMode = g.replayVisible = true;
        g.playNumber = 3;
        g.playsInGame = 9;
        resetReplayControl();
        platform.openFieldWindow(300, Rgb{0, 0, 0});
    }
    ~qtReplayControl() override {
        platform.onWindowShown = nullptr;
        platform.closeFieldWindow();
        resetGlobal();
    }
    // The buttons of the bar shown, and whether the progress line is on it.
    std::vector<std::string> barButtons() {
        std::vector<std::string> out;
        for (const char* label : {"Pause", "Resume", "Step", "Slower", "Faster", "Next Play"})
            if (findButton(platform.fieldWindow(), label)) out.push_back(label);
        return out;
    }
    QtPlatform platform;
};

TEST_F(qtReplayControl, SpacePausesRightStepsAndThePausedBarTakesItsKeys) {
    struct Step {
        int key;
        QString text;
        std::vector<std::string> barBefore;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Space, " ", {"Pause", "Step", "Slower", "Faster", "Next Play"}},
        {Qt::Key_Right, "", {"Resume", "Step", "Slower", "Faster", "Next Play"}},
    };
    std::size_t at = 0;
    bool progressShown = false;
    platform.onWindowShown = [&](QWidget* w) {
        ASSERT_LT(at, steps.size());
        EXPECT_EQ(barButtons(), steps[at].barBefore) << "bar " << at;
        for (auto* t : w->findChildren<TextRun*>())
            progressShown = progressShown || t->text().contains(QString::fromUtf8("play 3 of 9 \u00b7 lineup"));
        key(w, steps[at].key, Qt::NoModifier, steps[at].text);
        ++at;
    };
    replayWait(60.0);  // a minute unless a key ends it
    EXPECT_EQ(at, 2u);
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(replayControlState().stepping);
    EXPECT_FALSE(replayControlState().paused);

    // The step is over: paused again; + goes faster while paused, N skips the play.
    const std::vector<Step> paused = {
        {Qt::Key_Plus, "+", {"Resume", "Step", "Slower", "Faster", "Next Play"}},
        {Qt::Key_N, "n", {"Resume", "Step", "Slower", "Faster", "Next Play"}},
    };
    at = 0;
    platform.onWindowShown = [&](QWidget* w) {
        ASSERT_LT(at, paused.size());
        EXPECT_EQ(barButtons(), paused[at].barBefore) << "paused bar " << at;
        key(w, paused[at].key, Qt::NoModifier, paused[at].text);
        ++at;
    };
    replayActionShown();
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(replaySpeedText(), "2x");
    EXPECT_TRUE(replayControlState().skipping);
    EXPECT_TRUE(replayControlState().pauseAfterSkip);
}

TEST_F(qtReplayControl, TheBarsButtonsDoWhatTheirKeysDo) {
    int shown = 0;
    platform.onWindowShown = [&](QWidget* w) {
        ++shown;
        const char* label = shown == 1 ? "Slower" : shown == 2 ? "Pause" : "Resume";
        if (QPushButton* b = findButton(w, label)) test::click(b);
    };
    replayWait(60.0);  // Slower ends this pause; the next one is Pause, then Resume
    replayWait(60.0);
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(replaySpeedText(), "0.5x");
    EXPECT_FALSE(replayControlState().paused);
}

TEST_F(qtReplayControl, APauseNobodyTouchesRunsOut) {
    int shown = 0;
    platform.onWindowShown = [&](QWidget*) { ++shown; };
    replayWait(0.05);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(replaySpeedText(), "1x");
    EXPECT_FALSE(replayControlState().paused);
    EXPECT_FALSE(replayControlState().stepping);
}

}  // namespace
}  // namespace tc::qt
