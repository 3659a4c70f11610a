// A replay steered by its controls (paused, stepped, sped up, slowed, skipped) reads and checks
// exactly what a replay watched through does: the same state at the end of every play and of
// the game, the same self-check, and for instant replays the same live game around them. Only
// the pauses differ, and by exactly what the controls ask.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "display/metrics.h"
#include "display/replay_control.h"
#include "program/archive_manager.h"
#include "program/game.h"
#include "program/main.h"
#include "program/silent_replay.h"
#include "records/draws.h"
#include "records/game_files.h"
#include "records/replay.h"
#include "records/settings_file.h"
#include "selfplay.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

using headless::Action;

// How a run steers: the control taken at a pause of the running replay ("" none), and the
// answer of the paused replay's bar (a replay control, or "key K" / "press LABEL").
struct Steering {
    // The tests compare this text to choose extra checks for "paused and stepped", "instant" and
    // "next play at every pause", so a renamed entry would quietly lose its check.
    std::string name;
    // May be null, which counts as no control at any pause.
    std::function<std::string(std::mt19937&)> atPause;
    // Called without a null test, and calling an empty std::function throws
    // std::bad_function_call. A steering may leave this null only if its atPause does not pause
    // the replay.
    std::function<std::string(std::mt19937&)> whenPaused;
};

// Another source's answers, with the replay's controls put in by a steering.
class SteeredSource : public headless::ActionSource {
public:
    SteeredSource(headless::HeadlessPlatform& p, headless::ActionSource& inner, Steering s)
        : platform_(p), inner_(inner), steering_(std::move(s)) {}

    // A paused replay is recognised by its bar, which carries a "Resume" button only while paused.
    // Such waits are counted and answered by the steering; any other wait goes to the inner
    // source, which therefore does not notice that the replay was paused.
    std::optional<Action> next() override {
        const headless::ShownWindow* w = platform_.lastWindow();
        if (w && w->isBar && std::find(w->buttons.begin(), w->buttons.end(), "Resume") != w->buttons.end()) {
            ++pausedWaits;
            return answer(steering_.whenPaused(rng_));
        }
        return inner_.next();
    }
    // The inner source is not asked here, so an unsteered run simply gets nullopt. The pause is
    // counted before the steering is consulted, so pauses without a control count too.
    std::optional<Action> nextReplayControl() override {
        ++runningPauses;
        const std::string c = steering_.atPause ? steering_.atPause(rng_) : "";
        if (c.empty()) return std::nullopt;
        return answer(c);
    }

    int pausedWaits = 0, runningPauses = 0;

private:
    // The prefix picks the kind and is cut off: "key Right" becomes a Key with text "Right", and
    // "press Next Play" a Press of "Next Play". Anything else, such as "speed 4", is passed whole
    // as a replay control.
    static Action answer(const std::string& c) {
        Action a;
        if (c.rfind("key ", 0) == 0) {
            a.kind = Action::Kind::Key;
            a.text = c.substr(4);
        } else if (c.rfind("press ", 0) == 0) {
            a.kind = Action::Kind::Press;
            a.text = c.substr(6);
        } else {
            a.kind = Action::Kind::ReplayControl;
            a.text = c;
        }
        return a;
    }

    headless::HeadlessPlatform& platform_;
    headless::ActionSource& inner_;
    Steering steering_;
    // Each source starts from the same fixed seed, so a random steering that is asked the same
    // questions gives the same answers again. It is separate from the inner source's own choices.
    std::mt19937 rng_{7};
};

// Both bounds of the distribution are inclusive, hence the minus one. The list must not be empty,
// as size() - 1 would then wrap round to a huge index.
std::string pick(std::mt19937& rng, const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
}

// The stepped steering asks this before it sends "pause", so that it does not pause a replay that
// is already paused or in the middle of a step.
bool runningFreely() {
    const ReplayControlState& s = replayControlState();
    return !s.paused && !s.stepping;
}

