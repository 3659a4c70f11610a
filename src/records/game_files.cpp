/*
 * Keeps the two record files of the running game, the game record and the draw log, and works out
 * the names and paths of the files on disk. Lines are written through appendTo, which notes a
 * failure in writeFailed and lets play go on; closeGameFiles then copies the lines held in memory,
 * and rewriteKeptRecords can write them whole later, so closing must come first. The draw-log
 * header decides the rules a replay runs under: readDrawLogHeader sets them in GLOBAL and in
 * stateHashes, while skipDrawLogHeader only moves past the same lines.
 */
#include "records/game_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "records/lines.h"
#include "state/global.h"
#include "state/state_hash.h"

namespace tc {

namespace fs = std::filesystem;

namespace {

// Stays set through later successful writes until clearRecordWriteFailed, which rewriteKeptRecords
// calls once both files are whole again.
bool writeFailed = false;
std::string writeProblem;
// The lines of the last live game, kept after a write failure.
std::vector<std::string> keptRecord, keptDraws;
// True from the closing of a live game with a write failure until a rewrite succeeds or another
// game is closed.
bool kept = false;

// Only the first failure's message is kept; later ones leave it standing.
void noteFailure(const RecordFile& file) {
    if (!writeFailed) writeProblem = file.error().message();
    writeFailed = true;
}

const std::string GAME_SUFFIX = "_game.txt";
const std::string MINIMUM_LABEL = "minimum squares ";
const std::string MAXIMUM_LABEL = "maximum squares ";
// Exactly 18 characters, the width both header readers cut from the line before they compare; a
// marker of another length would not match there.
const std::string TACKLE_MARKER = "new_dieRoll_tackle";
// Games whose turns pass when the side to move cannot move.
const std::string TURN_PASS_MARKER = "turns_may_pass";
// Games whose every end of a play records the hash of the position reached.
const std::string STATE_HASH_MARKER = "state_hash";
bool stateHashes = false;

void appendTo(RecordFile& file, const std::string& line) {
    if (!file.append(line)) noteFailure(file);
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
        // What counts is whether the directory is there afterwards: one that existed already
        // passes, and a plain file of the same name fails.
        if (!fs::is_directory(dir, ec)) ok = false;
    }
    return ok;
}

std::vector<std::string> listArchiveNames(const std::string& suffix) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(ARCHIVE_DIR, ec);
    // An archive directory that cannot be opened gives an empty list, not an error.
    if (ec) return names;
    // On an error increment(ec) makes the iterator equal to the end, so the loop stops and the
    // names found so far are still sorted and returned.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::string file = it->path().filename().string();
        // The size is tested first, because the subtraction would wrap around for a file name
        // shorter than the suffix. "cup_game.txt" has 12 characters and the suffix 9, which leaves
        // "cup".
        if (file.size() < suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    // The file system's own order differs between machines; by name the list is the same
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> listArchivedGames() { return listArchiveNames(GAME_SUFFIX); }

namespace {

// The length of the valid UTF-8 character at text[i], 0 when none starts there.
std::size_t charAt(const std::string& text, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n = 0;
    unsigned min = 0;
    unsigned cp = 0;
    // The lead byte gives the length, the lowest code point that needs this length (min) and the
    // first bits of the value. A continuation byte standing alone, such as 0x80, fits none of the
    // three patterns and returns 0.
    if ((c & 0xE0) == 0xC0) n = 2, min = 0x80, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000, cp = c & 0x07;
    else return 0;
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past U+10FFFF. The bytes C0 AF decode to 0x2F,
    // below the minimum of 0x80, so a "/" spelled in two bytes is no character.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

bool validUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t nameLength(const std::string& name) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size(); ++count) {
        const std::size_t n = charAt(name, i);
        i += n == 0 ? 1 : n;
    }
    return count;
}

std::string cutName(const std::string& name, std::size_t characters) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < name.size() && count < characters;) {
        const std::size_t n = charAt(name, i);
        if (n == 0) {
            // Passed over without counting, so that only whole characters use up the limit.
            ++i;
            continue;
        }
        out.append(name, i, n);
        i += n;
        ++count;
    }
    return out;
}

std::string paddedName(const std::string& name) {
    const std::size_t n = nameLength(name);
    // Counts characters, not bytes: "Zoë" is 4 bytes in UTF-8 but 3 characters, and gets 37
    // blanks.
    return n >= 40 ? name : name + std::string(40 - n, ' ');
}

bool safeGameName(const std::string& name) {
    // The tests look at the name without trailing blanks, the form archivedPath puts in the path;
    // so ".." followed by blanks is refused like "..".
    std::string n = rtrim(name);
    if (nameLength(n) > 40 || !validUtf8(n)) return false;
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
    // The end of a play: what was played so far survives a power cut.
    if (label == "End Play #") syncRecords();
}

void writeRecordInt(const std::string& label, int value, int width) {
    writeRecord(label, rightInt(value, width));
}

