// Self-played games at limits 0 to 3, where a quarter of the allotments are 0: turns pass at
// the snap, pass plays lose their first turns, nobody can move as a turn begins, and the ball
// goes dead where it lies. Every dead ball ends its play with the end-of-play bar (or the game,
// when it lies in an end zone), and every game, replayed from its archived files, passes
// through the states and play numbers of its live game.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "records/game_files.h"
#include "selfplay.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

using selfplay::PlayerOptions;
using selfplay::Snapshot;
using selfplay::SnapshotLog;

constexpr int GAMES = 60;

TEST(ShortAllotments, DeadBallsEndTheirPlaysAndEveryGameReplaysAsPlayed) {
    test::TempDir dir;
    test::writeFile("settings.txt",
                    "Minimum Squares    0\nMaximum Squares    3\nReplay Speed    moderate\n"
                    "Mute Sound         F\n");
    std::map<std::string, int> met;
    for (int i = 0; i < GAMES; ++i) {
        PlayerOptions o;
        o.seed = 500 + static_cast<std::uint64_t>(i);
        o.gameName = "short-" + std::to_string(o.seed);
        SCOPED_TRACE(o.gameName);
        std::vector<std::string> lines;
        std::vector<Snapshot> live;
        {
            headless::HeadlessPlatform platform;
            platform.keepTranscript = false;
            platform.canvas().recording = false;
            platform.sink = [&lines](const std::string& l) { lines.push_back(l); };
            SnapshotLog log;
            const selfplay::GameRun run = selfplay::playGame(platform, o);
            ASSERT_TRUE(run.quit) << "waiting at " << run.waitingAt;
            live = log.live();
        }
        // The dead ball's banner is shown by the bar that ends its play, or with the game's end.
        for (std::size_t k = 1; k < lines.size(); ++k) {
            if (lines[k] != "banner \"No Side Can Move: Dead Ball\"") continue;
            ++met["dead ball"];
            // In an instant replay the animation's frames and sounds come between.
            std::size_t b = k - 1;
            while (b > 0 && (lines[b].rfind("delay ", 0) == 0 || lines[b].rfind("sound ", 0) == 0))
                --b;
            const std::string& before = lines[b];
            EXPECT_TRUE(before == "field-message \"Dead Ball\"" ||
                        before == "field-message \"Incomplete Pass\"")
                << "line " << k << ": " << before;
        }
        for (const std::string& l : lines) {
            if (l == "banner \"RED cannot move: turn passes\"" ||
                l == "banner \"YELLOW cannot move: turn passes\"")
                ++met["turn passed"];
            if (l == "banner \"SAFETY !\"" || l == "banner \"TOUCHDOWN !\"") ++met["score"];
        }

        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        std::string told;
        platform.sink = [&told](const std::string& l) {
            if (told.empty() && l.rfind("window \" Replay", 0) == 0) told = l;
        };
        SnapshotLog log;
        // A game left during its first play has nothing to replay.
        if (!selfplay::replayArchivedGame(platform, o.gameName, 100000, 100000)) {
            EXPECT_TRUE(live.size() == 1 && live[0].playNumber == 1) << live.size() << " ends";
            ++met["left in its first play"];
            continue;
        }
        EXPECT_EQ(told, "");
        const std::vector<Snapshot> replayed = log.replayed();
        ASSERT_EQ(replayed.size(), live.size());
        for (std::size_t k = 0; k < live.size(); ++k) {
            ASSERT_EQ(replayed[k].playNumber, live[k].playNumber) << "end " << k + 1;
            ASSERT_EQ(selfplay::firstDifference(live[k].text, replayed[k].text), "")
                << "play " << live[k].playNumber;
        }
    }
    // The games met what they are here for.
    EXPECT_GT(met["turn passed"], 1000);
    EXPECT_GT(met["dead ball"], 100);
    EXPECT_GT(met["score"], 10);
}

}  // namespace
}  // namespace tc
