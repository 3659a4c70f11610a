#include "program/archive_manager.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "display/boxscore_window.h"
#include "display/messages.h"
#include "program/archive_commands.h"
#include "program/obsolete.h"
#include "program/playbyplay.h"
#include "program/playbyplay_window.h"
#include "records/archive_ops.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/match_file.h"
#include "records/record_file.h"
#include "records/replay.h"
#include "state/global.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

// The three files of an archived game, in the order they are moved and erased.
const char* const SUFFIXES[] = {"_game.txt", "_rNumbers.txt", "_boxScore.txt"};

constexpr std::size_t NAME_LENGTH = 40;

// The file of a listed game. The entry is used exactly as listed: it is the file's own name.
std::string entryPath(const std::string& entry, const char* suffix) {
    return ARCHIVE_DIR + "/" + entry + suffix;
}

std::string blankName() { return std::string(NAME_LENGTH, ' '); }

std::string quotedName(const std::string& name) { return "\"" + rtrim(name) + "\""; }

// ---- window descriptions ----------------------------------------------------------------

struct Layout {
    Window w;

    Item& add(Item::Kind kind, const std::string& text = "") {
        w.items.emplace_back();
        w.items.back().kind = kind;
        w.items.back().text = text;
        return w.items.back();
    }
    void font(const std::string& face, double size, bool bold = false) {
        Item& i = add(Item::Kind::Font, face);
        i.size = size;
        i.bold = bold;
    }
    void textColour(Rgb colour) {
        Item& i = add(Item::Kind::TextColour);
        i.colour = colour;
        i.hasColour = true;
    }
    void text(const std::string& s) { add(Item::Kind::Text, s); }
    void newLine() { add(Item::Kind::NewLine); }
    void button(const std::string& label, bool (*callback)() = nullptr) {
        Item& i = add(Item::Kind::Button, label);
        if (callback) i.callback = callback;
    }
    void button(const std::string& label, Rgb colour, bool (*callback)() = nullptr) {
        button(label, callback);
        w.items.back().colour = colour;
        w.items.back().hasColour = true;
    }
    void intField(int* var, int width, bool readOnly) {
        Item& i = add(Item::Kind::IntField);
        i.intVar = var;
        i.width = width;
        i.readOnly = readOnly;
    }
    // An editable text field starts with what it holds selected whole: typing replaces it.
    void textField(std::string* var, int width, bool readOnly) {
        Item& i = add(Item::Kind::TextField);
        i.textVar = var;
        i.width = width;
        i.readOnly = readOnly;
        i.selectAll = !readOnly;
    }
    // The last button becomes the one Enter presses.
    void asDefault() {
        for (auto it = w.items.rbegin(); it != w.items.rend(); ++it)
            if (it->kind == Item::Kind::Button) {
                it->isDefault = true;
                return;
            }
    }
};

void showArchiveWindow(const std::vector<std::string>& rows, int& selection, int listWidth) {
    const Global& g = GLOBAL;
    Layout l;
    l.w.caption = " Select Game from Archive List";
    l.w.width = 490;
    l.w.height = 364;
    l.w.background = g.colourZoneShade;
    l.font("arial", 1.2);
    l.textColour(g.colourDarkRed);
    l.font("verdana", 1.2);
    l.textColour(g.colourBlack);
    Item& list = l.add(Item::Kind::ListBox);
    list.rows = &rows;
    list.selection = &selection;
    list.width = listWidth;
    list.height = 14;
    l.add(Item::Kind::PageBreak);
    l.font("", 1.0);
    l.add(Item::Kind::Centre);
    l.button("Delete", g.colourBrightRed, CB_DELETEGAME);
    l.text(" ");
    l.button("Rename", g.colourFirstDownLine, CB_RENAMEGAME);
    l.text(" ");
    l.button("Box Score", g.colourGrass, CB_BOXSCORE);
    l.text(" ");
    l.button("Play-by-Play", g.colourGrass, CB_PLAYBYPLAY);
    l.text(" ");
    l.button("Replay");
    l.asDefault();
    l.text("  ");
    l.button("Exit", g.colourZoneShade, CB_NOREPLAY);
    platform().showModal(l.w);
}

