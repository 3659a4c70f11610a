// The archive's command-line options at the edges: options the program does not know, no game
// in "new game/", names that differ only in bytes a character cut would drop, and a change to
// the archive left half done by a stopped program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "platform/installed.h"
#include "program/archive_commands.h"
#include "records/archive_ops.h"
#include "records/game_files.h"
#include "records/match_file.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

namespace fs = std::filesystem;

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

const fs::path FIXTURE_ARCHIVE =
    fs::path(TURFCLASH_SOURCE_DIR) / "tests/fixtures/archive/archived games";
const char* const SUFFIXES[3] = {"_game.txt", "_rNumbers.txt", "_boxScore.txt"};

// A game of the fixture archive, archived here as name (its exact bytes).
void archiveFixture(const std::string& fixture, const std::string& name) {
    fs::create_directories(ARCHIVE_DIR);
    for (const char* suffix : SUFFIXES)
        fs::copy_file(FIXTURE_ARCHIVE / (fixture + suffix), ARCHIVE_DIR + "/" + name + suffix);
}

std::vector<std::string> entries(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        found.push_back(e.path().lexically_relative(dir).string());
    return found;
}

TEST(CommandLine, AnOptionTheProgramDoesNotKnowGivesTheUsageAndTouchesNothing) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;  // in the error output
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, 2, "turfclash: unknown option \"--bogus\""},
        {{"-x"}, 2, "turfclash: unknown option \"-x\""},
        {{"game name"}, 2, "turfclash: unknown option \"game name\""},
        {{"-platform", "offscreen", "--bogus"}, 2, "turfclash: unknown option \"--bogus\""},
        {{"-platform"}, 2, "turfclash: a value is missing after \"-platform\""},
        // The game's window starts: no option, or Qt's own.
        {{}, -1, ""},
        {{"-platform", "offscreen"}, -1, ""},
        {{"-reverse", "-style", "fusion"}, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        const Outcome r = command(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        if (c.status == 2) {
            EXPECT_EQ(r.err.rfind(c.said + "\n\nUsage: turfclash [OPTION]\n", 0), 0u) << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
    EXPECT_TRUE(entries(dir.path()).empty());  // no folder, no lock
}

TEST(CommandLine, ThePlayByPlayOfNoGameSaysSoOnce) {
    TempDir dir;
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "\"new game/\" empty" : "no \"new game/\"");
        if (folder) fs::create_directories(NEW_GAME_DIR);
        const Outcome r = command({"--play-by-play"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "turfclash: no game in progress (new game/ is empty)\n");
    }
    // A game whose draw log is missing is damage, and said once too.
    for (const char* file : {"game.txt", "boxScore.txt"})
        fs::copy_file(FIXTURE_ARCHIVE / (std::string("touchdown run_") + file),
                      newGamePath(file));
    const Outcome r = command({"--play-by-play"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("rNumbers.txt"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("rNumbers.txt"), r.err.rfind("rNumbers.txt")) << r.err;
}

TEST(CommandLine, ANameIsLookedUpByItsExactBytes) {
    // An older version cut names by bytes: "X\xC3" is "X" and half a character. Whichever of
    // the two is the sound game, each name finds only its own files.
    const std::string cut = "X\xC3", whole = "X";
    for (bool cutIsSound : {true, false}) {
        SCOPED_TRACE(cutIsSound ? "the cut name's game is sound" : "the whole name's game is sound");
        TempDir dir;
        const std::string sound = cutIsSound ? cut : whole, damaged = cutIsSound ? whole : cut;
        archiveFixture("touchdown run", sound);
        archiveFixture("touchdown run", damaged);
        writeFile(ARCHIVE_DIR + "/" + damaged + "_rNumbers.txt", "\x01\x02\n");

        Outcome r = command({"--check", sound});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(r.out, sound + ": ok\n");
        r = command({"--check", damaged});
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_EQ(r.out.rfind(damaged + ": Damaged Game: ", 0), 0u) << r.out;

        r = command({"--play-by-play", sound});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Play 1."), std::string::npos) << r.out;
        r = command({"--play-by-play", damaged});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out.find("Play 1."), std::string::npos) << r.out;
    }
}

// A save over "kept" of the game in "new game/", stopped after its first `moves` moves.
struct Stopped {};
struct StopAfterMoves : ArchiveFiles {
    explicit StopAfterMoves(int n) : moves(n) {}
    int moves;
    bool move(const std::string& from, const std::string& to, std::string& why) override {
        const bool ok = ArchiveFiles::move(from, to, why);
        if (--moves == 0) throw Stopped{};
        return ok;
    }
};

TEST(CommandLine, AChangeToTheArchiveLeftHalfDoneIsFinishedBeforeTheArchiveIsRead) {
    TempDir dir;
    archiveFixture("touchdown run", "kept");
    archiveFixture("run and fumble", "other");
    fs::create_directories(NEW_GAME_DIR);
    for (const char* suffix : SUFFIXES)
        fs::copy_file(FIXTURE_ARCHIVE / (std::string("scramble and sack") + suffix),
                      newGamePath(std::string(suffix).substr(1)));
    // The old files stepped aside and the new record moved in; its draw log not yet.
    {
        StopAfterMoves stop(5);
        setArchiveFiles(&stop);
        std::string problem;
        EXPECT_THROW(runArchiveOperation(saveSteps("kept"), problem), Stopped);
        setArchiveFiles(nullptr);
    }
    ASSERT_TRUE(fs::exists(ARCHIVE_JOURNAL));
    ASSERT_FALSE(fs::exists(archivedPath("kept", "_rNumbers.txt")));

    // While the copy of the program that uses the folder runs, it is that copy's to finish:
    // the command says it is pending and leaves it.
    {
        writeFile(DATA_LOCK, "4242\n");
        const int fd = ::open(DATA_LOCK.c_str(), O_RDWR);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const Outcome r = command({"--list"});
        ::close(fd);
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.err.find("is still pending (\"archive journal.txt\")"), std::string::npos)
            << r.err;
        EXPECT_TRUE(fs::exists(ARCHIVE_JOURNAL));
    }

    // Otherwise it is finished first, as the next start would: every game checks.
    const Outcome r = command({"--check", "--all"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "kept: ok\nother: ok\n");
    EXPECT_NE(r.err.find("was finished first"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(ARCHIVE_JOURNAL));
    EXPECT_FALSE(fs::exists(DATA_LOCK));  // given up again
    for (const char* suffix : SUFFIXES)
        EXPECT_EQ(readFile(archivedPath("kept", suffix)),
                  readFile(FIXTURE_ARCHIVE / (std::string("scramble and sack") + suffix)))
            << suffix;
}

// A match from the command line: listed after the games with its score, its box score adds up
// its games, and checking it checks each of its games.
TEST(CommandLine, AMatchIsListedAddedUpAndCheckedGameByGame) {
    TempDir dir;
    MatchRecord m;
    m.name = "Friday";
    m.length = 3;
    m.games = {{matchGameName("Friday", 1), 1, "touchdown"}, {matchGameName("Friday", 2), 2, "touchdown"}};
    archiveFixture("touchdown run", m.games[0].name);
    archiveFixture("run and fumble", m.games[1].name);
    std::string why;
    ASSERT_TRUE(writeMatch(m, why)) << why;

    const Outcome list = command({"--list"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, m.games[0].name + "\n" + m.games[1].name +
                            "\nmatch \"Friday\": RED 1 YELLOW 1, first to 2 of 3, 2 games\n");

    const Outcome box = command({"--box-score", "Friday"});
    EXPECT_EQ(box.status, 0) << box.err;
    EXPECT_NE(box.out.find(" Match Friday: RED 1 YELLOW 1, first to 2 of 3\n"), std::string::npos) << box.out;
    EXPECT_NE(box.out.find(" Runs                 3       0\n"), std::string::npos) << box.out;
    EXPECT_NE(box.out.find(" Running Yardage     90       0\n"), std::string::npos) << box.out;
    EXPECT_NE(box.out.find(" Fumbles Lost         1       0\n"), std::string::npos) << box.out;

    const Outcome check = command({"--check", "Friday"});
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_EQ(check.out, m.games[0].name + ": ok\n" + m.games[1].name + ": ok\n");

    // A game of the match gone from the archive: the check says so and fails; the box score
    // names the file it lacks.
    fs::remove(ARCHIVE_DIR + "/" + m.games[1].name + "_game.txt");
    fs::remove(ARCHIVE_DIR + "/" + m.games[1].name + "_boxScore.txt");
    const Outcome gone = command({"--check", "Friday"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.out.find(m.games[1].name + ": not in the archive"), std::string::npos) << gone.out;
    const Outcome noBox = command({"--box-score", "Friday"});
    EXPECT_EQ(noBox.status, 1);
    EXPECT_NE(noBox.err.find("_boxScore.txt"), std::string::npos) << noBox.err;

    // A damaged match file is listed as such, and its box score refused with the line.
    writeFile(ARCHIVE_DIR + "/Friday match.txt", "Match       Friday\nGames       4\n");
    EXPECT_NE(command({"--list"}).out.find("match \"Friday\": cannot be read ("), std::string::npos);
    const Outcome damaged = command({"--box-score", "Friday"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("Friday match.txt"), std::string::npos) << damaged.err;
}

}  // namespace
}  // namespace tc::test
