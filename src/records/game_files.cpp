#include "records/game_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "records/lines.h"
#include "state/global.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

bool writeFailed = false;

const std::string GAME_SUFFIX = "_game.txt";
const std::string MINIMUM_LABEL = "minimum squares ";
const std::string MAXIMUM_LABEL = "maximum squares ";
const std::string TACKLE_MARKER = "new_dieRoll_tackle";
// Games whose turns pass when the side to move cannot move.
const std::string TURN_PASS_MARKER = "turns_may_pass";

void appendTo(RecordFile& file, const std::string& line) {
    if (!file.append(line)) writeFailed = true;
}

}  // namespace

std::string newGamePath(const std::string& file) { return NEW_GAME_DIR + "/" + file; }

std::string archivedPath(const std::string& name, const std::string& suffix) {
    return ARCHIVE_DIR + "/" + rtrim(name) + suffix;
}

bool ensureGameDirectories() {
    bool ok = true;
    for (const std::string& dir : {NEW_GAME_DIR, ARCHIVE_DIR}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!fs::is_directory(dir, ec)) ok = false;
    }
    return ok;
}

std::vector<std::string> listArchivedGames() {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(ARCHIVE_DIR, ec);
    if (ec) return names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::string file = it->path().filename().string();
        if (file.size() < GAME_SUFFIX.size() ||
            file.compare(file.size() - GAME_SUFFIX.size(), GAME_SUFFIX.size(), GAME_SUFFIX) != 0)
            continue;
        names.push_back(file.substr(0, file.size() - GAME_SUFFIX.size()));
    }
    // The file system's own order differs between machines; by name the list is the same
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

bool safeGameName(const std::string& name) {
    std::string n = rtrim(name);
    if (n.size() > 40) return false;
    if (n == "." || n == "..") return false;
    for (unsigned char c : n) {
        if (c == '/' || c == '\\') return false;
        if (c < 0x20 || c == 0x7F) return false;
    }
    return true;
}

RecordFile& gameRecord() {
    static RecordFile file;
    return file;
}

RecordFile& drawLog() {
    static RecordFile file;
    return file;
}

std::string recordLine(const std::string& label, const std::string& value) {
    return fixedText(label, 12) + value;
}

void writeRecord(const std::string& label, const std::string& value) {
    appendTo(gameRecord(), recordLine(label, value));
}

void writeRecordInt(const std::string& label, int value, int width) {
    writeRecord(label, rightInt(value, width));
}

void writeRecordLogical(const std::string& label, bool value) {
    writeRecord(label, logical(value));
}

bool recordWriteFailed() { return writeFailed; }

void clearRecordWriteFailed() { writeFailed = false; }

void writeDrawLogHeader(int minSquares, int maxSquares) {
    RecordFile& log = drawLog();
    appendTo(log, MINIMUM_LABEL + rightInt(minSquares, 2));
    appendTo(log, MAXIMUM_LABEL + rightInt(maxSquares, 2));
    appendTo(log, TACKLE_MARKER);
    appendTo(log, TURN_PASS_MARKER);
}

void writeDrawLine(double value) { appendTo(drawLog(), drawLine(value)); }

bool readDrawLogHeader() {
    RecordFile& log = drawLog();
    log.rewind();
    std::string line;
    if (!log.readLine(line) || columns(line, 1, 15) != "minimum squares") {
        // Earliest generation: no header, the first line is already a draw.
        log.rewind();
        GLOBAL.minSquares = 3;
        GLOBAL.maxSquares = 6;
        GLOBAL.newDieRollTackle = false;
        GLOBAL.turnsMayPass = false;
        return true;
    }
    log.stepBack();
    int minimum = 0, maximum = 0;
    if (!log.readInt16(2, minimum) || !log.readInt16(2, maximum)) return false;
    bool marker = false, turnsPass = false;
    if (log.readLine(line)) {
        if (columns(line, 1, 18) == TACKLE_MARKER)
            marker = true;
        else
            log.stepBack();  // earlier generation: this line is the first draw
    }
    // The newest generation adds a second marker after the tackle marker.
    if (marker && log.readLine(line)) {
        if (rtrim(line) == TURN_PASS_MARKER)
            turnsPass = true;
        else
            log.stepBack();
    }
    GLOBAL.minSquares = minimum;
    GLOBAL.maxSquares = maximum;
    GLOBAL.newDieRollTackle = marker;
    GLOBAL.turnsMayPass = turnsPass;
    return true;
}

void skipDrawLogHeader() {
    RecordFile& log = drawLog();
    log.rewind();
    std::string line;
    if (!log.readLine(line)) return;
    if (columns(line, 1, 7) == "minimum") {
        log.readLine(line);  // the maximum line
    } else {
        log.stepBack();
    }
    if (log.readLine(line) && columns(line, 1, 18) != TACKLE_MARKER) {
        log.stepBack();
        return;
    }
    if (log.readLine(line) && rtrim(line) != TURN_PASS_MARKER) log.stepBack();
}

}  // namespace tc
