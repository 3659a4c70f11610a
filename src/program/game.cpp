#include "program/game.h"

#include <cstdint>
#include <filesystem>


#include "computer/computer.h"
#include "display/field.h"
#include "display/items.h"
#include "display/messages.h"
#include "display/play_panel.h"
#include "display/replay_control.h"
#include "program/callbacks.h"
#include "program/cointoss.h"
#include "program/game_rules.h"
#include "program/main.h"
#include "program/playbyplay.h"
#include "records/archive_ops.h"
#include "records/boxscore.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/replay.h"
#include "rules/action.h"
#include "rules/play_steps.h"
#include "state/global.h"
#include "state/lineup.h"

namespace tc {

namespace {

bool live() { return !GLOBAL.replayMode; }
int offenseSlot() { return GLOBAL.redOnOffense ? 0 : 1; }

// ---- the panel beside the field ------------------------------------------------------------

// The play so far, told for the panel by the same teller as the play-by-play, fed at the same
// moments as a silent replay's observer. A replay that shows no play (the unseen replays of
// the play-by-play, the box score, the checks) tells nothing: nothing of it is drawn; nor
// does a game drawn on a canvas that keeps nothing (self-play, benchmarks).
class PanelFeed {
public:
    // A game starts from the top (a new game, a replay, an instant replay's restart).
    void restart() {
        const Global& g = GLOBAL;
        teller_ = PlayTeller{};
        fullPlay_ = true;
        cachedSteps_ = SIZE_MAX;
        active_ = drawn() &&
                  (!g.replayMode || g.instantReplayRunning ||
                   (g.firstReplayPlay <= g.lastReplayPlay && g.firstReplayPlay <= g.playsInGame));
    }
    void event() { step(ReplayStep::Event); }
    // At an end of play, or of the game, where the silent replay's observer is called.
    void endOfPlay() {
        const Global& g = GLOBAL;
        step(g.gameOver || g.exitPlay || !g.replayError.empty() ? ReplayStep::EndOfGame
                                                                : ReplayStep::EndOfPlay);
    }
    bool active() const { return active_; }

    PlayPanelText text() const {
        const Global& g = GLOBAL;
        // Inside an event (the end-of-play bar a tackle brings up) the teller is shown what
        // the event has done so far, on a copy: the teller itself goes on at the next event.
        const bool behind = teller_.behind(recordTaken(), drawsTaken());
        const bool callPublic = g.replayMode || g.playOver;
        // Told once a step: the field is drawn many times between two.
        if (!behind && cachedSteps_ == steps_ && cachedPublic_ == callPublic) return cached_;
        std::vector<ToldPlay> plays;
        if (behind) {
            PlayTeller ahead = teller_;
            ahead.step(ReplayStep::Event, recordTaken(), drawsTaken(), fullNow());
            plays = ahead.plays();
        } else {
            plays = teller_.plays();
        }
        PlayPanelText t = panelOf(plays, callPublic);
        if (!behind) {
            cached_ = t;
            cachedSteps_ = steps_;
            cachedPublic_ = callPublic;
        }
        return t;
    }

private:
    static PlayPanelText panelOf(const std::vector<ToldPlay>& plays, bool callPublic) {
        PlayPanelText t;
        if (plays.empty()) return t;
        const ToldPlay& last = plays.back();
        // A play the replay ran unseen is only folded; so is every play but the last.
        const bool expand = last.toldInFull;
        for (std::size_t i = 0; i + (expand ? 1 : 0) < plays.size(); ++i)
            t.earlier.push_back(foldedLine(plays[i]));
        // The call stays the offense's secret until the play is over (a replay shows a play
        // that is over).
        if (expand) t.current = toldLines(last, callPublic || last.finished);
        return t;
    }
    static bool drawn() { return platform().fieldCanvas().keepsDrawing(); }
    static std::size_t recordTaken() {
        return GLOBAL.replayMode ? gameRecord().position() : gameRecord().lineCount();
    }
    static std::size_t drawsTaken() {
        return GLOBAL.replayMode ? drawLog().position() : drawLog().lineCount();
    }
    // A replay tells in full only the plays it shows. Decided before each snap and kept for
    // the play: the play number moves on at the end-of-play bar, before the play's last steps.
    static bool full() {
        const Global& g = GLOBAL;
        return !g.replayMode ||
               (g.firstReplayPlay <= g.playNumber && g.playNumber <= g.lastReplayPlay);
    }
    bool fullNow() const { return GLOBAL.playActive ? fullPlay_ : full(); }
    void step(ReplayStep kind) {
        if (!active_) {
            // A replayed game extended goes on live: its plays are told from there.
            if (GLOBAL.replayMode || !drawn()) return;
            active_ = true;
        }
        fullPlay_ = fullNow();
        teller_.step(kind, recordTaken(), drawsTaken(), fullPlay_);
        ++steps_;
    }