// Entry 0 must stay the unsteered one: the tests take it as their baseline and loop over the
// others from index 1. The list is built once, so references to its entries stay valid.
const std::vector<Steering>& steerings() {
    static const std::vector<Steering> all = {
        {"watched", nullptr, nullptr},
        // Paused at once, then one action per Step (Right arrow and the control, in turn).
        {"paused and stepped",
         [](std::mt19937&) { return runningFreely() ? "pause" : ""; },
         [](std::mt19937& r) { return pick(r, {"step", "key Right", "press Step"}); }},
        {"instant",
         [](std::mt19937&) { return replaySpeedText() == "instant" ? "" : "speed instant"; },
         nullptr},
        {"next play at every pause", [](std::mt19937&) { return "next"; }, nullptr},
        // Anything, anywhere: keys, buttons and script controls mixed.
        {"mixed",
         [](std::mt19937& r) {
             // Only a draw of 0 out of 0 to 3 sends a control, so about one pause in four is
             // steered and the replay runs on by itself between them.
             return std::uniform_int_distribution<int>(0, 3)(r) != 0
                        ? ""
                        : pick(r, {"pause", "slower", "faster", "step", "next", "speed 4",
                                   "speed 0.25"});
         },
         [](std::mt19937& r) {
             // Controls that change only the speed are mixed with ones that move the replay on, so
             // one stop may take several answers before it ends.
             return pick(r, {"step", "key Right", "resume", "key Space", "next", "key N",
                             "slower", "faster", "press Next Play"});
         }},
    };
    return all;
}

struct ReplayRun {
    std::vector<selfplay::Snapshot> snapshots;
    std::string finalState;
    std::string outOfStep;
    std::vector<double> pauses;
    int pausedWaits = 0;
    int runningPauses = 0;
    std::vector<std::string> errors;
};

// The archived game replayed with every play shown, as the archive's Replay does, steered.
ReplayRun replaySteered(const std::string& name, const Steering& steering) {
    headless::HeadlessPlatform platform;
    platform.keepTranscript = false;
    platform.canvas().recording = false;
    // The game state is global and outlives a run, so whatever the previous replay left must go
    // before the platform and settings are set up again.
    resetGlobal();
    setPlatform(&platform);
    Global& g = GLOBAL;
    COLORS();
    g.screenWidth = platform.screenWidth();
    g.screenHeight = platform.screenHeight();
    loadSettings();
    computeMetrics();
    selfplay::ArchiveReplayer answers(platform, name, 1);
    SteeredSource source(platform, answers, steering);
    platform.setSource(&source);
    ReplayRun run;
    // Made before GAME() runs, so that it is there to collect the snapshots taken during the
    // replay.
    selfplay::SnapshotLog log;
    if (!prepareReplay(name)) {
        run.errors.push_back("not prepared");
        return run;
    }
    // Set after prepareReplay, because the range depends on the playsInGame of this archive. From
    // 1 to playsInGame means that no play is run unseen.
    g.firstReplayPlay = 1;
    g.lastReplayPlay = g.playsInGame;
    try {
        GAME();
    } catch (const std::exception& e) {
        // A failure is kept as text for the caller to assert on, and the results gathered so far
        // are still filled in below.
        run.errors.push_back(e.what());
    }
    // The source is a local that is destroyed before the platform, so the platform must let go of
    // it first.
    platform.setSource(nullptr);
    run.snapshots = log.replayed();
    // Read from the global state as GAME() left it, so it has to come before the next
    // resetGlobal().
    run.finalState = selfplay::snapshotGame();
    run.outOfStep = lastReplayOutOfStep();
    run.pauses = platform.pauses;
    run.pausedWaits = source.pausedWaits;
    run.runningPauses = source.runningPauses;
    return run;
}

// Counts the lines of the archived record that begin with "mFlag"; the comparison adds 1 or 0 for
// each line. It serves as a lower bound for the stops of a stepped replay.
int recordedClicks(const std::string& name) {
    std::istringstream in(test::readFile(archivedPath(name, "_game.txt")));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.rfind("mFlag", 0) == 0;
    return n;
}

