// Modal windows built from their descriptions: every item kind, its binding to the game's
// variables, the layout rules, the window's style, and how a window closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <stdexcept>

#include "platform/qt/qt_platform.h"
#include "qt_test_util.h"

namespace tc::qt {
namespace {

using test::click;
using test::findButton;
using test::findText;
using test::key;
using test::press;
using test::typeOver;

// Sets only the kind and the text and leaves every other field at Item's default. The other
// builders below work the same way, so the tests also depend on those defaults.
Item text(const std::string& s) {
    Item i;
    i.kind = Item::Kind::Text;
    i.text = s;
    return i;
}
// Returns a bare item of the given kind. That is enough for layout items such as NewLine or Tab;
// for the bound kinds, the caller fills in the variables and sizes afterwards.
Item kind(Item::Kind k) {
    Item i;
    i.kind = k;
    return i;
}
// A font item affects the text items that follow it, until the next font item. The size is a
// factor on the application's standard font size, not a pixel count, and an empty face means the
// application's own face.
Item font(const std::string& face, double size, bool bold = false) {
    Item i;
    i.kind = Item::Kind::Font;
    i.text = face;
    i.size = size;
    i.bold = bold;
    return i;
}
Item colour(Rgb c) {
    Item i;
    i.kind = Item::Kind::TextColour;
    i.colour = c;
    return i;
}
// With no callback the button just closes the window. With one, the returned value decides: true
// closes the window, false keeps it open.
Item button(const std::string& label, std::function<bool()> cb = nullptr) {
    Item i;
    i.kind = Item::Kind::Button;
    i.text = label;
    i.callback = std::move(cb);
    return i;
}

// The two colours must differ from each other, because the pixel checks tell painted from
// unpainted places by comparing against them.
const Rgb kBackground{255, 200, 100};
const Rgb kRegionInk{0, 0, 255};

// The variables a window of every item kind is bound to, and what its callbacks saw.
struct Bound {
    // The starting value also serves as a search key: one test finds the editable integer field by
    // its text "3".
    int minimum = 3;
    int shown = 7;
    std::string name = "old name";
    // One row more than the list box is high (4 against 3), and each text begins with a blank, so
    // that trimming would be noticed.
    std::vector<std::string> rows{" first game", " second game", " third game", " fourth"};
    // Counted from 1, so 2 means the row with index 1. 0 means no selection, and a number beyond
    // the rows selects nothing either.
    int selection = 2;
    // 0 while no option is on, otherwise the option's place counted from 1: 1 is "Slow", 3 is
    // "Fast".
    int radio = 0;
    bool mute = true;
    bool greyed = true;
    int applied = 0;
    int greyedPressed = 0;
    int kept = 0;
    // One entry for each call of the region's onMouse: x, y and the button number, where 1 is the
    // left and 2 the right button.
    std::vector<std::tuple<int, int, int>> clicks;
    // The region's onMouse returns this, so setting it while the window is open makes the next
    // mouse press close it.
    bool closeOnClick = false;
};

// The window keeps pointers to the members of b, and its callbacks capture b by reference, so b
// must outlive every showing of the window. Many tests look items up by their label, type or
// starting value; a new item or a changed text here can alter what they find.
Window everyItem(Bound& b) {
    Window w;
    w.caption = "  Every Item";
    w.background = kBackground;
    auto& it = w.items;
    it.push_back(font("arial", 1.25, true));
    it.push_back(colour({160, 0, 0}));
    it.push_back(text("Heading"));
    it.push_back(kind(Item::Kind::NewLine));
    // Ends the heading's style. Without this item and the colour after it, all later text would
    // stay large, bold and red.
    it.push_back(font("", 1.0));
    it.push_back(colour({0, 0, 0}));
    it.push_back(text("Minimum "));
    Item minField = kind(Item::Kind::IntField);
    minField.intVar = &b.minimum;
    minField.readOnly = false;
    minField.width = 2;
    it.push_back(minField);
    it.push_back(kind(Item::Kind::Tab));
    it.push_back(text("Shown "));
    // readOnly is left unset on purpose here: the tests count on a field being read-only by
    // default, and this is the one read-only line edit in the window.
    Item shownField = kind(Item::Kind::IntField);
    shownField.intVar = &b.shown;
    shownField.width = 2;
    it.push_back(shownField);
    it.push_back(kind(Item::Kind::NewLine));
    it.push_back(text("Name: "));
    Item nameField = kind(Item::Kind::TextField);
    nameField.textVar = &b.name;
    nameField.readOnly = false;
    nameField.width = 20;
    it.push_back(nameField);
    it.push_back(kind(Item::Kind::NewLine));
    Item list = kind(Item::Kind::ListBox);
    list.rows = &b.rows;
    list.selection = &b.selection;
    list.width = 20;
    list.height = 3;
    it.push_back(list);
    it.push_back(kind(Item::Kind::NewLine));
    Item radio = kind(Item::Kind::RadioGroup);
    radio.options = {"Slow", "Moderate", "Fast"};
    radio.radioVar = &b.radio;
    it.push_back(radio);
    it.push_back(kind(Item::Kind::NewLine));
    Item toggle = kind(Item::Kind::Toggle);
    toggle.text = "Mute Sound Effects";
    toggle.toggleVar = &b.mute;
    it.push_back(toggle);
    it.push_back(kind(Item::Kind::NewLine));
    Item scroll = kind(Item::Kind::ScrollText);
    // Appending '\0' as a char puts a real NUL inside the std::string, so its length goes on past
    // the point where the shown text has to end. The doubled CR LF makes an empty third line.
    scroll.text = std::string("line one\r\nline two\r\n\r\nline four") + '\0' + "not shown";
    scroll.width = 30;
    scroll.height = 3;
    it.push_back(scroll);
    it.push_back(kind(Item::Kind::NewLine));
    Item image = kind(Item::Kind::Image);
    // Names a picture that cannot be found, so the item must add no widget to the window.
    image.text = "NO_SUCH_PICTURE";
    it.push_back(image);
    Item region = kind(Item::Kind::Graphics);
    region.regionWidth = 120;
    region.regionHeight = 60;
    // Both corners belong to the rectangle: x 10 to 29 and y 10 to 19, which is 20 by 10 pixels.
    // GraphicsRegionShowsWhatWasPainted probes exactly these edges.
    region.paint = [](Canvas& c) { c.fillRect(10, 10, 29, 19, kRegionInk); };
    // closeOnClick is read at the time of the press, not when the window is built, so a test can
    // change the answer between two presses.
    region.onMouse = [&b](int x, int y, int button) {
        b.clicks.emplace_back(x, y, button);
        return b.closeOnClick;
    };
    it.push_back(region);
    it.push_back(kind(Item::Kind::PageBreak));
    it.push_back(kind(Item::Kind::NewLine));
    // Centres the line of four buttons that follows. CentredLineIsCentred measures from "Apply" to
    // "Close", so these two must remain the first and the last on the line.
    it.push_back(kind(Item::Kind::Centre));
    Item apply = button("Apply", [&b] {
        ++b.applied;
        return true;
    });
    apply.colour = {130, 187, 116};
    apply.hasColour = true;
    it.push_back(apply);
    it.push_back(kind(Item::Kind::Tab));
    Item greyed = button("Greyed", [&b] {
        ++b.greyedPressed;
        return true;
    });
    // The button is given the address of the flag, so a test can switch it off in its Bound before
    // showing the window.
    greyed.greyed = &b.greyed;
    it.push_back(greyed);
    it.push_back(kind(Item::Kind::Tab));
    it.push_back(button("Keep", [&b] {
        ++b.kept;
        return false;
    }));
    it.push_back(button("Close"));
    return w;
}

// Gives every test its own QtPlatform. The platform calls onWindowShown while showModal is still
// running, and that is where a test acts on the open window. Checks placed after show() see the
// variables as they are once the window has closed.
class qtModal : public ::testing::Test {
protected:
    // Shows the window; `drive` looks at it and must close it. Should it fail to, the window
    // is closed with its close control so that the test goes on.
    void show(const Window& w, std::function<void(QDialog*)> drive) {
        // Reset on each call, because a test may show several windows in turn, as the list box
        // test with its loop does.
        shown = 0;
        // drive is copied into the hook, but the references it captured still belong to the
        // calling test, so the hook may only run while that test's locals exist.
        platform.onWindowShown = [&, drive](QWidget* widget) {
            ++shown;
            auto* dlg = qobject_cast<QDialog*>(widget);
            if (!dlg) {
                ADD_FAILURE() << "not a dialog";
                return;
            }
            drive(dlg);
            // An ASSERT inside drive returns from the lambda only, not from the test. The window
            // is then still open, and without this close showModal would go on waiting. The checks
            // after show() run in that case too.
            if (dlg->isVisible()) {
                ADD_FAILURE() << "window left open by the test";
                dlg->close();
            }
        };
        platform.showModal(w);
        // Exactly one window is expected, so a test whose callback opens a second window has to
        // install its own hook instead of using show().
        EXPECT_EQ(shown, 1);
    }

