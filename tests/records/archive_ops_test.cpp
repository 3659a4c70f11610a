// Archive operations under faults: every save, overwrite, rename and delete is stopped (as by a
// kill) or made to fail at each of its steps in turn; after the start-up recovery every game
// must be complete under exactly one name. Also the lock of the data folder and game names.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "program/archive_manager.h"
#include "records/archive_ops.h"
#include "records/game_files.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

const char* const SUFFIXES[3] = {"_game.txt", "_rNumbers.txt", "_boxScore.txt"};
const char* const NEW_FILES[3] = {"game.txt", "rNumbers.txt", "boxScore.txt"};
// What the archive window and the Box Score window save beside an archived game.
const char* const SAVED_BESIDE[2] = {" play-by-play.txt", " drive chart.png"};

// A stop of the program in the middle of an operation.
struct Stopped {};

// The real file operations, stopped (or failing) at one numbered step. Steps are every move,
// removal, journal publication and journal line.
class FaultyFiles : public ArchiveFiles {
public:
    enum class Fault { Stop, Fail };
    FaultyFiles(int at, Fault fault) : at_(at), fault_(fault) {}
    int steps = 0;
    bool move(const std::string& from, const std::string& to, std::string& why) override {
        return step() && ArchiveFiles::move(from, to, why);
    }
    bool remove(const std::string& path, std::string& why) override {
        return step() && ArchiveFiles::remove(path, why);
    }
    bool publish(const std::string& path, const std::vector<std::string>& lines,
                 std::string& why) override {
        return step() && ArchiveFiles::publish(path, lines, why);
    }
    bool appendLine(const std::string& path, const std::string& line, std::string& why) override {
        return step() && ArchiveFiles::appendLine(path, line, why);
    }

private:
    bool step() {
        if (++steps != at_) return true;
        if (fault_ == Fault::Stop) throw Stopped{};
        return false;
    }
    int at_;
    Fault fault_;
};

// Installs a file-operations seam for the life of the object.
struct Seam {
    explicit Seam(ArchiveFiles* f) { setArchiveFiles(f); }
    ~Seam() { setArchiveFiles(nullptr); }
};

// The three files of a game, each with content that names the game and the file; with
// `saved`, also its saved play-by-play and drive chart.
using GameFiles = std::map<std::string, std::string>;  // suffix -> content
GameFiles gameFiles(const std::string& tag, bool saved = false) {
    GameFiles g;
    for (const char* s : SUFFIXES) g[s] = tag + " " + s + "\nline 2 of " + tag + "\n";
    if (saved)
        for (const char* s : SAVED_BESIDE) g[s] = tag + " " + s + "\n";
    return g;
}

void archive(const std::string& name, const GameFiles& g) {
    for (const auto& [suffix, content] : g) writeFile(archivedPath(name, suffix), content);
}

void putNewGame(const GameFiles& g) {
    for (int k = 0; k < 3; ++k) writeFile(newGamePath(NEW_FILES[k]), g.at(SUFFIXES[k]));
}

// Every file an archived game may have.
std::vector<std::string> allSuffixes() {
    std::vector<std::string> all(std::begin(SUFFIXES), std::end(SUFFIXES));
    all.insert(all.end(), std::begin(SAVED_BESIDE), std::end(SAVED_BESIDE));
    return all;
}

// The games found in the archive: name -> the contents of the files it has.
std::map<std::string, GameFiles> listedGames() {
    std::map<std::string, GameFiles> out;
    for (const std::string& name : listArchivedGames()) {
        out[name];
        for (const std::string& s : allSuffixes()) {
            const std::string p = archivedPath(name, s);
            if (fs::exists(p)) out[name][s] = readFile(p);
        }
    }
    return out;
}

bool newGameWhole(const GameFiles& g) {
    for (int k = 0; k < 3; ++k) {
        const std::string p = newGamePath(NEW_FILES[k]);
        if (!fs::exists(p) || readFile(p) != g.at(SUFFIXES[k])) return false;
    }
    return true;
}

