// A match at the desk: its games played one after the other, each archived under the match's
// name and number with the side on offense first alternating, the match's file kept after each
// game, and a match a stop left behind counted from the archive and offered again.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "display/field.h"
#include "program/archive_commands.h"
#include "program/main.h"
#include "records/game_files.h"
#include "records/match_file.h"
#include "records/settings_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

namespace fs = std::filesystem;

void writeSettings(const std::string& who, const std::string& matchLine) {
    std::ofstream f("settings.txt");
    f << "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    fast    \nMute Sound         T\n"
      << "Red Player      " << who << "\nYellow Player   " << who << "\nComputer Level  Club\n"
      << "Move Pause        0.00\n"
      << matchLine;
}

std::string runProgram(headless::HeadlessPlatform& platform) {
    setPlatform(&platform);
    std::string end = "quit";
    try {
        MAIN();
    } catch (const headless::ScriptEnded& e) {
        end = "waiting at \"" + e.waitingAt + "\"";
    } catch (const headless::ScriptError& e) {
        end = e.what();
    }
    fieldPlayer = nullptr;
    hintGiver = nullptr;
    setPlatform(nullptr);
    return end;
}

// " Red Team Starts on Offense" or the Yellow line: the box score's fourth line.
std::string starts(const std::string& game) {
    const std::string box = test::readFile(archivedPath(game, "_boxScore.txt"));
    std::size_t at = 0;
    for (int line = 1; line < 4; ++line) at = box.find('\n', at) + 1;
    return box.substr(at, box.find('\n', at) - at);
}

const fs::path FIXTURE_ARCHIVE = fs::path(TURFCLASH_SOURCE_DIR) / "tests/fixtures/archive/archived games";

// The computer against itself plays a whole match of three games: named once, then nobody
// answers anything until the match is over.
TEST(MatchPlay, TheComputerPlaysAWholeMatchEachGameArchivedTheOffenseAlternating) {
    test::TempDir dir;
    writeSettings("Computer", "Match Games        3\n");
    computer::seedComputer(5);
    headless::HeadlessPlatform platform;
    platform.canvas().recording = false;
    platform.keepTranscript = false;
    platform.seed(7);
    platform.press("Play a New Game");
    platform.typeField(1, "Friday");
    platform.press("Start the Match");
    platform.press("QUIT");
    ASSERT_EQ(runProgram(platform), "quit");

    MatchRecord m;
    std::string why;
    ASSERT_TRUE(readMatch("Friday", m, why)) << why;
    ASSERT_TRUE(m.over());
    ASSERT_GE(m.games.size(), 2u);
    ASSERT_LE(m.games.size(), 3u);
    EXPECT_EQ(m.wins(m.winner()), 2);
    for (std::size_t i = 0; i < m.games.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(m.games[i].name, matchGameName("Friday", static_cast<int>(i) + 1));
        EXPECT_NE(m.games[i].winner, 0);
        // The side on offense first alternates; the toss decided the first game.
        const bool redFirst = m.offenseFirstIn(static_cast<int>(i) + 1) == 1;
        EXPECT_EQ(starts(m.games[i].name), redFirst ? " Red Team Starts on Offense" : " Yellow Team Starts on Offense");
    }
    // Between the games and at the end the score was shown, and no archive question asked.
    int between = 0, over = 0;
    for (const auto& w : platform.windows) {
        EXPECT_NE(w.caption, " Archive Game ?");
        between += w.caption == " Match";
        over += w.caption == " Match Over";
    }
    // Held for the pause of a result, then gone on from by themselves.
    int held = 0;
    for (const auto& h : platform.holds) held += h.shown.caption == " Match" || h.shown.caption == " Match Over";
    EXPECT_EQ(held, between + over);
    EXPECT_EQ(between, static_cast<int>(m.games.size()) - 1);
    EXPECT_EQ(over, 1);
    // Every game of it replays as recorded.
    std::ostringstream out, err;
    EXPECT_EQ(runArchiveCommand({"--check", "Friday"}, out, err), 0) << out.str() << err.str();
    EXPECT_TRUE(unfinishedMatches().empty());
}

