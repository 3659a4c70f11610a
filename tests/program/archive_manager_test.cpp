/*
 * Drives the archive list, its rename, delete, box score and replay windows, and the replay
 * preparation without a screen. A test writes small game files into the archive folder, queues
 * selections, key presses, typed text and button presses on the platform, and then calls GETGAME,
 * prepareReplay or a lower function, which uses up that queue. Results are read from three places:
 * the files left on disk, the fields of GLOBAL, and the windows recorded as transcript lines and
 * as copied descriptions. The queue has to be filled before the call and has to match the windows
 * that will open, in their order. GLOBAL, the kept list selection and the two open game files are
 * shared state, so the fixture resets or closes them around each test.
 */
#include "program/archive_manager.h"
#include "program/playbyplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "display/boxscore_window.h"
#include "program/archive_commands.h"
#include "records/boxscore.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/match_file.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// A headless platform that also keeps each window description as it was shown (the list box's
// rows and selection copied, since they live only while the window is up).
struct Seen {
    // The copied window still holds the list box's original row and selection pointers. After the
    // window has closed, read the two fields below instead of following those pointers.
    Window window;
    std::vector<std::string> rows;
    // Rows count from 1; 0 stands for no selection and is also what a window without a list box
    // records.
    int selection = 0;
};

class CapturingPlatform : public headless::HeadlessPlatform {
public:
    // The copy is taken before the base class runs the window, so it holds the rows and selection
    // as the window opened, not as the queued input left them.
    void showModal(const Window& window) override {
        Seen s{window, {}, 0};
        for (const Item& item : window.items) {
            if (item.kind == Item::Kind::ListBox) {
                if (item.rows) s.rows = *item.rows;
                if (item.selection) s.selection = *item.selection;
            }
        }
        seen.push_back(std::move(s));
        HeadlessPlatform::showModal(window);
    }
    // In order of showing. Adding a window may move the elements, so a pointer into this vector
    // holds only until the next window opens.
    std::vector<Seen> seen;
};

// ---- small archived games, written directly ------------------------------------------------

std::string endPlay(int n) { return recordLine("End Play #", rightInt(n, 3)); }

// Touchdown and Safety make gameLines close the record with a score line; Exit leaves the game
// unfinished, with no score line.
enum class Ending { Touchdown, Safety, Exit };

// A record of `plays` completed plays (a lineup click and its end line each), ended as given.
std::vector<std::string> gameLines(int plays, Ending ending) {
    // Seven lines per play, then two for an Exit or three for a scored game: 9 plays and a
    // touchdown make 9 * 7 + 3 = 66 lines.
    std::vector<std::string> r;
    for (int p = 1; p <= plays; ++p) {
        for (const char* line : {"mFlag       1", "jclick         5", "iclick         8",
                                 "rightClick  F", "offReady    T", "setOffense  F"})
            r.push_back(line);
        r.push_back(endPlay(p));
    }
    if (ending == Ending::Exit) {
        // These two lines put the last End Play line third from the end, which the damaged-record
        // tests rely on when they overwrite the element at size - 3.
        r.push_back("offReady    T");
        r.push_back("exitPlay    T");
    } else {
        r.push_back("exitPlay    T");
        // The last play's number is written a second time after the exit. A 9-play game thus has
        // ten End Play lines but must still be reported as 9 plays.
        r.push_back(endPlay(plays));
        // The result is right-justified to nine characters, so a safety is stored as three blanks
        // and the word, the same form the tests expect in recordedResult.
        r.push_back(recordLine("Score",
                               rightText(ending == Ending::Touchdown ? "touchdown" : "safety", 9)));
    }
    return r;
}

// The numbers take two columns, so a limit of 3 gives "minimum squares  3" with two blanks.
// Leaving out the marker line gives the two-line header of an earlier draw log.
std::vector<std::string> header(int minimum, int maximum, bool marker) {
    std::vector<std::string> h = {"minimum squares " + rightInt(minimum, 2),
                                  "maximum squares " + rightInt(maximum, 2)};
    if (marker) h.push_back("new_dieRoll_tackle");
    return h;
}

// An empty head gives a log that starts directly with draws. The default four draws are 0.125,
// 0.25, 0.375 and 0.5.
std::vector<std::string> drawLines(std::vector<std::string> head, int draws = 4) {
    for (int i = 0; i < draws; ++i) head.push_back(drawLine(0.125 * (i + 1)));
    return head;
}

// The last line gets a newline too, and an empty list gives an empty file. Tests for a file cut in
// mid-line therefore add the broken text themselves.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// A box score whose line 2 tells the games apart ("Number of Plays" = plays).
std::vector<std::string> boxLines(int plays) {
    // boxScoreLines takes its figures from GLOBAL, so the whole state is saved, altered for the
    // call and put back. Without the restore, archiving a game would disturb the settings a test
    // has already made.
    Global saved = GLOBAL;
    // All plays are counted as runs of one side, so the total equals the argument, and a match's
    // runs can be checked as a plain sum.
    GLOBAL.runs = {plays, 0};
    GLOBAL.redStartsOnOffense = true;
    GLOBAL.redDefendsWest = true;
    std::vector<std::string> lines = boxScoreLines();
    GLOBAL = saved;
    return lines;
}

// The suffix brings its own separator: "_game.txt" for the game's own files, but a leading blank
// for files saved beside it, as in "b drive chart.png".
std::string archived(const std::string& name, const std::string& suffix) {
    return ARCHIVE_DIR + "/" + name + suffix;
}

// Without a box argument no box score file is written, which is how the tests make a game that
// lacks one.
void archiveGame(const std::string& name, const std::vector<std::string>& record,
                 const std::vector<std::string>& draws,
                 const std::optional<std::vector<std::string>>& box = std::nullopt) {
    writeFile(archived(name, "_game.txt"), joined(record));
    writeFile(archived(name, "_rNumbers.txt"), joined(draws));
    if (box) writeFile(archived(name, "_boxScore.txt"), joined(*box));
}

// The record has nine plays whatever boxPlays is. Giving games different box figures lets a test
// tell from the box score window which row was really opened.
void archiveFinishedGame(const std::string& name, int boxPlays = 9) {
    archiveGame(name, gameLines(9, Ending::Touchdown), drawLines(header(3, 6, true)),
                boxLines(boxPlays));
}

// Every file of the archive with its content.
std::map<std::string, std::string> archiveContents() {
    // Keyed by file name, so two snapshots compare equal whatever order the directory is read in,
    // and an added, lost or altered file shows as a difference.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(ARCHIVE_DIR))
        files[e.path().filename().string()] = readFile(e.path());
    return files;
}

// Gives each test its own folder and a fresh game, and puts the capturing platform in place of the
// usual one for the test's duration. The helpers search what that platform recorded.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // freshGame hands back the platform that TearDown must reinstall, so its address is kept
        // before p takes over.
        original = &test::freshGame();
        setPlatform(&p);
        // The selected row outlives a visit to the archive window, so a row left by an earlier
        // test would otherwise count as this test's selection.
        archiveSelection() = 0;
        fs::create_directories(ARCHIVE_DIR);
    }
    void TearDown() override {
        // A successful replay preparation leaves both files open. They are closed here because
        // TearDown runs before the fixture's members, the temporary folder among them, are
        // destroyed.
        drawLog().close();
        gameRecord().close();
        archiveSelection() = 0;
        // p is destroyed with the fixture, so the program must stop pointing to it first.
        setPlatform(original);
    }

    // Transcript lines of the windows with this caption.
    std::vector<std::string> windows(const std::string& caption) const {
        // The closing quote belongs to the prefix. Without it, a search for " Box Score" would
        // also find the match window " Box Score: Friday".
        const std::string prefix = "window \"" + caption + "\" ";
        std::vector<std::string> out;
        for (const std::string& line : p.transcript)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
    // Searches backwards, so a window shown several times gives its latest state. The result is
    // null if the caption was not shown, and it points into p.seen, so it must not be kept across
    // another call that opens windows.
    const Seen* lastSeen(const std::string& caption) const {
        for (auto it = p.seen.rbegin(); it != p.seen.rend(); ++it)
            if (it->window.caption == caption) return &*it;
        return nullptr;
    }

    TempDir dir;
    CapturingPlatform p;
    headless::HeadlessPlatform* original = nullptr;
};