// Files in the archive folder that belong to no listed game.
std::set<std::string> strayFiles() {
    std::set<std::string> listed;
    for (const std::string& n : listArchivedGames())
        for (const std::string& s : allSuffixes()) listed.insert(n + s);
    std::set<std::string> stray;
    for (const auto& e : fs::directory_iterator(ARCHIVE_DIR)) {
        const std::string f = e.path().filename().string();
        if (!listed.count(f)) stray.insert(f);
    }
    return stray;
}

struct Operation {
    std::string what;
    std::function<void()> setUp;             // the folder before the operation
    std::function<bool(std::string&)> run;   // the operation
    // What a restart may find: the folder as before, or as after (each checked whole).
    std::function<bool()> asBefore, asAfter;
};

class ArchiveOpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobal();
        ensureGameDirectories();
    }
    test::TempDir dir;
};

// The archived games have a saved play-by-play and drive chart: every file of a game goes
// with it (a rename moves them, a delete removes them, a save over the game removes the old
// game's).
std::vector<Operation> operations() {
    const GameFiles fresh = gameFiles("fresh"), old = gameFiles("old", true),
                    other = gameFiles("other", true);
    auto only = [](std::map<std::string, GameFiles> want) {
        return [want] { return listedGames() == want && strayFiles().empty(); };
    };
    std::vector<Operation> ops;
    ops.push_back({"save under a new name",
                   [=] {
                       archive("other", other);
                       putNewGame(fresh);
                   },
                   [](std::string& p) { return runArchiveOperation(saveSteps("kept"), p); },
                   [=] { return only({{"other", other}})() && newGameWhole(fresh); },
                   only({{"other", other}, {"kept", fresh}})});
    ops.push_back({"save over an archived game",
                   [=] {
                       archive("kept", old);
                       archive("other", other);
                       putNewGame(fresh);
                   },
                   [](std::string& p) { return runArchiveOperation(saveSteps("kept"), p); },
                   [=] { return only({{"other", other}, {"kept", old}})() && newGameWhole(fresh); },
                   only({{"other", other}, {"kept", fresh}})});
    ops.push_back({"rename",
                   [=] {
                       archive("old", old);
                       archive("other", other);
                   },
                   [](std::string& p) { return moveArchivedGame("old", "renamed", p); },
                   only({{"other", other}, {"old", old}}),
                   only({{"other", other}, {"renamed", old}})});
    ops.push_back({"delete",
                   [=] {
                       archive("old", old);
                       archive("other", other);
                   },
                   [](std::string& p) { return runArchiveOperation(deleteSteps("old"), p); },
                   only({{"other", other}, {"old", old}}), only({{"other", other}})});
    // A game another program sent (a network game's host), kept byte for byte.
    const GameFiles received = gameFiles("received");
    const auto receive = [received](std::string& p) {
        std::vector<std::pair<std::string, std::string>> files;
        for (const char* s : SUFFIXES) files.emplace_back(s, received.at(s));
        return archiveReceivedGame("got", files, p);
    };
    ops.push_back({"a received game under a new name", [=] { archive("other", other); }, receive,
                   only({{"other", other}}), only({{"other", other}, {"got", received}})});
    ops.push_back({"a received game over an archived game",
                   [=] {
                       archive("got", old);
                       archive("other", other);
                   },
                   receive, only({{"other", other}, {"got", old}}),
                   only({{"other", other}, {"got", received}})});
    return ops;
}

void clearFolders() {
    fs::remove_all(ARCHIVE_DIR);
    fs::remove_all(NEW_GAME_DIR);
    fs::remove(ARCHIVE_JOURNAL);
    fs::remove(ARCHIVE_JOURNAL + ".tmp");
    ensureGameDirectories();
}

