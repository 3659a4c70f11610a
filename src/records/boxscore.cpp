/*
 * Turns the game's running counters into an 18-line text box score and reads the counter lines
 * back out of such files. One table ties each counter to its label and line, and resetting,
 * writing, reading and summing all walk it, so they agree on the layout. The counters live in
 * GLOBAL, which the reader overwrites and the summing borrows and then restores. When the box
 * score of the current game cannot be written, its lines stay in memory for a later retry.
 */
#include "records/boxscore.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <iterator>
#include <string_view>

#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"
#include "state/global.h"

namespace tc {

namespace {

// Lines 8 to 16: counts have a 21-column label and 2-column numbers six blanks apart (columns
// 22-23 and 30-31), yardages a 20-column label and 3-column numbers five blanks apart (21-23
// and 29-31).
struct CounterLine {
    const char* label;
    bool yardage;
    // A pointer to member, so the table names a counter without holding a value; GLOBAL.*counter
    // gives the live pair, index 0 for Red and 1 for Yellow.
    TeamPair Global::*counter;
};

const CounterLine COUNTER_LINES[] = {
    {" First Downs", false, &Global::firstDowns},
    {" Runs", false, &Global::runs},
    {" Running Yardage", true, &Global::runningYards},
    {" Passes", false, &Global::passes},
    {" Passes Completed", false, &Global::passesCompleted},
    {" Passes Intercepted", false, &Global::passesIntercepted},
    {" Passing Yardage", true, &Global::passingYards},
    {" Fumbles", false, &Global::fumbles},
    {" Fumbles Lost", false, &Global::fumblesLost},
};
constexpr int FIRST_COUNTER_LINE = 8;
constexpr int BOX_SCORE_LINES = 18;

std::string counterLine(const CounterLine& c) {
    const TeamPair& pair = GLOBAL.*c.counter;
    if (c.yardage)
        return fixedText(c.label, 20) + rightInt(pair[0], 3) + std::string(5, ' ') +
               rightInt(pair[1], 3);
    return fixedText(c.label, 21) + rightInt(pair[0], 2) + std::string(6, ' ') +
           rightInt(pair[1], 2);
}

// Counting '\r' as blank keeps one left at the end of a line from being taken for a third word.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view nextWord(std::string_view& rest) {
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    std::size_t n = 0;
    while (n < rest.size() && !isBlank(rest[n])) ++n;
    std::string_view word = rest.substr(0, n);
    rest.remove_prefix(n);
    return word;
}

// The whole word must be a number in int range: "-7" passes, while "12x" fails because parsing
// stops before its end. out is untouched on failure.
bool wordToInt(std::string_view w, int& out) {
    if (w.empty()) return false;
    long long v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

// The two numbers after the label of a counter line. They are read as words rather than from
// fixed columns so that a value written wider than its columns still reads back.
bool readPair(const std::string& line, const char* label, TeamPair& out) {
    std::string_view rest = line;
    std::string_view want = label;
    while (!rest.empty() && isBlank(rest.front())) rest.remove_prefix(1);
    while (!want.empty() && want.front() == ' ') want.remove_prefix(1);
    if (rest.substr(0, want.size()) != want) return false;
    rest.remove_prefix(want.size());
    // The label must end at a blank, so "Runs12 9" is refused. A longer label with the same start,
    // such as "Passes Completed" where "Passes" is wanted, gets past this test but fails below, as
    // "Completed" is no number.
    if (!rest.empty() && !isBlank(rest.front())) return false;
    TeamPair pair{};
    if (!wordToInt(nextWord(rest), pair[0]) || !wordToInt(nextWord(rest), pair[1])) return false;
    if (!nextWord(rest).empty()) return false;
    out = pair;
    return true;
}

}  // namespace

std::vector<std::string> boxScoreLines() {
    const Global& g = GLOBAL;
    std::vector<std::string> lines;
    lines.reserve(BOX_SCORE_LINES);
    if (g.gameOver)
        lines.push_back((g.redWon ? " Red Team Wins with " : " Yellow Team Wins with ") +
                        fixedText(g.scoreType, 9));
    else
        lines.push_back(" Incomplete Game");
    // The first term is widened so that the whole sum is done in long long. Only runs and passes
    // are added: 30 + 28 runs and 20 + 22 passes give 100 plays.
    long long plays = static_cast<long long>(g.runs[0]) + g.runs[1] + g.passes[0] + g.passes[1];
    lines.push_back(" Number of Plays =" + rightInt(plays, 2));
    lines.push_back("");
    if (g.redStartsOnOffense) {
        lines.push_back(" Red Team Starts on Offense");
        // The goal line names the team that does not start on offense, so here Red's side is
        // turned round: Red defending west puts Yellow at the east goal.
        lines.push_back(g.redDefendsWest ? " Yellow Team Defends East Goal"
                                         : " Yellow Team Defends West Goal");
    } else {
        lines.push_back(" Yellow Team Starts on Offense");
        lines.push_back(g.redDefendsWest ? " Red Team Defends West Goal"
                                         : " Red Team Defends East Goal");
    }
    lines.push_back("");
    lines.push_back(std::string(20, ' ') + "Red    Yellow");
    for (const CounterLine& c : COUNTER_LINES) lines.push_back(counterLine(c));
    lines.push_back("");
    lines.push_back(" NOTE: QB sack counts as run");
    return lines;
}

bool writeBoxScoreFile(const std::string& path) { return replaceFileLines(path, boxScoreLines()); }

namespace {
std::string boxScoreProblem;
std::vector<std::string> unwritten;  // the lines of the box score that could not be written
}

// Mode 0 zeroes the counters and writes nothing; any other mode writes the file. Both first forget
// an earlier write failure, so after a reset rewriteBoxScore has nothing to do.
void RECORD_BOXSCORE(int mode) {
    boxScoreProblem.clear();
    if (mode == 0) {
        for (const CounterLine& c : COUNTER_LINES) GLOBAL.*c.counter = TeamPair{};
        return;
    }
    // A failure is not shown here: the archive dialog refuses to save the game without it.
    const std::string path = newGamePath(BOX_SCORE_FILE);
    // Kept as text, so a retry writes the score as it stood now even if the counters have changed
    // since.
    unwritten = boxScoreLines();
    if (!replaceFileLines(path, unwritten))
        boxScoreProblem = path + ": cannot be written";
    else
        unwritten.clear();
}

const std::string& boxScoreWriteProblem() { return boxScoreProblem; }

// True also when no write had failed. If the retry fails, the problem and the lines are kept, so
// it can be called again.
bool rewriteBoxScore() {
    if (boxScoreProblem.empty()) return true;
    if (!replaceFileLines(newGamePath(BOX_SCORE_FILE), unwritten)) return false;
    boxScoreProblem.clear();
    unwritten.clear();
    return true;
}

bool readBoxScoreCounts(const std::string& path, std::string& error) {
    std::vector<std::string> lines;
    if (!readAllLines(path, lines)) {
        error = path + ": the box score cannot be opened";
        return false;
    }
    constexpr int count = static_cast<int>(std::size(COUNTER_LINES));
    // Values are gathered here first and copied to GLOBAL only after all the lines have parsed, so
    // a bad file leaves the counters as they were.
    TeamPair values[count];
    for (int i = 0; i < count; ++i) {
        int lineNo = FIRST_COUNTER_LINE + i;
        if (lines.size() < static_cast<std::size_t>(lineNo)) {
            error = path + ", line " + std::to_string(lineNo) +
                    ": the box score ends after line " + std::to_string(lines.size());
            return false;
        }
        if (!readPair(lines[lineNo - 1], COUNTER_LINES[i].label, values[i])) {
            error = path + ", line " + std::to_string(lineNo) + ": \"" +
                    std::string(COUNTER_LINES[i].label).substr(1) +
                    "\" and two numbers expected";
            return false;
        }
    }
    for (int i = 0; i < count; ++i) GLOBAL.*COUNTER_LINES[i].counter = values[i];
    error.clear();
    return true;
}

// Adds up the counters of several box scores, using GLOBAL as the work area because both
// readBoxScoreCounts and counterLine work on it. On failure lines is left alone and error comes
// from the file that failed; with no paths the result is a table of zeros.
bool summedCounterLines(const std::vector<std::string>& paths, std::vector<std::string>& lines,
                        std::string& error) {
    constexpr int count = static_cast<int>(std::size(COUNTER_LINES));
    TeamPair kept[count];
    long long sum[count][2] = {};  // a damaged file's huge counts must not overflow
    for (int i = 0; i < count; ++i) kept[i] = GLOBAL.*COUNTER_LINES[i].counter;
    bool ok = true;
    for (const std::string& path : paths) {
        if (!readBoxScoreCounts(path, error)) {
            ok = false;
            break;
        }
        for (int i = 0; i < count; ++i) {
            const TeamPair& v = GLOBAL.*COUNTER_LINES[i].counter;
            sum[i][0] += v[0];
            sum[i][1] += v[1];
        }
    }
    if (ok) {
        lines.clear();
        lines.push_back(std::string(20, ' ') + "Red    Yellow");
        for (int i = 0; i < count; ++i) {
            // The totals go through GLOBAL so that counterLine can format them, cut to the int
            // range the counters can hold.
            for (int side = 0; side < 2; ++side)
                (GLOBAL.*COUNTER_LINES[i].counter)[side] =
                    static_cast<int>(std::clamp<long long>(sum[i][side], INT_MIN, INT_MAX));
            lines.push_back(counterLine(COUNTER_LINES[i]));
        }
        error.clear();
    }
    // Runs after success and failure alike; leaving the loop above by return instead of break
    // would leave another game's counts in GLOBAL.
    for (int i = 0; i < count; ++i) GLOBAL.*COUNTER_LINES[i].counter = kept[i];
    return ok;
}

}  // namespace tc
