#include "program/main.h"

#include "computer/computer.h"
#include "display/announce_draw.h"
#include "display/items.h"
#include "display/messages.h"
#include "display/metrics.h"
#include "program/archive_manager.h"
#include "program/callbacks.h"
#include "program/game.h"
#include "program/match_play.h"
#include "program/network_play.h"
#include "program/unfinished_game.h"
#include "records/archive_ops.h"
#include "records/boxscore.h"
#include "records/game_files.h"
#include "records/settings_file.h"
#include "state/global.h"

namespace tc {

namespace {

void SETUP() {
    loadSettings();  // also derives replayDelay
    computeMetrics();
}

void INITIAL_WINDOW() { platform().showModal(titleWindow()); }

void folderInUse(long owner) {
    alertWindow(" Data Folder In Use",
                {"Another copy of TURFCLASH" +
                     (owner > 0 ? " (process " + std::to_string(owner) + ")" : std::string()) +
                     " is using this data folder.",
                 "Only one copy at a time can record games in it, so no game starts."},
                1.2);
}

// Opens the two record files of a new game and writes the draw log's header. A file that
// cannot be opened is named in a message window and no game starts.
}  // namespace

bool openNewGameFiles() {
    Global& g = GLOBAL;
    // Limits the settings window never leaves come from a "settings.txt" edited by hand: the
    // draw log would record them with a game no side could play as meant.
    if (!playableSquareLimits(g.minSquares, g.maxSquares)) {
        alertWindow(" Squares per Turn",
                    {"The limits on squares per turn in \"" + SETTINGS_FILE + "\" are " +
                         std::to_string(g.minSquares) + " to " + std::to_string(g.maxSquares) + ":",
                     g.maxSquares < 1 ? "with a maximum of " + std::to_string(g.maxSquares) +
                                            " no man could ever move."
                     : g.minSquares > g.maxSquares ? "the minimum is above the maximum."
                                                   : "each must be a number from 0 to 99.",
                     "Correct them in Settings; no game starts until then."},
                    1.2);
        return false;
    }
    ensureGameDirectories();
    if (!newGameFolderReady()) return false;
    clearRecordWriteFailed();
    for (RecordFile* f : {&drawLog(), &gameRecord()}) f->close();
    const std::string logPath = newGamePath("rNumbers.txt");
    const std::string recPath = newGamePath("game.txt");
    for (auto [file, path] : {std::pair{&drawLog(), logPath}, std::pair{&gameRecord(), recPath}}) {
        if (!file->open(path, RecordFile::Mode::Truncate)) {
            drawLog().close();
            gameRecord().close();
            alertWindow(" Problem Opening File",
                        {"The file \"" + path + "\" could not be opened or created.",
                         file->error().what, "No game can be recorded, so none starts."},
                        1.2);
            return false;
        }
    }
    RECORD_BOXSCORE(0);
    writeDrawLogHeader(g.minSquares, g.maxSquares);
    g.newDieRollTackle = true;
    g.turnsMayPass = true;
    g.deadBallEndsPlay = true;
    return true;
}

bool newGameFolderReady() {
    long owner = 0;
    if (!holdDataFolder(owner)) {
        folderInUse(owner);
        return false;
    }
    // A save stopped half way is finished first when it can be; while it cannot, the game it
    // saves is still in "new game/" and would be lost under a new one.
    if (!archiveChangePending() || recoverArchive() || !pendingChangeUsesNewGame()) return true;
    alertWindow(" Archive Not Repaired",
                {"A save that was stopped half way could not be finished yet.",
                 "The game it saves is still in \"new game/\", and a new game would be",
                 "written over it, so none starts.",
                 "Make \"" + ARCHIVE_DIR + "\" writable (or free disk space), then try again.",
                 "The file \"" + ARCHIVE_JOURNAL + "\" says what is left to do."},
                1.2);
    return false;
}

Window titleWindow() {
    Global& g = GLOBAL;
    Window w;
    w.caption = " by Quillmark";
    w.style.borderless = true;
    w.style.noCaption = true;
    w.width = g.screenWidth;
    w.height = g.screenHeight;
    w.x = 0;
    w.y = 0;
    w.background = g.colourBlack;
    Items items;
    items.region(g.screenWidth, static_cast<int>(0.85 * g.screenHeight),
                 [](Canvas& c) { drawTitleRegion(c); });
    items.pageBreak().font("arial", 1.1).centre();
    items.button("RULES", CB_RULES, &g.colourMenuButton).text("  ");
    items.button("Men", CB_MEN, &g.colourMenuButton).tab().text("   ");
    items.button("Settings", CB_SETTINGS, &g.colourGrass).tab(2);
    items.button("Archived Games", CB_REPLAY, &g.colourFirstDownLine).tab();
    items.button("Play a New Game", CB_NEWGAME, &g.colourGrass).tab();
    items.button("Network Game", CB_NETWORK_GAME, &g.colourFirstDownLine).tab(2);
    items.button("QUIT", CB_QUIT, &g.colourRed);
    w.items = std::move(items.items);
    return w;
}

void MAIN() {
    Global& g = GLOBAL;
    g.versionText = VERSION_TEXT;
    COLORS();
    g.screenWidth = platform().screenWidth();
    g.screenHeight = platform().screenHeight();
    SETUP();
    computer::installComputerSide();
    if (!ensureGameDirectories())
        alertWindow(" Problem Opening File",
                    {"The folders \"new game\" and \"archived games\" could not be created",
                     "in the game's data directory. Games cannot be recorded."},
                    1.2);
    // A save, rename or delete stopped half way by a kill is finished before anything else.
    long owner = 0;
    if (!holdDataFolder(owner))
        folderInUse(owner);
    else if (!recoverArchive())
        alertWindow(" Archive Not Repaired",
                    {"A change to the archive that was stopped half way could not be finished.",
                     "The file \"" + ARCHIVE_JOURNAL + "\" says what is left to do."},
                    1.2);
    else {
        // A game the program stopped in first: a match's next game would write over it.
        offerUnfinishedGame();
        offerUnfinishedMatch();
    }

    for (;;) {
        INITIAL_WINDOW();
        if (networkGameRequested()) {
            NETWORK_GAME();
        } else if (g.rulesShown) {
            g.rulesShown = false;
        } else if (g.menShown) {
            g.menShown = false;
        } else if (g.newGameRequested) {
            if (matchGames() > 1)
                playNewMatch();
            else if (openNewGameFiles())
                GAME();
        } else if (g.replayMode) {
            if (GETGAME()) GAME();
        } else if (g.quitRequested) {
            releaseDataFolder();
            return;
        }
    }
}

}  // namespace tc
