// The headless platform: the scripted user, the transcript, the logs, the random source, the
// clock and the recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace tc::headless {
namespace {

// ---- Window descriptions in a few words --------------------------------------------------

Item text(const std::string& t) {
    Item i;
    i.kind = Item::Kind::Text;
    i.text = t;
    return i;
}
Item kind(Item::Kind k) {
    Item i;
    i.kind = k;
    return i;
}
// Builds a button. The greyed state is held as a pointer, so a caller can clear its own flag later
// and the same item is no longer greyed. The flag has to outlive every copy of the item. Both
// extras default to null, which gives a plain button with no callback.
Item button(const std::string& label, std::function<bool()> cb = nullptr,
            const bool* greyed = nullptr) {
    Item i;
    i.kind = Item::Kind::Button;
    i.text = label;
    i.callback = std::move(cb);
    i.greyed = greyed;
    return i;
}
// Binds the field to the caller's variable by address: the transcript shows its value, and a typed
// answer is written back through it. The variable must outlive the item.
Item intField(int* v, bool readOnly, int width = 2) {
    Item i;
    i.kind = Item::Kind::IntField;
    i.intVar = v;
    i.readOnly = readOnly;
    i.width = width;
    return i;
}
Item textField(std::string* v, bool readOnly, int width = 40, int maxLength = 0) {
    Item i;
    i.kind = Item::Kind::TextField;
    i.textVar = v;
    i.readOnly = readOnly;
    i.width = width;
    i.maxLength = maxLength;
    return i;
}
// Takes the items by value and moves them in, so a case table can pass its own list and keep it.
// Copies still point at the same bound variables, flags and rows.
Window window(const std::string& caption, std::vector<Item> items) {
    Window w;
    w.caption = caption;
    w.items = std::move(items);
    return w;
}

// Matches a whole line, not a part of one: "wait" does not match "> press \"wait\"".
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// ---- How windows and bars read in the transcript -----------------------------------------

struct WindowCase {
    // Printed when a check fails, since the loop runs all the cases inside one test.
    const char* name;
    std::vector<Item> items;
    std::vector<std::string> lines;
};

TEST(HeadlessDescribe, WindowLinesJoinTextAndFieldValues) {
    // The items keep the addresses of these two, so they have to live at least as long as the case
    // table.
    static int playNo = 7;
    static std::string oldName = "my game";
    // The tab case traced: "Minimum " plus one blank for the tab plus "Maximum   " plus one more
    // blank, then the blanks at the end are cut. That leaves "Minimum  Maximum" with two blanks in
    // the middle. A line holding nothing but blanks is cut to empty and so dropped, yet " b" keeps
    // its leading blank.
    std::vector<WindowCase> cases = {
        {"lines end at new lines and page breaks",
         {text("first"), kind(Item::Kind::NewLine), text("second"), kind(Item::Kind::PageBreak),
          text("third")},
         {"first", "second", "third"}},
        {"empty lines are left out, leading blanks stay",
         {text("a"), kind(Item::Kind::NewLine), kind(Item::Kind::NewLine), text("   "),
          kind(Item::Kind::NewLine), text(" b")},
         {"a", " b"}},
        {"a tab is one blank, trailing blanks are cut",
         {text("Minimum "), kind(Item::Kind::Tab), text("Maximum   "), kind(Item::Kind::Tab)},
         {"Minimum  Maximum"}},
        {"field values join the text of their line",
         {text(" Continue On To Play "), intField(&playNo, true), kind(Item::Kind::NewLine),
          text("Old Name: "), textField(&oldName, true)},
         {" Continue On To Play 7", "Old Name: my game"}},
        {"settings items and buttons add no text",
         {kind(Item::Kind::Font), kind(Item::Kind::TextColour), kind(Item::Kind::Centre), text("x"),
          kind(Item::Kind::RightJustify), button("OK"), text("y")},
         {"xy"}},
        {"a window of buttons only has no lines", {button("RETURN")}, {}},
    };
    for (const WindowCase& c : cases) {
        ShownWindow shown = HeadlessPlatform::describe(window("C", c.items));
        EXPECT_FALSE(shown.isBar) << c.name;
        EXPECT_EQ(shown.lines, c.lines) << c.name;
    }
}

TEST(HeadlessTranscript, WindowLineShowsCaptionLinesAndButtonsThenWaits) {
    HeadlessPlatform p;
    bool yes = false;
    // Queued before the window is shown, because showModal takes its answers from the queue and
    // returns once a button closes the window.
    p.press("Yes");
    p.showModal(
        window(" Warning  ", {text("No game is selected. Do you"), kind(Item::Kind::NewLine),
                              text("want to select a game?"), kind(Item::Kind::NewLine),
                              kind(Item::Kind::NewLine), kind(Item::Kind::Centre),
                              button("Yes",
                                     [&] {
                                         yes = true;
                                         return true;
                                     }),
                              kind(Item::Kind::Tab), button("No ")}));
    // Three entries, not four: the first two literals have no comma between them and join into one
    // line. The caption loses its trailing blanks but keeps the leading one, the empty line
    // between text and buttons is gone, and "No " is listed as "No".
    std::vector<std::string> expected = {
        "window \" Warning\" | \"No game is selected. Do you\" | \"want to select a game?\" "
        "buttons \"Yes\" \"No\"",
        "wait", "> press \"Yes\""};
    EXPECT_EQ(p.transcript, expected);
    EXPECT_TRUE(yes);
    // ASSERT stops the test here on a null pointer, before the next lines dereference it.
    ASSERT_NE(p.lastWindow(), nullptr);
    EXPECT_EQ(p.lastWindow()->caption, " Warning");
    EXPECT_EQ(p.lastWindow()->buttons, (std::vector<std::string>{"Yes", "No"}));
}

// Nothing is queued for these bars, so each fieldEvent writes its bar line and "wait" and then
// throws. That leaves exactly two transcript lines to check.
TEST(HeadlessTranscript, BarPromptJoinsTextsAndFieldsWithoutTabs) {
    int squares = 5;
    struct BarCase {
        std::vector<Item> items;
        std::string line;
    };
    // Unlike window lines, bar text is cut at both ends: "   ", "OFFENSE:  Line Up Men" and "    "
    // give "OFFENSE:  Line Up Men", with the inner double blank kept. In the second case the field
    // value 5 follows "Squares Remaining = " directly. A bar of one blank still gets its line,
    // with an empty prompt and no button names.
    std::vector<BarCase> cases = {
        {{button("RULES"), button("Men"), kind(Item::Kind::Tab), text("   "),
          text("OFFENSE:  Line Up Men"), text("    "), button("Then Click Here to CALL THE PLAY"),
          kind(Item::Kind::Tab), kind(Item::Kind::Tab), button("EXIT")},
         "bar \"OFFENSE:  Line Up Men\" buttons \"RULES\" \"Men\" \"Then Click Here to CALL "
         "THE PLAY\" \"EXIT\""},
        {{kind(Item::Kind::NewLine), button("RULES"), kind(Item::Kind::Tab), text("   "),
          text("RED Team's Turn:   "), kind(Item::Kind::Font), text("Squares Remaining = "),
          intField(&squares, true, 1), kind(Item::Kind::Tab), button("EXIT")},
         "bar \"RED Team's Turn:   Squares Remaining = 5\" buttons \"RULES\" \"EXIT\""},
        {{text(" ")}, "bar \"\" buttons"},
    };
    for (const BarCase& c : cases) {
        HeadlessPlatform p;
        EXPECT_THROW(p.fieldEvent(c.items, [](int, int, int) { return true; }), ScriptEnded);
        ASSERT_EQ(p.transcript.size(), 2u);
        EXPECT_EQ(p.transcript[0], c.line);
        EXPECT_EQ(p.transcript[1], "wait");
        EXPECT_TRUE(p.windows.back().isBar);
    }
}

TEST(HeadlessTranscript, EventLinesOfSoundsPausesDrawsAndTraces) {
    HeadlessPlatform p;
    // Three scripted values for the three uniform calls below, so the draw lines are known in
    // advance. The transcript writes draws with twelve decimals, while delays use the short form:
    // 0.15 and 2.
    p.scriptDraws({0.123456789012, 0.5, 0.0});
    p.playSound("whistle");
    p.notePause(0.15);
    p.notePause(2);
    p.uniform();
    p.uniform();
    p.uniform();
    p.trace("banner", "Missed Tackle      ");
    p.trace("field-message", "Do NOT Click Mouse Button");
    std::vector<std::string> expected = {"sound whistle",
                                         "delay 0.15",
                                         "delay 2",
                                         "draw 0.123456789012",
                                         "draw 0.500000000000",
                                         "draw 0.000000000000",
                                         "banner \"Missed Tackle\"",
                                         "field-message \"Do NOT Click Mouse Button\""};
    EXPECT_EQ(p.transcript, expected);
    EXPECT_EQ(p.sounds, std::vector<std::string>{"whistle"});
    EXPECT_EQ(p.pauses, (std::vector<double>{0.15, 2.0}));
    EXPECT_EQ(p.draws, (std::vector<double>{0.123456789012, 0.5, 0.0}));
}

// With keepTranscript off nothing is stored, but the sink still receives the lines. This lets a
// long run be streamed without the transcript growing.
TEST(HeadlessTranscript, SinkSeesEveryLineAndOnWaitComesAfterTheWaitLine) {
    HeadlessPlatform p;
    p.keepTranscript = false;
    std::vector<std::string> seen;
    std::vector<std::string> atWait;
    p.sink = [&](const std::string& line) { seen.push_back(line); };
    // Takes the latest line the sink has seen at the moment of the callback. If onWait ran before
    // the wait line was written this would be the window line, and if it ran after the answer it
    // would be the press line.
    p.onWait = [&] { atWait.push_back(seen.empty() ? "" : seen.back()); };
    p.press("OK");
    p.playSound("illegal");
    p.showModal(window("Hi", {button("OK")}));
    EXPECT_TRUE(p.transcript.empty());
    std::vector<std::string> expected = {"sound illegal", "window \"Hi\" buttons \"OK\"", "wait",
                                         "> press \"OK\""};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(atWait, std::vector<std::string>{"wait"});
}

// ---- Answering windows -------------------------------------------------------------------

TEST(HeadlessWindows, AutoOkAnswersOnlyPlainNotices) {
    // Bound to both field cases below, which differ in the read-only flag alone: a field the user
    // could fill in must stop the automatic answer.
    int value = 3;
    struct AutoCase {
        const char* name;
        bool autoOk;
        std::vector<Item> items;
        bool answered;
    };
    std::vector<AutoCase> cases = {
        {"a notice with OK", true, {text("Illegal move."), button("OK")}, true},
        {"autoOk off", false, {text("Illegal move."), button("OK")}, false},
        {"two buttons", true, {button("OK"), button("Quit Replay")}, false},
        {"one button that is not OK", true, {button("RETURN")}, false},
        {"OK with a field to fill in", true, {intField(&value, false), button("OK")}, false},
        {"OK with a read-only field", true, {intField(&value, true), button("OK")}, true},
    };
    // No action is queued in any case. A window that autoOk does not answer therefore has to wait
    // and end the script, which tells the two outcomes apart.
    for (const AutoCase& c : cases) {
        HeadlessPlatform p;
        p.setAutoOk(c.autoOk);
        if (c.answered) {
            EXPECT_NO_THROW(p.showModal(window("W", c.items))) << c.name;
            // An automatic answer never reaches the wait, though the window is still recorded in
            // the window log.
            EXPECT_FALSE(contains(p.transcript, "wait")) << c.name;
            EXPECT_EQ(p.windows.size(), 1u) << c.name;
        } else {
            EXPECT_THROW(p.showModal(window("W", c.items)), ScriptEnded) << c.name;
            EXPECT_EQ(p.transcript.back(), "wait") << c.name;
        }
    }
}

TEST(HeadlessWindows, AutoOkRunsTheCallback) {
    HeadlessPlatform p;
    p.setAutoOk(true);
    bool pressed = false;
    p.showModal(window("W", {button("OK", [&] {
                           pressed = true;
                           return true;
                       })}));
    EXPECT_TRUE(pressed);
}

// A callback returning false keeps the window open, so "Again" runs twice and the window waits
// again after each press. "Close" has no callback and closes the window. Three presses give three
// waits and leave the queue empty.
TEST(HeadlessWindows, ButtonClosesOnlyWhenItsCallbackSaysSo) {
    HeadlessPlatform p;
    int presses = 0;
    p.press("Again");
    p.press("Again");
    p.press("Close");
    p.showModal(window("W", {button("Again",
                                    [&] {
                                        ++presses;
                                        return false;
                                    }),
                             button("Close")}));
    EXPECT_EQ(presses, 2);
    EXPECT_TRUE(p.queue().actions.empty());
    EXPECT_EQ(std::count(p.transcript.begin(), p.transcript.end(), "wait"), 3);
}

TEST(HeadlessWindows, GreyedButtonIsRefusedUntilTheFlagClears) {
    bool greyed = true;
    HeadlessPlatform p;
    p.press("Throw Pass");
    std::vector<Item> bar = {text("QB is Set:"), button("Throw Pass", nullptr, &greyed),
                             button("EXIT")};
    // Uses try and catch instead of EXPECT_THROW because the message matters too: it must name the
    // reason and the bar that was showing.
    try {
        p.fieldEvent(bar, [](int, int, int) { return true; });
        FAIL() << "a greyed button was pressed";
    } catch (const ScriptError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("greyed"), std::string::npos) << what;
        EXPECT_NE(what.find("bar \"QB is Set:\""), std::string::npos) << what;
    }
    greyed = false;
    bool thrown = false;
    // Index 1 is the "Throw Pass" item. The assignment yields true, so the callback both records
    // the press and closes the bar.
    bar[1].callback = [&] { return thrown = true; };
    p.press("Throw Pass");
    p.fieldEvent(bar, [](int, int, int) { return true; });
    EXPECT_TRUE(thrown);
    // The first window record still says greyed although the flag has been cleared since. The
    // record holds the state at the time of showing, not a link to the flag.
    EXPECT_EQ(p.windows.front().greyed, (std::vector<bool>{true, false}));
}

