// Keyboard play on the Qt program: a key presses the bar's or window's button it stands for,
// through the button itself; Enter the default button; Escape closes only the windows that
// allow it, running no callback.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/qt/qt_platform.h"
#include "qt_test_util.h"

namespace tc::qt {
namespace {

using test::click;
using test::findButton;
using test::key;
using test::typeOver;

// Unlike a plain button, one marked as default is what Enter presses when a window or bar has
// several.
Item button(const std::string& label, std::function<bool()> cb, bool isDefault = false) {
    Item i;
    i.kind = Item::Kind::Button;
    i.text = label;
    i.callback = std::move(cb);
    i.isDefault = isDefault;
    return i;
}

class qtKeys : public ::testing::Test {
protected:
    ~qtKeys() override { platform.closeFieldWindow(); }

    // The play-call bar with "Click When Done" as its default (two bars in one, for the test):
    // each button notes its label.
    std::vector<Item> bar() {
        // The callbacks run long after the loops have ended, so each captures its label by value.
        // The comma expression notes the label and then returns true, which ends the wait.
        std::vector<Item> b;
        for (std::string l : {"RULES", "Men", "Q", "F", "H", "T"})
            b.push_back(button(l, [this, l] { return pressed.push_back(l), true; }));
        // Twelve buttons but only ten digit keys: 1 to 9 press their own number, while 0, minus
        // and equals stand for 10, 11 and 12.
        for (int n = 1; n <= 12; ++n) {
            const std::string l = std::to_string(n);
            b.push_back(button(l, [this, l] { return pressed.push_back(l), true; }));
        }
        // Notes "done" instead of its label, which is what the two Enter cases compare with.
        b.push_back(button("Click When Done", [this] { return pressed.push_back("done"), true; }, true));
        b.push_back(button("EXIT", [this] { return pressed.push_back("EXIT"), true; }));
        return b;
    }

    // Waits on the bar while `drive` acts; a wait the keys did not end is ended by EXIT.
    void waitOnBar(std::function<void(QWidget*)> drive) {
        platform.openFieldWindow(300, Rgb{0, 0, 0});
        platform.onWindowShown = [drive](QWidget* w) {
            drive(w);
            // If the key has already ended the wait, this click is ignored and EXIT is not noted.
            // Otherwise "EXIT" appears in the list and shows that the key did not end it.
            if (QPushButton* exit = findButton(w, "EXIT")) click(exit);
        };
        platform.fieldEvent(bar(), [](int, int, int) { return true; });
    }

