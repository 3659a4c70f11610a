/*
 * Turns button presses into changes of GLOBAL and, for presses that drive a play, into lines of
 * the game record. The play-calling functions apply a rule step first and then write its outcome.
 * Those of the dialogs and the title window mainly set and clear request flags, and some open a
 * further window. GAME hands the bar's functions to the display through installBarActions before
 * it first draws the field.
 */
#include "program/callbacks.h"

#include <utility>

#include "display/carrier_area.h"
#include "display/field.h"
#include "display/items.h"
#include "display/messages.h"
#include "display/rules_viewer.h"
#include "display/settings_window.h"
#include "program/game_rules.h"
#include "records/game_files.h"
#include "rules/play_steps.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

bool CB_EXIT() {
    GLOBAL.exitPlay = true;
    // extendGame drops this line when it ends the record, so that an extended game goes on from
    // before the exit.
    writeRecordLogical("exitPlay", true);
    return true;
}

bool CB_INSTANT_REPLAY() {
    GLOBAL.instantReplayRequested = true;
    return true;
}

bool CB_OFFREADY() {
    // A refused press still returns true but writes nothing, so the record holds accepted presses
    // only.
    if (!offenseReady(GLOBAL, gameRules())) return true;
    writeRecordLogical("offReady", true);
    writeRecordLogical("setOffense", false);
    return true;
}

bool CB_DEFREADY() {
    defenseReady(GLOBAL);
    writeRecordLogical("defReady", true);
    return true;
}

namespace {

bool runCall(int k) {
    Global& g = GLOBAL;
    // callRun comes first because the lines below record the playCalled and manWithBall found in
    // GLOBAL after it, not k itself.
    callRun(g, gameRules(), k);
    writeRecordLogical("runPlay", true);
    writeRecordLogical("playCalled", g.playCalled);
    writeRecordInt("manWithBall", g.manWithBall, 2);
    return true;
}

}  // namespace

bool CB_Q() { return runCall(8); }
bool CB_F() { return runCall(9); }
bool CB_H() { return runCall(10); }
bool CB_T() { return runCall(11); }

bool CB_ZONE(int n) {
    callPass(GLOBAL, n);
    writeRecordLogical("runPlay", false);
    writeRecordLogical("passPlay", true);
    writeRecordLogical("playCalled", true);
    writeRecordInt("passZone", n, 2);
    return true;
}

bool CB_PASS() {
    throwPassButton(GLOBAL);
    writeRecordLogical("pass", true);
    writeRecordLogical("scramble", false);
    return true;
}

bool CB_SCRAMBLE() {
    scrambleButton(GLOBAL);
    writeRecordLogical("scramble", true);
    return true;
}

bool CB_RULES_INGAME() {
    SHOW_RULES();
    // GAME tests this flag after FIELD returns and goes straight to the next event, so no click or
    // phase step follows a look at the rules.
    GLOBAL.asideEvent = true;
    return true;
}

bool CB_MEN_INGAME() {
    showMenWindow();
    GLOBAL.asideEvent = true;
    return true;
}

bool CB_KEEPGAME() {
    // archiveDialog clears this before showing its window and tests it afterwards, so leaving
    // without SAVE finds it false.
    GLOBAL.keepGameRequested = true;
    return true;
}

bool CB_EXTENDGAME() {
    GLOBAL.extendRequested = true;
    return true;
}

bool CB_YES() {
    GLOBAL.yesPressed = true;
    return true;
}

bool CB_RULES() {
    Global& g = GLOBAL;
    g.rulesShown = true;
    g.newGameRequested = g.replayMode = g.quitRequested = false;
    SHOW_RULES();
    return true;
}

bool CB_MEN() {
    GLOBAL.menShown = true;
    showMenWindow();
    return true;
}

bool CB_SETTINGS() {
    Global& g = GLOBAL;
    g.rulesShown = g.newGameRequested = g.replayMode = g.quitRequested = false;
    SETTINGS_WINDOW();
    return true;
}

bool CB_REPLAY() {
    Global& g = GLOBAL;
    g.replayMode = true;
    // Replay, new game and quit exclude one another: each press clears the other two, so the last
    // one stands.
    g.rulesShown = g.menShown = g.newGameRequested = g.quitRequested = false;
    return true;
}

bool CB_NEWGAME() {
    Global& g = GLOBAL;
    g.newGameRequested = true;
    g.rulesShown = g.menShown = g.replayMode = g.quitRequested = false;
    return true;
}

bool CB_QUIT() {
    Global& g = GLOBAL;
    g.quitRequested = true;
    g.rulesShown = g.menShown = g.newGameRequested = g.replayMode = false;
    return true;
}

void showMenWindow() {
    Window w;
    w.caption = " Speed and Power of Men";
    w.background = Rgb{165, 220, 150};
    w.width = 270;
    w.height = 480;
    Items items;
    items.image("MENSPDPWR").pageBreak().newLine().button("RETURN");
    w.items = std::move(items.items);
    w.escapeCloses = true;
    platform().showModal(w);
}

void installBarActions() {
    BarActions a;
    a.exit = CB_EXIT;
    a.instantReplay = CB_INSTANT_REPLAY;
    a.offReady = CB_OFFREADY;
    a.defReady = CB_DEFREADY;
    a.q = CB_Q;
    a.f = CB_F;
    a.h = CB_H;
    a.t = CB_T;
    a.pass = CB_PASS;
    a.scramble = CB_SCRAMBLE;
    a.rulesInGame = CB_RULES_INGAME;
    a.menInGame = CB_MEN_INGAME;
    a.yes = CB_YES;
    a.zone = CB_ZONE;
    setBarActions(std::move(a));
}

}  // namespace tc
