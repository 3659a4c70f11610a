#include "records/replay.h"

#include "core/global.h"
#include "display/messages.h"
#include "records/game_files.h"
#include "records/lines.h"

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

bool expectLabel(const std::string& want) {
    std::string label;
    RecordFile& f = gameRecord();
    if (!ok(f.readLabel(label))) return false;
    f.stepBack();
    if (rtrim(label) != want) {
        replayBroken(f.path() + ", line " + std::to_string(f.position() + 1) + ": \"" + want +
                     "\" expected, found \"" + rtrim(label) + "\"");
        return false;
    }
    return true;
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
    if (text.empty()) return;
    Canvas& c = platform().fieldCanvas();
    FontSpec f;
    f.face = "verdana";
    f.height = g.messageFontHeight;
    f.width = g.messageFontWidth;
    c.text(g.messageX, g.messageY, text, f, g.colourZoneLine);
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
    std::string label;
    if (!f.readLabel(label)) {
        replayBroken(f.path() + " ends before the game does");
        return;
    }
    g.recordLabel = label;
    const std::string key = rtrim(label);
    if (key == "mFlag") {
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
    if (key == "offReady") {
        f.stepBack();
        if (ok(f.readLogical12(g.offReady)) && expectLabel("setOffense")) ok(f.readLogical12(g.setOffense));
    } else if (key == "runPlay") {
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
    } else if (key == "defReady") {
        f.stepBack();
        ok(f.readLogical12(g.defReady));
    } else if (key == "pass") {
        f.stepBack();
        if (ok(f.readLogical12(g.pass)) && expectLabel("scramble")) ok(f.readLogical12(g.scramble));
    } else if (key == "scramble") {
        f.stepBack();
        ok(f.readLogical12(g.scramble));
    } else if (key == "exitPlay") {
        f.stepBack();
        ok(f.readLogical12(g.exitPlay));
    } else if (key == "completion" || key == "interception" || key == "End Play #" ||
               key == "Score") {
        // information only
    } else {
        replayBroken(f.path() + ", line " + std::to_string(f.position()) + ": \"" + key +
                     "\" is not a record of a game");
    }
}

}  // namespace tc
