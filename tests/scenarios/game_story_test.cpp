// A game's story: the play-by-play of scripted fixture games against texts written for them,
// the possessions of the drive chart, and the archive's command-line options, including a
// damaged archive under --check.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "display/boxscore_window.h"
#include "display/drive_chart.h"
#include "platform/installed.h"
#include "program/archive_commands.h"
#include "program/archive_manager.h"
#include "program/game.h"
#include "program/playbyplay.h"
#include "records/game_files.h"
#include "scenarios/scenario.h"
#include "selfplay.h"

namespace tc::test {
namespace {

const std::string FIXTURES = std::string(TURFCLASH_SOURCE_DIR) + "/tests/fixtures/stories/";

std::string fixture(const std::string& file) { return readFile(FIXTURES + file); }

// Plays a fixture script to QUIT; the game it saved is in the scenario's archive.
void playFixture(Scenario& s, const std::string& script) {
    s.run(fixture(script));
    ASSERT_TRUE(s.quit) << script << " waits at " << s.waitingAt << "\n" << s.all();
}

struct StoryCase {
    const char* script;
    const char* name;
    const char* expected;
};

class Story : public ::testing::TestWithParam<StoryCase> {};

TEST_P(Story, PlayByPlayIsTheWrittenText) {
    const StoryCase& c = GetParam();
    Scenario s;
    playFixture(s, c.script);
    const GameStory story = tellGame(c.name);
    EXPECT_TRUE(story.outcome.ok) << story.outcome.problem;
    EXPECT_EQ(story.text, fixture(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Story,
    ::testing::Values(StoryCase{"run_fumble.script", "run and fumble", "run_fumble.txt"},
                      StoryCase{"pass_interception.script", "pass and interception",
                                "pass_interception.txt"},
                      StoryCase{"scramble.script", "scramble and sack", "scramble.txt"},
                      StoryCase{"touchdown.script", "touchdown run", "touchdown.txt"}));

// Each possession: who had the ball, from where to where, and how it ended.
struct DriveCase {
    const char* script;
    const char* name;
    std::vector<Drive> drives;
};

class Drives : public ::testing::TestWithParam<DriveCase> {};

TEST_P(Drives, OneBarPerPossession) {
    const DriveCase& c = GetParam();
    Scenario s;
    playFixture(s, c.script);
    const GameStory story = tellGame(c.name);
    ASSERT_EQ(story.drives.size(), c.drives.size());
    for (std::size_t i = 0; i < c.drives.size(); ++i) {
        SCOPED_TRACE("drive " + std::to_string(i + 1));
        EXPECT_EQ(story.drives[i].red, c.drives[i].red);
        EXPECT_EQ(story.drives[i].startYard, c.drives[i].startYard);
        EXPECT_EQ(story.drives[i].endYard, c.drives[i].endYard);
        EXPECT_EQ(story.drives[i].plays, c.drives[i].plays);
        EXPECT_EQ(driveEndName(story.drives[i].end), driveEndName(c.drives[i].end));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, Drives,
    ::testing::Values(
        // Two RED plays, the fumble lost at the RED 40; YELLOW takes over at RED 38 (the
        // forward edge of the same square for a side attacking West) and the game is left.
        DriveCase{
            "run_fumble.script",
            "run and fumble",
            {{true, 20, 40, 2, DriveEnd::FumbleLost}, {false, 38, 38, 0, DriveEnd::GameLeft}}},
        DriveCase{
            "pass_interception.script",
            "pass and interception",
            {{true, 20, 34, 1, DriveEnd::Interception}, {false, 38, 38, 0, DriveEnd::GameLeft}}},
        DriveCase{"touchdown.script", "touchdown run", {{true, 20, 100, 1, DriveEnd::Touchdown}}}));

TEST(Story, TheReplayLeavesTheProgramAsItWas) {
    Scenario s;
    playFixture(s, "run_fumble.script");
    GLOBAL.gameName = "kept";
    GLOBAL.playNumber = 77;
    GLOBAL.minSquares = 2;
    bool observed = false;
    endOfPlayObserver = [&observed] { observed = true; };
    Platform* before = installedPlatform();
    const GameStory story = tellGame("run and fumble");
    EXPECT_TRUE(story.outcome.ok);
    EXPECT_EQ(&platform(), before);
    EXPECT_EQ(GLOBAL.gameName, "kept");
    EXPECT_EQ(GLOBAL.playNumber, 77);
    EXPECT_EQ(GLOBAL.minSquares, 2);
    EXPECT_FALSE(observed);  // the program's own observer saw nothing of the silent replay
    EXPECT_TRUE(static_cast<bool>(endOfPlayObserver));
    endOfPlayObserver = nullptr;
    EXPECT_FALSE(gameRecord().isOpen());
}

TEST(Story, YardsInTheGamesOwnTerms) {
    struct Case {
        int yard;
        bool redDefendsWest;
        const char* text;
    };
    for (const Case& c :
         {Case{20, true, "RED 20"}, Case{20, false, "YELLOW 20"}, Case{50, true, "midfield"},
          Case{62, true, "YELLOW 38"}, Case{100, true, "the YELLOW goal line"},
          Case{-4, false, "the YELLOW end zone"}, Case{104, false, "the RED end zone"},
          Case{0, true, "the RED goal line"}})
        EXPECT_EQ(yardTerms(c.yard, c.redDefendsWest), c.text) << c.yard;
    EXPECT_EQ(downAndDistance(1, 20, 30, true), "1st and 10");
    EXPECT_EQ(downAndDistance(3, 40, 34, false), "3rd and 6");
    EXPECT_EQ(downAndDistance(2, 94, 104, true), "2nd and goal");
    EXPECT_EQ(downAndDistance(4, 6, -4, false), "4th and goal");
}

// ---- the command line ---------------------------------------------------------------------------

struct Outcome {
    int status;
    std::string out, err;
};

Outcome command(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Platform* before = installedPlatform();
    const int status = runArchiveCommand(args, out, err);
    setPlatform(before);
    return {status, out.str(), err.str()};
}

// Copies an archived game under a new name, with line `line` (from 1) of its game record
// replaced.
void damagedCopy(const std::string& from, const std::string& to, int line,
                 const std::string& with) {
    std::istringstream in(readFile(archivedPath(from, "_game.txt")));
    std::string l, out;
    for (int n = 1; std::getline(in, l); ++n) out += (n == line ? with : l) + "\n";
    writeFile(archivedPath(to, "_game.txt"), out);
    writeFile(archivedPath(to, "_rNumbers.txt"), readFile(archivedPath(from, "_rNumbers.txt")));
}

// The line number (from 1) of the first "End Play #" line of a game record, and of the
// first line with a given label after it.
int lineAfterFirstPlay(const std::string& record, const std::string& label) {
    std::istringstream in(record);
    std::string l;
    bool afterPlay = false;
    for (int n = 1; std::getline(in, l); ++n) {
        if (l.rfind("End Play #", 0) == 0) afterPlay = true;
        if (afterPlay && l.rfind(label, 0) == 0) return n;
    }
    return 0;
}

TEST(CommandLine, ListBoxScorePlayByPlayAndCheck) {
    Scenario s;
    playFixture(s, "run_fumble.script");
    s.run(fixture("touchdown.script"), true);

    Outcome r = command({"--list"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "run and fumble\ntouchdown run\n");

    r = command({"--box-score", "touchdown run"});
    EXPECT_EQ(r.status, 0);
    std::istringstream box(r.out);
    std::string first, second;
    std::getline(box, first);
    std::getline(box, second);
    EXPECT_EQ(first, " Red Team Wins with touchdown");
    EXPECT_EQ(second, " Number of Plays = 1");
    EXPECT_NE(r.out.find(" Running Yardage     80       0\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("NOTE"), std::string::npos);  // the lines the Box Score window shows

    r = command({"--play-by-play", "run and fumble"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, fixture("run_fumble.txt"));

    r = command({"--check", "touchdown run"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "touchdown run: ok\n");
    r = command({"--check", "--all"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "run and fumble: ok\ntouchdown run: ok\n");
}

TEST(CommandLine, ADamagedArchiveFailsTheCheckAndNamesThePlay) {
    Scenario s;
    playFixture(s, "run_fumble.script");
    const std::string record = readFile(archivedPath("run and fumble", "_game.txt"));
    // A click of play 2 loses its "jclick" label.
    const int line = lineAfterFirstPlay(record, "jclick");
    ASSERT_GT(line, 0);
    damagedCopy("run and fumble", "damaged", line, "jclock        5");

    Outcome r = command({"--check", "--all"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("run and fumble: ok\n"), std::string::npos) << r.out;
    const std::string want = "damaged: play 2: archived games/damaged_game.txt, line " +
                             std::to_string(line) + ": \"jclick\" expected, found \"jclock\"\n";
    EXPECT_NE(r.out.find(want), std::string::npos) << r.out;

    r = command({"--check", "damaged"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, want);

    // The play-by-play tells the game up to the fault and says where it stopped.
    r = command({"--play-by-play", "damaged"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Play 1. RED ball"), std::string::npos);
    EXPECT_NE(r.out.find("The replay stops at play 2"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("jclock"), std::string::npos);

    // A record file of another kind is refused before any play.
    writeFile(archivedPath("foreign", "_game.txt"), "hello\n");
    writeFile(archivedPath("foreign", "_rNumbers.txt"), "\x01\x02\n");
    r = command({"--check", "foreign"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out.rfind("foreign: Damaged Game: ", 0), 0u) << r.out;
    // Nothing of the archive was changed by the checks.
    EXPECT_EQ(readFile(archivedPath("run and fumble", "_game.txt")), record);
}

TEST(CommandLine, WrongUseAndHelp) {
    TempDir dir;
    freshGame();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* inOut;
        const char* inErr;
    };
    for (const Case& c : std::vector<Case>{
             {{"--help"}, 0, "--play-by-play NAME", ""},
             {{"--box-score"}, 2, "", "--box-score takes one game name"},
             {{"--list", "x"}, 2, "", "--list takes nothing more"},
             {{"--check", "nobody"}, 1, "", "no archived game is called \"nobody\""},
             {{"--play-by-play", "nobody"}, 1, "", "no archived game is called \"nobody\""},
             {{"--list"}, 0, "", ""}}) {
        const Outcome r = command(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_NE(r.out.find(c.inOut), std::string::npos) << r.out;
        EXPECT_NE(r.err.find(c.inErr), std::string::npos) << r.err;
    }
    // Anything else is the program's (and Qt's) own business.
    EXPECT_EQ(command({}).status, -1);
    EXPECT_EQ(command({"-platform", "offscreen"}).status, -1);
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// Occurrences in the text read as one line (a paragraph wraps anywhere between words).
int occurrences(std::string text, const std::string& what) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The sum of RED's and YELLOW's values on a box-score line.
int boxPair(const std::string& box, const std::string& label) {
    const std::size_t at = box.find(label);
    if (at == std::string::npos) return -1;
    std::istringstream in(box.substr(at + label.size()));
    int a = 0, b = 0;
    in >> a >> b;
    return a + b;
}

// Self-played games: the story, told from the replay alone, agrees with the box score the live
// game counted: interceptions, fumbles recovered and lost, first downs.
TEST(Story, AgreesWithTheLiveBoxScoreOfSelfPlayedGames) {
    TempDir dir;
    int interceptions = 0, fumbles = 0;
    for (int i = 0; i < 12; ++i) {
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        selfplay::PlayerOptions o;
        o.seed = 500 + static_cast<std::uint64_t>(i);
        o.gameName = "story-" + std::to_string(o.seed);
        o.instantReplayChance = 0.0;
        o.retreatChance = i % 3 == 2 ? 0.6 : 0.08;
        const selfplay::GameRun run = selfplay::playGame(platform, o);
        ASSERT_TRUE(run.quit) << o.seed;
        const GameStory story = tellGame(run.name);
        SCOPED_TRACE("seed " + std::to_string(o.seed) + "\n" + story.text);
        ASSERT_TRUE(story.outcome.ok) << story.outcome.problem;
        const std::string box = readFile(archivedPath(run.name, "_boxScore.txt"));
        EXPECT_EQ(occurrences(story.text, " pass is intercepted by "),
                  boxPair(box, " Passes Intercepted"));
        EXPECT_EQ(occurrences(story.text, " recovers the fumble"), boxPair(box, " Fumbles  "));
        EXPECT_EQ(occurrences(story.text, " takes the ball."), boxPair(box, " Fumbles Lost"));
        EXPECT_EQ(occurrences(story.text, " First down."), boxPair(box, " First Downs"));
        // One paragraph a play, numbered in order.
        for (int p = 1; p < GLOBAL.playNumber; ++p)
            EXPECT_NE(story.text.find("\nPlay " + std::to_string(p) + ". "), std::string::npos)
                << p;
        // The possessions: the sides take turns, a drive after a turnover on downs starts
        // where the last one ended (after a turnover the return lies between them), and the
        // last one ends as the game did.
        ASSERT_FALSE(story.drives.empty());
        for (std::size_t d = 1; d < story.drives.size(); ++d) {
            EXPECT_NE(story.drives[d].red, story.drives[d - 1].red) << d;
            if (story.drives[d - 1].end == DriveEnd::Downs) {
                EXPECT_EQ(story.drives[d].startYard, story.drives[d - 1].endYard) << d;
            }
        }
        const DriveEnd last = story.drives.back().end;
        const bool scored = last == DriveEnd::Touchdown || last == DriveEnd::Safety;
        EXPECT_EQ(scored, story.text.find("\nFinal: ") != std::string::npos);
        if (last == DriveEnd::Touchdown) {
            EXPECT_TRUE(story.drives.back().endYard == 0 || story.drives.back().endYard == 100);
        }
        interceptions += boxPair(box, " Passes Intercepted");
        fumbles += boxPair(box, " Fumbles  ");
    }
    // The games hold what is being checked.
    EXPECT_GT(interceptions, 0);
    EXPECT_GT(fumbles, 0);
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

const std::string OPEN_PLAY_BY_PLAY = R"(
autook on
press "Archived Games"
select 1
press "Play-by-Play"
)";

TEST(PlayByPlayWindow, ShowsTheGameAndSavesItBesideTheArchivedGame) {
    Scenario s;
    playFixture(s, "pass_interception.script");
    s.run(OPEN_PLAY_BY_PLAY + R"(
press "Save as Text"
press "RETURN"
press "Exit"
press "QUIT"
)",
          true);
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(
        s.has(R"(window " Play-by-Play: pass and interception" buttons "Save as Text" "RETURN")"))
        << s.all();
    EXPECT_TRUE(s.has(
        R"(window " Play-by-Play Saved" | "The play-by-play was saved as" | "archived games/pass and interception play-by-play.txt" buttons "OK")"))
        << s.all();
    EXPECT_EQ(s.file("archived games/pass and interception play-by-play.txt"),
              fixture("pass_interception.txt"));
    // The text file is no archived game: the list is as it was.
    EXPECT_EQ(listArchivedGames(), std::vector<std::string>{"pass and interception"});
}

TEST(PlayByPlayWindow, AFileThatCannotBeWrittenIsReportedAndNothingIsLost) {
    Scenario s;
    playFixture(s, "scramble.script");
    const std::string record = s.file("archived games/scramble and sack_game.txt");
    std::filesystem::create_directory(s.dir.path() / "archived games" /
                                      "scramble and sack play-by-play.txt");
    s.run(OPEN_PLAY_BY_PLAY + R"(
press "Save as Text"
press "RETURN"
press "Exit"
press "QUIT"
)",
          true);
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(s.has(
        R"(window " Problem Saving File" | ""archived games/scramble and sack play-by-play.txt" could not be written." | "The archived game is unchanged." buttons "OK")"))
        << s.all();
    EXPECT_EQ(s.file("archived games/scramble and sack_game.txt"), record);
}

TEST(PlayByPlayWindow, NothingSelectedAsksAsTheOtherButtonsDo) {
    Scenario s;
    playFixture(s, "scramble.script");
    archiveSelection() = 0;
    s.run(R"(
autook on
press "Archived Games"
press "Play-by-Play"
press "Yes"
select 1
press "Box Score"
press "Return"
press "Exit"
press "QUIT"
)",
          true);
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(s.has(
        R"(window " Warning" | "No game is selected. Do you" | "want to select a game?" buttons "Yes" "No")"));
    // The forgotten request does not come back with the next button.
    EXPECT_FALSE(
        s.has(R"(window " Play-by-Play: scramble and sack" buttons "Save as Text" "RETURN")"));
    EXPECT_TRUE(s.has(
        R"(window " Box Score" | " Incomplete Game" | " Number of Plays = 1" | " Red Team Starts on Offense" | " Yellow Team Defends East Goal" | "                    Red    Yellow" | " First Downs          0       0" | " Runs                 1       0" | " Running Yardage     -2       0" | " Passes               0       0" | " Passes Completed     0       0" | " Passes Intercepted   0       0" | " Passing Yardage      0       0" | " Fumbles              0       0" | " Fumbles Lost         0       0" buttons "Save Picture" "Return")"))
        << s.all();
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// The Box Score window's drive chart: painted in the window and, with "Save Picture", through
// the platform beside the archived game.
// A name of 40 characters may hold more than 40 bytes: the Box Score window, its chart and
// the Play-by-Play window find the game by the whole name, not by its first 40 bytes.
TEST(DriveChartWindow, AGameWhoseNameIsLongerInBytesThanInCharactersShowsItsOwnStory) {
    namespace fs = std::filesystem;
    Scenario s;
    playFixture(s, "run_fumble.script");
    std::string name;
    for (int i = 0; i < 20; ++i) name += "\xc3\xa9";  // 20 characters of two bytes each
    name += "run and fumble again";                     // 40 characters, 60 bytes
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
        fs::rename(std::string("archived games/run and fumble") + suffix,
                   "archived games/" + name + suffix);
    s.run(R"(
autook on
press "Archived Games"
select 1
press "Box Score"
press "Save Picture"
press "Return"
press "Play-by-Play"
press "Save as Text"
press "RETURN"
press "Exit"
press "QUIT"
)",
          true);
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_FALSE(s.has("window \" Problem Opening File\"")) << s.all();
    EXPECT_TRUE(s.has("picture \"archived games/" + name + " drive chart.png\" 760x618")) << s.all();
    EXPECT_TRUE(fs::exists("archived games/" + name + " play-by-play.txt")) << s.all();
    // The chart has the game's two possessions.
    int bars = 0;
    for (const headless::DrawCall& c : s.platform.pictureCanvas.calls)
        if (c.op == headless::DrawCall::Op::FillRect &&
            (c.colour == GLOBAL.colourRed || c.colour == GLOBAL.colourYellow))
            ++bars;
    EXPECT_EQ(bars, 2 + 2);  // two bars and the legend's two swatches
}

TEST(DriveChartWindow, SavePictureWritesTheChartBesideTheGame) {
    Scenario s;
    playFixture(s, "run_fumble.script");
    s.run(R"(
autook on
press "Archived Games"
select 1
press "Box Score"
press "Save Picture"
press "Return"
press "Exit"
press "QUIT"
)",
          true);
    ASSERT_TRUE(s.quit) << s.all();
    // The chart at twice the window's scale, with a title above it and a legend below.
    EXPECT_EQ(drivePictureWidth(DRIVE_CHART_WIDTH), 2 * DRIVE_CHART_WIDTH + 40);
    EXPECT_TRUE(s.has(R"(picture "archived games/run and fumble drive chart.png" 760x618)"))
        << s.all();
    EXPECT_TRUE(s.has(
        R"(window " Picture Saved" | "The drive chart was saved as" | "archived games/run and fumble drive chart.png" buttons "OK")"))
        << s.all();
    // Two bars: RED from its 20 to the fumble at its 40, YELLOW at the RED 38.
    const DriveChartPlace place = drivePictureChartPlace();
    EXPECT_EQ(place.scale, 2);
    const DriveChartLayout l =
        driveChartLayout(2 * DRIVE_CHART_WIDTH, 2 * DRIVE_CHART_HEIGHT, 2, place);
    std::vector<headless::DrawCall> bars, swatches;
    for (const headless::DrawCall& c : s.platform.pictureCanvas.calls)
        if (c.op == headless::DrawCall::Op::FillRect &&
            (c.colour == GLOBAL.colourRed || c.colour == GLOBAL.colourYellow))
            (c.y1 < place.y + 2 * DRIVE_CHART_HEIGHT ? bars : swatches).push_back(c);
    ASSERT_EQ(swatches.size(), 2u);  // the legend's colours of the teams
    EXPECT_GT(l.barHeight, 12);      // bars of the window's chart are at most 12 pixels
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0].colour, GLOBAL.colourRed);
    EXPECT_EQ(bars[0].x1, l.xOf(20));
    EXPECT_EQ(bars[0].x2, l.xOf(40));
    EXPECT_EQ(bars[0].y1, l.barTop(0));
    EXPECT_EQ(bars[1].colour, GLOBAL.colourYellow);
    EXPECT_EQ(bars[1].x1, l.xOf(38));
    EXPECT_EQ(bars[1].y1, l.barTop(1));
    const std::string words = [&] {
        std::string w;
        for (const headless::DrawCall& c : s.platform.pictureCanvas.calls)
            if (c.op == headless::DrawCall::Op::Text) w += c.text + " ";
        return w;
    }();
    EXPECT_NE(words.find("FUMBLE"), std::string::npos) << words;
    EXPECT_NE(words.find("LEFT"), std::string::npos) << words;
    // It says which game it is and how it went, and what its colours and words mean.
    for (const char* said :
         {"run and fumble ", "RED against YELLOW, played ", "Incomplete Game, Number of Plays = 2 ",
          "Red Team Starts on Offense, Yellow Team Defends East Goal ", "RED has the ball ",
          "YELLOW has the ball ", "RED's end zone ", "YELLOW's end zone ", "TD touchdown ",
          "INT interception ", "FUMBLE fumble lost ", "DOWNS turnover on downs ",
          "SAFETY safety ", "LEFT game left "})
        EXPECT_NE(words.find(said), std::string::npos) << said << " in: " << words;
}

// The date in the picture is the day the game's record was last written.
TEST(DriveChartWindow, ThePictureIsDatedByTheGamesRecord) {
    Scenario s;
    playFixture(s, "run_fumble.script");
    std::tm day{};
    day.tm_year = 2024 - 1900;
    day.tm_mon = 1;
    day.tm_mday = 29;
    day.tm_hour = 12;
    const auto written = std::chrono::file_clock::from_sys(
        std::chrono::system_clock::from_time_t(std::mktime(&day)));
    std::filesystem::last_write_time(archivedPath("run and fumble", "_game.txt"), written);
    s.run(R"(
autook on
press "Archived Games"
select 1
press "Box Score"
press "Save Picture"
press "Return"
press "Exit"
press "QUIT"
)",
          true);
    ASSERT_TRUE(s.quit) << s.all();
    bool dated = false;
    for (const headless::DrawCall& c : s.platform.pictureCanvas.calls)
        dated |= c.op == headless::DrawCall::Op::Text &&
                 c.text == "RED against YELLOW, played 29 February 2024";
    EXPECT_TRUE(dated);
}

TEST(DriveChartWindow, APictureThatCannotBeWrittenIsReported) {
    Scenario s;
    playFixture(s, "touchdown.script");
    s.platform.picturesSaved = false;
    s.run(R"(
autook on
press "Archived Games"
select 1
press "Box Score"
press "Save Picture"
press "Return"
press "Exit"
press "QUIT"
)",
          true);
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(s.has(
        R"(window " Problem Saving File" | ""archived games/touchdown run drive chart.png" could not be written." | "The archived game is unchanged." buttons "OK")"))
        << s.all();
}

TEST(DriveChart, EveryKindOfEndHasItsWord) {
    for (DriveEnd e : {DriveEnd::Downs, DriveEnd::FumbleLost, DriveEnd::Interception,
                       DriveEnd::Touchdown, DriveEnd::Safety, DriveEnd::GameLeft})
        EXPECT_FALSE(driveEndMark(e).empty());
    // Many drives make thinner bars that still fit the chart.
    for (std::size_t n : {1u, 5u, 14u, 40u, 150u}) {
        const DriveChartLayout l = driveChartLayout(DRIVE_CHART_WIDTH, DRIVE_CHART_HEIGHT, n);
        EXPECT_GE(l.barHeight, 2);
        if (n <= 40) {
            EXPECT_LE(l.barTop(static_cast<int>(n) - 1) + l.barHeight, DRIVE_CHART_HEIGHT) << n;
        }
    }
}

// The committed fixture archive (used by the Qt tests and the program's own command-line test)
// is exactly what the fixture scripts play.
TEST(Story, TheFixtureArchiveIsWhatTheScriptsPlay) {
    const std::string archive =
        std::string(TURFCLASH_SOURCE_DIR) + "/tests/fixtures/archive/archived games/";
    struct Game {
        const char* script;
        const char* name;
    };
    for (const Game& game : {Game{"run_fumble.script", "run and fumble"},
                             Game{"pass_interception.script", "pass and interception"},
                             Game{"scramble.script", "scramble and sack"},
                             Game{"touchdown.script", "touchdown run"}}) {
        Scenario s;
        playFixture(s, game.script);
        for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
            EXPECT_EQ(readFile(archivedPath(game.name, suffix)),
                      readFile(archive + game.name + suffix))
                << game.name << suffix;
    }
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

std::string replaced(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The game just played and not archived is told from "new game/", the same as when archived.
TEST(CommandLine, PlayByPlayOfTheGameJustPlayed) {
    Scenario s;
    Outcome r = command({"--play-by-play"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("new game"), std::string::npos) << r.err;

    s.run(replaced(fixture("pass_interception.script"), "press \"SAVE\"",
                   "press \"Exit Without Saving\""));
    ASSERT_TRUE(s.quit) << s.all();
    r = command({"--play-by-play"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              replaced(fixture("pass_interception.txt"), "The game \"pass and interception\"",
                       "The current game (\"new game/\")"));
    EXPECT_EQ(tellCurrentGame().drives.size(), 2u);
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

// A record cut short after any line, or with any draw missing, ends the unseen replay with the
// replay's own message (or cleanly, when nothing of the game is lost): it never hangs, never
// throws, and the story says where it stopped.
TEST(Story, EveryTruncationOfARecordEndsTheReplayWithAMessage) {
    Scenario s;
    playFixture(s, "run_fumble.script");
    const std::string record = readFile(archivedPath("run and fumble", "_game.txt"));
    const std::string draws = readFile(archivedPath("run and fumble", "_rNumbers.txt"));
    auto cutAfter = [](const std::string& text, int lines) {
        std::size_t at = 0;
        for (int n = 0; n < lines && at != std::string::npos; ++n) {
            at = text.find('\n', at);
            if (at != std::string::npos) ++at;
        }
        return at == std::string::npos ? text : text.substr(0, at);
    };
    const int recordLines = static_cast<int>(std::count(record.begin(), record.end(), '\n'));
    const int drawLines = static_cast<int>(std::count(draws.begin(), draws.end(), '\n'));
    int stopped = 0;
    for (int k = 0; k < recordLines + drawLines; ++k) {
        const bool cutRecord = k < recordLines;
        writeFile(archivedPath("cut", "_game.txt"), cutRecord ? cutAfter(record, k) : record);
        writeFile(archivedPath("cut", "_rNumbers.txt"),
                  cutRecord ? draws : cutAfter(draws, k - recordLines));
        const GameStory story = tellGame("cut");
        SCOPED_TRACE((cutRecord ? "record cut after line " : "draw log cut after line ") +
                     std::to_string(cutRecord ? k : k - recordLines));
        if (story.outcome.ok || story.outcome.noPlays) continue;
        ++stopped;
        EXPECT_FALSE(story.outcome.problem.empty());
        EXPECT_NE(story.text.find(story.outcome.play > 0 ? "The replay stops at play "
                                                         : "cannot be replayed"),
                  std::string::npos)
            << story.text;
    }
    EXPECT_GT(stopped, recordLines / 2);
}

}  // namespace
}  // namespace tc::test

namespace tc::test {
namespace {

TEST(DriveChartWindow, AGameThatCannotBeReplayedShowsNoBarsAndSaysWhy) {
    Scenario s;
    playFixture(s, "touchdown.script");
    std::filesystem::remove(archivedPath("touchdown run", "_rNumbers.txt"));
    s.run(R"(
autook on
press "Archived Games"
select 1
press "Box Score"
press "Save Picture"
press "Return"
press "Exit"
press "QUIT"
)",
          true);
    ASSERT_TRUE(s.quit) << s.all();
    bool said = false;
    for (const headless::DrawCall& c : s.platform.pictureCanvas.calls) {
        // No bar in the chart (the legend's swatches lie below it).
        EXPECT_FALSE(c.op == headless::DrawCall::Op::FillRect &&
                     (c.colour == GLOBAL.colourRed || c.colour == GLOBAL.colourYellow) &&
                     c.y1 < drivePictureChartPlace().y + 2 * DRIVE_CHART_HEIGHT);
        said |= c.op == headless::DrawCall::Op::Text &&
                c.text == "No drives: the game cannot be replayed";
    }
    EXPECT_TRUE(said);
    // The box score itself is shown as ever.
    EXPECT_TRUE(s.has(R"(picture "archived games/touchdown run drive chart.png" 760x618)"))
        << s.all();
}

}  // namespace
}  // namespace tc::test
