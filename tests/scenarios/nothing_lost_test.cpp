// Nothing is lost: a full disk, a missing record, a second copy of the program, an extension
// of a record with blank lines after its exit, names of any characters, and archives damaged on
// purpose. Each case runs the whole program on the headless platform.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "records/archive_ops.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "scenarios/scenario.h"
#include "selfplay.h"

namespace tc::test {
namespace {

namespace fs = std::filesystem;

// One play (a quarterback run), then the offense is ready for play 2 when the game is left.
const std::string ONE_PLAY_THEN_EXIT = OPENING + QB_RUN_PLAY + R"(
press "Line Up For Next Play"
press "Then Click Here to CALL THE PLAY"
press "EXIT"
)";

const std::string REPLAY_FIRST = R"(
press "Archived Games"
select 1
press "Replay"
press "REPLAY"
)";

bool shown(const Scenario& s, const std::string& start) {
    for (const auto& l : s.transcript())
        if (l.rfind(start, 0) == 0) return true;
    return false;
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// ---- a full disk ---------------------------------------------------------------------------------

TEST(NothingLost, AGameRecordThatCouldNotBeWrittenIsNotSavedUntilItIsWholeAgain) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Scenario s;
    // Every write of the game record fails as on a full disk, and so does the first attempt
    // to write it again at SAVE.
    fs::create_directories(s.dir.path() / "new game");
    fs::create_symlink("/dev/full", s.dir.path() / "new game/game.txt");
    fs::create_symlink("/dev/full", s.dir.path() / "new game/game.txt.tmp");
    s.run(ONE_PLAY_THEN_EXIT + R"(
field 1 "full"
press "SAVE"
press "SAVE"
)" + REPLAY_FIRST + R"(
press "Exit"
press "QUIT"
)");
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(shown(s, R"(window " Game Not Archived" | "The game could not be archived:" | "new game/game.txt, line 1: cannot be written: No space left on device")"))
        << s.all();
    // The second SAVE wrote the record whole from the game held in memory: it is the record
    // of the same game played on a sound disk, and it replays to its end with no complaint.
    Scenario sound;
    sound.run(ONE_PLAY_THEN_EXIT + "field 1 \"full\"\npress \"SAVE\"\n");
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
        EXPECT_EQ(s.file("archived games/full" + std::string(suffix)),
                  sound.file("archived games/full" + std::string(suffix)))
            << suffix;
    EXPECT_TRUE(shown(s, R"(window "" | "Replay is Completed" buttons "Exit" "Extend the Game")")) << s.all();
    EXPECT_FALSE(shown(s, "window \" Replay Out Of Step\""));
}

TEST(NothingLost, ABoxScoreThatCouldNotBeWrittenStopsTheSaveAndNothingIsMoved) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Scenario s;
    const fs::path temp = s.dir.path() / "new game/boxScore.txt.tmp";
    fs::create_directories(s.dir.path() / "new game");
    fs::create_symlink("/dev/full", temp);
    // At the first archive dialog the disk is still full (the box score's next write fails too).
    int dialogs = 0;
    s.platform.sink = [&](const std::string& l) {
        if (l.rfind("window \" Archive Game ?\"", 0) == 0 && ++dialogs == 1 && !fs::exists(temp))
            fs::create_symlink("/dev/full", temp);
    };
    s.run(ONE_PLAY_THEN_EXIT + R"(
field 1 "box"
press "SAVE"
state
press "SAVE"
press "QUIT"
)");
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(shown(s, R"(window " Game Not Archived" | "The game could not be archived:" | "new game/boxScore.txt: cannot be written" | "Its files stay in "new game/"; no archived game was changed.")"))
        << s.all();
    // The refused save moved nothing; the next one archived all three files, the box score whole.
    const std::string box = s.file("archived games/box_boxScore.txt");
    EXPECT_EQ(count(box, "\n"), 18) << box;
    EXPECT_EQ(box.substr(0, 17), " Incomplete Game\n");
    EXPECT_NE(box.find(" Runs                 1       0\n"), std::string::npos) << box;
    EXPECT_FALSE(fs::exists(s.dir.path() / "new game/game.txt"));
}