// The leading blank is part of the caption, and the searches compare captions exactly.
const std::string ARCHIVE_CAPTION = " Select Game from Archive List";

// The pointers refer to the items of the window passed in, so that window must outlive the result.
std::vector<const Item*> buttonsOf(const Window& w) {
    std::vector<const Item*> out;
    for (const Item& i : w.items)
        if (i.kind == Item::Kind::Button) out.push_back(&i);
    return out;
}

// ---- the archive window ---------------------------------------------------------------------

TEST_F(ArchiveTest, ListsEveryArchivedGameWithoutACap) {
    // Names run from g000 to g204. The zero padding makes alphabetical order equal numeric order,
    // so row n is game n - 1.
    for (int i = 0; i < 205; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "g%03d", i);
        writeFile(archived(name, "_game.txt"), "exitPlay    T\n");
    }
    // The last game alone gets a box score. If the list stopped short or the row were mapped
    // wrongly, the figure 77 could not appear.
    writeFile(archived("g204", "_boxScore.txt"), joined(boxLines(77)));
    p.select(205);
    p.press("Box Score");
    p.press("Return");
    p.press("Exit");

    // GETGAME returns false when the user leaves without choosing a replay, and true when a game
    // is ready to be replayed.
    EXPECT_FALSE(GETGAME());
    const Seen* shown = lastSeen(ARCHIVE_CAPTION);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->rows.size(), 205u);
    EXPECT_EQ(shown->rows.front(), " g000");
    EXPECT_EQ(shown->rows.back(), " g204");
    // The row chosen far down the list is the game whose box score is shown.
    ASSERT_EQ(windows(" Box Score").size(), 1u);
    EXPECT_NE(windows(" Box Score")[0].find("\" Number of Plays =77\""), std::string::npos);
}

TEST_F(ArchiveTest, ArchiveWindowLayoutAndExit) {
    archiveFinishedGame("a");
    GLOBAL.replayMode = true;  // the title window's choice
    // Leaving by Exit must clear both this older name and the replay mode set above, so both start
    // out set to show the change.
    GLOBAL.gameName = fixedText("earlier", 40);
    p.press("Exit");

    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(rtrim(GLOBAL.gameName), "");
    EXPECT_FALSE(GLOBAL.replayMode);
    EXPECT_FALSE(GLOBAL.noReplayPressed);
    ASSERT_EQ(windows(ARCHIVE_CAPTION).size(), 1u);
    EXPECT_EQ(
        windows(ARCHIVE_CAPTION)[0],
        "window \" Select Game from Archive List\" buttons \"Delete\" \"Rename\" \"Box Score\" "
        "\"Play-by-Play\" \"Replay\" \"Exit\"");

    const Seen* shown = lastSeen(ARCHIVE_CAPTION);
    ASSERT_NE(shown, nullptr);
    const Global& g = GLOBAL;
    EXPECT_EQ(shown->window.width, 490);
    EXPECT_EQ(shown->window.height, 364);
    EXPECT_EQ(shown->window.background, g.colourZoneShade);
    std::vector<const Item*> b = buttonsOf(shown->window);
    ASSERT_EQ(b.size(), 6u);
    const std::vector<std::pair<std::string, std::optional<Rgb>>> expected = {
        {"Delete", g.colourBrightRed},
        {"Rename", g.colourFirstDownLine},
        {"Box Score", g.colourGrass},
        {"Play-by-Play", g.colourGrass},  // beside the box score: the game told play by play
        {"Replay", std::nullopt},
        {"Exit", g.colourZoneShade}};
    for (std::size_t i = 0; i < b.size(); ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(b[i]->text, expected[i].first);
        // An empty optional means the button carries no colour of its own, which is the case for
        // Replay.
        EXPECT_EQ(b[i]->hasColour, expected[i].second.has_value());
        if (expected[i].second) {
            EXPECT_EQ(b[i]->colour, *expected[i].second);
        }
    }
    for (const Item& i : shown->window.items) {
        if (i.kind != Item::Kind::ListBox) continue;
        // 45 by 14 is the list's size while no match row needs more width.
        EXPECT_EQ(i.width, 45);
        EXPECT_EQ(i.height, 14);
    }
    EXPECT_EQ(shown->rows, std::vector<std::string>{" a"});
}

TEST_F(ArchiveTest, SelectionIsKeptFromOneVisitToTheNext) {
    // The box scores differ (11, 22, 33), so the figure shown on the second visit proves which row
    // was kept.
    archiveFinishedGame("a", 11);
    archiveFinishedGame("b", 22);
    archiveFinishedGame("c", 33);
    p.select(2);
    p.press("Exit");
    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(archiveSelection(), 2);

    p.press("Box Score");  // nothing selected this time: the kept row counts
    p.press("Return");
    p.press("Exit");
    EXPECT_FALSE(GETGAME());
    ASSERT_EQ(windows(" Box Score").size(), 1u);
    EXPECT_NE(windows(" Box Score")[0].find("\" Number of Plays =22\""), std::string::npos);
    // The platform copied this as the window opened, so the kept row was already marked in the
    // list before any input arrived.
    EXPECT_EQ(lastSeen(ARCHIVE_CAPTION)->selection, 2);
}

// What the archive window and the Box Score window save beside an archived game.
const char* const SAVED_BESIDE[2] = {" play-by-play.txt", " drive chart.png"};

void saveBeside(const std::string& name) {
    // Each file's text contains the name it was first saved under. After a rename, the content
    // therefore still shows which game it came from.
    for (const char* suffix : SAVED_BESIDE) writeFile(archived(name, suffix), name + suffix + "\n");
}

TEST_F(ArchiveTest, DeleteErasesEveryFileOfTheGameAndKeepsTheRowNumber) {
    archiveFinishedGame("a", 11);
    archiveFinishedGame("b", 22);
    archiveFinishedGame("c", 33);
    for (const char* name : {"a", "b", "c"}) saveBeside(name);
    // Taken after all files are written and before the delete, so the expected archive is this
    // snapshot less the five files of "b", and any change to "a" or "c" fails the comparison.
    const auto before = archiveContents();
    p.select(2);
    p.press("Delete");
    p.press("Box Score");  // row 2 is now "c"
    p.press("Return");
    p.press("Exit");

    EXPECT_FALSE(GETGAME());
    auto expected = before;
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt", SAVED_BESIDE[0],
                               SAVED_BESIDE[1]})
        expected.erase(std::string("b") + suffix);
    EXPECT_EQ(archiveContents(), expected);
    EXPECT_EQ(lastSeen(ARCHIVE_CAPTION)->rows, (std::vector<std::string>{" a", " c"}));
    EXPECT_NE(windows(" Box Score")[0].find("\" Number of Plays =33\""), std::string::npos);
}

TEST_F(ArchiveTest, ADeleteThatLeavesFilesBehindSaysWhich) {
    // The game record goes, so the game is no longer listed; its draw log and saved chart
    // would not go.
    struct Unremovable : ArchiveFiles {
        // Refuses two of the five files of "b" with a reason and passes the other paths on, so the
        // rest of the deletion really happens.
        bool remove(const std::string& path, std::string& why) override {
            if (path == archived("b", "_rNumbers.txt") || path == archived("b", SAVED_BESIDE[1]))
                return why = "Permission denied", false;
            return ArchiveFiles::remove(path, why);
        }
    } files;
    // Installs the replacement for this scope and goes back to the default in the destructor, also
    // when a failed ASSERT returns early. It is declared after files so that it is destroyed
    // first, while files still exists.
    struct Seam {
        explicit Seam(ArchiveFiles* f) { setArchiveFiles(f); }
        ~Seam() { setArchiveFiles(nullptr); }
    } seam(&files);
    archiveFinishedGame("a");
    archiveFinishedGame("b");
    saveBeside("b");
    p.select(2);
    p.press("Delete");
    // Closes the report on the remaining files. The list then opens again, and Exit leaves it.
    p.press("OK");
    p.press("Exit");
    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(lastSeen(ARCHIVE_CAPTION)->rows, (std::vector<std::string>{" a"}));
    const std::vector<std::string> said = windows(" Files Left Behind");
    ASSERT_EQ(said.size(), 1u) << p.transcript.back();
    EXPECT_EQ(said[0],
              "window \" Files Left Behind\" | \"The game \"b\" was deleted, but not all of its "
              "files:\" | \"These files could not be removed: \"archived games/b_rNumbers.txt\" "
              "(Permission denied), \"archived games/b drive chart.png\" (Permission denied).\" | "
              "\"Remove them by hand.\" buttons \"OK\"");
}