TEST_F(ArchiveOpsTest, AStopAtEveryStepLeavesEveryGameWholeUnderOneNameAfterARestart) {
    for (const Operation& op : operations()) {
        // How many steps the operation takes when nothing goes wrong.
        clearFolders();
        op.setUp();
        int total = 0;
        {
            FaultyFiles count(-1, FaultyFiles::Fault::Stop);
            Seam seam(&count);
            std::string problem;
            ASSERT_TRUE(op.run(problem)) << op.what << ": " << problem;
            total = count.steps;
        }
        ASSERT_TRUE(op.asAfter()) << op.what;
        ASSERT_GE(total, 3) << op.what;
        for (int at = 1; at <= total; ++at) {
            SCOPED_TRACE(op.what + ", stopped at step " + std::to_string(at) + " of " +
                         std::to_string(total));
            clearFolders();
            op.setUp();
            {
                FaultyFiles stopping(at, FaultyFiles::Fault::Stop);
                Seam seam(&stopping);
                std::string problem;
                EXPECT_THROW(op.run(problem), Stopped);
            }
            // The restart: the start-up recovery runs before anything else.
            EXPECT_TRUE(recoverArchive());
            EXPECT_FALSE(fs::exists(ARCHIVE_JOURNAL));
            const bool before = op.asBefore(), after = op.asAfter();
            EXPECT_TRUE(before || after) << "neither as before nor as after";
            // Once the journal is out, the operation is carried through.
            if (at > 1) {
                EXPECT_TRUE(after);
            }
            // A second restart changes nothing.
            const auto games = listedGames();
            EXPECT_TRUE(recoverArchive());
            EXPECT_EQ(listedGames(), games);
        }
    }
}

TEST_F(ArchiveOpsTest, AFailureAtEveryStepIsReportedAndUndone) {
    for (const Operation& op : operations()) {
        clearFolders();
        op.setUp();
        int total = 0;
        {
            FaultyFiles count(-1, FaultyFiles::Fault::Fail);
            Seam seam(&count);
            std::string problem;
            ASSERT_TRUE(op.run(problem));
            total = count.steps;
        }
        for (int at = 1; at <= total; ++at) {
            SCOPED_TRACE(op.what + ", failing at step " + std::to_string(at));
            clearFolders();
            op.setUp();
            std::string problem;
            bool ok = false;
            {
                FaultyFiles failing(at, FaultyFiles::Fault::Fail);
                Seam seam(&failing);
                ok = op.run(problem);
            }
            if (ok) {
                EXPECT_TRUE(recoverArchive());  // a journal left behind has nothing left to do
                // Only a removal at the end may fail without undoing the operation: what it
                // leaves is a file of no game (never a game record), and the problem names it.
                const std::set<std::string> stray = strayFiles();
                EXPECT_EQ(problem.empty(), stray.empty()) << problem;
                for (const std::string& f : stray) {
                    EXPECT_FALSE(f.size() > 9 && f.compare(f.size() - 9, 9, "_game.txt") == 0) << f;
                    EXPECT_NE(problem.find("\"" + ARCHIVE_DIR + "/" + f + "\""), std::string::npos)
                        << problem;
                    fs::remove(ARCHIVE_DIR + "/" + f);
                }
                EXPECT_TRUE(op.asAfter());
            } else {
                EXPECT_FALSE(problem.empty());
                EXPECT_TRUE(recoverArchive());
                EXPECT_TRUE(op.asBefore()) << problem;
            }
            EXPECT_FALSE(fs::exists(ARCHIVE_JOURNAL));
        }
    }
}

TEST_F(ArchiveOpsTest, AJournalNeverPublishedIsIgnoredAndADamagedOneChangesNothing) {
    archive("old", gameFiles("old"));
    writeFile(ARCHIVE_JOURNAL + ".tmp", "TURFCLASH archive journal\nremove\tarchived games/old_game.txt\n");
    EXPECT_TRUE(recoverArchive());
    EXPECT_FALSE(fs::exists(ARCHIVE_JOURNAL + ".tmp"));
    writeFile(ARCHIVE_JOURNAL, "TURFCLASH archive journal\nremove\tarchived games/old_game.txt\n");
    EXPECT_TRUE(recoverArchive());  // no "end": never published whole
    EXPECT_EQ(listedGames().size(), 1u);
    EXPECT_FALSE(fs::exists(ARCHIVE_JOURNAL));
}

