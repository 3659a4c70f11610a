// A live game, replayed from its records, passes through exactly the same states. Seeded
// self-played games are compared, snapshot by snapshot at every end of a play and at the end
// of the game, with the same games interrupted by instant replays and with the replays of
// their archived files, shown and unshown. The games are checked first to cover every kind
// of event the rules know, so that a pass here means something.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "program/main.h"
#include "records/game_files.h"
#include "selfplay.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

using selfplay::GameRun;
using selfplay::PlayerOptions;
using selfplay::Snapshot;
using selfplay::SnapshotLog;

constexpr int GAMES = 40;
const char* const SUFFIXES[3] = {"_game.txt", "_rNumbers.txt", "_boxScore.txt"};

// Game i of the set: in every third game the carrier likes to run back, which is how safeties
// happen.
PlayerOptions optionsFor(int i, const std::string& prefix) {
    PlayerOptions o;
    o.seed = 1000 + static_cast<std::uint64_t>(i);
    o.retreatChance = i % 3 == 2 ? 0.6 : 0.08;
    o.gameName = prefix + std::to_string(o.seed);
    return o;
}

// One self-played game with what it left: snapshots, the transcript lines that name events
// (banners, sounds, field messages, the player's notes, waits and windows) and its files.
struct PlayedGame {
    PlayerOptions options;
    GameRun run;
    std::vector<Snapshot> live, replayed;
    std::vector<std::string> events;
    std::string files[3];
    int completedWindows = 0;  // "Replay is Completed" windows
};

bool eventLine(const std::string& l) {
    for (const char* p : {"banner ", "sound ", "field-message ", "selfplay ", "window "})
        if (l.rfind(p, 0) == 0) return true;
    return l == "wait";
}

PlayedGame play(const PlayerOptions& options) {
    PlayedGame game;
    game.options = options;
    headless::HeadlessPlatform platform;
    platform.keepTranscript = false;
    platform.canvas().recording = false;
    platform.sink = [&game](const std::string& l) {
        if (eventLine(l)) game.events.push_back(l);
        if (l.rfind("window ", 0) == 0 && l.find("\"Replay is Completed\"") != std::string::npos)
            ++game.completedWindows;
    };
    SnapshotLog log;
    game.run = selfplay::playGame(platform, options);
    game.live = log.live();
    game.replayed = log.replayed();
    for (int k = 0; k < 3; ++k)
        game.files[k] = test::readFile(archivedPath(game.run.name, SUFFIXES[k]));
    return game;
}

std::string where(const PlayedGame& g) { return "seed " + std::to_string(g.options.seed); }

// The number on the last "End Play #" line of the game record: the plays a replay can show.
int recordedPlays(const PlayedGame& g) {
    std::istringstream in(g.files[0]);
    std::string line;
    int plays = 0;
    while (std::getline(in, line))
        if (line.rfind("End Play #", 0) == 0) plays = std::stoi(line.substr(12));
    return plays;
}

// "" when the two runs of snapshots agree; else the play and the first differing field.
std::string compareSnapshots(const std::vector<Snapshot>& live,
                             const std::vector<Snapshot>& other) {
    const std::size_t n = std::min(live.size(), other.size());
    for (std::size_t k = 0; k < n; ++k) {
        if (live[k].text == other[k].text) continue;
        return "play " + std::to_string(live[k].playNumber) + " (snapshot " +
               std::to_string(k + 1) +
               "): " + selfplay::firstDifference(live[k].text, other[k].text);
    }
    if (live.size() != other.size())
        return std::to_string(live.size()) + " snapshots live, " + std::to_string(other.size()) +
               " in the other run";
    return {};
}

// ---- the kinds of events ------------------------------------------------------------------------

using Kinds = std::map<std::string, int>;

