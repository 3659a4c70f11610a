// The script's "replay ..." lines: read as replay controls, refused when malformed, and taken
// at a replay's pauses only when they are the script's next line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keys.h"
#include "script_source.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::script {
namespace {

using headless::Action;
using headless::HeadlessPlatform;
using headless::ScriptError;

// Holds one platform, one input stream and the reader built over both. The reader is declared
// last, so it is destroyed first, while the stream and the platform it was built with still exist.
class ScriptReplay : public ::testing::Test {
protected:
    // The reset runs on both sides of a test because the game state is global: a test neither
    // inherits values from the one before nor leaves its own behind.
    void SetUp() override { resetGlobal(); }
    void TearDown() override { resetGlobal(); }
    // Builds a new reader for each script and drops the previous one, so a reference from an
    // earlier call is dead once this is called again.
    ScriptSource& source(const std::string& script) {
        in_.str(script);
        // str() replaces the text but keeps the end-of-file flag left by reading the previous
        // script. Without clear() every read of the new script would fail at once.
        in_.clear();
        source_ = std::make_unique<ScriptSource>(in_, p_);
        return *source_;
    }
    HeadlessPlatform p_;
    std::istringstream in_;
    std::unique_ptr<ScriptSource> source_;
};

TEST_F(ScriptReplay, ReplayLinesAreControls) {
    // Each pair is a script line and the control text expected from it. The text loses the word
    // "replay" and has its spaces collapsed, so "replay  speed   instant" gives "speed instant".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"replay pause", "pause"},       {"replay resume", "resume"},
        {"replay step", "step"},         {"replay next", "next"},
        {"replay slower", "slower"},     {"replay faster", "faster"},
        {"replay speed 0.25", "speed 0.25"}, {"replay speed 0.5", "speed 0.5"},
        {"replay speed 1", "speed 1"},   {"replay speed 2", "speed 2"},
        {"replay speed 4", "speed 4"},   {"replay  speed   instant", "speed instant"},
    };
    for (const auto& [line, control] : cases) {
        // Read as the next action at a wait, and at a replay's pause alike.
        for (bool atPause : {false, true}) {
            ScriptSource& s = source("# c\n" + line + "\n");
            std::optional<Action> a = atPause ? s.nextReplayControl() : s.next();
            ASSERT_TRUE(a) << line;
            EXPECT_EQ(a->kind, Action::Kind::ReplayControl) << line;
            EXPECT_EQ(a->text, control) << line;
            EXPECT_EQ(a->scriptLine, 2) << line;
            // Unlike the text, the source keeps the line's inner spacing as it was written.
            EXPECT_EQ(a->source, line) << line;
        }
    }
}

TEST_F(ScriptReplay, MalformedReplayLinesNameTheirNumberAndText) {
    // Covers a missing control, an unknown one, a speed with no value, a number that is not one of
    // the speeds, a word that is not a speed, and extra words after controls that take none.
    for (const std::string line : {"replay", "replay jump", "replay speed", "replay speed 3",
                                   "replay speed fast", "replay step 2", "replay pause now"}) {
        for (bool atPause : {false, true}) {
            ScriptSource& s = source(line + "\n");
            try {
                // Both calls return the same type, as the conditional needs. The result is
                // dropped, since only the exception counts here.
                atPause ? s.nextReplayControl() : s.next();
                ADD_FAILURE() << "accepted: " << line;
            } catch (const ScriptError& e) {
                EXPECT_EQ(std::string(e.what()).rfind("line 1: " + line + ": expected: replay", 0), 0u)
                    << e.what();
            }
        }
    }
}

TEST_F(ScriptReplay, APauseTakesOnlyAReplayLineAndLeavesTheRestForTheNextWait) {
    ScriptSource& s = source("replay pause\nstate\npress \"OK\"\nreplay step\n");
    std::optional<Action> a = s.nextReplayControl();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "pause");
    // "state" comes before the press: a pause leaves both where they are, printing nothing.
    const std::size_t lines = p_.transcript.size();
    // Asked twice, because a refusal must use up nothing: if the first call had swallowed "state",
    // the transcript would have grown or the later checks would find the wrong line.
    EXPECT_FALSE(s.nextReplayControl());
    EXPECT_FALSE(s.nextReplayControl());
    EXPECT_EQ(p_.transcript.size(), lines);
    // One call handles two lines: it prints the state and goes on to return the press. The press
    // itself adds nothing to the transcript here, so the state line is still the last one.
    a = s.next();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->kind, Action::Kind::Press);
    ASSERT_FALSE(p_.transcript.empty());
    EXPECT_EQ(p_.transcript.back().rfind("state down=", 0), 0u);
    a = s.nextReplayControl();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->text, "step");
    // At the end of the script both calls return an empty value instead of throwing.
    EXPECT_FALSE(s.nextReplayControl());
    EXPECT_FALSE(s.next());
}

