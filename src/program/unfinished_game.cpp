#include "program/unfinished_game.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "display/messages.h"
#include "platform/installed.h"
#include "program/archive_manager.h"
#include "program/game.h"
#include "program/silent_replay.h"
#include "records/archive_ops.h"
#include "records/boxscore.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"
#include "state/global.h"

namespace tc {

namespace {

namespace fs = std::filesystem;

// How far back from its last line a stopped game is looked at for a point that replays
// whole: a kill leaves at most the last action half written, so a few lines are enough.
constexpr int MAX_CUTS = 64;

// Every whole line of a file: a last line without its line end was cut by the stop and is
// left out. False when the file cannot be read.
bool wholeLines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    lines.clear();
    std::size_t start = 0;
    for (std::size_t nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        std::string line = text.substr(start, nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = nl + 1;
    }
    return true;
}

bool labelled(const std::string& line, const char* label) { return line.rfind(label, 0) == 0; }

// The record less the blank lines at its end.
void dropTrailingBlanks(std::vector<std::string>& record) {
    while (!record.empty() && blankText(record.back())) record.pop_back();
}

int completedPlays(const std::vector<std::string>& record) {
    int plays = 0;
    for (const std::string& l : record)
        if (labelled(l, "End Play #")) ++plays;
    return plays;
}

// What a replay of a closed candidate reached at its end.
struct Reached {
    bool exited = false;        // ended by the exit line, with no fault, the game not won
    std::size_t recordLine = 0;  // the record's read position then
    std::size_t drawLine = 0;    // the draw log's read position then
    std::vector<std::string> boxScore;
};

Reached replayCandidate(const std::string& recordPath, const std::string& drawPath, bool& ok) {
    Reached r;
    const ReplayOutcome out = replayFilesSilently(recordPath, drawPath, true, [&r](ReplayStep step) {
        if (step != ReplayStep::EndOfGame) return;
        const Global& g = GLOBAL;
        r.exited = g.exitPlay && !g.gameOver && g.replayError.empty();
        r.recordLine = gameRecord().position();
        r.drawLine = drawLog().position();
        r.boxScore = boxScoreLines();
    });
    ok = out.ok;
    return r;
}

void removeQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

}  // namespace

bool unfinishedGameLeft(int& plays) {
    plays = 0;
    std::vector<std::string> record;
    std::error_code ec;
    if (!fs::is_regular_file(newGamePath("rNumbers.txt"), ec) || !wholeLines(newGamePath("game.txt"), record))
        return false;
    dropTrailingBlanks(record);
    if (record.empty() || labelled(record.back(), "exitPlay") || labelled(record.back(), "Score")) return false;
    plays = completedPlays(record);
    return plays > 0;
}

bool closeUnfinishedGame(std::string& problem) {
    const std::string recordPath = newGamePath("game.txt");
    const std::string drawPath = newGamePath("rNumbers.txt");
    std::vector<std::string> record, draws;
    if (!wholeLines(recordPath, record) || !wholeLines(drawPath, draws)) {
        problem = "Its files in \"new game/\" cannot be read.";
        return false;
    }
    dropTrailingBlanks(record);
    // The candidates are written beside the game's files and replayed from there; the game's
    // own files change only once one has replayed whole.
    const std::string tryRecord = newGamePath("closing_game.txt");
    const std::string tryDraws = newGamePath("closing_rNumbers.txt");
    const std::string exitLine = recordLine("exitPlay", "T");
    bool closed = false;
    std::vector<std::string> keptRecord, keptDraws, boxScore;
    for (int cut = 0; cut < MAX_CUTS && cut < static_cast<int>(record.size()) && !closed; ++cut) {
        std::vector<std::string> candidate(record.begin(), record.end() - cut);
        // A cut just before an "End Play #" line's hash would leave the line without it.
        if (candidate.empty() || completedPlays(candidate) == 0) break;
        candidate.push_back(exitLine);
        if (!replaceFileLines(tryRecord, candidate) || !replaceFileLines(tryDraws, draws)) {
            problem = "No file can be written in \"new game/\".";
            break;
        }
        bool ok = false;
        const Reached reached = replayCandidate(tryRecord, tryDraws, ok);
        if (!reached.exited || reached.recordLine != candidate.size() || reached.drawLine > draws.size())
            continue;
        // The draws taken after that point belong to the action the stop cut: they go.
        std::vector<std::string> used(draws.begin(), draws.begin() + static_cast<long>(reached.drawLine));
        if (!replaceFileLines(tryDraws, used)) {
            problem = "No file can be written in \"new game/\".";
            break;
        }
        const Reached again = replayCandidate(tryRecord, tryDraws, ok);
        if (!ok || !again.exited) continue;
        keptRecord = std::move(candidate);
        keptDraws = std::move(used);
        boxScore = again.boxScore;
        closed = true;
    }
    removeQuietly(tryRecord);
    removeQuietly(tryDraws);
    if (!closed) {
        if (problem.empty()) problem = "No point near its end replays without a fault.";
        return false;
    }
    // The draw log first and the record last: until the record has its exit line, a stop
    // leaves a game this finds again, with the same point to close it at.
    if (!replaceFileLines(drawPath, keptDraws) || !replaceFileLines(newGamePath(BOX_SCORE_FILE), boxScore) ||
        !replaceFileLines(recordPath, keptRecord)) {
        problem = "Its files in \"new game/\" cannot be written.";
        return false;
    }
    return true;
}

void offerUnfinishedGame() {
    int plays = 0;
    if (!unfinishedGameLeft(plays)) return;
    const std::string counted = plays == 1 ? "1 play" : std::to_string(plays) + " plays";
    if (!yesNoWindow(" Unfinished Game",
                     {"The last game was not finished: the program stopped after " + counted + ".",
                      "Its files are still in \"new game/\", where a new game would replace them.",
                      "Archive it now? \"Archived Games\" can then replay it and",
                      "extend it from where it stopped."},
                     1.2))
        return;
    std::string problem;
    if (!closeUnfinishedGame(problem)) {
        alertWindow(" Game Not Archived",
                    {"The unfinished game could not be closed for the archive:", problem,
                     "Its files stay in \"new game/\" as they were."},
                    1.2);
        return;
    }
    GLOBAL.gameName = paddedName("");
    archiveGameDialog();
}

std::vector<std::string> extendableGames(std::size_t most) {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    for (const std::string& name : listArchivedGames()) {
        std::vector<std::string> record;
        if (!wholeLines(archivedPath(name, "_game.txt"), record)) continue;
        dropTrailingBlanks(record);
        if (record.empty() || !labelled(record.back(), "exitPlay") || completedPlays(record) == 0) continue;
        std::error_code ec;
        found.emplace_back(fs::last_write_time(archivedPath(name, "_game.txt"), ec), name);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < found.size() && i < most; ++i) names.push_back(found[i].second);
    return names;
}

bool extendable(const std::string& name, std::string& problem) {
    bool exited = false;
    const ReplayOutcome out = replaySilently(name, [&exited](ReplayStep step) {
        if (step == ReplayStep::EndOfGame) exited = GLOBAL.exitPlay && !GLOBAL.gameOver;
    });
    if (!out.ok) {
        problem = out.problem.empty() ? "It cannot be replayed." : out.problem;
        return false;
    }
    if (!exited) {
        problem = "It was won: a won game cannot be extended.";
        return false;
    }
    return true;
}

bool prepareExtension(const std::string& name) {
    // The Replay Options window is not asked: the whole game runs unseen.
    SilentPlatform quiet;
    Platform* const before = installedPlatform();
    setPlatform(&quiet);
    const bool ready = prepareReplay(name);
    setPlatform(before);
    if (!ready) return false;
    Global& g = GLOBAL;
    g.firstReplayPlay = INT_MAX;
    g.lastReplayPlay = 0;
    return true;
}

}  // namespace tc