// A stop after a game was archived but before the match's file was written: the next start
// counts the game from the archive, offers the match again, and its next game starts with
// the other side on offense.
TEST(MatchPlay, AMatchAStopLeftBehindIsCountedFromTheArchiveAndOfferedAgain) {
    test::TempDir dir;
    writeSettings("Person", "");
    ensureGameDirectories();
    MatchRecord m;
    m.name = "Friday";
    m.length = 3;
    std::string why;
    ASSERT_TRUE(writeMatch(m, why)) << why;
    // Game 1 (RED started and won with a touchdown) was archived; the match file never heard.
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
        fs::copy_file(FIXTURE_ARCHIVE / (std::string("touchdown run") + suffix),
                      archivedPath(matchGameName("Friday", 1), suffix));

    headless::HeadlessPlatform declined;
    declined.press("No");
    declined.press("QUIT");
    ASSERT_EQ(runProgram(declined), "quit");
    ASSERT_FALSE(declined.windows.empty());
    EXPECT_EQ(declined.windows.front().caption, " Continue the Match ?");
    ASSERT_FALSE(declined.windows.front().lines.empty());
    EXPECT_EQ(declined.windows.front().lines.front(), "Continue the match? 1 \u2013 0");
    MatchRecord counted;
    ASSERT_TRUE(readMatch("Friday", counted, why)) << why;
    ASSERT_EQ(counted.games.size(), 1u);
    EXPECT_EQ(counted.games[0], (MatchGame{matchGameName("Friday", 1), 1, "touchdown"}));
    EXPECT_EQ(counted.firstOffense, 1);

    // Yes: game 2 starts at its toss, YELLOW on offense first.
    headless::HeadlessPlatform accepted;
    accepted.seed(3);
    accepted.press("Yes");
    EXPECT_EQ(runProgram(accepted), "waiting at \"\"");  // the toss
    EXPECT_FALSE(GLOBAL.redOnOffense);
    EXPECT_EQ(rtrim(GLOBAL.gameName), matchGameName("Friday", 2));
    // The toss's draw as the log keeps it: what a replay reads back.
    std::vector<std::string> draws;
    std::ifstream log(newGamePath("rNumbers.txt"));
    for (std::string line; std::getline(log, line);)
        if (line.find('.') != std::string::npos) draws.push_back(line);
    ASSERT_FALSE(draws.empty());
    EXPECT_LE(std::stod(draws.front()), 0.5);
}

// The scripted driver plays a match too: "settings match 3", the name typed, the games by the
// computer; the transcript ends at the title window again.
TEST(MatchPlay, TheScriptedDriverPlaysAMatch) {
    test::TempDir dir;
    {
        std::ofstream f("s.txt");
        f << "seed 7\nautook on\ncomputer both club\ncomputer seed 5\ncomputer pause 0\nsettings match 3\n"
             "press \"Play a New Game\"\nfield 1 \"Scripted\"\npress \"Start the Match\"\npress \"QUIT\"\n";
    }
    const std::string cmd = std::string(TURFCLASH_SCRIPT_BIN) + " s.txt > out.txt";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << test::readFile("out.txt");
    MatchRecord m;
    std::string why;
    ASSERT_TRUE(readMatch("Scripted", m, why)) << why << "\n" << test::readFile("out.txt");
    EXPECT_TRUE(m.over());
    // settings.txt is left as it was: the match length was for this run.
    EXPECT_FALSE(fs::exists("settings.txt") && test::readFile("settings.txt").find("Match Games") != std::string::npos);
    std::ofstream bad("b.txt");
    bad << "settings match 4\n";
    bad.close();
    EXPECT_EQ(WEXITSTATUS(std::system((std::string(TURFCLASH_SCRIPT_BIN) + " b.txt > bad.txt").c_str())), 2);
}

}  // namespace
}  // namespace tc