TEST_F(ArchiveOpsTest, TheOldSaveLeftOnlySetAsideFilesAndTheJournalNowFinishesTheOverwrite) {
    // Stopped after the archived game was set aside and before the new one moved in: today's
    // code lost both from the list. The journal makes the restart finish the save.
    archive("kept", gameFiles("old"));
    putNewGame(gameFiles("fresh"));
    FaultyFiles stopping(6, FaultyFiles::Fault::Stop);  // journal, 3 asides (each with its line)
    {
        Seam seam(&stopping);
        std::string problem;
        EXPECT_THROW(runArchiveOperation(saveSteps("kept"), problem), Stopped);
    }
    EXPECT_TRUE(listArchivedGames().empty());  // what a restart without recovery would show
    EXPECT_TRUE(recoverArchive());
    ASSERT_EQ(listedGames().size(), 1u);
    EXPECT_EQ(listedGames().at("kept"), gameFiles("fresh"));
}

TEST_F(ArchiveOpsTest, AStartRemovesWhatAWriteIntoTheArchiveLeftUnfinished) {
    // A record converted from the old layout is written under a temporary name and renamed over
    // the old one; a stop before the rename leaves the temporary file, of no game.
    archive("g", gameFiles("g", true));
    struct Case {
        std::string file;
        bool removed;
    };
    const std::vector<Case> cases = {
        {"g_game.txt.tmp", true},
        {"g_rNumbers.txt.tmp", true},
        {"g_boxScore.txt.tmp", true},
        {"g play-by-play.txt.tmp", true},
        {"h_game.txt.received", true},  // a received game's file, no operation moving it
        {"notes.tmp", false},         // no file of a game: not the program's
        {"notes.received", false},
        {"g_game.txt.tmp.1", false},  // nor this
    };
    for (const Case& c : cases) writeFile(ARCHIVE_DIR + "/" + c.file, "part of a write\n");
    EXPECT_TRUE(recoverArchive());
    for (const Case& c : cases) EXPECT_EQ(fs::exists(ARCHIVE_DIR + "/" + c.file), !c.removed) << c.file;
    EXPECT_EQ(listedGames().at("g"), gameFiles("g", true));
}

// ---- the lock ------------------------------------------------------------------------------------