    QtPlatform platform;
    int shown = 0;
};

TEST_F(qtModal, BackgroundColourFillsTheWindow) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        QWidget* body = dlg->findChild<QWidget*>(QStringLiteral("body"));
        ASSERT_NE(body, nullptr);
        // The picture covers the whole dialog, while body->geometry() is relative to body's
        // parent. The points below match the picture only as long as body is a direct child of the
        // dialog.
        QImage shot = dlg->grab().toImage();
        // Below the last line and right of the centred buttons there is only background.
        QPoint corner = body->geometry().bottomRight() - QPoint(2, 2);
        EXPECT_EQ(shot.pixelColor(corner), toQColor(kBackground));
        QPoint topRight(body->geometry().right() - 2, body->geometry().top() + 2);
        EXPECT_EQ(shot.pixelColor(topRight), toQColor(kBackground));
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, ButtonWithCallbackRunsItAndCloses) {
    Bound b;
    // Starts as true, so that the final check also fails if the lambda returns early and never
    // records the real state.
    bool visibleAfterPress = true;
    show(everyItem(b), [&](QDialog* dlg) {
        QPushButton* apply = findButton(dlg, "Apply");
        ASSERT_NE(apply, nullptr);
        click(apply);
        // Must be read here, inside the lambda: after it returns, show() closes a window that was
        // left open, which would hide the failure.
        visibleAfterPress = dlg->isVisible();
    });
    EXPECT_EQ(b.applied, 1);
    EXPECT_FALSE(visibleAfterPress);
}

TEST_F(qtModal, ButtonsKeepTheirColour) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        QPushButton* apply = findButton(dlg, "Apply");
        ASSERT_NE(apply, nullptr);
        // The colour is looked up in the palette's Button role, not in a picture, since the style
        // may shade the button when drawing it.
        EXPECT_EQ(apply->palette().color(QPalette::Button), QColor(130, 187, 116));
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, GreyedButtonIsDisabledAndCannotBePressed) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        QPushButton* greyed = findButton(dlg, "Greyed");
        ASSERT_NE(greyed, nullptr);
        EXPECT_FALSE(greyed->isEnabled());
        // The callback would count the press and return true, which closes the window. An open
        // window and a count of 0 together show that it did not run.
        click(greyed);
        EXPECT_TRUE(dlg->isVisible());
        // The flag greys only the button it is bound to.
        EXPECT_TRUE(findButton(dlg, "Apply")->isEnabled());
        click(findButton(dlg, "Close"));
    });
    EXPECT_EQ(b.greyedPressed, 0);
}