TEST_F(ScriptReplay, ReplayKeysPressTheReplayBarsButtonsAndLeaveTheZonesTheirs) {
    // No button is marked as the default, which is why Enter finds nothing on the replay bar
    // below.
    auto labels = [](std::vector<std::string> l) {
        std::vector<KeyButton> out;
        for (auto& s : l) out.push_back({s, false});
        return out;
    };
    // The two replay bars differ in their first button alone, so Space must find Pause on one and
    // Resume on the other.
    const auto running = labels({"Pause", "Step", "Slower", "Faster", "Next Play"});
    const auto paused = labels({"Resume", "Step", "Slower", "Faster", "Next Play"});
    std::vector<std::string> zones = {"Q", "F", "H", "T"};
    for (int n = 1; n <= 12; ++n) zones.push_back(std::to_string(n));
    // The play-call bar shares keys with the replay bar: "-" is Slower there but 11 here, and "="
    // is Faster there but 12 here. The labels present decide which one a key presses.
    const auto callBar = labels(zones);
    struct Case {
        const std::vector<KeyButton>* bar;
        std::string key;
        std::string pressed;  // "" none
    };
    const std::vector<Case> cases = {
        {&running, "Space", "Pause"}, {&running, " ", "Pause"},    {&paused, "Space", "Resume"},
        {&paused, "Right", "Step"},   {&running, "-", "Slower"},   {&running, "+", "Faster"},
        {&running, "=", "Faster"},    {&paused, "n", "Next Play"}, {&paused, "N", "Next Play"},
        {&running, "Q", ""},          {&running, "Enter", ""},     {&callBar, "-", "11"},
        {&callBar, "=", "12"},        {&callBar, "Right", ""},     {&callBar, "Space", ""},
    };
    for (const Case& c : cases) {
        const int i = buttonForKey(*c.bar, c.key);
        // A negative index becomes the empty string, so "no button" compares equal to the empty
        // `pressed` of a case, and the bar is never indexed with it.
        EXPECT_EQ(i < 0 ? std::string() : (*c.bar)[static_cast<std::size_t>(i)].label, c.pressed)
            << "key " << c.key;
    }
}

TEST_F(ScriptReplay, AReplayControlWhereNoReplayPausesIsRefused) {
    // A bar waits (no replay): the control cannot answer it.
    HeadlessPlatform p;
    // The control is queued ahead of the wait, so it is the first answer the bar is offered. The
    // bar must throw instead of skipping it or running on.
    p.replayControl("step");
    Item b;
    b.kind = Item::Kind::Button;
    b.text = "OK";
    try {
        p.fieldEvent({b}, [](int, int, int) { return false; });
        ADD_FAILURE() << "the control answered a bar";
    } catch (const ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find("no replay is paused or pausing here"), std::string::npos)
            << e.what();
    }
}

TEST_F(ScriptReplay, ThePlatformTakesQueuedControlsAtPausesAndWaitsWhenPaused) {
    HeadlessPlatform p;
    // The order of the queue matters: the control is in front, so the first pause can take it, and
    // the press behind it is what the second pause meets.
    p.replayControl("speed 2");
    p.press("Step");
    std::string chosen;
    Item step;
    step.kind = Item::Kind::Button;
    step.text = "Step";
    // The comma operator sets `chosen` and then returns true, so `chosen` tells whether the
    // button's callback ran.
    step.callback = [&chosen] { return chosen = "step", true; };
    // A running pause takes the control, and leaves the press alone.
    EXPECT_EQ(p.replayPause({step}, 0.5), "speed 2");
    // The same half-second pause now finds a press next in the queue. It returns an empty control,
    // leaves the press there and does not run the callback.
    EXPECT_EQ(p.replayPause({step}, 0.5), "");
    EXPECT_EQ(chosen, "");
    EXPECT_TRUE(p.windows.empty());
    // Paused, the bar is shown and waits: the press answers it.
    EXPECT_EQ(p.replayPause({step}, -1.0), "");
    EXPECT_EQ(chosen, "step");
    // Just one window is recorded after three calls: the two running pauses showed none, and the
    // paused call, marked by the negative time, showed the bar.
    ASSERT_EQ(p.windows.size(), 1u);
    EXPECT_TRUE(p.windows[0].isBar);
    // With nothing left a paused replay's wait ends the script, as any wait does.
    EXPECT_THROW(p.replayPause({step}, -1.0), headless::ScriptEnded);
}

}  // namespace
}  // namespace tc::script