// Another copy of the program on the same folder: a child process that takes the lock and
// reports whether it got it, then waits until it is told to end (or is killed).
class OtherCopy {
public:
    OtherCopy() {
        if (::pipe(report_) != 0 || ::pipe(end_) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(report_[0]);
            ::close(end_[1]);
            long owner = 0;
            const char got = holdDataFolder(owner) ? 'y' : 'n';
            if (::write(report_[1], &got, 1) != 1) ::_exit(3);
            char c;
            while (::read(end_[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(report_[1]);
        ::close(end_[0]);
    }
    ~OtherCopy() { kill(SIGTERM); }
    // Whether it holds the lock (waits for its answer).
    bool holds() {
        if (answer_ == 0 && ::read(report_[0], &answer_, 1) != 1) answer_ = '?';
        return answer_ == 'y';
    }
    pid_t pid() const { return pid_; }
    // Ends it the hard way: no code of the program runs after this.
    void kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        ::waitpid(pid_, nullptr, 0);
        ::close(report_[0]);
        ::close(end_[1]);
        pid_ = -1;
    }

private:
    int report_[2] = {-1, -1}, end_[2] = {-1, -1};
    pid_t pid_ = -1;
    char answer_ = 0;
};

TEST_F(ArchiveOpsTest, ALockFileLeftByAnyProgramIsNoObstacleAndTheLockGoesWhenItsHolderDies) {
    long owner = 0;
    const std::string me = std::to_string(static_cast<long>(::getpid()));
    // What a lock file may hold when no program holds the lock: a dead program's id, the id of
    // a running program that has nothing to do with this folder (a reused id), or anything.
    for (const std::string lock : {"", "999999999\n", "1\n", "garbage\n"}) {
        SCOPED_TRACE("lock file \"" + lock + "\"");
        fs::remove(DATA_LOCK);
        if (!lock.empty()) writeFile(DATA_LOCK, lock);
        EXPECT_TRUE(holdDataFolder(owner));
        EXPECT_TRUE(holdDataFolder(owner));  // asked again: still held
        EXPECT_EQ(readFile(DATA_LOCK), me + "\n");
        releaseDataFolder();
        EXPECT_FALSE(fs::exists(DATA_LOCK));
    }

    // Held by another copy: refused, and named by the id it wrote.
    {
        OtherCopy other;
        ASSERT_TRUE(other.holds());
        EXPECT_FALSE(holdDataFolder(owner));
        EXPECT_EQ(owner, static_cast<long>(other.pid()));
        // Killed: the lock goes with it, though its file stays with its id.
        const std::string itsId = std::to_string(static_cast<long>(other.pid())) + "\n";
        other.kill(SIGKILL);
        EXPECT_EQ(readFile(DATA_LOCK), itsId);
        EXPECT_TRUE(holdDataFolder(owner));
        EXPECT_EQ(readFile(DATA_LOCK), me + "\n");
        releaseDataFolder();
    }
}

TEST_F(ArchiveOpsTest, OfCopiesStartedTogetherOnAStaleLockExactlyOneHoldsTheFolder) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeFile(DATA_LOCK, "999999999\n");  // left by a program that died
        std::vector<std::unique_ptr<OtherCopy>> copies;
        for (int k = 0; k < 6; ++k) copies.push_back(std::make_unique<OtherCopy>());
        int holding = 0;
        for (auto& c : copies) holding += c->holds();
        EXPECT_EQ(holding, 1);  // all still running
        long owner = 0;
        EXPECT_FALSE(holdDataFolder(owner));
        copies.clear();
        EXPECT_TRUE(holdDataFolder(owner));
        releaseDataFolder();
    }
}

// ---- names ---------------------------------------------------------------------------------------

TEST(GameNames, AreMeasuredAndCutInCharactersAndAlwaysValidUtf8) {
    const std::string e = "\xC3\xA9";  // é
    const std::string letters39(39, 'a');
    std::string e40;
    for (int i = 0; i < 40; ++i) e40 += e;
    struct Case {
        std::string name, cut;
        std::size_t length;
        bool valid, safe;
    };
    const std::vector<Case> cases = {
        {letters39 + e, letters39 + e, 40, true, true},
        {letters39 + e + "b", letters39 + e, 41, true, false},
        {e40, e40, 40, true, true},
        {e40 + e, e40, 41, true, false},
        {"ok\xFF", "ok", 3, false, false},                  // a byte of no character
        {"half\xC3", "half", 5, false, false},              // a character cut in two
        {"\xE2\x82\xAC euro", "\xE2\x82\xAC euro", 6, true, true},
        {"\xF0\x9F\x8F\x88 ball", "\xF0\x9F\x8F\x88 ball", 6, true, true},
        {"\xC0\xAF", "", 2, false, false},                  // an overlong "/"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cutName(c.name, 40), c.cut);
        EXPECT_TRUE(validUtf8(cutName(c.name, 40)));
        EXPECT_EQ(nameLength(c.name), c.length);
        EXPECT_EQ(validUtf8(c.name), c.valid);
        EXPECT_EQ(safeGameName(c.name), c.safe);
    }
    EXPECT_EQ(nameLength(paddedName(e + "x")), 40u);
    EXPECT_EQ(paddedName(e40), e40);
}

}  // namespace
}  // namespace tc
