// The script reader of turfclash-script: actions, configuration lines, errors, square
// centres and the state line.
#include "script_source.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "state/global.h"

namespace tc::script {
namespace {

using headless::Action;
using headless::HeadlessPlatform;
using headless::ScriptError;

// A field of 40-pixel squares whose top-left corner is at (100, 50).
class HeadlessScriptSource : public ::testing::Test {
protected:
    // The metrics are set after the reset so that it cannot undo them. Twenty columns and fifteen
    // rows of 40 pixels put the right edge at 900 and the bottom edge at 650.
    void SetUp() override {
        resetGlobal();
        GLOBAL.squareSize = 40;
        GLOBAL.fieldLeft = 100;
        GLOBAL.fieldTop = 50;
        GLOBAL.fieldRight = 100 + 20 * 40;
        GLOBAL.fieldBottom = 50 + 15 * 40;
    }
    void TearDown() override { resetGlobal(); }

    // Starts a new reader on the script and returns its first action. The reader stays in source_,
    // so a test can carry on with source_->next(). The stream's flags are cleared because an
    // earlier script may have been read to its end.
    std::optional<Action> first(const std::string& script) {
        in_.str(script);
        in_.clear();
        source_ = std::make_unique<ScriptSource>(in_, p_);
        return source_->next();
    }

