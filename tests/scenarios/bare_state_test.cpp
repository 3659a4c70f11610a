// The rules on a state of their own: a seeded game played through the whole program, and the
// same clicks, buttons and draws applied to a bare copy of its first lineup with SilentRules
// (nothing shown, played or written), pass through the same states after every event. The
// bare run reads the game's own record and draw log, and must use every draw exactly once.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program/game.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "rules/action.h"
#include "rules/play_steps.h"
#include "rules/rules_io.h"
#include "selfplay.h"
#include "state/global.h"
#include "state/lineup.h"
#include "support/test_support.h"

namespace tc {
namespace {

constexpr int GAMES = 200;

// The snapshot of the self-play tools with the box score and the banner, less the play
// number (the field view counts plays as their bars close).
std::string state(const Global& g) {
    std::string s = selfplay::snapshotGame(g);
    const std::size_t at = s.find("playNumber=");
    s.erase(at, s.find(' ', at) + 1 - at);
    std::ostringstream extra;
    const TeamPair* counters[] = {&g.firstDowns,      &g.runs,         &g.runningYards,
                                  &g.passes,          &g.passesCompleted, &g.passesIntercepted,
                                  &g.passingYards,    &g.fumbles,      &g.fumblesLost};
    int k = 0;
    for (const TeamPair* c : counters) extra << " count" << k++ << '=' << (*c)[0] << ',' << (*c)[1];
    std::string banner = rtrim(g.bannerText);
    for (char& c : banner)
        if (c == ' ') c = '_';
    extra << " banner=" << banner;
    return s + extra.str();
}

struct Event {
    std::string what;
    std::string state;
};

std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// The silent world, but the banner is taken down wherever the field view would have shown
// it: at the end-of-play bar, and before each event (every event waits in the field view).
class BannerShown : public SilentRules {
public:
    Global* game = nullptr;
    void playEnded(const std::string&) override { game->bannerText = std::string(41, ' '); }
};

// Applies a game record to a bare state as the game loop applies its events, with the given
// draws. Counts what happened on the way, by kind.
class BareGame {
public:
    BareGame(const Global& start, const std::vector<double>& draws) : g_(start) {
        for (double d : draws) io_.script(d);
        io_.game = &g_;
    }

    std::vector<Event> events;
    std::map<std::string, int> kinds;

    void run(const std::vector<std::string>& record) {
        rec_ = &record;
        while (at_ < record.size() && !g_.gameOver && !g_.exitPlay) step();
    }
    std::size_t drawsLeft() const { return io_.scriptedLeft(); }
    int drawsTaken() const { return io_.drawsTaken(); }

private:
    std::string label(std::size_t i) const { return rtrim(columns((*rec_)[i], 1, 12)); }
    std::string value(std::size_t i) const {
        const std::string& l = (*rec_)[i];
        return l.size() > 12 ? l.substr(12) : "";
    }
    int intValue(std::size_t i) const { return std::stoi(value(i)); }
    bool flagValue(std::size_t i) const { return value(i).find('T') != std::string::npos; }
    void note(const char* what) { events.push_back({what, state(g_)}); }

    void steps() {
        PHASE_STEPS(g_, io_);
        note("steps");
        if (!g_.playOver || g_.gameOver || g_.exitPlay) return;
        END_OF_PLAY(g_, io_);
        note("end of play");
    }

    void tally(const Global& before) {
        if (!before.ballInAir && g_.ballInAir) ++kinds["pass thrown"];
        if (g_.passCompleted && !before.passCompleted) ++kinds["completion"];
        if (g_.completionEvent) ++kinds["completion"];
        if (g_.interceptionEvent) ++kinds["interception"];
        if (g_.fumbler != 0 && before.fumbler == 0) ++kinds["fumble"];
        if (g_.gameOver) ++kinds[rtrim(g_.scoreType)];
        if (g_.incompletePass && !before.incompletePass) ++kinds["incomplete"];
    }

    void step() {
        g_.bannerText = std::string(41, ' ');
        const std::string l = label(at_);
        if (l == "mFlag") {
            const int col = intValue(at_ + 1), row = intValue(at_ + 2);
            const bool right = flagValue(at_ + 3);
            at_ += 4;
            // A click while the play is to be called is ignored, as live play ignored it.
            if (g_.offReady) return;
            const Global before = g_;
            applyClick(g_, io_, col, row, right);
            note("click");
            tally(before);
            if (!g_.playOver || g_.gameOver || g_.exitPlay) return;
            // The click (or button) that closed the end-of-play bar changes nothing.
            if (at_ < rec_->size() && label(at_) == "mFlag") at_ += 4;
            steps();
            return;
        }
        if (l == "offReady") {
            at_ += 2;
            EXPECT_TRUE(offenseReady(g_, io_)) << "a recorded lineup was refused";
        } else if (l == "runPlay" && flagValue(at_)) {
            g_.runPlay = true;
            g_.playCalled = flagValue(at_ + 1);
            g_.manWithBall = intValue(at_ + 2);
            at_ += 3;
        } else if (l == "runPlay") {
            callPass(g_, intValue(at_ + 3));
            at_ += 4;
        } else if (l == "defReady") {
            defenseReady(g_);
            at_ += 1;
        } else if (l == "pass") {
            throwPassButton(g_);
            at_ += 2;
        } else if (l == "scramble") {
            scrambleButton(g_);
            ++kinds["scramble"];
            at_ += 1;
        } else if (l == "completion" || l == "interception") {
            at_ += 1;
        } else if (l == "exitPlay") {
            g_.exitPlay = true;
            return;
        } else {
            at_ += 1;  // "End Play #", "Score": information only
            return;
        }
        steps();
    }