// ---- the list: games, and matches with their games under them ------------------------------

const std::string DASH = "\u2013";

// A row of the archive window: an archived game (of a match or not), or a match.
struct Entry {
    std::string name;
    bool match = false;
};

// The list box's characters: 45, as ever for games (a longer game name scrolls), or as many
// as a match's row takes, up to the longest a match named as the New Match window allows can
// make (" " + 31 characters + "  (RED 3 – 3 YELLOW, 6 games so far)").
constexpr int LIST_WIDTH = 45;
constexpr int LIST_WIDTH_MOST = 68;

struct ArchiveList {
    std::vector<Entry> entries;
    std::vector<std::string> rows;  // what the list box shows, one an entry
    int width = LIST_WIDTH;
};

// "RED 2 – 1, 3 games" once won; "RED 1 – 1 YELLOW, 2 games so far" before.
std::string matchRowScore(const MatchRecord& m) {
    const std::size_t n = m.games.size();
    const std::string games = std::to_string(n) + (n == 1 ? " game" : " games");
    if (m.over()) {
        const int w = m.winner();
        return std::string(w == 1 ? "RED " : "YELLOW ") + std::to_string(m.wins(w)) + " " + DASH + " " +
               std::to_string(m.wins(3 - w)) + ", " + games;
    }
    return "RED " + std::to_string(m.wins(1)) + " " + DASH + " " + std::to_string(m.wins(2)) + " YELLOW, " +
           games + " so far";
}

// The games of the archive in name order, each match in the same order by its name with its
// archived games under it, indented, in the order they were played. A game is listed once: a
// match that cannot be read leaves its games to be listed as any game.
ArchiveList readArchiveList() {
    const std::vector<std::string> games = listArchivedGames();
    std::set<std::string> claimed;  // games listed under a match
    struct Group {
        std::string key;
        bool match = false;
        std::string row;
        std::vector<std::string> members;
    };
    std::vector<Group> groups;
    for (const std::string& name : listMatches()) {
        MatchRecord m;
        std::string why;
        if (!readMatch(name, m, why)) continue;
        Group g{name, true, " " + name + "  (" + matchRowScore(m) + ")", {}};
        for (const MatchGame& game : m.games) {
            const bool archived = std::binary_search(games.begin(), games.end(), game.name);
            if (!archived || !claimed.insert(game.name).second) continue;
            g.members.push_back(game.name);
        }
        groups.push_back(std::move(g));
    }
    for (const std::string& name : games)
        if (!claimed.contains(name))
            groups.push_back(Group{name, false, " " + name, {}});
    // Games before matches of the same name, each kind as it was listed.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.key != b.key ? a.key < b.key : (!a.match && b.match);
    });

    ArchiveList list;
    auto add = [&list](std::string name, bool match, std::string row) {
        if (match)
            list.width = std::clamp(static_cast<int>(nameLength(row)), list.width, LIST_WIDTH_MOST);
        list.entries.push_back({std::move(name), match});
        list.rows.push_back(std::move(row));
    };
    for (Group& g : groups) {
        add(g.key, g.match, g.row);
        for (const std::string& member : g.members) add(member, false, "    " + member);
    }
    return list;
}

// The Box Score window of a match: its score, its games, and their counters added up (as
// the command line's --box-score adds them); a game's box score that cannot be read is said.
void showMatchBoxScore(const std::string& name) {
    std::vector<std::string> lines;
    std::string why;
    if (!matchBoxScoreLines(name, lines, why)) {
        alertWindow(" Problem Opening File",
                    {"The box score of the match " + quotedName(name) + " cannot be shown:", why}, 1.2);
        return;
    }
    showBoxScoreLinesWindow(": " + rtrim(name), lines);
}