    HeadlessPlatform p_;
    std::istringstream in_;
    std::unique_ptr<ScriptSource> source_;
};

TEST_F(HeadlessScriptSource, ActionsAreReadAsWritten) {
    // `button` is 1 for left and 2 for right, and `n` is the number given to a field or select
    // line. Values a line does not set are listed with their defaults.
    struct ActionCase {
        std::string line;
        Action::Kind kind;
        std::string text;
        int x, y, button, n;
        bool on;
    };
    using K = Action::Kind;
    // A square's centre is half a square past its near edge: "click 20 15" gives 100 + 19 * 40 +
    // 20 = 880 and 50 + 14 * 40 + 20 = 630. Columns 0 and 21 are taken too, one square outside the
    // field on either side. Quoted text runs to the last quote of the line, so quotes inside it
    // survive.
    std::vector<ActionCase> cases = {
        {"press \"Play a New Game\"", K::Press, "Play a New Game", 0, 0, 1, 0, true},
        {"press \" Yes \"", K::Press, " Yes ", 0, 0, 1, 0, true},
        {"press OK", K::Press, "OK", 0, 0, 1, 0, true},
        {"clickpx 640 480 right", K::Click, "", 640, 480, 2, 0, true},
        {"clickpx 0 0 left", K::Click, "", 0, 0, 1, 0, true},
        {"click 1 1 left", K::Click, "", 120, 70, 1, 0, true},
        {"click 20 15 right", K::Click, "", 880, 630, 2, 0, true},
        {"click 0 8 left", K::Click, "", 80, 350, 1, 0, true},
        {"click 21 8 left", K::Click, "", 920, 350, 1, 0, true},
        {"field 2 \"My Best Game\"", K::Field, "My Best Game", 0, 0, 1, 2, true},
        {"field 1 \"\"", K::Field, "", 0, 0, 1, 1, true},
        {"field 1 \"say \"hi\"\"", K::Field, "say \"hi\"", 0, 0, 1, 1, true},
        {"select 3", K::Select, "", 0, 0, 1, 3, true},
        {"radio \"Fast\"", K::Radio, "Fast", 0, 0, 1, 0, true},
        {"radio \"Mute Sound Effects\" off", K::Radio, "Mute Sound Effects", 0, 0, 1, 0, false},
        {"radio \"Mute Sound Effects\" on", K::Radio, "Mute Sound Effects", 0, 0, 1, 0, true},
    };
    for (const ActionCase& c : cases) {
        // Spaces around the line and a carriage return before the newline must be dropped, as the
        // source is compared with the bare line below.
        std::optional<Action> a = first("  " + c.line + "  \r\n");
        ASSERT_TRUE(a) << c.line;
        EXPECT_EQ(a->kind, c.kind) << c.line;
        EXPECT_EQ(a->text, c.text) << c.line;
        // Positions and buttons are compared for clicks alone; the other rows merely fill those
        // columns.
        if (c.kind == K::Click) {
            EXPECT_EQ(a->x, c.x) << c.line;
            EXPECT_EQ(a->y, c.y) << c.line;
            EXPECT_EQ(a->button, c.button) << c.line;
        }
        EXPECT_EQ(a->n, c.n) << c.line;
        EXPECT_EQ(a->on, c.on) << c.line;
        EXPECT_EQ(a->source, c.line) << c.line;
        EXPECT_EQ(a->scriptLine, 1) << c.line;
    }
}

TEST_F(HeadlessScriptSource, SquareCentresFollowTheFieldMetrics) {
    GLOBAL.squareSize = 41;  // odd: the half square is truncated
    // The right edge has to follow the new square size, or the metrics would no longer describe
    // twenty whole columns.
    GLOBAL.fieldRight = 100 + 20 * 41;
    EXPECT_EQ(squareCentreX(1), 120);
    EXPECT_EQ(squareCentreX(2), 161);
    // Column 0 lies half a square outside the left edge: 100 - 20 = 80. Going back a whole square
    // from column 1 would give 120 - 41 = 79, so the truncation is towards the edge.
    EXPECT_EQ(squareCentreX(0), 80);
    EXPECT_EQ(squareCentreX(21), 940);
    EXPECT_EQ(squareCentreY(1), 70);
    EXPECT_EQ(squareCentreY(15), 50 + 14 * 41 + 20);
}

TEST_F(HeadlessScriptSource, BlankAndCommentLinesAreSkippedButCounted) {
    std::optional<Action> a = first("# opening\n\n   \n  # indented comment\npress \"A\"\n\n");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->scriptLine, 5);
    // Asking again after the end must keep giving an empty value, not an error.
    EXPECT_FALSE(source_->next());
    EXPECT_FALSE(source_->next());
}

TEST_F(HeadlessScriptSource, ConfigurationTakesEffectWhenItsLineIsRead) {
    // A second platform with the same seed supplies the value to expect, so the test does not
    // depend on what the generator yields.
    HeadlessPlatform reference;
    reference.seed(5);
    double seeded = reference.uniform();

    // Reading stops at the first press, so the seed and the first draw line have taken effect but
    // "draw 0.75" has not.
    ASSERT_TRUE(first("seed 5\ndraw 0.5 0.25\npress \"A\"\ndraw 0.75\npress \"B\"\n"));
    EXPECT_EQ(p_.uniform(), 0.5);
    EXPECT_EQ(p_.uniform(), 0.25);
    // Once the two listed draws are used up the generator takes over, and it gives its first value
    // for the seed: listed draws do not advance it.
    EXPECT_EQ(p_.uniform(), seeded);  // the second draw line is not read yet
    std::optional<Action> b = source_->next();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->text, "B");
    EXPECT_EQ(p_.uniform(), 0.75);
}

TEST_F(HeadlessScriptSource, AutoOkLineSwitchesTheScriptedUser) {
    // There is one press for two windows, so the second can be answered only by the autook
    // setting.
    in_.str("autook on\npress \"Go\"\n");
    ScriptSource source(in_, p_);
    p_.setSource(&source);
    auto button = [](const std::string& label) {
        Item b;
        b.kind = Item::Kind::Button;
        b.text = label;
        return b;
    };
    Window choice;
    choice.caption = "choice";
    choice.items = {button("Go"), button("Stop")};
    Window notice;
    notice.caption = "notice";
    notice.items = {button("OK")};
    // The autook line is not read until this window waits. With no OK button here, the window
    // still needs the script's press.
    p_.showModal(choice);
    p_.showModal(notice);  // answered without a wait
    // The notice leaves no "wait" line and no action line, which is the sign that the script was
    // not asked.
    std::vector<std::string> expected = {"window \"choice\" buttons \"Go\" \"Stop\"", "wait",
                                         "> press \"Go\"", "window \"notice\" buttons \"OK\""};
    EXPECT_EQ(p_.transcript, expected);
}