// The 0.0 matters: with a plain 0 std::accumulate would sum in int and drop the fractions.
double total(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

class ReplayControl : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so every test has a directory of its own and
    // archives the games it needs itself.
    test::TempDir dir;

    // A short game of a few plays, played and archived by self-play.
    std::string archivedGame(std::uint64_t seed) {
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        selfplay::PlayerOptions o;
        o.seed = seed;
        o.maxPlays = 5;
        o.instantReplayChance = 0;
        o.gameName = "steered" + std::to_string(seed);
        const selfplay::GameRun run = selfplay::playGame(platform, o);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and
        // cannot be used in a function that returns a string.
        EXPECT_TRUE(run.quit) << run.waitingAt;
        return run.name;
    }
};

TEST_F(ReplayControl, SteeredArchivedReplaysEndInTheStatesOfTheOneWatched) {
    for (std::uint64_t seed : {11u, 12u}) {
        const std::string name = archivedGame(seed);
        const ReplayRun watched = replaySteered(name, steerings()[0]);
        ASSERT_TRUE(watched.errors.empty()) << watched.errors[0];
        // With too few snapshots the comparisons below would pass while proving little.
        ASSERT_GE(watched.snapshots.size(), 3u) << "seed " << seed;
        EXPECT_EQ(watched.outOfStep, "");
        EXPECT_EQ(watched.pausedWaits, 0);
        for (std::size_t k = 1; k < steerings().size(); ++k) {
            const Steering& s = steerings()[k];
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + s.name);
            const ReplayRun run = replaySteered(name, s);
            ASSERT_TRUE(run.errors.empty()) << run.errors[0];
            // Must stop the test on failure, since the loop below indexes both lists with the same
            // i.
            ASSERT_EQ(run.snapshots.size(), watched.snapshots.size());
            for (std::size_t i = 0; i < run.snapshots.size(); ++i) {
                EXPECT_EQ(run.snapshots[i].playNumber, watched.snapshots[i].playNumber);
                EXPECT_EQ(selfplay::firstDifference(watched.snapshots[i].text, run.snapshots[i].text), "")
                    << "play " << watched.snapshots[i].playNumber;
            }
            EXPECT_EQ(selfplay::firstDifference(watched.finalState, run.finalState), "");
            EXPECT_EQ(run.outOfStep, watched.outOfStep);
            if (s.name == "paused and stepped") {
                // Each replayed click is its own step, and each step ends paused.
                EXPECT_GE(run.pausedWaits, recordedClicks(name));
            }
            // Only the pause at which the speed was chosen is waited.
            if (s.name == "instant") {
                EXPECT_EQ(run.pauses.size(), 1u);
            }
            if (s.name == "next play at every pause") {
                // A loose bound: if the watched pauses add up to 10, the skipped replay must wait
                // less than 5.
                EXPECT_LT(total(run.pauses), total(watched.pauses) / 2);
                EXPECT_EQ(run.pausedWaits, 0);
            }
        }
    }
}

TEST_F(ReplayControl, TheSpeedScalesEveryPauseOfTheReplay) {
    const std::string name = archivedGame(13);
    const ReplayRun watched = replaySteered(name, steerings()[0]);
    ASSERT_FALSE(watched.pauses.empty());
    struct Case {
        const char* control;
        // The factor is the reciprocal of the speed: at "speed 0.25" a watched pause of 2 becomes
        // 8, at "speed 4" it becomes 0.5.
        double factor;
    };
    for (const Case& c : {Case{"speed 0.25", 4.0}, Case{"speed 0.5", 2.0}, Case{"speed 1", 1.0},
                          Case{"speed 2", 0.5}, Case{"speed 4", 0.25}}) {
        SCOPED_TRACE(c.control);
        const std::string control = c.control;
        // Set at the first pause, which is then the only one at 1x.
        bool set = false;
        Steering s{c.control,
                   [control, &set](std::mt19937&) {
                       // Written as std::string() because both returns of the lambda must have the
                       // same type for its return type to be deduced. `set` is captured by
                       // reference, so the control is sent once per replay.
                       if (set) return std::string();
                       set = true;
                       return control;
                   },
                   nullptr};
        const ReplayRun run = replaySteered(name, s);
        // The speed changes how long the pauses are, not how many there are, which is what lets
        // them be compared one by one.
        ASSERT_EQ(run.pauses.size(), watched.pauses.size());
        EXPECT_DOUBLE_EQ(run.pauses[0], watched.pauses[0]);
        for (std::size_t i = 1; i < run.pauses.size(); ++i)
            ASSERT_DOUBLE_EQ(run.pauses[i], watched.pauses[i] * c.factor) << "pause " << i;
    }
}

