/*
 * Exercises the files of a game: path building, the archive listing, the name check, the line
 * layouts of game.txt and the header of rNumbers.txt. Both files go through shared objects,
 * gameRecord() and drawLog(), with two more pieces of shared state beside them: a remembered write
 * failure and the switch for state hashes. A record must be open before lines are written, and is
 * closed and reopened in Existing mode to be read back. The header tests share one table of logs,
 * used once to load the settings and once to skip past them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "records/game_files.h"
#include "records/lines.h"
#include "state/global.h"
#include "state/state_hash.h"
#include "support/test_support.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

class GameFilesTest : public ::testing::Test {
protected:
    // A write failure stays recorded until it is cleared, so one left by an earlier test would
    // otherwise be seen here.
    void SetUp() override {
        resetGlobal();
        clearRecordWriteFailed();
    }
    // Runs before dir is destroyed, so neither record still holds a file open by then. The next
    // test also finds both closed, which AWriteFailureIsRemembered depends on.
    void TearDown() override {
        gameRecord().close();
        drawLog().close();
        clearRecordWriteFailed();
    }
    TempDir dir;
};

// Trailing blanks are cut from the name before the suffix is added, so a padded name and its
// trimmed form lead to the same file. An empty name is allowed and leaves the suffix alone as the
// file name.
TEST_F(GameFilesTest, Paths) {
    EXPECT_EQ(newGamePath("game.txt"), "new game/game.txt");
    EXPECT_EQ(newGamePath("rNumbers.txt"), "new game/rNumbers.txt");
    EXPECT_EQ(archivedPath("Sunday Game   ", "_game.txt"), "archived games/Sunday Game_game.txt");
    EXPECT_EQ(archivedPath("x", "_rNumbers.txt"), "archived games/x_rNumbers.txt");
    EXPECT_EQ(archivedPath("x", "_boxScore.txt"), "archived games/x_boxScore.txt");
    EXPECT_EQ(archivedPath("", "_game.txt"), "archived games/_game.txt");
}

TEST_F(GameFilesTest, EnsureGameDirectoriesCreatesBoth) {
    EXPECT_TRUE(ensureGameDirectories());
    EXPECT_TRUE(fs::is_directory("new game"));
    EXPECT_TRUE(fs::is_directory("archived games"));
    EXPECT_TRUE(ensureGameDirectories());  // already there
}

// The failure on the first directory is reported, yet the second one is still created.
TEST_F(GameFilesTest, EnsureGameDirectoriesFailsWhenAFileIsInTheWay) {
    writeFile("new game", "not a directory");
    EXPECT_FALSE(ensureGameDirectories());
    EXPECT_TRUE(fs::is_directory("archived games"));
}

// A game is found by its "_game.txt" file, and the listed name is whatever stands before that
// suffix, even if that is nothing.
TEST_F(GameFilesTest, ListArchivedGamesFindsEveryGameRecord) {
    EXPECT_TRUE(listArchivedGames().empty());  // no directory yet
    ASSERT_TRUE(ensureGameDirectories());
    std::vector<std::string> expected;
    // More games than the old fixed list could hold.
    for (int i = 0; i < 250; ++i) {
        // "game 249" takes eight characters and a terminator, so 16 bytes are enough for each name
        // made here.
        char name[16];
        std::snprintf(name, sizeof name, "game %03d", i);
        expected.push_back(name);
        writeFile(archivedPath(name, "_game.txt"), "End Play #    1\n");
        // The draw log beside the record must not add a second entry for the same game.
        writeFile(archivedPath(name, "_rNumbers.txt"), "");
    }
    expected.push_back("");  // a game archived under a blank name
    writeFile("archived games/_game.txt", "");
    // None of these four is a game: notes.txt and game.txt lack the "_game.txt" ending, the .bak
    // file has it only in the middle of its name, and folder_game.txt is a directory.
    writeFile("archived games/notes.txt", "");
    writeFile("archived games/game.txt", "");
    writeFile("archived games/x_game.txt.bak", "");
    fs::create_directory("archived games/folder_game.txt");
    // The listing comes in sorted order, where the blank name stands first.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listArchivedGames(), expected);
}

TEST_F(GameFilesTest, SafeGameName) {
    struct Case {
        std::string name;
        bool ok;
    };
    // Trailing blanks are dropped before the rules apply: forty x and three blanks pass because
    // forty characters remain, and ".. " fails because it becomes "..". Slashes of both kinds and
    // control characters are refused, while "..." is an ordinary name. The name with a zero byte
    // is put together with + because a string built from a plain literal would end at the zero.
    const std::vector<Case> cases = {
        {"", true},
        {"   ", true},
        {"Sunday Game", true},
        {"Red vs. Yellow (2)", true},
        {std::string(40, 'x'), true},
        {std::string(40, 'x') + "   ", true},  // blank padding of the 40-character field
        {std::string(41, 'x'), false},
        {"a/b", false},
        {"../escape", false},
        {"a\\b", false},
        {".", false},
        {"..", false},
        {".. ", false},
        {"...", true},
        {"tab\there", false},
        {"line\nbreak", false},
        {std::string("nul") + '\0' + "x", false},
        {"del\x7f", false},
    };
    for (const Case& c : cases) EXPECT_EQ(safeGameName(c.name), c.ok) << '"' << c.name << '"';
}

TEST_F(GameFilesTest, TheTwoRecordFilesAreOneInstanceEach) {
    EXPECT_EQ(&gameRecord(), &gameRecord());
    EXPECT_EQ(&drawLog(), &drawLog());
    // Compared as bare addresses, which works whatever types the two functions return.
    EXPECT_NE(static_cast<void*>(&gameRecord()), static_cast<void*>(&drawLog()));
}

// The value begins at column 13 whatever the label's length. "interception" has exactly 12
// characters and gets no padding.
TEST_F(GameFilesTest, RecordLinePadsTheLabelToTwelve) {
    EXPECT_EQ(recordLine("mFlag", "1"), "mFlag       1");
    EXPECT_EQ(recordLine("completion", ""), "completion  ");
    EXPECT_EQ(recordLine("interception", ""), "interception");
}

// One record type: how it is written, its line, and how a replay reads its value back.
struct RecordCase {
    std::function<void()> write;
    std::string line;
    // Gets the file and not a line, because each read moves the file forward: the cases must be
    // read in the order in which they were written.
    std::function<std::string(RecordFile&)> readBack;
    std::string value;
};

TEST_F(GameFilesTest, EveryRecordLineLayoutWrittenAndReadBack) {
    ensureGameDirectories();
    ASSERT_TRUE(gameRecord().open(newGamePath("game.txt"), RecordFile::Mode::Truncate));
    // The readers turn each value into text, so one table can hold flags, numbers and words. A
    // failed read gives "?", which matches no expected value.
    auto logicalBack = [](RecordFile& f) {
        bool v = false;
        return f.readLogical12(v) ? logical(v) : std::string("?");
    };
    // Makes a reader for one field width. width is captured by value because the parameter is gone
    // by the time the inner lambda runs.
    auto intBack = [](int width) {
        return [width](RecordFile& f) {
            int v = -1;
            return f.readInt12(width, v) ? std::to_string(v) : std::string("?");
        };
    };
    // For records that consist of a label alone. The padding is trimmed, so "completion  "
    // compares as "completion".
    auto labelOnly = [](RecordFile& f) {
        std::string l;
        return f.readLabel(l) ? rtrim(l) : std::string("?");
    };
    // The leading blanks of the nine-character field are kept, so a safety comes back as "
    // safety".
    auto textBack = [](RecordFile& f) {
        std::string v;
        return f.readText12(9, v) ? v : std::string("?");
    };
    // The width of a number is part of the format, and the reader must ask for the width that was
    // written: 1 for mFlag, 4 for the clicks, 2 for manWithBall and passZone, 3 for the play
    // number. rightText drops trailing blanks before it aligns, so "safety   " is stored with its
    // three blanks in front.
    const std::vector<RecordCase> cases = {
        {[] { writeRecordInt("mFlag", 1, 1); }, "mFlag       1", intBack(1), "1"},
        {[] { writeRecordInt("mFlag", 2, 1); }, "mFlag       2", intBack(1), "2"},
        {[] { writeRecordInt("jclick", 0, 4); }, "jclick         0", intBack(4), "0"},
        {[] { writeRecordInt("jclick", 21, 4); }, "jclick        21", intBack(4), "21"},
        {[] { writeRecordInt("iclick", 15, 4); }, "iclick        15", intBack(4), "15"},
        {[] { writeRecordLogical("rightClick", true); }, "rightClick  T", logicalBack, "T"},
        {[] { writeRecordLogical("offReady", true); }, "offReady    T", logicalBack, "T"},
        {[] { writeRecordLogical("setOffense", false); }, "setOffense  F", logicalBack, "F"},
        {[] { writeRecordLogical("defReady", true); }, "defReady    T", logicalBack, "T"},
        {[] { writeRecordLogical("runPlay", false); }, "runPlay     F", logicalBack, "F"},
        {[] { writeRecordLogical("passPlay", true); }, "passPlay    T", logicalBack, "T"},
        {[] { writeRecordLogical("playCalled", false); }, "playCalled  F", logicalBack, "F"},
        {[] { writeRecordInt("manWithBall", 0, 2); }, "manWithBall  0", intBack(2), "0"},
        {[] { writeRecordInt("manWithBall", 22, 2); }, "manWithBall 22", intBack(2), "22"},
        {[] { writeRecordInt("passZone", 12, 2); }, "passZone    12", intBack(2), "12"},
        {[] { writeRecordLogical("pass", true); }, "pass        T", logicalBack, "T"},
        {[] { writeRecordLogical("scramble", true); }, "scramble    T", logicalBack, "T"},
        {[] { writeRecordLogical("exitPlay", true); }, "exitPlay    T", logicalBack, "T"},
        {[] { writeRecord("completion", ""); }, "completion  ", labelOnly, "completion"},
        {[] { writeRecord("interception", ""); }, "interception", labelOnly, "interception"},
        {[] { writeRecordInt("End Play #", 7, 3); }, "End Play #    7", intBack(3), "7"},
        {[] { writeRecordInt("End Play #", 123, 3); }, "End Play #  123", intBack(3), "123"},
        {[] { writeRecord("Score", rightText("safety   ", 9)); }, "Score          safety",
         textBack, "   safety"},
        {[] { writeRecord("Score", rightText("touchdown", 9)); }, "Score       touchdown",
         textBack, "touchdown"},
    };
    std::string expectedFile;
    for (const RecordCase& c : cases) {
        c.write();
        expectedFile += c.line + "\n";
    }
    // One check after the loop covers all the writes, since a failure stays recorded.
    EXPECT_FALSE(recordWriteFailed());
    // On disk at once, byte for byte.
    EXPECT_EQ(readFile("new game/game.txt"), expectedFile);

    // Read back through a fresh connection, as a replay of an archived game does.
    gameRecord().close();
    // Existing keeps the contents; Truncate would empty the file about to be read.
    ASSERT_TRUE(gameRecord().open(newGamePath("game.txt"), RecordFile::Mode::Existing));
    for (const RecordCase& c : cases) {
        EXPECT_EQ(c.readBack(gameRecord()), c.value) << c.line;
        EXPECT_TRUE(gameRecord().error().empty()) << gameRecord().error().message();
    }
}

TEST_F(GameFilesTest, EndPlayAndSafetyLinesHaveTheirExactColumns) {
    EXPECT_EQ(recordLine("End Play #", rightInt(7, 3)), "End Play #    7");
    const std::string endPlay = recordLine("End Play #", rightInt(7, 3));
    // Twelve characters of label and three of number. The two blanks checked next are the unused
    // part of the number field, not label padding.
    ASSERT_EQ(endPlay.size(), 15u);
    EXPECT_EQ(endPlay.substr(12, 2), "  ");  // columns 13 and 14
    EXPECT_EQ(endPlay[14], '7');            // column 15
    const std::string score = recordLine("Score", rightText("safety   ", 9));
    // Twelve characters of label plus nine of text.
    EXPECT_EQ(score.size(), 21u);
    EXPECT_EQ(score, "Score          safety");
}

// The end of a play in each format: a game with state hashes adds the hash line, which keeps
// to the game record's rules (a 12-character label that no scan for "End Play" or "Score"
// takes for its own, at most the 21 characters every reader holds).
TEST_F(GameFilesTest, EndPlayRecordsOfEachFormat) {
    ensureGameDirectories();
    GLOBAL.manRow[3] = 5;
    GLOBAL.scrimLine = 42;
    for (const bool hashes : {false, true}) {
        // Truncate starts each round with an empty file, so the second result does not contain the
        // first round's line.
        ASSERT_TRUE(gameRecord().open(newGamePath("game.txt"), RecordFile::Mode::Truncate));
        // The switch is all that differs between the rounds; the state and the play number are the
        // same.
        setRecordsStateHashes(hashes);
        writeEndPlayRecords(7);
        gameRecord().close();
        std::string expected = "End Play #    7\n";
        // The hash takes the play number as well as the state, so the 7 must match the one given
        // to writeEndPlayRecords(). As it is computed after the write, the write must also leave
        // the hashed state unchanged.
        if (hashes) expected += "stateHash   " + hashText(stateHash(GLOBAL, 7)) + "\n";
        EXPECT_EQ(readFile("new game/game.txt"), expected);
        EXPECT_FALSE(recordWriteFailed());
    }
    // Eight hex digits after the label make 20 characters, one below the limit.
    const std::string hashLine = recordLine(STATE_HASH_LABEL, hashText(0xdeadbeef));
    EXPECT_EQ(hashLine, "stateHash   deadbeef");
    EXPECT_LE(hashLine.size(), 21u);
    // rfind with position 0 tests the start of the string only: it gives 0 for a matching prefix
    // and npos otherwise.
    EXPECT_NE(hashLine.rfind("End Play", 0), 0u);
    EXPECT_NE(hashLine.rfind("Score", 0), 0u);
}

TEST_F(GameFilesTest, AWriteFailureIsRemembered) {
    // No game record is open: the line cannot be written.
    writeRecordLogical("exitPlay", true);
    EXPECT_TRUE(recordWriteFailed());
    // Cleared before the second write, so the last check shows that writing to an open record does
    // not set the flag.
    clearRecordWriteFailed();
    EXPECT_FALSE(recordWriteFailed());
    ensureGameDirectories();
    ASSERT_TRUE(gameRecord().open(newGamePath("game.txt"), RecordFile::Mode::Truncate));
    writeRecordLogical("exitPlay", true);
    EXPECT_FALSE(recordWriteFailed());
}

TEST_F(GameFilesTest, DrawLogHeaderLines) {
    ensureGameDirectories();
    ASSERT_TRUE(drawLog().open(newGamePath("rNumbers.txt"), RecordFile::Mode::Truncate));
    // The limits are right-aligned in two columns after a blank, and a draw has 12 decimals and a
    // leading blank. The marker lines come in a fixed order, which the reader depends on.
    writeDrawLogHeader(3, 6);
    writeDrawLine(0.25);
    EXPECT_EQ(readFile("new game/rNumbers.txt"),
              "minimum squares  3\nmaximum squares  6\nnew_dieRoll_tackle\nturns_may_pass\n"
              "state_hash\n 0.250000000000\n");
    EXPECT_FALSE(recordWriteFailed());
    // A header with the state_hash line announces hash lines in the game record, so the switch has
    // to be on once that header is written.
    EXPECT_TRUE(recordsStateHashes());
}

// One draw log and what reading its header gives.
struct HeaderCase {
    const char* what;
    std::string content;
    // When this is false, the limits and the position below are not checked.
    bool ok;
    int minSquares, maxSquares;
    bool marker;
    std::size_t position;  // index of the first draw line
    // These two default to false, so entries for logs without the later markers can end at
    // position.
    bool turnsMayPass = false;
    bool stateHashes = false;
};

// A log is recognised by how many of the known header lines it has, in order. With none of them,
// as in an empty log, the limits are 3 and 6 and the flags are false. A state_hash line directly
// after new_dieRoll_tackle is not taken: position 3 leaves it as the next line to read. A minimum
// line must be followed by a readable maximum line, or the header is damaged.
const std::vector<HeaderCase>& headerCases() {
    // Built on first use and kept until the program ends, so the returned reference stays valid
    // for both tests.
    static const std::vector<HeaderCase> cases = {
        {"with state hashes", "minimum squares  3\nmaximum squares  6\nnew_dieRoll_tackle\n"
         "turns_may_pass\nstate_hash\n 0.100000000000\n", true, 3, 6, true, 5, true, true},
        {"with state hashes, CRLF", "minimum squares  0\r\nmaximum squares  3\r\n"
         "new_dieRoll_tackle\r\nturns_may_pass\r\nstate_hash\r\n 0.100000000000\r\n", true, 0,
         3, true, 5, true, true},
        {"with state hashes, header only", "minimum squares  3\nmaximum squares  6\n"
         "new_dieRoll_tackle\nturns_may_pass\nstate_hash\n", true, 3, 6, true, 5, true, true},
        // The marker belongs to games that pass turns: anywhere else it is no header line.
        {"state-hash marker without the turn-pass marker", "minimum squares  3\n"
         "maximum squares  6\nnew_dieRoll_tackle\nstate_hash\n 0.100000000000\n", true, 3, 6,
         true, 3},
        {"newest", "minimum squares  3\nmaximum squares  6\nnew_dieRoll_tackle\nturns_may_pass\n"
         " 0.100000000000\n", true, 3, 6, true, 4, true},
        {"newest, CRLF", "minimum squares  3\r\nmaximum squares  6\r\nnew_dieRoll_tackle\r\n"
         "turns_may_pass\r\n 0.100000000000\r\n", true, 3, 6, true, 4, true},
        {"current", "minimum squares  2\nmaximum squares  5\nnew_dieRoll_tackle\n 0.100000000000\n",
         true, 2, 5, true, 3},
        {"current, CRLF",
         "minimum squares  4\r\nmaximum squares 12\r\nnew_dieRoll_tackle\r\n 0.100000000000\r\n",
         true, 4, 12, true, 3},
        {"earlier", "minimum squares  2\nmaximum squares  5\n 0.100000000000\n", true, 2, 5, false,
         2},
        {"earlier, CRLF", "minimum squares  2\r\nmaximum squares  5\r\n 0.100000000000\r\n", true,
         2, 5, false, 2},
        {"earlier, header only", "minimum squares  1\nmaximum squares  1\n", true, 1, 1, false, 2},
        {"earliest", " 0.300000000000\n 0.700000000000\n", true, 3, 6, false, 0},
        {"earliest, CRLF", " 0.300000000000\r\n", true, 3, 6, false, 0},
        {"empty", "", true, 3, 6, false, 0},
        {"damaged minimum", "minimum squares  x\nmaximum squares  5\nnew_dieRoll_tackle\n", false,
         0, 0, false, 0},
        {"missing maximum", "minimum squares  2\n", false, 0, 0, false, 0},
    };
    return cases;
}

TEST_F(GameFilesTest, ReadDrawLogHeaderOfEveryGeneration) {
    for (const HeaderCase& c : headerCases()) {
        writeFile("r.txt", c.content);
        ASSERT_TRUE(drawLog().open("r.txt", RecordFile::Mode::Existing)) << c.what;
        // Each setting starts at a value the case does not expect: 9 is no limit in the table, and
        // the flags are inverted. A setting the reader failed to assign would therefore show, also
        // where a flag must be switched off.
        GLOBAL.minSquares = 9;
        GLOBAL.maxSquares = 9;
        GLOBAL.newDieRollTackle = !c.marker;
        GLOBAL.turnsMayPass = !c.turnsMayPass;
        setRecordsStateHashes(!c.stateHashes);
        EXPECT_EQ(readDrawLogHeader(), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(GLOBAL.minSquares, c.minSquares) << c.what;
            EXPECT_EQ(GLOBAL.maxSquares, c.maxSquares) << c.what;
            EXPECT_EQ(GLOBAL.newDieRollTackle, c.marker) << c.what;
            EXPECT_EQ(GLOBAL.turnsMayPass, c.turnsMayPass) << c.what;
            EXPECT_EQ(recordsStateHashes(), c.stateHashes) << c.what;
            EXPECT_EQ(drawLog().position(), c.position) << c.what;
        } else {
            // The error names the file as it was opened. In the "missing maximum" case the first
            // line has already given 2, yet minSquares must still be 9 below: neither limit is
            // stored until both have been read.
            EXPECT_EQ(drawLog().error().file, "r.txt") << c.what;
            EXPECT_GT(drawLog().error().line, 0) << c.what;
            // A damaged header changes no setting.
            EXPECT_EQ(GLOBAL.minSquares, 9) << c.what;
            EXPECT_EQ(GLOBAL.maxSquares, 9) << c.what;
        }
        // The next round writes r.txt anew and opens it again, so it is closed first.
        drawLog().close();
    }
}

TEST_F(GameFilesTest, SkipDrawLogHeaderKeepsTheLimitsInForce) {
    for (const HeaderCase& c : headerCases()) {
        // A damaged header has no first draw line to land on.
        if (!c.ok) continue;
        writeFile("r.txt", c.content);
        ASSERT_TRUE(drawLog().open("r.txt", RecordFile::Mode::Existing)) << c.what;
        std::string line;
        // Reads on to the end of the log, with nothing to do in the body, so that
        // skipDrawLogHeader() has to return to the first line by itself.
        while (drawLog().readLine(line)) {
        }
        // No header in the table has 7 or 8 as a limit, and the die-roll flag is on even for logs
        // without its marker, so a skip that loaded settings would be noticed.
        GLOBAL.minSquares = 7;
        GLOBAL.maxSquares = 8;
        GLOBAL.newDieRollTackle = true;
        // Set to what the log itself says, as it stands after readDrawLogHeader(), and expected to
        // come through the skip unchanged.
        setRecordsStateHashes(c.stateHashes);
        skipDrawLogHeader();
        EXPECT_EQ(drawLog().position(), c.position) << c.what;
        EXPECT_EQ(recordsStateHashes(), c.stateHashes) << c.what;
        EXPECT_EQ(GLOBAL.minSquares, 7) << c.what;
        EXPECT_EQ(GLOBAL.maxSquares, 8) << c.what;
        EXPECT_TRUE(GLOBAL.newDieRollTackle) << c.what;
        drawLog().close();
    }
}

TEST_F(GameFilesTest, SkipDrawLogHeaderLooksOnlyAtTheFirstSevenCharacters) {
    writeFile("r.txt", "minimum\nmaximum\n 0.500000000000\n");
    ASSERT_TRUE(drawLog().open("r.txt", RecordFile::Mode::Existing));
    // Neither header line carries a number, so the skip must go by the words "minimum" and
    // "maximum" alone. It stops at the draw, index 2.
    skipDrawLogHeader();
    EXPECT_EQ(drawLog().position(), 2u);
}

}  // namespace
}  // namespace tc