TEST_F(ArchiveTest, DeleteOfAGameWithoutBoxScorePassesOverTheMissingFile) {
    archiveGame("a", gameLines(2, Ending::Exit), drawLines(header(3, 6, true)));
    p.select(1);
    p.press("Delete");
    p.press("Exit");
    EXPECT_FALSE(GETGAME());
    // No OK was queued: a game without a box score is deleted with no message about the missing
    // file.
    EXPECT_TRUE(archiveContents().empty());
}

TEST_F(ArchiveTest, DeletingTheLastSelectedGameLeavesNoSelection) {
    archiveFinishedGame("a");
    archiveFinishedGame("b");
    p.select(2);
    // With two games, deleting row 2 leaves a list of one row, so the kept number no longer names
    // a game. When a later game moves up into the row, as in the test above, the selection stays
    // usable.
    p.press("Delete");
    p.press("Replay");
    // Answering No to the warning leaves the archive, so no Exit is queued.
    p.press("No");

    EXPECT_FALSE(GETGAME());
    ASSERT_EQ(windows(" Warning").size(), 1u);
    EXPECT_EQ(windows(" Warning")[0],
              "window \" Warning\" | \"No game is selected. Do you\" | \"want to select a game?\" "
              "buttons \"Yes\" \"No\"");
    EXPECT_FALSE(fs::exists(archived("b", "_game.txt")));
    // The selection must not slip back to the remaining row, or the next action would fall on a
    // game the user did not pick.
    EXPECT_TRUE(fs::exists(archived("a", "_game.txt")));
    EXPECT_EQ(rtrim(GLOBAL.gameName), "");
}

TEST_F(ArchiveTest, NoSelectionWarningYesThenReplayDeletesNothing) {
    archiveFinishedGame("a");
    const auto before = archiveContents();
    // After Yes the list opens again, and the pending delete must have been dropped. If it
    // survived, selecting row 1 would erase "a" instead of waiting for the next button.
    p.press("Delete");  // nothing selected
    p.press("Yes");
    p.select(1);
    p.press("Replay");
    // This is the button of the Replay Options window; "Replay" in mixed case belongs to the
    // archive list.
    p.press("REPLAY");

    EXPECT_TRUE(GETGAME());
    EXPECT_EQ(archiveContents(), before);
    // gameName is a field of 40 characters padded with blanks, so tests either pad the expected
    // name or trim the stored one.
    EXPECT_EQ(GLOBAL.gameName, fixedText("a", 40));
    EXPECT_TRUE(GLOBAL.replayMode);
    EXPECT_FALSE(GLOBAL.yesPressed);
    EXPECT_FALSE(GLOBAL.deleteRequested);
    EXPECT_TRUE(gameRecord().isOpen());
    EXPECT_TRUE(drawLog().isOpen());
}

TEST_F(ArchiveTest, EmptyArchiveLeadsEveryActionToTheWarning) {
    for (const char* action : {"Delete", "Rename", "Box Score", "Replay"}) {
        SCOPED_TRACE(action);
        p.transcript.clear();
        p.press(action);
        p.press("No");
        EXPECT_FALSE(GETGAME());
        EXPECT_EQ(windows(" Warning").size(), 1u);
        // A request left set after the warning would be carried out on the next visit, as soon as
        // a game was selected.
        EXPECT_FALSE(GLOBAL.deleteRequested || GLOBAL.renameRequested || GLOBAL.boxScoreRequested);
    }
}

// ---- matches --------------------------------------------------------------------------------

// A match whose games are archived, each with a box score of its own number of plays.
MatchRecord archiveMatch(const std::string& name, const std::vector<std::pair<int, int>>& winnerAndPlays,
                         int length = 3) {
    // Each pair is the winner, 1 for RED or 2 for YELLOW, and the play count for that game's box
    // score. {1, 9}, {2, 11}, {1, 13} gives a match that RED wins 2 to 1, with 33 runs in all.
    MatchRecord m;
    m.name = name;
    m.length = length;
    for (std::size_t i = 0; i < winnerAndPlays.size(); ++i) {
        // Games are numbered from 1 while the index starts at 0.
        const std::string game = matchGameName(name, static_cast<int>(i) + 1);
        archiveFinishedGame(game, winnerAndPlays[i].second);
        m.games.push_back({game, winnerAndPlays[i].first, "touchdown"});
    }
    std::string why;
    // A failed write is reported as a test failure here, but the helper still returns the record.
    EXPECT_TRUE(writeMatch(m, why)) << why;
    return m;
}

std::string game(const std::string& match, int n) { return matchGameName(match, n); }

TEST_F(ArchiveTest, MatchesAreListedWithTheirGamesUnderThemAndOtherGamesAsBefore) {
    archiveFinishedGame("Alpha");
    archiveMatch("Friday match", {{1, 9}, {2, 11}, {1, 13}});
    archiveMatch("Open one", {{2, 5}}, 5);
    archiveMatch("Level", {{1, 5}, {2, 6}});
    archiveMatch("Not started", {});
    archiveFinishedGame("zed");
    // A game named like a match's but not in its file (a stop before the match was written)
    // is listed as any game until the next start counts it.
    archiveFinishedGame(game("Open one", 2));
    p.press("Exit");
    EXPECT_FALSE(GETGAME());

    const Seen* shown = lastSeen(ARCHIVE_CAPTION);
    ASSERT_NE(shown, nullptr);
    // Matches and single games start with one blank, and games under a match with four. A decided
    // match shows its score without YELLOW and a plain game count; an undecided one names both
    // sides and adds "so far".
    const std::vector<std::string> expected = {
        " Alpha",
        " Friday match  (RED 2 \u2013 1, 3 games)",
        "    " + game("Friday match", 1),
        "    " + game("Friday match", 2),
        "    " + game("Friday match", 3),
        " Level  (RED 1 \u2013 1 YELLOW, 2 games so far)",
        "    " + game("Level", 1),
        "    " + game("Level", 2),
        " Not started  (RED 0 \u2013 0 YELLOW, 0 games so far)",
        " Open one  (RED 0 \u2013 1 YELLOW, 1 game so far)",
        "    " + game("Open one", 1),
        " " + game("Open one", 2),
        " zed"};
    EXPECT_EQ(shown->rows, expected);
    // The list box is as wide as its widest row.
    for (const Item& i : shown->window.items)
        if (i.kind == Item::Kind::ListBox) {
            // Row 8, " Not started ...", is the widest here at 48 characters. nameLength counts
            // characters, so the dash counts once although it takes three bytes in UTF-8.
            EXPECT_EQ(i.width, static_cast<int>(nameLength(expected[8])));
        }
}

