// A match's file: written whole, read back checked, its games' winners counted, and the box
// scores of its games added up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/archive_ops.h"
#include "records/boxscore.h"
#include "records/game_files.h"
#include "records/match_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// The dash stands in every game name. It counts as one character in the name length checked below,
// however many bytes it takes.
const std::string DASH = "\u2014";

// An undecided match: one win each out of three games, where two wins are needed. Tests add a
// third game to decide it.
MatchRecord friday() {
    MatchRecord m;
    m.name = "Friday match";
    m.length = 3;
    m.firstOffense = 1;
    m.games = {{matchGameName("Friday match", 1), 1, "touchdown"},
               {matchGameName("Friday match", 2), 2, "safety"}};
    return m;
}

// The exact text expected for friday(), side 1 being RED and side 2 YELLOW. The label fills 12
// columns, the winner 8 and the way the game ended 11, and the game name takes the rest. The
// damage tests edit this text, so a change of layout must be carried over to their replacements.
const std::string FRIDAY =
    "Match       Friday match\n"
    "Games       3\n"
    "Offense 1st RED\n"
    "Game 1      RED     touchdown  Friday match " + DASH + " game 1\n"
    "Game 2      YELLOW  safety     Friday match " + DASH + " game 2\n"
    "Score       RED 1 YELLOW 1\n";

// The texts passed in end with a newline, so each search finds one and no empty last line is
// added.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

TEST(MatchFile, IsWrittenAsDocumentedAndReadsBackTheSame) {
    TempDir dir;
    std::string why;
    ASSERT_TRUE(writeMatch(friday(), why)) << why;
    EXPECT_EQ(readFile(dir.path() / "archived games" / "Friday match match.txt"), FRIDAY);
    MatchRecord back;
    ASSERT_TRUE(readMatch("Friday match", back, why)) << why;
    EXPECT_EQ(back, friday());
    EXPECT_EQ(listMatches(), std::vector<std::string>{"Friday match"});
    EXPECT_EQ(unfinishedMatches(), std::vector<std::string>{"Friday match"});
    // The third game decides it: the match is over and no longer offered again.
    MatchRecord won = friday();
    // Side 2 now has games 2 and 3, two wins of three, which is a majority.
    won.games.push_back({matchGameName("Friday match", 3), 2, "touchdown"});
    ASSERT_TRUE(writeMatch(won, why)) << why;
    ASSERT_TRUE(readMatch("Friday match", back, why)) << why;
    EXPECT_EQ(back.winner(), 2);
    EXPECT_TRUE(unfinishedMatches().empty());
    // Games listed by the archive are its games, never the match file.
    EXPECT_TRUE(listArchivedGames().empty());
}

// The side named by firstOffense starts the odd games and the other side the even ones.
TEST(MatchFile, CountsWinsAlternatesTheOffenseAndEndsAtAMajority) {
    MatchRecord m;
    m.length = 5;
    m.firstOffense = 2;
    EXPECT_EQ(m.offenseFirstIn(1), 2);
    EXPECT_EQ(m.offenseFirstIn(2), 1);
    EXPECT_EQ(m.offenseFirstIn(5), 2);
    // Side 1 wins games 1, 4 and 6 and reaches 3 of 5 only with the sixth, because game 2 gave no
    // win. An unfinished game still takes a number, so six games may be played in a match of five
    // and the next one is 7.
    const int winners[] = {1, 0, 2, 1, 2, 1};  // an unfinished game counts for nobody
    int expectedWinner[] = {0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 6; ++i) {
        m.games.push_back({"g", winners[i], winners[i] ? "touchdown" : "unfinished"});
        EXPECT_EQ(m.winner(), expectedWinner[i]) << "after game " << i + 1;
    }
    EXPECT_EQ(m.wins(1), 3);
    EXPECT_EQ(m.wins(2), 2);
    EXPECT_EQ(m.nextGame(), 7);
}

// The name becomes part of a file name, so path parts, blank names and a trailing blank are
// refused. Game 7's suffix takes 9 characters, which leaves 31 of the 40 for the match name.
TEST(MatchFile, NamesLeaveRoomForTheGameNumber) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"Friday match", true},
        {std::string(31, 'x'), true},   // + " — game 7": 40 characters
        {std::string(32, 'x'), false},
        {"", false},
        {"   ", false},
        {"a/b", false},
        {"..", false},
        {"trailing ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(safeMatchName(c.name), c.safe) << "\"" << c.name << "\"";
    EXPECT_EQ(matchGameName("Friday match", 2), "Friday match " + DASH + " game 2");
    EXPECT_EQ(nameLength(matchGameName(std::string(31, 'x'), 7)), 40u);
}

