// The field window: one full-screen window kept for the game, its graphics region, and the
// control bar that waits for exactly one event.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/qt/qt_platform.h"
#include "qt_test_util.h"

namespace tc::qt {
namespace {

using test::click;
using test::findButton;
using test::findText;
using test::press;

const Rgb kBlack{0, 0, 0};
const Rgb kGrass{130, 187, 116};
// The tests take this as the border between the two parts of the window: the region fills y 0 to
// 399 and the bar area is expected to start at y 400.
const int kRegionHeight = 400;

// The callback may be left out. A button without one still ends the wait when clicked, just as if
// its callback had returned true; several tests lean on that with "EXIT", "First" and "Go".
Item button(const std::string& label, std::function<bool()> cb = nullptr) {
    Item i;
    i.kind = Item::Kind::Button;
    i.text = label;
    i.callback = std::move(cb);
    return i;
}
// Sets nothing but the kind. Layout items such as PageBreak and NewLine go on the bar like this,
// while the caller fills in the text, colour or variable pointer for the others.
Item kind(Item::Kind k) {
    Item i;
    i.kind = k;
    return i;
}

// Each test gets its own platform, so fieldWindow() is null until the test opens the window.
class qtField : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, and also for the test that never opens a window, so closing
    // has to be possible when there is none.
    ~qtField() override { platform.closeFieldWindow(); }

    // Waits on the bar; `drive` acts on the shown window. Every bar carries a "Stop" button,
    // pressed after `drive`: it ends a wait that the test's own actions did not end (a bar
    // whose wait is over ignores it, so `stops` counts only those).
    void wait(std::vector<Item> bar, std::function<bool(int, int, int)> onMouse,
              std::function<void(QWidget*)> drive) {
        // The bar was passed by value, so the extra button does not reach the caller's list.
        // Returning true is what ends the wait.
        bar.push_back(button("Stop", [this] {
            ++stops;
            return true;
        }));
        // Reset here so that the check below is about this wait alone, even when a test waits
        // twice. The stops count is not reset and adds up over the whole test.
        shown = 0;
        // Must be set before fieldEvent, which does not return until the wait is over. The handler
        // stays installed afterwards, so it holds its own copy of drive; the rest of what it uses
        // are members of the fixture.
        platform.onWindowShown = [&, drive](QWidget* w) {
            ++shown;
            drive(w);
            // A failed ASSERT inside drive returns from drive only, so this click still happens
            // and the test fails instead of hanging.
            if (QPushButton* stop = findButton(w, "Stop")) click(stop);
        };
        platform.fieldEvent(bar, onMouse);
        // The handler runs once per wait, although the window is usually open already by then.
        EXPECT_EQ(shown, 1);
    }

    QtPlatform platform;
    int shown = 0;
    int stops = 0;
};

TEST_F(qtField, OpensFullScreenWithTheRegionOnTop) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    FieldWindow* w = platform.fieldWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->size(), QSize(platform.screenWidth(), platform.screenHeight()));
    EXPECT_EQ(w->region()->geometry(), QRect(0, 0, platform.screenWidth(), kRegionHeight));
    EXPECT_EQ(w->barArea()->geometry().top(), kRegionHeight);
    QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::black));
    // The first pixel lies in the region and this one in the bar area, so the background has to
    // cover both.
    EXPECT_EQ(shot.pixelColor(5, platform.screenHeight() - 5), QColor(Qt::black));
}

TEST_F(qtField, DrawingOnTheCanvasShowsInTheRegion) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    Canvas& c = platform.fieldCanvas();
    // Both corners belong to the rectangle: x 100 to 199 is painted, and x 200 is the first column
    // still black.
    c.fillRect(100, 50, 199, 149, kGrass);
    c.makeVisible();
    QImage shot = platform.fieldWindow()->region()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 50), toQColor(kGrass));
    EXPECT_EQ(shot.pixelColor(199, 149), toQColor(kGrass));
    EXPECT_EQ(shot.pixelColor(200, 149), QColor(Qt::black));
}

TEST_F(qtField, OpeningAgainKeepsTheWindowAndRepaintsTheBackground) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    FieldWindow* first = platform.fieldWindow();
    platform.fieldCanvas().fillRect(0, 0, 50, 50, kGrass);
    // The second opening has to wipe the green square, which covers the pixel (10, 10), and to
    // recolour the bar area as well, checked 3 pixels above the bottom edge.
    platform.openFieldWindow(kRegionHeight, Rgb{20, 30, 40});
    EXPECT_EQ(platform.fieldWindow(), first);
    EXPECT_TRUE(first->isVisible());
    QImage shot = first->grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 10), QColor(20, 30, 40));
    EXPECT_EQ(shot.pixelColor(10, platform.screenHeight() - 3), QColor(20, 30, 40));
}