// Only a match's row widens the list box: as far as the widest row a match can make (a
// 31-character name, a long score), which keeps the window within a 1366 x 768 screen. Game
// rows, indented, stay within 45 characters; a game's long name scrolls, as before.
TEST_F(ArchiveTest, OnlyAMatchRowWidensTheList) {
    auto listWidth = [&] {
        const Seen* shown = lastSeen(ARCHIVE_CAPTION);
        EXPECT_NE(shown, nullptr);
        for (const Item& i : shown->window.items)
            if (i.kind == Item::Kind::ListBox) return i.width;
        return -1;
    };
    // A 60-character name makes a row of 61, yet the width stays 45, as the next check shows: a
    // single game's row does not widen the list.
    archiveFinishedGame(std::string(60, 'n'));
    p.press("Exit");
    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(listWidth(), 45);

    const std::string longest(31, 'W');
    ASSERT_TRUE(safeMatchName(longest));
    // Six games at 3 to 3 in a match of seven keep it undecided, which gives the longer form of
    // the row with YELLOW and "so far".
    archiveMatch(longest, {{1, 1}, {2, 1}, {1, 1}, {2, 1}, {1, 1}, {2, 1}}, 7);
    p.press("Exit");
    EXPECT_FALSE(GETGAME());
    const Seen* shown = lastSeen(ARCHIVE_CAPTION);
    ASSERT_EQ(shown->rows.size(), 8u);
    EXPECT_EQ(shown->rows[0], " " + longest + "  (RED 3 \u2013 3 YELLOW, 6 games so far)");
    // Rows 1 to 6 are the match's games. Row 7 is the 60-character game from above, which is
    // longer than 45 and so left out.
    for (std::size_t r = 1; r < 7; ++r) EXPECT_LE(nameLength(shown->rows[r]), 45u);
    EXPECT_EQ(listWidth(), static_cast<int>(nameLength(shown->rows[0])));
    // One blank, 31 letters, two blanks and 34 characters of score text add up to 68.
    EXPECT_EQ(listWidth(), 68);  // about 570 pixels of the list's face
}

// A game of a match is chosen as any game: its own box score, its replay, its deletion and
// rename (after which it is no longer under the match, whose file still names it).
TEST_F(ArchiveTest, AGameOfAMatchIsChosenAsAnyGame) {
    archiveFinishedGame("Alpha");
    archiveMatch("Friday", {{1, 9}, {2, 11}, {1, 13}});
    // Kept from before the rename, so that the end of the test can show that the new name is the
    // sole change in the file.
    const std::string matchFile = readFile(matchPath("Friday"));
    p.select(4);  // Friday — game 2
    p.press("Box Score");
    p.press("Return");
    p.select(3);
    p.press("Rename");
    p.typeField(1, "Kept apart");
    // The match file is updated with the new name, so the game keeps its place under the match and
    // the row numbers below it do not shift.
    p.press("Apply New Name");
    // Alpha, Friday, Kept apart (its game 1, renamed), its games 2 and 3
    p.select(5);
    // Row 5 is game 3. Deleting it removes its row but leaves the match file as it was, so the
    // match row goes on saying 3 games with two listed.
    p.press("Delete");
    p.select(4);
    p.press("Replay");
    p.press("REPLAY");

    EXPECT_TRUE(GETGAME());
    ASSERT_EQ(windows(" Box Score").size(), 1u);
    EXPECT_NE(windows(" Box Score")[0].find("\" Number of Plays =11\""), std::string::npos);
    EXPECT_EQ(rtrim(GLOBAL.gameName), game("Friday", 2));
    EXPECT_EQ(gameRecord().path(), archived(game("Friday", 2), "_game.txt"));
    EXPECT_TRUE(fs::exists(archived("Kept apart", "_game.txt")));
    EXPECT_FALSE(fs::exists(archived(game("Friday", 1), "_game.txt")));
    EXPECT_FALSE(fs::exists(archived(game("Friday", 3), "_game.txt")));
    // The renamed game is still the match's first, under its new name; nothing else changed.
    std::string renamed = matchFile;
    const std::string first = game("Friday", 1);
    // Replaces the first occurrence of the old name in the saved text, then expects the file on
    // disk to match it to the byte.
    renamed.replace(renamed.find(first), first.size(), "Kept apart");
    EXPECT_EQ(readFile(matchPath("Friday")), renamed);
    EXPECT_EQ(lastSeen(ARCHIVE_CAPTION)->rows,
              (std::vector<std::string>{" Alpha", " Friday  (RED 2 \u2013 1, 3 games)", "    Kept apart",
                                        "    " + game("Friday", 2)}));
}

// The match's own row: Box Score shows its games added up, as the command line adds them, under
// a caption that names it; every other button says what the row is and changes nothing.
TEST_F(ArchiveTest, TheMatchRowShowsItsGamesAddedUpAndChangesNothing) {
    // Alpha's 40 runs would show up in the total if the sum took in games outside the match.
    archiveFinishedGame("Alpha", 40);
    archiveMatch("Friday", {{1, 9}, {2, 11}, {1, 13}});
    const auto before = archiveContents();
    for (const char* action : {"Delete", "Rename", "Play-by-Play", "Replay"}) {
        // Row 2 is the match itself. It is selected anew for each action, and each action must end
        // in the same message.
        p.select(2);
        p.press(action);
        p.press("OK");
    }
    p.select(2);
    p.press("Box Score");
    p.press("Return");
    p.press("Exit");

    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(archiveContents(), before);
    EXPECT_TRUE(windows(" Provide a New Name").empty());
    EXPECT_TRUE(windows("Replay Options").empty());
    EXPECT_TRUE(windows(" Box Score").empty());
    const std::vector<std::string> said = windows(" A Match Is Selected");
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said[0],
              "window \" A Match Is Selected\" | \"\"Friday\" is a match: Box Score shows its games added "
              "up.\" | \"Select one of its games, listed under it, for the rest.\" buttons \"OK\"");

    // The window shows what the command line prints.
    std::ostringstream out, err;
    // The command's printed lines serve as the expected window text, so the test fails if the
    // window and the command ever add up the games differently.
    ASSERT_EQ(runArchiveCommand({"--box-score", "Friday"}, out, err), 0) << err.str();
    std::vector<std::string> printed;
    std::istringstream in(out.str());
    for (std::string l; std::getline(in, l);) printed.push_back(l);
    ASSERT_GE(printed.size(), 13u);
    EXPECT_EQ(printed[0], " Match Friday: RED 2 YELLOW 1, RED wins the match");
    // The transcript leaves out blank lines, so the expected text joins just the printed lines
    // that hold something.
    std::string expected = "window \" Box Score: Friday\"";
    for (const std::string& l : printed)
        if (!l.empty()) expected += " | \"" + l + "\"";
    // The match's window has no Save Picture button, unlike the box score window of a single game.
    expected += " buttons \"Return\"";
    ASSERT_EQ(windows(" Box Score: Friday").size(), 1u);
    EXPECT_EQ(windows(" Box Score: Friday")[0], expected);
    EXPECT_NE(expected.find("\" Games Played = 3\""), std::string::npos);
    // The runs of the three games (9, 11, 13), not Alpha's 40.
    bool runs = false;
    // 9 + 11 + 13 = 33. The blanks around the number keep it from matching inside a longer one,
    // and the search from position 0 ties it to the Runs line.
    for (const std::string& l : printed)
        runs = runs || (l.rfind(" Runs ", 0) == 0 && l.find(" 33 ") != std::string::npos);
    EXPECT_TRUE(runs) << out.str();
    const Seen* box = lastSeen(" Box Score: Friday");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(buttonsOf(box->window).size(), 1u);
}

