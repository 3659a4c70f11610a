// The bar while the computer side acts: shown for a while, the person's clicks and greyed
// buttons end nothing, a button he may still use ends the wait at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "computer/computer.h"
#include "display/field.h"
#include "platform/qt/qt_platform.h"
#include "qt_test_util.h"
#include "state/global.h"

namespace tc::qt {
namespace {

using test::click;
using test::findButton;
using test::key;
using test::press;

Item button(const std::string& label, std::function<bool()> cb, const bool* greyed = nullptr) {
    Item i;
    i.kind = Item::Kind::Button;
    i.text = label;
    i.callback = std::move(cb);
    i.greyed = greyed;
    return i;
}

class qtComputerWait : public ::testing::Test {
protected:
    ~qtComputerWait() override { platform.closeFieldWindow(); }
    QtPlatform platform;
};

TEST_F(qtComputerWait, ClicksAndGreyedButtonsEndNothingAndTheWaitRunsOut) {
    platform.openFieldWindow(400, Rgb{0, 0, 0});
    static const bool greyed = true;
    int called = 0, mice = 0, shown = 0;
    platform.onWindowShown = [&](QWidget* w) {
        ++shown;
        press(platform.fieldWindow()->region(), QPoint(30, 40), Qt::LeftButton);
        if (QPushButton* q = findButton(w, "Q")) click(q);
    };
    const bool ended = platform.fieldEventFor(
        {button("Q", [&] { return ++called, true; }, &greyed)},
        [&](int, int, int) {
            ++mice;
            return false;  // the person's click is not his to make now
        },
        0.3);
    EXPECT_FALSE(ended);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(mice, 1);
}

TEST_F(qtComputerWait, ExitEndsTheWaitAtOnce) {
    platform.openFieldWindow(400, Rgb{0, 0, 0});
    int exits = 0;
    platform.onWindowShown = [&](QWidget* w) {
        if (QPushButton* b = findButton(w, "EXIT")) click(b);
    };
    const bool ended =
        platform.fieldEventFor({button("EXIT", [&] { return ++exits, true; })},
                               [](int, int, int) { return false; }, 30.0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(exits, 1);
}

TEST_F(qtComputerWait, NoPauseStillShowsTheBar) {
    platform.openFieldWindow(400, Rgb{0, 0, 0});
    int shown = 0;
    platform.onWindowShown = [&](QWidget*) { ++shown; };
    EXPECT_FALSE(platform.fieldEventFor({button("EXIT", [] { return true; })},
                                        [](int, int, int) { return false; }, 0.0));
    EXPECT_EQ(shown, 1);
}

// A bar whose time runs out while its button is held down stays until the button is let go:
// the click a person began is the bar's (a bar built anew every slice would lose it).
TEST_F(qtComputerWait, AButtonHeldDownWhenTheTimeIsUpKeepsTheBarForItsClick) {
    platform.openFieldWindow(400, Rgb{0, 0, 0});
    int left = 0;
    platform.onWindowShown = [&](QWidget* w) {
        QPushButton* b = findButton(w, "Leave the Game");
        if (!b) return;
        const QPoint at = b->rect().center();
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), QPointF(b->mapToGlobal(at)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(b, &down);
        // Let go well after the bar's time is up.
        QTimer::singleShot(400, b, [b, at] {
            QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), QPointF(b->mapToGlobal(at)), Qt::LeftButton,
                           Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(b, &up);
        });
    };
    const bool ended = platform.fieldEventFor({button("Leave the Game", [&] { return ++left, true; })},
                                              [](int, int, int) { return false; }, 0.1);
    EXPECT_TRUE(ended);
    EXPECT_EQ(left, 1);
}

// The computer plays both sides and a play has ended: Enter goes on from the result at once,
// before the computer would, and the computer takes no action there.
TEST(qtDemonstration, EnterGoesOnFromAPlaysResultAtOnce) {
    struct Watched : QtPlatform {
        std::vector<std::string> actions;
        void computerAction(const std::string& action) override { actions.push_back(action); }
    } platform;
    resetGlobal();
    setPlatform(&platform);
    Global& g = GLOBAL;
    g.redComputer = g.yellowComputer = true;
    g.movePause = 2.0;
    g.playActive = g.playOver = true;
    computer::installComputerSide();
    platform.openFieldWindow(400, Rgb{0, 0, 0});
    platform.onWindowShown = [](QWidget* w) {
        key(w, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    };
    bool replay = false, lineUp = false;
    std::vector<Item> bar = {button("Instant Replay", [&] { return replay = true; }),
                             button("Line Up For Next Play", [&] { return lineUp = true; })};
    bar.back().isDefault = true;
    const bool taken = fieldPlayer(bar, [](int, int, int) { return false; });
    platform.closeFieldWindow();
    fieldPlayer = nullptr;
    setPlatform(nullptr);
    resetGlobal();
    EXPECT_TRUE(taken);
    EXPECT_TRUE(lineUp);
    EXPECT_FALSE(replay);
    EXPECT_TRUE(platform.actions.empty()) << "the computer pressed: " << platform.actions.front();
}

}  // namespace
}  // namespace tc::qt
