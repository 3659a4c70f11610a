/*
 * Draws two random numbers to settle who has the ball and which goal RED defends, and derives the
 * direction of play, the line of scrimmage and the down from them. GLOBAL is filled in before the
 * modal window opens, because the paint callback reads the result from there. A replay makes both
 * draws too but returns before the announcement.
 */
#include "core/cointoss.h"

#include "chance/chance.h"
#include "core/global.h"
#include "display/announce_draw.h"

namespace tc {

void COINTOSS() {
    Global& g = GLOBAL;
    double u1 = 0, u2 = 0;
    RNGENERATE(u1);
    g.redOnOffense = u1 > 0.5;  // exactly 0.5 gives the ball to YELLOW
    g.redStartsOnOffense = g.redOnOffense;
    RNGENERATE(u2);
    g.redDefendsWest = u2 > 0.5;
    // RED defending WEST with the ball plays east from 20; if YELLOW has it instead, play runs
    // west from 80.
    g.offenseEastward = g.redDefendsWest == g.redOnOffense;
    g.scrimLine = g.offenseEastward ? 20 : 80;
    g.down = 1;
    if (g.replayMode) return;

    Window w;
    w.style.borderless = true;
    w.style.noCaption = true;
    w.width = g.screenWidth;
    w.height = g.screenHeight;
    w.x = 0;
    w.y = 0;
    w.background = g.colourBlack;
    Item region;
    region.kind = Item::Kind::Graphics;
    region.regionWidth = g.screenWidth;
    region.regionHeight = g.screenHeight - 150;
    region.paint = [](Canvas& c) { drawCoinTossText(c); };
    w.items.push_back(region);
    Item nl;
    nl.kind = Item::Kind::NewLine;
    w.items.push_back(nl);
    Item centre;
    centre.kind = Item::Kind::Centre;
    w.items.push_back(centre);
    Item font;
    font.kind = Item::Kind::Font;
    font.text = "arial";
    font.size = 1.1;
    w.items.push_back(font);
    Item start;
    start.kind = Item::Kind::Button;
    start.text = "Start the Scrimmage";
    w.items.push_back(start);
    platform().showModal(w);
}

}  // namespace tc
