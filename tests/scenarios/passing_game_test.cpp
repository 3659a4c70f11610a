// Whole pass plays through the headless platform, with their box scores byte for byte.
#include <gtest/gtest.h>

#include "scenarios/scenario.h"

namespace tc::test {
namespace {

// RED attacks East from its 20 and calls a pass to zone 9 (columns 11-15, rows 11-15). The
// split end goes downfield in the first turn, YELLOW moves a linebacker aside, and the
// quarterback is set at the start of RED's second turn (6 squares).
const std::string TO_QB_SET = R"(
seed 7
autook on
draw 0.9 0.9
press "Play a New Game"
press "Start the Scrimmage"
press "Then Click Here to CALL THE PLAY"
press "9"
draw 0.0
press "Click When Done"
click 5 12 right
click 5 13 left
draw 0.0
click 7 13 left
click 7 4 right
draw 0.99
click 7 1 left
)";

// The throw to (12, 13); RED's go-get turn has 5 squares.
const std::string THROWN = TO_QB_SET + R"(
press "Throw Pass"
draw 0.6
click 12 13 left
)";

const std::string LEAVE = R"(
press "Line Up For Next Play"
press "EXIT"
press "Exit Without Saving"
)";

// The 18 lines of a RED-offense game left by EXIT, YELLOW's counts all 0.
std::string boxScore(int firstDowns, int runs, int runYards, int passes, int completed,
                     int intercepted, int passYards, int fumbles = 0, int lost = 0) {
    auto pair2 = [](const char* label, int red) {
        char b[64];
        std::snprintf(b, sizeof b, "%-21s%2d      %2d\n", label, red, 0);
        return std::string(b);
    };
    auto pair3 = [](const char* label, int red) {
        char b[64];
        std::snprintf(b, sizeof b, "%-20s%3d     %3d\n", label, red, 0);
        return std::string(b);
    };
    char plays[32];
    std::snprintf(plays, sizeof plays, " Number of Plays =%2d\n", runs + passes);
    return std::string(" Incomplete Game\n") + plays +
           "\n Red Team Starts on Offense\n Yellow Team Defends East Goal\n\n"
           "                    Red    Yellow\n" +
           pair2(" First Downs", firstDowns) + pair2(" Runs", runs) +
           pair3(" Running Yardage", runYards) + pair2(" Passes", passes) +
           pair2(" Passes Completed", completed) + pair2(" Passes Intercepted", intercepted) +
           pair3(" Passing Yardage", passYards) + pair2(" Fumbles", fumbles) +
           pair2(" Fumbles Lost", lost) + "\n NOTE: QB sack counts as run\n";
}