namespace tc::script {
namespace {

// The driver's transcript for a script, run in the current directory.
std::vector<std::string> driverLines(const std::string& script) {
    {
        // The inner block closes the stream, which writes the script out to disk before the driver
        // opens it.
        std::ofstream out("s.txt");
        out << script;
    }
    std::vector<std::string> lines;
    // popen goes through the shell, so the quotes keep a program path with spaces in one piece.
    // Standard output alone is captured.
    FILE* out = popen((std::string("'") + TURFCLASH_SCRIPT_BIN + "' s.txt").c_str(), "r");
    if (!out) return lines;
    std::string line;
    // The character is held in an int so that EOF stays distinct from every byte value.
    for (int c; (c = std::fgetc(out)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    pclose(out);
    return lines;
}

// The "delay" values after the line `from` up to the first window shown after it.
std::vector<double> delaysAfter(const std::vector<std::string>& lines, const std::string& from) {
    // Stays empty when `from` is not among the lines, so callers need to check the size before
    // relying on the values.
    std::vector<double> out;
    bool on = false;
    for (const std::string& l : lines) {
        // The match is on the whole line, and windows shown before it are passed over. Bars do not
        // end the collection, since their lines start with "bar ".
        if (l == from) on = true;
        if (!on) continue;
        if (l.rfind("window ", 0) == 0) break;
        if (l.rfind("delay ", 0) == 0) out.push_back(std::stod(l.substr(6)));
    }
    return out;
}

TEST(ScriptReplayDriver, AnArchivedReplayIsPausedSteppedAndSpedUpByItsLines) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    // The driver is run in this directory, and this one archived game is all it holds, so "select
    // 1" in the script picks it.
    fs::create_directory("archived games");
    const fs::path fixtures = fs::path(TURFCLASH_SOURCE_DIR) / "tests/fixtures/archive/archived games";
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
        fs::copy_file(fixtures / (std::string("run and fumble") + suffix),
                      fs::path("archived games") / (std::string("run and fumble") + suffix));
    // Both runs share these opening lines, so they watch the same replay and their delays can be
    // compared.
    const std::string start = "press \"Archived Games\"\nselect 1\npress \"Replay\"\npress \"REPLAY\"\n";
    const std::vector<std::string> watched = driverLines(start);
    // Steps three times by different routes: the replay line, the Right key and a press of the
    // bar's button.
    const std::vector<std::string> steered = driverLines(
        start + "replay pause\nreplay step\nkey Right\npress \"Step\"\nreplay speed 4\nreplay resume\n");
    ASSERT_FALSE(steered.empty());
    EXPECT_EQ(steered.back(), "end: waiting at \"\"");  // at "Continue On To Play 2", as watched
    EXPECT_EQ(watched.back(), steered.back());

    // The controls and the paused bars between them, in order.
    std::vector<std::string> shown;
    // Bar lines are cut before " buttons" so that captions alone are compared; the buttons are
    // checked in a separate loop. The filter leaves out the presses that opened the replay.
    for (const std::string& l : steered)
        if (l.rfind("> replay", 0) == 0 || l.rfind("> key", 0) == 0 || l.rfind("> press \"Step", 0) == 0 ||
            l.rfind("bar ", 0) == 0)
            shown.push_back(l.rfind("bar ", 0) == 0 ? l.substr(0, l.find(" buttons")) : l);
    // The caption carries the speed, so the change from 1x to 4x shows that the speed line took
    // effect while the replay stayed paused at the lineup.
    const std::string paused1 = "bar \"play 1 of 2 \u00b7 lineup       1x\"";
    const std::string paused4 = "bar \"play 1 of 2 \u00b7 lineup       4x\"";
    EXPECT_EQ(shown, (std::vector<std::string>{"> replay pause", paused1, "> replay step", paused1,
                                               "> key Right", paused1, "> press \"Step\"",
                                               "> replay speed 4", paused4, "> replay resume"}));
    // Every bar in the steered run must offer Resume in place of Pause, which shows that bars
    // appear only while the replay is paused.
    for (const std::string& l : steered) {
        if (l.rfind("bar ", 0) == 0) {
            EXPECT_NE(l.find("buttons \"Resume\" \"Step\" \"Slower\" \"Faster\" \"Next Play\""),
                      std::string::npos) << l;
        }
    }

    // From the resume on, every pause is a quarter of the watched replay's.
    const std::vector<double> all = delaysAfter(watched, "> press \"REPLAY\"");
    // The steered list starts at the resume, partway through the replay, so the two are lined up
    // from their ends: with 40 watched and 30 steered delays, fast[0] is compared with all[10]. At
    // speed 4 each must be a quarter as long.
    const std::vector<double> fast = delaysAfter(steered, "> replay resume");
    // Guards the loop below, which would pass without comparing anything if no delays had been
    // found.
    ASSERT_GT(fast.size(), 10u);
    // The index below subtracts unsigned sizes and would wrap round if the steered list were the
    // longer one.
    ASSERT_LE(fast.size(), all.size());
    for (std::size_t i = 0; i < fast.size(); ++i)
        EXPECT_NEAR(fast[i], all[all.size() - fast.size() + i] * 0.25, 1e-5) << "pause " << i;
}

}  // namespace
}  // namespace tc::script
