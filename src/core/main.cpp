/*
 * Sets up colours, screen size, settings and metrics once, then loops over the start window until
 * quitting is requested. The window is modal, and MAIN reads the request flags in GLOBAL only
 * after it has closed. A new game runs only when both of its record files could be opened, and an
 * archived one only when GETGAME succeeds; otherwise the start window comes back.
 */
#include "core/main.h"

#include "core/callbacks.h"
#include "core/game.h"
#include "core/global.h"
#include "display/announce_draw.h"
#include "display/messages.h"
#include "display/metrics.h"
#include "records/archive.h"
#include "records/boxscore.h"
#include "records/game_files.h"
#include "settings/settings_file.h"

namespace tc {

namespace {

void SETUP() {
    loadSettings();  // also derives replayDelay
    computeMetrics();
}

void INITIAL_WINDOW() {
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
    // The returned pointer leads into w.items and holds only until the next add, since push_back
    // may move the items. Finish setting an item's fields before adding another.
    auto add = [&w](Item::Kind k, const std::string& text = "") {
        Item i;
        i.kind = k;
        i.text = text;
        w.items.push_back(i);
        return &w.items.back();
    };
    Item* region = add(Item::Kind::Graphics);
    region->regionWidth = g.screenWidth;
    // drawTitleRegion blackens the same 0.85 of the screen height, so the two factors have to
    // change together.
    region->regionHeight = static_cast<int>(0.85 * g.screenHeight);
    region->paint = [](Canvas& c) { drawTitleRegion(c); };
    add(Item::Kind::PageBreak);
    add(Item::Kind::Font, "arial")->size = 1.1;
    add(Item::Kind::Centre);
    auto button = [&](const std::string& label, Rgb colour, bool (*cb)()) {
        Item* b = add(Item::Kind::Button, label);
        b->colour = colour;
        b->hasColour = true;
        b->callback = cb;
    };
    button("RULES", g.colourMenuButton, CB_RULES);
    add(Item::Kind::Text, "  ");
    button("Men", g.colourMenuButton, CB_MEN);
    add(Item::Kind::Tab);
    add(Item::Kind::Text, "   ");
    button("Settings", g.colourGrass, CB_SETTINGS);
    add(Item::Kind::Tab);
    add(Item::Kind::Tab);
    button("Archived Games", g.colourFirstDownLine, CB_REPLAY);
    add(Item::Kind::Tab);
    button("Play a New Game", g.colourGrass, CB_NEWGAME);
    add(Item::Kind::Tab);
    add(Item::Kind::Tab);
    button("QUIT", g.colourRed, CB_QUIT);
    platform().showModal(w);
}

// Opens the two record files of a new game and writes the draw log's header. A file that
// cannot be opened is named in a message window and no game starts.
bool openNewGameFiles() {
    Global& g = GLOBAL;
    // The result is not tested here: a folder that is still missing shows up as a failed open
    // below, which names the file.
    ensureGameDirectories();
    for (RecordFile* f : {&drawLog(), &gameRecord()}) f->close();
    const std::string logPath = newGamePath("rNumbers.txt");
    const std::string recPath = newGamePath("game.txt");
    for (auto [file, path] : {std::pair{&drawLog(), logPath}, std::pair{&gameRecord(), recPath}}) {
        // If the second file fails, the first is already open, so both are closed and no half-open
        // pair is left behind.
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
    // Reached only with both files open. The draw log gets its header here, before GAME starts
    // with the coin toss and its random draws.
    RECORD_BOXSCORE(0);
    writeDrawLogHeader(g.minSquares, g.maxSquares);
    g.newDieRollTackle = true;
    return true;
}

}  // namespace

void MAIN() {
    Global& g = GLOBAL;
    g.versionText = "Version 3.0  ";
    COLORS();
    g.screenWidth = platform().screenWidth();
    g.screenHeight = platform().screenHeight();
    SETUP();
    if (!ensureGameDirectories())
        alertWindow(" Problem Opening File",
                    {"The folders \"new game\" and \"archived games\" could not be created",
                     "in the game's data directory. Games cannot be recorded."},
                    1.2);

    for (;;) {
        INITIAL_WINDOW();
        // One request is handled per pass, in this order. rulesShown and menShown must be cleared
        // here, or they would win again on the next pass and keep the later branches from being
        // reached.
        if (g.rulesShown) {
            g.rulesShown = false;
        } else if (g.menShown) {
            g.menShown = false;
        } else if (g.newGameRequested) {
            if (openNewGameFiles()) GAME();
        } else if (g.replayMode) {
            if (GETGAME()) GAME();
        } else if (g.quitRequested) {
            return;
        }
    }
}

}  // namespace tc
