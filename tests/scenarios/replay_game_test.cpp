// Instant replay, the replay of an archived game, its extension, and damaged archives.
#include <gtest/gtest.h>

#include <filesystem>

#include "records/lines.h"
#include "scenarios/scenario.h"

namespace tc::test {
namespace {

// One play: the quarterback runs and is driven back a square; then the offense is ready
// for play 2 when the game is left and archived as "ext".
const std::string ONE_PLAY = OPENING + QB_RUN_PLAY;

const std::string ARCHIVE_AFTER_PLAY_ONE = ONE_PLAY + R"(
press "Line Up For Next Play"
press "Then Click Here to CALL THE PLAY"
press "EXIT"
field 1 "ext"
press "SAVE"
)";

TEST(ReplayGame, InstantReplayShowsThePlayAgainAndTheGameGoesOn) {
    Scenario plain, replayed;
    plain.run(ONE_PLAY + "press \"Line Up For Next Play\"\nstate\n");
    replayed.run(ONE_PLAY + "press \"Instant Replay\"\nstate\n");
    ASSERT_EQ(replayed.waitingAt, "OFFENSE:  Line Up Men") << replayed.all();
    // The replayed play is shown with its banner and deferred sound, then the live game
    // runs the end of the play once.
    const int again = replayed.find(R"(banner "Ballcarrier Driven Back 1 Space")");
    const int done = replayed.find(R"(window "" | "Replay is Completed" buttons "OK")", again);
    ASSERT_GT(again, 0);
    ASSERT_GT(done, again);
    EXPECT_EQ(replayed.find("sound whistle", done), done + 1);
    // Nothing of the replay reached the files: the record differs only by nothing, and the
    // draw log is the same.
    EXPECT_EQ(replayed.file("new game/game.txt"), plain.file("new game/game.txt"));
    EXPECT_EQ(replayed.file("new game/rNumbers.txt"), plain.file("new game/rNumbers.txt"));
    EXPECT_EQ(replayed.transcript().back(), plain.transcript().back());  // the same state line
}

TEST(ReplayGame, AnInstantReplayNeverActedOnDoesNotCarryIntoTheNextGame) {
    // "Instant Replay" pressed on the bar of a play that then ended the game is left pending
    // when the game ends; the next game must not start a replay at its first play.
    Scenario s;
    resetGlobal();
    GLOBAL.instantReplayRequested = true;
    s.run(ONE_PLAY + "press \"Line Up For Next Play\"\nstate\n", true);
    ASSERT_EQ(s.waitingAt, "OFFENSE:  Line Up Men") << s.all();
    EXPECT_FALSE(s.has(R"(window "" | "Replay is Completed" buttons "OK")"));
    EXPECT_EQ(GLOBAL.playNumber, 2);
}

TEST(ReplayGame, AnUnfinishedArchivedGameIsReplayedAndExtended) {
    Scenario s;
    s.run(ARCHIVE_AFTER_PLAY_ONE + R"(
press "Archived Games"
select 1
press "Replay"
press "REPLAY"
press "Extend the Game"
press "Q"
press "EXIT"
press "SAVE"
press "Yes"
press "QUIT"
)");
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(s.has(R"(window "Replay Options" | "Incomplete Game" | "Number of Plays in Game = 1" | "Squares per Turn = 3 to  6" | "First Play to be Replayed: 1" buttons "Don't Replay" "REPLAY")"));
    EXPECT_TRUE(s.has(R"(window "" | "Replay is Completed" buttons "Exit" "Extend the Game")"));
    // The extended game went on from the lineup left ready: the play call is the next event,
    // and the final record holds the old game less its EXIT, then the new events.
    const std::string rec = s.file("archived games/ext_game.txt");
    EXPECT_NE(withoutStateHashes(rec).find("End Play #    1\noffReady    T\nsetOffense  F\n"
                       "runPlay     T\nplayCalled  T\nmanWithBall  8\nexitPlay    T\n"),
              std::string::npos)
        << rec;
    // The archived box score was carried on: one run for a loss of 4 yards.
    const std::string box = s.file("archived games/ext_boxScore.txt");
    EXPECT_NE(box.find(" Runs                 1       0\n Running Yardage     -4       0\n"),
              std::string::npos)
        << box;
}

// Replays the archive that `from` left, in a fresh program and directory, then quits.
void replayArchiveOf(const Scenario& from, Scenario& again) {
    std::filesystem::copy(from.dir.path() / "archived games", again.dir.path() / "archived games",
                          std::filesystem::copy_options::recursive);
    again.run(R"(
autook on
press "Archived Games"
select 1
press "Replay"
press "REPLAY"
press "QUIT"
)");
}

TEST(ReplayGame, ADrawLogThatRunsOutEndsTheReplayWithAMessage) {
    Scenario s;
    s.run(ARCHIVE_AFTER_PLAY_ONE);
    // Cut the archived draw log after the coin toss and the snap.
    const auto log = s.dir.path() / "archived games/ext_rNumbers.txt";
    std::string text = readFile(log);
    const std::string kept = text.substr(0, text.find("state_hash\n") + 11 + 3 * 16);
    writeFile(log, kept);
    const std::string recordBefore = s.file("archived games/ext_game.txt");

    Scenario again;
    replayArchiveOf(s, again);
    ASSERT_TRUE(again.quit) << again.all();
    bool told = false;
    for (const auto& l : again.transcript())
        told |= l.rfind(R"(window " Replay Stopped" | "The game "ext" cannot be replayed further.")", 0) == 0;
    EXPECT_TRUE(told) << again.all();
    // The archived files are untouched.
    EXPECT_EQ(readFile(again.dir.path() / "archived games/ext_rNumbers.txt"), kept);
    EXPECT_EQ(readFile(again.dir.path() / "archived games/ext_game.txt"), recordBefore);
}

TEST(ReplayGame, AGarbledRecordLineEndsTheReplayWithAMessage) {
    Scenario s;
    s.run(ARCHIVE_AFTER_PLAY_ONE);
    const auto rec = s.dir.path() / "archived games/ext_game.txt";
    std::string text = readFile(rec);
    const auto at = text.find("defReady    T");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 13, "bogusLabel  T");
    writeFile(rec, text);

    Scenario again;
    replayArchiveOf(s, again);
    ASSERT_TRUE(again.quit) << again.all();
    bool told = false;
    for (const auto& l : again.transcript())
        told |= l.find("\"bogusLabel\" is not a record of a game") != std::string::npos;
    EXPECT_TRUE(told) << again.all();
}

// Plays the script, notes the state, leaves and archives the game, replays it from the archive
// and extends it: the extended game must stand exactly where the live one was left.
void expectReplayReachesTheSameState(const std::string& play) {
    Scenario s;
    s.run(play + R"(
state
press "EXIT"
field 1 "same"
press "SAVE"
press "Archived Games"
select 1
press "Replay"
press "REPLAY"
press "Extend the Game"
state
)");
    std::vector<std::string> states;
    for (const auto& l : s.transcript())
        if (l.rfind("state ", 0) == 0) states.push_back(l);
    ASSERT_EQ(states.size(), 2u) << s.all();
    EXPECT_EQ(states[1], states[0]) << s.all();
}

TEST(ReplayGame, AStrayClickBeforeThePlayCallIsIgnoredInReplayToo) {
    // The click on the field while the play is to be called is in the record; the replay must
    // not hand it to the dispatcher (it would select the quarterback).
    expectReplayReachesTheSameState(ONE_PLAY + R"(
press "Line Up For Next Play"
click 4 8 right
press "Then Click Here to CALL THE PLAY"
click 4 8 right
press "Q"
)");
}

TEST(ReplayGame, AClickThatClosesTheEndOfPlayBarChangesNothingInReplayToo) {
    expectReplayReachesTheSameState(ONE_PLAY + R"(
click 12 3 left
press "Then Click Here to CALL THE PLAY"
)");
}

}  // namespace
}  // namespace tc::test