    PlayTeller teller_;
    bool active_ = false;
    bool fullPlay_ = true;
    std::size_t steps_ = 0;
    mutable std::size_t cachedSteps_ = SIZE_MAX;
    mutable bool cachedPublic_ = false;
    mutable PlayPanelText cached_;
};

PanelFeed* panelFeed = nullptr;  // of the game being played or replayed

// The feed of one GAME call: its panel source while it runs, the caller's back afterwards.
class PanelFeedScope {
public:
    explicit PanelFeedScope(PanelFeed& feed) : outer_(panelFeed), outerSource_(playPanelSource()) {
        panelFeed = &feed;
        setPlayPanelSource([&feed] { return feed.active() ? feed.text() : PlayPanelText{}; });
    }
    ~PanelFeedScope() {
        panelFeed = outer_;
        setPlayPanelSource(outerSource_);
    }
    PanelFeedScope(const PanelFeedScope&) = delete;
    PanelFeedScope& operator=(const PanelFeedScope&) = delete;

private:
    PanelFeed* outer_;
    PlayPanelSource outerSource_;
};

void openWindows() {
    Global& g = GLOBAL;
    if (g.replayMode)
        platform().openFieldWindow(g.screenHeight, g.colourWindowBackground);
    else
        platform().openFieldWindow(g.topMargin + 15 * g.squareSize, g.colourWindowBackground);
}

// "Replay is Completed" with the given buttons.
void replayCompleted(bool okButton, bool offerExtend) {
    Global& g = GLOBAL;
    Window w;
    w.style.noCaption = true;
    w.style.dropShadow = true;
    w.style.alwaysOnTop = true;
    w.background = g.colourZoneLine;
    Items items;
    items.font("arial", 1.4).centre().text("Replay is Completed").newLine(2).centre().font("");
    if (okButton) {
        items.button("OK");
    } else {
        items.button("Exit", nullptr, &g.colourZoneLine).asDefault();
        if (offerExtend) items.tab().button("Extend the Game", CB_EXTENDGAME);
    }
    w.items = std::move(items.items);
    platform().showModal(w);
}

// ---- instant replay ------------------------------------------------------------------------

// Returns true when an instant replay starts (the game restarts from the top).
bool startInstantReplay() {
    Global& g = GLOBAL;
    if (!(g.instantReplayRequested && !g.instantReplayRunning)) return false;
    g.instantReplayRunning = true;
    skipDrawLogHeader();
    gameRecord().rewind();
    g.replayMode = true;
    g.firstReplayPlay = g.lastReplayPlay = g.playNumber;
    platform().closeFieldWindow();
    return true;
}

void endInstantReplay() {
    Global& g = GLOBAL;
    if (!(g.instantReplayRunning && g.playNumber > g.lastReplayPlay)) return;
    g.instantReplayRequested = false;
    g.instantReplayRunning = false;
    g.replayMode = false;
    g.instantReplayDone = true;
    replayCompleted(true, false);
    platform().closeFieldWindow();
    openWindows();
    // Both files are read to their ends: the live game appends after them.
    gameRecord().seekEnd();
    drawLog().seekEnd();
}

// ---- the archive dialog --------------------------------------------------------------------

// How the last live game ended, and whether it went into the archive.
GameEnd gameEnd;

void archived(const std::string& name) {
    gameEnd.archived = true;
    if (gameArchivedObserver) gameArchivedObserver(name);
}

// Moves the three files of the finished game into the archive under name, replacing an
// archived game of that name, as one operation that a failure undoes and a kill cannot split.
bool archiveFiles(const std::string& name, std::string& failure) {
    return runArchiveOperation(saveSteps(name), failure);
}

}  // namespace

Window archiveGameWindow(const std::string& opening, std::string& field, std::function<bool()> save) {
    Global& g = GLOBAL;
    Window w;
    w.caption = " Archive Game ?";
    w.width = 476;
    w.height = 200;
    w.background = g.colourZoneShade;
    Items items;
    items.font("verdana", 1.2).centre();
    items.text(opening).newLine().centre();
    items.text("enter a name for the game (40 characters max).").newLine(2);
    items.text("Name: ").textField(&field, 31, false, 40).selectAll().newLine(2);
    items.centre().font("").tab(2).button("SAVE", std::move(save)).asDefault();
    items.rightJustify().button("Exit Without Saving", nullptr, &g.colourZoneShade);
    w.items = std::move(items.items);
    return w;
}

namespace {

void archiveDialog() {
    Global& g = GLOBAL;
    for (;;) {
        g.keepGameRequested = false;
        std::string field = rtrim(g.gameName);
        platform().showModal(
            archiveGameWindow("If you want to archive this game for future replay,", field, CB_KEEPGAME));
        // Names are cut on whole characters, never inside one.
        const std::string name = rtrim(cutName(field, 40));
        g.gameName = paddedName(name);
        if (!g.keepGameRequested) return;  // Exit Without Saving: the files stay in "new game/"
        g.keepGameRequested = false;

        if (!safeGameName(name)) {
            alertWindow(" Invalid Name",
                        {"A game name may not hold \"/\" or \"\\\" or control characters,",
                         "and may not be \".\" or \"..\". Choose another name."},
                        1.25);
            continue;
        }
        bool exists = false;
        for (const std::string& n : listArchivedGames())
            if (rtrim(n) == name) exists = true;
        if (exists && !yesNoWindow(" Same Name",
                                   {"This name is the same as that of an archived game.",
                                    "Do you want to overwrite the archived game?"},
                                   1.25, 0))
            continue;
        std::string failure;
        // A game whose files are not whole on the disk is not saved: no archived game is touched.
        if (!readyToArchive(failure)) {
            alertWindow(" Game Not Archived",
                        {"The game could not be archived:", failure,
                         "Its files stay in \"new game/\"; no archived game was changed."},
                        1.25);
            continue;
        }
        if (archiveFiles(name, failure)) {
            archived(name);
            return;
        }
        alertWindow(" Game Not Archived",
                    {"The game could not be moved into the archive:", failure,
                     "It is still in \"new game/\". Try again or choose another name."},
                    1.25);
    }
}

// ---- extending a replayed game ---------------------------------------------------------------

// Copies the archived files into "new game/" (the game record less its closing EXIT) and
// continues live. False when the copy fails; the replay then simply ends.
bool extendGame() {
    Global& g = GLOBAL;
    g.extendRequested = false;
    // "new game/" is written afresh: only by the copy that holds the data folder, and never
    // over a game a save stopped half way still has to move.
    if (!newGameFolderReady()) return false;
    std::vector<std::string> draws = drawLog().lines();
    std::vector<std::string> record = gameRecord().lines();
    // The exit line goes, and the blank lines after it: the game goes on from before it.
    while (!record.empty() && blankText(record.back())) record.pop_back();
    if (!record.empty() && record.back().rfind("exitPlay", 0) == 0) record.pop_back();
    const std::string name = rtrim(g.gameName);
    drawLog().close();
    gameRecord().close();
    if (!replaceFileLines(newGamePath("rNumbers.txt"), draws) ||
        !replaceFileLines(newGamePath("game.txt"), record) ||
        !drawLog().open(newGamePath("rNumbers.txt"), RecordFile::Mode::Existing) ||
        !gameRecord().open(newGamePath("game.txt"), RecordFile::Mode::Existing)) {
        alertWindow(" Game Not Extended",
                    {"The game's files could not be copied into \"new game/\".",
                     "The archived game is unchanged."},
                    1.25);
        return false;
    }
    drawLog().seekEnd();
    gameRecord().seekEnd();
    std::string error;
    if (!readBoxScoreCounts(archivedPath(name, "_boxScore.txt"), error)) {
        alertWindow(" No Box Score",
                    {"This game has no box score, so the box-score",
                     "of the extended game will represent only the", "extended portion of the game."},
                    1.2);
        RECORD_BOXSCORE(0);
    }
    g.exitPlay = false;
    g.replayMode = false;
    g.newGameRequested = true;
    return true;
}

// ---- end of the game --------------------------------------------------------------------------

std::string matchGame;
bool extendAtOnce = false;

// A match's game goes into the archive under its name; on failure its files stay in
// "new game/" and the match waits for it.
void archiveMatchGame() {
    Global& g = GLOBAL;
    g.gameName = paddedName(matchGame);
    std::string failure;
    if (readyToArchive(failure) && archiveFiles(matchGame, failure)) {
        archived(matchGame);
        return;
    }
    alertWindow(" Game Not Archived",
                {"The match's game \"" + matchGame + "\" could not be archived:", failure,
                 "Its files stay in \"new game/\"; the match goes on when it is saved."},
                1.25);
}

// Returns true when the game goes on (an extension).
bool endOfGame() {
    Global& g = GLOBAL;
    if (live()) gameEnd = GameEnd{};
    const bool archivedReplay = g.replayMode && !g.instantReplayRunning;
    if (archivedReplay && g.gameOver && g.replayError.empty()) readGameOverRecords();
    if (endOfPlayObserver) endOfPlayObserver();
    if (panelFeed) panelFeed->endOfPlay();
    if (g.gameOver && talliesBoxScore(g)) {
        if (g.passIntercepted)
            g.passes[offenseSlot()] += 1;
        else if (g.passCompleted)
            g.passesCompleted[offenseSlot()] += 1;
    }
    if (live()) RECORD_BOXSCORE(1);
    // The replay checks itself: both files read to their ends, the plays as the box score says.
    std::string outOfStep;
    if (archivedReplay && !g.replayQuit)
        outOfStep = replayOutOfStep(archivedPath(g.gameName, "_boxScore.txt"));
    const bool broken = !g.replayError.empty() || !outOfStep.empty();
    bool extend = false;
    if (!outOfStep.empty()) {
        alertWindow(" Replay Out Of Step",
                    {"The replay of the game \"" + rtrim(g.gameName) + "\" is out of step at play " +
                         std::to_string(g.playNumber) + ":",
                     outOfStep, "Its archived files are unchanged."},
                    1.2);
    } else if (broken) {
        alertWindow(" Replay Stopped",
                    {"The game \"" + rtrim(g.gameName) + "\" cannot be replayed further.",
                     g.replayError, "Its archived files are unchanged."},
                    1.2);
    } else if (g.gameOver) {
        if (live()) {
            gameEnd.winner = g.redWon ? 1 : 2;
            gameEnd.how = rtrim(g.scoreType);
        }
        do {
            g.mFlag = 0;
            FIELD(g.redWon ? "GAME OVER !  RED Team Wins" : "GAME OVER !  YELLOW Team Wins");
        } while (g.mFlag != 0);
        g.gameOver = false;
        if (g.replayMode) replayCompleted(false, false);
    } else if (g.replayMode && !g.instantReplayDone && !g.replayQuit) {
        g.extendRequested = false;
        if (extendAtOnce)
            g.extendRequested = true;
        else
            replayCompleted(false, true);
        extend = g.extendRequested;
    }
    if (extend && extendGame()) {
        platform().closeFieldWindow();
        openWindows();
        return true;
    }
    // Leaving the game.
    platform().closeFieldWindow();
    closeGameFiles(live());
    const bool wasLive = live() && !broken;
    g.replayError.clear();
    // A demonstration the computer ended itself is not archived: nobody is asked.
    const bool endedByItself = computer::demonstrationEndedByItself();
    if (wasLive && !matchGame.empty())
        archiveMatchGame();
    else if (wasLive && !endedByItself)
        archiveDialog();
    return false;
}

}  // namespace

const GameEnd& lastGameEnd() { return gameEnd; }

bool archiveGameDialog() {
    gameEnd.archived = false;
    archiveDialog();
    return gameEnd.archived;
}
void setMatchGameName(const std::string& name) { matchGame = rtrim(name); }
void setExtendAtOnce(bool on) { extendAtOnce = on; }

void resetGameFields() {
    Global& g = GLOBAL;
    Global fresh;
    // Everything of the game starts anew; settings, the screen, the box score counted so far,
    // replay control and the requests that span a restart stay.
    fresh.minSquares = g.minSquares;
    fresh.maxSquares = g.maxSquares;
    fresh.replaySpeed = g.replaySpeed;
    fresh.muteSound = g.muteSound;
    fresh.replayDelay = g.replayDelay;
    fresh.redComputer = g.redComputer;
    fresh.yellowComputer = g.yellowComputer;
    fresh.computerStrength = g.computerStrength;
    fresh.movePause = g.movePause;
    fresh.firstDowns = g.firstDowns;
    fresh.runs = g.runs;
    fresh.runningYards = g.runningYards;
    fresh.passes = g.passes;
    fresh.passesCompleted = g.passesCompleted;
    fresh.passesIntercepted = g.passesIntercepted;
    fresh.passingYards = g.passingYards;
    fresh.fumbles = g.fumbles;
    fresh.fumblesLost = g.fumblesLost;
    fresh.screenWidth = g.screenWidth;
    fresh.screenHeight = g.screenHeight;
    fresh.replayMode = g.replayMode;
    fresh.tallyInReplay = g.tallyInReplay;
    fresh.firstReplayPlay = g.firstReplayPlay;
    fresh.lastReplayPlay = g.lastReplayPlay;
    fresh.playsInGame = g.playsInGame;
    fresh.instantReplayDone = g.instantReplayDone;
    fresh.obsoleteRecord = g.obsoleteRecord;
    fresh.newDieRollTackle = g.newDieRollTackle;
    fresh.turnsMayPass = g.turnsMayPass;
    fresh.deadBallEndsPlay = g.deadBallEndsPlay;
    fresh.gameName = g.gameName;
    fresh.instantReplayRequested = g.instantReplayRequested;
    fresh.instantReplayRunning = g.instantReplayRunning;
    fresh.newGameRequested = g.newGameRequested;
    fresh.lastBannerText = g.lastBannerText;
    fresh.lastBannerShown = g.lastBannerShown;
    fresh.versionText = g.versionText;
    fresh.replayError = g.replayError;
    // Display metrics and palette are derived from the screen: keep them whole.
    fresh.topMargin = g.topMargin;
    fresh.controlBarReserve = g.controlBarReserve;
    fresh.squareSize = g.squareSize;
    fresh.fieldLeft = g.fieldLeft;
    fresh.fieldTop = g.fieldTop;
    fresh.fieldRight = g.fieldRight;
    fresh.fieldBottom = g.fieldBottom;
    fresh.manRadius = g.manRadius;
    fresh.gridLineWidth = g.gridLineWidth;
    fresh.zoneLineWidth = g.zoneLineWidth;
    fresh.scrimmageLineWidth = g.scrimmageLineWidth;
    fresh.firstDownLineWidth = g.firstDownLineWidth;
    fresh.goalLineWidth = g.goalLineWidth;
    fresh.zoneFontHeight = g.zoneFontHeight;
    fresh.zoneFontWidth = g.zoneFontWidth;
    fresh.markerFontHeight = g.markerFontHeight;
    fresh.markerFontWidth = g.markerFontWidth;
    fresh.boxFontHeight = g.boxFontHeight;
    fresh.boxFontWidth = g.boxFontWidth;
    fresh.playTextX = g.playTextX;
    fresh.playTextY = g.playTextY;
    fresh.playBoxLeft = g.playBoxLeft;
    fresh.playBoxTop = g.playBoxTop;
    fresh.playBoxRight = g.playBoxRight;
    fresh.playBoxBottom = g.playBoxBottom;
    fresh.downTextDx = g.downTextDx;
    fresh.downTextY = g.downTextY;
    fresh.downBoxHalfWidth = g.downBoxHalfWidth;
    fresh.downBoxTop = g.downBoxTop;
    fresh.downBoxBottom = g.downBoxBottom;
    fresh.messageFontHeight = g.messageFontHeight;
    fresh.messageFontWidth = g.messageFontWidth;
    fresh.messageX = g.messageX;
    fresh.messageY = g.messageY;
    fresh.pauseOneSecond = g.pauseOneSecond;
    fresh.pauseHalfSecond = g.pauseHalfSecond;
    fresh.carrierAreaLeft = g.carrierAreaLeft;
    fresh.carrierAreaTop = g.carrierAreaTop;
    fresh.carrierAreaRight = g.carrierAreaRight;
    fresh.carrierAreaBottom = g.carrierAreaBottom;
    fresh.colourBlack = g.colourBlack;
    fresh.colourWhite = g.colourWhite;
    fresh.colourLightGrey = g.colourLightGrey;
    fresh.colourAlertYellow = g.colourAlertYellow;
    fresh.colourPaleYellow = g.colourPaleYellow;
    fresh.colourGold = g.colourGold;
    fresh.colourBrightRed = g.colourBrightRed;
    fresh.colourDarkRed = g.colourDarkRed;
    fresh.colourBrick = g.colourBrick;
    fresh.colourWindowBackground = g.colourWindowBackground;
    fresh.colourGrass = g.colourGrass;
    fresh.colourGridLine = g.colourGridLine;
    fresh.colourZoneLine = g.colourZoneLine;
    fresh.colourScrimmageLine = g.colourScrimmageLine;
    fresh.colourFirstDownLine = g.colourFirstDownLine;
    fresh.colourGoalLine = g.colourGoalLine;
    fresh.colourEndZone = g.colourEndZone;
    fresh.colourBall = g.colourBall;
    fresh.colourZoneShade = g.colourZoneShade;
    fresh.colourMarkerText = g.colourMarkerText;
    fresh.colourDownBox = g.colourDownBox;
    fresh.colourExitButton = g.colourExitButton;
    fresh.colourMenuButton = g.colourMenuButton;
    fresh.colourPromptText = g.colourPromptText;
    fresh.colourBannerBox = g.colourBannerBox;
    fresh.colourRed = g.colourRed;
    fresh.colourYellow = g.colourYellow;
    fresh.colourRedPale = g.colourRedPale;
    fresh.colourYellowPale = g.colourYellowPale;
    fresh.colourSelection = g.colourSelection;
    g = fresh;
}

void GAME() {
    Global& g = GLOBAL;
    installBarActions();
    PanelFeed feed;
    PanelFeedScope panel(feed);
restart:
    // A. Starting (and restarting for an instant replay): every game field from scratch.
    resetGameFields();
    g.exitPlay = false;
    g.replayQuit = false;
    resetReplayControl();
    // An "Instant Replay" pressed on the bar of a play that then ended the game was never
    // acted on: it must not start a replay in the next game.
    if (!g.instantReplayRunning) g.instantReplayRequested = false;
    COINTOSS();
    openWindows();
    g.playNumber = 1;
    ALIGN_TO_SCRIMLINE();
    feed.restart();
    if (gameEventObserver) gameEventObserver("start");

    for (;;) {
        // B. One event.
        if (eventObserver) eventObserver();
        feed.event();
        FIELD("");
        if (g.asideEvent) {  // RULES or Men: nothing happened to the game
            g.asideEvent = false;
            continue;
        }
        if (g.replayMode) {
            RecordFile& f = gameRecord();
            if (f.nextLabelIs("mFlag") && !f.readInt12(1, g.mFlag)) {
                replayBroken(f.error().message());
                g.mFlag = 0;
            }
        }
        if (g.mFlag != 0) {
            if (g.replayMode && !readReplayedClick()) g.mFlag = 0;
            // A click while the play is to be called was ignored live: the replay ignores it too.
            if (g.replayMode && g.offReady && g.mFlag != 0) {
                g.mFlag = 0;
                continue;
            }
            if (g.mFlag != 0) {
                applyClick(g, gameRules(), g.jclick, g.iclick, g.rightClick);
                if (gameEventObserver) gameEventObserver("click");
                if (!g.playOver && !g.exitPlay) continue;
            }
        }
        if (g.replayMode && REPLAY_FUNCTION() && g.replayVisible) showReplayedPlayCall();
        if (!g.replayError.empty()) g.exitPlay = true;
        if (g.exitPlay || g.gameOver) {
            // An extended game goes on from exactly the state the replay reached: no phase
            // step runs again, so no draw is repeated.
            if (endOfGame()) continue;
            return;
        }
        PHASE_STEPS(g, gameRules());
        if (gameEventObserver) gameEventObserver("steps");
        // A ball gone dead in an end zone as a turn began ends the game as a score at a
        // tackle does (games recorded before went on to the next lineup).
        if (g.gameOver && g.deadBallEndsPlay) {
            if (endOfGame()) continue;
            return;
        }
        if (!g.playOver) continue;
        if (startInstantReplay()) goto restart;
        endInstantReplay();
        if (endOfPlayObserver) endOfPlayObserver();
        feed.endOfPlay();
        END_OF_PLAY(g, gameRules());
        if (gameEventObserver) gameEventObserver("end of play");
    }
}

}  // namespace tc