// ScriptEnded names what was waiting: the caption for a modal window, the prompt text for a bar.
// In both, trailing blanks are cut; the caption's leading blank stays.
TEST(HeadlessWindows, RunningOutOfActionsEndsTheScriptAtWhatWaits) {
    HeadlessPlatform p;
    try {
        p.showModal(window(" SETTINGS  ", {button("OK")}));
        FAIL();
    } catch (const ScriptEnded& e) {
        EXPECT_EQ(e.waitingAt, " SETTINGS");
    }
    try {
        p.fieldEvent({text("DEFENSE:  Position Red Men       "), button("Click When Done")},
                     [](int, int, int) { return true; });
        FAIL();
    } catch (const ScriptEnded& e) {
        EXPECT_EQ(e.waitingAt, "DEFENSE:  Position Red Men");
    }
}

TEST(HeadlessWindows, ActionsThatDoNotFitTheWindowAreScriptErrors) {
    int ro = 1, rw = 2;
    std::vector<std::string> rows = {" game one", " game two"};
    int selection = 0, speed = 0;
    Item list = kind(Item::Kind::ListBox);
    list.rows = &rows;
    list.selection = &selection;
    Item group = kind(Item::Kind::RadioGroup);
    group.options = {"Slow", "Moderate", "Fast"};
    group.radioVar = &speed;
    // One read-only field, one editable field, a list of two rows, a radio group and a button.
    // Each error raised on this window thus comes from the action not fitting, not from a missing
    // kind of item, save for the click, which has no graphics region to go to.
    std::vector<Item> full = {intField(&ro, true), intField(&rw, false), list, group, button("OK")};

    struct ErrorCase {
        const char* name;
        Action action;
        std::vector<Item> items;
        const char* says;
    };
    // Sets the three members the cases vary. The on member keeps its default, so groupOff has to
    // clear it separately.
    auto act = [](Action::Kind k, const std::string& t, int n = 0) {
        Action a;
        a.kind = k;
        a.text = t;
        a.n = n;
        return a;
    };
    Action click = act(Action::Kind::Click, "");
    Action groupOff = act(Action::Kind::Radio, "Fast");
    groupOff.on = false;
    // Numbers count from 1 and skip read-only fields: the window has two number fields but one
    // editable, so field 2 does not exist. With two rows, both 0 and 3 are out of range. Radio
    // labels have to match in full, so "Faster" does not pick "Fast".
    std::vector<ErrorCase> cases = {
        {"unknown label", act(Action::Kind::Press, "Cancel"), full, "no button \"Cancel\""},
        {"click on a modal window", click, full, "modal window"},
        {"read-only fields are not counted", act(Action::Kind::Field, "5", 2), full,
         "no editable field 2"},
        {"a number field takes numbers", act(Action::Kind::Field, "five", 1), full,
         "not a whole number"},
        {"no list box", act(Action::Kind::Select, "", 1), {button("OK")}, "no list box"},
        {"row past the end", act(Action::Kind::Select, "", 3), full, "no row 3"},
        {"row 0", act(Action::Kind::Select, "", 0), full, "no row 0"},
        {"unknown radio button", act(Action::Kind::Radio, "Faster"), full, "no radio button"},
        {"a group's radio button cannot be switched off", groupOff, full, "switched off"},
    };
    for (const ErrorCase& c : cases) {
        HeadlessPlatform p;
        Action a = c.action;
        // Filled in by hand and pushed straight onto the queue, since the error message has to
        // quote both the script line number and its text.
        a.scriptLine = 12;
        a.source = "the script text";
        p.queue().actions.push_back(a);
        try {
            p.showModal(window(" SETTINGS", c.items));
            // ADD_FAILURE records the failure and lets the loop go on to the remaining cases,
            // where FAIL would leave the test.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const ScriptError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("line 12: the script text"), std::string::npos) << c.name;
            EXPECT_NE(what.find(c.says), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find("window \" SETTINGS\""), std::string::npos) << c.name;
        }
    }
}

