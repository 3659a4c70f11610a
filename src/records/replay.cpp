#include "records/replay.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "records/game_files.h"
#include "records/lines.h"
#include "state/global.h"
#include "state/state_hash.h"

namespace tc {

namespace {
bool recordEnded = false;  // the record ended before the game did
int recordedPlay = 0;      // the number on the last "End Play #" line read
// The end of a play the replay has shown and whose "End Play #" line is still to come: the
// play's number and the hash of the position reached (games with state hashes only).
bool playEndPending = false;
int endedPlay = 0;
std::uint32_t endedHash = 0;
std::string hashFault;      // where the state hashes found the replay out of step
std::string lastOutOfStep;  // the self-check's last answer
}

void replayBroken(const std::string& what) {
    Global& g = GLOBAL;
    if (g.replayError.empty()) g.replayError = what;
    g.exitPlay = true;
}

void replayedPlayEnds() {
    if (!recordsStateHashes()) return;
    const Global& g = GLOBAL;
    playEndPending = true;
    endedPlay = g.playNumber;
    endedHash = stateHash(g, g.playNumber);
}

namespace {

[[gnu::noinline]] bool readFailed() {
    replayBroken(gameRecord().error().message());
    return false;
}

inline bool ok(bool readOk) { return readOk ? true : readFailed(); }

[[gnu::noinline]] bool labelMissing(RecordFile& f, std::string_view want) {
    std::string label;
    if (!ok(f.readLabel(label))) return false;
    f.stepBack();
    replayBroken(f.path() + ", line " + std::to_string(f.position() + 1) + ": \"" +
                 std::string(want) + "\" expected, found \"" + rtrim(label) + "\"");
    return false;
}

inline bool expectLabel(RecordFile& f, std::string_view want) {
    return f.nextLabelIs(want) ? true : labelMissing(f, want);
}

bool expectLabel(std::string_view want) { return expectLabel(gameRecord(), want); }

// The number of the "End Play #" line at the read position, which moves past it. Older games
// are read in columns 13-15, as they always were; a game with state hashes holds nothing else
// on the line, so its number is read whole (a play past 999 is written wider).
bool readEndPlayNumber(int& n) {
    RecordFile& f = gameRecord();
    int width = 3;
    if (recordsStateHashes() && !f.atEnd())
        width = std::max(3, static_cast<int>(f.line(f.position()).size()) - 12);
    return f.readInt12(width, n);
}

// A game with state hashes is out of step at the end of a play: the replay stops there, and
// its play number names the play (for the messages that say where).
void outOfStep(std::size_t line, int play, const std::string& what) {
    const std::string message =
        gameRecord().path() + ", line " + std::to_string(line) + ": " + what;
    if (hashFault.empty()) hashFault = message;
    GLOBAL.playNumber = play;
    replayBroken(message);
}

std::string playsText(int n) { return n < 0 ? "no number" : "play " + std::to_string(n); }

// Reads the "stateHash" line that follows the "End Play #" line of play `play`. False, with
// the replay out of step, when it is missing or holds no hash.
bool readRecordedHash(int play, std::uint32_t& hash) {
    RecordFile& f = gameRecord();
    const std::size_t line = f.position() + 1;
    if (f.nextLabelIs(STATE_HASH_LABEL)) {
        const std::string_view text = f.line(f.position());
        if (text.size() > 12 && readHashText(rtrim(std::string(text.substr(12))), hash)) {
            f.seekTo(f.position() + 1);
            return true;
        }
    }
    const std::string found =
        f.atEnd() ? "the end of the file" : "\"" + rtrim(std::string(f.line(f.position()))).substr(0, 40) + "\"";
    outOfStep(line, play,
              "the state of play " + std::to_string(play) +
                  " (a \"stateHash\" line) expected after its \"End Play\" line, found " + found);
    return false;
}

std::string stateDiffers(int play, std::uint32_t recorded, std::uint32_t replayed) {
    return "play " + std::to_string(play) + " ends in another state than was recorded (" +
           hashText(recorded) + " recorded, " + hashText(replayed) + " replayed)";
}

// A game with state hashes: the "End Play #" line just read (at line endLine, number n, -1
// when it holds none) and the hash after it match the end of the play the replay has shown.
void checkPlayEnd(std::size_t endLine, int n) {
    if (!playEndPending) {
        outOfStep(endLine, GLOBAL.playNumber, "an \"End Play\" line where no play has ended");
        return;
    }
    playEndPending = false;
    if (n != endedPlay) {
        outOfStep(endLine, endedPlay,
                  "the \"End Play\" line of play " + std::to_string(endedPlay) + " says " +
                      playsText(n));
        return;
    }
    std::uint32_t recorded = 0;
    if (!readRecordedHash(endedPlay, recorded)) return;
    if (recorded != endedHash) outOfStep(endLine + 1, endedPlay, stateDiffers(endedPlay, recorded, endedHash));
}

// A game with state hashes: an "End Play #" line of the game-over bar (at line endLine,
// number n, -1 when it holds none) and the hash after it match the position the replay has
// reached. Live play numbers it with the play number, which the replay has already advanced
// when "Instant Replay" was pressed on the winning play's bar: n is that number or one less,
// and the hash, which covers the number, says which. True when all is in step.
bool checkGameOverEnd(std::size_t endLine, int n) {
    const Global& g = GLOBAL;
    const int p = g.playNumber;
    if (n < 1 || n < p - 1 || n > p) {
        outOfStep(endLine, p, "the \"End Play\" line of the winning play " + std::to_string(p) +
                                  " says " + playsText(n));
        return false;
    }
    std::uint32_t recorded = 0;
    if (!readRecordedHash(n, recorded)) return false;
    if (recorded == stateHash(g, n)) return true;
    const int other = n == p ? p - 1 : p;
    if (other >= 1 && recorded == stateHash(g, other))
        outOfStep(endLine, other,
                  "the \"End Play\" line of play " + std::to_string(other) + " says " + playsText(n));
    else
        outOfStep(endLine + 1, n, stateDiffers(n, recorded, stateHash(g, n)));
    return false;
}

}  // namespace

bool readReplayedClick() {
    RecordFile& f = gameRecord();
    Global& g = GLOBAL;
    return expectLabel(f, "jclick") && ok(f.readInt12(4, g.jclick)) && expectLabel(f, "iclick") &&
           ok(f.readInt12(4, g.iclick)) && expectLabel(f, "rightClick") &&
           ok(f.readLogical12(g.rightClick));
}

bool REPLAY_FUNCTION() {
    Global& g = GLOBAL;
    RecordFile& f = gameRecord();
    if (!f.readLabel(g.recordLabel)) {
        recordEnded = true;
        replayBroken(f.path() + " ends before the game does");
        return false;
    }
    const std::string& label = g.recordLabel;
    auto is = [&label](const char* word) { return trimmedEquals(label, word); };
    if (is("mFlag")) {
        // The click that closed an end-of-play bar: live play did not act on it either.
        int kind = 0;
        f.stepBack();
        if (ok(f.readInt12(1, kind))) {
            const int jc = g.jclick, ic = g.iclick;
            const bool rc = g.rightClick;
            readReplayedClick();
            g.jclick = jc, g.iclick = ic, g.rightClick = rc;
        }
        return false;
    }
    if (is("offReady")) {
        f.stepBack();
        if (ok(f.readLogical12(g.offReady)) && expectLabel("setOffense")) ok(f.readLogical12(g.setOffense));
    } else if (is("runPlay")) {
        f.stepBack();
        if (!ok(f.readLogical12(g.runPlay))) return false;
        if (g.runPlay) {
            if (!(expectLabel("playCalled") && ok(f.readLogical12(g.playCalled)) &&
                  expectLabel("manWithBall") && ok(f.readInt12(2, g.manWithBall))))
                return false;
        } else {
            if (!(expectLabel("passPlay") && ok(f.readLogical12(g.passPlay)) &&
                  expectLabel("playCalled") && ok(f.readLogical12(g.playCalled)) &&
                  expectLabel("passZone") && ok(f.readInt12(2, g.passZone))))
                return false;
        }
        if (g.manWithBall < 0 || g.manWithBall > MEN || g.passZone < 0 || g.passZone > 12) {
            replayBroken(f.path() + ", line " + std::to_string(f.position()) +
                         ": a play call outside its range");
            return false;
        }
        return true;
    } else if (is("defReady")) {
        f.stepBack();
        ok(f.readLogical12(g.defReady));
    } else if (is("pass")) {
        f.stepBack();
        if (ok(f.readLogical12(g.pass)) && expectLabel("scramble")) ok(f.readLogical12(g.scramble));
    } else if (is("scramble")) {
        f.stepBack();
        ok(f.readLogical12(g.scramble));
    } else if (is("exitPlay")) {
        f.stepBack();
        ok(f.readLogical12(g.exitPlay));
    } else if (is("End Play #")) {
        f.stepBack();
        // A game with state hashes checks the game-over bar's records with the rest of them
        // at the end of the game, against the position the game ended in.
        if (g.gameOver && recordsStateHashes()) return false;
        const std::size_t line = f.position() + 1;
        int n = 0;
        if (readEndPlayNumber(n)) {
            recordedPlay = n;
        } else {
            f.clearError();  // information only in older games: a damaged number is passed over
            f.seekTo(f.position() + 1);
            n = -1;
        }
        // A replay already broken (a draw log that ran out) has said why: nothing to compare.
        if (recordsStateHashes() && g.replayError.empty()) checkPlayEnd(line, n);
    } else if (is("completion") || is("interception") || is("Score")) {
        // information only
    } else {
        replayBroken(f.path() + ", line " + std::to_string(f.position()) + ": \"" + rtrim(label) +
                     "\" is not a record of a game");
    }
    return false;
}

namespace {

// The lines of a file that are not blank at its end.
std::size_t textLines(const RecordFile& f) {
    std::size_t n = f.lineCount();
    while (n > 0 && f.line(n - 1).find_first_not_of(" \t") == std::string_view::npos) --n;
    return n;
}

// The box score's "Number of Plays" (line 2, read as a word); false when there is none.
bool boxScorePlays(const std::string& path, int& plays) {
    std::vector<std::string> lines;
    if (!readAllLines(path, lines) || lines.size() < 2) return false;
    const std::string& l = lines[1];
    const std::size_t eq = l.find('=');
    if (l.find("Number of Plays") == std::string::npos || eq == std::string::npos) return false;
    return readIntField(l, static_cast<int>(eq) + 2, static_cast<int>(l.size() - eq - 1), plays);
}

}  // namespace

void startReplayCheck() {
    recordEnded = false;
    recordedPlay = 0;
    playEndPending = false;
    hashFault.clear();
    lastOutOfStep.clear();
}

namespace {

std::string findOutOfStep(const std::string& boxScorePath) {
    if (!hashFault.empty()) return hashFault;
    const RecordFile& record = gameRecord();
    const RecordFile& log = drawLog();
    if (recordEnded || (!GLOBAL.replayError.empty() && record.position() >= textLines(record)))
        return record.path() + " ends in the middle of a play.";
    if (!GLOBAL.replayError.empty()) return {};
    if (log.position() < textLines(log))
        return log.path() + ": " + std::to_string(textLines(log) - log.position()) +
               " draws were left unread (from line " + std::to_string(log.position() + 1) + ").";
    if (record.position() < textLines(record))
        return record.path() + ": the game ended at line " + std::to_string(record.position()) +
               ", before the end of the record.";
    // Every finished play is counted in the box score at least once (a play with a fumble
    // can count twice, and a game left in the middle of a play may have counted that one):
    // a box score with fewer plays than the record has finished belongs to another game.
    // Games recorded while turns could pass but before dead balls ended their plays left some
    // dead balls uncounted in their box score: there the count tells nothing.
    const bool everyPlayCounted = !GLOBAL.turnsMayPass || GLOBAL.deadBallEndsPlay;
    int plays = 0;
    if (everyPlayCounted && boxScorePlays(boxScorePath, plays) && plays < recordedPlay)
        return "the box score counts " + std::to_string(plays) + " plays, the record " +
               std::to_string(recordedPlay) + ".";
    return {};
}

}  // namespace

std::string replayOutOfStep(const std::string& boxScorePath) {
    lastOutOfStep = findOutOfStep(boxScorePath);
    return lastOutOfStep;
}

const std::string& lastReplayOutOfStep() { return lastOutOfStep; }

void readGameOverRecords() {
    Global& g = GLOBAL;
    RecordFile& f = gameRecord();
    const bool hashes = recordsStateHashes();
    // The game ends with its last "Score" line.
    std::size_t gameEnd = f.position();
    bool scored = false;
    // What the game-over bar writes, once for every time it is shown: the clicks that only
    // showed it again, "exitPlay" from its button, "End Play #" and "Score".
    for (;;) {
        if (f.nextLabelIs("End Play #")) {
            const std::size_t line = f.position() + 1;
            int n = 0;
            if (!readEndPlayNumber(n)) {
                f.clearError();
                if (hashes) checkGameOverEnd(line, -1);
                return;
            }
            if (hashes && !checkGameOverEnd(line, n)) return;
            // Not a finished play: a play ended by a "Dead Ball" bar and then won by a score
            // counts once, though the bar already advanced the number.
            if (n >= 1 && n <= g.playNumber) g.playNumber = n;
        } else if (f.nextLabelIs("Score")) {
            f.seekTo(f.position() + 1);
            gameEnd = f.position();
            scored = true;
        } else if (f.nextLabelIs("exitPlay") || f.nextLabelIs("jclick") ||
                   f.nextLabelIs("iclick") || f.nextLabelIs("rightClick") ||
                   f.nextLabelIs("mFlag")) {
            f.seekTo(f.position() + 1);
        } else {
            break;
        }
    }
    // Every closing of the bar writes a "Score" line last: lines after the last one (a click
    // group with no records of the bar after it) were never written by the game. They are
    // left unread, for the self-check to report.
    if (scored || hashes) f.seekTo(gameEnd);
}

}  // namespace tc