// ---- a save without its record ------------------------------------------------------------------

TEST(NothingLost, ASaveWithoutTheRecordOrTheDrawLogIsRefusedAndTouchesNoArchivedGame) {
    for (const std::string missing : {"game.txt", "rNumbers.txt"}) {
        SCOPED_TRACE(missing);
        Scenario s;
        int dialogs = 0;
        s.platform.sink = [&](const std::string& l) {
            // The second game's file vanishes while its archive dialog is open.
            if (l.rfind("window \" Archive Game ?\"", 0) == 0 && ++dialogs == 2)
                fs::remove(s.dir.path() / "new game" / missing);
        };
        s.run(ONE_PLAY_THEN_EXIT + R"(
field 1 "kept"
press "SAVE"
draw 0.9 0.9
press "Play a New Game"
press "Start the Scrimmage"
press "EXIT"
press "SAVE"
state
press "Yes"
press "Exit Without Saving"
press "QUIT"
)", false);
        ASSERT_TRUE(s.quit) << s.all();
        EXPECT_TRUE(shown(s, "window \" Game Not Archived\" | \"The game could not be archived:\" | \"\"new game/" + missing + "\" is missing: the game cannot be archived without it.\""))
            << s.all();
        // The archived game is the first one, whole: it still has its play.
        EXPECT_NE(s.file("archived games/kept_game.txt").find("End Play #    1"), std::string::npos);
        EXPECT_NE(s.file("archived games/kept_boxScore.txt").find(" Runs                 1"),
                  std::string::npos);
        EXPECT_EQ(listArchivedGames().size(), 1u);
    }
}

// ---- two copies on one data folder ----------------------------------------------------------------