TEST(PassingGame, CompletionRunAfterTheCatchAndTackle) {
    Scenario s;
    s.run(THROWN + R"(
click 7 13 right
draw 0.0
click 12 13 left
click 9 11 right
draw 0.99
click 12 11 left
click 12 13 right
click 13 13 left
click 5 10 right
click 6 10 left
click 5 6 right
click 6 6 left
click 5 8 right
click 6 8 left
click 5 4 right
click 6 4 left
draw 0.6
click 7 4 left
click 12 11 right
click 13 12 left
draw 0.4
click 13 13 left
)" + LEAVE);
    ASSERT_EQ(s.waitingAt, " by Quillmark") << s.all();
    EXPECT_TRUE(s.has(R"(bar "RED Team's Turn. QB is Set:  Squares Remaining = 6" buttons "RULES" "Men" "Throw Pass" "Scramble" "EXIT")"));
    EXPECT_TRUE(s.has(R"(bar "Left-Click on a Square in the Called Pass Zone" buttons "RULES" "Men")"));
    EXPECT_TRUE(s.has(R"(bar "RED Go Get Pass:   Squares Remaining = 5" buttons "RULES" "Men" "EXIT")"));
    EXPECT_TRUE(s.has(R"(bar "YELLOW Go Get Pass:   Squares Remaining = 3" buttons "RULES" "Men" "EXIT")"));
    const int done = s.find("sound completion");
    ASSERT_GT(done, 0);
    EXPECT_EQ(s.transcript()[done + 1], R"(banner "Pass Complete")");
    const std::string rec = s.file("new game/game.txt");
    EXPECT_NE(rec.find("pass        T\nscramble    F\n"), std::string::npos);
    EXPECT_NE(rec.find("rightClick  F\ncompletion  \n"), std::string::npos);
    // Caught at column 12, driven on one more square: 18 yards, a first down.
    EXPECT_EQ(s.file("new game/boxScore.txt"), boxScore(1, 0, 0, 1, 1, 0, 18));
}

TEST(PassingGame, IncompleteOnThirdDownGoesBackToTheLine) {
    Scenario s;
    // Nobody reaches the ball.
    s.run(THROWN + R"(
click 7 13 right
click 11 13 left
click 5 6 right
draw 0.0
click 6 6 left
click 7 12 right
draw 0.99
click 7 15 left
press "Line Up For Next Play"
state
)");
    ASSERT_EQ(s.waitingAt, "OFFENSE:  Line Up Men") << s.all();
    const int groan = s.find("sound crowd_groan");
    ASSERT_GT(groan, 0);
    EXPECT_EQ(s.transcript()[groan + 1], R"(field-message "Incomplete Pass")");
    EXPECT_EQ(s.transcript()[groan + 2], R"(banner "Incomplete Pass")");
    EXPECT_EQ(GLOBAL.scrimLine, 20);
    EXPECT_EQ(GLOBAL.down, 2);
    EXPECT_EQ(GLOBAL.passes[0], 1);
    EXPECT_EQ(GLOBAL.passesCompleted[0], 0);
}

TEST(PassingGame, InterceptionTurnsTheBallOverAndTheInterceptorMovesNext) {
    Scenario s;
    s.run(THROWN + R"(
click 7 13 right
click 11 13 left
click 5 6 right
draw 0.6
click 6 6 left
click 9 11 right
click 12 11 left
draw 0.0
click 12 13 left
state
)");
    ASSERT_EQ(s.waitingAt, "YELLOW Team's Turn:   Squares Remaining = 3") << s.all();
    const int pick = s.find("sound interception");
    ASSERT_GT(pick, 0);
    EXPECT_EQ(s.transcript()[pick + 1], R"(banner "Pass Intercepted")");
    EXPECT_EQ(GLOBAL.manWithBall, 22);
    EXPECT_TRUE(GLOBAL.turnover);
    EXPECT_FALSE(GLOBAL.redToMove);
    EXPECT_EQ(GLOBAL.passesIntercepted[0], 1);
    EXPECT_NE(s.file("new game/game.txt").find("rightClick  F\ninterception\n"), std::string::npos);
}

// Both sides at the ball: one draw decides (<= 0.5 incomplete, <= 0.75 intercepted, else
// completed); the loser of the contest leaves the field.
struct Contest {
    const char* draw;
    const char* sound;
    int carrier;
    int removed;
};

class PassContest : public ::testing::TestWithParam<Contest> {};

TEST_P(PassContest, OneDrawDecides) {
    const Contest& c = GetParam();
    Scenario s;
    s.run(THROWN + R"(
click 7 13 right
draw 0.6
click 12 13 left
click 9 11 right
click 12 11 left
draw 0.0 )" + c.draw + R"(
click 12 13 left
state
)");
    ASSERT_FALSE(s.waitingAt.empty()) << s.all();
    EXPECT_TRUE(s.has(std::string("sound ") + c.sound)) << s.all();
    EXPECT_EQ(GLOBAL.manWithBall, c.carrier);
    if (c.removed) {
        EXPECT_FALSE(GLOBAL.onFieldPending[c.removed]);
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, PassContest,
                         ::testing::Values(Contest{"0.5", "crowd_groan", 0, 0},
                                           Contest{"0.75", "interception", 22, 7},
                                           Contest{"0.76", "completion", 7, 22}));

// The scramble draw: must run, must throw now to any zone, or may move 2, 3, 4 squares.
struct ScrambleCase {
    const char* draw;
    const char* banner;
    const char* bar;
};

class Scramble : public ::testing::TestWithParam<ScrambleCase> {};

TEST_P(Scramble, OneOfThreeOutcomes) {
    const ScrambleCase& c = GetParam();
    Scenario s;
    s.run(TO_QB_SET + "draw " + c.draw + "\npress \"Scramble\"\nstate\n");
    ASSERT_FALSE(s.waitingAt.empty()) << s.all();
    EXPECT_TRUE(s.has(std::string("banner \"") + c.banner + "\"")) << s.all();
    EXPECT_EQ(s.waitingAt, c.bar) << s.all();
    EXPECT_NE(s.file("new game/game.txt").find("scramble    T\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, Scramble,
    ::testing::Values(
        ScrambleCase{"0.1", "QB Must Run", "RED Team's Turn:   Squares Remaining = 6"},
        ScrambleCase{"0.4", "QB May Move 2 Squares", "RED Team's Turn:   Squares Remaining = 6"},
        ScrambleCase{"0.55", "QB May Move 3 Squares", "RED Team's Turn:   Squares Remaining = 6"},
        ScrambleCase{"0.79", "QB May Move 4 Squares", "RED Team's Turn:   Squares Remaining = 6"},
        ScrambleCase{"0.8", "Pass Must be Thrown Now To Any Zone",
                     "Left-Click on Any Unoccupied Square"}));

TEST(PassingGame, ScrambleSquaresAreFreeAndTheLimitHolds) {
    Scenario s;
    // May move 2: the quarterback's two squares cost nothing; a third is refused.
    s.run(TO_QB_SET + R"(
draw 0.45
press "Scramble"
click 4 8 right
click 4 6 left
click 4 5 left
state
)");
    EXPECT_TRUE(s.has(R"(window " Distance Violation" | "The total distance moved by the QB during" | "his scramble exceeds the specified limit." | "Correct the move's last segment if possible." buttons "OK")"))
        << s.all();
    EXPECT_EQ(GLOBAL.manRow[8], 6);
    EXPECT_EQ(GLOBAL.squaresRemaining, 6);
}

// A quarterback tackled before he throws is a sack: a run for the box score, not a pass.
TEST(PassingGame, SackCountsAsARun) {
    Scenario s;
    s.run(TO_QB_SET + R"(
draw 0.45
press "Scramble"
click 4 8 right
click 4 6 left
click 5 6 right
click 5 5 left
click 5 4 right
click 8 4 left
click 5 10 right
click 6 10 left
click 5 8 right
draw 0.0
click 6 8 left
click 7 6 right
draw 0.4
click 4 6 left
)" + LEAVE);
    ASSERT_EQ(s.waitingAt, " by Quillmark") << s.all();
    EXPECT_TRUE(s.has(R"(banner "Ballcarrier is Stopped in Tracks")")) << s.all();
    // One run for a loss of 2 yards (column 4, one behind the line); no pass at all.
    EXPECT_EQ(s.file("new game/boxScore.txt"), boxScore(0, 1, -2, 0, 0, 0, 0));
}

TEST(PassingGame, MustRunTurnsThePlayIntoARunByTheQuarterback) {
    Scenario s;
    s.run(TO_QB_SET + R"(
draw 0.1
press "Scramble"
click 4 8 right
click 4 6 left
state
)");
    EXPECT_TRUE(GLOBAL.runPlay);
    EXPECT_FALSE(GLOBAL.passPlay);
    EXPECT_EQ(GLOBAL.manWithBall, 8);
    // The quarterback may now cross the line like any runner, and his squares are charged.
    EXPECT_EQ(GLOBAL.squaresRemaining, 4);
}

}  // namespace
}  // namespace tc::test
