#include "display/situation.h"

#include <array>

#include "rules/play_steps.h"
#include "rules/rules_io.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {

namespace {

constexpr const char* OFFENSE_LABELS[12] = {"",   "T1", "T2", "G1", "G2", "G3",
                                            "TE", "SE", "Q",  "F",  "H",  "T"};
constexpr const char* DEFENSE_LABELS[12] = {"",   "T1", "T2", "G1", "G2", "G3",
                                            "L1", "B1", "L2", "L3", "B2", "S"};

std::string trimmedRight(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

const char* teamName(bool red) { return red ? "RED" : "YELLOW"; }

std::string labelFor(int man, bool redOnOffense) {
    if (man < 1 || man > MEN) return "";
    const bool onDefense = isRed(man) != redOnOffense;
    const int k = positionOf(man);
    return onDefense ? DEFENSE_LABELS[k] : OFFENSE_LABELS[k];
}

std::string teamAndLabel(int man, bool redOnOffense) {
    return std::string(teamName(isRed(man))) + " " + labelFor(man, redOnOffense);
}

// The offense, the down and distance, the spot and the way, of a series in progress.
std::string seriesText(const Global& g) {
    std::string s = std::string(teamName(g.redOnOffense)) + " ball";
    if (g.down >= 1 && g.down <= 4) {
        static const char* ordinal[] = {"", "1st", "2nd", "3rd", "4th"};
        const int toGo = g.offenseEastward ? g.firstDownLine - g.scrimLine
                                           : g.scrimLine - g.firstDownLine;
        const bool goal = g.offenseEastward ? g.firstDownLine >= 100 : g.firstDownLine <= 0;
        s += std::string(" \u00b7 ") + ordinal[g.down] + " & " +
             (goal ? std::string("Goal") : std::to_string(toGo));
    }
    // From the goal the offense defends: yard 0 when it attacks East, 100 when West.
    const int fromOwn = g.offenseEastward ? g.scrimLine : 100 - g.scrimLine;
    s += " \u00b7 ";
    if (fromOwn == 50)
        s += "50";
    else if (fromOwn < 50)
        s += "own " + std::to_string(fromOwn);
    else
        s += "opp " + std::to_string(100 - fromOwn);
    s += g.offenseEastward ? " \u2192 East" : " \u2190 West";
    return s;
}

// The state a click is judged against: taken when the bar's wait ended.
struct Before {
    bool kept = false;
    int selectedMan = 0;
    int manWithBall = 0;
    int jclick = 0, iclick = 0;
    bool rightClick = false;
    int mFlag = 0;
    bool playOver = false;
    bool ballInAir = false;
    int ballCol = 0, ballRow = 0;
    std::array<bool, MEN + 1> inPlay{};
    std::array<int, MEN + 1> col{}, row{};
};
Before before;

}  // namespace

std::string manLabel(int man) { return labelFor(man, GLOBAL.redOnOffense); }

std::string situationText() {
    const Global& g = GLOBAL;
    if (g.gameOver) {
        const std::string how = trimmedRight(g.scoreType);
        std::string s = std::string("GAME OVER \u2014 ") + teamName(g.redWon) + " wins";
        if (how == "touchdown") s += " by a touchdown";
        if (how == "safety") s += " by a safety";
        return s;
    }
    if (g.playActive && g.playOver) {
        // The play is over: the situation it leaves is the next play's, as the end of the play
        // will make it (worked out on a copy, nothing played or written).
        // The bar shows while the click that ended the play is still being applied, before it
        // sets the ball's spot: the spot is taken from where the ball is, as that click will
        // (the forward edge of the square for the side that took the ball over).
        Global next = g;
        next.ballSpot = next.scrimLine + 2 * (next.ballCol - next.scrimCol);
        if (next.turnover) next.ballSpot += next.offenseEastward ? -2 : 2;
        SilentRules silent;
        END_OF_PLAY(next, silent);
        return seriesText(next);
    }
    if (g.playActive && g.turnover) {
        // An interception being run back: the defense has the ball and runs the other way.
        return std::string(teamName(!g.redOnOffense)) + " ball \u00b7 interception return" +
               (g.offenseEastward ? " \u2190 West" : " \u2192 East");
    }
    std::string s = seriesText(g);
    if (g.playActive && g.looseBall) s += " \u00b7 ball loose";
    return s;
}

std::string contactSentence(const Contact& c) {
    using Kind = Contact::Kind;
    if (c.kind == Kind::None || c.actor < 1 || c.actor > MEN || c.target < 1 || c.target > MEN)
        return "";
    const bool red = c.redOnOffense;
    const std::string A = teamAndLabel(c.actor, red), T = teamAndLabel(c.target, red);
    const std::string t = labelFor(c.target, red);

    // The men off the field: the two of the contact by their labels, anyone else with his team.
    std::string off;
    const bool justTheTwo = c.leftField.size() == 2 &&
                            ((c.leftField[0] == c.actor && c.leftField[1] == c.target) ||
                             (c.leftField[0] == c.target && c.leftField[1] == c.actor));
    if (c.kind == Kind::Block && justTheTwo) {
        off = "both";
    } else {
        for (std::size_t i = 0; i < c.leftField.size(); ++i) {
            const int m = c.leftField[i];
            if (i > 0) off += i + 1 == c.leftField.size() ? " and " : ", ";
            off += m == c.actor || m == c.target ? labelFor(m, red) : teamAndLabel(m, red);
        }
    }
    if (!off.empty()) off += " off the field";
    const std::string dash = " \u2014 ";
    std::string s;
    switch (c.kind) {
        case Kind::Block:
            s = A + " blocks " + T;
            break;
        case Kind::HalfBlock:
            s = A + " blocks " + T + dash + t + " half blocked";
            break;
        case Kind::BlockHeld:
            s = A + " blocks " + T + dash + t + " holds";
            break;
        case Kind::Tackle:
            s = A + " tackles " + T + (c.fumble ? dash + "fumble" : std::string());
            break;
        case Kind::MissedTackle:
            s = A + " misses " + T;
            break;
        case Kind::None:
            return "";
    }
    if (off.empty()) return s;
    const bool afterComma = c.kind == Kind::HalfBlock || c.kind == Kind::BlockHeld;
    return s + (afterComma ? ", " : dash) + off;
}

void noteStateBeforeEvent() {
    const Global& g = GLOBAL;
    before.kept = true;
    before.selectedMan = g.selectedMan;
    before.manWithBall = g.manWithBall;
    before.jclick = g.jclick;
    before.iclick = g.iclick;
    before.rightClick = g.rightClick;
    before.mFlag = g.mFlag;
    before.playOver = g.playOver;
    before.ballInAir = g.ballInAir;
    before.ballCol = g.ballCol;
    before.ballRow = g.ballRow;
    for (int i = 1; i <= MEN; ++i) {
        before.inPlay[i] = g.onFieldPending[i];
        before.col[i] = g.manCol[i];
        before.row[i] = g.manRow[i];
    }
}

// What it holds is read only while it is kept, and all of it is taken anew when it is kept.
void forgetStateBeforeEvent() { before.kept = false; }

Contact contactOfEvent() {
    using Kind = Contact::Kind;
    const Global& g = GLOBAL;
    Contact c;
    if (!before.kept) return c;
    const Before b = before;
    before.kept = false;
    // A left click that moved the selected man onto another man's square.
    const int m = b.selectedMan;
    if (b.mFlag != 1 || b.rightClick || m < 1 || m > MEN || !b.inPlay[m] || b.playOver) return c;
    // The square of a ball in the air is a catch, not a contact.
    if (b.ballInAir && b.jclick == b.ballCol && b.iclick == b.ballRow) return c;
    int v = 0;
    for (int j = 1; j <= MEN && v == 0; ++j)
        if (j != m && b.inPlay[j] && b.col[j] == b.jclick && b.row[j] == b.iclick) v = j;
    if (v == 0) return c;
    // Every contact takes a man off the field (the blocker, the tackler): a move the rules
    // refused took nobody off.
    std::vector<int> left;
    for (int i = 1; i <= MEN; ++i)
        if (b.inPlay[i] && !g.onFieldPending[i]) left.push_back(i);
    if (left.empty()) return c;

    c.redOnOffense = g.redOnOffense;
    if (b.manWithBall == m || b.manWithBall == v) {
        c.target = b.manWithBall;
        c.actor = c.target == m ? v : m;
        const std::string code = trimmedRight(g.tackleCode);
        c.kind = code.rfind("miss", 0) == 0 ? Kind::MissedTackle : Kind::Tackle;
        c.fumble = code.rfind("fumble", 0) == 0;
    } else {
        c.actor = m;
        c.target = v;
        if (!g.onFieldPending[v])
            c.kind = Kind::Block;
        else
            c.kind = g.blockPower[v] != 0 ? Kind::HalfBlock : Kind::BlockHeld;
    }
    // The two of the contact first, then anyone else, in the men's order.
    for (const int first : {c.actor, c.target})
        for (const int i : left)
            if (i == first) c.leftField.push_back(i);
    for (const int i : left)
        if (i != c.actor && i != c.target) c.leftField.push_back(i);
    return c;
}

std::string contactText() { return contactSentence(contactOfEvent()); }

}  // namespace tc