TEST(HeadlessWindows, FieldSelectAndRadioWriteTheBoundVariables) {
    int minSquares = 3, shown = 9;
    std::string name = "old";
    std::vector<std::string> rows = {" a", " b", " c"};
    int selection = 0, speed = 2;
    bool mute = false;
    Item list = kind(Item::Kind::ListBox);
    list.rows = &rows;
    list.selection = &selection;
    Item group = kind(Item::Kind::RadioGroup);
    group.options = {"Slow", "Moderate", "Fast"};
    group.radioVar = &speed;
    Item toggle = kind(Item::Kind::Toggle);
    toggle.text = "Mute Sound Effects";
    toggle.toggleVar = &mute;

    HeadlessPlatform p;
    // Field 1 is minSquares, although the read-only field stands before it in the window. Blanks
    // around the number are accepted, so " -4 " is stored as -4.
    p.typeField(1, " -4 ");
    p.typeField(2, "a name that is too long");
    p.select(3);
    p.radio("Fast");
    p.radio("Mute Sound Effects");
    p.radio("Mute Sound Effects");  // switching on what is on leaves it on
    p.press("OK");
    // The text field has width 4 and maximum length 6. The typed name is cut to its first six
    // characters, "a name", so the limit is the length and not the width. Row and option numbers
    // are stored counting from 1: the third row gives 3 and "Fast", the third option, gives 3.
    p.showModal(window("S", {intField(&shown, true), intField(&minSquares, false),
                             textField(&name, false, 4, 6), list, group, toggle, button("OK")}));
    EXPECT_EQ(minSquares, -4);
    EXPECT_EQ(shown, 9);
    EXPECT_EQ(name, "a name");
    EXPECT_EQ(selection, 3);
    EXPECT_EQ(speed, 3);
    EXPECT_TRUE(mute);
    // The transcript keeps the text as typed, even though the variable received the shortened
    // form.
    EXPECT_TRUE(contains(p.transcript, "> field 2 \"a name that is too long\""));

    p.radioOff("Mute Sound Effects");
    p.press("OK");
    // The toggle item is copied into a second window but still points at mute, so switching it off
    // here clears the same variable.
    p.showModal(window("S", {toggle, button("OK")}));
    EXPECT_FALSE(mute);
}

