// Plays that end where nobody can move, and pass plays whose first turns pass: whole games
// through the headless platform from the scripts in fixtures/every-play-ends/, each game then
// replayed unseen from its records through the same states and play numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program/silent_replay.h"
#include "scenarios/scenario.h"
#include "selfplay.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

std::string fixture(const std::string& name) {
    return readFile(std::string(TURFCLASH_SOURCE_DIR) + "/tests/scenarios/fixtures/every-play-ends/" +
                    name);
}

const std::string LEAVE = R"(
press "EXIT"
press "Exit Without Saving"
press "QUIT"
)";

// A scenario with the end-of-play snapshots of its live game.
struct PlayedGame {
    Scenario s;
    std::vector<selfplay::Snapshot> live;
    void run(const std::string& script) {
        selfplay::SnapshotLog log;
        s.run(script);
        live = log.live();
    }
};

// The game just played, replayed unseen from "new game/", passes through the states of the
// live game at every end of a play and of the game, with its play numbers.
void expectReplaysAsPlayed(const PlayedGame& played) {
    std::vector<selfplay::Snapshot> replayed;
    const ReplayOutcome out = replayCurrentGameSilently([&replayed](ReplayStep step) {
        if (step != ReplayStep::Event)
            replayed.push_back({true, GLOBAL.playNumber, selfplay::snapshotGame()});
    });
    EXPECT_TRUE(out.ok) << out.problem;
    ASSERT_EQ(replayed.size(), played.live.size());
    for (std::size_t k = 0; k < replayed.size(); ++k) {
        EXPECT_EQ(replayed[k].playNumber, played.live[k].playNumber) << "end " << k + 1;
        EXPECT_EQ(selfplay::firstDifference(played.live[k].text, replayed[k].text), "")
            << "end " << k + 1;
    }
}

// The record lines with the given label, in order.
std::vector<std::string> recordLines(const std::string& record, const std::string& label) {
    std::vector<std::string> found;
    std::size_t at = 0;
    while (at < record.size()) {
        std::size_t end = record.find('\n', at);
        if (end == std::string::npos) end = record.size();
        const std::string line = record.substr(at, end - at);
        if (line.rfind(label, 0) == 0) found.push_back(line);
        at = end + 1;
    }
    return found;
}

TEST(EveryPlayEnds, ASafetyFoundWhereNobodyCanMoveEndsTheGame) {
    PlayedGame p;
    p.run(fixture("safety_where_nobody_can_move.txt") + R"(
state
press "Return to Locker Room"
press "Exit Without Saving"
press "QUIT"
)");
    const Scenario& s = p.s;
    ASSERT_TRUE(s.quit) << s.all();
    const int snap = s.find("> press \"Click When Done\"", s.find("> click 1 8 left"));
    ASSERT_GE(snap, 0);
    const int over = s.find("field-message \"GAME OVER !  YELLOW Team Wins\"", snap);
    ASSERT_GE(over, 0) << s.all();
    EXPECT_EQ(s.transcript()[over + 1], "banner \"SAFETY !\"");
    EXPECT_EQ(s.transcript()[over + 2],
              "bar \"GAME OVER !  YELLOW Team Wins\" buttons \"Return to Locker Room\"");
    // Nothing of a next play: the game is over where the ball went dead.
    EXPECT_EQ(s.find("bar \"OFFENSE:  Line Up Men\" buttons \"RULES\" \"Men\" \"Then Click Here to CALL THE PLAY\" \"EXIT\"", snap), -1);
    EXPECT_GE(s.find("window \" Archive Game ?\" | \"If you want to archive this game for future replay,\" | \"enter a name for the game (40 characters max).\" | \"Name:\" buttons \"SAVE\" \"Exit Without Saving\"", over), 0);
    // The game-over bar's records and the finished game's box score, as at a tackle.
    const std::string hashed = s.file("new game/game.txt");
    const std::string record = withoutStateHashes(hashed);
    ASSERT_NE(record.rfind("End Play #"), std::string::npos) << record;
    EXPECT_EQ(record.substr(record.rfind("defReady")),
              "defReady    T\nexitPlay    T\nEnd Play #    3\nScore          safety\n");
    EXPECT_NE(hashed.find("End Play #    3\nstateHash   "), std::string::npos) << hashed;
    EXPECT_EQ(s.file("new game/boxScore.txt").rfind(" Yellow Team Wins with safety   \n Number of Plays = 3\n", 0), 0u)
        << s.file("new game/boxScore.txt");
    expectReplaysAsPlayed(p);
}