TEST_F(qtModal, NotGreyedWhenTheFlagIsOff) {
    Bound b;
    b.greyed = false;
    show(everyItem(b), [&](QDialog* dlg) {
        QPushButton* greyed = findButton(dlg, "Greyed");
        ASSERT_NE(greyed, nullptr);
        EXPECT_TRUE(greyed->isEnabled());
        // No click on "Close" is needed: this callback returns true, so the press itself closes
        // the window.
        click(greyed);
    });
    EXPECT_EQ(b.greyedPressed, 1);
}

TEST_F(qtModal, CallbackReturningFalseKeepsTheWindowOpen) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        click(findButton(dlg, "Keep"));
        // The second press shows that the window still works after a callback has returned false,
        // not merely that it is still visible.
        click(findButton(dlg, "Keep"));
        EXPECT_TRUE(dlg->isVisible());
        click(findButton(dlg, "Close"));
    });
    EXPECT_EQ(b.kept, 2);
    EXPECT_EQ(b.applied, 0);
}

TEST_F(qtModal, ButtonWithoutCallbackJustCloses) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) { click(findButton(dlg, "Close")); });
    // The counters only ever go up, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(b.applied + b.kept + b.greyedPressed, 0);
}

TEST_F(qtModal, TypedFieldsReachTheirVariables) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        // findChildren lists widgets in the order they were added to their parent, so with the
        // read-only field left out, index 0 is the "Minimum" field and index 1 the "Name" field.
        // Reordering the items in everyItem would swap them.
        QList<QLineEdit*> edits;
        for (auto* e : dlg->findChildren<QLineEdit*>())
            if (!e->isReadOnly()) edits.push_back(e);
        ASSERT_EQ(edits.size(), 2);
        EXPECT_EQ(edits[0]->text(), QStringLiteral("3"));
        EXPECT_EQ(edits[1]->text(), QStringLiteral("old name"));
        typeOver(edits[0], QStringLiteral("42"));
        typeOver(edits[1], QStringLiteral("New Name"));
        click(findButton(dlg, "Close"));
    });
    EXPECT_EQ(b.minimum, 42);
    EXPECT_EQ(b.name, "New Name");
    // The read-only field must leave its variable as it was when the others are written back.
    EXPECT_EQ(b.shown, 7);
}

TEST_F(qtModal, IntegerFieldTakesNegativeNumbersAndRefusesLetters) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        // Found by its starting text, the value of Bound::minimum. The name field shows other
        // text, and the read-only field is skipped.
        QLineEdit* field = nullptr;
        for (auto* e : dlg->findChildren<QLineEdit*>())
            if (!e->isReadOnly() && e->text() == QStringLiteral("3")) field = e;
        ASSERT_NE(field, nullptr);
        // The minus sign and the digit are accepted and the x is dropped, so the field holds "-1"
        // and the variable becomes -1.
        typeOver(field, QStringLiteral("-1x"));
        EXPECT_EQ(field->text(), QStringLiteral("-1"));
        click(findButton(dlg, "Close"));
    });
    EXPECT_EQ(b.minimum, -1);
}

TEST_F(qtModal, FieldsAreWrittenBackWhenClosedWithTheCloseControl) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        for (auto* e : dlg->findChildren<QLineEdit*>())
            if (!e->isReadOnly() && e->text() == QStringLiteral("old name"))
                typeOver(e, QStringLiteral("kept"));
        // Closes the dialog without any button, so the write-back must not hang on a button press.
        // The name has to arrive although no callback ran.
        dlg->close();
    });
    EXPECT_EQ(b.name, "kept");
    EXPECT_EQ(b.applied, 0);
}