void closeReplayFiles() {
    drawLog().close();
    gameRecord().close();
}

// ---- Delete -------------------------------------------------------------------------------

void deleteGame(const std::string& entry) {
    // The game record goes first: once it is gone the game is no longer listed. When it
    // cannot be erased the game stays whole rather than losing its other files; a stop in
    // the middle is finished at the next start.
    std::string problem;
    if (runArchiveOperation(deleteSteps(entry), problem)) {
        // Deleted; a file the game had that could not be removed is no longer listed anywhere.
        if (!problem.empty())
            alertWindow(" Files Left Behind",
                        {"The game " + quotedName(entry) + " was deleted, but not all of its files:",
                         problem, "Remove them by hand."},
                        1.25);
        return;
    }
    alertWindow(" Game Not Deleted",
                {"The game " + quotedName(entry) + " could not be deleted:", problem,
                 "It is still in the archive, unchanged."},
                1.25);
}

// ---- Rename -------------------------------------------------------------------------------

// Shows the rename window; the new name as typed (however the window was closed).
std::string askNewName(const std::string& entry) {
    std::string oldName = entry;
    std::string field = cutName(entry, NAME_LENGTH);
    Layout l;
    l.w.caption = " Provide a New Name";
    l.w.width = 644;
    l.w.height = 168;
    l.w.background = GLOBAL.colourPaleYellow;
    l.font("verdana", 1.25);
    l.text("Old Name: ");
    l.textField(&oldName, static_cast<int>(std::max(entry.size(), NAME_LENGTH)), true);
    l.newLine();
    l.text("New Name: ");
    l.textField(&field, static_cast<int>(NAME_LENGTH), false);
    l.newLine();
    l.newLine();
    l.font("", 1.0);
    l.add(Item::Kind::Centre);
    l.button("Apply New Name");
    platform().showModal(l.w);
    return field;
}

void nameNotChanged(const std::string& entry, const std::vector<std::string>& why) {
    std::vector<std::string> lines = why;
    lines.push_back("The game keeps the name " + quotedName(entry) + ".");
    alertWindow(" Name Not Changed", lines, 1.25);
}

void renameGame(const std::string& entry) {
    const std::string newName = rtrim(askNewName(entry));
    if (newName == rtrim(entry)) return;  // nothing to change
    if (newName.empty()) {
        nameNotChanged(entry, {"The new name is blank."});
        return;
    }
    if (nameLength(newName) > NAME_LENGTH) {
        nameNotChanged(entry, {"The new name is longer than 40 characters."});
        return;
    }
    if (!safeGameName(newName)) {
        nameNotChanged(entry, {"The new name " + quotedName(newName) + " cannot be a file name:",
                               "it may not hold / or \\ or control characters, nor be . or ..,",
                               "and it must be text (UTF-8)."});
        return;
    }
    std::error_code ec;
    if (fs::exists(fs::symlink_status(entryPath(newName, SUFFIXES[0]), ec))) {
        nameNotChanged(entry, {"Another archived game is called " + quotedName(newName) + "."});
        return;
    }
    for (const std::string& suffix : archivedGameSuffixes()) {
        const std::string taken = entryPath(newName, suffix.c_str());
        if (fs::exists(fs::symlink_status(taken, ec))) {
            nameNotChanged(entry, {"The archive already holds a file \"" + taken + "\"."});
            return;
        }
    }
    std::string problem;
    if (!moveArchivedGame(entry, newName, problem)) {
        alertWindow(
            " Name Not Changed",
            {"The game " + quotedName(entry) + " could not be renamed " + quotedName(newName) + ":",
             problem},
            1.25);
        return;
    }
    // A game of a match stays the match's game under its new name: the match's file names it.
    const std::string oldName = rtrim(entry);
    for (const std::string& matchName : listMatches()) {
        MatchRecord m;
        std::string why;
        if (!readMatch(matchName, m, why)) continue;  // a damaged match lists nothing of its own
        bool named = false;
        for (MatchGame& game : m.games)
            if (game.name == oldName) {
                game.name = newName;
                named = true;
            }
        if (named && !writeMatch(m, why))
            alertWindow(" Match Not Changed",
                        {"The game is renamed " + quotedName(newName) + ", but the match " + quotedName(matchName),
                         "still names it " + quotedName(oldName) + ": " + why},
                        1.25);
    }
}

