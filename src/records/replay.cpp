#include "records/replay.h"

#include "records/game_files.h"
#include "records/lines.h"
#include "state/global.h"

namespace tc {

namespace {
bool recordEnded = false;  // the record ended before the game did
int recordedPlay = 0;      // the number on the last "End Play #" line read
}

void replayBroken(const std::string& what) {
    Global& g = GLOBAL;
    if (g.replayError.empty()) g.replayError = what;
    g.exitPlay = true;
}

namespace {

bool ok(bool readOk) {
    if (!readOk) replayBroken(gameRecord().error().message());
    return readOk;
}

bool expectLabel(const char* want) {
    RecordFile& f = gameRecord();
    if (f.nextLabelIs(want)) return true;
    std::string label;
    if (!ok(f.readLabel(label))) return false;
    f.stepBack();
    replayBroken(f.path() + ", line " + std::to_string(f.position() + 1) + ": \"" + want +
                 "\" expected, found \"" + rtrim(label) + "\"");
    return false;
}

}  // namespace

bool readReplayedClick() {
    RecordFile& f = gameRecord();
    Global& g = GLOBAL;
    return expectLabel("jclick") && ok(f.readInt12(4, g.jclick)) && expectLabel("iclick") &&
           ok(f.readInt12(4, g.iclick)) && expectLabel("rightClick") &&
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
        int n = 0;
        if (f.readInt12(3, n)) {
            recordedPlay = n;
        } else {
            f.clearError();  // information only: a damaged number is passed over
            f.seekTo(f.position() + 1);
        }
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
    while (n > 0 && f.lines()[n - 1].find_first_not_of(" \t") == std::string::npos) --n;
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
}

std::string replayOutOfStep(const std::string& boxScorePath) {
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
    int plays = 0;
    if (boxScorePlays(boxScorePath, plays) && plays < recordedPlay)
        return "the box score counts " + std::to_string(plays) + " plays, the record " +
               std::to_string(recordedPlay) + ".";
    return {};
}

void readGameOverRecords() {
    Global& g = GLOBAL;
    RecordFile& f = gameRecord();
    // What the game-over bar writes, once for every time it is shown: the clicks that only
    // showed it again, "exitPlay" from its button, "End Play #" and "Score".
    for (;;) {
        if (f.nextLabelIs("End Play #")) {
            int n = 0;
            if (!f.readInt12(3, n)) {
                f.clearError();
                return;
            }
            // Not a finished play: a play ended by a "Dead Ball" bar and then won by a score
            // counts once, though the bar already advanced the number.
            if (n >= 1 && n <= g.playNumber) g.playNumber = n;
        } else if (f.nextLabelIs("exitPlay") || f.nextLabelIs("Score") ||
                   f.nextLabelIs("jclick") || f.nextLabelIs("iclick") ||
                   f.nextLabelIs("rightClick") || f.nextLabelIs("mFlag")) {
            f.seekTo(f.position() + 1);
        } else {
            return;
        }
    }
}

}  // namespace tc