void tallyTranscript(const std::vector<std::string>& lines, Kinds& kinds) {
    static const std::map<std::string, std::string> NAMES = {
        {"banner \"Ballcarrier is Stopped in Tracks\"", "tackle: stopped in his tracks"},
        {"banner \"Ballcarrier Drives Forward 1 More Space\"", "tackle: carrier drives 1 on"},
        {"banner \"Ballcarrier Drives Forward 2 More Spaces\"", "tackle: carrier drives 2 on"},
        {"banner \"Ballcarrier Driven Back 1 Space\"", "tackle: carrier driven 1 back"},
        {"banner \"Ballcarrier Driven Back 2 Spaces\"", "tackle: carrier driven 2 back"},
        {"banner \"FUMBLE !\"", "tackle: fumble"},
        {"banner \"Missed Tackle\"", "tackle: missed"},
        {"banner \"Pass Complete\"", "pass: complete"},
        {"banner \"Pass Intercepted\"", "pass: intercepted"},
        {"banner \"Incomplete Pass\"", "pass: incomplete"},
        {"banner \"QB Must Run\"", "scramble: must run"},
        {"banner \"Pass Must be Thrown Now To Any Zone\"", "scramble: must pass now"},
        {"banner \"QB May Move 2 Squares\"", "scramble: may move 2"},
        {"banner \"QB May Move 3 Squares\"", "scramble: may move 3"},
        {"banner \"QB May Move 4 Squares\"", "scramble: may move 4"},
        {"banner \"TOUCHDOWN !\"", "touchdown"},
        {"banner \"SAFETY !\"", "safety"},
        {"field-message \"Offense Recovers Fumble\"", "fumble: offense recovers"},
        {"field-message \"Defense Recovers Fumble\"", "fumble: defense recovers"},
        {"field-message \"Offense Immediately Recovers Fumble\"", "fumble: recovered at once"},
        {"field-message \"Defense Immediately Recovers Fumble\"", "fumble: recovered at once"},
        {"sound blocked", "block: man put out"},
        {"sound first_down", "first down"},
        {"sound turnOver_firstDown", "possession: turnover"},
        {"sound ballGoesOver_firstDown", "possession: on downs"},
        {"sound illegal", "action refused"},
        {"sound swish", "pass: thrown"},
    };
    bool doubleTeam = false, beaten = false;
    for (const std::string& l : lines) {
        auto it = NAMES.find(l);
        if (it != NAMES.end()) ++kinds[it->second];
        if (l.rfind("selfplay double-team", 0) == 0) {
            doubleTeam = true;
            beaten = false;
        } else if (l == "sound blocked") {
            beaten = true;
        } else if (l == "wait" && doubleTeam) {
            ++kinds[beaten ? "double team: man put out" : "double team: man holds"];
            doubleTeam = false;
        }
    }
}

void tallyRecord(const std::string& record, Kinds& kinds) {
    std::istringstream in(record);
    std::string line, last;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line == "runPlay     T") ++kinds["call: run"];
        if (line == "passPlay    T") ++kinds["call: pass"];
        if (line == "playCalled  F") ++kinds["call: ball carrier refused"];
        if (line == "scramble    T") ++kinds["quarterback: scramble"];
        if (line == "pass        T") ++kinds["quarterback: throw"];
        if (line == "completion") ++kinds["record: completion"];
        if (line == "interception") ++kinds["record: interception"];
        if (line == "Score       touchdown") ++kinds["record: touchdown"];
        if (line == "Score          safety") ++kinds["record: safety"];
        if (!line.empty()) last = line;
    }
    if (last == "exitPlay    T") ++kinds["game left by EXIT"];
}

class ReplayProperty : public ::testing::Test {
protected:
    test::TempDir dir;

    std::vector<PlayedGame> playAll(const std::string& prefix, double instantReplayChance) {
        std::vector<PlayedGame> games;
        for (int i = 0; i < GAMES; ++i) {
            PlayerOptions o = optionsFor(i, prefix);
            o.instantReplayChance = instantReplayChance;
            games.push_back(play(o));
            EXPECT_TRUE(games.back().run.quit)
                << where(games.back()) << ": the program did not "
                << "come back to QUIT; waiting at " << games.back().run.waitingAt;
        }
        return games;
    }
};

// ---- the cases ----------------------------------------------------------------------------------