TEST(HeadlessWindows, ClicksGoToTheFieldUntilItsCallbackClosesTheBar) {
    HeadlessPlatform p;
    p.openFieldWindow(1000, Rgb{0, 0, 0});
    std::vector<std::vector<int>> got;
    p.clickPixel(10, 20, 2);
    p.clickPixel(30, 40, 1);
    // The callback returns false for the first click and true for the second, so the bar stays up
    // and waits twice. Mouse button 2 reads as "right" in the transcript.
    p.fieldEvent({text("RED Team's Turn:")}, [&](int x, int y, int b) {
        got.push_back({x, y, b});
        return got.size() == 2;
    });
    EXPECT_EQ(got, (std::vector<std::vector<int>>{{10, 20, 2}, {30, 40, 1}}));
    EXPECT_TRUE(contains(p.transcript, "> clickpx 10 20 right"));
    EXPECT_EQ(std::count(p.transcript.begin(), p.transcript.end(), "wait"), 2);

    // Below the graphics region is the bar, not the field.
    p.clickPixel(10, 1000, 1);
    // The region is 1000 pixels high, so its rows are 0 to 999 and y = 1000 is the first one
    // outside it.
    EXPECT_THROW(p.fieldEvent({text("x")}, [](int, int, int) { return true; }), ScriptError);
}