// ---- Replay -------------------------------------------------------------------------------

void noReplayWindow() {
    Layout l;
    l.w.caption = " No Replay";
    l.w.background = GLOBAL.colourAlertYellow;
    l.font("arial", 1.4);
    l.text("There is no completed play in this game.");
    l.newLine();
    l.text("The game cannot be replayed.");
    l.newLine();
    l.newLine();
    l.font("", 1.0);
    l.add(Item::Kind::Centre);
    l.button("OK");
    platform().showModal(l.w);
}

// Runs the Replay Options window until it ends with a valid choice (true) or with
// "Don't Replay" (false).
bool REPLAY_OPTIONS() {
    Global& g = GLOBAL;
    // "touchdown" or "   safety", read without the blanks around it.
    const std::string held = rtrim(g.recordedResult);
    const std::string result = held.substr(std::min(held.find_first_not_of(' '), held.size()));
    const std::string title = result == "touchdown" ? "Touchdown Ended Game"
                              : result == "safety"  ? "Safety Ended Game"
                                                    : "Incomplete Game";
    g.noReplayPressed = false;
    for (;;) {
        Layout l;
        l.w.caption = "Replay Options";
        l.w.width = 340;
        l.w.height = 260;
        l.w.background = g.colourZoneShade;
        l.font("verdana", 1.4, true);
        l.text(title);
        l.newLine();
        l.font("verdana", 1.25);
        l.newLine();
        l.text("Number of Plays in Game = ");
        l.intField(&g.playsInGame, 2, true);
        l.newLine();
        l.text("Squares per Turn = ");
        l.intField(&g.minSquares, 1, true);
        l.text(" to  ");
        l.intField(&g.maxSquares, 1, true);
        l.newLine();
        l.newLine();
        l.text("First Play to be Replayed: ");
        l.intField(&g.firstReplayPlay, 2, false);
        l.newLine();
        l.newLine();
        l.font("", 1.0);
        l.button("Don't Replay", g.colourZoneShade, CB_NOREPLAY);
        l.add(Item::Kind::Tab);
        l.button("REPLAY");
        l.asDefault();
        platform().showModal(l.w);

        if (g.noReplayPressed) {
            g.noReplayPressed = false;
            return false;
        }
        if (1 <= g.firstReplayPlay && g.firstReplayPlay <= g.lastReplayPlay &&
            g.lastReplayPlay <= g.playsInGame)
            return true;
        if (g.firstReplayPlay < 1) g.firstReplayPlay = 1;
        if (g.lastReplayPlay > g.playsInGame) g.lastReplayPlay = g.playsInGame;
        if (g.firstReplayPlay > g.lastReplayPlay) g.firstReplayPlay = g.lastReplayPlay;
    }
}

// A record file holds text: no control characters but tabs (line ends are already gone).
bool textOnly(const RecordFile& file, FileError& error) {
    if (file.controlLine() == 0) return true;
    error = {file.path(), static_cast<int>(file.controlLine()),
             "not a text file: it holds control characters"};
    return false;
}

bool startsWith(std::string_view line, std::string_view word) { return line.substr(0, word.size()) == word; }

bool blankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

