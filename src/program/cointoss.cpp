/*
 * Draws who has the ball and which goal RED defends, derives the direction and scrimmage line from
 * both, and announces the result in live play. The preset side and title are kept outside GLOBAL,
 * so they outlast resetGameFields and hold until set again. GAME tosses after that reset, which
 * would wipe the result.
 */
#include "program/cointoss.h"

#include "computer/computer.h"
#include "display/announce_draw.h"
#include "display/items.h"
#include "records/draws.h"
#include "state/global.h"

namespace tc {

namespace {
int tossOffense = 0;
std::string tossTitle;
}

void setCoinTossOffense(int side) { tossOffense = side; }
void setCoinTossTitle(const std::string& title) { tossTitle = title; }

void COINTOSS() {
    Global& g = GLOBAL;
    double u1 = 0, u2 = 0;
    if (tossOffense != 0 && !g.replayMode)
        RNGENERATE_HALF(u1, tossOffense == 1);
    else
        RNGENERATE(u1);
    g.redOnOffense = u1 > 0.5;  // exactly 0.5 gives the ball to YELLOW
    g.redStartsOnOffense = g.redOnOffense;
    RNGENERATE(u2);
    g.redDefendsWest = u2 > 0.5;
    // RED goes east when it defends west, YELLOW when RED does not: with RED defending west and
    // YELLOW on offense, true == false gives westward and a start at 80.
    g.offenseEastward = g.redDefendsWest == g.redOnOffense;
    g.scrimLine = g.offenseEastward ? 20 : 80;
    g.down = 1;
    // A replay has taken both draws and set the fields above by now; it skips only the window.
    if (g.replayMode) return;

    Window w;
    w.style.borderless = true;
    w.style.noCaption = true;
    w.width = g.screenWidth;
    w.height = g.screenHeight;
    w.x = 0;
    w.y = 0;
    w.background = g.colourBlack;
    Items items;
    items.region(g.screenWidth, g.screenHeight - 150, [](Canvas& c) {
        drawCoinTossText(c);
        if (tossTitle.empty()) return;
        const Global& gl = GLOBAL;
        const FontSpec f{"arial", gl.squareSize * 3 / 4, 0, true, false};
        c.text((gl.screenWidth - c.textWidth(tossTitle, f)) / 2, gl.screenHeight / 5, tossTitle, f,
               gl.colourLightGrey);
    });
    items.newLine().centre().font("arial", 1.1).button("Start the Scrimmage");
    w.items = std::move(items.items);
    // A demonstration (the computer on both sides) goes on from the toss by itself.
    if (computer::playsBothSides(g))
        platform().showModalFor(w, computer::resultHold(g));
    else
        platform().showModal(w);
}

}  // namespace tc
