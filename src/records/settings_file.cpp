#include "records/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "records/lines.h"
#include "records/record_file.h"
#include "state/global.h"

namespace tc {

namespace {

constexpr int LABEL_WIDTH = 16;
constexpr int VALUE_COL = LABEL_WIDTH + 1;

struct Settings {
    int minSquares = 3;
    int maxSquares = 6;
    std::string replaySpeed = "moderate";
    bool muteSound = false;
};

// The draw-log header keeps each limit in two columns, so a limit outside 0..99 could not be
// recorded with a game.
bool recordableLimit(int v) { return v >= 0 && v <= 99; }

const std::string HIGH_CONTRAST_LABEL = "High Contrast";
bool highContrastOn = false;
const std::string SHOW_MOVES_LABEL = "Show Moves";
bool showMovesOn = true;
const std::string MATCH_GAMES_LABEL = "Match Games";
int matchGamesSet = 1;

bool matchLength(int n) { return n == 1 || n == 3 || n == 5 || n == 7; }

// A line after the four, found by its label; false when there is none or it cannot be read.
bool readExtraLogical(const std::vector<std::string>& lines, const std::string& label, bool& v) {
    for (std::size_t i = 4; i < lines.size(); ++i)
        if (rtrim(columns(lines[i], 1, LABEL_WIDTH)) == label)
            return readLogicalField(lines[i], VALUE_COL, 4, v);
    return false;
}

// The file's four values, or false when the file is missing, short or has a value that cannot
// be read.
bool readSettings(Settings& s) {
    std::vector<std::string> lines;
    if (!readAllLines(SETTINGS_FILE, lines) || lines.size() < 4) return false;
    if (!readIntField(lines[0], VALUE_COL, 4, s.minSquares)) return false;
    if (!readIntField(lines[1], VALUE_COL, 4, s.maxSquares)) return false;
    if (!recordableLimit(s.minSquares) || !recordableLimit(s.maxSquares)) return false;
    s.replaySpeed = columns(lines[2], VALUE_COL, 8);
    if (rtrim(s.replaySpeed).empty()) return false;
    if (!readLogicalField(lines[3], VALUE_COL, 4, s.muteSound)) return false;
    return true;
}

struct Players {
    bool redComputer = false;
    bool yellowComputer = false;
    std::string strength = "Pro";
    double movePause = 0.4;
    bool operator==(const Players&) const = default;
};

bool readPlayer(const std::string& line, const char* label, bool& computer) {
    if (rtrim(columns(line, 1, LABEL_WIDTH)) != label) return false;
    const std::string v = rtrim(columns(line, VALUE_COL, 8));
    if (v != "Person" && v != "Computer") return false;
    computer = v == "Computer";
    return true;
}

// The players' four lines, found by their labels after the first four, or false (then the
// defaults hold).
bool readPlayers(Players& p) {
    std::vector<std::string> lines;
    if (!readAllLines(SETTINGS_FILE, lines) || lines.size() < 8) return false;
    auto find = [&lines](const char* label) -> const std::string* {
        for (std::size_t i = 4; i < lines.size(); ++i)
            if (rtrim(columns(lines[i], 1, LABEL_WIDTH)) == label) return &lines[i];
        return nullptr;
    };
    const std::string* red = find("Red Player");
    const std::string* yellow = find("Yellow Player");
    const std::string* level = find("Computer Level");
    const std::string* pause = find("Move Pause");
    if (!red || !yellow || !level || !pause) return false;
    if (!readPlayer(*red, "Red Player", p.redComputer)) return false;
    if (!readPlayer(*yellow, "Yellow Player", p.yellowComputer)) return false;
    p.strength = rtrim(columns(*level, VALUE_COL, 8));
    if (p.strength != "Club" && p.strength != "Pro" && p.strength != "All-Pro") return false;
    return parseMovePause(columns(*pause, VALUE_COL, 6), p.movePause);
}

}  // namespace

bool playableSquareLimits(int minSquares, int maxSquares) {
    return recordableLimit(minSquares) && recordableLimit(maxSquares) && maxSquares >= 1 &&
           minSquares <= maxSquares;
}

bool parseMovePause(const std::string& text, double& seconds) {
    std::string t = text;
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    t = rtrim(t);
    if (t.empty() || t.size() > 8) return false;
    int dots = 0;
    for (char c : t) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    if (dots > 1 || t == ".") return false;
    const double v = std::strtod(t.c_str(), nullptr);
    if (v < 0 || v > MAX_MOVE_PAUSE) return false;
    seconds = v;
    return true;
}

std::string movePauseText(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", seconds);
    return buf;
}

void loadSettings() {
    Players players;
    if (!readPlayers(players)) players = Players{};
    GLOBAL.redComputer = players.redComputer;
    GLOBAL.yellowComputer = players.yellowComputer;
    GLOBAL.computerStrength = players.strength;
    GLOBAL.movePause = players.movePause;
    Settings s;
    if (!readSettings(s)) s = Settings{};
    std::vector<std::string> lines;
    bool contrast = false;
    if (!readAllLines(SETTINGS_FILE, lines) || !readExtraLogical(lines, HIGH_CONTRAST_LABEL, contrast))
        contrast = false;
    highContrastOn = contrast;
    bool moves = true;
    if (!readExtraLogical(lines, SHOW_MOVES_LABEL, moves)) moves = true;
    showMovesOn = moves;
    // A match length no program offers reads as a single game.
    matchGamesSet = 1;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        int n = 0;
        if (rtrim(columns(lines[i], 1, LABEL_WIDTH)) == MATCH_GAMES_LABEL && readIntField(lines[i], VALUE_COL, 4, n) &&
            matchLength(n))
            matchGamesSet = n;
    }
    GLOBAL.minSquares = s.minSquares;
    GLOBAL.maxSquares = s.maxSquares;
    GLOBAL.replaySpeed = fixedText(s.replaySpeed, 8);
    GLOBAL.muteSound = s.muteSound;
    deriveReplayDelay();
}

