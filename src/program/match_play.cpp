/*
 * Runs a series of games as one match. Starting a new match and resuming an unfinished one both
 * lead to the same game loop, which takes a match record, counts games the archive already holds,
 * plays the next one as an ordinary game and writes the record again. The loop talks to the game
 * through shared state: the coin toss's offense and title and the match game name are set before a
 * game and cleared after it, and the result is read back from the last game's end. The archive
 * serves as the fallback when the match's own file lags behind.
 */
#include "program/match_play.h"

#include <filesystem>
#include <system_error>

#include "computer/computer.h"
#include "display/items.h"
#include "display/messages.h"
#include "program/cointoss.h"
#include "program/game.h"
#include "program/main.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"
#include "records/settings_file.h"
#include "state/global.h"

namespace tc {

namespace {

const std::string DASH = "\u2013";

std::string scoreLine(const MatchRecord& m) {
    return "RED " + std::to_string(m.wins(1)) + " " + DASH + " " + std::to_string(m.wins(2)) + " YELLOW";
}

// The error code overload makes a file system error count as "not there" instead of throwing.
bool archivedGame(const std::string& name) {
    std::error_code ec;
    return std::filesystem::exists(archivedPath(name, "_game.txt"), ec);
}

// A game the archive holds under the match's next name, its result read from its box score's
// first lines. False when it is not there or its box score does not say.
bool archivedResult(const std::string& name, MatchGame& game, int& startedRed) {
    std::vector<std::string> lines;
    // The fourth line is read below, so a box score with fewer than four lines is turned down
    // here.
    if (!archivedGame(name) || !readAllLines(archivedPath(name, "_boxScore.txt"), lines) || lines.size() < 4)
        return false;
    const std::string first = rtrim(lines[0]);
    game = MatchGame{name, 0, "unfinished"};
    for (const char* how : {"touchdown", "safety"}) {
        // The leading space is part of the compared text: " Red Team Wins with safety" gives
        // winner 1 and how "safety".
        if (first == std::string(" Red Team Wins with ") + how) game = MatchGame{name, 1, how};
        if (first == std::string(" Yellow Team Wins with ") + how) game = MatchGame{name, 2, how};
    }
    // Winner 0 is also the starting value, so it is accepted only when the box score itself says
    // the game is incomplete; any other unmatched first line is a failure.
    if (game.winner == 0 && first != " Incomplete Game") return false;
    const std::string starts = rtrim(lines[3]);
    if (starts != " Red Team Starts on Offense" && starts != " Yellow Team Starts on Offense") return false;
    startedRed = starts == " Red Team Starts on Offense";
    return true;
}

// Appends archived games under the match's successive next names until one is missing or
// unreadable, one is unfinished, or the match is decided. The file is rewritten only if something
// was added. A failed write is only reported: the caller's record keeps the added games and play
// can go on from it.
void reconcile(MatchRecord& m) {
    bool added = false;
    while (!m.over()) {
        MatchGame game;
        int startedRed = 0;
        if (!archivedResult(matchGameName(m.name, m.nextGame()), game, startedRed)) break;
        // Only the first game sets this; the offense of the later games is derived from it.
        if (m.games.empty()) m.firstOffense = startedRed ? 1 : 2;
        m.games.push_back(game);
        added = true;
        if (game.winner == 0) break;
    }
    std::string why;
    if (added && !writeMatch(m, why))
        alertWindow(" Match Not Saved", {"The match could not be written:", why}, 1.2);
}

// A result window: the person goes on with OK; a demonstration goes on by itself.
void matchWindow(const std::string& caption, const std::vector<std::string>& lines) {
    const Global& g = GLOBAL;
    if (!computer::playsBothSides(g)) {
        alertWindow(caption, lines, 1.3);
        return;
    }
    Window w;
    w.caption = caption;
    w.background = g.colourAlertYellow;
    Items items;
    items.font("arial", 1.3);
    for (const std::string& l : lines) items.centre().text(l).newLine();
    items.newLine().centre().font("").button("OK").asDefault();
    w.items = std::move(items.items);
    platform().showModalFor(w, computer::resultHold(g));
}

// Call only for a decided match: any winner other than 1 is named YELLOW. The loser's side is 3
// minus the winner, so winner 2 gives side 1.
void matchOver(const MatchRecord& m) {
    const std::string side = m.winner() == 1 ? "RED" : "YELLOW";
    matchWindow(" Match Over", {side + " wins the match " + std::to_string(m.wins(m.winner())) + " " + DASH + " " +
                                    std::to_string(m.wins(3 - m.winner())),
                                "\"" + m.name + "\": " + std::to_string(m.games.size()) + " games, all archived."});
}

}  // namespace

std::string matchTitle(const MatchRecord& m) {
    return "Match " + std::to_string(m.wins(1)) + " " + DASH + " " + std::to_string(m.wins(2)) + ", game " +
           std::to_string(m.nextGame()) + " of " + std::to_string(m.length);
}

void playMatchGames(MatchRecord m) {
    Global& g = GLOBAL;
    for (;;) {
        // Repeated before every game, so a name the archive already holds with a readable result
        // is counted rather than played again.
        reconcile(m);
        if (m.over()) {
            matchOver(m);
            return;
        }
        const int n = m.nextGame();
        const std::string name = matchGameName(m.name, n);
        // Game 1 passes 0, which leaves the choice to the coin toss; later games pass the side
        // fixed by the match.
        setCoinTossOffense(n == 1 ? 0 : m.offenseFirstIn(n));
        setCoinTossTitle(matchTitle(m));
        setMatchGameName(name);
        const bool started = openNewGameFiles();
        if (started) {
            g.gameName = paddedName(name);
            GAME();
        }
        // Cleared before any of the returns below, so that a game played outside the match does
        // not inherit its offense, title or name.
        setCoinTossOffense(0);
        setCoinTossTitle("");
        setMatchGameName("");
        // The started test comes first because without a new game the last game's end would belong
        // to an earlier one.
        if (!started || !lastGameEnd().archived) return;  // the match waits
        const GameEnd end = lastGameEnd();
        // The toss happens inside the first game, so its outcome can be recorded only now.
        if (n == 1) m.firstOffense = g.redStartsOnOffense ? 1 : 2;
        m.games.push_back({name, end.winner, end.how});
        std::string why;
        if (!writeMatch(m, why)) {
            // The game is archived: the next start counts it from the archive.
            alertWindow(" Match Not Saved", {"The match could not be written:", why}, 1.2);
            return;
        }
        // This comes after the write, so the unfinished game is already listed in the match's
        // file.
        if (end.winner == 0) return;  // left unfinished: offered again at the next start
        if (m.over()) {
            matchOver(m);
            return;
        }
        matchWindow(" Match", {"After game " + std::to_string(n) + ": " + scoreLine(m),
                               "Game " + std::to_string(n + 1) + " of " + std::to_string(m.length) + " is next."});
    }
}

void playNewMatch() {
    Global& g = GLOBAL;
    // Declared outside the loop so that a rejected name is still in the field when the window is
    // shown again.
    std::string field;
    for (;;) {
        bool start = false;
        Window w;
        w.caption = " New Match";
        w.width = 476;
        w.height = 210;
        w.background = g.colourZoneShade;
        Items items;
        items.font("verdana", 1.2).centre();
        // Integer division gives the majority: 5 games need 5 / 2 + 1 = 3 wins.
        items.text("A match of " + std::to_string(matchGames()) + " games: the first side to win " +
                   std::to_string(matchGames() / 2 + 1) + " wins it.")
            .newLine()
            .centre();
        items.text("Name the match (31 characters max).").newLine(2);
        items.text("Name: ").textField(&field, 31, false, 31).selectAll().newLine(2);
        items.centre().font("").tab(2).button("Start the Match", [&start] {
            start = true;
            return true;
        });
        items.asDefault();
        items.rightJustify().button("Cancel", nullptr, &g.colourZoneShade);
        w.items = std::move(items.items);
        platform().showModal(w);
        if (!start) return;
        const std::string name = rtrim(cutName(field, 31));
        if (!safeMatchName(name)) {
            alertWindow(" Invalid Name",
                        {"A match needs a name of 1 to 31 characters, without \"/\", \"\\\"",
                         "or control characters. Choose another name."},
                        1.25);
            continue;
        }
        bool used = false;
        for (const std::string& n : listMatches()) used = used || n == name;
        // Single archived games block the name too, even with no match file, because the
        // reconciling step would count them as this match's results. Numbers 1 to 7 are tried
        // whatever the chosen length.
        for (int k = 1; k <= 7; ++k) used = used || archivedGame(matchGameName(name, k));
        if (used) {
            alertWindow(" Same Name", {"A match of this name, or one of its games, is in the archive.",
                                       "Choose another name."},
                        1.25);
            continue;
        }
        MatchRecord m;
        m.name = name;
        m.length = matchGames();
        std::string why;
        // The empty match is written before its first game, and no game is played if that fails.
        if (!writeMatch(m, why)) {
            alertWindow(" Match Not Saved", {"The match could not be written:", why}, 1.2);
            return;
        }
        playMatchGames(m);
        return;
    }
}

void offerUnfinishedMatch() {
    const std::vector<std::string> open = unfinishedMatches();
    if (open.empty()) return;
    MatchRecord m;
    std::string why;
    // An unreadable file ends the offer silently; the other unfinished matches are not tried.
    if (!readMatch(open.front(), m, why)) return;
    reconcile(m);  // a game saved just before a stop counts
    // The archive may have supplied the deciding game, in which case the result is shown instead
    // of the question.
    if (m.over()) {
        matchOver(m);
        return;
    }
    if (yesNoWindow(" Continue the Match ?",
                    {"Continue the match? " + std::to_string(m.wins(1)) + " " + DASH + " " + std::to_string(m.wins(2)),
                     "\"" + m.name + "\": game " + std::to_string(m.nextGame()) + " of " + std::to_string(m.length) +
                         " is next."},
                    1.2))
        playMatchGames(m);
}

}  // namespace tc