TEST(HeadlessWindows, ModalGraphicsRegionIsPaintedBeforeShownAndTakesClicks) {
    HeadlessPlatform p;
    Item region = kind(Item::Kind::Graphics);
    // Starts at a value the transcript cannot have here. Finding 0 afterwards proves both that
    // paint ran and that it ran before the window line was written.
    std::size_t linesWhenPainted = 99;
    region.paint = [&](Canvas& c) {
        linesWhenPainted = p.transcript.size();
        c.image("IW_IMAGE", 605, 273);
    };
    int clickedX = -1;
    // Returning true closes the window, so the click alone ends showModal and "QUIT" is never
    // pressed.
    region.onMouse = [&](int x, int, int) {
        clickedX = x;
        return true;
    };
    p.clickPixel(5, 6, 1);
    p.showModal(window(" by Quillmark", {region, kind(Item::Kind::PageBreak), button("QUIT")}));
    EXPECT_EQ(linesWhenPainted, 0u);
    ASSERT_EQ(p.canvas().calls.size(), 1u);
    EXPECT_EQ(p.canvas().calls[0].op, DrawCall::Op::Image);
    EXPECT_EQ(p.canvas().calls[0].text, "IW_IMAGE");
    EXPECT_EQ(p.canvas().calls[0].x1, 605);
    EXPECT_EQ(clickedX, 5);
}