bool saveSettings() {
    std::vector<std::string> lines = {
        fixedText("Minimum Squares", LABEL_WIDTH) + rightInt(GLOBAL.minSquares, 4),
        fixedText("Maximum Squares", LABEL_WIDTH) + rightInt(GLOBAL.maxSquares, 4),
        fixedText("Replay Speed", LABEL_WIDTH) + fixedText(GLOBAL.replaySpeed, 8),
        fixedText("Mute Sound", LABEL_WIDTH) + "   " + logical(GLOBAL.muteSound),
    };
    const Players players{GLOBAL.redComputer, GLOBAL.yellowComputer, GLOBAL.computerStrength,
                          GLOBAL.movePause};
    // Two persons with the computer's defaults: the file is exactly the four lines it always was.
    if (!(players == Players{})) {
        auto who = [](bool computer) { return std::string(computer ? "Computer" : "Person"); };
        lines.push_back(fixedText("Red Player", LABEL_WIDTH) + who(players.redComputer));
        lines.push_back(fixedText("Yellow Player", LABEL_WIDTH) + who(players.yellowComputer));
        lines.push_back(fixedText("Computer Level", LABEL_WIDTH) + players.strength);
        lines.push_back(fixedText("Move Pause", LABEL_WIDTH) +
                        rightText(movePauseText(players.movePause), 6));
    }
    // Off is the default: the file then keeps exactly its four lines.
    if (highContrastOn)
        lines.push_back(fixedText(HIGH_CONTRAST_LABEL, LABEL_WIDTH) + "   " + logical(true));
    // On is the default: only a file that turns the marks off says so.
    if (!showMovesOn)
        lines.push_back(fixedText(SHOW_MOVES_LABEL, LABEL_WIDTH) + "   " + logical(false));
    // One game, today's game, is the default: only a match length is written.
    if (matchGamesSet != 1) lines.push_back(fixedText(MATCH_GAMES_LABEL, LABEL_WIDTH) + rightInt(matchGamesSet, 4));
    return replaceFileLines(SETTINGS_FILE, lines);
}

bool highContrast() { return highContrastOn; }
void setHighContrast(bool on) { highContrastOn = on; }
bool showMoves() { return showMovesOn; }
void setShowMoves(bool on) { showMovesOn = on; }
int matchGames() { return matchGamesSet; }
void setMatchGames(int games) { matchGamesSet = matchLength(games) ? games : 1; }

void deriveReplayDelay() {
    const std::string speed = rtrim(GLOBAL.replaySpeed);
    if (speed == "slow")
        GLOBAL.replayDelay = 0.8;
    else if (speed == "moderate")
        GLOBAL.replayDelay = 0.45;
    else if (speed == "fast")
        GLOBAL.replayDelay = 0.3;
}

}  // namespace tc
