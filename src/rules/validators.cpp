#include "rules/validators.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "rules/rules_io.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

namespace {

// Text sizes of the refusal windows: the lineup, selection, pass and " Invalid Move" windows
// use the smaller one, the other move windows the larger.
constexpr double SMALL_TEXT = 1.2;
constexpr double LARGE_TEXT = 1.25;

// A refusal: the verdict always, the window only in live play (a replay judges silently).
void refuse(const Global& g, RulesIO& io, bool& invalid, const char* caption,
            std::initializer_list<const char*> lines, double size) {
    invalid = true;
    // The message is made only for a world that shows it (a look-ahead refuses in silence,
    // many times a second).
    if (!g.replayMode && io.showsRefusals())
        io.refuse(caption, std::vector<std::string>(lines.begin(), lines.end()), size);
}

// The side of this man attacks the East goal.
bool attacksEast(const Global& g, int man) {
    return isOffense(g, man) ? g.offenseEastward : !g.offenseEastward;
}

bool isInteriorLineman(int man) { return positionOf(man) >= 1 && positionOf(man) <= 5; }

// A man still in the play stands on the square.
bool anyoneOn(const Global& g, int col, int row, int except) {
    // Every man is looked at without branches: most stand elsewhere.
    bool any = false;
    for (int j = 1; j <= MEN; ++j)
        any |= (g.manCol[j] == col) & (g.manRow[j] == row) & inPlay(g, j) & (j != except);
    return any;
}

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

void VALIDATE_SELECTION(const Global& g, RulesIO& io, int man, bool& invalid) {
    const char* const caption = " Invalid Selection";
    if (g.setOffense) {
        if (!isOffense(g, man))
            refuse(g, io, invalid, caption, {"Attempt to select man on defensive team."}, SMALL_TEXT);
    } else if (g.setDefense) {
        if (isOffense(g, man))
            refuse(g, io, invalid, caption, {"Attempt to select man on offensive team."}, SMALL_TEXT);
    } else if (g.playActive) {
        // Every rule that applies speaks for itself: one click may bring up to three windows.
        if (isRed(man) != g.redToMove)
            refuse(g, io, invalid, caption, {"Attempt to select man on wrong team"}, SMALL_TEXT);
        if (g.qbSet && man == offenseQB(g))
            refuse(g, io, invalid, caption,
                   {"Attempt to move QB on a pass play", "after he sets and before he either",
                    "throws or opts to run."},
                   SMALL_TEXT);
        if (g.pass)
            refuse(g, io, invalid, caption,
                   {"Attempt to select a man instead", "of left-clicking the square",
                    "where the pass is thrown."},
                   SMALL_TEXT);
    }
}

void SAMESPACE(const Global& g, int man, int col, int row, bool& found) {
    found = inPlay(g, man) && anyoneOn(g, col, row, man);
}

void SAMESPACE_TEAMMATE(const Global& g, int man, int col, int row, bool& found) {
    found = false;
    if (!inPlay(g, man)) return;
    const int first = isRed(man) ? 1 : 12;  // his side's men: first .. first + 10
    bool any = false;
    for (int j = first; j < first + 11; ++j)
        any |= (g.manCol[j] == col) & (g.manRow[j] == row) & inPlay(g, j) & (j != man);
    found = any;
}

void VALIDATE_PLACEMENT(const Global& g, RulesIO& io, int man, int col, int row, bool& invalid) {
    const char* const caption = " Invalid Placement";
    const bool east = g.offenseEastward;
    const int line = g.scrimCol;
    const int k = positionOf(man);
    const bool offense = isOffense(g, man);
    // The offense owns the line column and everything behind it.
    const bool onOffenseSide = east ? col <= line : col >= line;

    int code = 0;
    if (offense != onOffenseSide) code = 1;
    if (offense && k <= 7 && (east ? col < line : col > line)) code = 2;
    if (offense && k >= 8 && col == line) code = 3;
    // An end may split out 10 to 20 yards downfield, where that lies inside the window short
    // of the defense's 20-yard line.
    if (offense && (k == 6 || k == 7)) {
        const bool downfield = east ? (g.scrimLine < 80 && col >= 11 && col <= 15)
                                    : (g.scrimLine > 20 && col >= 6 && col <= 10);
        if (downfield) code = 0;
    }
    switch (code) {
    case 1:
        refuse(g, io, invalid, caption, {"Attempt to position man on", "wrong side of scrimmage line."},
               SMALL_TEXT);
        return;
    case 2:
        refuse(g, io, invalid, caption, {"Attempt to position offensive lineman", "behind scrimmage line."},
               SMALL_TEXT);
        return;
    case 3:
        refuse(g, io, invalid, caption, {"Attempt to position offensive back", "on the scrimmage line."},
               SMALL_TEXT);
        return;
    default:
        break;
    }

    bool occupied = false;
    SAMESPACE(g, man, col, row, occupied);
    if (occupied) {
        refuse(g, io, invalid, caption, {"Attempt to position man on space", "occupied by another man."},
               SMALL_TEXT);
        return;
    }
    if (col < 1 || col > 20) {
        refuse(g, io, invalid, caption,
               {"Attempt to position a man outside", "boundaries of displayed field."},
               SMALL_TEXT);
        return;
    }
    if (man == offenseQB(g) && std::abs(col - line) > 4) {
        refuse(g, io, invalid, caption,
               {"QB cannot be placed more than 8 yards", "behind the line of scrimmage."},
               SMALL_TEXT);
        return;
    }
}

void VALIDATE_MOVE(const Global& g, RulesIO& io, int man, int oldCol, int oldRow, int newCol,
                   int newRow, int d, bool& invalid) {
    const int dc = newCol - oldCol;
    const int dr = newRow - oldRow;

    // 1. One straight segment: along a column, a row or an exact diagonal.
    if (!(dc == 0 || dr == 0 || std::abs(dc) == std::abs(dr))) {
        refuse(g, io, invalid, " Straight-Line Violation",
               {"Each man's move must consist of a", "number of straight-line segments.",
                "Make a correct move."},
               LARGE_TEXT);
        return;
    }

    // 2. Nobody on the field may stand on a square passed over.
    const int steps = std::max(std::abs(dc), std::abs(dr));
    for (int s = 1; s < steps; ++s) {
        if (anyoneOn(g, oldCol + s * sign(dc), oldRow + s * sign(dr), man)) {
            refuse(g, io, invalid, " Move through man",
                   {"Man moved through another man.", "Make a correct move."}, LARGE_TEXT);
            return;
        }
    }

    // 3. and 4. The segment, and the whole turn, within his speed.
    const int speed = speedOf(g, man);
    if (d > speed) {
        refuse(g, io, invalid, " Speed Violation", {"Man clearly exceeded his speed.", "Make a correct move."},
               LARGE_TEXT);
        return;
    }
    if (g.squaresMoved[man] > speed) {
        refuse(g, io, invalid, " Distance Violation",
               {"The total distance moved by this man during",
                "the player's turn has exceeded his speed.",
                "Correct the move's last segment if possible."},
               LARGE_TEXT);
        return;
    }

    // 5. A scrambling quarterback is held to the drawn number of squares.
    const bool isQB = man == offenseQB(g);
    if (g.scramble && isQB && g.squaresMoved[man] > g.scrambleLimit) {
        refuse(g, io, invalid, " Distance Violation",
               {"The total distance moved by the QB during",
                "his scramble exceeds the specified limit.",
                "Correct the move's last segment if possible."},
               LARGE_TEXT);
        return;
    }

    // 6. Interior linemen never give ground toward their own goal.
    if (isInteriorLineman(man) && (attacksEast(g, man) ? newCol < oldCol : newCol > oldCol)) {
        refuse(g, io, invalid, " Direction Violation",
               {"Interior Lineman moved backward.", "Make a correct move."}, LARGE_TEXT);
        return;
    }

    // 7. On a pass play the quarterback stays behind the line, before and after his throw.
    if (g.passPlay && isQB &&
        (g.offenseEastward ? newCol > g.scrimCol : newCol < g.scrimCol)) {
        refuse(g, io, invalid, " Invalid Move",
               {"QB must remain behind scrimmage line", "on a pass play unless \"scramble\"",
                "option changes play to a run."},
               SMALL_TEXT);
        return;
    }

    // 8. Never onto a teammate; the judgement goes on so an opponent there speaks too.
    bool teammate = false;
    SAMESPACE_TEAMMATE(g, man, newCol, newRow, teammate);
    if (teammate)
        refuse(g, io, invalid, " Invalid Move", {"Cannot move a man onto a space", "occupied by a teammate."},
               SMALL_TEXT);

    if (!g.ballInAir) return;
    const bool onBall = newCol == g.ballCol && newRow == g.ballRow;
    // 9. Offensive interior linemen are not eligible to catch the ball.
    if (onBall && isOffense(g, man) && isInteriorLineman(man)) {
        refuse(g, io, invalid, " Invalid Move",
               {"Attempt to position illegal receiver", "(i.e.,offensive interior lineman)",
                "on square with the passed ball."},
               SMALL_TEXT);
        return;
    }
    // 10. While the ball flies the only contact allowed is at the ball.
    if (!onBall) {
        for (int j = 1; j <= MEN; ++j) {
            if (!sameSide(j, man) && inPlay(g, j) && g.manCol[j] == newCol &&
                g.manRow[j] == newRow) {
                refuse(g, io, invalid, " Invalid Move",
                       {"Attempt to block an opponent", "while passed ball is airborne."},
                       SMALL_TEXT);
                return;
            }
        }
    }
}

int passZoneOf(int col, int row) {
    const int c = (col - 1) / 5 + 1;  // truncates toward zero: column 0 falls in zone column 1
    const int r = (row - 1) / 5 + 1;
    return 3 * (c - 1) + r;
}

void VALIDATE_PASS(const Global& g, RulesIO& io, int col, int row, bool& invalid) {
    const char* const caption = " Invalid Pass";
    if (passZoneOf(col, row) != g.passZone && !g.anyZonePass)
        refuse(g, io, invalid, caption, {"Pass must be thrown to the called zone."}, SMALL_TEXT);

    int receiver = 0;  // team index of the offensive man on the square, the highest one
    for (int k = 1; k <= 11; ++k) {
        const int m = offenseMan(g, k);
        if (inPlay(g, m) && g.manCol[m] == col && g.manRow[m] == row) receiver = k;
    }
    if (receiver == 8)
        refuse(g, io, invalid, caption, {"QB cannot throw pass to himself."}, SMALL_TEXT);
    else if (receiver >= 1 && receiver <= 5)
        refuse(g, io, invalid, caption, {"Pass cannot be thrown to", "offensive tackle or guard."},
               SMALL_TEXT);
}

}  // namespace tc