// What is wrong with a match never stops the window: a match file that cannot be read leaves
// its games listed as any game; a game's box score that is missing is said when the match's
// box score is asked for.
TEST_F(ArchiveTest, DamagedMatchesListTheirGamesAsAnyGame) {
    struct Case {
        const char* what;
        std::string file;
    };
    const std::string g1 = game("Broken", 1), g2 = game("Broken", 2);
    // The third file is readable but contradicts itself: both games are won by RED, while its
    // score line says 1 to 1. It must be treated like the unreadable ones.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"foreign", "\x89PNG\r\n\x1a\n\x01garbage"},
        {"score that disagrees", "Match       Broken\nGames       3\nOffense 1st RED\nGame 1      RED     touchdown  " +
                                     g1 + "\nGame 2      RED     touchdown  " + g2 + "\nScore       RED 1 YELLOW 1\n"},
        {"cut short", "Match       Broken\nGames       3\nOffense 1st RED\nGame 1      RED     touch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ARCHIVE_DIR);
        fs::create_directories(ARCHIVE_DIR);
        archiveFinishedGame(g1, 9);
        archiveFinishedGame(g2, 11);
        writeFile(matchPath("Broken"), c.file);
        // Windows from the previous pass are dropped, so lastSeen and the counts below cannot be
        // satisfied by an earlier case.
        p.seen.clear();
        p.transcript.clear();
        // With no match row in the list, row 2 is game 2, whose box score says 11 plays.
        p.select(2);
        p.press("Box Score");
        p.press("Return");
        p.press("Exit");
        EXPECT_FALSE(GETGAME());
        EXPECT_EQ(lastSeen(ARCHIVE_CAPTION)->rows, (std::vector<std::string>{" " + g1, " " + g2}));
        ASSERT_EQ(windows(" Box Score").size(), 1u);
        EXPECT_NE(windows(" Box Score")[0].find("\" Number of Plays =11\""), std::string::npos);
    }

    fs::remove_all(ARCHIVE_DIR);
    fs::create_directories(ARCHIVE_DIR);
    archiveMatch("Friday", {{1, 9}, {2, 11}});
    // The match file is still good, so the match row appears as usual, and the gap is met when its
    // box score is requested.
    fs::remove(archived(game("Friday", 2), "_boxScore.txt"));
    p.seen.clear();
    p.transcript.clear();
    p.select(1);
    p.press("Box Score");
    p.press("OK");
    p.press("Exit");
    EXPECT_FALSE(GETGAME());
    const std::vector<std::string> said = windows(" Problem Opening File");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("The box score of the match \"Friday\" cannot be shown:"), std::string::npos) << said[0];
    // The message has to name the missing file as well as the match, so the user can tell which
    // game lacks its box score.
    EXPECT_NE(said[0].find(archived(game("Friday", 2), "_boxScore.txt")), std::string::npos) << said[0];
}

// ---- Rename ---------------------------------------------------------------------------------

TEST_F(ArchiveTest, RenameMovesEveryFileOfTheGameAndTheListShowsTheNewName) {
    archiveFinishedGame("a");
    archiveFinishedGame("b", 22);
    archiveFinishedGame("c");
    for (const char* name : {"a", "b", "c"}) saveBeside(name);
    const auto before = archiveContents();
    p.select(2);
    p.press("Rename");
    p.typeField(1, "zed");
    p.press("Apply New Name");
    // The list is sorted again after the rename: "a", "c", "zed". The renamed game has moved from
    // row 2 to row 3.
    p.select(3);
    p.press("Replay");
    p.press("REPLAY");

    EXPECT_TRUE(GETGAME());
    EXPECT_EQ(windows(" Provide a New Name")[0],
              "window \" Provide a New Name\" | \"Old Name: b\" | \"New Name: b\" buttons "
              "\"Apply New Name\"");
    EXPECT_EQ(rtrim(GLOBAL.gameName), "zed");
    auto expected = before;
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt", SAVED_BESIDE[0],
                               SAVED_BESIDE[1]}) {
        // The old content is expected under the new name, so a file that was rewritten instead of
        // moved would fail. The copy has to come before the erase.
        expected[std::string("zed") + suffix] = expected[std::string("b") + suffix];
        expected.erase(std::string("b") + suffix);
    }
    EXPECT_EQ(archiveContents(), expected);
    EXPECT_EQ(p.seen.back().window.caption, "Replay Options");
    EXPECT_EQ(lastSeen(ARCHIVE_CAPTION)->rows, (std::vector<std::string>{" a", " c", " zed"}));
    const Seen* renameWindow = lastSeen(" Provide a New Name");
    EXPECT_EQ(renameWindow->window.width, 644);
    EXPECT_EQ(renameWindow->window.height, 168);
    EXPECT_EQ(renameWindow->window.background, GLOBAL.colourPaleYellow);
}

// The rename window shows the old name selected whole: typing replaces it, and Enter applies it.
TEST_F(ArchiveTest, RenameFromTheKeyboardReplacesTheOldName) {
    archiveFinishedGame("First game");
    p.select(1);
    p.press("Rename");
    p.type(1, "ProKeyboard");
    // A second piece of typing is added after the first. Just the first one replaces the selected
    // old name, so the field ends as "ProKeyboard game".
    p.type(1, " game");
    p.key("Enter");
    p.key("Escape");

    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(lastSeen(ARCHIVE_CAPTION)->rows, (std::vector<std::string>{" ProKeyboard game"}));
    EXPECT_TRUE(fs::exists(archived("ProKeyboard game", "_game.txt")));
}

// Enter presses the archive's and the Replay Options' default, Escape their way out.
TEST_F(ArchiveTest, EnterReplaysAndEscapeLeavesTheArchiveWindows) {
    archiveFinishedGame("g");
    p.select(1);
    p.key("Enter");   // Replay
    p.key("Escape");  // Don't Replay
    p.key("Enter");   // Replay again
    p.key("Enter");   // REPLAY
    EXPECT_TRUE(GETGAME());
    EXPECT_EQ(windows("Replay Options").size(), 2u);
    EXPECT_EQ(rtrim(GLOBAL.gameName), "g");
    EXPECT_TRUE(GLOBAL.replayMode);
    // The first visit ended with a replay prepared and both files open. They are closed here
    // before the archive is entered a second time.
    drawLog().close();
    gameRecord().close();

    // No row is selected in this visit; the action falls on row 1, kept from the first.
    p.press("Play-by-Play");
    p.key("Escape");  // its RETURN
    p.key("Escape");  // Exit
    EXPECT_FALSE(GETGAME());
    EXPECT_FALSE(GLOBAL.replayMode);
    EXPECT_EQ(windows(" Play-by-Play: g").size(), 1u);
}

TEST_F(ArchiveTest, RenameRefusesBlankUnsafeAndTakenNames) {
    struct Case {
        const char* what;
        std::string typed;
        std::string reason;  // a line of the message; empty: no message, nothing happens
    };
    const std::vector<Case> cases = {
        {"blank", "", "The new name is blank."},
        {"blanks only", "    ", "The new name is blank."},
        {"another game's name", "a", "Another archived game is called \"a\"."},
        {"another game's name with trailing blanks", "a   ",
         "Another archived game is called \"a\"."},
        {"a stray file of that name", "stray",
         "The archive already holds a file \"archived games/stray_boxScore.txt\"."},
        {"a stray picture of that name", "pic",
         "The archive already holds a file \"archived games/pic drive chart.png\"."},
        {"a slash", "x/y", "The new name \"x/y\" cannot be a file name:"},
        {"a backslash", "x\\y", "The new name \"x\\y\" cannot be a file name:"},
        {"dot dot", "..", "The new name \"..\" cannot be a file name:"},
        {"a control character", "x\ty", "The new name \"x\ty\" cannot be a file name:"},
        {"the same name", "b", ""},
    };
    archiveFinishedGame("a");
    archiveFinishedGame("b");
    // Neither stray file has a game record, so neither is a listed game. A rename must still
    // refuse these names, because its own files would collide with them.
    writeFile(archived("stray", "_boxScore.txt"), joined(boxLines(5)));
    writeFile(archived("pic", " drive chart.png"), "a picture\n");
    const auto before = archiveContents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.transcript.clear();
        p.select(2);
        p.press("Rename");
        p.typeField(1, c.typed);
        p.press("Apply New Name");
        // A refusal has to be dismissed. Taking on the same name is no error and shows no message,
        // so an extra OK would not fit the windows that open.
        if (!c.reason.empty()) p.press("OK");
        p.press("Exit");
        EXPECT_FALSE(GETGAME());
        EXPECT_EQ(archiveContents(), before);
        const std::vector<std::string> refusals = windows(" Name Not Changed");
        if (c.reason.empty()) {
            EXPECT_TRUE(refusals.empty());
            continue;
        }
        ASSERT_EQ(refusals.size(), 1u);
        // The surrounding quotes make this match a complete line of the message. Names with
        // trailing blanks are expected back trimmed, as "a" for "a   ".
        EXPECT_NE(refusals[0].find("\"" + c.reason + "\""), std::string::npos) << refusals[0];
        EXPECT_NE(refusals[0].find("\"The game keeps the name \"b\".\""), std::string::npos);
    }
}