// The nested window draws on the same queue, so the order of presses decides which window each one
// answers. When "RETURN" closes the inner window, the "Men" callback returns false and the title
// window waits again. Its description is not written a second time; the transcript shows just
// another "wait".
TEST(HeadlessWindows, WindowOpenedFromACallbackIsAnsweredInTurn) {
    HeadlessPlatform p;
    p.press("Men");
    p.press("RETURN");
    p.press("QUIT");
    bool quit = false;
    Window men = window(" Speed and Power of Men", {button("RETURN")});
    p.showModal(window("title", {button("Men",
                                        [&] {
                                            p.showModal(men);
                                            return false;  // back to the same window
                                        }),
                                 button("QUIT", [&] { return quit = true; })}));
    EXPECT_TRUE(quit);
    std::vector<std::string> expected = {"window \"title\" buttons \"Men\" \"QUIT\"",
                                         "wait",
                                         "> press \"Men\"",
                                         "window \" Speed and Power of Men\" buttons \"RETURN\"",
                                         "wait",
                                         "> press \"RETURN\"",
                                         "wait",
                                         "> press \"QUIT\""};
    EXPECT_EQ(p.transcript, expected);
}

TEST(HeadlessWindows, FieldWindowOpensAndCloses) {
    HeadlessPlatform p(1024, 768);
    EXPECT_EQ(p.screenWidth(), 1024);
    EXPECT_EQ(p.screenHeight(), 768);
    EXPECT_FALSE(p.fieldWindowIsOpen());
    p.openFieldWindow(688, Rgb{1, 2, 3});
    EXPECT_TRUE(p.fieldWindowIsOpen());
    EXPECT_EQ(p.fieldRegionHeight(), 688);
    EXPECT_EQ(p.fieldBackground(), (Rgb{1, 2, 3}));
    p.closeFieldWindow();
    EXPECT_FALSE(p.fieldWindowIsOpen());
    p.fieldCanvas().fillRect(0, 0, 1, 1, Rgb{});  // harmless while closed
}

// ---- Random source -----------------------------------------------------------------------

std::vector<double> firstDraws(HeadlessPlatform& p, int n) {
    // Takes the next n draws and so moves the platform's random source on. A second call on the
    // same platform continues from there instead of starting again.
    std::vector<double> v;
    for (int i = 0; i < n; ++i) v.push_back(p.uniform());
    return v;
}

