/*
 * Stores a match, a series of games between RED and YELLOW, as labelled text lines in the archive
 * directory and reads it back. matchLines and parseMatch are the two directions of one format, so
 * a change of a label, word or width in one needs the same change in the other. Wins are counted
 * from the games whenever they are asked for, and parseMatch uses the written score as a check on
 * them. readMatch adds the path to parseMatch's complaint, and unfinishedMatches runs it over the
 * names from listMatches.
 */
#include "records/match_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "records/archive_ops.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

// The longest label, "Offense 1st", has 11 characters, so a blank still parts it from the value.
constexpr int LABEL = 12;

const char* sideWord(int side) { return side == 1 ? "RED" : side == 2 ? "YELLOW" : "none"; }

// An unknown word gives -1, apart from the 0 of "none", so that parseMatch can refuse the one and
// accept the other.
int sideOfWord(const std::string& w) { return w == "RED" ? 1 : w == "YELLOW" ? 2 : w == "none" ? 0 : -1; }

std::string labelled(const std::string& label, const std::string& value) { return fixedText(label, LABEL) + value; }

std::string scoreText(const MatchRecord& m) {
    return std::string("RED ") + std::to_string(m.wins(1)) + " YELLOW " + std::to_string(m.wins(2));
}

// A whole number of at most two digits.
bool smallNumber(const std::string& s, int& out) {
    // With one or two digits and nothing else, stoi can neither throw nor overflow; "", "-1" and
    // "123" are refused.
    if (s.empty() || s.size() > 2 || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(s);
    return true;
}

}  // namespace

int MatchRecord::wins(int side) const {
    return static_cast<int>(std::count_if(games.begin(), games.end(), [side](const MatchGame& g) { return g.winner == side; }));
}

int MatchRecord::winner() const {
    // More than half of the games: a length of 7 needs 7 / 2 + 1 = 4 wins, a length of 1 needs 1.
    // Games without a winner count for neither side but stay in the list.
    const int needed = length / 2 + 1;
    if (wins(1) >= needed) return 1;
    if (wins(2) >= needed) return 2;
    return 0;
}

std::string matchGameName(const std::string& match, int n) { return match + " \u2014 game " + std::to_string(n); }

bool safeMatchName(const std::string& name) {
    // The empty name is ruled out first, because front() needs a character. Trailing blanks are
    // refused because parseMatch trims the name it reads, and readMatch then compares it with the
    // name asked for.
    if (rtrim(name).empty() || rtrim(name) != name || name.front() == ' ') return false;
    // Tests the name of a seventh game, the highest number a match can reach. The added text is 9
    // characters long, the dash counting as one, so a match's own name may have at most 31.
    const std::string longest = matchGameName(name, 7);
    return safeGameName(name) && safeGameName(longest) && nameLength(longest) <= 40;
}

std::string matchPath(const std::string& name) { return ARCHIVE_DIR + "/" + name + MATCH_SUFFIX; }

std::vector<std::string> matchLines(const MatchRecord& m) {
    std::vector<std::string> lines;
    lines.push_back(labelled("Match", m.name));
    lines.push_back(labelled("Games", std::to_string(m.length)));
    lines.push_back(labelled("Offense 1st", sideWord(m.firstOffense)));
    for (std::size_t i = 0; i < m.games.size(); ++i) {
        const MatchGame& g = m.games[i];
        // The value holds the winner in 8 columns, how the game ended in 11 and then the name,
        // uncut. "unfinished" has 10 characters and so fits its columns with a blank to spare.
        lines.push_back(labelled("Game " + std::to_string(i + 1),
                                 fixedText(sideWord(g.winner), 8) + fixedText(g.how, 11) + g.name));
    }
    lines.push_back(labelled("Score", scoreText(m)));
    return lines;
}

