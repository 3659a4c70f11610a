#include "program/silent_replay.h"

#include <algorithm>
#include <climits>

#include "display/metrics.h"
#include "display/replay_control.h"
#include "platform/installed.h"
#include "program/archive_manager.h"
#include "program/game.h"
#include "records/boxscore.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"
#include "records/replay.h"
#include "state/global.h"

namespace tc {

void SilentPlatform::showModal(const Window& window) {
    Shown shown;
    shown.caption = window.caption;
    std::string line;
    bool any = false;
    for (const Item& i : window.items) {
        if (i.kind == Item::Kind::Text) {
            line += i.text;
            any = true;
        } else if (i.kind == Item::Kind::NewLine && any) {
            shown.lines.push_back(rtrim(line));
            line.clear();
            any = false;
        }
    }
    if (any) shown.lines.push_back(rtrim(line));
    windows.push_back(std::move(shown));
}

namespace {

// The text without the blanks around it.
std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : rtrim(s.substr(first));
}

// The message of the last window that refused the game: its caption and its lines, less the
// first (which names the game) and the last (which says the files are unchanged).
std::string refusal(const SilentPlatform& p) {
    for (auto it = p.windows.rbegin(); it != p.windows.rend(); ++it) {
        if (it->lines.empty()) continue;
        std::string text;
        for (const std::string& l : it->lines) {
            if (l.empty() || l.find("cannot be replayed") != std::string::npos ||
                l.find("archived files are unchanged") != std::string::npos)
                continue;
            text += (text.empty() ? "" : " ") + l;
        }
        return trimmed(it->caption) + (text.empty() ? "" : ": " + text);
    }
    return "the game cannot be replayed";
}

// The preparation prepareReplay makes for an archived game, for the two files of the game in
// "new game/", without any window: false with problem set when they cannot be replayed.
bool prepareCurrentGame(std::string& problem, bool& noPlays, const std::string& recordPath,
                        const std::string& drawPath) {
    Global& g = GLOBAL;
    RecordFile& log = drawLog();
    RecordFile& record = gameRecord();
    log.close();
    record.close();
    if (!log.open(drawPath, RecordFile::Mode::Existing)) {
        problem = log.error().message();
        return false;
    }
    if (!record.open(recordPath, RecordFile::Mode::Existing)) {
        problem = record.error().message();
        return false;
    }
    for (const RecordFile* f : {&log, &record}) {
        if (f->controlLine() != 0) {
            problem = FileError{f->path(), static_cast<int>(f->controlLine()),
                                "not a text file: it holds control characters"}
                          .message();
            return false;
        }
    }
    if (!readDrawLogHeader()) {
        problem = log.error().message();
        return false;
    }
    int plays = 0;
    std::size_t last = record.lineCount();
    while (last > 0 && record.line(last - 1).find_first_not_of(" \t") == std::string_view::npos) --last;
    for (std::size_t i = record.lineCount(); i-- > 0;) {
        const std::string_view line = record.line(i);
        if (line.substr(0, 8) != "End Play") continue;
        const int width = std::max(3, static_cast<int>(line.size()) - 12);
        if (!readIntField(line, 13, width, plays) || plays < 1) {
            problem = FileError{record.path(), static_cast<int>(i + 1),
                                "no play number in its last \"End Play\" line"}
                          .message();
            return false;
        }
        break;
    }
    if (plays == 0) {
        noPlays = true;
        problem = "There is no completed play in this game.";
        return false;
    }
    const std::string lastLine(record.line(last - 1));
    g.recordedResult = lastLine.rfind("Score", 0) == 0 ? columns(lastLine, 13, 9) : std::string(9, ' ');
    g.playsInGame = plays;
    g.gameName = fixedText("", 40);
    record.rewind();
    g.recordLabel = std::string(12, ' ');
    g.replayMode = true;
    startReplayCheck();
    return true;
}


// An archived game by name, or (recordPath set) the two files of a game.
ReplayOutcome replayUnseen(const std::string& name, const std::string& recordPath,
                           const std::string& drawPath, bool tally,
                           const std::function<void(ReplayStep)>& observer) {
    const bool currentGame = !recordPath.empty();
    const Global saved = GLOBAL;
    const bool savedHashes = recordsStateHashes();  // of a game that may be running
    const ReplayControlState savedControl = replayControlState();  // of a replay being shown
    Platform* const before = installedPlatform();  // none when run from the command line
    auto savedEvent = eventObserver;
    auto savedEnd = endOfPlayObserver;
    SilentPlatform silent;
    setPlatform(&silent);

    Global& g = GLOBAL;
    if (g.squareSize == 0) {  // no screen yet (the command line): metrics of a plain one
        COLORS();
        g.screenWidth = silent.screenWidth();
        g.screenHeight = silent.screenHeight();
        computeMetrics();
    }
    g.muteSound = true;

    ReplayOutcome out;
    bool ended = false;
    std::string error;
    int errorPlay = 0;
    std::string refused;
    bool noPlays = false;
    if (currentGame ? prepareCurrentGame(refused, noPlays, recordPath, drawPath) : prepareReplay(name)) {
        // No play is in the shown range: nothing is drawn, paced or sounded.
        g.firstReplayPlay = INT_MAX;
        g.lastReplayPlay = 0;
        if (tally) {
            g.tallyInReplay = true;
            RECORD_BOXSCORE(0);
        }
        eventObserver = [&] {
            if (observer) observer(ReplayStep::Event);
        };
        endOfPlayObserver = [&] {
            if (GLOBAL.gameOver || GLOBAL.exitPlay || !GLOBAL.replayError.empty()) {
                ended = true;
                error = GLOBAL.replayError;
                errorPlay = GLOBAL.playNumber;
                if (observer) observer(ReplayStep::EndOfGame);
            } else if (observer) {
                observer(ReplayStep::EndOfPlay);
            }
        };
        GAME();
        // The self-check at the end of the game: what it found out of step counts as a fault
        // (the replay's own message, when it stopped, says the same or more).
        const std::string& outOfStep = lastReplayOutOfStep();
        out.ok = ended && error.empty() && outOfStep.empty();
        out.problem = error.empty() ? outOfStep : error;
        out.play = errorPlay;
        if (!ended) out.problem = "the replay did not reach the end of the game";
    } else if (currentGame) {
        out.problem = refused;
        out.noPlays = noPlays;
    } else {
        out.problem = refusal(silent);
        out.noPlays = !silent.windows.empty() && silent.windows.back().caption == " No Replay";
    }
    drawLog().close();
    gameRecord().close();
    eventObserver = savedEvent;
    endOfPlayObserver = savedEnd;
    setPlatform(before);
    GLOBAL = saved;
    setRecordsStateHashes(savedHashes);
    restoreReplayControl(savedControl);
    return out;
}

}  // namespace

ReplayOutcome replaySilently(const std::string& name,
                             const std::function<void(ReplayStep)>& observer) {
    return replaySilently(name, false, observer);
}

ReplayOutcome replayCurrentGameSilently(const std::function<void(ReplayStep)>& observer) {
    return replaySilently("", true, observer);
}

ReplayOutcome replaySilently(const std::string& name, bool currentGame,
                             const std::function<void(ReplayStep)>& observer) {
    if (!currentGame) return replayUnseen(name, {}, {}, false, observer);
    return replayUnseen("", newGamePath("game.txt"), newGamePath("rNumbers.txt"), false, observer);
}

ReplayOutcome replayFilesSilently(const std::string& recordPath, const std::string& drawPath,
                                  bool tally, const std::function<void(ReplayStep)>& observer) {
    return replayUnseen("", recordPath, drawPath, tally, observer);
}

}  // namespace tc