TEST_F(qtField, OpeningWithAnotherRegionHeightResizesTheRegion) {
    // Starts with a region as tall as the screen, leaving no height for the bar, so the second
    // opening has to shrink the region and move the bar area up.
    platform.openFieldWindow(platform.screenHeight(), kBlack);
    platform.openFieldWindow(kRegionHeight, kBlack);
    EXPECT_EQ(platform.fieldWindow()->region()->height(), kRegionHeight);
    EXPECT_EQ(platform.fieldWindow()->barArea()->geometry().top(), kRegionHeight);
}

TEST_F(qtField, ClosingHidesItAndDrawingAfterwardsIsHarmless) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    platform.closeFieldWindow();
    // Closing only hides the window: fieldWindow() still returns it, and the canvas can still be
    // drawn on.
    EXPECT_FALSE(platform.fieldWindow()->isVisible());
    Canvas& c = platform.fieldCanvas();
    // Reaches far below the 400 rows of the region, so the drawing has to be clipped.
    c.fillRect(0, 0, 5000, 5000, kGrass);
    c.text(10, 10, "late", FontSpec{}, kGrass);
    c.makeVisible();
    platform.openFieldWindow(kRegionHeight, kBlack);
    EXPECT_TRUE(platform.fieldWindow()->isVisible());
}

TEST_F(qtField, CanvasBeforeTheWindowFirstOpensIsHarmless) {
    Canvas& c = platform.fieldCanvas();
    c.fillRect(0, 0, 10, 10, kGrass);
    c.line(0, 0, 10, 10, 2, kGrass);
    c.makeVisible();
    // Drawing must not create the window as a side effect. Text can be measured without one all
    // the same.
    EXPECT_EQ(platform.fieldWindow(), nullptr);
    EXPECT_GT(c.textWidth("abc", FontSpec{}), 0);
}

TEST_F(qtField, ReturnsAfterOneBarButton) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    int pressed = 0, mice = 0;
    wait(
        {kind(Item::Kind::PageBreak), kind(Item::Kind::NewLine), kind(Item::Kind::Centre),
         button("Line Up For Next Play",
                [&] {
                    ++pressed;
                    return true;
                })},
        [&](int, int, int) {
            ++mice;
            return true;
        },
        [&](QWidget* w) {
            EXPECT_EQ(w, platform.fieldWindow());
            QPushButton* b = findButton(w, "Line Up For Next Play");
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(b->isVisible());
            // The bar stands below the region.
            EXPECT_GE(b->mapTo(w, QPoint(0, 0)).y(), kRegionHeight);
            click(b);
        });
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(mice, 0);
    EXPECT_EQ(stops, 0);
}

TEST_F(qtField, ReturnsAfterOneClickOnTheRegion) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    std::vector<std::tuple<int, int, int>> clicks;
    wait(
        {button("EXIT")},
        [&](int x, int y, int b) {
            clicks.emplace_back(x, y, b);
            return true;
        },
        [&](QWidget* w) {
            // The position is handed on in the region's own coordinates, and the right button
            // arrives as 2.
            press(platform.fieldWindow()->region(), QPoint(321, 87), Qt::RightButton);
            // The wait is over: a second press in the same burst is not handed on.
            press(platform.fieldWindow()->region(), QPoint(5, 5), Qt::LeftButton);
            (void)w;
        });
    // An ASSERT, because the next line reads the first element.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_tuple(321, 87, 2));
    EXPECT_EQ(stops, 0);
}

TEST_F(qtField, ClickThatOnMouseRejectsKeepsWaiting) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    std::vector<std::tuple<int, int, int>> clicks;
    int pressed = 0;
    wait(
        {button("Click When Done",
                [&] {
                    ++pressed;
                    return true;
                })},
        [&](int x, int y, int b) {
            clicks.emplace_back(x, y, b);
            return false;  // a click beside the field: nothing to do
        },
        [&](QWidget* w) {
            press(platform.fieldWindow()->region(), QPoint(3, 4), Qt::LeftButton);
            // The rejected click must leave the bar working, so this button can still end the
            // wait.
            click(findButton(w, "Click When Done"));
        });
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(pressed, 1);
}