TEST(HeadlessRandom, ScriptedDrawsComeFirstThenTheSeededGenerator) {
    HeadlessPlatform seeded;
    seeded.seed(42);
    // A twin with the same seed and no script supplies the generator's own sequence for
    // comparison.
    std::vector<double> plain = firstDraws(seeded, 3);

    HeadlessPlatform p;
    p.seed(42);
    p.scriptDraws({0.25, 1.0});
    p.scriptDraws({0.75});
    std::vector<double> got = firstDraws(p, 6);
    // Scripted values queue up across calls and use up nothing of the generator, so the fourth
    // draw is its first value. A scripted 1.0 passes through unchanged, although generated draws
    // stay below 1.
    std::vector<double> expected = {0.25, 1.0, 0.75, plain[0], plain[1], plain[2]};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(p.draws, expected);
}

// Checks both orders of the calls: an explicit seed must hold whether seedFromTime comes after it
// or before it.
TEST(HeadlessRandom, SeedWinsOverSeedingFromTime) {
    HeadlessPlatform a, b;
    a.seed(7);
    a.seedFromTime();
    b.seed(7);
    EXPECT_EQ(firstDraws(a, 5), firstDraws(b, 5));

    HeadlessPlatform c;
    c.seedFromTime();
    c.seed(7);  // a seed given later still wins
    HeadlessPlatform d;
    d.seed(7);
    EXPECT_EQ(firstDraws(c, 5), firstDraws(d, 5));
}

TEST(HeadlessRandom, DrawsAreUniformInTheHalfOpenInterval) {
    for (std::uint64_t s : {0ull, 1ull, 99ull}) {
        HeadlessPlatform p;
        p.seed(s);
        double sum = 0;
        for (double v : firstDraws(p, 2000)) {
            EXPECT_GE(v, 0.0);
            EXPECT_LT(v, 1.0);
            sum += v;
        }
        // The mean of 2000 uniform draws has a standard error of about 0.0065, so 0.05 leaves a
        // wide margin. The seeds are fixed, so the result does not vary from run to run.
        EXPECT_NEAR(sum / 2000, 0.5, 0.05);
    }
    HeadlessPlatform x, y;
    x.seed(1);
    y.seed(2);
    EXPECT_NE(firstDraws(x, 3), firstDraws(y, 3));
}

// ---- Processor clock ---------------------------------------------------------------------

// A busy wait as the game makes it, with a guard so a broken clock fails instead of hanging.
int busyWait(HeadlessPlatform& p, double seconds, bool noteFirst) {
    // The pause can be noted on either side of the starting reading. In the first order the
    // advance must still show after t0 is taken, or the loop below would have to spin.
    if (noteFirst) p.notePause(seconds);
    double t0 = p.processorTime();
    if (!noteFirst) p.notePause(seconds);
    int readings = 0;
    while (p.processorTime() - t0 < seconds) {
        if (++readings > 10000000) break;
    }
    // Zero means the first reading after t0 already covered the wait. The guard gives up with
    // 10000001, which no caller accepts.
    return readings;
}

TEST(HeadlessClock, PausesAdvanceTheClockSoBusyWaitsEnd) {
    HeadlessPlatform p;
    double t0 = p.processorTime();
    p.notePause(2.5);
    EXPECT_GE(p.processorTime() - t0, 2.5);
    // Whether the pause is noted before or after the wait starts, one burst is enough.
    for (bool noteFirst : {false, true}) {
        // Zero and negative lengths need no advance at all: the elapsed time only has to be not
        // below them, so the clock must not run backwards.
        for (double seconds : {3.0, 0.45, 0.0, -1.0}) {
            EXPECT_EQ(busyWait(p, seconds, noteFirst), 0) << seconds << " " << noteFirst;
        }
    }
    // One pause at the top plus two orders times four lengths makes nine, so pauses of zero and
    // negative length are logged too.
    EXPECT_EQ(p.pauses.size(), 9u);

    // A busy wait with no pause noted at all still ends.
    double start = p.processorTime();
    // Here the readings themselves must move the clock. Covering 0.5 seconds in fewer than 1000 of
    // them takes roughly half a millisecond or more per reading.
    int readings = 0;
    while (p.processorTime() - start < 0.5 && readings < 10000000) ++readings;
    EXPECT_LT(readings, 1000);
}

// ---- Recording canvas --------------------------------------------------------------------