    Global g_;
    BannerShown io_;
    const std::vector<std::string>* rec_ = nullptr;
    std::size_t at_ = 0;
};

TEST(BareState, TwoHundredGamesAgreeWithTheProgramAfterEveryEvent) {
    test::TempDir dir;
    std::map<std::string, int> kinds;
    int compared = 0;
    for (int i = 0; i < GAMES; ++i) {
        selfplay::PlayerOptions o;
        o.seed = 5000 + static_cast<std::uint64_t>(i);
        o.retreatChance = i % 3 == 2 ? 0.6 : 0.08;
        o.gameName = "bare-" + std::to_string(o.seed);
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;

        std::vector<Event> live;
        Global start;
        std::size_t startDrawLines = 0;
        bool started = false;
        gameEventObserver = [&](const char* what) {
            if (GLOBAL.replayMode) return;
            if (std::string(what) == "start") {
                ASSERT_FALSE(started);
                started = true;
                start = GLOBAL;
                startDrawLines = drawLog().lines().size();
                return;
            }
            live.push_back({what, state(GLOBAL)});
        };
        const selfplay::GameRun run = selfplay::playGame(platform, o);
        gameEventObserver = nullptr;
        ASSERT_TRUE(run.quit) << "seed " << o.seed << ": " << run.waitingAt;
        ASSERT_TRUE(started);
        // Every turn could be ended: by moves, or by the rules passing it.
        EXPECT_FALSE(run.stats.exitedStuck) << "seed " << o.seed;

        const std::vector<std::string> drawLines =
            fileLines(archivedPath(run.name, "_rNumbers.txt"));
        std::vector<double> draws;
        for (std::size_t k = startDrawLines; k < drawLines.size(); ++k)
            draws.push_back(std::stod(drawLines[k]));
        BareGame bare(start, draws);
        bare.run(fileLines(archivedPath(run.name, "_game.txt")));

        const std::string where = "seed " + std::to_string(o.seed);
        ASSERT_EQ(live.size(), bare.events.size()) << where;
        for (std::size_t k = 0; k < live.size(); ++k) {
            ASSERT_EQ(live[k].what, bare.events[k].what) << where << ", event " << k + 1;
            ASSERT_EQ(live[k].state, bare.events[k].state)
                << where << ", event " << k + 1 << " (" << live[k].what
                << "): " << selfplay::firstDifference(live[k].state, bare.events[k].state);
        }
        EXPECT_EQ(bare.drawsLeft(), 0u) << where << ": draws of the log left unused";
        EXPECT_EQ(static_cast<std::size_t>(bare.drawsTaken()), draws.size())
            << where << ": the bare game drew beyond the log";
        compared += static_cast<int>(live.size());
        for (const auto& [k, n] : bare.kinds) kinds[k] += n;
    }
    // The games cover what the rules know, so that agreeing means something.
    for (const char* k : {"pass thrown", "completion", "interception", "incomplete", "scramble",
                          "fumble", "touchdown", "safety"})
        EXPECT_GT(kinds[k], 0) << "no " << k << " in " << GAMES << " games";
    EXPECT_GT(compared, GAMES * 50);
}

// A look-ahead on a copy: nothing reaches the program's game, its files or its draws.
TEST(BareState, ALookAheadOnACopyLeavesTheGameAndItsFilesAlone) {
    test::TempDir dir;
    headless::HeadlessPlatform& platform = test::freshGame();
    Global& g = GLOBAL;
    g.redOnOffense = g.redDefendsWest = g.offenseEastward = true;
    g.scrimLine = 40;
    g.down = 1;
    ALIGN_TO_SCRIMLINE();
    const std::string before = state(g);
    Global copy = g;
    SilentRules io(42);
    // The offense lines up as it stands, calls a run by the fullback, the defense is ready:
    // the snap draws the first allotment from the private generator.
    ASSERT_TRUE(offenseReady(copy, io));
    PHASE_STEPS(copy, io);
    callRun(copy, io, 9);
    copy.playCalled = true;
    PHASE_STEPS(copy, io);
    defenseReady(copy);
    PHASE_STEPS(copy, io);
    EXPECT_TRUE(copy.playActive);
    EXPECT_GE(copy.allotment, copy.minSquares);
    EXPECT_EQ(io.drawsTaken(), 1);
    // A refused click: counted by the silent world, no window.
    applyClick(copy, io, 30, 30, true);
    EXPECT_EQ(state(g), before);
    EXPECT_TRUE(platform.windows.empty());
    EXPECT_TRUE(platform.sounds.empty());
    EXPECT_FALSE(std::filesystem::exists(newGamePath("rNumbers.txt")));
}

}  // namespace
}  // namespace tc