TEST_F(qtField, ButtonWhoseCallbackKeepsTheBarOpen) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    int rules = 0, exits = 0;
    wait({button("RULES",
                 [&] {
                     ++rules;
                     return false;
                 }),
          button("EXIT")},
         nullptr, [&](QWidget* w) {
             click(findButton(w, "RULES"));
             click(findButton(w, "RULES"));
             click(findButton(w, "EXIT"));
             // Counts that drive got to its end, as EXIT has no callback to count in. That EXIT
             // ended the wait shows in stops staying 0.
             ++exits;
         });
    EXPECT_EQ(rules, 2);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(stops, 0);
}

TEST_F(qtField, GreyedBarButtonCannotEndTheWait) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    bool greyed = true;
    int thrown = 0;
    Item throwPass = button("Throw Pass", [&] {
        ++thrown;
        return true;
    });
    // The item keeps a pointer to the flag, so the flag must outlive the wait.
    throwPass.greyed = &greyed;
    wait({throwPass}, nullptr, [&](QWidget* w) {
        QPushButton* b = findButton(w, "Throw Pass");
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isEnabled());
        click(b);
    });
    EXPECT_EQ(thrown, 0);
    EXPECT_EQ(stops, 1);  // ended by the test's own Stop button
}

TEST_F(qtField, EachWaitShowsOnlyItsOwnBar) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    wait({button("First")}, nullptr, [&](QWidget* w) { click(findButton(w, "First")); });
    bool oldGone = false;
    wait({button("Second")}, nullptr, [&](QWidget* w) {
        // Looked up while the second bar is up: the first bar's buttons must be gone by the time
        // the handler runs.
        oldGone = findButton(w, "First") == nullptr;
        click(findButton(w, "Second"));
    });
    EXPECT_TRUE(oldGone);
}

TEST_F(qtField, BarShowsTextAndReadOnlyNumber) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    int remaining = 5;
    // A colour item draws nothing itself; it sets the colour of the text that follows it.
    Item colour = kind(Item::Kind::TextColour);
    colour.colour = {200, 0, 0};
    Item prompt = kind(Item::Kind::Text);
    prompt.text = "RED Team's Turn:   ";
    // Left at the default for readOnly, which makes the field read-only. The number shown is read
    // through the pointer, here 5.
    Item field = kind(Item::Kind::IntField);
    field.intVar = &remaining;
    field.width = 1;
    wait({colour, prompt, field, button("EXIT")}, nullptr, [&](QWidget* w) {
        TextRun* t = findText(w, "RED Team's Turn:   ");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->colour(), QColor(200, 0, 0));
        auto* number = w->findChild<QLineEdit*>();
        ASSERT_NE(number, nullptr);
        EXPECT_TRUE(number->isReadOnly());
        EXPECT_EQ(number->text(), QStringLiteral("5"));
        click(findButton(w, "EXIT"));
    });
}

TEST_F(qtField, FieldEventOpensAClosedWindow) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    platform.closeFieldWindow();
    bool visible = false;
    wait({button("Go")}, nullptr, [&](QWidget* w) {
        // Noted during the wait, since fieldEvent itself has to bring the hidden window back
        // without another openFieldWindow.
        visible = w->isVisible();
        click(findButton(w, "Go"));
    });
    EXPECT_TRUE(visible);
}

TEST_F(qtField, PressAfterTheWaitIsIgnored) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    int mice = 0;
    wait(
        {button("Go")},
        [&](int, int, int) {
            ++mice;
            return true;
        },
        [&](QWidget* w) { click(findButton(w, "Go")); });
    // The handler given to the finished wait would count this press if it were still connected.
    press(platform.fieldWindow()->region(), QPoint(10, 10), Qt::LeftButton);
    EXPECT_EQ(mice, 0);
}

TEST_F(qtField, ModalWindowDuringTheGameStandsOverTheField) {
    platform.openFieldWindow(kRegionHeight, kBlack);
    Window w;
    w.items = {button("OK")};
    QWidget* parent = nullptr;
    // The same hook serves modal windows. The parent is noted while the dialog is up, and clicking
    // OK lets showModal return.
    platform.onWindowShown = [&](QWidget* dlg) {
        parent = dlg->parentWidget();
        click(findButton(dlg, "OK"));
    };
    platform.showModal(w);
    EXPECT_EQ(parent, platform.fieldWindow());
}

}  // namespace
}  // namespace tc::qt
