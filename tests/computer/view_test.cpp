// A side's view holds only what that side may see: the defense's decisions are the same for
// every call the screen leaves possible, games that differ only in what it may not see give it
// equal views, and the offense sees its own call. The deciding code never reads the live game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "computer/brain.h"
#include "computer/computer.h"
#include "computer/evaluation.h"
#include "computer/player.h"
#include "computer/view.h"
#include "match.h"
#include "selfplay.h"
#include "rules/play_steps.h"
#include "state/global.h"
#include "state/men.h"

namespace tc {
namespace {

using computer::CallKind;
using computer::Choice;
using computer::SideView;
using computer::Style;

int defenseSide(const Global& g) { return g.redOnOffense ? 2 : 1; }

// What the screen shows the defense of the offense's call while the play is on: the kind
// with the "Run Play" / "Pass Play" banner after each side's first turn, the carrier once
// revealed, the zone once "Throw Pass" is pressed (the field shades it); a thrown ball shows
// all. Written from the rules, apart from the view it checks.
struct Shown {
    bool kind, carrier, zone;
};

Shown shownToDefense(const Global& g) {
    const bool thrown = g.ballInAir || g.passThrown;
    Shown s;
    s.kind = (g.playActive && g.turnNo >= 2) || thrown;
    s.carrier = g.carrierRevealed || thrown;
    s.zone = g.pass || thrown || (s.kind && !g.passPlay);
    return s;
}

// Some part of the call is hidden from the defense in this position.
bool callHiddenFromDefense(const Global& g) {
    if (!(g.setDefense || (g.playActive && !g.playOver))) return false;
    const Shown s = shownToDefense(g);
    return !(s.kind && s.carrier && s.zone);
}

// The first action of each of the defense's turns (and of its lineup) while some part of the
// offense's call is hidden from it, from games of Club against Club played on the rules.
std::vector<Global> defensePositions(int games, std::uint64_t firstSeed) {
    std::vector<Global> out;
    match::Options o;
    int lastTurn = -1;
    bool lineupSeen = false;
    o.beforeAction = [&](const Global& g) {
        if (g.setOffense) {
            // A new play.
            lastTurn = -1;
            lineupSeen = false;
        }
        if (computer::sideToAct(g) != defenseSide(g) || !callHiddenFromDefense(g)) return;
        if (g.setDefense) {
            if (!lineupSeen) out.push_back(g);
            lineupSeen = true;
        } else if (g.playActive && g.turnNo != lastTurn) {
            lastTurn = g.turnNo;
            out.push_back(g);
        }
    };
    // Two games in three against a defense that plays at random: a defense that rushes the
    // quarterback leaves few turns in which he still holds the ball with his zone hidden.
    for (int i = 0; i < games; ++i) {
        const bool redStarts = i % 2 == 0;
        const Style firstDefense = i % 3 != 0 ? Style::Random : Style::Club;
        match::playGame(redStarts ? Style::Club : firstDefense, redStarts ? firstDefense : Style::Club,
                        firstSeed + i, redStarts, o, nullptr);
    }
    return out;
}

// The game with another call in place of the real one, the same in all the defense sees: a
// run by the back (k 8..11), or a pass to the zone.
Global withRun(const Global& g, int k) {
    Global h = g;
    h.runPlay = true;
    h.passPlay = false;
    h.passZone = 0;
    h.qbSet = h.qbOptionsGreyed = false;
    h.manWithBall = offenseMan(g, k);
    if (g.playActive) {
        h.ballCol = g.manCol[h.manWithBall];
        h.ballRow = g.manRow[h.manWithBall];
    }
    return h;
}

Global withPass(const Global& g, int zone) {
    Global h = g;
    h.passZone = zone;
    if (g.passPlay && g.carrierRevealed) return h;  // only the zone is hidden
    h.passPlay = true;
    h.runPlay = false;
    h.qbSet = g.playActive && g.turnNo >= 1;
    h.qbOptionsGreyed = false;
    if (g.playActive) {
        h.manWithBall = offenseQB(g);
        h.ballCol = g.manCol[h.manWithBall];
        h.ballRow = g.manRow[h.manWithBall];
    }
    return h;
}

// Every call consistent with what the defense sees of g: the runs by the backs in the play
// while the kind or the carrier is hidden, the twelve zones while a pass may be on and its
// zone is hidden.
std::vector<std::pair<std::string, Global>> consistentCalls(const Global& g) {
    const Shown shown = shownToDefense(g);
    std::vector<std::pair<std::string, Global>> out;
    const bool runPossible = !shown.kind || !g.passPlay;
    const bool passPossible = !shown.kind || g.passPlay;
    if (runPossible && !shown.carrier) {
        for (int k = 8; k <= 11; ++k)
            if (inPlay(g, offenseMan(g, k))) out.push_back({"run by back " + std::to_string(k), withRun(g, k)});
    } else if (runPossible && !shown.kind && g.manWithBall == offenseQB(g)) {
        out.push_back({"run by the quarterback", withRun(g, 8)});  // he is shown with the ball
    }
    if (passPossible && !shown.zone && (!shown.carrier || g.manWithBall == offenseQB(g)))
        for (int zone = 1; zone <= 12; ++zone)
            out.push_back({"pass to zone " + std::to_string(zone), withPass(g, zone)});
    return out;
}

// The positions of 300 games, found once.
const std::vector<Global>& positions() {
    static const std::vector<Global> found = defensePositions(300, 500);
    return found;
}

class Fairness : public ::testing::Test {};

TEST_F(Fairness, ThePositionsCoverEveryStageOfTheHiddenCall) {
    int lineups = 0, kindHidden = 0, carrierHidden = 0, zoneOnlyHidden = 0;
    for (const Global& g : positions()) {
        const Shown s = shownToDefense(g);
        lineups += g.setDefense;
        kindHidden += g.playActive && !s.kind;
        carrierHidden += g.playActive && s.kind && !s.carrier;
        zoneOnlyHidden += s.kind && s.carrier && !s.zone;
    }
    EXPECT_GE(lineups, 200);
    EXPECT_GE(kindHidden, 200);
    EXPECT_GE(carrierHidden, 20);
    EXPECT_GE(zoneOnlyHidden, 50);
}

// The defense's action (a player of the same own seed each time) is the same for every call
// consistent with what the screen shows, at each strength.
class FairPlayers : public Fairness, public ::testing::WithParamInterface<Style> {};

TEST_P(FairPlayers, TheDefenseActsTheSameForEveryCallTheScreenAllows) {
    const Style style = GetParam();
    int compared = 0, differing = 0;
    std::string first;
    // Club, Pro and the sampler look ahead: every second position for Club, every fourteenth
    // for Pro and the sampler.
    const std::size_t step =
        style == Style::Pro || style == Style::Sampler ? 14 : style == Style::Club ? 2 : 1;
    for (std::size_t i = 0; i < positions().size(); i += step) {
        const Global& g = positions()[i];
        const int side = defenseSide(g);
        const std::uint64_t seed = 1000 + i;
        const Choice real = computer::makePlayer(style, seed)->next(SideView(g, side));
        for (const auto& [call, h] : consistentCalls(g)) {
            const Choice got = computer::makePlayer(style, seed)->next(SideView(h, side));
            ++compared;
            if (got == real) continue;
            if (differing++ == 0)
                first = "position " + std::to_string(i) + " (turn " + std::to_string(g.turnNo) + "), " +
                        call + ": " + got.text() + " <> " + real.text();
        }
    }
    EXPECT_GE(compared, 1000);
    EXPECT_EQ(differing, 0) << differing << " of " << compared
                            << " calls changed the defense's action; first: " << first;
}

INSTANTIATE_TEST_SUITE_P(Strengths, FairPlayers,
                         ::testing::Values(Style::Club, Style::Pro, Style::Greedy, Style::Random,
                                           Style::Sampler),
                         [](const auto& info) { return std::string(computer::styleName(info.param)); });

// A hint for the defending person, drawn whole (the man and the squares of his move), is the
// same for every call the screen allows: the move is played on a copy of the view, never on
// the game.
TEST_F(Fairness, TheDefensesWholeHintIsTheSameForEveryCallTheScreenAllows) {
    int compared = 0, moves = 0;
    for (std::size_t i = 0; i < positions().size() && moves < 6; i += 7) {
        const Global& g = positions()[i];
        if (!g.playActive) continue;
        const computer::WholeHint real = computer::wholeHint(g, 77 + i);
        if (real.path.empty()) continue;
        ++moves;
        // A man's move: the line tells where he goes, square by square.
        const std::pair<int, int> last = real.path.back();
        EXPECT_NE(real.text.find(std::to_string(last.first) + " " + std::to_string(last.second)),
                  std::string::npos)
            << real.text;
        EXPECT_EQ(real.text.rfind("Hint: move ", 0), 0u) << real.text;
        const auto calls = consistentCalls(g);
        // The first and the last of the calls: a run and a pass where both may be on.
        for (std::size_t c : {std::size_t{0}, calls.size() - 1}) {
            if (c >= calls.size()) continue;
            const computer::WholeHint other = computer::wholeHint(calls[c].second, 77 + i);
            EXPECT_EQ(other.text, real.text) << calls[c].first;
            EXPECT_EQ(other.path, real.path) << calls[c].first;
            ++compared;
        }
    }
    EXPECT_GE(moves, 3);
    EXPECT_GE(compared, 6);
}

// All-Pro's defense, before the kind of play is shown, judges a position over every call it
// cannot tell apart: the worth is the same whichever call the game holds, and lies among the
// worths of those calls (a mean of them, not one call's alone).
TEST_F(Fairness, TheWorthOverCallsBeforeTheBannerIsTheSameForEveryCallTheScreenAllows) {
    int positionsSeen = 0, compared = 0, strictlyBetween = 0;
    for (const Global& g : positions()) {
        const Shown shown = shownToDefense(g);
        if (!g.playActive || shown.kind || shown.carrier) continue;
        ++positionsSeen;
        const bool red = defenseSide(g) == 1;
        const double worth = computer::worthOverCalls(g, red);
        double lo = 1e18, hi = -1e18;
        for (const auto& [call, h] : consistentCalls(g)) {
            EXPECT_NEAR(computer::worthOverCalls(h, red), worth, 1e-9) << call;
            const double own = computer::evaluate(h, red);
            lo = std::min(lo, own);
            hi = std::max(hi, own);
            ++compared;
        }
        EXPECT_GE(worth, lo - 1e-9);
        EXPECT_LE(worth, hi + 1e-9);
        strictlyBetween += worth > lo + 1e-6 && worth < hi - 1e-6;
    }
    EXPECT_GE(positionsSeen, 200);
    EXPECT_GE(compared, 2000);
    EXPECT_GE(strictlyBetween, positionsSeen / 2);
}

// The self-play tool's random side decides from the same view: as the defense it neither
// chases a carrier it may not see nor reads the zone.
TEST_F(Fairness, TheSelfPlayRandomSideActsTheSameForEveryCallTheScreenAllows) {
    int compared = 0, differing = 0;
    for (std::size_t i = 0; i < positions().size(); ++i) {
        const Global& g = positions()[i];
        const int side = defenseSide(g);
        auto decide = [&](const Global& game) {
            selfplay::PlayerOptions o;
            o.seed = 3000 + i;
            selfplay::PlayerStats stats;
            selfplay::RandomSide player(o, stats, [](const std::string&) {});
            return player.next(SideView(game, side));
        };
        const Choice real = decide(g);
        for (const auto& [call, h] : consistentCalls(g)) {
            ++compared;
            differing += !(decide(h) == real);
        }
    }
    EXPECT_GE(compared, 1000);
    EXPECT_EQ(differing, 0) << "of " << compared;
}

TEST_F(Fairness, GamesThatDifferOnlyInWhatTheDefenseMayNotSeeGiveItEqualViews) {
    int compared = 0;
    for (const Global& g : positions()) {
        const SideView real(g, defenseSide(g));
        for (const auto& [call, h] : consistentCalls(g)) {
            EXPECT_TRUE(SideView(h, defenseSide(g)) == real) << call << ", play " << g.playNumber
                                                             << ", turn " << g.turnNo;
            EXPECT_EQ(computer::publicKey(SideView(h, defenseSide(g))), computer::publicKey(real));
            ++compared;
        }
        // The view of a game whose call differs in what the defense sees is not the same.
        if (g.playActive && !real.kind()) {
            Global shown = g;
            shown.turnNo = 2;
            EXPECT_FALSE(SideView(shown, defenseSide(g)) == real);
        }
    }
    EXPECT_GE(compared, 1000);
}

TEST_F(Fairness, TheOffenseSeesItsOwnCallAndTheDefenseOnlyWhatIsShown) {
    for (const Global& g : positions()) {
        const int offense = 3 - defenseSide(g);
        const SideView own(g, offense);
        ASSERT_TRUE(own.kind() && own.carrier() && own.zone());
        EXPECT_FALSE(own.callHidden());
        EXPECT_EQ(*own.kind(), g.passPlay ? CallKind::Pass : g.runPlay ? CallKind::Run : CallKind::None);
        EXPECT_EQ(*own.carrier(), g.manWithBall);
        EXPECT_EQ(*own.zone(), g.passZone);
        // Whatever it guesses, the offense's world is the real game.
        EXPECT_TRUE(own.world(computer::CallGuess{CallKind::Run, offenseMan(g, 9), 0}) == g);

        const SideView theirs(g, defenseSide(g));
        const Shown shown = shownToDefense(g);
        EXPECT_TRUE(theirs.callHidden());
        EXPECT_EQ(theirs.kind().has_value(), shown.kind);
        EXPECT_EQ(theirs.carrier().has_value(), shown.carrier);
        EXPECT_EQ(theirs.zone().has_value(), shown.zone);
        if (g.setDefense) {
            EXPECT_FALSE(theirs.kind() || theirs.carrier() || theirs.zone());
        }
        if (theirs.kind()) {
            EXPECT_EQ(*theirs.kind(), *own.kind());
        }
        if (theirs.carrier()) {
            EXPECT_EQ(*theirs.carrier(), g.manWithBall);
        }
        if (theirs.zone()) {
            EXPECT_EQ(*theirs.zone(), g.passZone);
        }
        // A pass's zone stays hidden until "Throw Pass" is pressed.
        if (g.passPlay && !g.pass && !g.ballInAir && !g.passThrown) {
            EXPECT_FALSE(theirs.zone());
        }
        // The defense's world takes the hidden part from its guess alone.
        const computer::CallGuess guess{CallKind::Pass, 0, 11};
        const Global w = theirs.world(guess);
        if (!theirs.zone()) {
            EXPECT_EQ(w.passZone, 11);
        }
    }
}

TEST(FairnessAfterTheThrow, TheZoneIsShownOnceThrowPassIsPressed) {
    const std::vector<Global> positions = defensePositions(40, 9000);
    int checked = 0;
    for (const Global& g : positions) {
        const Shown before = shownToDefense(g);
        if (!(before.kind && before.carrier && g.passPlay)) continue;
        Global thrown = g;
        throwPassButton(thrown);
        const SideView v(thrown, defenseSide(g));
        ASSERT_TRUE(v.zone());
        EXPECT_EQ(*v.zone(), g.passZone);
        EXPECT_FALSE(v.callHidden());
        ++checked;
    }
    EXPECT_GE(checked, 5);
}

// Only the glue that takes the live game (the live bar's computer side) names GLOBAL; the
// view, the players and the look-ahead read the game they are given.
TEST(FairnessByConstruction, TheDecidingCodeNeverReadsTheLiveGame) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(TURFCLASH_SOURCE_DIR) / "src" / "computer";
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("computer.", 0) == 0) continue;  // the live bar's glue
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(std::regex_search(text.str(), std::regex("\\bGLOBAL\\b"))) << name;
        ++files;
    }
    EXPECT_GE(files, 8);
}

}  // namespace
}  // namespace tc