TEST(HeadlessCanvas, RecordsEveryCallWithItsParameters) {
    RecordingCanvas c;
    Rgb red{255, 0, 0};
    FontSpec font{"verdana", 20, 8, true, false};
    c.fillRect(1, 2, 3, 4, red);
    c.setLineWidth(3);
    c.outlineRect(5, 6, 7, 8, red);
    c.outlineEllipse(50, 60, 10, 12, red);
    c.fillEllipse(50, 60, 10, 12, red);
    c.line(0, 0, 9, 9, 5, red);
    c.text(100, 200, "Offense Ready", font, red);
    c.image("MENSPDPWR", 10, 20);
    c.makeVisible();
    // Nine calls were made but eight are recorded: setLineWidth changes state and shows up in the
    // lineWidth of the outlines that follow. ASSERT also guards the indexing below.
    ASSERT_EQ(c.calls.size(), 8u);
    EXPECT_EQ(c.count, 8u);
    using Op = DrawCall::Op;
    std::vector<Op> ops = {Op::FillRect, Op::OutlineRect, Op::OutlineEllipse, Op::FillEllipse,
                           Op::Line,     Op::Text,        Op::Image,          Op::Visible};
    for (std::size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(c.calls[i].op, ops[i]) << i;
    EXPECT_EQ(c.calls[0].x1, 1);
    EXPECT_EQ(c.calls[0].y2, 4);
    EXPECT_EQ(c.calls[0].colour, red);
    EXPECT_EQ(c.calls[1].lineWidth, 3);  // outlines use the line width set before
    // For ellipses x2 holds the third argument, 10, as passed, not a right edge worked out from
    // the centre.
    EXPECT_EQ(c.calls[2].x2, 10);
    EXPECT_EQ(c.calls[2].lineWidth, 3);
    EXPECT_EQ(c.calls[4].lineWidth, 5);  // a line gives its own
    EXPECT_EQ(c.calls[5].text, "Offense Ready");
    EXPECT_EQ(c.calls[5].font, font);
    EXPECT_EQ(c.calls[5].x1, 100);
    EXPECT_EQ(c.calls[5].y1, 200);
    EXPECT_EQ(c.calls[6].text, "MENSPDPWR");
    EXPECT_EQ(c.calls[6].y1, 20);
}

TEST(HeadlessCanvas, TextWidthIsCharactersTimesTheFontWidth) {
    RecordingCanvas c;
    struct WidthCase {
        std::string s;
        FontSpec font;
        int width;
    };
    // Truncation comes after multiplying: 3 x 7.5 is 22.5 and gives 22, whereas truncating the
    // width first would give 21. The last case has 11 characters, blank included, at 24 / 2 = 12
    // each, which makes 132.
    std::vector<WidthCase> cases = {
        {"abc", {"arial", 20, 9}, 27},
        {"abc", {"arial", 20, 0}, 30},  // half the height when the width is natural
        {"abc", {"arial", 15, 0}, 22},  // 3 x 7.5, truncated
        {"", {"arial", 20, 9}, 0},
        {"TOUCHDOWN !", {"verdana", 24, 0}, 132},
    };
    for (const WidthCase& w : cases) EXPECT_EQ(c.textWidth(w.s, w.font), w.width) << w.s;
    EXPECT_TRUE(c.calls.empty());  // measuring draws nothing
}

TEST(HeadlessCanvas, CountsWithoutKeepingWhenNotRecording) {
    RecordingCanvas c;
    c.recording = false;
    c.fillRect(0, 0, 1, 1, Rgb{});
    c.makeVisible();
    EXPECT_TRUE(c.calls.empty());
    // The count goes on while recording is off, so it can exceed the number of stored calls.
    // Clearing resets both.
    EXPECT_EQ(c.count, 2u);
    c.recording = true;
    c.makeVisible();
    EXPECT_EQ(c.calls.size(), 1u);
    c.clear();
    EXPECT_TRUE(c.calls.empty());
    EXPECT_EQ(c.count, 0u);
}

TEST(HeadlessCanvas, TheFieldCanvasIsTheRecordingCanvas) {
    HeadlessPlatform p;
    // Draws through the platform's canvas interface and reads back through canvas(), which must
    // reach the same object. No field window has been opened, and the call is recorded all the
    // same.
    p.fieldCanvas().fillRect(0, 0, 10, 10, Rgb{130, 187, 116});
    ASSERT_EQ(p.canvas().calls.size(), 1u);
    EXPECT_EQ(p.canvas().calls[0].colour, (Rgb{130, 187, 116}));
}

}  // namespace
}  // namespace tc::headless