TEST_F(qtModal, ReadOnlyFieldShowsItsVariable) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        // This local hides the fixture's counter of the same name inside the lambda; the counter
        // itself is not touched.
        QLineEdit* shown = nullptr;
        for (auto* e : dlg->findChildren<QLineEdit*>())
            if (e->isReadOnly()) shown = e;
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), QStringLiteral("7"));
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, ReadOnlyFieldFollowsItsVariableAfterACallback) {
    Bound b;
    // A small window of its own, since the test needs a callback that changes the shown variable
    // and a window with just one line edit.
    Window w;
    w.items.push_back(text("Count "));
    Item field = kind(Item::Kind::IntField);
    field.intVar = &b.shown;
    field.width = 2;
    w.items.push_back(field);
    w.items.push_back(button("More", [&b] {
        ++b.shown;
        // Returning false keeps the window open, so that the refreshed field can be read: the
        // variable goes from 7 to 8, and the field must show "8".
        return false;
    }));
    w.items.push_back(button("Done"));
    show(w, [&](QDialog* dlg) {
        click(findButton(dlg, "More"));
        auto* e = dlg->findChild<QLineEdit*>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QStringLiteral("8"));
        click(findButton(dlg, "Done"));
    });
}

TEST_F(qtModal, ListBoxShowsItsRowsAndBindsTheSelection) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        auto* list = dlg->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), 4);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral(" first game"));
        EXPECT_EQ(list->currentRow(), 1);  // selection 2, counted from 1
        EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // visualItemRect is in viewport coordinates, so the click has to go to the viewport and
        // not to the list. Index 2 is the third row, visible without scrolling in a list three
        // rows high, and it is stored as 3.
        click(list->viewport(), list->visualItemRect(list->item(2)).center());
        click(findButton(dlg, "Close"));
    });
    EXPECT_EQ(b.selection, 3);
}

TEST_F(qtModal, ListBoxWithNoSelectionOrOneBeyondTheRows) {
    // 0 means nothing selected, and 9 lies beyond the four rows. Both must leave the list without
    // a current row, and closing must hand the variable back unchanged instead of clamping or
    // clearing it.
    for (int sel : {0, 9}) {
        Bound b;
        b.selection = sel;
        show(everyItem(b), [&](QDialog* dlg) {
            auto* list = dlg->findChild<QListWidget*>();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->currentRow(), -1);
            click(findButton(dlg, "Close"));
        });
        EXPECT_EQ(b.selection, sel);
    }
}

// A list with nothing selected marks no row, also once it holds the focus (a list given the
// focus makes its first row the current one): every row's free end shows the list's own base.
TEST_F(qtModal, ListBoxWithNothingSelectedMarksNoRow) {
    Bound b;
    b.selection = 0;
    show(everyItem(b), [&](QDialog* dlg) {
        auto* list = dlg->findChild<QListWidget*>();
        ASSERT_NE(list, nullptr);
        // A widget has the focus only inside the active window, so the dialog is activated first
        // and the events are processed before setFocus.
        dlg->activateWindow();
        QApplication::processEvents();
        list->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(list->hasFocus());
        // These two assertions establish the state under test, a row that is current but not
        // selected. Without them the pixel checks could pass without ever having met it.
        ASSERT_TRUE(list->currentIndex().isValid());  // the first row is current, unselected
        ASSERT_TRUE(list->selectedItems().isEmpty());
        const QImage shot = list->viewport()->grab().toImage();
        // The colours are compared through their #rrggbb names, which ignores how each QColor
        // stores its value and makes a failure readable.
        const QColor base = list->palette().color(QPalette::Base);
        // Only the first three rows are checked, because the list is three rows high and the
        // fourth would not be in the picture.
        for (int row = 0; row < 3; ++row) {
            const QRect r = list->visualItemRect(list->item(row));
            // The free end of the row, right of its text, and its top and bottom edges.
            for (QPoint at : {QPoint(r.right() - 2, r.center().y()), QPoint(r.right() - 8, r.top()),
                              QPoint(r.right() - 8, r.bottom())})
                EXPECT_EQ(shot.pixelColor(at).name().toStdString(), base.name().toStdString())
                    << "row " << row + 1 << " at " << at.x() << "," << at.y();
        }
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, RadioGroupIsExclusiveAndBound) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        auto* slow = test::findByText<QRadioButton>(dlg, "Slow");
        auto* fast = test::findByText<QRadioButton>(dlg, "Fast");
        ASSERT_TRUE(slow && fast);
        EXPECT_FALSE(slow->isChecked());  // 0: none on
        EXPECT_FALSE(fast->isChecked());
        click(fast);
        // Checked before the window closes: the group writes its variable at the click, unlike a
        // check made after show(), which could not tell this from a write on closing.
        EXPECT_EQ(b.radio, 3);
        click(slow);
        EXPECT_TRUE(slow->isChecked());
        EXPECT_FALSE(fast->isChecked());
        click(slow);  // pressing the one that is on leaves it on
        EXPECT_TRUE(slow->isChecked());
        click(findButton(dlg, "Close"));
    });
    EXPECT_EQ(b.radio, 1);
}

