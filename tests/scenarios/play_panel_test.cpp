// The panel beside the field against the Play-by-Play window: at every wait of scripted and
// self-played games (live, in instant replays and in archived replays) the panel's play told
// in full is the beginning of that play's paragraph in the play-by-play, sentence by sentence
// in order, and once the play is over the whole paragraph; each folded line is its play's
// number, call and closing. While a play runs live the offense's call is not shown.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "display/play_panel.h"
#include "program/game.h"
#include "program/playbyplay.h"
#include "scenarios/scenario.h"
#include "selfplay.h"

namespace tc::test {
namespace {

const std::string FIXTURES = std::string(TURFCLASH_SOURCE_DIR) + "/tests/fixtures/stories/";

// What the panel showed at one wait.
struct Shown {
    PlayPanelText text;
    bool replay = false, playActive = false, playOver = false;
    int playNumber = 0;
};

// The paragraphs of a play-by-play by play number, each as one line.
std::map<int, std::string> paragraphs(const std::string& playByPlay) {
    std::map<int, std::string> out;
    std::istringstream in(playByPlay + "\n");
    std::string paragraph;
    auto keep = [&] {
        int n = 0;
        if (std::sscanf(paragraph.c_str(), "Play %d.", &n) == 1) out[n] = paragraph;
        paragraph.clear();
    };
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            keep();
            continue;
        }
        paragraph += (paragraph.empty() ? "" : " ") + line;
    }
    keep();
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : " ") + l;
    return s;
}

const std::regex CALL(" (RED|YELLOW) called [^.]*\\.");

struct Checked {
    int waits = 0, inProgress = 0, whole = 0, folded = 0, callHidden = 0, atTheBar = 0;
};

// The sentences that close a play's paragraph (after its events).
bool closingSentence(const std::string& s) {
    for (const char* start : {"Gain of ", "Loss of ", "No gain.", "First down.", "Turnover on downs",
                              "The game is left", "The replay stops"})
        if (s.rfind(start, 0) == 0) return true;
    return s.find(" takes over at ") != std::string::npos;
}

// Every panel shown agrees with the play-by-play.
void agree(const std::vector<Shown>& shown, const std::string& playByPlay, Checked& n) {
    const std::map<int, std::string> told = paragraphs(playByPlay);
    ASSERT_FALSE(told.empty()) << playByPlay;
    std::map<int, std::vector<std::string>> atBar, whole;
    for (const Shown& s : shown) {
        ++n.waits;
        for (const std::string& f : s.text.earlier) {
            int k = 0;
            ASSERT_EQ(std::sscanf(f.c_str(), "Play %d.", &k), 1) << f;
            ASSERT_TRUE(told.count(k)) << f;
            const std::string& p = told.at(k);
            // "Play k. TEAM run by H: the closing", the closing the end of the paragraph.
            const std::size_t colon = f.find(": ");
            if (colon != std::string::npos) {
                const std::string closing = f.substr(colon + 2);
                EXPECT_EQ(p.substr(p.size() - std::min(p.size(), closing.size())), closing)
                    << f << "\n" << p;
            }
            EXPECT_NE(p.find(f.substr(0, f.find(' ', 5))), std::string::npos) << f;
            ++n.folded;
        }
        if (s.text.current.empty()) continue;
        int k = 0;
        ASSERT_EQ(std::sscanf(s.text.current.front().c_str(), "Play %d.", &k), 1)
            << s.text.current.front();
        ASSERT_TRUE(told.count(k)) << s.text.current.front();
        std::string p = told.at(k);
        const std::string c = joined(s.text.current);
        const bool callShown = std::regex_search(c, CALL);
        if (!s.replay && s.playActive && !s.playOver) {
            EXPECT_FALSE(callShown) << "the call shows while the play runs: " << c;
        }
        if (!callShown) {
            p = std::regex_replace(p, CALL, "", std::regex_constants::format_first_only);
            ++n.callHidden;
        }
        ASSERT_EQ(p.substr(0, c.size()), c) << "the panel is not the play-by-play's beginning";
        if (c.size() == p.size()) {
            ++n.whole;
            whole[k] = s.text.current;
        } else {
            ++n.inProgress;
            // The end-of-play bar of a play that goes on to a next lineup.
            if (s.playOver && !s.replay && k == s.playNumber) atBar[k] = s.text.current;
        }
    }
    // At the end-of-play bar every event of the play is there already: only its closing is
    // still to come.
    for (const auto& [k, bar] : atBar) {
        if (!whole.count(k)) continue;
        const std::vector<std::string>& all = whole.at(k);
        ASSERT_LE(bar.size(), all.size());
        EXPECT_TRUE(std::equal(bar.begin(), bar.end(), all.begin())) << "play " << k;
        for (std::size_t i = bar.size(); i < all.size(); ++i)
            EXPECT_TRUE(closingSentence(all[i])) << "play " << k << " at its bar lacks: " << all[i];
        ++n.atTheBar;
    }
}

