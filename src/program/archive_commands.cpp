/*
 * Answers the command-line options that read the archive, printing results to one stream and
 * complaints to another, and returns an exit status, or -1 when the program should go on to open
 * its window. Control enters at runArchiveCommand, which sorts out the arguments first, so a wrong
 * option touches no file. It then finishes a pending archive change, installs a silent platform
 * and hands the name to a helper for a game or for a match. The platform is a local object held
 * through a global pointer, so each path that installs it clears the pointer before returning.
 */
#include "program/archive_commands.h"

#include <filesystem>
#include <system_error>

#include "program/playbyplay.h"
#include "program/silent_replay.h"
#include "records/archive_ops.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/match_file.h"
#include "records/boxscore.h"
#include "records/record_file.h"
#include "state/global.h"

namespace tc {

namespace {

// Exact comparison, and the caller tests only the first argument: a command placed after a Qt
// option is not taken as a command.
bool isCommand(const std::string& a) {
    for (const char* c : {"--list", "--box-score", "--play-by-play", "--check", "--help", "-h",
                          "--version"})
        if (a == c) return true;
    return false;
}

// The options Qt itself takes from the command line of the game's window, with the number of
// values each takes after it.
int qtOption(const std::string& a) {
    for (const char* o : {"-platform", "-platformpluginpath", "-platformtheme", "-plugin",
                          "-qwindowgeometry", "-qwindowicon", "-qwindowtitle", "-style",
                          "-stylesheet", "-session", "-display", "-geometry"})
        if (a == o) return 1;
    for (const char* o : {"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"})
        if (a == o) return 0;
    return -1;
}

// Arguments the game's window can start with are none, or only Qt's own options: the index
// of the first that is not (args.size() when all are).
std::size_t firstWrongWindowArgument(const std::vector<std::string>& args) {
    // Example: for "-style", "fusion", "--foo" the first takes one value, so i moves to 1 and the
    // loop steps to 2; "--foo" is unknown and 2 is returned.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const int values = qtOption(args[i]);
        // An option short of its values is reported at its own index: a lone "-style" leaves 1 - 0
        // - 1 = 0 arguments for the one it needs. The subtraction cannot wrap, as i is below the
        // size.
        if (values < 0 || args.size() - i - 1 < static_cast<std::size_t>(values)) return i;
        // Values are skipped unread, so one that looks like an option is accepted here.
        i += static_cast<std::size_t>(values);
    }
    return args.size();
}

// A file of an archived game, found by the name's exact bytes.
std::string gameFile(const std::string& name, const std::string& suffix) {
    return ARCHIVE_DIR + "/" + name + suffix;
}

// A change to the archive that a stopped program left half done is finished before the
// archive is read, as the game's next start would finish it: the command then reads what
// the game will show. Only the copy that holds the data folder may; otherwise it is said.
void finishPendingChange(std::ostream& err) {
    if (!archiveChangePending()) return;
    long owner = 0;
    // Only the holder of the folder goes on to recoverArchive; the && below keeps every other copy
    // from touching a change that may still be running.
    const bool mine = holdDataFolder(owner);
    if (mine && recoverArchive()) {
        err << "turfclash: a change to the archive that was stopped half way was finished first\n";
    } else {
        err << "turfclash: a change to the archive that was stopped half way is still pending (\""
            << ARCHIVE_JOURNAL << "\"); "
            << (mine ? "it could not be finished: what it names may be missing or out of place\n"
                     : "the copy of TURFCLASH that uses this folder finishes it\n");
    }
    // Given back whether or not the recovery succeeded, and only when it was obtained here, so
    // another copy's hold is left alone.
    if (mine) releaseDataFolder();
}

// "new game/" holds no game: neither a game record nor a draw log.
bool noCurrentGame() {
    // The error code overload keeps exists from throwing; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    return !std::filesystem::exists(newGamePath("game.txt"), ec) &&
           !std::filesystem::exists(newGamePath("rNumbers.txt"), ec);
}

// Comparing with the listing, rather than testing for a file, means that a name typed for a single
// game becomes a path only if the archive lists exactly that name.
bool archived(const std::string& name) {
    for (const std::string& n : listArchivedGames())
        if (n == name) return true;
    return false;
}

int notArchived(const std::string& name, std::ostream& err) {
    err << "turfclash: no archived game is called \"" << name << "\" in \"" << ARCHIVE_DIR
        << "/\"\n";
    return 1;
}

int boxScore(const std::string& name, std::ostream& out, std::ostream& err) {
    const std::string path = gameFile(name, "_boxScore.txt");
    std::vector<std::string> file;
    if (!readAllLines(path, file)) {
        err << "turfclash: " << path
            << ": A box score file could not be found. This game was probably played with an "
               "obsolete program version.\n";
        return 1;
    }
    // The lines the Box Score window shows: 1, 2 and 4 to 16.
    for (std::size_t n : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        out << (n <= file.size() ? rtrim(file[n - 1]) : std::string()) << "\n";
    // A file of fewer than 16 lines still gives fifteen lines of output, the lacking ones empty,
    // and counts as success.
    return 0;
}

// The story's text; a game refused before its first play has no text but the refusal, which
// the error line says once.
void storyText(const GameStory& story, std::ostream& out) {
    const ReplayOutcome& r = story.outcome;
    const std::string refusal = r.problem + "\n";
    // True only when nothing was told before the refusal and the text ends with it. The size test
    // must come before the compare, since the start position is a difference of unsigned sizes and
    // would wrap for a shorter text.
    const bool refusedOnly = !r.ok && !r.noPlays && r.play == 0 && story.drives.empty() &&
                             story.text.size() >= refusal.size() &&
                             story.text.compare(story.text.size() - refusal.size(),
                                                refusal.size(), refusal) == 0;
    if (!refusedOnly) out << story.text;
}

int playByPlay(const std::string& name, std::ostream& out, std::ostream& err) {
    const GameStory story = tellGame(name);
    // The text goes out before the outcome is looked at, so a game that stops part way still shows
    // the plays told up to there, with the reason on the error stream.
    storyText(story, out);
    if (story.outcome.ok) return 0;
    // A game without a completed play is no failure, as in check.
    if (story.outcome.noPlays) return 0;
    err << "turfclash: " << name << ": " << story.outcome.problem << "\n";
    return 1;
}

// "NAME: ok", or the replay's message with the play where it stopped.
bool check(const std::string& name, std::ostream& out) {
    const ReplayOutcome r = replaySilently(name);
    if (r.ok) {
        out << name << ": ok\n";
        return true;
    }
    if (r.noPlays) {
        out << name << ": ok (no completed play)\n";
        return true;
    }
    out << name << ": ";
    // A play number of 0 means that no particular play is to blame, so the prefix is left out.
    if (r.play > 0) out << "play " << r.play << ": ";
    out << r.problem << "\n";
    return false;
}

bool isMatch(const std::string& name) {
    for (const std::string& n : listMatches())
        if (n == name) return true;
    return false;
}

// The match's score and its games' box scores added up.
int printMatchBoxScore(const std::string& name, std::ostream& out, std::ostream& err) {
    std::vector<std::string> lines;
    std::string why;
    if (!matchBoxScoreLines(name, lines, why)) {
        err << "turfclash: " << why << "\n";
        return 1;
    }
    for (const std::string& l : lines) out << rtrim(l) << "\n";
    return 0;
}

// Every game of the match replays; a game the match names but the archive lacks fails.
bool checkMatch(const std::string& name, std::ostream& out) {
    MatchRecord m;
    std::string why;
    if (!readMatch(name, m, why)) {
        out << name << " match: " << why << "\n";
        return false;
    }
    // The loop goes on after a failure so that each game gets its line; one bad game is enough to
    // make the result false.
    bool ok = true;
    for (const MatchGame& g : m.games) {
        if (!archived(g.name)) {
            out << g.name << ": not in the archive\n";
            ok = false;
        } else if (!check(g.name, out)) {
            ok = false;
        }
    }
    return ok;
}

}  // namespace

std::string matchScore(const MatchRecord& m) {
    std::string s = "RED " + std::to_string(m.wins(1)) + " YELLOW " + std::to_string(m.wins(2));
    if (m.over()) return s + ", " + (m.winner() == 1 ? "RED" : "YELLOW") + " wins the match";
    // Whole-number division gives the majority: a length of 3 needs 3 / 2 + 1 = 2 wins, a length
    // of 7 needs 4.
    return s + ", first to " + std::to_string(m.length / 2 + 1) + " of " + std::to_string(m.length);
}

bool matchBoxScoreLines(const std::string& name, std::vector<std::string>& lines, std::string& why) {
    MatchRecord m;
    if (!readMatch(name, m, why)) return false;
    std::vector<std::string> paths;
    for (const MatchGame& g : m.games) paths.push_back(gameFile(g.name, "_boxScore.txt"));
    std::vector<std::string> counters;
    if (!summedCounterLines(paths, counters, why)) return false;
    // Assigned only after both reads have succeeded, so on failure the caller's lines are
    // untouched and only why is filled.
    lines = {" Match " + m.name + ": " + matchScore(m), " Games Played = " + std::to_string(m.games.size()), ""};
    lines.insert(lines.end(), counters.begin(), counters.end());
    return true;
}

std::string commandLineHelp() {
    return "Usage: turfclash [OPTION]\n"
           "Without an option the game starts full screen. The options below read the\n"
           "archived games of the working directory (\"archived games/\") and need no display.\n"
           "\n"
           "  --list               the names of the archived games, one a line, then the\n"
           "                       matches: match \"NAME\": the score, the games played\n"
           "  --box-score NAME     the box score of the archived game NAME, or of the match\n"
           "                       NAME: its score and its games' statistics added up\n"
           "  --play-by-play NAME  the game's plays, one paragraph a play\n"
           "  --play-by-play       the same for the game just played (in \"new game/\")\n"
           "  --check NAME         replays the game unseen: \"ok\", or where it stops and why;\n"
           "                       for a match, each of its games\n"
           "  --check --all        the same for every archived game\n"
           "  --serve [--port P]   holds a network game for two players with no display: it\n"
           "                       prints a join code and the port (default 47147, 0: any\n"
           "                       free port); the first to join plays RED, the second YELLOW\n"
           "  --help               this text\n"
           "  --version            the program's name and version\n"
           "\n"
           "Exit status: 0 when all is well, 1 when a game is missing or does not replay,\n"
           "2 when the options are wrong.\n";
}

int runArchiveCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || !isCommand(args[0])) {
        const std::size_t wrong = firstWrongWindowArgument(args);
        // No arguments at all also end here: the index 0 equals the size 0, and the window starts.
        if (wrong == args.size()) return -1;
        // Nothing is opened or created for an option the program does not know.
        err << "turfclash: " << (qtOption(args[wrong]) > 0 ? "a value is missing after" : "unknown option")
            << " \"" << args[wrong] << "\"\n\n"
            << commandLineHelp();
        // The message above tells two cases apart: a positive count from qtOption means a known
        // option lacking its value, anything else an unknown one.
        return 2;
    }
    const std::string& cmd = args[0];
    if (cmd == "--help" || cmd == "-h") {
        out << commandLineHelp();
        return 0;
    }
    if (cmd == "--version") {
        if (args.size() != 1) {
            err << "turfclash: --version takes nothing more\n\n" << commandLineHelp();
            return 2;
        }
        out << "turfclash " << TURFCLASH_VERSION << "\n";
        return 0;
    }
    // Has to come before the count check below, which demands a name for this command.
    if (cmd == "--play-by-play" && args.size() == 1) {
        // The game just finished, in "new game/".
        finishPendingChange(err);
        if (noCurrentGame()) {
            err << "turfclash: no game in progress (" << NEW_GAME_DIR << "/ is empty)\n";
            return 1;
        }
        SilentPlatform silent;
        setPlatform(&silent);
        const GameStory story = tellCurrentGame();
        // Cleared as soon as the story is told; printing it needs no platform.
        setPlatform(nullptr);
        storyText(story, out);
        if (story.outcome.ok) return 0;
        err << "turfclash: " << NEW_GAME_DIR << ": " << story.outcome.problem << "\n";
        return 1;
    }
    const bool takesName = cmd != "--list";
    if ((takesName && args.size() != 2) || (!takesName && args.size() != 1)) {
        err << "turfclash: " << cmd << (takesName ? " takes one game name" : " takes nothing more")
            << "\n\n"
            << commandLineHelp();
        return 2;
    }

    // Done before any listing or lookup, since finishing a change can alter which games the
    // archive holds.
    finishPendingChange(err);
    SilentPlatform silent;
    setPlatform(&silent);
    // The branches below set this instead of returning, so that all of them reach the call that
    // clears the platform.
    int status = 0;
    if (cmd == "--list") {
        for (const std::string& n : listArchivedGames()) out << n << "\n";
        for (const std::string& n : listMatches()) {
            MatchRecord m;
            std::string why;
            if (readMatch(n, m, why))
                out << "match \"" << n << "\": " << matchScore(m) << ", " << m.games.size()
                    << (m.games.size() == 1 ? " game\n" : " games\n");
            else
                out << "match \"" << n << "\": cannot be read (" << why << ")\n";
        }
    } else if (cmd == "--check" && args[1] == "--all") {
        // The word --all is taken before names are looked up, so it cannot stand for a game of
        // that name.
        for (const std::string& n : listArchivedGames())
            if (!check(n, out)) status = 1;
    } else if (!archived(args[1]) && isMatch(args[1]) && cmd != "--play-by-play") {
        // Reached only when no game has the name: a game wins over a match called the same.
        status = cmd == "--box-score" ? printMatchBoxScore(args[1], out, err) : (checkMatch(args[1], out) ? 0 : 1);
    } else if (!archived(args[1])) {
        // A match's name given to --play-by-play also ends here, as only single games have a story
        // to tell.
        status = notArchived(args[1], err);
    } else if (cmd == "--box-score") {
        status = boxScore(args[1], out, err);
    } else if (cmd == "--play-by-play") {
        status = playByPlay(args[1], out, err);
    } else {
        status = check(args[1], out) ? 0 : 1;
    }
    setPlatform(nullptr);
    return status;
}

}  // namespace tc