TEST(MatchFile, ADamagedFileIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        std::size_t line;  // the line found wrong
        std::string from, to;  // FRIDAY with one text replaced
    } cases[] = {
        {"another label", 1, "Match      ", "Matches    "},
        {"a match of four games", 2, "Games       3", "Games       4"},
        {"no side first", 3, "Offense 1st RED", "Offense 1st BLUE"},
        {"a game out of order", 5, "Game 2 ", "Game 3 "},
        {"a winner nobody has", 4, "RED     touchdown", "GREEN   touchdown"},
        {"a win by no score", 4, "RED     touchdown", "RED     unfinished"},
        {"no game name", 5, " safety     Friday match " + DASH + " game 2", " safety     "},
        {"a game name leaving the folder", 5, "Friday match " + DASH + " game 2", "../../escape"},
        {"a score the games do not give", 6, "RED 1 YELLOW 1", "RED 2 YELLOW 1"},
        {"the score line missing", 5, "Score       RED 1 YELLOW 1\n", ""},
        {"not text", 1, "Friday match\n", "Friday\xff match\n"},
    };
    for (const Case& c : cases) {
        std::string text = FRIDAY;
        const std::size_t at = text.find(c.from);
        // Stops a case whose text no longer occurs in FRIDAY, which would otherwise test nothing.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        MatchRecord m = friday();
        // Without its games the record differs from what the file holds, so a partial parse would
        // show when m is compared with before.
        m.games.clear();
        const MatchRecord before = m;
        std::string why;
        EXPECT_FALSE(parseMatch(split(text), m, why)) << c.what;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the line number.
        EXPECT_EQ(why.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << c.what << ": " << why;
        EXPECT_EQ(m, before) << c.what;  // nothing half read
    }
    // A game after the match was won.
    MatchRecord won = friday();
    won.games.push_back({matchGameName("Friday match", 3), 1, "touchdown"});
    std::vector<std::string> lines = matchLines(won);
    lines.insert(lines.end() - 1, "Game 4      RED     touchdown  Friday match " + DASH + " game 4");
    // The score is made to agree with RED's three wins, so the game played after the decision is
    // the only thing wrong.
    lines.back() = "Score       RED 3 YELLOW 1";
    MatchRecord m;
    std::string why;
    EXPECT_FALSE(parseMatch(lines, m, why));
    EXPECT_EQ(why.rfind("line 7: ", 0), 0u) << why;
    // Short, missing and misnamed files.
    EXPECT_FALSE(parseMatch({"Match       Friday match"}, m, why));
    TempDir dir;
    EXPECT_FALSE(readMatch("Friday match", m, why));
    EXPECT_NE(why.find("Friday match match.txt"), std::string::npos) << why;
    ensureGameDirectories();
    // The text is a good match file, but the name inside it is "Friday match", not the "Other" of
    // its file name.
    writeFile(dir.path() / "archived games" / "Other match.txt", FRIDAY);
    EXPECT_FALSE(readMatch("Other", m, why));
    EXPECT_TRUE(unfinishedMatches().empty());  // a file that does not read is not offered
}

// A write that fails leaves the match as it was before: the file is replaced whole or not at all.
class FailingPublish : public ArchiveFiles {
public:
    // Fails before anything is written and gives a reason, which writeMatch must pass on. The
    // other operations stay those of ArchiveFiles.
    bool publish(const std::string&, const std::vector<std::string>&, std::string& why) override {
        why = "the disk is full";
        return false;
    }
};

TEST(MatchFile, AFailedWriteKeepsTheMatchAsItWas) {
    TempDir dir;
    std::string why;
    ASSERT_TRUE(writeMatch(friday(), why));
    MatchRecord next = friday();
    next.games.push_back({matchGameName("Friday match", 3), 1, "touchdown"});
    FailingPublish failing;
    setArchiveFiles(&failing);
    EXPECT_FALSE(writeMatch(next, why));
    // The default files must be back before failing goes out of scope. The check in between is an
    // EXPECT, which does not leave the test, so this line is reached.
    setArchiveFiles(nullptr);
    EXPECT_NE(why.find("the disk is full"), std::string::npos) << why;
    EXPECT_EQ(readFile(dir.path() / "archived games" / "Friday match match.txt"), FRIDAY);
}

TEST(MatchFile, TheMatchBoxScoreAddsUpItsGames) {
    TempDir dir;
    resetGlobal();
    ensureGameDirectories();
    GLOBAL.runs = {3, 4};
    GLOBAL.runningYards = {20, -2};
    // The box score is written from GLOBAL, so each game is set up there and saved before the next
    // one overwrites it.
    writeBoxScoreFile("archived games/a_boxScore.txt");
    GLOBAL.runs = {1, 5};
    GLOBAL.runningYards = {998, 7};
    writeBoxScoreFile("archived games/b_boxScore.txt");
    GLOBAL.runs = {9, 9};  // the game in memory: left as it was
    std::vector<std::string> lines;
    std::string error;
    ASSERT_TRUE(summedCounterLines({"archived games/a_boxScore.txt", "archived games/b_boxScore.txt"}, lines,
                                   error))
        << error;
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], std::string(20, ' ') + "Red    Yellow");
    // Sums of the two files, not of GLOBAL: 3 + 1 = 4 for Red and 4 + 5 = 9 for Yellow. The
    // yardage below adds 20 + 998 = 1018 and -2 + 7 = 5.
    EXPECT_EQ(lines[2], " Runs                 4       9");
    EXPECT_EQ(lines[3], " Running Yardage    1018       5");  // wider than its columns: written whole
    EXPECT_EQ(GLOBAL.runs, (TeamPair{9, 9}));
    // A damaged game names its file; nothing is added up.
    writeFile(dir.path() / "archived games" / "c_boxScore.txt", "short\n");
    // The good file comes first, so this also shows that a failure on the second one leaves GLOBAL
    // alone.
    EXPECT_FALSE(summedCounterLines({"archived games/a_boxScore.txt", "archived games/c_boxScore.txt"}, lines,
                                    error));
    EXPECT_NE(error.find("c_boxScore.txt"), std::string::npos) << error;
    EXPECT_EQ(GLOBAL.runs, (TeamPair{9, 9}));
}

}  // namespace
}  // namespace tc