TEST_F(HeadlessScriptSource, StateLinesAnswerNothing) {
    GLOBAL.down = 2;
    std::optional<Action> a = first("state\nstate\npress \"A\"\n");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "A");
    // Two state lines give two transcript lines within one call, and the returned press adds none.
    ASSERT_EQ(p_.transcript.size(), 2u);
    EXPECT_EQ(p_.transcript[0].rfind("state down=2 ", 0), 0u) << p_.transcript[0];
}

TEST_F(HeadlessScriptSource, ScreenLinesBeforeTheProgramStarts) {
    // The reader has to get through the first screen line and the seed, then stop at the press.
    // The second screen line lies behind that press and must not be taken early.
    in_.str("# sizes\nscreen 1024 768\nseed 3\npress \"A\"\nscreen 800 600\n");
    ScriptSource source(in_, p_);
    source.readPrelude();
    EXPECT_EQ(p_.screenWidth(), 1024);
    EXPECT_EQ(p_.screenHeight(), 768);
    // From this call on a screen line is an error, so the order of readPrelude, programStarted and
    // next is part of what is tested.
    source.programStarted();
    std::optional<Action> a = source.next();  // the first action was kept for later
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "A");
    EXPECT_EQ(a->scriptLine, 4);
    try {
        source.next();
        FAIL() << "a late screen line was taken";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("line 5: screen 800 600: ", 0), 0u) << e.what();
    }
    // The refused line must leave the size as the first screen line set it.
    EXPECT_EQ(p_.screenWidth(), 1024);
}

TEST_F(HeadlessScriptSource, ScreenLineAfterTheProgramStartedIsRefused) {
    in_.str("screen 800 600\n");
    ScriptSource source(in_, p_);
    source.programStarted();
    EXPECT_THROW(source.next(), ScriptError);
    // 1920 is the width the platform has when no screen line has been accepted.
    EXPECT_EQ(p_.screenWidth(), 1920);
}

TEST_F(HeadlessScriptSource, MalformedLinesNameTheirNumberAndText) {
    // The cases mark the edges of what is accepted: commands are case-sensitive, columns run from
    // 0 to 21 but rows from 1 to 15, field and select numbers start at 1, and draws lie between 0
    // and 1, with "nan" refused. Left-over words spoil a line whose start is good, as in "draw 0.5
    // abc".
    std::vector<std::string> lines = {
        "jump",
        "Press \"OK\"",
        "press",
        "press \"OK",
        "press \"OK\" now",
        "click 22 1 left",
        "click 1 16 left",
        "click 1 0 left",
        "click -1 1 left",
        "click 1 1 middle",
        "click 1 1",
        "click a b left",
        "clickpx 1 left",
        "clickpx 1 2 3",
        "field 0 \"x\"",
        "field 1 x",
        "field \"x\"",
        "field 1",
        "select 0",
        "select x",
        "select 1 2",
        "draw",
        "draw 1.5",
        "draw -0.1",
        "draw 0.5 abc",
        "draw nan",
        "seed -1",
        "seed x",
        "seed",
        "autook maybe",
        "autook",
        "screen 0 100",
        "screen 100",
        "radio \"A\" sideways",
        "radio",
        "state now",
    };
    for (const std::string& line : lines) {
        // The comment line puts the bad line second, so the number in the message has to count
        // skipped lines.
        in_.str("# first\n" + line + "\n");
        in_.clear();
        ScriptSource source(in_, p_);
        try {
            source.next();
            ADD_FAILURE() << "accepted: " << line;
        } catch (const ScriptError& e) {
            // The prefix ends with a colon and a space, so a reason must follow the quoted line,
            // but its wording is left open.
            EXPECT_EQ(std::string(e.what()).rfind("line 2: " + line + ": ", 0), 0u) << e.what();
        }
    }
}