TEST_F(ReplayProperty, SelfPlayedGamesCoverEveryKindOfEvent) {
    // Without instant replays, so that every banner and sound in the transcript is live.
    const std::vector<PlayedGame> games = playAll("cover-", 0);
    Kinds kinds;
    int doubleTeams = 0;
    for (const PlayedGame& g : games) {
        tallyTranscript(g.events, kinds);
        tallyRecord(g.files[0], kinds);
        doubleTeams += g.run.stats.doubleTeams;
        EXPECT_TRUE(g.run.stats.archived) << where(g);
        EXPECT_FALSE(g.files[0].empty()) << where(g) << ": no archived game record";
        EXPECT_FALSE(g.files[2].empty()) << where(g) << ": no archived box score";
    }
    const char* const expected[] = {
        "call: run",
        "call: pass",
        "call: ball carrier refused",
        "tackle: stopped in his tracks",
        "tackle: carrier drives 1 on",
        "tackle: carrier drives 2 on",
        "tackle: carrier driven 1 back",
        "tackle: carrier driven 2 back",
        "tackle: fumble",
        "tackle: missed",
        "fumble: offense recovers",
        "fumble: defense recovers",
        "fumble: recovered at once",
        "quarterback: throw",
        "pass: thrown",
        "pass: complete",
        "pass: intercepted",
        "pass: incomplete",
        "record: completion",
        "record: interception",
        "quarterback: scramble",
        "scramble: must run",
        "scramble: must pass now",
        "scramble: may move 2",
        "scramble: may move 3",
        "scramble: may move 4",
        "block: man put out",
        "double team: man put out",
        "double team: man holds",
        "first down",
        "possession: turnover",
        "possession: on downs",
        "touchdown",
        "safety",
        "record: touchdown",
        "record: safety",
        "game left by EXIT",
        "action refused",
    };
    std::string seen;
    for (const auto& [kind, count] : kinds) seen += "\n  " + kind + ": " + std::to_string(count);
    for (const char* kind : expected)
        EXPECT_GT(kinds[kind], 0) << "no game of the set shows \"" << kind << "\"; seen:" << seen;
    // Every double team the player made shows up in the transcript with its outcome.
    EXPECT_EQ(kinds["double team: man put out"] + kinds["double team: man holds"], doubleTeams);
    // The records agree with what was shown.
    EXPECT_EQ(kinds["record: completion"], kinds["pass: complete"]);
    EXPECT_EQ(kinds["record: interception"], kinds["pass: intercepted"]);
    EXPECT_EQ(kinds["record: touchdown"], kinds["touchdown"]);
    EXPECT_EQ(kinds["record: safety"], kinds["safety"]);
}

TEST_F(ReplayProperty, InstantReplaysLeaveEveryGameAsItWouldBeWithout) {
    const std::vector<PlayedGame> plain = playAll("plain-", 0);
    const std::vector<PlayedGame> withReplays = playAll("replayed-", 0.3);
    int instantReplays = 0, replayedPlays = 0;
    for (int i = 0; i < GAMES; ++i) {
        const PlayedGame& a = plain[i];
        const PlayedGame& b = withReplays[i];
        SCOPED_TRACE(where(a));
        ASSERT_EQ(a.run.stats.instantReplays, 0);
        instantReplays += b.run.stats.instantReplays;
        // Each instant replay ends with its "Replay is Completed" window.
        EXPECT_EQ(b.completedWindows, b.run.stats.instantReplays);
        const std::string diff = compareSnapshots(a.live, b.live);
        EXPECT_EQ(diff, "") << "with instant replays the game goes otherwise";
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(a.files[k] == b.files[k]) << SUFFIXES[k] << " differs with instant replays";
        // Every play an instant replay ran again unseen passed through the live state. live[k]
        // ends play k + 1, after which playNumber is k + 2.
        for (const Snapshot& r : b.replayed) {
            ++replayedPlays;
            const int k = r.playNumber - 2;
            ASSERT_TRUE(k >= 0 && k < static_cast<int>(b.live.size())) << "play " << r.playNumber;
            EXPECT_EQ(selfplay::firstDifference(b.live[k].text, r.text), "")
                << "the instant replay differs at the end of play " << r.playNumber - 1;
        }
    }
    // The set must really exercise instant replays, including ones that replay earlier plays.
    EXPECT_GT(instantReplays, GAMES);
    EXPECT_GT(replayedPlays, 10 * GAMES);
}

