#include "records/settings_file.h"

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

}  // namespace

void loadSettings() {
    Settings s;
    if (!readSettings(s)) s = Settings{};
    std::vector<std::string> lines;
    bool contrast = false;
    if (!readAllLines(SETTINGS_FILE, lines) || !readExtraLogical(lines, HIGH_CONTRAST_LABEL, contrast))
        contrast = false;
    highContrastOn = contrast;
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
    // Off is the default: the file then keeps exactly its four lines.
    if (highContrastOn)
        lines.push_back(fixedText(HIGH_CONTRAST_LABEL, LABEL_WIDTH) + "   " + logical(true));
    return replaceFileLines(SETTINGS_FILE, lines);
}

bool highContrast() { return highContrastOn; }
void setHighContrast(bool on) { highContrastOn = on; }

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