void writeRecordLogical(const std::string& label, bool value) {
    writeRecord(label, logical(value));
}

bool recordWriteFailed() { return writeFailed; }

void clearRecordWriteFailed() {
    writeFailed = false;
    writeProblem.clear();
}

const std::string& recordWriteProblem() { return writeProblem; }

bool syncRecords() {
    bool ok = true;
    for (RecordFile* f : {&gameRecord(), &drawLog()}) {
        // A file that is not open is passed over and is no failure. When the first file fails, the
        // second is still synced.
        if (!f->isOpen()) continue;
        if (!f->sync()) {
            noteFailure(*f);
            ok = false;
        }
    }
    return ok;
}

void closeGameFiles(bool live) {
    // Must run before writeFailed is read on the next line, so that a failure first seen at this
    // sync still makes the lines be kept.
    if (live) syncRecords();
    kept = live && writeFailed;
    keptRecord.clear();
    keptDraws.clear();
    if (kept) {
        keptRecord = gameRecord().lines();
        keptDraws = drawLog().lines();
    }
    drawLog().close();
    gameRecord().close();
}

bool rewriteKeptRecords() {
    // With nothing kept the answer depends on the noted failure: if one still stands, as it can
    // before closeGameFiles has run, the result is false.
    if (!kept) return !writeFailed;
    // The kept lines are dropped only after both files are replaced. When the second fails, kept
    // stays true and a later call writes both again.
    if (!replaceFileLines(newGamePath("game.txt"), keptRecord) ||
        !replaceFileLines(newGamePath("rNumbers.txt"), keptDraws))
        return false;
    kept = false;
    keptRecord.clear();
    keptDraws.clear();
    clearRecordWriteFailed();
    return true;
}

// The lines stand in the order in which both header readers look for them. Each marker is looked
// for only after the one before it was found, so one left out hides those that follow.
void writeDrawLogHeader(int minSquares, int maxSquares) {
    RecordFile& log = drawLog();
    appendTo(log, MINIMUM_LABEL + rightInt(minSquares, 2));
    appendTo(log, MAXIMUM_LABEL + rightInt(maxSquares, 2));
    appendTo(log, TACKLE_MARKER);
    appendTo(log, TURN_PASS_MARKER);
    appendTo(log, STATE_HASH_MARKER);
    stateHashes = true;
}

bool recordsStateHashes() { return stateHashes; }

void setRecordsStateHashes(bool on) { stateHashes = on; }

// Uses appendTo and not writeRecord, which would sync at the "End Play #" line, before the hash
// line was written.
void writeEndPlayRecords(int playNumber) {
    appendTo(gameRecord(), recordLine("End Play #", rightInt(playNumber, 3)));
    if (stateHashes)
        appendTo(gameRecord(), recordLine(STATE_HASH_LABEL, hashText(stateHash(GLOBAL, playNumber))));
    // The end of a play: what was played so far survives a power cut.
    syncRecords();
}

void writeDrawLine(double value) { appendTo(drawLog(), drawLine(value)); }

// Reads one line ahead for each optional marker and steps back when it is something else, so that
// the next read gets the first draw. GLOBAL and stateHashes are set after the numbers have been
// read; a damaged number returns false and leaves them as they were.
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
        GLOBAL.deadBallEndsPlay = false;
        stateHashes = false;
        return true;
    }
    log.stepBack();
    int minimum = 0, maximum = 0;
    if (!log.readInt16(2, minimum) || !log.readInt16(2, maximum)) return false;
    bool marker = false, turnsPass = false, hashes = false;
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
    // The state-hash marker follows the turn-pass marker.
    if (turnsPass && log.readLine(line)) {
        if (rtrim(line) == STATE_HASH_MARKER)
            hashes = true;
        else
            log.stepBack();
    }
    // A header that ends after the tackle marker gives newDieRollTackle true, but turnsMayPass,
    // deadBallEndsPlay and stateHashes false.
    GLOBAL.minSquares = minimum;
    GLOBAL.maxSquares = maximum;
    GLOBAL.newDieRollTackle = marker;
    GLOBAL.turnsMayPass = turnsPass;
    // Games that record state hashes are played by the rules of dead balls that end their
    // plays wherever they are found.
    GLOBAL.deadBallEndsPlay = hashes;
    stateHashes = hashes;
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
        // Without a header the line just read is already a draw. It is put back, read again by the
        // marker test below and put back once more.
        log.stepBack();
    }
    if (log.readLine(line) && columns(line, 1, 18) != TACKLE_MARKER) {
        log.stepBack();
        return;
    }
    if (!log.readLine(line)) return;
    if (rtrim(line) != TURN_PASS_MARKER) {
        log.stepBack();
        return;
    }
    // At the end of the log readLine fails and there is no line to step back over.
    if (log.readLine(line) && rtrim(line) != STATE_HASH_MARKER) log.stepBack();
}

}  // namespace tc