TEST_F(qtModal, RadioGroupStartsWithItsVariable) {
    Bound b;
    // Starts on the second option and presses none, so the test covers both the initial mark and
    // that closing leaves the variable alone.
    b.radio = 2;
    show(everyItem(b), [&](QDialog* dlg) {
        auto* moderate = test::findByText<QRadioButton>(dlg, "Moderate");
        ASSERT_NE(moderate, nullptr);
        EXPECT_TRUE(moderate->isChecked());
        click(findButton(dlg, "Close"));
    });
    EXPECT_EQ(b.radio, 2);
}

TEST_F(qtModal, ToggleTurnsItselfOnAndOff) {
    Bound b;
    std::vector<bool> seen;
    show(everyItem(b), [&](QDialog* dlg) {
        // The toggle is a QRadioButton like the options of the group, so it has to be found by its
        // label. Unlike them, it goes off again when pressed while on.
        auto* mute = test::findByText<QRadioButton>(dlg, "Mute Sound Effects");
        ASSERT_NE(mute, nullptr);
        EXPECT_TRUE(mute->isChecked());
        click(mute);
        seen.push_back(b.mute);
        click(mute);
        seen.push_back(b.mute);
        click(mute);
        seen.push_back(b.mute);
        // The group's buttons do not switch it off.
        click(test::findByText<QRadioButton>(dlg, "Fast"));
        seen.push_back(b.mute);
        click(findButton(dlg, "Close"));
    });
    // mute starts as true, so the three presses give false, true, false, and the press on "Fast"
    // leaves the last value standing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false}));
}

TEST_F(qtModal, ScrollTextIsReadOnlyWithoutBorderOrSidewaysScrolling) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        auto* box = dlg->findChild<QPlainTextEdit*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // CR LF line ends become lines; the text ends at its NUL.
        EXPECT_EQ(box->toPlainText(), QStringLiteral("line one\nline two\n\nline four"));
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, GraphicsRegionShowsWhatWasPainted) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        auto* region = dlg->findChild<GraphicsRegion*>(QStringLiteral("graphics"));
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->size(), QSize(120, 60));
        QImage shot = dlg->grab().toImage();
        // The picture is in dialog coordinates, so the region's origin is mapped to the dialog
        // before the region's own pixel positions are added.
        QPoint origin = region->mapTo(dlg, QPoint(0, 0));
        EXPECT_EQ(shot.pixelColor(origin + QPoint(10, 10)), toQColor(kRegionInk));
        EXPECT_EQ(shot.pixelColor(origin + QPoint(29, 19)), toQColor(kRegionInk));
        // One pixel outside the painted rectangle, to the right here and to the left below. The
        // unpainted part of the region must show the window's background.
        EXPECT_EQ(shot.pixelColor(origin + QPoint(30, 19)), toQColor(kBackground));
        EXPECT_EQ(shot.pixelColor(origin + QPoint(9, 10)), toQColor(kBackground));
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, MousePressOnRegionReachesOnMouseInRegionPixels) {
    Bound b;
    bool openAfterFirst = false;
    show(everyItem(b), [&](QDialog* dlg) {
        auto* region = dlg->findChild<GraphicsRegion*>(QStringLiteral("graphics"));
        ASSERT_NE(region, nullptr);
        // closeOnClick is still false, so this press is recorded and the window stays open. Once
        // the flag is set, the second press is recorded too and closes the window, and no button
        // is needed.
        press(region, QPoint(30, 20), Qt::LeftButton);
        openAfterFirst = dlg->isVisible();
        b.closeOnClick = true;
        press(region, QPoint(5, 44), Qt::RightButton);
    });
    EXPECT_TRUE(openAfterFirst);
    // An ASSERT and not an EXPECT, because the lines below index into the vector.
    ASSERT_EQ(b.clicks.size(), 2u);
    EXPECT_EQ(b.clicks[0], std::make_tuple(30, 20, 1));
    EXPECT_EQ(b.clicks[1], std::make_tuple(5, 44, 2));
}