// The last line that begins with "End Play", however long the record; NONE when none does.
std::size_t lastEndPlay(const RecordFile& record) {
    for (std::size_t i = record.lineCount(); i-- > 0;)
        if (startsWith(record.line(i), "End Play")) return i;
    return NONE;
}

}  // namespace

bool CB_DELETEGAME() {
    GLOBAL.deleteRequested = true;
    return true;
}

bool CB_RENAMEGAME() {
    GLOBAL.renameRequested = true;
    return true;
}

bool CB_BOXSCORE() {
    GLOBAL.boxScoreRequested = true;
    return true;
}

bool CB_NOREPLAY() {
    GLOBAL.noReplayPressed = true;
    return true;
}

int& archiveSelection() {
    static int selection = 0;
    return selection;
}

namespace {

}  // namespace

bool prepareReplay(const std::string& name) {
    Global& g = GLOBAL;
    // The files are found by the name's exact bytes: a name that is not whole text, or too
    // long, must never find another game's files under its cut form, which is only shown.
    const std::string entry = cutName(name, NAME_LENGTH);
    g.gameName = paddedName(entry);
    closeReplayFiles();
    RecordFile& log = drawLog();
    RecordFile& record = gameRecord();

    const int minBefore = g.minSquares, maxBefore = g.maxSquares;
    const bool tackleBefore = g.newDieRollTackle;
    const bool passBefore = g.turnsMayPass;
    const bool deadBallBefore = g.deadBallEndsPlay;
    // A game refused for damage leaves everything as it was, the limits in force included.
    auto refuse = [&](const std::string& caption, const std::string& what) {
        closeReplayFiles();
        g.minSquares = minBefore;
        g.maxSquares = maxBefore;
        g.newDieRollTackle = tackleBefore;
        g.turnsMayPass = passBefore;
        g.deadBallEndsPlay = deadBallBefore;
        alertWindow(caption,
                    {"The archived game " + quotedName(entry) + " cannot be replayed.", what,
                     "Its archived files are unchanged."},
                    1.2);
        return false;
    };

    // An archived game is read in place; a missing file is reported, never created.
    if (!log.open(entryPath(name, SUFFIXES[1]), RecordFile::Mode::Existing))
        return refuse(" Problem Opening File", log.error().message());
    if (!record.open(entryPath(name, SUFFIXES[0]), RecordFile::Mode::Existing))
        return refuse(" Problem Opening File", record.error().message());
    FileError damage;
    if (!textOnly(log, damage) || !textOnly(record, damage))
        return refuse(" Damaged Game", damage.message());

    if (!readDrawLogHeader()) return refuse(" Damaged Game", log.error().message());
    // The limits the game was played with are used as recorded; only values no game can
    // have been played with are refused.
    if (g.minSquares < 0 || g.maxSquares < 0)
        return refuse(" Damaged Game", log.path() + ": the squares-per-turn limits " +
                                           std::to_string(g.minSquares) + " and " +
                                           std::to_string(g.maxSquares) +
                                           " of its header are not possible");

    // The play number of the last "End Play" line (columns 13-15, or wider when it was
    // written whole) is checked before a conversion could rewrite the record.
    const std::size_t lastEnd = lastEndPlay(record);
    int plays = 0;
    if (lastEnd != NONE) {
        const std::string endLine(record.line(lastEnd));
        const int width = std::max(3, static_cast<int>(endLine.size()) - 12);
        if (!readIntField(endLine, 13, width, plays) || plays < 1)
            return refuse(" Damaged Game",
                          FileError{record.path(), static_cast<int>(lastEnd + 1),
                                    "no play number in its last \"End Play\" line: \"" +
                                        endLine.substr(0, 40) + "\""}
                              .message());
    }

    OBSOLETE_FIX();
    if (g.obsoleteRecord) {
        closeReplayFiles();
        return false;
    }
    if (lastEnd == NONE) {
        noReplayWindow();
        closeReplayFiles();
        return false;
    }

    // How the game ended: its last line (blank lines at the end of the file aside).
    std::size_t last = record.lineCount();
    while (last > 0 && blankLine(record.line(last - 1))) --last;
    const std::string lastLine(record.line(last - 1));
    g.recordedResult = startsWith(lastLine, "Score") ? columns(lastLine, 13, 9) : std::string(9, ' ');
    g.playsInGame = plays;

    record.rewind();
    g.recordLabel = std::string(12, ' ');
    g.firstReplayPlay = 1;
    g.lastReplayPlay = g.playsInGame;
    if (!REPLAY_OPTIONS()) {
        closeReplayFiles();
        return false;
    }
    g.replayMode = true;
    startReplayCheck();
    return true;
}