TEST(EveryPlayEnds, ADeadBallFoundAsATurnBeginsEndsThePlayWithItsBarAndTheNextPlayIsNumberedOn) {
    // The bar's two buttons: the next lineup, or the instant replay of the dead ball first.
    for (const std::string button : {"Line Up For Next Play", "Instant Replay"}) {
        SCOPED_TRACE(button);
        PlayedGame p;
        p.run(fixture("dead_ball_as_a_turn_begins.txt") + "press \"" + button + "\"\n" +
              fixture("quarterback_run_from_the_14.txt") + "press \"Line Up For Next Play\"\n" +
              LEAVE);
        const Scenario& s = p.s;
        ASSERT_TRUE(s.quit) << s.all();
        const int snap = s.find("> press \"Click When Done\"");
        ASSERT_GE(snap, 0);
        const int bar = s.find("bar \"Dead Ball\" buttons \"Instant Replay\" \"Line Up For Next Play\"", snap);
        const int lineup = s.find("bar \"OFFENSE:  Line Up Men\" buttons \"RULES\" \"Men\" \"Then Click Here to CALL THE PLAY\" \"EXIT\"", snap);
        ASSERT_GE(bar, 0) << s.all();
        EXPECT_LT(bar, lineup);
        EXPECT_EQ(s.find("banner \"No Side Can Move: Dead Ball\"", snap), bar - 1);
        // The dead ball's play is play 1; the tackle's is play 2.
        const std::string record = s.file("new game/game.txt");
        EXPECT_EQ(recordLines(record, "End Play #"),
                  (std::vector<std::string>{"End Play #    1", "End Play #    2"}));
        EXPECT_EQ(record.find("defReady    T\nEnd Play #    1\n") != std::string::npos, true) << record;
        // The end-of-play snapshots are taken after the bar: the next play's number.
        std::vector<int> numbers;
        for (const auto& snap : p.live) numbers.push_back(snap.playNumber);
        EXPECT_EQ(numbers, (std::vector<int>{2, 3, 3}));
        if (button == "Instant Replay") {
            EXPECT_TRUE(s.has("window \"\" | \"Replay is Completed\" buttons \"OK\"")) << s.all();
        }
        expectReplaysAsPlayed(p);
    }
}

TEST(EveryPlayEnds, AQuarterbackWhoFumblesInHisScrambleTurnIsNotSetAgain) {
    PlayedGame p;
    // Turn 4: RED's end (man 6) from (5,4) falls on the ball at (5,1).
    p.run(fixture("scramble_turn_fumble.txt") + R"(
click 5 4 right
click 5 1 left
press "Line Up For Next Play"
)" + LEAVE);
    const Scenario& s = p.s;
    ASSERT_TRUE(s.quit) << s.all();
    const int turn4 = s.find("> click 9 8 left");
    ASSERT_GE(turn4, 0);
    EXPECT_EQ(s.find("bar \"RED Team's Turn:   Squares Remaining = 6\" buttons \"RULES\" \"Men\" \"EXIT\"", turn4),
              turn4 + 3)
        << s.all();
    for (int i = turn4; i < static_cast<int>(s.transcript().size()); ++i)
        EXPECT_EQ(s.transcript()[i].find("QB is Set"), std::string::npos) << s.transcript()[i];
    EXPECT_TRUE(s.has("field-message \"Offense Recovers Fumble\""));
    // The sack decided at the tackle: the recovery counts as a run, the fumble as kept.
    const std::string box = s.file("new game/boxScore.txt");
    for (const char* line : {" Runs                 1       0", " Passes               0       0",
                             " Passes Completed     0       0", " Fumbles              1       0",
                             " Fumbles Lost         0       0"})
        EXPECT_NE(box.find(line), std::string::npos) << line << "\n" << box;
    expectReplaysAsPlayed(p);
}