TEST_F(ReplayProperty, ArchivedReplayShowingEveryPlayPassesThroughTheLiveStates) {
    const std::vector<PlayedGame> games = playAll("shown-", 0.1);
    for (const PlayedGame& g : games) {
        SCOPED_TRACE(where(g));
        const int plays = recordedPlays(g);
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        SnapshotLog log;
        resetGlobal();
        selfplay::ArchiveReplayer viewer(platform, g.run.name, 1);
        platform.setSource(&viewer);
        setPlatform(&platform);
        bool quit = false;
        try {
            MAIN();
            quit = true;
        } catch (const headless::ScriptEnded& e) {
            ADD_FAILURE() << "the replay stopped waiting at " << e.waitingAt;
        }
        platform.setSource(nullptr);
        EXPECT_TRUE(quit);
        EXPECT_TRUE(log.live().empty()) << "a replay took a live snapshot";
        if (plays == 0) {
            // Left during its first play: nothing to replay, and the archive says so.
            EXPECT_FALSE(viewer.completed());
            EXPECT_TRUE(log.replayed().empty());
        } else {
            EXPECT_TRUE(viewer.completed()) << "no \"Replay is Completed\"";
            EXPECT_EQ(compareSnapshots(g.live, log.replayed()), "");
            // The replay asks to go on after every shown play but the last recorded one.
            EXPECT_EQ(viewer.continues(), plays - 1);
        }
        // The replay wrote nothing.
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(test::readFile(archivedPath(g.run.name, SUFFIXES[k])) == g.files[k])
                << SUFFIXES[k] << " changed by its replay";
    }
}

TEST_F(ReplayProperty, ArchivedReplayShowingNoPlayPassesThroughTheLiveStates) {
    const std::vector<PlayedGame> games = playAll("unshown-", 0.1);
    for (const PlayedGame& g : games) {
        SCOPED_TRACE(where(g));
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        SnapshotLog log;
        // No play number lies in the range 0..0: every play runs unseen.
        const bool ready = selfplay::replayArchivedGame(platform, g.run.name, 0, 0);
        EXPECT_EQ(ready, recordedPlays(g) > 0);
        if (!ready) continue;
        EXPECT_EQ(compareSnapshots(g.live, log.replayed()), "");
        // Unseen plays draw nothing of the field (only the backdrop is cleared, and a won game
        // ends with "GAME OVER" below it), make no sound and never pause.
        EXPECT_EQ(platform.sounds.size(), 0u) << "sounds during an unseen replay";
        EXPECT_TRUE(platform.pauses.empty());
        int figures = 0;
        for (const headless::DrawCall& c : platform.canvas().calls) {
            using Op = headless::DrawCall::Op;
            if (c.op == Op::FillRect || c.op == Op::Visible) continue;
            if (c.op == Op::Text && c.text == "GAME OVER") continue;
            ++figures;
        }
        EXPECT_EQ(figures, 0) << "an unseen replay drew men, lines or texts";
    }
}

// The signature is one number for a set of games: the same seeds give the same number in
// any run (the player and the platform's draws are seeded, nothing comes from the clock),
// and other games give another one.
TEST(SelfPlaySignature, SameSeedsGiveTheSameNumberOtherSeedsAnother) {
    const std::uint64_t first = selfplay::selfPlaySignature(4, 7);
    EXPECT_EQ(selfplay::selfPlaySignature(4, 7), first);
    EXPECT_NE(selfplay::selfPlaySignature(4, 8), first);
    EXPECT_NE(selfplay::selfPlaySignature(3, 7), first);
    std::vector<int> plays;
    selfplay::selfPlaySignature(2, 7, [&](std::uint64_t seed, int playNumber) {
        EXPECT_EQ(seed, 7u + plays.size());
        plays.push_back(playNumber);
    });
    ASSERT_EQ(plays.size(), 2u);
    for (int p : plays) EXPECT_GE(p, 1);
}

}  // namespace
}  // namespace tc
