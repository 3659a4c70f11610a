// Keys to buttons: the play-call letters and the number row, Enter for the default button, and
// the scripted user's `key` action that drives them through the headless windows.
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/keys.h"

namespace tc {
namespace {

struct KeyCase {
    std::string key;
    std::string label;  // "" : no button
};

class KeyToLabel : public ::testing::TestWithParam<KeyCase> {};

// The play-call bar's buttons in the order the bar shows them (a person's, against the computer).
std::vector<KeyButton> playCallBar() {
    std::vector<KeyButton> b = {{"RULES"}, {"Men"}, {"Q"}, {"F"}, {"H"}, {"T"}};
    for (int n = 1; n <= 12; ++n) b.push_back({std::to_string(n)});
    b.push_back({"Hint"});
    b.push_back({"EXIT"});
    return b;
}

TEST_P(KeyToLabel, PressesTheButtonItStandsFor) {
    const auto bar = playCallBar();
    const int i = buttonForKey(bar, GetParam().key);
    if (GetParam().label.empty()) {
        EXPECT_EQ(i, -1);
    } else {
        ASSERT_GE(i, 0);
        EXPECT_EQ(bar[static_cast<std::size_t>(i)].label, GetParam().label);
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayCallBar, KeyToLabel,
    ::testing::Values(KeyCase{"Q", "Q"}, KeyCase{"q", "Q"}, KeyCase{"f", "F"}, KeyCase{"H", "H"},
                      KeyCase{"t", "T"}, KeyCase{"1", "1"}, KeyCase{"2", "2"}, KeyCase{"9", "9"},
                      KeyCase{"0", "10"}, KeyCase{"-", "11"}, KeyCase{"=", "12"}, KeyCase{"?", "Hint"},
                      KeyCase{"E", ""}, KeyCase{"x", ""}, KeyCase{" ", ""}, KeyCase{"Enter", ""},
                      KeyCase{"12", ""}, KeyCase{"", ""}),
    [](const auto& info) {
        std::string n;
        for (char c : info.param.key) n += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : "_" + std::to_string(int(c));
        return n.empty() ? std::string("nothing") : n + "_" + std::to_string(info.index);
    });

TEST(KeyEnter, PressesTheDefaultButtonOrALoneOne) {
    EXPECT_EQ(buttonForKey({{"RULES"}, {"Men"}, {"Click When Done", true}, {"EXIT"}}, "Enter"), 2);
    EXPECT_EQ(buttonForKey({{"OK"}}, "Enter"), 0);
    EXPECT_EQ(buttonForKey({{" OK "}}, "Enter"), 0);
    // A window's only button, whatever it says.
    for (const char* lone : {"Start the Scrimmage", "Apply New Name", "Exit", "RETURN"})
        EXPECT_EQ(buttonForKey({{lone}}, "Enter"), 0) << lone;
    EXPECT_EQ(buttonForKey({{"Don't Replay"}, {"REPLAY", true}}, "Enter"), 1);
    EXPECT_EQ(buttonForKey({{"Exit", true}, {"Extend the Game"}}, "Enter"), 0);
    // A question is not answered by Enter unless one answer is the default.
    EXPECT_EQ(buttonForKey({{"OK"}, {"Quit Replay"}}, "Enter"), -1);
    EXPECT_EQ(buttonForKey({{"OK", true}, {"Quit Replay"}}, "Enter"), 0);
    EXPECT_EQ(buttonForKey({{"Yes"}, {"No"}}, "Enter"), -1);
    EXPECT_EQ(buttonForKey({}, "Enter"), -1);
}

struct EscapeCase {
    std::vector<KeyButton> buttons;
    std::string pressed;  // "" : none
};

class KeyEscape : public ::testing::TestWithParam<EscapeCase> {};

// Escape presses the button that leaves a window, and nothing where no button or several do.
TEST_P(KeyEscape, PressesTheButtonThatLeavesTheWindow) {
    const EscapeCase& c = GetParam();
    const int i = buttonForEscape(c.buttons);
    if (c.pressed.empty()) {
        EXPECT_EQ(i, -1);
    } else {
        ASSERT_GE(i, 0);
        EXPECT_EQ(c.buttons[static_cast<std::size_t>(i)].label, c.pressed);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, KeyEscape,
    ::testing::Values(
        EscapeCase{{{"Save as Text"}, {"RETURN"}}, "RETURN"},  // Play-by-Play
        EscapeCase{{{"Delete"}, {"Rename"}, {"Box Score"}, {"Play-by-Play"}, {"Replay", true}, {"Exit"}},
                   "Exit"},                                  // the archive
        EscapeCase{{{"Don't Replay"}, {"REPLAY", true}}, "Don't Replay"},
        EscapeCase{{{"Exit", true}, {"Extend the Game"}}, "Exit"},
        EscapeCase{{{"SAVE", true}, {"Exit Without Saving"}}, "Exit Without Saving"},
        EscapeCase{{{"Yes"}, {"No"}}, "No"},
        EscapeCase{{{"OK"}, {"Cancel"}}, "Cancel"},
        EscapeCase{{{"OK"}}, "OK"},                          // a message
        EscapeCase{{{"Start the Scrimmage"}}, ""},
        EscapeCase{{{"OK", true}, {"Quit Replay"}}, ""},
        EscapeCase{{{"RULES"}, {"Men"}, {"Settings"}, {"Archived Games"}, {"Play a New Game"}, {"QUIT"}},
                   ""},                                      // the title: never quit by Escape
        EscapeCase{{{"Nothing"}, {"Notes"}}, ""},
        EscapeCase{{{"Exit"}, {"Return"}}, ""},              // two ways out: not guessed at
        EscapeCase{{}, ""}),
    [](const auto& info) { return "w" + std::to_string(info.index); });

// ---- the scripted user's keys ----------------------------------------------------------------

Item button(const std::string& label, std::function<bool()> cb, bool isDefault = false,
            const bool* greyed = nullptr) {
    Item i;
    i.kind = Item::Kind::Button;
    i.text = label;
    i.callback = std::move(cb);
    i.isDefault = isDefault;
    i.greyed = greyed;
    return i;
}

TEST(HeadlessKeys, AKeyRunsTheCallbackOfItsButton) {
    headless::HeadlessPlatform p;
    std::string pressed;
    std::vector<Item> bar;
    for (const char* l : {"Q", "F", "10", "12"})
        bar.push_back(button(l, [&pressed, l] {
            pressed = l;
            return true;
        }));
    for (auto [key, label] : {std::pair{"f", "F"}, {"0", "10"}, {"=", "12"}}) {
        p.key(key);
        p.fieldEvent(bar, [](int, int, int) { return true; });
        EXPECT_EQ(pressed, label) << key;
    }
    p.key("x");
    EXPECT_THROW(p.fieldEvent(bar, [](int, int, int) { return true; }), headless::ScriptError);
}

TEST(HeadlessKeys, EnterPressesTheDefaultAndNotAGreyedOne) {
    headless::HeadlessPlatform p;
    int done = 0, other = 0;
    Window w;
    w.items = {button("Other", [&] { return ++other, true; }),
               button("SAVE", [&] { return ++done, true; }, true)};
    p.key("Enter");
    p.showModal(w);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(other, 0);

    const bool greyed = true;
    w.items = {button("SAVE", [&] { return ++done, true; }, true, &greyed)};
    p.key("Enter");
    EXPECT_THROW(p.showModal(w), headless::ScriptError);
}

TEST(HeadlessKeys, EscapeClosesOnlyAWindowThatAllowsItAndRunsNoCallback) {
    headless::HeadlessPlatform p;
    int ok = 0;
    bool escaped = false;
    Window w;
    w.items = {button("OK", [&] { return ++ok, true; })};
    w.escapeCloses = true;
    w.escaped = &escaped;
    p.key("Escape");
    p.showModal(w);
    EXPECT_TRUE(escaped);
    EXPECT_EQ(ok, 0);

    // Without it, Escape presses the button that leaves the window, running its callback.
    w.escapeCloses = false;
    escaped = false;
    int left = 0;
    w.items = {button("Save as Text", [&] { return ++ok, true; }),
               button("RETURN", [&] { return ++left, true; })};
    p.key("Escape");
    p.showModal(w);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(ok, 0);
    EXPECT_FALSE(escaped);

    // A window with no way out but its answers, and every bar, ignore it.
    w.items = {button("SAVE", [&] { return ++ok, true; })};
    p.key("Escape");
    EXPECT_THROW(p.showModal(w), headless::ScriptError);
    p.key("Escape");
    EXPECT_THROW(p.fieldEvent({button("EXIT", [&] { return ++left, true; })},
                              [](int, int, int) { return true; }),
                 headless::ScriptError);
    EXPECT_EQ(left, 1);
}

// Typing into a text field: a field shown selected whole is replaced by the first key, and the
// keys after it go on from there; a field shown unselected keeps its text before them.
TEST(HeadlessKeys, TypingReplacesATextShownSelectedWhole) {
    struct Case {
        bool selectAll;
        std::vector<std::string> typed;
        std::string result;
    };
    const Case cases[] = {
        {true, {"ProKeyboard game"}, "ProKeyboard game"},
        {true, {"Pro", "Keyboard"}, "ProKeyboard"},
        {false, {" 2"}, "First game 2"},
    };
    for (const Case& c : cases) {
        headless::HeadlessPlatform p;
        std::string name = "First game";
        Item field;
        field.kind = Item::Kind::TextField;
        field.textVar = &name;
        field.readOnly = false;
        field.selectAll = c.selectAll;
        Window w;
        w.items = {field, button("SAVE", [] { return true; })};
        for (const std::string& t : c.typed) p.type(1, t);
        p.press("SAVE");
        p.showModal(w);
        EXPECT_EQ(name, c.result);
    }
}

}  // namespace
}  // namespace tc
