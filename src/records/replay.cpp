#include "records/replay.h"

#include "display/messages.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "state/global.h"

namespace tc {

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

void showPlayCall() {
    Global& g = GLOBAL;
    std::string text;
    if (g.runPlay) {
        int k = g.manWithBall >= 12 ? g.manWithBall - 11 : g.manWithBall;
        if (k == 8) text = "Run Play: Quarterback";
        if (k == 9) text = "Run Play: Fullback";
        if (k == 10) text = "Run Play: Halfback";
        if (k == 11) text = "Run Play: Tailback";
    } else {
        text = "Pass Play: Zone " + fixedText(std::to_string(g.passZone), 2);
    }
    Canvas& c = platform().fieldCanvas();
    if (!text.empty()) {
        FontSpec f;
        f.face = "verdana";
        f.height = g.messageFontHeight;
        f.width = g.messageFontWidth;
        c.text(g.messageX, g.messageY, text, f, g.colourZoneLine);
    }
    c.makeVisible();
    SECONDS_DELAY(g.pauseOneSecond);
}

}  // namespace

bool readReplayedClick() {
    RecordFile& f = gameRecord();
    Global& g = GLOBAL;
    return expectLabel("jclick") && ok(f.readInt12(4, g.jclick)) && expectLabel("iclick") &&
           ok(f.readInt12(4, g.iclick)) && expectLabel("rightClick") &&
           ok(f.readLogical12(g.rightClick));
}

void REPLAY_FUNCTION() {
    Global& g = GLOBAL;
    RecordFile& f = gameRecord();
    if (!f.readLabel(g.recordLabel)) {
        replayBroken(f.path() + " ends before the game does");
        return;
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
        return;
    }
    if (is("offReady")) {
        f.stepBack();
        if (ok(f.readLogical12(g.offReady)) && expectLabel("setOffense")) ok(f.readLogical12(g.setOffense));
    } else if (is("runPlay")) {
        f.stepBack();
        if (!ok(f.readLogical12(g.runPlay))) return;
        if (g.runPlay) {
            if (!(expectLabel("playCalled") && ok(f.readLogical12(g.playCalled)) &&
                  expectLabel("manWithBall") && ok(f.readInt12(2, g.manWithBall))))
                return;
        } else {
            if (!(expectLabel("passPlay") && ok(f.readLogical12(g.passPlay)) &&
                  expectLabel("playCalled") && ok(f.readLogical12(g.playCalled)) &&
                  expectLabel("passZone") && ok(f.readInt12(2, g.passZone))))
                return;
        }
        if (g.manWithBall < 0 || g.manWithBall > MEN || g.passZone < 0 || g.passZone > 12) {
            replayBroken(f.path() + ", line " + std::to_string(f.position()) +
                         ": a play call outside its range");
            return;
        }
        if (g.replayVisible) showPlayCall();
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
    } else if (is("completion") || is("interception") || is("End Play #") || is("Score")) {
        // information only
    } else {
        replayBroken(f.path() + ", line " + std::to_string(f.position()) + ": \"" + rtrim(label) +
                     "\" is not a record of a game");
    }
}

}  // namespace tc
