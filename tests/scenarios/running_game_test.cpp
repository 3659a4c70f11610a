// Whole games of runs, from the title window to the archive, through the headless platform.
#include <gtest/gtest.h>

#include "records/lines.h"
#include "scenarios/scenario.h"

namespace tc::test {
namespace {

// Lineup refusals, an ineligible back, and a run by the tailback that is tackled on the
// line to gain: a first down.
const std::string FIRST_DOWN_RUN = OPENING + R"(
click 5 6 right
click 4 6 left
click 6 7 right
click 3 6 right
click 3 3 left
press "Then Click Here to CALL THE PLAY"
press "H"
press "T"
draw 0.99
press "Click When Done"
click 3 10 right
click 3 14 left
draw 0.0
click 5 14 left
click 7 12 right
click 7 14 left
draw 0.99
click 6 14 left
click 5 14 right
click 6 15 left
draw 0.6
click 10 15 left
click 9 11 right
click 10 11 left
draw 0.4
click 10 15 left
press "Line Up For Next Play"
state
)";

TEST(RunningGame, LineupRefusalsIneligibleBackAndAFirstDown) {
    Scenario s;
    s.run(FIRST_DOWN_RUN);
    ASSERT_EQ(s.waitingAt, "OFFENSE:  Line Up Men") << s.all();

    // The refusals, each with its window.
    EXPECT_TRUE(s.has(R"(window " Invalid Placement" | "Attempt to position offensive lineman" | "behind scrimmage line." buttons "OK")"));
    EXPECT_TRUE(s.has(R"(window " Invalid Selection" | "Attempt to select man on defensive team." buttons "OK")"));
    EXPECT_TRUE(s.has(R"(window " Ineligible Ballcarrier" | "The selected back is outside" | "the eligible-ballcarrier boundary." buttons "OK")"));
    // Turns, the reveal after the defense's first turn, the tackle and the end of the play.
    const int runPlay = s.find(R"(banner "Run Play")");
    const int tackle = s.find("sound tackled", runPlay);
    ASSERT_GT(runPlay, 0);
    ASSERT_GT(tackle, runPlay);
    EXPECT_EQ(s.transcript()[tackle + 1], R"(field-message "Dead Ball")");
    EXPECT_EQ(s.transcript()[tackle + 2], R"(banner "Ballcarrier is Stopped in Tracks")");
    EXPECT_EQ(s.transcript()[tackle + 3], R"(bar "Dead Ball" buttons "Instant Replay" "Line Up For Next Play")");
    const int firstDown = s.find("sound first_down", tackle);
    ASSERT_GT(firstDown, tackle);
    EXPECT_EQ(s.transcript()[firstDown + 1], "sound whistle");

    // Reaching the line to gain exactly is a first down: the new line is 10 yards on.
    EXPECT_EQ(GLOBAL.down, 1);
    EXPECT_EQ(GLOBAL.scrimLine, 30);
    EXPECT_EQ(GLOBAL.firstDownLine, 40);
    EXPECT_EQ(GLOBAL.playNumber, 2);
    EXPECT_EQ(GLOBAL.firstDowns[0], 1);
    EXPECT_EQ(GLOBAL.runs[0], 1);
    EXPECT_EQ(GLOBAL.runningYards[0], 10);

    // The record: refused lineup clicks are recorded, a refused run call too; labels padded to
    // 12, values in their columns.
    const std::string rec = s.file("new game/game.txt");
    EXPECT_NE(rec.find("runPlay     T\nplayCalled  F\nmanWithBall  0\n"
                       "runPlay     T\nplayCalled  T\nmanWithBall 11\ndefReady    T\n"),
              std::string::npos);
    EXPECT_NE(rec.find("mFlag       1\njclick        10\niclick        15\nrightClick  F\nEnd Play #    1\n"),
              std::string::npos);
    // Coin toss, snap, four turn ends and the tackle: eight draws after the header.
    const std::string log = s.file("new game/rNumbers.txt");
    EXPECT_EQ(log,
              "minimum squares  3\nmaximum squares  6\nnew_dieRoll_tackle\nturns_may_pass\n"
              "state_hash\n"
              " 0.900000000000\n 0.900000000000\n 0.990000000000\n 0.000000000000\n"
              " 0.990000000000\n 0.600000000000\n 0.400000000000\n");
}

// The tailback runs off the East edge of the window: a touchdown on his own move.
const std::string TOUCHDOWN_RUN = OPENING + R"(
press "Then Click Here to CALL THE PLAY"
press "T"
draw 0.99
press "Click When Done"
click 3 10 right
click 3 14 left
draw 0.0
click 5 14 left
click 7 4 right
draw 0.99
click 7 1 left
click 5 14 right
draw 0.0
click 11 14 left
click 7 1 right
draw 0.99
click 4 1 left
click 11 14 right
draw 0.0
click 17 14 left
click 4 1 right
draw 0.99
click 1 1 left
click 17 14 right
click 21 14 left
)";