TEST_F(ArchiveTest, AFailedMoveIsUndoneAndReported) {
    struct Case {
        const char* what;
        std::string failTo;                  // the move onto this path fails
        std::string failBack;                // and so does moving this path back ("" = none)
        std::vector<std::string> expectOld;  // files under the old name afterwards
        std::vector<std::string> expectNew;
        std::string said;
    };
    // The files move in the order game record, draw log, box score. In the last case the record
    // and the log have moved when the box score fails; the log goes back, the record cannot, and
    // the undo goes on past that failure.
    const std::vector<Case> cases = {
        {"draw log",
         archived("new", "_rNumbers.txt"),
         "",
         {"_game.txt", "_rNumbers.txt", "_boxScore.txt"},
         {},
         "The files already moved were moved back."},
        {"box score",
         archived("new", "_boxScore.txt"),
         "",
         {"_game.txt", "_rNumbers.txt", "_boxScore.txt"},
         {},
         "The files already moved were moved back."},
        {"box score, and the game record will not go back",
         archived("new", "_boxScore.txt"),
         archived("old", "_game.txt"),
         {"_rNumbers.txt", "_boxScore.txt"},
         {"_game.txt"},
         "These could not be moved back: \"archived games/new_game.txt\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ARCHIVE_DIR);
        fs::create_directories(ARCHIVE_DIR);
        archiveFinishedGame("old");
        const auto before = archiveContents();
        FileMover mover = [&](const std::string& from, const std::string& to) {
            // The same mover serves the moves forward and the moves back, so one test on the
            // target path can fail either. An empty failBack equals no path and so fails nothing.
            if (to == c.failTo || to == c.failBack) return false;
            fs::rename(from, to);
            return true;
        };
        std::string problem;
        EXPECT_FALSE(moveArchivedGame("old", "new", problem, mover));
        EXPECT_NE(problem.find("could not be moved to \"" + c.failTo + "\""), std::string::npos)
            << problem;
        EXPECT_NE(problem.find(c.said), std::string::npos) << problem;
        for (const std::string& s : c.expectOld) {
            EXPECT_TRUE(fs::exists(archived("old", s))) << s;
            // A file that went to the new name and came back must have its original content.
            EXPECT_EQ(readFile(archived("old", s)), before.at("old" + s));
        }
        for (const std::string& s : c.expectNew) EXPECT_TRUE(fs::exists(archived("new", s))) << s;
        // Three files went in and three must remain, whichever name they ended up under: none lost
        // and none left as a duplicate.
        EXPECT_EQ(archiveContents().size(), 3u);
    }
}

TEST_F(ArchiveTest, MoveArchivedGamePassesOverAMissingBoxScoreAndNeverOverwrites) {
    // This game has no box score file, so the move must succeed with two files and must not create
    // a third.
    archiveGame("old", gameLines(1, Ending::Exit), drawLines(header(3, 6, true)));
    std::string problem;
    EXPECT_TRUE(moveArchivedGame("old", "new", problem));
    EXPECT_TRUE(fs::exists(archived("new", "_game.txt")));
    EXPECT_TRUE(fs::exists(archived("new", "_rNumbers.txt")));
    EXPECT_FALSE(fs::exists(archived("new", "_boxScore.txt")));
    EXPECT_FALSE(fs::exists(archived("old", "_game.txt")));

    // The default mover never replaces a file of another game.
    archiveFinishedGame("other", 44);
    writeFile(archived("other", "_boxScore.txt"), "keep me\n");
    // Both games now have a box score with different text, so an overwrite in either direction
    // would show in the comparison.
    writeFile(archived("new", "_boxScore.txt"), "mine\n");
    const auto before = archiveContents();
    // Without a fourth argument the real mover is used. A refusal must leave both games' files as
    // they were.
    EXPECT_FALSE(moveArchivedGame("new", "other", problem));
    EXPECT_EQ(archiveContents(), before);
}

// ---- Box Score ------------------------------------------------------------------------------

TEST_F(ArchiveTest, BoxScoreWindowShowsLinesOneTwoAndFourToSixteen) {
    GLOBAL.gameOver = true;
    GLOBAL.redWon = true;
    GLOBAL.scoreType = "touchdown";
    GLOBAL.redStartsOnOffense = true;
    GLOBAL.redDefendsWest = true;
    GLOBAL.runs = {4, 3};
    GLOBAL.runningYards = {-7, 1234};  // 1234 does not fit its columns and is written whole
    GLOBAL.passes = {2, 1};
    // The same lines go into the file and into the expected text, so the test checks which lines
    // the window picks and not how they are worded.
    const std::vector<std::string> lines = boxScoreLines();
    writeFile(archived("g", "_boxScore.txt"), joined(lines));
    p.press("Return");

    showBoxScoreWindow("g", possessionsOf(tellGame("g")));
    std::string expected = "window \" Box Score\"";
    for (int n : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
        const std::string shown = rtrim(lines[static_cast<std::size_t>(n - 1)]);
        if (!shown.empty()) expected += " | \"" + shown + "\"";
    }
    expected += " buttons \"Save Picture\" \"Return\"";
    ASSERT_EQ(windows(" Box Score").size(), 1u);
    EXPECT_EQ(windows(" Box Score")[0], expected);
    EXPECT_NE(expected.find("1234"), std::string::npos);
    // A line with NOTE would be among those not shown, so it must not turn up in the text the
    // window was compared with.
    EXPECT_EQ(expected.find("NOTE"), std::string::npos);

    const Seen* shown = lastSeen(" Box Score");
    EXPECT_EQ(shown->window.width, 390);
    EXPECT_EQ(shown->window.height, 470 + DRIVE_CHART_HEIGHT + 10);  // the lines, then the drive chart
    EXPECT_EQ(shown->window.background, (Rgb{240, 240, 240}));
    EXPECT_EQ(shown->window.items.front().kind, Item::Kind::Font);
    EXPECT_EQ(shown->window.items.front().text, "Courier New");
    EXPECT_DOUBLE_EQ(shown->window.items.front().size, 1.2);
}

TEST_F(ArchiveTest, MissingBoxScoreShowsProblemOpeningFile) {
    // Without the last argument no box score is written, and the header lacks the marker line.
    archiveGame("old", gameLines(3, Ending::Exit), drawLines(header(3, 6, false)));
    p.select(1);
    p.press("Box Score");
    p.press("OK");
    p.press("Exit");

    EXPECT_FALSE(GETGAME());
    ASSERT_EQ(windows(" Problem Opening File").size(), 1u);
    EXPECT_EQ(windows(" Problem Opening File")[0],
              "window \" Problem Opening File\" | \"A box score file could not be found.\" | "
              "\"This game was probably played with\" | \"an obsolete program version.\" buttons "
              "\"OK\"");
    const Seen* shown = lastSeen(" Problem Opening File");
    EXPECT_EQ(shown->window.width, 312);
    EXPECT_EQ(shown->window.height, 168);
    EXPECT_EQ(shown->window.background, GLOBAL.colourAlertYellow);
    // Asking for a missing box score must not create the file.
    EXPECT_FALSE(fs::exists(archived("old", "_boxScore.txt")));
    // Shown once for the choice and once more after the message: a missing box score returns the
    // user to the list.
    EXPECT_EQ(windows(ARCHIVE_CAPTION).size(), 2u);
}

// ---- preparing a replay ---------------------------------------------------------------------

TEST_F(ArchiveTest, PreparesAFinishedOrUnfinishedGame) {
    struct Case {
        Ending ending;
        int plays;
        std::string title;
        std::string result;
    };
    // Results are nine characters wide: "safety" has three leading blanks, and an unfinished game
    // gives nine blanks.
    const std::vector<Case> cases = {
        {Ending::Touchdown, 9, "Touchdown Ended Game", "touchdown"},
        {Ending::Safety, 4, "Safety Ended Game", "   safety"},
        {Ending::Exit, 6, "Incomplete Game", "         "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        p.transcript.clear();
        archiveGame("g", gameLines(c.plays, c.ending), drawLines(header(3, 6, true)));
        GLOBAL.replayMode = false;
        // Left over from an earlier replay on purpose. Preparation must blank all twelve
        // characters, and it must turn replay mode on itself.
        GLOBAL.recordLabel = "leftover    ";
        p.press("REPLAY");

        ASSERT_TRUE(prepareReplay("g"));
        ASSERT_EQ(windows("Replay Options").size(), 1u);
        EXPECT_EQ(windows("Replay Options")[0],
                  "window \"Replay Options\" | \"" + c.title +
                      "\" | \"Number of Plays in Game = " + std::to_string(c.plays) +
                      "\" | \"Squares per Turn = 3 to  6\" | \"First Play to be Replayed: 1\" "
                      "buttons \"Don't Replay\" \"REPLAY\"");
        const Global& g = GLOBAL;
        // The repeated End Play line of a scored game must not count as one more play.
        EXPECT_EQ(g.playsInGame, c.plays);
        EXPECT_EQ(g.firstReplayPlay, 1);
        EXPECT_EQ(g.lastReplayPlay, c.plays);
        EXPECT_EQ(g.recordedResult, c.result);
        EXPECT_EQ(g.recordLabel, std::string(12, ' '));
        EXPECT_EQ(g.gameName, fixedText("g", 40));
        EXPECT_TRUE(g.replayMode);
        EXPECT_TRUE(gameRecord().isOpen());
        // Preparation scans the whole record for play numbers and the result, and must then go
        // back to the start so the replay begins at the first line.
        EXPECT_EQ(gameRecord().position(), 0u);
        EXPECT_EQ(drawLog().position(), 3u);  // just past the header
        const Seen* shown = lastSeen("Replay Options");
        EXPECT_EQ(shown->window.width, 340);
        EXPECT_EQ(shown->window.height, 260);
        EXPECT_EQ(shown->window.background, g.colourZoneShade);
    }
}

TEST_F(ArchiveTest, FirstPlayIsCorrectedAndTheWindowShownAgain) {
    struct Case {
        std::string typed;
        int corrected;  // what the window shows the second time; 0 = accepted at once
        int first;
    };
    // The game has nine plays, so the valid range is 1 to 9. Values below it become 1 and values
    // above it 9; both ends are accepted as typed.
    const std::vector<Case> cases = {
        {"0", 1, 1}, {"12", 9, 9}, {"-4", 1, 1}, {"5", 0, 5}, {"9", 0, 9}};
    archiveFinishedGame("g");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        p.transcript.clear();
        p.typeField(1, c.typed);
        p.press("REPLAY");
        // A corrected number is shown again rather than used at once, so the user has to press
        // REPLAY a second time.
        if (c.corrected != 0) p.press("REPLAY");

        ASSERT_TRUE(prepareReplay("g"));
        const std::vector<std::string> shown = windows("Replay Options");
        ASSERT_EQ(shown.size(), c.corrected != 0 ? 2u : 1u);
        if (c.corrected != 0) {
            EXPECT_NE(
                shown[1].find("\"First Play to be Replayed: " + std::to_string(c.corrected) + "\""),
                std::string::npos)
                << shown[1];
        }
        EXPECT_EQ(GLOBAL.firstReplayPlay, c.first);
        EXPECT_EQ(GLOBAL.lastReplayPlay, 9);
    }
}

TEST_F(ArchiveTest, DontReplayGoesBackToTheArchiveWithTheFilesClosed) {
    archiveFinishedGame("g");
    std::vector<bool> openWhileListed;
    // Called at each wait for input. The last captured window tells whether the archive list is
    // the one waiting; if so, it notes whether either game file is open.
    p.onWait = [&] {
        if (!p.seen.empty() && p.seen.back().window.caption == ARCHIVE_CAPTION)
            openWhileListed.push_back(gameRecord().isOpen() || drawLog().isOpen());
    };
    p.select(1);
    p.press("Replay");
    p.press("Don't Replay");
    p.press("Exit");

    EXPECT_FALSE(GETGAME());
    // Three waits at the archive window: select and Replay, then Exit after the preparation.
    EXPECT_EQ(openWhileListed, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(GLOBAL.noReplayPressed);
    EXPECT_FALSE(gameRecord().isOpen());
    EXPECT_FALSE(drawLog().isOpen());
}

TEST_F(ArchiveTest, ARecordWithoutACompletedPlayCannotBeReplayed) {
    // Lineup clicks and an exit, but no End Play line, so there is nothing a replay could show.
    archiveGame(
        "g",
        {"mFlag       1", "jclick         5", "iclick         8", "rightClick  F", "exitPlay    T"},
        drawLines(header(3, 6, true)));
    p.press("OK");

    EXPECT_FALSE(prepareReplay("g"));
    ASSERT_EQ(windows(" No Replay").size(), 1u);
    EXPECT_EQ(windows(" No Replay")[0],
              "window \" No Replay\" | \"There is no completed play in this game.\" | \"The game "
              "cannot be replayed.\" buttons \"OK\"");
    // The files were opened to scan them and must be closed again when the preparation is refused.
    EXPECT_FALSE(gameRecord().isOpen());
    EXPECT_FALSE(drawLog().isOpen());
}

TEST_F(ArchiveTest, DamagedGamesAreRefusedAndLeftUnchanged) {
    struct Case {
        const char* what;
        std::string record;  // file content; "-" = no file
        std::string draws;
        std::string caption;
        std::string said;  // part of the message
    };
    const std::string goodRecord = joined(gameLines(3, Ending::Exit));
    const std::string goodDraws = joined(drawLines(header(3, 6, true)));
    std::vector<std::string> garbled = gameLines(3, Ending::Exit);
    // Three plays and an Exit make 23 lines, so size - 3 is index 20, the last End Play line.
    garbled[garbled.size() - 3] = "End Play #  x3";
    std::vector<std::string> zero = gameLines(3, Ending::Exit);
    zero[zero.size() - 3] = endPlay(0);
    // The length is given because the bytes include zeros; built from the bare literal, the string
    // would stop at the first of them, after 8 bytes.
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20);
    const std::vector<Case> cases = {
        {"header cut after its first line", goodRecord, "minimum squares  3\n", " Damaged Game",
         "archived games/g_rNumbers.txt"},
        {"header limit unreadable", goodRecord, "minimum squares  3\nmaximum squares  ?\n",
         " Damaged Game", "archived games/g_rNumbers.txt, line 2"},
        {"a negative limit", goodRecord, joined(drawLines(header(-1, 5, true))), " Damaged Game",
         "the squares-per-turn limits -1 and 5"},
        {"record cut inside its last End Play number", goodRecord + "End Play #  ", goodDraws,
         " Damaged Game", "no play number"},
        {"garbled End Play number", joined(garbled), goodDraws, " Damaged Game",
         "\"End Play #  x3\""},
        {"End Play number 0", joined(zero), goodDraws, " Damaged Game", "no play number"},
        // Refused before the conversion question, so the record is never rewritten.
        {"obsolete record with a garbled End Play number",
         joined({"mFlag       1", "jMouse       700", "iMouse       300", "rightClick  F",
                 "End Play #  x1"}),
         goodDraws, " Damaged Game", "\"End Play #  x1\""},
        {"binary game record", binary, goodDraws, " Damaged Game",
         "archived games/g_game.txt, line 2: not a text file"},
        {"binary draw log", goodRecord, binary, " Damaged Game",
         "archived games/g_rNumbers.txt, line 2: not a text file"},
        {"missing draw log", goodRecord, "-", " Problem Opening File",
         "archived games/g_rNumbers.txt: does not exist"},
        {"missing game record", "-", goodDraws, " Problem Opening File",
         "archived games/g_game.txt: does not exist"},
    };
    // Each damaged game has to be refused before anything is taken from it: no file changed, no
    // options window, both files closed and the settings as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ARCHIVE_DIR);
        fs::create_directories(ARCHIVE_DIR);
        if (c.record != "-") writeFile(archived("g", "_game.txt"), c.record);
        if (c.draws != "-") writeFile(archived("g", "_rNumbers.txt"), c.draws);
        const auto before = archiveContents();
        // No header in these cases uses 4 and 8, so finding them unchanged shows that a refused
        // game did not set its limits.
        GLOBAL.minSquares = 4;
        GLOBAL.maxSquares = 8;
        GLOBAL.newDieRollTackle = true;
        GLOBAL.replayMode = false;
        p.transcript.clear();
        p.press("OK");

        EXPECT_FALSE(prepareReplay("g"));
        EXPECT_EQ(archiveContents(), before);
        const std::vector<std::string> refusals = windows(c.caption);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_NE(refusals[0].find("\"The archived game \"g\" cannot be replayed.\""),
                  std::string::npos)
            << refusals[0];
        EXPECT_NE(refusals[0].find(c.said), std::string::npos) << refusals[0];
        EXPECT_TRUE(windows("Replay Options").empty());
        EXPECT_FALSE(gameRecord().isOpen());
        EXPECT_FALSE(drawLog().isOpen());
        EXPECT_EQ(GLOBAL.minSquares, 4);
        EXPECT_EQ(GLOBAL.maxSquares, 8);
        EXPECT_TRUE(GLOBAL.newDieRollTackle);
        EXPECT_FALSE(GLOBAL.replayMode);
    }
}