    QtPlatform platform;
    // Labels in the order their callbacks ran. Comparing the whole list catches a missing press as
    // well as an extra one.
    std::vector<std::string> pressed;
};

// One key press: the key code, the text it carries, and the note expected from the button it
// stands for.
struct KeyCase {
    int key;
    const char* text;
    const char* label;
};
// Found by GoogleTest through the argument's namespace, so a failing case prints its label instead
// of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class qtPlayCallKey : public qtKeys, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(qtPlayCallKey, PressesItsButtonAndEndsTheWait) {
    const KeyCase c = GetParam();
    waitOnBar([&](QWidget* w) { key(w, c.key, Qt::NoModifier, QString::fromLatin1(c.text)); });
    // For the key 0 the list must be exactly "10": neither a second press nor the closing EXIT may
    // follow.
    EXPECT_EQ(pressed, std::vector<std::string>{c.label});
}

// Letters come in both cases, as "q" and "F". The cases are named by index, k0 to k10, because
// test names must be unique and "done" occurs twice.
INSTANTIATE_TEST_SUITE_P(Keys, qtPlayCallKey,
                         ::testing::Values(KeyCase{Qt::Key_Q, "q", "Q"}, KeyCase{Qt::Key_F, "F", "F"},
                                           KeyCase{Qt::Key_H, "h", "H"}, KeyCase{Qt::Key_T, "t", "T"},
                                           KeyCase{Qt::Key_1, "1", "1"}, KeyCase{Qt::Key_9, "9", "9"},
                                           KeyCase{Qt::Key_0, "0", "10"},
                                           KeyCase{Qt::Key_Minus, "-", "11"},
                                           KeyCase{Qt::Key_Equal, "=", "12"},
                                           KeyCase{Qt::Key_Return, "\r", "done"},
                                           KeyCase{Qt::Key_Enter, "\r", "done"}),
                         [](const auto& info) { return "k" + std::to_string(info.index); });

TEST_F(qtKeys, AKeyReachesTheBarWhileOneOfItsButtonsHoldsTheFocus) {
    waitOnBar([&](QWidget* w) {
        QPushButton* rules = findButton(w, "RULES");
        ASSERT_NE(rules, nullptr);
        rules->setFocus();
        // Sent to the focused button, not to the window. It must press 5 and leave RULES alone.
        key(rules, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    });
    EXPECT_EQ(pressed, std::vector<std::string>{"5"});
}

TEST_F(qtKeys, OtherKeysAndModifiedKeysPressNothing) {
    waitOnBar([&](QWidget* w) {
        key(w, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        // Carries the same text as a plain q, so only the modifier tells it apart from the key
        // that presses Q.
        key(w, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("q"));
        key(w, Qt::Key_Escape, Qt::NoModifier, QString());
    });
    EXPECT_EQ(pressed, std::vector<std::string>{"EXIT"});
}

TEST_F(qtKeys, EnterInTheNameFieldSavesWithWhatWasTyped) {
    std::string name = "old";
    int saved = 0, left = 0;
    Window w;
    w.caption = " Archive Game ?";
    Item field;
    field.kind = Item::Kind::TextField;
    // The window edits this string through the pointer, so the name must outlive showModal. Its
    // final value shows that the typed text was written back.
    field.textVar = &name;
    field.readOnly = false;
    field.width = 31;
    w.items = {field, button("SAVE", [&] { return ++saved, true; }, true),
               button("Exit Without Saving", [&] { return ++left, true; })};
    platform.onWindowShown = [&](QWidget* dlg) {
        auto* edit = dlg->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        typeOver(edit, QStringLiteral("keys"));
        key(edit, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // A window still open here would keep showModal from returning, so the test records the
        // failure and closes it. The later modal tests do the same.
        if (dlg->isVisible()) {
            ADD_FAILURE() << "Enter did not press SAVE";
            dlg->close();
        }
    };
    platform.showModal(w);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(name, "keys");
}

// A name shown for change starts selected whole, with the focus: the keys typed replace it.
TEST_F(qtKeys, TypingReplacesANameShownSelected) {
    std::string name = "First game";
    int saved = 0;
    Window w;
    w.caption = " Archive Game ?";
    Item field;
    field.kind = Item::Kind::TextField;
    field.textVar = &name;
    field.readOnly = false;
    field.width = 31;
    // No setFocus follows in this test: the window itself has to give the field the focus and
    // select its text.
    field.selectAll = true;
    w.items = {field, button("SAVE", [&] { return ++saved, true; }, true),
               button("Exit Without Saving", nullptr)};
    platform.onWindowShown = [&](QWidget* dlg) {
        auto* edit = dlg->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(dlg->focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("First game"));
        // Types into whatever has the focus, falling back to the window, so a wrong focus shows up
        // as a failed check and not as a null pointer.
        QWidget* typedInto = dlg->focusWidget() ? dlg->focusWidget() : dlg;
        // For these letters and the space, Qt's key code equals the upper-case character code: "r"
        // is sent as Key_R with the text "r". The text alone carries the case that ends up in the
        // name.
        for (QChar c : QStringLiteral("Pro game"))
            key(typedInto, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        key(typedInto, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        if (dlg->isVisible()) {
            ADD_FAILURE() << "Enter did not press SAVE";
            dlg->close();
        }
    };
    platform.showModal(w);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(name, "Pro game");
}

// Enter presses a window's only button; Escape the button that leaves a window, running its
// callback as a click does.
TEST_F(qtKeys, EnterPressesALoneButtonAndEscapeTheWayOut) {
    struct Case {
        std::vector<std::string> labels;
        int key;
        std::string pressed;
    };
    // No button here is marked as default, and escapeCloses is left unset. The way out stands last
    // in three Escape cases but first in "Don't Replay", so position alone cannot decide which
    // button Escape presses.
    const Case cases[] = {
        {{"Start the Scrimmage"}, Qt::Key_Return, "Start the Scrimmage"},
        {{"Apply New Name"}, Qt::Key_Enter, "Apply New Name"},
        {{"Save as Text", "RETURN"}, Qt::Key_Escape, "RETURN"},
        {{"Delete", "Replay", "Exit"}, Qt::Key_Escape, "Exit"},
        {{"Don't Replay", "REPLAY"}, Qt::Key_Escape, "Don't Replay"},
        {{"Yes", "No"}, Qt::Key_Escape, "No"},
    };
    for (const Case& c : cases) {
        // The list is shared by all cases of the loop, so the previous case's note has to go
        // first.
        pressed.clear();
        Window w;
        for (const std::string& l : c.labels)
            w.items.push_back(button(l, [this, l] { return pressed.push_back(l), true; }));
        platform.onWindowShown = [&](QWidget* dlg) {
            key(dlg, c.key, Qt::NoModifier, c.key == Qt::Key_Escape ? QString() : QStringLiteral("\r"));
            if (dlg->isVisible()) {
                ADD_FAILURE() << c.pressed << ": the key closed nothing";
                dlg->close();
            }
        };
        platform.showModal(w);
        EXPECT_EQ(pressed, std::vector<std::string>{c.pressed});
    }
}

TEST_F(qtKeys, EscapeClosesAWindowThatAllowsItWithoutItsCallback) {
    int ok = 0;
    bool escaped = false;
    Window w;
    w.caption = " SETTINGS";
    w.items = {button("OK", [&] { return ++ok, true; })};
    // With this set, Escape closes the window without pressing OK, even though OK is its only
    // button. The caller learns of it through the flag, which must outlive showModal.
    w.escapeCloses = true;
    w.escaped = &escaped;
    platform.onWindowShown = [&](QWidget* dlg) {
        key(dlg, Qt::Key_Escape);
        if (dlg->isVisible()) {
            ADD_FAILURE() << "Escape did not close the window";
            dlg->close();
        }
    };
    platform.showModal(w);
    EXPECT_TRUE(escaped);
    // A callback that ran would have counted here, so zero tells this closing apart from a press
    // of OK.
    EXPECT_EQ(ok, 0);
}

}  // namespace
}  // namespace tc::qt
