#include "display/situation.h"

#include <array>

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

// The state a click is judged against: taken when the bar's wait ended.
struct Before {
    bool kept = false;
    int selectedMan = 0;
    int manWithBall = 0;
    int jclick = 0, iclick = 0;
    bool rightClick = false;
    int mFlag = 0;
    bool playOver = false;
    std::array<bool, MEN + 1> inPlay{};
    std::array<int, MEN + 1> col{}, row{};
};
Before before;

}  // namespace

std::string manLabel(int man) {
    if (man < 1 || man > MEN) return "";
    const bool onDefense = isRed(man) != GLOBAL.redOnOffense;
    const int k = positionOf(man);
    return onDefense ? DEFENSE_LABELS[k] : OFFENSE_LABELS[k];
}

std::string situationText() {
    const Global& g = GLOBAL;
    std::string s = g.redOnOffense ? "RED ball" : "YELLOW ball";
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
    for (int i = 1; i <= MEN; ++i) {
        before.inPlay[i] = g.onFieldPending[i];
        before.col[i] = g.manCol[i];
        before.row[i] = g.manRow[i];
    }
}

void forgetStateBeforeEvent() { before = Before{}; }

std::string contactText() {
    const Global& g = GLOBAL;
    if (!before.kept) return "";
    const Before b = before;
    before.kept = false;
    // A left click that moved the selected man onto another man's square.
    const int m = b.selectedMan;
    if (b.mFlag != 1 || b.rightClick || m < 1 || m > MEN || !b.inPlay[m] || b.playOver) return "";
    if (g.manCol[m] != b.jclick || g.manRow[m] != b.iclick) {
        // He did not stay on the square: only a contact takes him off the field there.
        if (g.onFieldPending[m]) return "";
    }
    int v = 0;
    for (int j = 1; j <= MEN && v == 0; ++j)
        if (j != m && b.inPlay[j] && b.col[j] == b.jclick && b.row[j] == b.iclick) v = j;
    if (v == 0) return "";
    const std::string M = manLabel(m), V = manLabel(v);
    const bool mOff = !g.onFieldPending[m], vOff = !g.onFieldPending[v];
    if (b.manWithBall == m || b.manWithBall == v) {
        const int tackler = b.manWithBall == m ? v : m;
        const int carrier = b.manWithBall;
        const std::string T = manLabel(tackler), C = manLabel(carrier);
        if (g.playOver || g.looseBall || g.manWithBall != carrier) {
            std::string s = T + " tackles " + C;
            if (trimmedRight(g.bannerText) == "FUMBLE !" || g.looseBall) s += " \u2014 fumble";
            return s + " \u2014 " + T + " off the field";
        }
        if (!g.onFieldPending[tackler]) return T + " misses " + C + " \u2014 " + T + " off the field";
        return "";
    }
    if (mOff && vOff) return M + " blocks " + V + " \u2014 " + M + " and " + V + " off the field";
    if (mOff && g.blockPower[v] != 0)
        return M + " blocks " + V + " \u2014 " + V + " half blocked, " + M + " off the field";
    if (mOff) return M + " blocks " + V + " \u2014 " + V + " holds, " + M + " off the field";
    return "";
}

}  // namespace tc