TEST_F(ArchiveTest, DamagedGameThroughTheArchiveReturnsToTheList) {
    // The single line has no readable play number, so the replay is refused and, after OK, the
    // list opens a second time.
    archiveGame("g", {"End Play #  ?"}, drawLines(header(3, 6, true)));
    p.select(1);
    p.press("Replay");
    p.press("OK");
    p.press("Exit");
    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(windows(" Damaged Game").size(), 1u);
    EXPECT_EQ(windows(ARCHIVE_CAPTION).size(), 2u);
}

TEST_F(ArchiveTest, TheThreeDrawLogGenerationsSetLimitsAndTackleTable) {
    struct Case {
        const char* what;
        std::vector<std::string> draws;
        int minimum, maximum;
        bool marker;
        std::size_t firstDraw;  // draw-log line the replay reads first
    };
    // A log with the marker has three header lines, one without it has two, and the oldest has
    // none. For the oldest, the limits fall back to 3 and 6 and the first line is already a draw.
    const std::vector<Case> cases = {
        {"current", drawLines(header(2, 5, true)), 2, 5, true, 3},
        {"earlier", drawLines(header(2, 5, false)), 2, 5, false, 2},
        {"earliest", drawLines({}), 3, 6, false, 0},
    };
    archiveGame("g", gameLines(2, Ending::Exit), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(archived("g", "_rNumbers.txt"), joined(c.draws));
        // These limits differ from those of all three cases, and the tackle flag is set to the
        // opposite of the expected value, so a setting that was not written would be noticed.
        GLOBAL.minSquares = 4;
        GLOBAL.maxSquares = 9;
        GLOBAL.newDieRollTackle = !c.marker;
        p.transcript.clear();
        p.press("REPLAY");

        ASSERT_TRUE(prepareReplay("g"));
        EXPECT_EQ(GLOBAL.minSquares, c.minimum);
        EXPECT_EQ(GLOBAL.maxSquares, c.maximum);
        EXPECT_EQ(GLOBAL.newDieRollTackle, c.marker);
        EXPECT_EQ(drawLog().position(), c.firstDraw);
        EXPECT_NE(
            windows("Replay Options")[0].find("\"Squares per Turn = " + std::to_string(c.minimum) +
                                              " to  " + std::to_string(c.maximum) + "\""),
            std::string::npos);
    }
}