TEST_F(qtModal, LinesFollowOneAnother) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        TextRun* heading = findText(dlg, "Heading");
        TextRun* minimum = findText(dlg, "Minimum ");
        TextRun* name = findText(dlg, "Name: ");
        ASSERT_TRUE(heading && minimum && name);
        // Maps each widget's corner to the dialog, so that positions can be compared whatever
        // parent each widget has.
        auto top = [&](QWidget* w) { return w->mapTo(dlg, QPoint(0, 0)); };
        // The + 1 makes this "less than or equal" for whole pixels: the next line may begin
        // exactly where the heading ends, but may not overlap it.
        EXPECT_LT(top(heading).y() + heading->height(), top(minimum).y() + 1);
        EXPECT_LT(top(minimum).y(), top(name).y());
        EXPECT_EQ(top(minimum).x(), top(name).x());  // each line starts at the left margin
        auto* list = dlg->findChild<QListWidget*>();
        auto* region = dlg->findChild<GraphicsRegion*>(QStringLiteral("graphics"));
        EXPECT_LT(top(name).y(), top(list).y());
        EXPECT_LT(top(list).y(), top(region).y());
        EXPECT_LT(top(region).y() + region->height(), top(findButton(dlg, "Apply")).y());
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, CentredLineIsCentred) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        QWidget* body = dlg->findChild<QWidget*>(QStringLiteral("body"));
        QPushButton* first = findButton(dlg, "Apply");
        QPushButton* last = findButton(dlg, "Close");
        int left = first->mapTo(body, QPoint(0, 0)).x();
        int right = last->mapTo(body, QPoint(last->width(), 0)).x();
        // Compares the middle of the row of buttons with the middle of the body. The 3 pixels
        // allow for rounding in the halves and in the layout.
        EXPECT_NEAR((left + right) / 2, body->width() / 2, 3);
        click(last);
    });
}

TEST_F(qtModal, FontItemsSetFaceSizeAndWeight) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        TextRun* heading = findText(dlg, "Heading");
        TextRun* minimum = findText(dlg, "Minimum ");
        ASSERT_TRUE(heading && minimum);
        // Taken from QFontInfo because QFont::pixelSize returns -1 for a font whose size was set
        // in points.
        int standard = QFontInfo(QApplication::font()).pixelSize();
        // QFontInfo names the family really used for "arial", so this check needs Liberation Sans
        // to be what the test machine's fonts resolve to.
        EXPECT_EQ(QFontInfo(heading->font()).family(), QStringLiteral("Liberation Sans"));
        // The factor is applied to the standard size and rounded: with a standard of 16 pixels,
        // 1.25 gives 20.
        EXPECT_EQ(heading->font().pixelSize(), qRound(1.25 * standard));
        EXPECT_TRUE(heading->font().bold());
        EXPECT_EQ(heading->colour(), QColor(160, 0, 0));
        EXPECT_EQ(minimum->font().family(), QApplication::font().family());
        EXPECT_EQ(minimum->font().pixelSize(), standard);
        EXPECT_FALSE(minimum->font().bold());
        EXPECT_EQ(minimum->colour(), QColor(0, 0, 0));
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, TrailingBlanksOfTextKeepTheirWidth) {
    Window w;
    w.items = {text("ab"),     text("cd"), kind(Item::Kind::NewLine),
               text("ab    "), text("cd"), kind(Item::Kind::NewLine),
               button("OK")};
    show(w, [&](QDialog* dlg) {
        TextRun* tight = nullptr;
        TextRun* spaced = nullptr;
        // Both lines hold a run "cd". The first one found goes into tight and the next into
        // spaced, which relies on the runs being listed in the order of the items.
        for (auto* t : dlg->findChildren<TextRun*>())
            if (t->text() == QStringLiteral("cd")) (tight ? spaced : tight) = t;
        ASSERT_TRUE(tight && spaced);
        // If the four blanks after "ab" were trimmed, both runs would start at the same x and the
        // difference would be 0. Asking for more than three blank widths leaves room for rounding.
        EXPECT_GT(spaced->x() - tight->x(),
                  3 * QFontMetrics(spaced->font()).horizontalAdvance(' '));
        click(findButton(dlg, "OK"));
    });
}

TEST_F(qtModal, TabRightJustifyPageBreakAndNewLine) {
    Window w;
    // A fixed width, so that the right-justified text has a free stretch to be pushed across.
    w.width = 400;
    w.items = {text("A"),
               text("B"),
               kind(Item::Kind::NewLine),
               text("A"),
               kind(Item::Kind::Tab),
               text("C"),
               kind(Item::Kind::RightJustify),
               text("R"),
               kind(Item::Kind::NewLine),
               kind(Item::Kind::PageBreak),  // on an empty line: no blank line
               text("D"),
               kind(Item::Kind::NewLine),
               kind(Item::Kind::NewLine),  // an empty line: one blank line
               text("E"),
               kind(Item::Kind::NewLine),
               button("OK")};
    show(w, [&](QDialog* dlg) {
        // The first line puts B directly after A, and the second puts C after A and a tab, so the
        // distance between C and B shows what the tab adds.
        TextRun *b = findText(dlg, "B"), *c = findText(dlg, "C"), *r = findText(dlg, "R");
        TextRun *d = findText(dlg, "D"), *e = findText(dlg, "E");
        ASSERT_TRUE(b && c && r && d && e);
        QWidget* body = dlg->findChild<QWidget*>(QStringLiteral("body"));
        auto at = [&](QWidget* x) { return x->mapTo(body, QPoint(0, 0)); };
        EXPECT_GT(at(c).x(), at(b).x() + 10);                              // a tab moves on
        // The right edge of R ends kLinePad short of the body's right edge, give or take one
        // pixel.
        EXPECT_NEAR(at(r).x() + r->width(), body->width() - kLinePad, 1);  // pushed right
        int line = d->height();
        // Lines follow at about the text height plus 2 pixels. With a height of 16, D lies about
        // 18 pixels below C, and E, with a blank line between, about 36 below D. The tolerances
        // are small enough to catch a missing or an extra line.
        EXPECT_NEAR(at(d).y() - at(c).y(), line + 2, 2);      // next line, no blank
        EXPECT_NEAR(at(e).y() - at(d).y(), 2 * line + 4, 3);  // one blank line between
        click(findButton(dlg, "OK"));
    });
}