TEST_F(HeadlessScriptSource, ScriptErrorsInsideAWaitAlsoNameTheWindow) {
    in_.str("press \"Nope\"\n");
    ScriptSource source(in_, p_);
    // The platform now asks this reader from inside its own wait. That is what lets the error name
    // both the script line and the window that was waiting.
    p_.setSource(&source);
    Item ok;
    ok.kind = Item::Kind::Button;
    ok.text = "OK";
    Window w;
    w.caption = " SETTINGS";
    w.items = {ok};
    try {
        p_.showModal(w);
        FAIL();
    } catch (const ScriptError& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("line 1: press \"Nope\": ", 0), 0u) << what;
        // The caption is quoted exactly, with its leading space.
        EXPECT_NE(what.find("window \" SETTINGS\""), std::string::npos) << what;
    }

    in_.str("bogus\n");
    in_.clear();
    ScriptSource bad(in_, p_);
    // The platform must be pointed at the new reader, or it would go on asking the first. This
    // error comes from reading the line, while the first came from a button that the window did
    // not have.
    p_.setSource(&bad);
    try {
        p_.fieldEvent({}, [](int, int, int) { return true; });
        FAIL();
    } catch (const ScriptError& e) {
        std::string what = e.what();
        EXPECT_EQ(what.rfind("line 1: bogus: unknown line", 0), 0u) << what;
        EXPECT_NE(what.find("bar \"\""), std::string::npos) << what;
    }
}

TEST_F(HeadlessScriptSource, StateLineDescribesTheGame) {
    GLOBAL.down = 3;
    GLOBAL.scrimLine = 44;
    GLOBAL.firstDownLine = 50;
    GLOBAL.redOnOffense = true;
    GLOBAL.offenseEastward = false;
    GLOBAL.redToMove = true;
    GLOBAL.playActive = true;
    GLOBAL.turnNo = 2;
    GLOBAL.allotment = 5;
    GLOBAL.squaresRemaining = 4;
    GLOBAL.manWithBall = 10;
    GLOBAL.ballCol = 7;
    GLOBAL.ballRow = 8;
    GLOBAL.selectedMan = 19;
    // Rows repeat after eleven men: man 11 is on row 11 and man 12 on row 1. Man 15 alone is off
    // the field, so the line holds one entry that ends in 0, "9,4,0".
    for (int i = 1; i <= MEN; ++i) {
        GLOBAL.manCol[i] = i < 12 ? 6 : 9;
        GLOBAL.manRow[i] = (i - 1) % 11 + 1;
        GLOBAL.onField[i] = i != 15;
    }
    std::string men;
    // The entries are separated by single spaces, with none after the last, because the whole line
    // is compared exactly.
    for (int i = 1; i <= MEN; ++i) {
        men += (i > 1 ? " " : "") + std::to_string(i < 12 ? 6 : 9) + "," +
               std::to_string((i - 1) % 11 + 1) + "," + (i != 15 ? "1" : "0");
    }
    // The game's flags are written as T or F, but the on-field flag of each man as 1 or 0.
    EXPECT_EQ(stateLine(),
              "state down=3 scrimLine=44 firstDownLine=50 redOnOffense=T offenseEastward=F "
              "redToMove=T phase=playActive turnNo=2 allotment=5 squaresRemaining=4 "
              "manWithBall=10 ball=7,8 selectedMan=19 men=" +
                  men);
}

TEST_F(HeadlessScriptSource, StatePhaseIsTheFirstFlagThatHolds) {
    struct PhaseCase {
        bool setOffense, offReady, setDefense, playOver, playActive;
        const char* phase;
    };
    // From the second row on, each case also sets every later flag, so it passes only if the
    // earlier flag wins. With "setDefense" first, for example, playOver and playActive are true as
    // well.
    std::vector<PhaseCase> cases = {
        {false, false, false, false, false, "none"},
        {true, true, true, true, true, "setOffense"},
        {false, true, true, true, true, "offReady"},
        {false, false, true, true, true, "setDefense"},
        {false, false, false, true, true, "playOver"},
        {false, false, false, false, true, "playActive"},
    };
    // All five flags are assigned on each pass, so nothing carries over from the case before.
    for (const PhaseCase& c : cases) {
        GLOBAL.setOffense = c.setOffense;
        GLOBAL.offReady = c.offReady;
        GLOBAL.setDefense = c.setDefense;
        GLOBAL.playOver = c.playOver;
        GLOBAL.playActive = c.playActive;
        std::string line = stateLine();
        // The spaces on both sides make the phase match as a whole word, not as the start of a
        // longer one.
        EXPECT_NE(line.find(std::string(" phase=") + c.phase + " "), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace tc::script
