// Archive operations under faults: every save, overwrite, rename and delete is stopped (as by a
// kill) or made to fail at each of its steps in turn; after the start-up recovery every game
// must be complete under exactly one name. Also the lock of the data folder and game names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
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

// The three files of a game, each with content that names the game and the file.
using GameFiles = std::map<std::string, std::string>;  // suffix -> content
GameFiles gameFiles(const std::string& tag) {
    GameFiles g;
    for (const char* s : SUFFIXES) g[s] = tag + " " + s + "\nline 2 of " + tag + "\n";
    return g;
}

void archive(const std::string& name, const GameFiles& g) {
    for (const auto& [suffix, content] : g) writeFile(archivedPath(name, suffix), content);
}

void putNewGame(const GameFiles& g) {
    for (int k = 0; k < 3; ++k) writeFile(newGamePath(NEW_FILES[k]), g.at(SUFFIXES[k]));
}

// The games found in the archive: name -> its files' contents (a listed game with a missing
// file has it as "<missing>").
std::map<std::string, GameFiles> listedGames() {
    std::map<std::string, GameFiles> out;
    for (const std::string& name : listArchivedGames())
        for (const char* s : SUFFIXES) {
            const std::string p = archivedPath(name, s);
            out[name][s] = fs::exists(p) ? readFile(p) : "<missing>";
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
        for (const char* s : SUFFIXES) listed.insert(n + s);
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

std::vector<Operation> operations() {
    const GameFiles fresh = gameFiles("fresh"), old = gameFiles("old"), other = gameFiles("other");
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
                // leaves is a file of no game (never a game record), reported nowhere.
                for (const std::string& f : strayFiles()) {
                    EXPECT_FALSE(f.size() > 9 && f.compare(f.size() - 9, 9, "_game.txt") == 0) << f;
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

// ---- the lock ------------------------------------------------------------------------------------

TEST_F(ArchiveOpsTest, TheDataFolderLockIsHeldByOneProgramAndTakenOverWhenStale) {
    long owner = 0;
    struct Case {
        std::string lock;  // the lock file before ("" = none)
        bool held;
    };
    const std::string me = std::to_string(static_cast<long>(::getpid()));
    const std::vector<Case> cases = {
        {"", true},
        {me + "\n", true},
        {"1\n", false},                // a running program (init) holds it
        {"999999999\n", true},         // no such process: stale
        {"garbage\n", true},           // unreadable: stale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lock \"" + c.lock + "\"");
        fs::remove(DATA_LOCK);
        if (!c.lock.empty()) writeFile(DATA_LOCK, c.lock);
        EXPECT_EQ(holdDataFolder(owner), c.held);
        if (c.held) {
            EXPECT_EQ(readFile(DATA_LOCK), me + "\n");
            releaseDataFolder();
            EXPECT_FALSE(fs::exists(DATA_LOCK));
        } else {
            EXPECT_EQ(owner, 1);
            releaseDataFolder();  // not ours: left alone
            EXPECT_EQ(readFile(DATA_LOCK), c.lock);
        }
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