TEST_F(qtModal, MissingImageLeavesNothing) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        // Expects no QLabel at all, not even an empty one, which also means that the text items
        // must not be made of QLabels.
        EXPECT_EQ(dlg->findChildren<QLabel*>().size(), 0);
        click(findButton(dlg, "Close"));
    });
}

TEST_F(qtModal, CaptionKeepsItsLeadingBlanks) {
    Bound b;
    show(everyItem(b), [&](QDialog* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("  Every Item"));
        // everyItem leaves the style at its default, which has to be a window with a frame.
        EXPECT_FALSE(dlg->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(dlg->isModal());
        click(findButton(dlg, "Close"));
    });
}

// One style together with the window flags it must lead to; the name becomes part of the test's
// name.
struct StyleCase {
    const char* name;
    WindowStyle style;
    bool frameless;
    bool onTop;
};
// googletest finds this overload through the namespace of StyleCase and prints the name instead of
// the raw bytes of the struct.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class qtStyle : public qtModal, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(qtStyle, StyleBecomesWindowFlags) {
    Window w;
    w.style = GetParam().style;
    w.items = {text("styled"), kind(Item::Kind::NewLine), button("OK")};
    show(w, [&](QDialog* dlg) {
        // Both flags are compared in both directions, so a flag that is set without being asked
        // for fails as well.
        EXPECT_EQ(bool(dlg->windowFlags() & Qt::FramelessWindowHint), GetParam().frameless);
        EXPECT_EQ(bool(dlg->windowFlags() & Qt::WindowStaysOnTopHint), GetParam().onTop);
        click(findButton(dlg, "OK"));
    });
}