TEST(EveryPlayEnds, WhenTheDefenseSFirstTurnOfAPassPlayPassesTheQuarterbackIsSetAndThrows) {
    PlayedGame p;
    p.run(fixture("pass_with_the_defense_first_turn_passed.txt") + R"(
press "Throw Pass"
draw 0.99
click 3 7 left
click 3 10 right
draw 0.99
click 3 13 left
click 9 11 right
draw 0.99
click 9 14 left
press "Line Up For Next Play"
)" + LEAVE);
    const Scenario& s = p.s;
    ASSERT_TRUE(s.quit) << s.all();
    const int passed = s.find("banner \"YELLOW cannot move: turn passes\"");
    ASSERT_GE(passed, 0) << s.all();
    EXPECT_EQ(s.transcript()[passed + 1],
              "bar \"RED Team's Turn. QB is Set:  Squares Remaining = 3\" buttons \"RULES\" \"Men\" "
              "\"Throw Pass\" \"Scramble\" \"EXIT\"");
    EXPECT_GE(s.find("bar \"RED Go Get Pass:   Squares Remaining = 3\" buttons \"RULES\" \"Men\" \"EXIT\"", passed), 0)
        << s.all();
    EXPECT_GE(s.find("bar \"Incomplete Pass\" buttons \"Instant Replay\" \"Line Up For Next Play\"", passed), 0);
    expectReplaysAsPlayed(p);
}

TEST(EveryPlayEnds, WhenTheOffenseSFirstTurnOfAPassPlayPassesTheQuarterbackCarriesAndIsSacked) {
    PlayedGame p;
    p.run(fixture("pass_with_the_offense_first_turn_passed.txt") + R"(
press "Line Up For Next Play"
)" + LEAVE);
    const Scenario& s = p.s;
    ASSERT_TRUE(s.quit) << s.all();
    const int onQB = s.find("> click 4 8 left");
    ASSERT_GE(onQB, 0);
    EXPECT_GE(s.find("sound tackled", onQB), 0) << s.all();
    EXPECT_EQ(s.find("sound blocked", onQB), -1) << s.all();
    EXPECT_GE(s.find("field-message \"Dead Ball\"", onQB), 0);
    // A sack: a run of -4 yards (the quarterback driven back a square from (4,8)).
    const std::string box = s.file("new game/boxScore.txt");
    EXPECT_NE(box.find(" Runs                 1       0"), std::string::npos) << box;
    EXPECT_NE(box.find(" Running Yardage     -4       0"), std::string::npos) << box;
    expectReplaysAsPlayed(p);
}

// Two games recorded at limits 0 to 3 by the program before dead balls ended their plays
// wherever they were found (their draw logs carry "turns_may_pass" but no "state_hash"): in
// each, nobody could move as a turn began, no bar was shown, and the next play kept the
// number. They replay by that rule to the play number their records end with, and the self-
// check does not hold their box score's count against them (g14's counts a dead ball in no
// play).
TEST(EveryPlayEnds, GamesRecordedBeforeDeadBallsEndedTheirPlaysReplayByTheirOwnRule) {
    namespace fs = std::filesystem;
    struct Case {
        std::string name;
        int lastPlay;  // the number of the record's last "End Play #" line
    };
    for (const Case& c : {Case{"g8", 5}, Case{"g14", 43}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories("archived games");
        const fs::path from = fs::path(TURFCLASH_SOURCE_DIR) /
                              "tests/scenarios/fixtures/dead-ball-before-it-ended-its-play";
        for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
            fs::copy_file(from / (c.name + suffix), fs::path("archived games") / (c.name + suffix));
        {
            headless::HeadlessPlatform platform;
            platform.keepTranscript = true;
            selfplay::SnapshotLog log;
            ASSERT_TRUE(selfplay::replayArchivedGame(platform, c.name, 100000, 100000));
            const auto replayed = log.replayed();
            ASSERT_FALSE(replayed.empty());
            EXPECT_EQ(replayed.back().playNumber, c.lastPlay);
            for (const auto& l : platform.transcript)
                EXPECT_EQ(l.rfind("window \" Replay", 0), std::string::npos) << l;
        }
        const ReplayOutcome r = replaySilently(c.name);
        EXPECT_TRUE(r.ok) << r.problem;
    }
}

}  // namespace
}  // namespace tc::test