TEST_F(ReplayControl, SlowerAndFasterStepThroughTheSpeedsAndStopAtTheEnds) {
    resetReplayControl();
    EXPECT_EQ(replaySpeedText(), "1x");
    // The repeated last entry is the end stop: "faster" at instant is still accepted and returns
    // true, but the speed stays. The list for "slower" ends in the same way at 0.25x.
    const std::vector<std::string> upward = {"2x", "4x", "instant", "instant"};
    for (const std::string& want : upward) {
        EXPECT_TRUE(applyReplayControl("faster"));
        EXPECT_EQ(replaySpeedText(), want);
    }
    for (const char* want : {"4x", "2x", "1x", "0.5x", "0.25x", "0.25x"}) {
        EXPECT_TRUE(applyReplayControl("slower"));
        EXPECT_EQ(replaySpeedText(), want);
    }
    // Controls are matched exactly, including case, and only listed speeds are taken. A refused
    // one returns false and leaves the speed alone.
    for (const char* bad : {"speed 3", "speed", "faster!", "", "Pause"}) {
        EXPECT_FALSE(applyReplayControl(bad)) << bad;
        EXPECT_EQ(replaySpeedText(), "0.25x");
    }
    EXPECT_TRUE(applyReplayControl("speed instant"));
    EXPECT_EQ(replaySpeedText(), "instant");
}

TEST_F(ReplayControl, TheBarAndTheLineTellThePlayAndTheTurn) {
    resetGlobal();
    resetReplayControl();
    Global& g = GLOBAL;
    g.playNumber = 7;
    g.playsInGame = 19;
    g.playActive = true;
    // While a play is running the text shows turnNo + 1, so 2 reads as "turn 3".
    g.turnNo = 2;
    EXPECT_EQ(replayProgressText(), "play 7 of 19 \u00b7 turn 3");
    // Once the play is over turnNo is shown as it is, so 5 reads as "turn 5". playActive is still
    // true here, so playOver has to take precedence.
    g.playOver = true;
    g.turnNo = 5;
    EXPECT_EQ(replayProgressText(), "play 7 of 19 \u00b7 turn 5");
    g.playActive = g.playOver = false;
    EXPECT_EQ(replayProgressText(), "play 7 of 19 \u00b7 lineup");
    // In an instant replay the total comes from lastReplayPlay, here 4, and not from the 19 of
    // playsInGame.
    g.instantReplayRunning = true;
    g.lastReplayPlay = 4;
    g.playNumber = 4;
    EXPECT_EQ(replayProgressText(), "play 4 of 4 \u00b7 lineup");

    auto labels = [] {
        std::vector<std::string> out;
        for (const Item& i : replayControlBar())
            if (i.kind == Item::Kind::Button) out.push_back(i.text);
        return out;
    };
    EXPECT_EQ(labels(), (std::vector<std::string>{"Pause", "Step", "Slower", "Faster", "Next Play"}));
    // Only the first label changes with the pause. SteeredSource relies on that "Resume" to tell a
    // paused replay from a running one.
    applyReplayControl("pause");
    EXPECT_EQ(labels(), (std::vector<std::string>{"Resume", "Step", "Slower", "Faster", "Next Play"}));
}