TEST(RunningGame, TouchdownGameOverAndArchive) {
    Scenario s;
    s.run(TOUCHDOWN_RUN + R"(
click 10 10 left
press "Return to Locker Room"
field 1 "first game"
press "SAVE"
press "Archived Games"
select 1
press "Replay"
press "REPLAY"
press "Exit"
press "QUIT"
)");
    ASSERT_TRUE(s.quit) << s.all();
    // Replayed from the archive: the score ends it, and no extension is offered.
    EXPECT_TRUE(s.has(R"(window "Replay Options" | "Touchdown Ended Game" | "Number of Plays in Game = 1" | "Squares per Turn = 3 to  6" | "First Play to be Replayed: 1" buttons "Don't Replay" "REPLAY")"));
    EXPECT_TRUE(s.has(R"(window "" | "Replay is Completed" buttons "Exit")"));
    const int td = s.find("sound touchdown_RED");
    ASSERT_GT(td, 0);
    EXPECT_EQ(s.transcript()[td + 1], R"(field-message "GAME OVER !  RED Team Wins")");
    EXPECT_EQ(s.transcript()[td + 2], R"(banner "TOUCHDOWN !")");
    EXPECT_EQ(s.transcript()[td + 3], R"(bar "GAME OVER !  RED Team Wins" buttons "Return to Locker Room")");

    // The game's three files moved into the archive under its name.
    EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "new game/game.txt"));
    const std::string rec = s.file("archived games/first game_game.txt");
    // A click on the game-over field writes its group and another End Play / Score pair; the
    // last line of a won game is always the Score line.
    EXPECT_NE(withoutStateHashes(rec).find("mFlag       1\njclick        10\niclick        10\nrightClick  F\n"
                       "End Play #    1\nScore       touchdown\n"
                       "exitPlay    T\nEnd Play #    1\nScore       touchdown\n"),
              std::string::npos)
        << rec;
    EXPECT_EQ(rec.substr(rec.size() - 22), "Score       touchdown\n");
    EXPECT_EQ(s.file("archived games/first game_boxScore.txt"),
              " Red Team Wins with touchdown\n"
              " Number of Plays = 1\n"
              "\n"
              " Red Team Starts on Offense\n"
              " Yellow Team Defends East Goal\n"
              "\n"
              "                    Red    Yellow\n"
              " First Downs          0       0\n"
              " Runs                 1       0\n"
              " Running Yardage     80       0\n"
              " Passes               0       0\n"
              " Passes Completed     0       0\n"
              " Passes Intercepted   0       0\n"
              " Passing Yardage      0       0\n"
              " Fumbles              0       0\n"
              " Fumbles Lost         0       0\n"
              "\n"
              " NOTE: QB sack counts as run\n");
}

TEST(RunningGame, ArchiveDialogSameNameRefusedNameAndFailedSave) {
    Scenario s;
    // Two games saved under one name: "No" keeps the first, "Yes" replaces it; a name that
    // would leave the archive is refused.
    s.run(OPENING + R"(
press "EXIT"
field 1 "a/b"
press "SAVE"
field 1 ".."
press "SAVE"
field 1 "twice"
press "SAVE"
draw 0.1 0.1
press "Play a New Game"
press "Start the Scrimmage"
press "EXIT"
press "SAVE"
press "No"
press "SAVE"
press "Yes"
press "QUIT"
)");
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_EQ(std::count(s.transcript().begin(), s.transcript().end(),
                         R"(window " Invalid Name" | "A game name may not hold "/" or "\" or control characters," | "and may not be "." or "..". Choose another name." buttons "OK")"),
              2);
    EXPECT_TRUE(s.has(R"(window " Same Name" | "This name is the same as that of an archived game." | "Do you want to overwrite the archived game?" buttons "Yes" "No")"));
    EXPECT_FALSE(std::filesystem::exists(s.dir.path() / "archived games/a"));
    // The second game (YELLOW won the toss: draws 0.1) replaced the first.
    EXPECT_EQ(s.file("archived games/twice_rNumbers.txt").substr(83, 32),
              " 0.100000000000\n 0.100000000000\n");
    EXPECT_NE(s.file("archived games/twice_boxScore.txt").find(" Yellow Team Starts on Offense"),
              std::string::npos);
    // The name typed is offered again in the next game's dialog.
    EXPECT_EQ(rtrim(GLOBAL.gameName), "twice");
}