bool parseMatch(const std::vector<std::string>& lines, MatchRecord& out, std::string& why) {
    auto fail = [&why](std::size_t line, const std::string& what) {
        why = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    auto label = [](const std::string& l) { return rtrim(l.substr(0, std::min<std::size_t>(l.size(), LABEL))); };
    auto value = [](const std::string& l) { return l.size() > LABEL ? l.substr(LABEL) : std::string(); };
    // A match without any games still has four lines: name, length, first offense and score.
    if (lines.size() < 4) return fail(lines.size() + 1, "the match file ends too early");
    // The reference matters: the line number is worked out from the address of l within the
    // vector, which a copy would not have.
    for (const std::string& l : lines)
        if (!validUtf8(l)) return fail(static_cast<std::size_t>(&l - lines.data()) + 1, "not text");
    MatchRecord m;
    if (label(lines[0]) != "Match" || !safeMatchName(rtrim(value(lines[0]))))
        return fail(1, "\"Match\" and the match's name expected");
    m.name = rtrim(value(lines[0]));
    if (label(lines[1]) != "Games" || !smallNumber(rtrim(value(lines[1])), m.length) ||
        (m.length != 1 && m.length != 3 && m.length != 5 && m.length != 7))
        return fail(2, "\"Games\" and 1, 3, 5 or 7 expected");
    const int first = sideOfWord(rtrim(value(lines[2])));
    // "none" gives 0 and an unknown word -1; both are refused, since one side must have the ball
    // first.
    if (label(lines[2]) != "Offense 1st" || first < 1) return fail(3, "\"Offense 1st\" and RED or YELLOW expected");
    m.firstOffense = first;
    std::size_t i = 3;
    // Stops before the last line, which is left for the score. Index 3 holds "Game 1", hence n = i
    // - 2, while messages count lines from 1 and say i + 1.
    for (; i + 1 < lines.size(); ++i) {
        const int n = static_cast<int>(i) - 2;
        if (label(lines[i]) != "Game " + std::to_string(n))
            return fail(i + 1, "\"Game " + std::to_string(n) + "\" expected");
        const std::string v = value(lines[i]);
        MatchGame g;
        g.winner = sideOfWord(rtrim(columns(v, 1, 8)));
        g.how = rtrim(columns(v, 9, 11));
        g.name = v.size() > 19 ? rtrim(v.substr(19)) : std::string();
        const bool howFits = g.winner == 0 ? g.how == "unfinished" : g.how == "touchdown" || g.how == "safety";
        if (g.winner < 0 || !howFits) return fail(i + 1, "a winner (RED, YELLOW or none) and how the game ended expected");
        if (!safeGameName(g.name) || g.name.empty()) return fail(i + 1, "the game's name expected");
        // Tested before the game is added, so the deciding game itself passes. In a match of 3, a
        // third game after two RED wins is refused.
        if (m.over()) return fail(i + 1, "a game after the match was won");
        m.games.push_back(std::move(g));
    }
    // The text must equal the score counted from the games, so a winner changed without its score
    // is noticed.
    if (label(lines[i]) != "Score" || rtrim(value(lines[i])) != scoreText(m))
        return fail(i + 1, "\"Score\" and " + scoreText(m) + " (the games' winners) expected");
    // The caller's record is set only here; a failed parse leaves it as it was.
    out = std::move(m);
    why.clear();
    return true;
}

bool writeMatch(const MatchRecord& m, std::string& why) {
    if (!ensureGameDirectories()) {
        why = "\"" + ARCHIVE_DIR + "/\" cannot be made";
        return false;
    }
    if (!archiveFiles().publish(matchPath(m.name), matchLines(m), why)) {
        why = matchPath(m.name) + ": " + why;
        return false;
    }
    return true;
}

bool readMatch(const std::string& name, MatchRecord& m, std::string& why) {
    const std::string path = matchPath(name);
    std::vector<std::string> lines;
    if (!readAllLines(path, lines)) {
        why = path + ": the match cannot be opened";
        return false;
    }
    if (!parseMatch(lines, m, why)) {
        why = path + ", " + why;
        return false;
    }
    // The name inside must agree with the file's, for writeMatch takes its path from m.name and
    // would otherwise write to another file. By now m has been filled, even though the result is
    // false.
    if (m.name != name) {
        why = path + ", line 1: the match's own name, \"" + name + "\", expected";
        return false;
    }
    return true;
}

std::vector<std::string> listMatches() {
    std::vector<std::string> names = listArchiveNames(MATCH_SUFFIX);
    std::erase(names, std::string());  // " match.txt" alone names no match
    return names;
}

std::vector<std::string> unfinishedMatches() {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    for (const std::string& name : listMatches()) {
        MatchRecord m;
        std::string why;
        // A match file that cannot be read is left out without a message.
        if (!readMatch(name, m, why) || m.over()) continue;
        std::error_code ec;
        // When the time cannot be had, last_write_time returns the smallest time there is, which
        // puts the match at the end of the newest-first order below.
        found.emplace_back(fs::last_write_time(matchPath(name), ec), name);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::string> names;
    for (auto& f : found) names.push_back(std::move(f.second));
    return names;
}

}  // namespace tc