std::vector<Shown>* capture = nullptr;

void keep() {
    const PlayPanelSource& source = playPanelSource();
    if (!source || !capture) return;
    const Global& g = GLOBAL;
    capture->push_back(Shown{source(), g.replayMode, g.playActive, g.playOver, g.playNumber});
}

// Keeps what the panel shows at every wait of the platform and after every event of the game
// loop (a replay draws its events without waiting).
void watch(headless::HeadlessPlatform& platform, std::vector<Shown>& into) {
    capture = &into;
    // The canvas keeps its drawing (a canvas that keeps nothing gets no panel), only since
    // the last wait: long games would fill the memory.
    platform.canvas().recording = true;
    platform.onWait = [&platform] {
        keep();
        platform.canvas().clear();
    };
    gameEventObserver = [](const char*) { keep(); };
}
void unwatch() {
    capture = nullptr;
    gameEventObserver = nullptr;
}

struct FixtureCase {
    const char* script;
    const char* name;
};

class PanelOfAFixtureGame : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(PanelOfAFixtureGame, AgreesWithThePlayByPlayLiveAndInItsReplay) {
    const FixtureCase& c = GetParam();
    std::vector<Shown> live, replayed;
    Scenario s;
    watch(s.platform, live);
    s.run(readFile(FIXTURES + c.script));
    capture = nullptr;
    ASSERT_TRUE(s.quit) << s.waitingAt;
    const GameStory story = tellGame(c.name);
    ASSERT_TRUE(story.outcome.ok) << story.outcome.problem;
    Checked n;
    agree(live, story.text, n);
    // Each play was shown whole (at the next lineup or the game's end) and in progress.
    const int plays = static_cast<int>(paragraphs(story.text).size());
    EXPECT_GE(n.whole, plays);
    EXPECT_GT(n.inProgress, plays);
    EXPECT_GT(n.callHidden, 0);
    EXPECT_GE(n.atTheBar, plays - 1);  // every play but a last one that ends the game

    // The archived replay, every play shown.
    headless::HeadlessPlatform replayPlatform;
    watch(replayPlatform, replayed);
    ASSERT_TRUE(selfplay::replayArchivedGame(replayPlatform, c.name, 1, plays));
    Checked r;
    agree(replayed, story.text, r);
    EXPECT_GE(r.whole, plays);
    EXPECT_GT(r.inProgress, plays);
    unwatch();
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PanelOfAFixtureGame,
                         ::testing::Values(FixtureCase{"run_fumble.script", "run and fumble"},
                                           FixtureCase{"pass_interception.script",
                                                       "pass and interception"},
                                           FixtureCase{"scramble.script", "scramble and sack"},
                                           FixtureCase{"touchdown.script", "touchdown run"}));

// Self-played games with instant replays, then the last plays of each replayed from the
// archive (the earlier ones run unseen and are only folded).
TEST(PanelOfSelfPlayedGames, AgreesWithThePlayByPlay) {
    TempDir dir;
    Checked n, r;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        std::vector<Shown> live, replayed;
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        watch(platform, live);
        selfplay::PlayerOptions options;
        options.seed = seed;
        options.maxPlays = 6;
        options.instantReplayChance = 0.4;
        const selfplay::GameRun run = selfplay::playGame(platform, options);
        capture = nullptr;
        ASSERT_TRUE(run.quit && run.stats.archived) << run.waitingAt;
        const GameStory story = tellGame(run.name);
        ASSERT_TRUE(story.outcome.ok) << story.outcome.problem;
        agree(live, story.text, n);

        const int plays = static_cast<int>(paragraphs(story.text).size());
        headless::HeadlessPlatform replayPlatform;
        replayPlatform.keepTranscript = false;
        watch(replayPlatform, replayed);
        ASSERT_TRUE(selfplay::replayArchivedGame(replayPlatform, run.name, plays > 2 ? 3 : 1, plays));
        agree(replayed, story.text, r);
        if (HasFatalFailure()) break;
    }
    unwatch();
    EXPECT_GT(n.whole, 6);
    EXPECT_GT(n.folded, 6);
    EXPECT_GT(r.whole, 0);
    EXPECT_GT(r.folded, 0);
}

}  // namespace
}  // namespace tc::test