TEST(RunningGame, AFailedSaveSaysSoAndKeepsTheGame) {
    Scenario s;
    // "archived games" is a file, not a folder: nothing can be moved into it.
    writeFile(s.dir.path() / "archived games", "not a folder");
    s.run(OPENING + R"(
press "EXIT"
field 1 "kept"
press "SAVE"
press "Exit Without Saving"
)");
    ASSERT_EQ(s.waitingAt, " by Quillmark") << s.all();
    bool shown = false;
    for (const auto& l : s.transcript()) shown |= l.rfind("window \" Game Not Archived\"", 0) == 0;
    EXPECT_TRUE(shown) << s.all();
    // The dialog came back, and the game's files are still in "new game/".
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "new game/game.txt"));
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "new game/rNumbers.txt"));
    EXPECT_TRUE(std::filesystem::exists(s.dir.path() / "new game/boxScore.txt"));
}

TEST(RunningGame, ExitMidPlayEndsTheGameAtOnce) {
    Scenario s;
    s.run(OPENING + R"(
press "Then Click Here to CALL THE PLAY"
press "Q"
draw 0.5
press "Click When Done"
click 4 8 right
click 4 10 left
press "EXIT"
press "Exit Without Saving"
)");
    ASSERT_EQ(s.waitingAt, " by Quillmark") << s.all();
    const std::string rec = s.file("new game/game.txt");
    EXPECT_EQ(rec.substr(rec.size() - 14), "exitPlay    T\n");
    EXPECT_EQ(rec.find("End Play"), std::string::npos);
    EXPECT_EQ(s.file("new game/boxScore.txt").substr(0, 17), " Incomplete Game\n");
}

TEST(RunningGame, RulesAndMenChangeNothingAndStrayClicksAreIgnored) {
    Scenario s;
    s.run(OPENING + R"(
press "Then Click Here to CALL THE PLAY"
click 8 8 left
press "Men"
press "RETURN"
press "RULES"
press "RETURN"
press "Q"
state
)");
    ASSERT_EQ(s.waitingAt, "DEFENSE:  Position Yellow Men") << s.all();
    EXPECT_TRUE(s.has(R"(window "" | "Mouse click on field is not appropriate." | "Offensive player must select a play." buttons "OK")"));
    EXPECT_TRUE(s.has(R"(window " Speed and Power of Men" buttons "RETURN")"));
    // The stray click is recorded, but nothing moved and no draw was made beyond the toss.
    EXPECT_EQ(s.file("new game/rNumbers.txt").size(), 83u + 32u);
    EXPECT_EQ(GLOBAL.manCol[8], 4);
    EXPECT_EQ(GLOBAL.manRow[8], 8);
    EXPECT_TRUE(GLOBAL.setDefense);
}

TEST(RunningGame, QuarterbackMustStandBehindAnInteriorLineman) {
    Scenario s;
    s.run(OPENING + R"(
click 4 8 right
click 3 13 left
press "Then Click Here to CALL THE PLAY"
state
)");
    ASSERT_EQ(s.waitingAt, "OFFENSE:  Line Up Men") << s.all();
    EXPECT_TRUE(s.has(R"(window " Invalid Placement" | "QB must be positioned behind" | "an interior lineman." buttons "OK")"));
    EXPECT_EQ(s.file("new game/game.txt").find("offReady"), std::string::npos);
    EXPECT_TRUE(GLOBAL.setOffense);
}

}  // namespace
}  // namespace tc::test