// In these cases frameless is expected as soon as either of the first two style values is true,
// and staying on top exactly when the fourth is. googletest allows only letters, digits and
// underscores in the generated names, so a case name must not contain blanks.
INSTANTIATE_TEST_SUITE_P(
    Styles, qtStyle,
    ::testing::Values(StyleCase{"Captioned", {false, false, false, false}, false, false},
                      StyleCase{"Borderless", {true, true, false, false}, true, false},
                      StyleCase{"NoCaptionShadowOnTop", {false, true, true, true}, true, true},
                      StyleCase{"BorderlessOnTop", {true, false, false, true}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(qtModal, DropShadowLiesBelowAndRightOfTheWindow) {
    Window w;
    w.style = {false, true, true, true};
    w.background = {143, 205, 128};
    w.width = 200;
    w.height = 100;
    w.items = {text("Replay is Completed"), kind(Item::Kind::NewLine), button("OK")};
    show(w, [&](QDialog* dlg) {
        // The shadow adds 5 pixels to the right and at the bottom: 200 by 100 becomes 205 by 105.
        // The given size is thus that of the window without its shadow.
        EXPECT_EQ(dlg->size(), QSize(205, 105));
        QImage shot = dlg->grab().toImage();
        // x 202 and y 102 lie in the added strip, so they must be black, while 190, 90 is still
        // inside the window proper.
        EXPECT_EQ(shot.pixelColor(202, 102), QColor(Qt::black));
        EXPECT_EQ(shot.pixelColor(190, 90), QColor(143, 205, 128));
        EXPECT_FALSE(dlg->mask().contains(QPoint(203, 1)));  // the corner above the shadow
        // The same column as above, but further down, where the shadow has begun and the mask must
        // keep it.
        EXPECT_TRUE(dlg->mask().contains(QPoint(203, 50)));
        click(findButton(dlg, "OK"));
    });
}

TEST_F(qtModal, GivenSizeAndPosition) {
    Window w;
    // Without a frame, the geometry of the dialog is the whole window, so it can be compared
    // directly with the given numbers.
    w.style.borderless = true;
    w.width = 300;
    w.height = 200;
    w.x = 40;
    w.y = 30;
    w.items = {text("placed"), kind(Item::Kind::NewLine), button("OK")};
    show(w, [&](QDialog* dlg) {
        EXPECT_EQ(dlg->geometry(), QRect(40, 30, 300, 200));
        click(findButton(dlg, "OK"));
    });
}

TEST_F(qtModal, FittedAndCentredOnTheScreen) {
    Window w;
    w.style.borderless = true;
    w.items = {text("centred"), kind(Item::Kind::NewLine), button("OK")};
    show(w, [&](QDialog* dlg) {
        QRect g = dlg->geometry();
        // Neither a size nor a position is given, so the window takes the size its contents ask
        // for and is centred on the platform's screen.
        EXPECT_EQ(g.size(), dlg->sizeHint());
        // Whole-number division, as the placement must use too: a width of 301 on a screen 1024
        // wide gives 361.
        EXPECT_EQ(g.x(), (platform.screenWidth() - g.width()) / 2);
        EXPECT_EQ(g.y(), (platform.screenHeight() - g.height()) / 2);
        click(findButton(dlg, "OK"));
    });
}

TEST_F(qtModal, GivenSizeNeverCutsTheContents) {
    Window w;
    w.style.borderless = true;
    // Far too small for the text, so the given size must act as a lower limit that the contents
    // can exceed.
    w.width = 20;
    w.height = 20;
    w.items = {text("a line much wider than twenty pixels"), kind(Item::Kind::NewLine),
               button("OK")};
    show(w, [&](QDialog* dlg) {
        EXPECT_GE(dlg->width(), findText(dlg, "a line much wider than twenty pixels")->width());
        click(findButton(dlg, "OK"));
    });
}

// One key that a message with a single OK button must accept as its answer.
struct KeyCase {
    int key;
    const char* name;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class qtOkOnlyKey : public qtModal, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(qtOkOnlyKey, MessageWithOnlyOkAnswersTheKey) {
    int pressed = 0;
    Window w;
    w.background = {255, 255, 0};
    w.items = {text("Mouse click on field is not appropriate."), kind(Item::Kind::NewLine),
               kind(Item::Kind::Centre), button("OK", [&] {
                   ++pressed;
                   return true;
               })};
    // No button is clicked: the key alone has to run the callback of OK and close the window,
    // otherwise show() reports it as left open. The count of 1 rules out a key that is handled
    // twice.
    show(w, [&](QDialog* dlg) { key(dlg, GetParam().key); });
    EXPECT_EQ(pressed, 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, qtOkOnlyKey,
                         ::testing::Values(KeyCase{Qt::Key_Return, "Return"},
                                           KeyCase{Qt::Key_Enter, "Enter"},
                                           KeyCase{Qt::Key_Escape, "Escape"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(qtModal, OtherWindowsIgnoreEscapeAndEnter) {
    int pressed = 0;
    Window w;
    // Two buttons, so the keys have no single answer, even though one of the buttons is labelled
    // OK.
    w.items = {text("Continue?"), kind(Item::Kind::NewLine),
               button("OK",
                      [&] {
                          ++pressed;
                          return true;
                      }),
               button("Quit Replay")};
    show(w, [&](QDialog* dlg) {
        // By default a QDialog closes on Escape and may press a default button on Return. Both
        // must be held back here, so the window stays open and OK is never pressed.
        key(dlg, Qt::Key_Escape);
        key(dlg, Qt::Key_Return);
        EXPECT_TRUE(dlg->isVisible());
        click(findButton(dlg, "Quit Replay"));
    });
    EXPECT_EQ(pressed, 0);
}

TEST_F(qtModal, CallbackMayShowAnotherWindow) {
    std::vector<QString> captions;
    int innerPressed = 0;
    Window inner;
    inner.caption = " Speed and Power of Men";
    inner.items = {button("RETURN", [&] {
        ++innerPressed;
        return true;
    })};
    Window outer;
    outer.caption = " by Quillmark";
    // The callback runs a whole second showModal before it returns. The inner window has to close
    // first, and only then does the returned true close the outer one.
    outer.items = {button("Men", [&] {
        platform.showModal(inner);
        return true;
    })};
    // Installed directly because two windows appear. The hook is entered again for the inner
    // window while its first call is still inside the click on "Men", so it tells the windows
    // apart by their titles.
    platform.onWindowShown = [&](QWidget* w) {
        captions.push_back(w->windowTitle());
        if (w->windowTitle() == QStringLiteral(" by Quillmark"))
            click(findButton(w, "Men"));
        else
            click(findButton(w, "RETURN"));
    };
    platform.showModal(outer);
    // The outer window is reported first, since the inner one is opened only by the press on
    // "Men". The captions keep their leading blank.
    EXPECT_EQ(captions, (std::vector<QString>{" by Quillmark", " Speed and Power of Men"}));
    EXPECT_EQ(innerPressed, 1);
}

TEST_F(qtModal, ExceptionOfACallbackClosesTheWindowAndReachesItsCaller) {
    Window w;
    // The return type must be spelled out: a lambda that only throws would be deduced as returning
    // void and would not convert to std::function<bool()>.
    w.items = {button("Boom", []() -> bool { throw std::runtime_error("boom"); })};
    bool visibleAfter = true;
    platform.onWindowShown = [&](QWidget* dlg) {
        // The click must return normally although the callback throws. The exception has to be
        // held back from Qt's event handling and thrown again by showModal; if it came out of the
        // click, visibleAfter would keep its starting value true and the last check would fail.
        click(findButton(dlg, "Boom"));
        visibleAfter = dlg->isVisible();
    };
    EXPECT_THROW(platform.showModal(w), std::runtime_error);
    EXPECT_FALSE(visibleAfter);
}

}  // namespace
}  // namespace tc::qt
