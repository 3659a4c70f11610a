#include "computer/computer.h"

#include <memory>
#include <random>

#include "computer/moves.h"
#include "display/field.h"
#include "rules/rules_io.h"
#include "records/lines.h"
#include "state/global.h"

namespace tc::computer {

namespace {

std::uint64_t baseSeed = 0;
bool seeded = false;
std::unique_ptr<Player> players[2];
Style playerStyles[2] = {Style::Pro, Style::Pro};
std::vector<double> times;
std::shared_ptr<Player> sidePlayers[2];
std::function<void(const std::string&)> sideRefused[2];

Style styleOfSettings() {
    const std::string level = rtrim(GLOBAL.computerStrength);
    return level == "Club" ? Style::Club : level == "All-Pro" ? Style::AllPro : Style::Pro;
}

const Item* buttonLabelled(const std::vector<Item>& bar, const std::string& label) {
    for (const Item& it : bar)
        if (it.kind == Item::Kind::Button && it.text == label) return &it;
    return nullptr;
}

bool endedByItself = false;

// The bar while the computer acts: only RULES, Men and EXIT answer the person, and the button
// that goes on from a result (goOn, when given), made the one Enter presses.
std::vector<Item> watchingBar(const std::vector<Item>& bar, const std::string& goOn = "") {
    static const bool greyed = true;
    std::vector<Item> out = bar;
    for (Item& it : out) {
        if (it.kind != Item::Kind::Button) continue;
        if (!goOn.empty()) it.isDefault = it.text == goOn;
        if (it.text != "RULES" && it.text != "Men" && it.text != "EXIT" && it.text != goOn)
            it.greyed = &greyed;
    }
    return out;
}

int centreX(int col) {
    const Global& g = GLOBAL;
    const int sq = g.squareSize;
    if (col <= 0) return g.fieldLeft - sq / 2;
    if (col >= 21) return g.fieldRight + sq / 2;
    return g.fieldLeft + (col - 1) * sq + sq / 2;
}

int centreY(int row) { return GLOBAL.fieldTop + (row - 1) * GLOBAL.squareSize + GLOBAL.squareSize / 2; }

bool takeEvent(const std::vector<Item>& bar, const std::function<bool(int, int, int)>& onMouse) {
    Global& g = GLOBAL;
    if (g.replayMode || !(g.redComputer || g.yellowComputer || sideIsRemote(1) || sideIsRemote(2)))
        return false;
    const int side = sideToAct(g);
    // A side played from elsewhere follows the game while it does not act.
    for (int s = 1; s <= 2; ++s)
        if (s != side && sidePlayers[s - 1]) sidePlayers[s - 1]->watch(SideView(g, s));
    Choice c;
    if (side == 0) {
        // The end of a play and the end of the game wait for a person, unless nobody plays.
        if (!playsBothSides(g)) return false;
        if (buttonLabelled(bar, "Return to Locker Room"))
            c = Choice{true, "Return to Locker Room"};
        else if (buttonLabelled(bar, "Line Up For Next Play"))
            c = Choice{true, "Line Up For Next Play"};
        else
            return false;
    } else {
        if (!(side == 1 ? g.redComputer : g.yellowComputer) && !sideIsRemote(side)) return false;
        const double t0 = platform().processorTime();
        // The live game's one door to a player: the view of the side that must act.
        c = playerFor(side).next(SideView(g, side));
        // A side played from elsewhere is asked again until it presses a button the bar offers.
        // (After many, the desk's person decides: a lost peer never hangs the game.)
        const int i = side == 1 ? 0 : 1;
        for (int asked = 1; sideIsRemote(side) && c.press && !buttonLabelled(bar, c.label); ++asked) {
            if (sideRefused[i]) sideRefused[i]("\"" + c.label + "\" is not offered");
            if (asked == 100) return false;
            c = playerFor(side).next(SideView(g, side));
        }
        if (times.size() < 1000000) times.push_back(platform().processorTime() - t0);
    }
    // A pause so that the person can follow; RULES, Men and EXIT still answer him. A result
    // stays longer, and he may go on from it at once.
    const auto ignoreClicks = [](int, int, int) { return false; };
    const bool result = side == 0;
    if (platform().fieldEventFor(watchingBar(bar, result ? c.label : ""), ignoreClicks,
                                 result ? resultHold(g) : g.movePause))
        return true;

    platform().computerAction(c.text());
    if (c.press) {
        const Item* button = buttonLabelled(bar, c.label);
        if (!button) return false;  // not offered: the person decides
        // A game with a network guest is no demonstration: the host is asked to archive it.
        if (c.label == "Return to Locker Room" && !sideIsRemote(1) && !sideIsRemote(2)) endedByItself = true;
        if (button->callback) button->callback();
        return true;
    }
    onMouse(centreX(c.col), centreY(c.row), c.right ? 2 : 1);
    return true;
}

}  // namespace

void installComputerSide() {
    fieldPlayer = takeEvent;
    hintGiver = [] {
        const Global& g = GLOBAL;
        const WholeHint whole = wholeHint(g);
        FieldHint h;
        h.text = whole.text;
        if (whole.choice && !whole.choice->press) {
            h.col = whole.choice->col;
            h.row = whole.choice->row;
        }
        h.path = whole.path;
        return h;
    };
}

// Nobody at this desk plays: each side is the computer's or a network guest's.
bool playsBothSides(const Global& g) {
    return (g.redComputer || sideIsRemote(1)) && (g.yellowComputer || sideIsRemote(2));
}

double resultHold(const Global& g) { return 5.0 * (g.movePause > 0 ? g.movePause : 0.0); }

bool demonstrationEndedByItself() {
    const bool was = endedByItself;
    endedByItself = false;
    return was;
}

void seedComputer(std::uint64_t seed) {
    baseSeed = seed;
    seeded = true;
    players[0].reset();
    players[1].reset();
}

namespace {
void ensureSeeded() {
    if (seeded) return;
    std::random_device rd;
    baseSeed = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    seeded = true;
}
}  // namespace

void setSidePlayer(int side, std::shared_ptr<Player> player,
                   std::function<void(const std::string&)> refused) {
    const int i = side == 1 ? 0 : 1;
    sidePlayers[i] = std::move(player);
    sideRefused[i] = sidePlayers[i] ? std::move(refused) : nullptr;
}

bool sideIsRemote(int side) { return sidePlayers[side == 1 ? 0 : 1] != nullptr; }

Player& playerFor(int side) {
    ensureSeeded();
    const int i = side == 1 ? 0 : 1;
    if (sidePlayers[i]) return *sidePlayers[i];
    const Style want = styleOfSettings();
    if (!players[i] || playerStyles[i] != want) {
        players[i] = makePlayer(want, baseSeed * 2 + static_cast<std::uint64_t>(i));
        playerStyles[i] = want;
    }
    return *players[i];
}

std::uint64_t hintSeed() {
    ensureSeeded();
    // Apart from the players' seeds (baseSeed * 2 and baseSeed * 2 + 1).
    return (baseSeed * 2 + 1) ^ 0x9E3779B97F4A7C15ull;
}

std::optional<Choice> hint(const Global& g, std::uint64_t seed) {
    const int side = sideToAct(g);
    if (side == 0) return std::nullopt;
    // A player afresh for each hint: the same position always gets the same hint, and the
    // computer's own players keep their generators' courses.
    return makePlayer(Style::AllPro, seed)->next(SideView(g, side));
}

std::optional<Choice> hint(const Global& g) { return hint(g, hintSeed()); }

std::string hintText(const Global& g, const std::optional<Choice>& c) {
    if (!c) return "Hint: none";
    if (c->press) {
        const std::string& l = c->label;
        if (l == "Q" || l == "F" || l == "H" || l == "T") return "Hint: run by " + l;
        if (!l.empty() && l.size() <= 2 && l.find_first_not_of("0123456789") == std::string::npos)
            return "Hint: pass to zone " + l;
        return "Hint: press \"" + l + "\"";
    }
    if (g.pass && !c->right)
        return "Hint: throw to " + std::to_string(c->col) + " " + std::to_string(c->row);
    return "Hint: " + c->text();
}

WholeHint wholeHint(const Global& g, std::uint64_t seed) {
    WholeHint h;
    const int side = sideToAct(g);
    if (side != 0) {
        // One player gives the first action and goes on with the move, as it would have played.
        const std::unique_ptr<Player> player = makePlayer(Style::AllPro, seed);
        const SideView view(g, side);
        h.choice = player->next(view);
        if (!h.choice->press && !g.pass) {
            Global w = view.world(CallGuess{});
            SilentRules io(seed);
            Choice c = *h.choice;
            const int man = c.right ? manOn(w, c.col, c.row) : w.selectedMan;
            const int turn = w.turnNo;
            const bool lineup = !w.playActive;
            for (int n = 0; man != 0 && n < 40; ++n) {
                if (!applyChoice(w, io, c, false)) break;
                if (!c.right) h.path.emplace_back(w.manCol[man], w.manRow[man]);
                if (w.playOver || w.gameOver || w.playActive == lineup || w.turnNo != turn ||
                    sideToAct(w) != side)
                    break;
                c = player->next(SideView(w, side));
                if (c.press || c.right || w.selectedMan != man) break;
            }
        }
    }
    h.text = hintText(g, h.choice);
    if (h.choice && !h.choice->press && !h.path.empty()) {
        const Choice& c = *h.choice;
        h.text = c.right ? "Hint: move the man on " + std::to_string(c.col) + " " + std::to_string(c.row) + " to "
                         : std::string("Hint: move the picked man to ");
        for (std::size_t i = 0; i < h.path.size(); ++i)
            h.text += (i ? ", " : "") + std::to_string(h.path[i].first) + " " + std::to_string(h.path[i].second);
    }
    return h;
}

WholeHint wholeHint(const Global& g) { return wholeHint(g, hintSeed()); }

const std::vector<double>& decisionTimes() { return times; }

}  // namespace tc::computer
