#include "net/view_codec.h"

#include <cstdint>

#include "net/wire.h"

namespace tc::net {

namespace {

constexpr int WIDE = 1000000;  // a count, a yard line or a total: any sane value

// Every field of the game a screen shows, with the values it may take. Fields the display
// indexes by (men, rows, columns, zones) get their exact range; a peer's bytes outside it
// are refused before they reach the game.
template <class G, class V>
void gameFields(G& g, V& v) {
    // Men.
    v.each(g.manRow, 0, 15);
    v.each(g.manCol, 0, 21);
    v.flags(g.onField);
    v.flags(g.onFieldPending);
    v.each(g.squaresMoved, 0, 999);
    v.each(g.blockPower, 0, 999);
    v.each(g.speed, 0, 99);
    v.each(g.shownManRow, 0, 15);
    v.each(g.shownManCol, 0, 21);
    v.num(g.selectedMan, 0, MEN);
    // Possession, direction and position.
    v.flag(g.redOnOffense);
    v.flag(g.redStartsOnOffense);
    v.flag(g.redDefendsWest);
    v.flag(g.offenseEastward);
    v.num(g.scrimLine, -WIDE, WIDE);
    v.num(g.firstDownLine, -WIDE, WIDE);
    v.num(g.ballSpot, -WIDE, WIDE);
    v.num(g.down, 0, 4);
    v.num(g.scrimCol, 0, 21);
    v.num(g.centerRow, 0, 15);
    v.num(g.ballRow, 0, 15);
    v.num(g.ballCol, 0, 21);
    v.num(g.offenseIndexBase, 0, 11);
    v.num(g.defenseIndexBase, 0, 11);
    // Phase of the play.
    v.flag(g.setOffense);
    v.flag(g.offReady);
    v.flag(g.playCalled);
    v.flag(g.setDefense);
    v.flag(g.defReady);
    v.flag(g.playActive);
    v.flag(g.playOver);
    // The call as the view shows it, and passing.
    v.flag(g.runPlay);
    v.flag(g.passPlay);
    v.num(g.manWithBall, 0, MEN);
    v.num(g.passZone, 0, 12);
    v.flag(g.pass);
    v.flag(g.scramble);
    v.num(g.scrambleLimit, 0, 999);
    v.flag(g.scrambleSpent);
    v.text(g.scrambleResult);
    v.flag(g.qbSet);
    v.flag(g.qbOptionsGreyed);
    v.flag(g.anyZonePass);
    v.flag(g.ballInAir);
    v.flag(g.carrierRevealed);
    // Turns.
    v.num(g.turnNo, 0, WIDE);
    v.flag(g.offenseToMove);
    v.flag(g.redToMove);
    v.num(g.allotment, 0, 999);
    v.num(g.squaresRemaining, -999, 999);
    // Outcome.
    v.flag(g.completionEvent);
    v.flag(g.interceptionEvent);
    v.flag(g.incompletePass);
    v.flag(g.turnover);
    v.flag(g.passCompleted);
    v.flag(g.passIntercepted);
    v.flag(g.gameOver);
    v.flag(g.redWon);
    v.text(g.scoreType);
    v.text(g.bannerText);
    // The game's rules and number.
    v.num(g.playNumber, 0, WIDE);
    v.flag(g.newDieRollTackle);
    v.flag(g.turnsMayPass);
    v.flag(g.deadBallEndsPlay);
    v.text(g.gameName);
    v.num(g.minSquares, 0, 99);
    v.num(g.maxSquares, 0, 99);
    // Box score.
    for (auto* pair : {&g.firstDowns, &g.runs, &g.runningYards, &g.passes, &g.passesCompleted,
                       &g.passesIntercepted, &g.passingYards, &g.fumbles, &g.fumblesLost})
        v.each(*pair, -WIDE, WIDE);
    // Contact and what the field shows of it.
    v.flag(g.tackleMade);
    v.flag(g.missedTackle);
    v.flag(g.fumbled);
    v.flag(g.blockMade);
    v.flag(g.halfBlocked);
    v.text(g.tackleCode);
    v.num(g.tackleIndex, -99, 99);
    v.flag(g.looseBall);
    v.num(g.fumbler, 0, MEN);
    v.num(g.throwTurn, 0, WIDE);
    v.num(g.redManAtBall, 0, MEN);
    v.num(g.yellowManAtBall, 0, MEN);
    v.num(g.shownBallRow, 0, 15);
    v.num(g.shownBallCol, 0, 21);
    v.text(g.lastBannerText);
    v.flag(g.lastBannerShown);
    v.flag(g.passThrown);
    v.flag(g.fumbleAfterSack);
}

struct Writer {
    WireWriter& w;
    void num(int x, int, int) { w.i32(x); }
    void flag(bool b) { w.u8(b ? 1 : 0); }
    void text(const std::string& s) { w.str(s); }
    template <class A>
    void each(const A& a, int lo, int hi) {
        for (int x : a) num(x, lo, hi);
    }
    template <std::size_t N>
    void flags(const std::array<bool, N>& a) {
        for (bool b : a) flag(b);
    }
};

struct Reader {
    WireReader& r;
    void num(int& x, int lo, int hi) { r.i32(x, lo, hi); }
    void flag(bool& b) { r.boolean(b); }
    void text(std::string& s) { r.str(s, MAX_TEXT); }
    template <class A>
    void each(A& a, int lo, int hi) {
        for (int& x : a) num(x, lo, hi);
    }
    template <std::size_t N>
    void flags(std::array<bool, N>& a) {
        for (bool& b : a) flag(b);
    }
};

}  // namespace

std::string encodeView(const computer::SideView& view) {
    // With no guess the world is the view's own game, the hidden part neutral.
    const Global g = view.world(computer::CallGuess{});
    WireWriter w;
    w.u8(static_cast<std::uint8_t>(view.side()));
    Writer out{w};
    gameFields(g, out);
    return w.bytes();
}

bool decodeView(std::string_view bytes, Global& into, int& side, std::string& error) {
    WireReader r(bytes);
    int s = 0;
    r.i8(s, 1, 2, "side");
    Global g = into;
    Reader in{r};
    gameFields(g, in);
    r.end();
    if (!r.ok()) {
        error = "a bad view: " + r.error();
        return false;
    }
    into = g;
    side = s;
    return true;
}

}  // namespace tc::net