// The lock another copy holds: the operating system's lock on its own open file.
struct HeldByAnotherCopy {
    explicit HeldByAnotherCopy(const fs::path& file, const std::string& id) {
        writeFile(file, id);
        fd = ::open(file.c_str(), O_RDWR);
        locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldByAnotherCopy() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    bool locked = false;
};

TEST(NothingLost, ASecondCopyOnTheSameDataFolderSaysSoAndStartsNoGame) {
    Scenario s;
    {
        HeldByAnotherCopy other(s.dir.path() / DATA_LOCK, "4242\n");
        ASSERT_TRUE(other.locked);
        s.run(R"(
autook on
press "Play a New Game"
press "QUIT"
)");
        ASSERT_TRUE(s.quit) << s.all();
    }
    const std::string said = R"(window " Data Folder In Use" | "Another copy of TURFCLASH (process 4242) is using this data folder.")";
    int times = 0;
    for (const auto& l : s.transcript()) times += l.rfind(said, 0) == 0;
    EXPECT_EQ(times, 2) << s.all();  // at start-up and at "Play a New Game"
    EXPECT_FALSE(fs::exists(s.dir.path() / "new game/game.txt"));
    EXPECT_EQ(readFile(s.dir.path() / DATA_LOCK), "4242\n");

    // A lock file no program holds is no obstacle, whatever process id it names: one that no
    // longer runs, or a running program that has nothing to do with the folder.
    for (const std::string id : {"999999999\n", "1\n"}) {
        SCOPED_TRACE(id);
        Scenario t;
        writeFile(t.dir.path() / DATA_LOCK, id);
        t.run(OPENING + "press \"EXIT\"\npress \"Exit Without Saving\"\npress \"QUIT\"\n");
        ASSERT_TRUE(t.quit) << t.all();
        EXPECT_FALSE(shown(t, "window \" Data Folder In Use\"")) << t.all();
        EXPECT_TRUE(fs::exists(t.dir.path() / "new game/game.txt"));
        EXPECT_FALSE(fs::exists(t.dir.path() / DATA_LOCK));  // given up at QUIT
    }
}

TEST(NothingLost, AStartAfterAKillFinishesTheSaveTheKillStopped) {
    Scenario s;
    s.run(ONE_PLAY_THEN_EXIT + "press \"Exit Without Saving\"\n");
    // Killed after the journal was published and the box score moved.
    writeFile(s.dir.path() / ARCHIVE_JOURNAL,
              "TURFCLASH archive journal\n"
              "move\tnew game/boxScore.txt\tarchived games/late_boxScore.txt\n"
              "move\tnew game/game.txt\tarchived games/late_game.txt\n"
              "move\tnew game/rNumbers.txt\tarchived games/late_rNumbers.txt\n"
              "end\n");
    fs::rename(s.dir.path() / "new game/boxScore.txt",
               s.dir.path() / "archived games/late_boxScore.txt");
    s.run("autook on\n" + REPLAY_FIRST + "press \"Exit\"\npress \"QUIT\"\n");
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(shown(s, R"(window "" | "Replay is Completed" buttons "Exit" "Extend the Game")")) << s.all();
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
        EXPECT_TRUE(fs::exists(s.dir.path() / ("archived games/late" + std::string(suffix))));
    EXPECT_FALSE(fs::exists(s.dir.path() / ARCHIVE_JOURNAL));
}

// ---- a save stopped half way and not yet finished --------------------------------------------------

struct Stopped {};

// The program stopped (as by a kill) right after the first file of an operation moved.
struct StopAfterFirstMove : ArchiveFiles {
    bool move(const std::string& from, const std::string& to, std::string& why) override {
        ArchiveFiles::move(from, to, why);
        throw Stopped{};
    }
};

// "archived games/" that nothing can be moved into or out of, nor removed from.
struct ArchiveFolderUnwritable : ArchiveFiles {
    static bool inArchive(const std::string& path) { return path.rfind(ARCHIVE_DIR + "/", 0) == 0; }
    bool move(const std::string& from, const std::string& to, std::string& why) override {
        if (inArchive(from) || inArchive(to)) return why = "Permission denied", false;
        return ArchiveFiles::move(from, to, why);
    }
    bool remove(const std::string& path, std::string& why) override {
        if (inArchive(path)) return why = "Permission denied", false;
        return ArchiveFiles::remove(path, why);
    }
};

struct Seam {
    explicit Seam(ArchiveFiles* f) { setArchiveFiles(f); }
    ~Seam() { setArchiveFiles(nullptr); }
};

TEST(NothingLost, AGameASaveStoppedHalfWayStillHasToMoveIsNeverWrittenOver) {
    Scenario s;
    // "alpha" is archived; a second game is left in "new game/" and saved over alpha, and the
    // save is stopped after its first move.
    s.run(ONE_PLAY_THEN_EXIT + R"(
field 1 "alpha"
press "SAVE"
draw 0.9 0.9
press "Play a New Game"
press "Start the Scrimmage"
press "EXIT"
press "Exit Without Saving"
press "QUIT"
)");
    ASSERT_TRUE(s.quit) << s.all();
    const std::string second = s.file("new game/game.txt"), secondDraws = s.file("new game/rNumbers.txt");
    ASSERT_EQ(second.find("End Play #"), std::string::npos);  // not alpha's game
    {
        StopAfterFirstMove stop;
        Seam seam(&stop);
        std::string problem;
        EXPECT_THROW(runArchiveOperation(saveSteps("alpha"), problem), Stopped);
    }
    ASSERT_TRUE(fs::exists(s.dir.path() / ARCHIVE_JOURNAL));

    // Started with "archived games/" unwritable: the save cannot be finished, and neither a
    // new game nor an extension of alpha may write over the second game.
    {
        ArchiveFolderUnwritable unwritable;
        Seam seam(&unwritable);
        s.run("autook on\npress \"Play a New Game\"\n" + REPLAY_FIRST + R"(
press "Extend the Game"
press "QUIT"
)");
    }
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(shown(s, R"(window " Archive Not Repaired" | "A save that was stopped half way could not be finished yet." | "The game it saves is still in "new game/", and a new game would be")"))
        << s.all();
    int refused = 0;
    for (const auto& l : s.transcript())
        refused += l.rfind("window \" Archive Not Repaired\" | \"A save that was", 0) == 0;
    EXPECT_EQ(refused, 2) << s.all();  // the new game and the extension
    EXPECT_EQ(s.file("new game/game.txt"), second);
    EXPECT_EQ(s.file("new game/rNumbers.txt"), secondDraws);

    // Writable again: the next start finishes the save, and alpha is the game it saved.
    s.run("autook on\npress \"QUIT\"\n");
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_FALSE(fs::exists(s.dir.path() / ARCHIVE_JOURNAL));
    EXPECT_EQ(listArchivedGames(), std::vector<std::string>{"alpha"});
    EXPECT_EQ(s.file("archived games/alpha_game.txt"), second);
    EXPECT_EQ(s.file("archived games/alpha_rNumbers.txt"), secondDraws);
}

// ---- settings no game can be played with ------------------------------------------------------------

TEST(NothingLost, SquareLimitsNoGameCanBePlayedWithStartNoGameUntilSettingsCorrectsThem) {
    struct Case {
        std::string minimum, maximum;  // as "settings.txt" holds them, edited by hand
        std::string why;
        std::string recorded;  // the header of the game started after Settings
    };
    const std::vector<Case> cases = {
        {"50", " 2", "the minimum is above the maximum.", "minimum squares  2\nmaximum squares  2\n"},
        {" 0", " 0", "with a maximum of 0 no man could ever move.",
         "minimum squares  0\nmaximum squares  1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum + "/" + c.maximum);
        Scenario s;
        writeFile(s.dir.path() / "settings.txt",
                  "Minimum Squares   " + c.minimum + "\nMaximum Squares   " + c.maximum +
                      "\nReplay Speed    fast    \nMute Sound         F\n");
        s.run(R"(
autook on
press "Play a New Game"
press "Settings"
press "OK"
press "OK"
draw 0.9 0.9
press "Play a New Game"
press "Start the Scrimmage"
press "EXIT"
press "Exit Without Saving"
press "QUIT"
)");
        ASSERT_TRUE(s.quit) << s.all();
        EXPECT_TRUE(shown(s, "window \" Squares per Turn\" | \"The limits on squares per turn in \"settings.txt\" are " +
                                 std::to_string(std::stoi(c.minimum)) + " to " +
                                 std::to_string(std::stoi(c.maximum)) + ":\" | \"" + c.why +
                                 "\" | \"Correct them in Settings; no game starts until then.\""))
            << s.all();
        // The game started after Settings records the limits the window corrected.
        EXPECT_EQ(s.file("new game/rNumbers.txt").rfind(c.recorded, 0), 0u)
            << s.file("new game/rNumbers.txt");
    }
}

// ---- extension -------------------------------------------------------------------------------------

TEST(NothingLost, ExtensionDropsTheExitLineWhateverBlankLinesFollowIt) {
    for (const std::string tail : {"", "\n", "\n\n\n", "   \n\n"}) {
        SCOPED_TRACE("blank lines after the exit: \"" + tail + "\"");
        Scenario s;
        s.run(ONE_PLAY_THEN_EXIT + "field 1 \"ext\"\npress \"SAVE\"\n");
        const fs::path rec = s.dir.path() / "archived games/ext_game.txt";
        writeFile(rec, readFile(rec) + tail);
        s.run("autook on\n" + REPLAY_FIRST + R"(
press "Extend the Game"
press "Q"
press "EXIT"
press "SAVE"
press "Yes"
)" + REPLAY_FIRST + "press \"Exit\"\npress \"QUIT\"\n", true);
        ASSERT_TRUE(s.quit) << s.all();
        const std::string after = s.file("archived games/ext_game.txt");
        // One exit, the last line; the old one and the blank lines are gone.
        EXPECT_EQ(count(after, "exitPlay"), 1) << after;
        EXPECT_EQ(after.substr(after.size() - 14), "exitPlay    T\n");
        EXPECT_EQ(after.find("\n\n"), std::string::npos);
        EXPECT_NE(after.find("setOffense  F\nrunPlay     T\nplayCalled  T\nmanWithBall  8\n"),
                  std::string::npos)
            << after;
        EXPECT_FALSE(shown(s, "window \" Replay Out Of Step\"")) << s.all();
        EXPECT_FALSE(shown(s, "window \" Replay Stopped\"")) << s.all();
    }
}

TEST(NothingLost, AnExtensionOnAFullDiskSaysSoAndLeavesTheArchivedGameAsItWas) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Scenario s;
    s.run(ONE_PLAY_THEN_EXIT + "field 1 \"ext\"\npress \"SAVE\"\n");
    std::string before;
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
        before += s.file("archived games/ext" + std::string(suffix));
    fs::create_symlink("/dev/full", s.dir.path() / "new game/rNumbers.txt.tmp");
    s.run("autook on\n" + REPLAY_FIRST + "press \"Extend the Game\"\npress \"QUIT\"\n", true);
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_TRUE(shown(s, R"(window " Game Not Extended" | "The game's files could not be copied into "new game/"." | "The archived game is unchanged.")"))
        << s.all();
    std::string after;
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
        after += s.file("archived games/ext" + std::string(suffix));
    EXPECT_EQ(after, before);
    EXPECT_EQ(listArchivedGames().size(), 1u);
}

// ---- the play number after an instant replay that never ran ----------------------------------------

TEST(NothingLost, ArchivedGamesWithAnInstantReplayPressedBeforeTheWinningPlayReplayToTheirLivePlay) {
    // Both games were played live with "Instant Replay" pressed on a "Dead Ball" bar, and then
    // ended with a touchdown; live play ended at play 13 and 5, which the files record.
    struct Case {
        std::string name;
        int plays;
    };
    for (const Case& c : {Case{"g107469", 13}, Case{"g200537", 5}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        fs::create_directories("archived games");
        const fs::path from =
            fs::path(TURFCLASH_SOURCE_DIR) / "tests/scenarios/fixtures/play-number-after-instant-replay";
        for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
            fs::copy_file(from / (c.name + suffix), fs::path("archived games") / (c.name + suffix));
        headless::HeadlessPlatform platform;
        platform.keepTranscript = true;
        selfplay::SnapshotLog log;
        ASSERT_TRUE(selfplay::replayArchivedGame(platform, c.name, 1000, 1000));
        const auto replayed = log.replayed();
        ASSERT_FALSE(replayed.empty());
        EXPECT_EQ(replayed.back().playNumber, c.plays);
        EXPECT_EQ(GLOBAL.playNumber, c.plays);
        for (const auto& l : platform.transcript)
            EXPECT_EQ(l.rfind("window \" Replay", 0), std::string::npos) << l;
    }
}

TEST(NothingLost, AnEndPlayLineWithADamagedNumberIsPassedOverAndTheReplayGoesOn) {
    TempDir dir;
    fs::create_directories("archived games");
    const fs::path from =
        fs::path(TURFCLASH_SOURCE_DIR) / "tests/scenarios/fixtures/play-number-after-instant-replay";
    for (const char* suffix : {"_rNumbers.txt", "_boxScore.txt"})
        fs::copy_file(from / ("g200537" + std::string(suffix)),
                      fs::path("archived games") / ("g200537" + std::string(suffix)));
    std::string rec = readFile(from / "g200537_game.txt");
    const std::size_t at = rec.find("End Play #    2\n");
    ASSERT_NE(at, std::string::npos);
    rec.replace(at, 16, "End Play #    ?\n");
    writeFile("archived games/g200537_game.txt", rec);
    headless::HeadlessPlatform platform;
    selfplay::SnapshotLog log;
    ASSERT_TRUE(selfplay::replayArchivedGame(platform, "g200537", 1000, 1000));
    ASSERT_FALSE(log.replayed().empty());
    EXPECT_EQ(log.replayed().back().playNumber, 5);
}

// ---- names -------------------------------------------------------------------------------------------

TEST(NothingLost, NamesAreCutOnCharactersAndARenameTooLongIsRefused) {
    const std::string e = "\xC3\xA9";
    std::string e40;
    for (int i = 0; i < 40; ++i) e40 += e;
    const std::string a39(39, 'a');
    Scenario s;
    s.run(OPENING + "press \"EXIT\"\nfield 1 \"" + a39 + e + "\"\npress \"SAVE\"\n" + OPENING +
          "press \"EXIT\"\nfield 1 \"" + e40 + e + "\"\npress \"SAVE\"\n" + R"(
press "Archived Games"
select 1
press "Rename"
field 1 ")" + a39 + e + e + R"("
press "Apply New Name"
press "Exit"
press "QUIT"
)");
    ASSERT_TRUE(s.quit) << s.all();
    const auto names = listArchivedGames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], a39 + e);
    EXPECT_EQ(names[1], e40);
    for (const auto& n : names) EXPECT_TRUE(validUtf8(n)) << n;
    EXPECT_TRUE(shown(s, R"(window " Name Not Changed" | "The new name is longer than 40 characters." | "The game keeps the name ")"))
        << s.all();
}

// ---- damaged archives ----------------------------------------------------------------------------------

TEST(NothingLost, ADamagedArchiveSaysItsReplayIsOutOfStepAndIsLeftUntouched) {
    struct Case {
        std::string what;
        std::string file;  // the damaged file's suffix
        std::function<std::string(const std::string&)> damage;
        std::string said;
    };
    const std::vector<Case> cases = {
        {"draws added at the end", "_rNumbers.txt",
         [](const std::string& t) { return t + " 0.500000000000\n 0.250000000000\n"; },
         "archived games/ext_rNumbers.txt: 2 draws were left unread"},
        {"the exit line cut off", "_game.txt",
         [](const std::string& t) { return t.substr(0, t.rfind("exitPlay")); },
         "archived games/ext_game.txt ends in the middle of a play."},
        {"lines after the exit", "_game.txt",
         [](const std::string& t) { return t + "offReady    T\nsetOffense  F\n"; },
         "archived games/ext_game.txt: the game ended at line"},
        {"a box score of another game", "_boxScore.txt",
         [](const std::string& t) {
             std::string b = t;
             b.replace(b.find("Plays = 1"), 9, "Plays = 0");
             return b;
         },
         "the box score counts 0 plays, the record 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenario s;
        s.run(ONE_PLAY_THEN_EXIT + "field 1 \"ext\"\npress \"SAVE\"\n");
        const fs::path damaged = s.dir.path() / ("archived games/ext" + c.file);
        const std::string text = c.damage(readFile(damaged));
        writeFile(damaged, text);
        const std::string before = s.file("archived games/ext_game.txt") +
                                   s.file("archived games/ext_rNumbers.txt") +
                                   s.file("archived games/ext_boxScore.txt");
        s.run("autook on\n" + REPLAY_FIRST + "press \"QUIT\"\n", true);
        ASSERT_TRUE(s.quit) << s.all();
        EXPECT_TRUE(shown(s, "window \" Replay Out Of Step\" | \"The replay of the game \"ext\" is out of step at play 2:\" | \"" + c.said))
            << s.all();
        EXPECT_EQ(s.file("archived games/ext_game.txt") + s.file("archived games/ext_rNumbers.txt") +
                      s.file("archived games/ext_boxScore.txt"),
                  before);
    }
}

}  // namespace
}  // namespace tc::test