TEST_F(ArchiveTest, AGameArchivedUnderABlankNameIsReplayable) {
    // With an empty name the files are called "_game.txt" and so on, and the list shows a row of
    // one blank. Such a row is still a game and must not be taken for no selection.
    archiveFinishedGame("");
    p.select(1);
    p.press("Replay");
    p.press("REPLAY");

    EXPECT_TRUE(GETGAME());
    EXPECT_EQ(lastSeen(ARCHIVE_CAPTION)->rows, std::vector<std::string>{" "});
    EXPECT_EQ(rtrim(GLOBAL.gameName), "");
    EXPECT_TRUE(GLOBAL.replayMode);
    EXPECT_EQ(gameRecord().path(), archived("", "_game.txt"));
    EXPECT_EQ(GLOBAL.playsInGame, 9);
}

TEST_F(ArchiveTest, ARecordLongerThanTenThousandLinesIsScannedWhole) {
    // 1500 plays of seven lines plus three closing lines make 10503. The score is in the very last
    // line, so a scan that stopped at 10000 would miss it along with the final plays.
    archiveGame("g", gameLines(1500, Ending::Safety), drawLines(header(3, 6, true)));
    ASSERT_GT(gameLines(1500, Ending::Safety).size(), 10000u);
    p.press("REPLAY");

    ASSERT_TRUE(prepareReplay("g"));
    EXPECT_EQ(GLOBAL.playsInGame, 1500);  // "End Play #  1500": written whole, read whole
    EXPECT_EQ(GLOBAL.recordedResult, "   safety");
    EXPECT_EQ(GLOBAL.lastReplayPlay, 1500);
}

TEST_F(ArchiveTest, BlankLinesAtTheEndDoNotHideTheScore) {
    // Adds an empty line and one of two blanks after the score line, so the search for the result
    // has to pass over both.
    writeFile(archived("g", "_game.txt"), joined(gameLines(2, Ending::Touchdown)) + "\n  \n");
    writeFile(archived("g", "_rNumbers.txt"), joined(drawLines(header(3, 6, true))));
    p.press("REPLAY");
    ASSERT_TRUE(prepareReplay("g"));
    EXPECT_EQ(GLOBAL.recordedResult, "touchdown");
}

TEST_F(ArchiveTest, ANameLongerThanFortyCharactersIsNotCutToAnotherGame) {
    // GLOBAL.gameName holds 40 characters. Cut to that length, this name would equal the other
    // game's, and the wrong files would be opened.
    const std::string longName(45, 'n');
    const std::string cut(40, 'n');
    archiveFinishedGame(longName, 45);
    archiveFinishedGame(cut, 40);
    p.select(2);  // the 45-character name sorts after its 40-character beginning
    p.press("Box Score");
    // Box Score and Replay are both refused for the long name, each with a message to close.
    // Rename still works and is the way out.
    p.press("OK");
    p.press("Replay");
    p.press("OK");
    p.press("Rename");
    p.typeField(1, "short");
    p.press("Apply New Name");
    // "short" sorts after the row of n's, so the renamed game is still row 2.
    p.select(2);
    p.press("Box Score");
    p.press("Return");
    p.press("Exit");

    EXPECT_FALSE(GETGAME());
    EXPECT_EQ(windows(" Name Too Long").size(), 2u);
    ASSERT_EQ(windows(" Box Score").size(), 1u);
    // 45 is the figure of the long-named game, which shows that its own files were renamed and not
    // those of the 40-character one.
    EXPECT_NE(windows(" Box Score")[0].find("\" Number of Plays =45\""), std::string::npos);
    EXPECT_TRUE(windows("Replay Options").empty());
    EXPECT_TRUE(fs::exists(archived(cut, "_game.txt")));
    EXPECT_FALSE(fs::exists(archived(longName, "_game.txt")));
}

TEST_F(ArchiveTest, AFortyCharacterNameIsUsedWhole) {
    const std::string name = "Sunday at the Park, Red vs Yellow, 1 of2";
    ASSERT_EQ(name.size(), 40u);
    archiveFinishedGame(name, 12);
    p.select(1);
    p.press("Box Score");
    p.press("Return");
    p.press("Replay");
    p.press("REPLAY");

    EXPECT_TRUE(GETGAME());
    // The name fills the field exactly, so there is no padding to trim and nothing may be cut off.
    EXPECT_EQ(GLOBAL.gameName, name);
    EXPECT_NE(windows(" Box Score")[0].find("\" Number of Plays =12\""), std::string::npos);
}

}  // namespace
}  // namespace tc