bool GETGAME() {
    Global& g = GLOBAL;
    g.deleteRequested = g.renameRequested = g.boxScoreRequested = g.noReplayPressed = false;
    clearPlayByPlayRequest();
    int& selection = archiveSelection();
    ArchiveList list = readArchiveList();
    auto relist = [&] { list = readArchiveList(); };
    auto leave = [&] {
        g.gameName = blankName();
        g.replayMode = false;
        return false;
    };

    for (;;) {
        closeReplayFiles();
        showArchiveWindow(list.rows, selection, list.width);

        if (g.noReplayPressed) {
            g.noReplayPressed = false;
            return leave();
        }
        if (selection < 1 || selection > static_cast<int>(list.entries.size())) {
            g.gameName = blankName();
            g.deleteRequested = g.renameRequested = g.boxScoreRequested = false;
            clearPlayByPlayRequest();
            if (yesNoWindow(" Warning", {"No game is selected. Do you", "want to select a game?"},
                            1.25))
                continue;
            return leave();
        }
        const Entry chosen = list.entries[static_cast<std::size_t>(selection - 1)];
        const std::string& entry = chosen.name;

        if (chosen.match) {
            const bool boxScore = g.boxScoreRequested;
            g.deleteRequested = g.renameRequested = g.boxScoreRequested = false;
            clearPlayByPlayRequest();
            if (boxScore)
                showMatchBoxScore(entry);
            else
                alertWindow(" A Match Is Selected",
                            {quotedName(entry) + " is a match: Box Score shows its games added up.",
                             "Select one of its games, listed under it, for the rest."},
                            1.25);
            relist();
            continue;
        }

        // Only the copy of the program that holds the data folder changes the archive.
        long owner = 0;
        if ((g.deleteRequested || g.renameRequested) && !holdDataFolder(owner)) {
            g.deleteRequested = g.renameRequested = false;
            alertWindow(" Data Folder In Use",
                        {"Another copy of TURFCLASH (process " + std::to_string(owner) +
                             ") is using this data folder.",
                         "Only that copy can delete or rename its games."},
                        1.2);
            continue;
        }
        if (g.deleteRequested) {
            g.deleteRequested = false;
            deleteGame(entry);
            relist();
            continue;
        }
        if (g.renameRequested) {
            g.renameRequested = false;
            renameGame(entry);
            relist();
            continue;
        }
        const bool boxScore = g.boxScoreRequested;
        g.boxScoreRequested = false;
        const bool playByPlay = takePlayByPlayRequest();
        // Cut to 40 characters the name would stand for another game (or none).
        if (nameLength(entry) > NAME_LENGTH) {
            alertWindow(" Name Too Long",
                        {"The name of this game is longer than 40 characters.",
                         "Give it a shorter name with Rename first."},
                        1.25);
            continue;
        }
        g.gameName = paddedName(entry);
        if (boxScore) {
            showBoxScoreWindow(entry, possessionsOf(tellGame(entry)));
            relist();
            continue;
        }
        if (playByPlay) {
            showPlayByPlayWindow(entry);
            relist();
            continue;
        }
        if (prepareReplay(entry)) return true;
        // Not ready: the archive window again, with the same list.
    }
}

}  // namespace tc