TEST_F(ReplayControl, AReplayRunSilentlyLeavesTheShownReplaysControlsAsTheyWere) {
    // The Play-by-Play window, opened while a replay is shown, replays the game silently; the
    // shown replay is still paused, at its speed, afterwards.
    const std::string name = archivedGame(14);
    resetReplayControl();
    // 4x and paused both differ from the state after a reset, which is 1x and running, so a silent
    // replay that reset the shown controls would be noticed.
    ASSERT_TRUE(applyReplayControl("speed 4"));
    ASSERT_TRUE(applyReplayControl("pause"));
    // A copy, so that it keeps the earlier values whatever the silent replay does to the state.
    const ReplayControlState before = replayControlState();
    const ReplayOutcome out = replaySilently(name);
    EXPECT_TRUE(out.ok) << out.problem;
    const ReplayControlState& after = replayControlState();
    EXPECT_TRUE(after.paused);
    EXPECT_EQ(after.speed, before.speed);
    EXPECT_EQ(replaySpeedText(), "4x");
}

TEST_F(ReplayControl, InstantReplaysSteeredLeaveTheLiveGameAsWatchedOnesDo) {
    // The same seeded game with an instant replay after every play, watched or steered: the
    // records the live game writes are the same.
    auto playWith = [](const Steering& s, const std::string& name) {
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        selfplay::PlayerOptions o;
        o.seed = 21;
        o.maxPlays = 4;
        o.instantReplayChance = 1.0;
        o.gameName = name;
        // State and seeding are both started afresh for each run, so that the runs differ only in
        // their steering and in the name of the game.
        resetGlobal();
        resetRandomSeeding();
        selfplay::seedPlatform(platform, o.seed);
        selfplay::RandomPlayer player(platform, o);
        // The steering draws from its own generator and answers the paused bars itself, so its
        // choices do not shift those the player makes for the live game.
        SteeredSource source(platform, player, s);
        platform.setSource(&source);
        setPlatform(&platform);
        selfplay::SnapshotLog log;
        try {
            MAIN();
        } catch (const headless::ScriptEnded& e) {
            // Reported without ASSERT, as the lambda returns a value; the pair is still built from
            // what was collected.
            ADD_FAILURE() << s.name << ": waiting at " << e.waitingAt;
        }
        platform.setSource(nullptr);
        EXPECT_GT(player.stats().instantReplays, 1) << s.name;
        std::string out;
        // Live and replayed snapshots go into one text in the order they were taken, marked "l" or
        // "r", so a replay that came at another moment would also show as a difference.
        for (const selfplay::Snapshot& snap : log.all)
            out += std::to_string(snap.playNumber) + (snap.replay ? " r " : " l ") + snap.text + "\n";
        return std::make_pair(out, source.pausedWaits);
    };
    const auto watched = playWith(steerings()[0], "instant0");
    const std::string record = test::readFile(archivedPath("instant0", "_game.txt"));
    const std::string draws = test::readFile(archivedPath("instant0", "_rNumbers.txt"));
    // Two empty texts would compare equal, so the baseline must have left a real record before the
    // others are measured against it.
    ASSERT_FALSE(record.empty());
    for (std::size_t k = 1; k < steerings().size(); ++k) {
        const Steering& s = steerings()[k];
        SCOPED_TRACE(s.name);
        const std::string name = "instant" + std::to_string(k);
        const auto steered = playWith(s, name);
        EXPECT_EQ(steered.first, watched.first);
        EXPECT_EQ(test::readFile(archivedPath(name, "_game.txt")), record);
        EXPECT_EQ(test::readFile(archivedPath(name, "_rNumbers.txt")), draws);
        if (s.name == "paused and stepped") {
            // Shows that the steering really paused the instant replays, without which the equal
            // records would say nothing about stepping.
            EXPECT_GT(steered.second, 0);
        }
    }
}

}  // namespace
}  // namespace tc
