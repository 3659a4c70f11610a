/*
 * Plays whole games on the headless platform with random choices, and checks that their archives
 * replay to the same states. playGame() runs the program with a RandomPlayer as its source of
 * actions; that answers the windows itself and leaves the football decisions to RandomSide, which
 * works from the view of the side to act. SnapshotLog records the state at the end of plays,
 * soak() compares live and replayed records, and selfPlaySignature() folds the archived files into
 * one hash. Game state and platform are global, so one game runs at a time, and a source must be
 * detached before it goes out of scope.
 */
#include "selfplay.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "display/metrics.h"
#include "program/archive_manager.h"
#include "program/game.h"
#include "program/main.h"
#include "records/draws.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"
#include "records/settings_file.h"
#include "rules/validators.h"
#include "script_source.h"
#include "state/global.h"
#include "state/men.h"

namespace tc::selfplay {

using headless::Action;
using headless::ScriptError;
using headless::ShownWindow;

namespace {

// The SplitMix64 mixing step. Neighbouring seeds such as 7 and 8 come out far apart, so games with
// consecutive seeds do not start their generators in similar states. The unsigned arithmetic is
// meant to wrap.
std::uint64_t splitmix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

Action press(const std::string& label) {
    Action a;
    a.kind = Action::Kind::Press;
    a.text = label;
    return a;
}

// Needs the field's metrics in GLOBAL, since the square is turned into pixels here.
Action click(int col, int row, int button) {
    Action a;
    a.kind = Action::Kind::Click;
    a.x = script::squareCentreX(col);
    a.y = script::squareCentreY(row);
    a.button = button;
    return a;
}

Action typeInto(int n, const std::string& text) {
    Action a;
    a.kind = Action::Kind::Field;
    a.n = n;
    a.text = text;
    return a;
}

bool hasButton(const ShownWindow& w, const std::string& label) {
    return std::find(w.buttons.begin(), w.buttons.end(), label) != w.buttons.end();
}

// Looks for the text within single lines; a phrase broken over two lines is not found.
bool mentions(const ShownWindow& w, const std::string& text) {
    for (const std::string& l : w.lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::string flag(bool b) { return b ? "T" : "F"; }

// A text value as one word.
std::string word(const std::string& s) {
    // Snapshots are split at blanks again, so a blank inside a value would look like a new field:
    // "half back" becomes half_back, and an empty value becomes a dash.
    std::string t = rtrim(s);
    for (char& c : t)
        if (c == ' ') c = '_';
    return t.empty() ? "-" : t;
}

// Column step, then row step: four straight directions, then four diagonals. planMove() lists its
// candidates in this order, so reordering the table changes the game that a seed produces.
const int DIRS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

}  // namespace

// ---- the player ----------------------------------------------------------------------------

RandomPlayer::RandomPlayer(headless::HeadlessPlatform& platform, PlayerOptions options)
    : platform_(platform),
      options_(std::move(options)),
      replayRng_(splitmix(options_.seed ^ 0x1a57a11ULL)),
      side_(options_, stats_, [this](const std::string& line) { platform_.note(line); }) {}

// The default name carries the seed, so games with different seeds do not replace each other's
// archives: seed 7 gives selfplay-7.
std::string RandomPlayer::gameName() const {
    return options_.gameName.empty() ? "selfplay-" + std::to_string(options_.seed)
                                     : options_.gameName;
}

std::optional<Action> RandomPlayer::next() {
    // A game that will not end is a fault of the program or of the player: stop it.
    if (stats_.gameActions > 2 * options_.maxActions + 2000)
        throw ScriptError("self-play: seed " + std::to_string(options_.seed) +
                          ": the game does not end");
    std::optional<Action> a = answer();
    if (a) ++stats_.actions;
    return a;
}

// Windows and bars are told apart first, because a bar's answer may depend on the state of the
// game while a window's depends on its caption, buttons and text.
std::optional<Action> RandomPlayer::answer() {
    const ShownWindow* w = platform_.lastWindow();
    if (!w) throw ScriptError("self-play: nothing is waiting");
    if (!w->isBar) {
        // The instant replay's closing window does not count toward the cap, so a game with
        // instant replays is cut at the same point as the same game without.
        const bool instantReplayOk = mentions(*w, "Replay is Completed") && hasButton(*w, "OK");
        if (!instantReplayOk) ++stats_.gameActions;
        return answerWindow(*w);
    }
    // "Instant Replay" stands in for "Line Up For Next Play" (the bar is not shown again), so
    // it counts as that one answer.
    ++stats_.gameActions;
    if (hasButton(*w, "Line Up For Next Play") && options_.instantReplayChance > 0) {
        // Drawn from a generator of its own, so that taking instant replays does not shift the
        // numbers behind the side's choices.
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(replayRng_);
        if (r < options_.instantReplayChance) {
            ++stats_.instantReplays;
            return press("Instant Replay");
        }
    }
    return answerBar(*w);
}

// Windows with a meaning of their own are matched before the general OK, Exit and RETURN, which
// would otherwise answer some of them wrongly.
Action RandomPlayer::answerWindow(const ShownWindow& w) {
    if (w.caption == " by Quillmark") {
        // The opening window comes up again after the game: the first time starts the game, the
        // second time leaves the program.
        if (!stats_.gameStarted) {
            stats_.gameStarted = true;
            return press("Play a New Game");
        }
        return press("QUIT");
    }
    if (hasButton(w, "Start the Scrimmage")) return press("Start the Scrimmage");
    if (w.caption == " Archive Game ?") {
        if (!options_.save) return press("Exit Without Saving");
        // Saving takes two answers to the same window, first the name and then SAVE. The flag
        // tells them apart and is cleared afterwards.
        if (!nameTyped_) {
            nameTyped_ = true;
            return typeInto(1, gameName());
        }
        nameTyped_ = false;
        stats_.archived = true;
        return press("SAVE");
    }
    if (w.caption == " Same Name") return press("Yes");
    if (hasButton(w, "OK")) return press("OK");
    if (hasButton(w, "Exit")) return press("Exit");
    if (hasButton(w, "RETURN")) return press("RETURN");
    // An unexpected window stops the run, so that no game is carried on by a guessed answer.
    throw ScriptError("self-play has no answer for the window \"" + w.caption + "\"");
}

Action RandomPlayer::answerBar(const ShownWindow& w) {
    const Global& g = GLOBAL;
    // The bars between plays and after the game come first, so a cap that has been reached is
    // acted on at a later bar with an EXIT button.
    if (hasButton(w, "Return to Locker Room")) return press("Return to Locker Room");
    if (hasButton(w, "Line Up For Next Play")) return press("Line Up For Next Play");
    if (stats_.gameActions > options_.maxActions && hasButton(w, "EXIT")) {
        stats_.exitedByCap = true;
        return press("EXIT");
    }
    // 0 means no limit. With maxPlays 3 the game is left at the first such bar of play 4.
    if (options_.maxPlays > 0 && g.playNumber > options_.maxPlays && hasButton(w, "EXIT")) {
        stats_.exitedAtMaxPlays = true;
        return press("EXIT");
    }
    // The side that must act decides from its own view of the game.
    const computer::Choice c = side_.next(computer::viewOfSideToAct(g));
    // RandomSide picks labels from the game state, not from the bar. Checking the label here turns
    // any disagreement between the two into an error at the bar where it arises.
    if (c.press) {
        if (!hasButton(w, c.label))
            throw ScriptError("self-play: no button \"" + c.label + "\" at \"" + w.prompt + "\"");
        return press(c.label);
    }
    return click(c.col, c.row, c.right ? 2 : 1);
}

// ---- the player of a side --------------------------------------------------------------------

namespace {

using computer::Choice;
using computer::clicking;
using computer::pressing;

// The highest-numbered man in the play on a square (the one a right click selects).
int manOn(const Global& g, int col, int row) {
    // 0 means an empty square, as men are numbered from 1. The loop does not stop at the first
    // match, so the highest number wins.
    int found = 0;
    for (int i = 1; i <= MEN; ++i)
        if (inPlay(g, i) && g.manCol[i] == col && g.manRow[i] == row) found = i;
    return found;
}

// A man in the play of the same side as `man` (not himself) stands on the square.
bool teammateOn(const Global& g, int col, int row, int man) {
    for (int i = 1; i <= MEN; ++i)
        if (i != man && inPlay(g, i) && sameSide(i, man) && g.manCol[i] == col && g.manRow[i] == row)
            return true;
    return false;
}

bool interiorLineman(int man) { return positionOf(man) <= 5; }

// The man's side attacks the East goal.
bool attacksEast(const Global& g, int man) {
    // Defenders head for the goal opposite to the one the offense attacks.
    return isOffense(g, man) ? g.offenseEastward : !g.offenseEastward;
}

// A diagonal step counts once here: from 3,4 to 6,5 the distance is 3. Moving there costs columns
// plus rows, so this measures nearness and not the price of a move.
int distance(int c1, int r1, int c2, int r2) {
    return std::max(std::abs(c1 - c2), std::abs(r1 - r2));
}

Choice leftClick(int col, int row) { return clicking(col, row, false); }

}  // namespace

// This generator starts from the mixed seed alone, while those for instant replays and for the
// platform first combine the seed with a constant. One seed thus drives three different streams.
RandomSide::RandomSide(const PlayerOptions& options, PlayerStats& stats,
                       std::function<void(const std::string&)> note)
    : options_(options), stats_(stats), note_(std::move(note)), rng_(splitmix(options.seed)) {}

Choice RandomSide::next(const computer::SideView& view) {
    // What the side sees; of a call hidden from it nothing is assumed.
    const Global g = view.world(computer::CallGuess{});
    // 0 stands for a carrier that this side cannot see, and the methods below test for it.
    const int carrier = view.carrier().value_or(0);
    if (g.playNumber != playSeen_) {
        // Choices that hold for a whole play.
        playSeen_ = g.playNumber;
        // Drawn once per play, so a retreating carrier keeps retreating through its turns.
        retreating_ = chance(options_.retreatChance);
        lineupMovesThisPlay_ = 0;
        callsThisPlay_ = 0;
        // A shift or move planned in the last play must not be carried out in this one.
        plan_ = {};
    }
    // The bar the state shows: the offense's lineup, its call, the defense's lineup, the
    // pass's target, the set quarterback's choice, a turn's moves.
    if (g.setOffense) return lineup(g, true, "Then Click Here to CALL THE PLAY");
    // The order of the tests matters where flags overlap: a pass target still to be chosen comes
    // before the quarterback's options, and an ordinary turn is what remains.
    if (g.offReady) return playCall(g);
    if (g.setDefense) return lineup(g, false, "Click When Done");
    if (g.pass) return passTarget(g);
    if (g.qbSet && g.offenseToMove) return qbChoice(g, carrier);
    return turnMove(g, carrier);
}

Choice RandomSide::lineup(const Global& g, bool offense, const std::string& doneButton) {
    // A shift takes two calls: one right-clicks the man, the next left-clicks his new square. If
    // the man selected is not the planned one, the plan is dropped and a fresh choice is made.
    if (plan_.active && g.selectedMan == plan_.man) {
        plan_.active = false;
        ++stats_.lineupMoves;
        return leftClick(plan_.col, plan_.row);
    }
    plan_.active = false;
    // At most four shifts are begun in a play, which bounds the time spent on a lineup even when
    // the program refuses them.
    if (lineupMovesThisPlay_ < 4 && chance(0.3)) {
        // Ends and backs shift on offense (the quarterback and his linemen stay, so the
        // lineup is always accepted); any defender shifts on defense. Some shifts are
        // refused, which the program answers with a window.
        static const int OFFENSE_MOVERS[] = {6, 7, 9, 10, 11};
        const int man = offense ? offenseMan(g, OFFENSE_MOVERS[below(5)]) : defenseMan(g, 1 + below(11));
        // Up to two columns and three rows away, held inside the field: from column 19 a shift of
        // +2 gives 21, which becomes 20.
        const int col = std::clamp(g.manCol[man] + below(5) - 2, 1, 20);
        const int row = std::clamp(g.manRow[man] + below(7) - 3, 1, 15);
        ++lineupMovesThisPlay_;
        // A right click would select a higher-numbered man on the same square, so the shift is
        // given up and the lineup confirmed.
        if (manOn(g, g.manCol[man], g.manRow[man]) != man) return pressing(doneButton);
        plan_ = {man, col, row, true, false};
        return clicking(g.manCol[man], g.manRow[man], true);
    }
    return pressing(doneButton);
}

Choice RandomSide::playCall(const Global& g) {
    // A refused ball carrier brings the call back: then the quarterback or a pass.
    const bool refusedBefore = callsThisPlay_++ > 0;
    if (!chance(options_.passCallChance)) {
        if (refusedBefore) return pressing("Q");
        // F, H and T are listed twice, so they come up with chance 2/7 each and Q with 1/7.
        static const char* const BACKS[] = {"Q", "F", "H", "T", "F", "H", "T"};
        return pressing(BACKS[below(7)]);
    }
    // Any of the 12 zones; in 7 calls out of 10 it is replaced by one near a receiver.
    int zone = 1 + below(12);
    if (chance(0.7)) {
        // The zone where one of the receivers stands, or the one beyond it.
        static const int RECEIVERS[] = {6, 7, 9, 10, 11};
        const int m = offenseMan(g, RECEIVERS[below(5)]);
        int col = std::clamp(g.manCol[m], 1, 20);
        // Five columns further toward the goal being attacked, held on the field: eastward from
        // column 18 gives 23, which becomes 20.
        if (chance(0.5)) col = std::clamp(col + (g.offenseEastward ? 5 : -5), 1, 20);
        zone = passZoneOf(col, std::clamp(g.manRow[m], 1, 15));
    }
    return pressing(std::to_string(zone));
}

Choice RandomSide::qbChoice(const Global& g, int carrier) {
    // "Throw Pass" and "Scramble" are greyed once part of the turn is used; "Scramble" is
    // gone while a scramble is in force.
    if (!g.qbOptionsGreyed) {
        // One draw covers all outcomes: below 0.45 a pass, from 0.45 to 0.7 a scramble, otherwise
        // a move. While a scramble is in force, its share falls to the moves.
        const double r = uniform();
        if (r < 0.45) return pressing("Throw Pass");
        if (r < 0.7 && !g.scramble) {
            ++stats_.scrambles;
            return pressing("Scramble");
        }
    }
    return turnMove(g, carrier);
}

// Picks a square at random, weighted by the men near it, from those that the called zone permits.
Choice RandomSide::passTarget(const Global& g) {
    struct Target {
        int col, row;
        double weight;
    };
    std::vector<Target> targets;
    double total = 0;
    for (int col = 1; col <= 20; ++col) {
        for (int row = 1; row <= 15; ++row) {
            if (!g.anyZonePass && passZoneOf(col, row) != g.passZone) continue;
            const int on = manOn(g, col, row);
            // Squares occupied by the offense's own men who are not receivers are left out as
            // targets.
            if (on != 0 && isOffense(g, on) && (positionOf(on) <= 5 || positionOf(on) == 8)) continue;
            // The base weight keeps squares far from everyone possible, though unlikely.
            double w = 0.2;
            // Near a receiver a catch can be made, near a defender an interception.
            for (int m = 1; m <= MEN; ++m) {
                if (!inPlay(g, m) || m == offenseQB(g) || (isOffense(g, m) && positionOf(m) <= 5))
                    continue;
                const int d = distance(col, row, g.manCol[m], g.manRow[m]);
                // The nearer the man, the larger the share: a receiver 2 squares away adds 4, a
                // defender at that distance 2, and beyond 5 squares nobody adds anything.
                if (d <= 5) w += (isOffense(g, m) ? 1.0 : 0.5) * (6 - d);
            }
            targets.push_back({col, row, w});
            total += w;
        }
    }
    ++stats_.passesThrown;
    // With no square to choose from, a fixed one is clicked, so the bar still gets an answer.
    if (targets.empty()) return leftClick(10, 8);
    double r = uniform() * total;
    // Walks the list until the draw is used up. With weights 1 and 3 and a draw of 0.5, r starts
    // at 2, falls to 1 and then to -2, so the second target is taken.
    for (const Target& t : targets) {
        r -= t.weight;
        if (r <= 0) return leftClick(t.col, t.row);
    }
    // Reached when rounding leaves r just above zero after the last target.
    return leftClick(targets.back().col, targets.back().row);
}

Choice RandomSide::turnMove(const Global& g, int carrier) {
    // The second half of a move: the man was right-clicked in the call before. The plan holds only
    // if that selection took effect and he is still in the play.
    if (plan_.active && g.selectedMan == plan_.man && inPlay(g, plan_.man)) return makeMove(g, carrier);
    plan_.active = false;
    if (planMove(g, carrier)) {
        // A man still selected goes on with another segment without a new selection.
        if (g.selectedMan == plan_.man) return makeMove(g, carrier);
        // Selects the man; the plan stays active and the next call moves him.
        return clicking(g.manCol[plan_.man], g.manRow[plan_.man], true);
    }
    // No man can use the squares left: the quarterback may still throw, else the game is
    // left (the side cannot end its turn).
    if (g.qbSet && g.offenseToMove && !g.qbOptionsGreyed) return pressing("Throw Pass");
    // Recorded so that a game left for want of a move can be told from one cut off by a cap.
    stats_.exitedStuck = true;
    return pressing("EXIT");
}

// Carries out the plan and counts what kind of contact it attempts. The counts are taken before
// the program answers, so they tell of attempts, not of results.
Choice RandomSide::makeMove(const Global& g, int carrier) {
    plan_.active = false;
    ++stats_.moves;
    // A crooked move is refused, so it is not counted as a tackle or a block.
    if (plan_.crooked) {
        ++stats_.crookedMoves;
    } else {
        const int on = manOn(g, plan_.col, plan_.row);
        // Opponents who meet at the ball in flight are contesting the pass, which counts as
        // neither a tackle nor a block.
        const bool atFlyingBall = g.ballInAir && plan_.col == g.ballCol && plan_.row == g.ballRow;
        if (on != 0 && !sameSide(on, plan_.man) && !atFlyingBall) {
            // Onto the carrier as this side sees him: a tackle attempt.
            if (on == carrier || plan_.man == carrier) {
                ++stats_.tackleAttempts;
            } else {
                ++stats_.blockAttempts;
                // Block power already on this opponent means that a teammate has blocked him
                // before, so this is the second block.
                if (g.blockPower[on] > 0) {
                    ++stats_.doubleTeams;
                    note_("selfplay double-team on man " + std::to_string(on));
                }
            }
        }
    }
    return leftClick(plan_.col, plan_.row);
}

// Lists the moves open to the side that must act, gives each a weight and draws one into plan_.
// False means that nobody can move, and plan_ is then left as it was.
bool RandomSide::planMove(const Global& g, int carrier) {
    const int remaining = g.squaresRemaining;
    if (remaining <= 0) return false;
    const bool red = g.redToMove;
    const int qb = offenseQB(g);
    const bool chasingBall = g.ballInAir || g.looseBall;
    int targetCol = 0, targetRow = 0;
    bool target = false;
    // A ball in flight or on the ground draws the men before the carrier does. With neither a ball
    // to chase nor a known carrier there is no target, and the weights stay near their base.
    if (chasingBall) {
        targetCol = g.ballCol, targetRow = g.ballRow, target = true;
    } else if (carrier != 0) {
        targetCol = g.manCol[carrier], targetRow = g.manRow[carrier], target = true;
    }

    struct Move {
        int man, col, row;
        double weight;
    };
    std::vector<Move> moves;
    double total = 0;
    // A second look, when the first finds nothing, lets any man step beside the field.
    for (bool besideAllowed : {false, true}) {
        // The second pass runs only if the first found no move at all.
        if (!moves.empty()) break;
        // Men 1 to 11 are red and 12 to 22 yellow.
        for (int m = red ? 1 : 12; m <= (red ? 11 : 22); ++m) {
            if (!inPlay(g, m)) continue;
            if (g.qbSet && m == qb) continue;  // the set quarterback throws or scrambles
            if (manOn(g, g.manCol[m], g.manRow[m]) != m) continue;  // a right click would pick another
            const int left = speedOf(g, m) - g.squaresMoved[m];
            const bool scrambler = g.scramble && m == qb;
            // A scrambling quarterback is bounded by his own limit rather than by the squares the
            // side has left. With speed 6, 2 squares moved and a limit of 5 he may go min(4, 3) =
            // 3.
            const int budget = scrambler ? std::min(left, g.scrambleLimit - g.squaresMoved[m])
                                         : std::min(left, remaining);
            if (budget <= 0) continue;
            const int c0 = g.manCol[m], r0 = g.manRow[m];
            const int ahead = attacksEast(g, m) ? 1 : -1;
            for (const auto& dir : DIRS) {
                if (interiorLineman(m) && dir[0] == -ahead) continue;  // linemen never give ground
                // A segment costs its columns plus its rows: a diagonal step costs two.
                const int stepCost = std::abs(dir[0]) + std::abs(dir[1]);
                // A budget of 5 allows 5 squares in a straight line but 2 on a diagonal, as a
                // third would bring the cost to 6.
                for (int len = 1; len * stepCost <= budget; ++len) {
                    const int c = c0 + dir[0] * len, r = r0 + dir[1] * len;
                    // Leaving the loop is enough, since longer segments in the same direction lie
                    // outside too. Columns 0 and 21 pass here and are judged by the next test.
                    if (r < 1 || r > 15 || c < 0 || c > 21) break;
                    // Beside the field only the carrier goes, and only to score (or anyone, when
                    // nothing else is left to do).
                    if ((c == 0 || c == 21) && !(m == carrier && dir[0] == ahead) && !besideAllowed)
                        break;
                    // On a pass play the quarterback may step up to the scrimmage column but not
                    // beyond it.
                    if (g.passPlay && m == qb &&
                        (g.offenseEastward ? c > g.scrimCol : c < g.scrimCol))
                        break;
                    // Teammates may neither share a square nor be passed, so the segment ends
                    // before them. A man found on the square below is therefore an opponent.
                    if (teammateOn(g, c, r, m)) break;
                    const int on = manOn(g, c, r);
                    const bool atBall = c == g.ballCol && r == g.ballRow;
                    if (on != 0 && g.ballInAir && !atBall)
                        break;  // no contact while the ball flies
                    // An interior lineman of the offense does not go for a ball in flight. Just
                    // this square is skipped; he may still run past it if nobody stands there.
                    if (!(g.ballInAir && atBall && isOffense(g, m) && interiorLineman(m))) {
                        double w = 1.0;
                        if (target && m != carrier) {
                            const int gain = distance(c0, r0, targetCol, targetRow) -
                                             distance(c, r, targetCol, targetRow);
                            // Rewards squares gained on the target. A defender who closes from 6
                            // squares to 2 gets 1 + 3 * 4 = 13; a move away gains nothing and
                            // keeps the base weight. The offense's other men are drawn only weakly
                            // toward their own carrier.
                            w += (isOffense(g, m) && carrier != 0 && !chasingBall ? 0.5 : 3.0) *
                                 std::max(0, gain);
                        }
                        if (m == carrier) {
                            // Positive toward the goal his side attacks, whichever way that lies.
                            const int forward = (c - c0) * ahead;
                            w += retreating_ ? 3.0 * std::max(0, -forward)
                                             : options_.carrierDash * std::max(0, forward);
                        }
                        if (on != 0) {
                            // Contact adds to the weight, except when the carrier himself runs
                            // into an opponent: there the weight is replaced, so the ground he
                            // would gain does not count.
                            if (on == carrier)
                                w += 20;  // tackle
                            else if (m == carrier)
                                w = options_.carrierToLine ? 30 : 0.3;  // he runs into a tackler
                            else
                                w += g.blockPower[on] > 0 ? 4 : 0.5;  // double team, block
                        }
                        // Reaching a ball in flight or on the ground outweighs nearly everything
                        // else.
                        if (chasingBall && atBall) w += 25;
                        moves.push_back({m, c, r, w});
                        total += w;
                    }
                    if (on != 0) break;  // nobody passes over a man
                }
            }
        }
        if (options_.carrierToLine && carrier != 0) {
            // The carrier's only moves are those toward the line that stop short of crossing it,
            // and a step into a tackler, unless nobody else can move.
            const int line = g.scrimCol;
            const int from = std::abs(g.manCol[carrier] - line);
            std::vector<Move> kept;
            double keptTotal = 0;
            for (const Move& mv : moves) {
                const bool contact = manOn(g, mv.col, mv.row) != 0;
                // Nearer to the line and on the same side of it. With the line at 10 and the
                // carrier at 7, column 9 passes (-1 * -3 is positive) while column 11 fails (1 *
                // -3 is negative). A carrier already on the line has no such step.
                const bool stepUp = std::abs(mv.col - line) < from &&
                                    (mv.col - line) * (g.manCol[carrier] - line) >= 0 && !contact;
                const bool intoTackler =
                    contact && distance(mv.col, mv.row, g.manCol[carrier], g.manRow[carrier]) == 1;
                if (mv.man != carrier || stepUp || intoTackler) {
                    kept.push_back(mv);
                    keptTotal += mv.weight;
                }
            }
            bool others = false;
            for (const Move& mv : kept) others = others || mv.man != carrier;
            // If only the carrier could move, the full list stays, so the side is not left without
            // a move.
            if (others) {
                moves.swap(kept);
                // The total has to belong to the list that is drawn from, or the draw below would
                // favour its last entry.
                total = keptTotal;
            }
        }
    }
    if (moves.empty()) return false;

    if (chance(options_.crookedMoveChance)) {
        // A knight's move: not one straight segment, so it is refused.
        const Move& base = moves[below(static_cast<int>(moves.size()))];
        const int m = base.man;
        const int c = g.manCol[m] + (chance(0.5) ? 1 : -1);
        const int r = g.manRow[m] + (chance(0.5) ? 2 : -2);
        // Off the field or onto another man, the attempt is dropped and an ordinary move is drawn
        // instead.
        if (c >= 1 && c <= 20 && r >= 1 && r <= 15 && manOn(g, c, r) == 0) {
            plan_ = {m, c, r, true, true};
            return true;
        }
    }

    double r = uniform() * total;
    // The last move is the fallback for a remainder that rounding leaves above zero.
    const Move* chosen = &moves.back();
    for (const Move& mv : moves) {
        r -= mv.weight;
        if (r <= 0) {
            chosen = &mv;
            break;
        }
    }
    plan_ = {chosen->man, chosen->col, chosen->row, true, false};
    return true;
}

// ---- watching archived games -------------------------------------------------------------

ArchiveReplayer::ArchiveReplayer(headless::HeadlessPlatform& platform, std::string name,
                                 int firstPlay)
    : platform_(platform), name_(std::move(name)), firstPlay_(firstPlay) {}

// Leads the program from its opening window through the archive list and the replay options to the
// end of the replay. The flags record which step is done, as the same window can come up more than
// once.
std::optional<Action> ArchiveReplayer::next() {
    const ShownWindow* w = platform_.lastWindow();
    if (!w) throw ScriptError("archive replay: nothing is waiting");
    if (w->caption == " by Quillmark") {
        if (started_) return press("QUIT");
        started_ = true;
        return press("Archived Games");
    }
    if (w->caption == " Select Game from Archive List") {
        // Once the replay was chosen, the list again means the game was refused.
        if (replayChosen_) return press("Exit");
        // The list takes two answers: the row first, then the Replay button.
        if (!selected_) {
            const std::vector<std::string> games = listArchivedGames();
            const auto it = std::find(games.begin(), games.end(), name_);
            if (it == games.end()) throw ScriptError("archive replay: no archived game " + name_);
            selected_ = true;
            Action a;
            a.kind = Action::Kind::Select;
            // Rows count from 1. The row is right as long as the window lists the games in the
            // order of listArchivedGames().
            a.n = static_cast<int>(it - games.begin()) + 1;
            return a;
        }
        replayChosen_ = true;
        return press("Replay");
    }
    if (w->caption == "Replay Options") {
        if (!typed_) {
            typed_ = true;
            return typeInto(1, std::to_string(firstPlay_));
        }
        return press("REPLAY");
    }
    if (mentions(*w, "Continue On To Play")) {
        ++continues_;
        return press("OK");
    }
    if (mentions(*w, "Replay is Completed")) {
        completed_ = true;
        // The closing window may offer Exit, OK or both; Exit is preferred.
        return press(hasButton(*w, "Exit") ? "Exit" : "OK");
    }
    if (hasButton(*w, "OK")) return press("OK");
    throw ScriptError(
        "archive replay has no answer for "
        " + (w->isBar ? w->prompt : w->caption) + "
        "");
}

bool replayArchivedGame(headless::HeadlessPlatform& platform, const std::string& name,
                        int firstShown, int lastShown) {
    // GAME() is entered directly, without MAIN(), so the screen size, settings and metrics are set
    // up here. The reset comes first because it would undo the rest.
    resetGlobal();
    setPlatform(&platform);
    Global& g = GLOBAL;
    COLORS();
    g.screenWidth = platform.screenWidth();
    g.screenHeight = platform.screenHeight();
    loadSettings();
    computeMetrics();
    // The range typed into the Replay Options window must lie inside the game: the one asked
    // for is set after it.
    ArchiveReplayer answers(platform, name, 1);
    platform.setSource(&answers);
    bool ready = false;
    try {
        ready = prepareReplay(name);
        if (ready) {
            // Set after prepareReplay(), whose options window stores the range typed there. A
            // range beyond the game's last play makes the replay run without showing any.
            g.firstReplayPlay = firstShown;
            g.lastReplayPlay = lastShown;
            GAME();
        }
    } catch (...) {
        // The source lives on this stack frame, so the platform must let go of it on the error
        // path as well.
        platform.setSource(nullptr);
        throw;
    }
    platform.setSource(nullptr);
    return ready;
}

void seedPlatform(headless::HeadlessPlatform& platform, std::uint64_t seed) {
    // Combined with a constant, so that the game's dice and the player's choices do not follow the
    // same sequence although both come from one seed.
    platform.seed(splitmix(seed ^ 0xd1ce5eedULL));
}

// ---- snapshots -------------------------------------------------------------------------------

std::string snapshotGame(const Global& g) {
    // Writes the state as name=value fields separated by single blanks, which firstDifference()
    // relies on to walk two snapshots in step. Values must not contain blanks.
    std::ostringstream s;
    for (int i = 1; i <= MEN; ++i) {
        s << "man" << i << '=' << g.manCol[i] << ',' << g.manRow[i] << ','
          << (g.onFieldPending[i] ? "in" : "out") << ',' << g.squaresMoved[i] << ','
          << g.blockPower[i] << ' ';
    }
    auto put = [&s](const char* name, const auto& v) { s << name << '=' << v << ' '; };
    // Flags go through their own helper because a stream would print them as 1 and 0.
    auto putFlag = [&s](const char* name, bool v) { s << name << '=' << flag(v) << ' '; };
    putFlag("redOnOffense", g.redOnOffense);
    putFlag("redStartsOnOffense", g.redStartsOnOffense);
    putFlag("redDefendsWest", g.redDefendsWest);
    putFlag("offenseEastward", g.offenseEastward);
    put("scrimLine", g.scrimLine);
    put("firstDownLine", g.firstDownLine);
    put("ballSpot", g.ballSpot);
    put("down", g.down);
    put("scrimCol", g.scrimCol);
    put("offenseIndexBase", g.offenseIndexBase);
    put("playNumber", g.playNumber);
    put("ballCol", g.ballCol);
    put("ballRow", g.ballRow);
    put("manWithBall", g.manWithBall);
    put("selectedMan", g.selectedMan);
    putFlag("setOffense", g.setOffense);
    putFlag("offReady", g.offReady);
    putFlag("playCalled", g.playCalled);
    putFlag("setDefense", g.setDefense);
    putFlag("defReady", g.defReady);
    putFlag("playActive", g.playActive);
    putFlag("playOver", g.playOver);
    putFlag("runPlay", g.runPlay);
    putFlag("passPlay", g.passPlay);
    put("passZone", g.passZone);
    putFlag("pass", g.pass);
    putFlag("scramble", g.scramble);
    put("scrambleLimit", g.scrambleLimit);
    putFlag("scrambleSpent", g.scrambleSpent);
    put("scrambleResult", word(g.scrambleResult));
    putFlag("qbSet", g.qbSet);
    putFlag("qbOptionsGreyed", g.qbOptionsGreyed);
    putFlag("anyZonePass", g.anyZonePass);
    putFlag("ballInAir", g.ballInAir);
    putFlag("carrierRevealed", g.carrierRevealed);
    putFlag("passThrown", g.passThrown);
    put("throwTurn", g.throwTurn);
    put("redManAtBall", g.redManAtBall);
    put("yellowManAtBall", g.yellowManAtBall);
    put("turnNo", g.turnNo);
    putFlag("offenseToMove", g.offenseToMove);
    putFlag("redToMove", g.redToMove);
    put("allotment", g.allotment);
    put("squaresRemaining", g.squaresRemaining);
    put("minSquares", g.minSquares);
    put("maxSquares", g.maxSquares);
    putFlag("completionEvent", g.completionEvent);
    putFlag("interceptionEvent", g.interceptionEvent);
    putFlag("incompletePass", g.incompletePass);
    putFlag("turnover", g.turnover);
    putFlag("passCompleted", g.passCompleted);
    putFlag("passIntercepted", g.passIntercepted);
    putFlag("gameOver", g.gameOver);
    putFlag("redWon", g.redWon);
    put("scoreType", word(g.scoreType));
    putFlag("looseBall", g.looseBall);
    put("fumbler", g.fumbler);
    put("tackleCode", word(g.tackleCode));
    put("tackleIndex", g.tackleIndex);
    putFlag("tackleMade", g.tackleMade);
    putFlag("missedTackle", g.missedTackle);
    putFlag("fumbled", g.fumbled);
    putFlag("blockMade", g.blockMade);
    putFlag("halfBlocked", g.halfBlocked);
    std::string out = s.str();
    // Drops the blank that follows the last field.
    if (!out.empty()) out.pop_back();
    return out;
}

// Returns an empty string when the snapshots match, otherwise a note on the first field that
// differs: down=2 against down=3 gives "down: 2 <> 3".
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string wa, wb;
    for (;;) {
        // Both sides are read before either is tested, which keeps the two streams at the same
        // field.
        const bool ha = static_cast<bool>(sa >> wa);
        const bool hb = static_cast<bool>(sb >> wb);
        if (!ha && !hb) return {};
        if (!ha || !hb) return ha ? "extra field " + wa : "missing field " + wb;
        if (wa == wb) continue;
        const std::size_t ea = wa.find('='), eb = wb.find('=');
        const std::string na = wa.substr(0, ea), nb = wb.substr(0, eb);
        // Different names at the same place mean that one snapshot has a field the other lacks, so
        // comparing values would mislead.
        if (na != nb) return "field " + na + " <> field " + nb;
        return na + ": " + wa.substr(ea + 1) + " <> " + wb.substr(eb + 1);
    }
}

SnapshotLog::SnapshotLog() {
    // The hook is global and holds this object's address: the log must stay where it is, and a
    // second log made meanwhile takes the hook over.
    endOfPlayObserver = [this] {
        all.push_back({GLOBAL.replayMode, GLOBAL.playNumber, snapshotGame()});
    };
}

SnapshotLog::~SnapshotLog() { endOfPlayObserver = nullptr; }

// Keeps the order in which the plays ended, which soak() needs to pair live plays with replayed
// ones by position.
std::vector<Snapshot> SnapshotLog::live() const {
    std::vector<Snapshot> out;
    for (const Snapshot& s : all)
        if (!s.replay) out.push_back(s);
    return out;
}

std::vector<Snapshot> SnapshotLog::replayed() const {
    std::vector<Snapshot> out;
    for (const Snapshot& s : all)
        if (s.replay) out.push_back(s);
    return out;
}

// ---- whole games -----------------------------------------------------------------------------

GameRun playGame(headless::HeadlessPlatform& platform, const PlayerOptions& options) {
    // Everything left over from an earlier game is cleared and the seeds are set before MAIN()
    // starts, so that a seed gives the same game whatever ran before it.
    resetGlobal();
    resetRandomSeeding();
    seedPlatform(platform, options.seed);
    RandomPlayer player(platform, options);
    platform.setSource(&player);
    setPlatform(&platform);
    GameRun run;
    try {
        MAIN();
        run.quit = true;
    } catch (const headless::ScriptEnded& e) {
        // The player had no further action. quit is not set here, which soak() reports as a game
        // that did not end.
        run.waitingAt = e.waitingAt;
    } catch (...) {
        // The player is a local object, so the platform must not keep pointing at it once the
        // exception leaves.
        platform.setSource(nullptr);
        throw;
    }
    platform.setSource(nullptr);
    run.stats = player.stats();
    run.name = player.gameName();
    return run;
}

// 64-bit FNV-1a. Passing an earlier result as the start value continues it, so hashing two pieces
// in turn equals hashing them joined. Bytes are read as unsigned, which gives the same result
// where char is signed.
std::uint64_t fnv1a(const std::string& bytes, std::uint64_t hash) {
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

std::string readWholeFile(const std::string& path) {
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

namespace {

// The file as the signature hashes it: the state-hash lines of the game record and their
// marker in the draw log are left out. They follow from the game played, so a signature stays
// comparable with one taken before games recorded them.
std::string signedContent(const std::string& file) {
    std::string out;
    out.reserve(file.size());
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        // The newline belongs to its line; a last line without one runs to the end of the file.
        end = end == std::string::npos ? file.size() : end + 1;
        const std::string_view line(file.data() + start, end - start);
        if (!(line.rfind(STATE_HASH_LABEL, 0) == 0 || line == "state_hash\n"))
            out.append(line);
        start = end;
    }
    return out;
}

}  // namespace

// Plays the games in turn and chains their archives into one value, so the result depends on the
// number of games, on their seeds and on their order.
std::uint64_t selfPlaySignature(int games, std::uint64_t seed,
                                const std::function<void(std::uint64_t, int)>& progress,
                                SelfPlayTally* tally) {
    ScratchDir dir;
    std::uint64_t hash = fnv1a("turfclash self-play");
    for (int i = 0; i < games; ++i) {
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        if (tally) {
            platform.sink = [tally](const std::string& line) {
                // The tally is read off the banner lines that the platform reports; other lines
                // are of no interest here.
                if (line.rfind("banner ", 0) != 0) return;
                if (line.find("cannot move: turn passes") != std::string::npos) ++tally->turnsPassed;
                if (line.find("No Side Can Move") != std::string::npos) ++tally->deadBallsNoMoves;
            };
        }
        PlayerOptions options;
        // Ten games from seed 5 use seeds 5 to 14.
        options.seed = seed + static_cast<std::uint64_t>(i);
        const GameRun run = playGame(platform, options);
        if (tally) {
            ++tally->games;
            tally->exitedStuck += run.stats.exitedStuck;
            tally->exitedByCap += run.stats.exitedByCap;
        }
        for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"}) {
            // The suffix is hashed ahead of the content, so text that moves from one file to
            // another changes the signature.
            hash = fnv1a(suffix, hash);
            hash = fnv1a(signedContent(readWholeFile(archivedPath(run.name, suffix))), hash);
        }
        // playNumber still belongs to the finished game; GLOBAL is reset when the next one starts.
        if (progress) progress(options.seed, GLOBAL.playNumber);
    }
    return hash;
}

// Plays each game once live and once from its archive, then compares the two sets of snapshots. A
// game gives at most one report, the first difference found.
SoakResult soak(int games, std::uint64_t seed,
                const std::function<void(std::uint64_t, const std::string&)>& problem) {
    ScratchDir dir;
    SoakResult result;
    for (int i = 0; i < games; ++i) {
        PlayerOptions options;
        options.seed = seed + static_cast<std::uint64_t>(i);
        options.gameName = "soak";  // each game replaces the last: the folder stays small
        std::vector<Snapshot> live;
        std::string name;
        {
            // The block ends the live log and its platform before the replay makes its own. The
            // log's destructor clears the global hook, so it must run before the second log sets
            // it.
            headless::HeadlessPlatform platform;
            platform.keepTranscript = false;
            platform.canvas().recording = false;
            SnapshotLog log;
            const GameRun run = playGame(platform, options);
            live = log.live();
            name = run.name;
            if (!run.quit) {
                ++result.mismatches;
                if (problem) problem(options.seed, "the game did not end: waiting at " + run.waitingAt);
                // A game that did not end is not replayed, nor counted among the games.
                continue;
            }
        }
        ++result.games;
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        std::string told;
        platform.sink = [&told](const std::string& l) {
            // Keeps the first window that tells of a broken replay, since later ones may be mere
            // consequences. The replay itself answers such windows with OK and returns normally.
            for (const char* caption : {"window \" Replay Out Of Step\"", "window \" Replay Stopped\"",
                                        "window \" Damaged Game\"", "window \" Problem Opening File\""})
                if (told.empty() && l.rfind(caption, 0) == 0) told = l;
        };
        SnapshotLog log;
        std::string what;
        try {
            // No play shown: the replay runs at full speed and asks nothing on the way.
            if (!replayArchivedGame(platform, name, 100000, 100000) && !live.empty() &&
                live.back().playNumber > 1)
                what = "the archived game could not be prepared for its replay";
        } catch (const std::exception& e) {
            // An exception counts as this game's problem, so the soak goes on with the next seed.
            what = std::string("the replay stopped: ") + e.what();
        }
        const std::vector<Snapshot> replayed = log.replayed();
        if (what.empty() && !told.empty()) what = told;
        // Must come before the loop: once it passes, the replay has no more snapshots than the
        // live game, so live[k] stays in range.
        if (what.empty() && replayed.size() > live.size())
            what = std::to_string(replayed.size()) + " snapshots in the replay, " +
                   std::to_string(live.size()) + " live";
        for (std::size_t k = 0; what.empty() && k < replayed.size(); ++k) {
            if (live[k].playNumber != replayed[k].playNumber)
                what = "snapshot " + std::to_string(k + 1) + ": play " +
                       std::to_string(live[k].playNumber) + " live, " +
                       std::to_string(replayed[k].playNumber) + " in the replay";
            else if (live[k].text != replayed[k].text)
                what = "play " + std::to_string(live[k].playNumber) + ": " +
                       firstDifference(live[k].text, replayed[k].text);
        }
        // A game left during its first play has nothing to replay; any other replays to the end.
        if (what.empty() && replayed.size() < live.size() && !(replayed.empty() && live.size() == 1))
            what = std::to_string(live.size()) + " snapshots live, " +
                   std::to_string(replayed.size()) + " in the replay";
        // Plays are counted even when the comparison failed.
        result.plays += static_cast<int>(replayed.size());
        if (!what.empty()) {
            ++result.mismatches;
            if (problem) problem(options.seed, what);
        }
    }
    return result;
}

// Changes the whole process: disk syncing is off and the working directory is the new one until
// the destructor runs. Paths relative to the old directory do not work meanwhile.
ScratchDir::ScratchDir(const std::string& prefix) {
    namespace fs = std::filesystem;
    // Scratch games are thrown away: no need to wait for the disk.
    syncWas_ = diskSync();
    setDiskSync(false);
    old_ = fs::current_path().string();
    std::random_device rd;
    for (int attempt = 0;; ++attempt) {
        fs::path p = fs::temp_directory_path() /
                     (prefix + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::error_code ec;
        // False without an error means that the name is already taken, so another random one is
        // tried; the loop gives up after just over a hundred failures.
        if (fs::create_directory(p, ec)) {
            dir_ = p.string();
            break;
        }
        if (attempt > 100)
            throw std::runtime_error("cannot make a scratch directory: " + ec.message());
    }
    fs::current_path(dir_);
}

ScratchDir::~ScratchDir() {
    setDiskSync(syncWas_);
    std::error_code ec;
    // The process leaves the directory before it is deleted, since some systems refuse to remove
    // the current one. The error_code forms keep a failure from throwing out of a destructor.
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace tc::selfplay
