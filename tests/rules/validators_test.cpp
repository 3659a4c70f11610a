// The rule checks of selecting, placing, moving and passing: the verdict, and in live play the
// windows shown (caption, lines, text size) with the sound "illegal"; in a replay the same
// verdict with nothing shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "program/game_rules.h"
#include "rules/validators.h"
#include "state/global.h"
#include "state/men.h"
#include "support/test_support.h"

namespace tc {
namespace {

// The headless platform, noting each window's caption, text lines and arial text size.
class WindowSpy : public headless::HeadlessPlatform {
public:
    // One record per modal window. The text lines keep the order of the window's items, and size
    // stays 0.0 when the window has no arial font item.
    struct Shown {
        std::string caption;
        std::vector<std::string> lines;
        double size = 0.0;
    };
    // Windows in the order they were shown. Tests compare this order too, since one validator call
    // may refuse for several reasons.
    std::vector<Shown> shown;

    // Flattens the window into a Shown record, then passes it on to the headless base, so the spy
    // only adds the note and the base's own modal handling still runs.
    void showModal(const Window& w) override {
        Shown s;
        s.caption = w.caption;
        bool sized = false;
        for (const Item& it : w.items) {
            // Only the first arial item counts as the text size. Later arial items and other fonts
            // fall through both branches and leave the record unchanged.
            if (it.kind == Item::Kind::Font && it.text == "arial" && !sized) {
                s.size = it.size;
                sized = true;
            } else if (it.kind == Item::Kind::Text) {
                s.lines.push_back(it.text);
            }
        }
        shown.push_back(s);
        HeadlessPlatform::showModal(w);
    }

    // Counts only "illegal", so other sounds in the base's list do not disturb the number. Tests
    // expect it to equal the number of windows.
    int illegalSounds() const {
        int n = 0;
        for (const auto& s : sounds) n += s == "illegal";
        return n;
    }
};

class RulesTest : public ::testing::Test {
protected:
    // freshGame comes first because it yields the platform that the spy then replaces. Modal
    // windows raised by a validator go to whatever setPlatform last installed, so the spy must be
    // in place before a rule is called.
    void SetUp() override {
        base_ = &test::freshGame();
        spy_ = std::make_unique<WindowSpy>();
        spy_->setAutoOk(true);
        setPlatform(spy_.get());
        clearField();
    }
    // Hands the platform back while the spy is still alive. The fixture, and spy_ with it, is
    // destroyed only after TearDown, so the installed pointer does not outlive its object.
    void TearDown() override { setPlatform(base_); }

    // Nobody on the field; each case puts the men it needs.
    static void clearField() {
        // Men are numbered from 1 to MEN inclusive. Both presence flags are cleared along with the
        // coordinates: -50 matches no square used in these tests, and zeroed squaresMoved keeps
        // one case's distance out of the next.
        for (int j = 1; j <= MEN; ++j) {
            GLOBAL.onField[j] = GLOBAL.onFieldPending[j] = false;
            GLOBAL.manCol[j] = GLOBAL.manRow[j] = -50;
            GLOBAL.squaresMoved[j] = 0;
        }
    }
    static void put(int man, int col, int row) { test::placeMan(man, col, row); }
    // Clears both presence flags but leaves manCol and manRow as they were. The man's coordinates
    // still match his old square, so a rule that looked at positions alone would still find him
    // there.
    static void remove(int man) { GLOBAL.onField[man] = GLOBAL.onFieldPending[man] = false; }

    // The offense attacks East from scrimLine Y (RED has the ball unless told otherwise).
    static void eastward(int Y, bool redOffense = true) { test::attackEast(Y, redOffense); }
    // The offense attacks West (YELLOW has the ball unless told otherwise).
    static void westward(int Y, bool redOffense = false) { test::attackWest(Y, redOffense); }

    // Collects the captions in showing order, so a single comparison checks the number, order and
    // kind of the refusals.
    std::vector<std::string> captions() const {
        std::vector<std::string> c;
        for (const auto& s : spy_->shown) c.push_back(s.caption);
        return c;
    }
    // A window without text contributes an empty string rather than being skipped, so the list
    // always has as many entries as there were windows.
    std::vector<std::string> firstLines() const {
        std::vector<std::string> c;
        for (const auto& s : spy_->shown) c.push_back(s.lines.empty() ? "" : s.lines.front());
        return c;
    }
    // Called after a case is set up and just before the validator runs. One fixture serves a whole
    // table of cases, so without this the windows and sounds of earlier cases would be counted
    // again.
    void forgetWindows() {
        spy_->shown.clear();
        spy_->sounds.clear();
    }

    // Not owned: it points at the platform returned by freshGame and is kept so that TearDown can
    // restore it.
    headless::HeadlessPlatform* base_ = nullptr;
    // Owns the spy, while setPlatform gets only the raw pointer.
    std::unique_ptr<WindowSpy> spy_;
};

// ---------------------------------------------------------------------------------------------
// Selection

struct SelectionCase {
    const char* name;
    bool redOffense;
    // Sets the flags of the game phase. It runs after resetGlobal and eastward, so it only has to
    // name the flags that differ from that state.
    std::function<void()> phase;
    // RED's men carry their index within the team and YELLOW's carry that index plus 11. So 8 and
    // 19 are the two quarterbacks, and 14 is YELLOW's counterpart of 3.
    int man;
    std::vector<std::string> refusals;  // first line of each window, in order
};

// Runs each case first in live play and then as a replay. The verdict must be the same in both,
// but the refusal texts, sounds, caption and size are compared only live, because a replay must
// stay silent.
TEST_F(RulesTest, SelectionByPhase) {
    auto offenseLinesUp = [] { GLOBAL.setOffense = true; };
    auto defenseLinesUp = [] { GLOBAL.setDefense = true; };
    auto redMoves = [] { GLOBAL.playActive = true; GLOBAL.redToMove = true; };
    auto yellowMoves = [] { GLOBAL.playActive = true; GLOBAL.redToMove = false; };
    // These are only the first lines of the windows, which is enough to tell the refusals apart.
    // The full texts are compared in SelectionWindowTexts.
    const std::string defTeam = "Attempt to select man on defensive team.";
    const std::string offTeam = "Attempt to select man on offensive team.";
    const std::string wrong = "Attempt to select man on wrong team";
    const std::string qb = "Attempt to move QB on a pass play";
    const std::string target = "Attempt to select a man instead";
    const std::vector<SelectionCase> cases = {
        {"offense lines up, own man", true, offenseLinesUp, 3, {}},
        {"offense lines up, defender", true, offenseLinesUp, 14, {defTeam}},
        {"offense lines up, yellow offense's man", false, offenseLinesUp, 19, {}},
        {"offense lines up, red defender", false, offenseLinesUp, 8, {defTeam}},
        {"defense lines up, defender", true, defenseLinesUp, 14, {}},
        {"defense lines up, offensive man", true, defenseLinesUp, 3, {offTeam}},
        {"moves, side to move", true, redMoves, 3, {}},
        {"moves, defender on his turn", true, yellowMoves, 14, {}},
        {"moves, wrong side", true, yellowMoves, 3, {wrong}},
        {"moves, set QB", true,
         [] { GLOBAL.playActive = GLOBAL.redToMove = GLOBAL.qbSet = true; }, 8, {qb}},
        {"moves, set QB is no bar to another back", true,
         [] { GLOBAL.playActive = GLOBAL.redToMove = GLOBAL.qbSet = true; }, 9, {}},
        {"moves, yellow's set QB", false,
         [] { GLOBAL.playActive = GLOBAL.qbSet = true; GLOBAL.redToMove = false; }, 19, {qb}},
        {"moves, man 8 on defense is no QB", false,
         [] { GLOBAL.playActive = GLOBAL.qbSet = GLOBAL.redToMove = true; }, 8, {}},
        {"moves, target square awaited", true,
         [] { GLOBAL.playActive = GLOBAL.redToMove = GLOBAL.pass = true; }, 9, {target}},
        {"moves, all three at once", true,
         [] {
             // Three refusals apply to man 8 here: he is RED while YELLOW is to move, he is the
             // set QB of the RED offense, and a target square is awaited. All three windows are
             // expected, so the checks of this phase must not stop at the first hit.
             GLOBAL.playActive = GLOBAL.qbSet = GLOBAL.pass = true;
             GLOBAL.redToMove = false;
         },
         8, {wrong, qb, target}},
        {"play to be called: never refused", true, [] { GLOBAL.offReady = true; }, 14, {}},
    };
    for (bool replay : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replay ? " (replay)" : ""));
            // The state is rebuilt for each case in a fixed order: reset, side with the ball,
            // phase flags, replay flag. Resetting later would wipe what the case has just set.
            resetGlobal();
            eastward(40, c.redOffense);
            c.phase();
            GLOBAL.replayMode = replay;
            forgetWindows();
            // Starts false, so a true verdict can only come from the call itself.
            bool invalid = false;
            VALIDATE_SELECTION(GLOBAL, gameRules(), c.man, invalid);
            // Checked before the replay branch, so the verdict is compared in both modes and only
            // the visible effects differ.
            EXPECT_EQ(invalid, !c.refusals.empty());
            if (replay) {
                EXPECT_TRUE(spy_->shown.empty());
                EXPECT_TRUE(spy_->sounds.empty());
                continue;
            }
            EXPECT_EQ(firstLines(), c.refusals);
            // One sound is expected per window, not per call. A triple refusal therefore gives
            // three.
            EXPECT_EQ(spy_->illegalSounds(), static_cast<int>(c.refusals.size()));
            for (const auto& s : spy_->shown) {
                EXPECT_EQ(s.caption, " Invalid Selection");
                EXPECT_DOUBLE_EQ(s.size, 1.2);
            }
        }
    }
}

TEST_F(RulesTest, SelectionWindowTexts) {
    eastward(40);
    // Same state as the "all three at once" case: man 8 is on the wrong side, is the set QB, and a
    // target square is awaited. One call thus yields all three texts.
    GLOBAL.playActive = GLOBAL.qbSet = GLOBAL.pass = true;
    GLOBAL.redToMove = false;
    bool invalid = false;
    VALIDATE_SELECTION(GLOBAL, gameRules(), 8, invalid);
    // An ASSERT, because the lines below index the list up to 2 and must not run when a window is
    // absent.
    ASSERT_EQ(spy_->shown.size(), 3u);
    EXPECT_EQ(spy_->shown[0].lines, std::vector<std::string>{"Attempt to select man on wrong team"});
    EXPECT_EQ(spy_->shown[1].lines,
              (std::vector<std::string>{"Attempt to move QB on a pass play",
                                        "after he sets and before he either",
                                        "throws or opts to run."}));
    EXPECT_EQ(spy_->shown[2].lines,
              (std::vector<std::string>{"Attempt to select a man instead",
                                        "of left-clicking the square",
                                        "where the pass is thrown."}));
}

// ---------------------------------------------------------------------------------------------
// Placement

struct PlacementCase {
    const char* name;
    // Also decides who has the ball: the helpers are called with their defaults, so east means a
    // RED offense and west a YELLOW one.
    bool east;
    int Y;
    bool offense;  // the man is the offense's k-th man, else the defense's
    // Index within the team, turned into a man number once the direction is set. The cases use 1
    // and 2 as tackles, 3 to 5 as guards, 6 and 7 as ends, 8 as QB, and 9 and 10 as fullback and
    // halfback.
    int k;
    int col, row;
    std::vector<std::string> lines;  // the refusal's lines; empty = accepted
    // Optional extra men on the field. It runs before the man under test is put down.
    std::function<void()> extra = nullptr;
};

// Unlike selection, a placement shows at most one window, so the cases also fix the order of the
// checks: the side or line refusal comes before "outside" and before "occupied". A tackle at
// column 0 is both behind the line and off the field, and hears only about the line.
TEST_F(RulesTest, PlacementRules) {
    const std::vector<std::string> side = {"Attempt to position man on",
                                           "wrong side of scrimmage line."};
    const std::vector<std::string> line = {"Attempt to position offensive lineman",
                                           "behind scrimmage line."};
    const std::vector<std::string> back = {"Attempt to position offensive back",
                                           "on the scrimmage line."};
    const std::vector<std::string> occupied = {"Attempt to position man on space",
                                               "occupied by another man."};
    const std::vector<std::string> outside = {"Attempt to position a man outside",
                                              "boundaries of displayed field."};
    const std::vector<std::string> depth = {"QB cannot be placed more than 8 yards",
                                            "behind the line of scrimmage."};
    // Another RED man on the square before the placement (or once there and removed).
    auto redGuardOn = [](int col, int row) { return [=] { put(4, col, row); }; };
    // Leaves man 4's coordinates on the square with his flags cleared. The accepted case then
    // proves that occupancy depends on the flags. The parameters are captured by copy because the
    // returned function is called after this one has ended.
    auto removedRedGuardOn = [](int col, int row) {
        return [=] {
            put(4, col, row);
            remove(4);
        };
    };
    // Most cases come in pairs on either side of a limit. With the line column at 5, an end is
    // accepted at columns 11 and 15 but refused at 10 and 16, so his downfield zone runs from 6 to
    // 10 columns ahead. Westward, with the line at 16, the same zone is columns 10 down to 6, with
    // 11 and 5 refused.
    const std::vector<PlacementCase> cases = {
        // Eastward, scrimLine 40: the line column is 5.
        {"tackle on the line", true, 40, true, 1, 5, 6, {}},
        {"tackle behind the line", true, 40, true, 1, 4, 6, line},
        {"tackle across the line", true, 40, true, 1, 6, 6, side},
        {"tackle in the ends' downfield zone", true, 40, true, 2, 12, 10, side},
        {"end 10 yards downfield", true, 40, true, 6, 11, 4, {}},
        {"end 20 yards downfield", true, 40, true, 7, 15, 12, {}},
        {"end 8 yards downfield", true, 40, true, 7, 10, 12, side},
        {"end 22 yards downfield", true, 40, true, 7, 16, 12, side},
        {"end behind the line", true, 40, true, 6, 4, 4, line},
        {"QB on the line", true, 40, true, 8, 5, 8, back},
        {"fullback one column back", true, 40, true, 9, 4, 8, {}},
        {"QB 4 columns back", true, 40, true, 8, 1, 8, {}},
        {"back beside the field", true, 40, true, 10, 0, 6, outside},
        {"lineman beside the field: the line speaks first", true, 40, true, 1, 0, 6, line},
        {"defender across from the line", true, 40, false, 1, 6, 7, {}},
        {"defender on the line column", true, 40, false, 1, 5, 7, side},
        {"defender beside the field, own side", true, 40, false, 11, 21, 7, outside},
        {"defender beside the field, wrong side", true, 40, false, 11, 0, 7, side},
        {"occupied square", true, 40, true, 3, 5, 8, occupied, redGuardOn(5, 8)},
        {"removed man's square", true, 40, true, 3, 5, 8, {}, removedRedGuardOn(5, 8)},
        {"end downfield on an occupied square", true, 40, true, 6, 11, 4, occupied,
         redGuardOn(11, 4)},
        {"side refuses before occupancy", true, 40, true, 1, 6, 6, side, redGuardOn(6, 6)},
        // Inside the defense's 20 the ends have no downfield option.
        {"end downfield at scrimLine 80", true, 80, true, 6, 11, 4, side},
        // scrimLine 90: line column 10, so 5 columns back is still in view.
        {"QB 5 columns back", true, 90, true, 8, 5, 8, depth},
        {"QB 4 columns back near the goal", true, 90, true, 8, 6, 8, {}},
        {"halfback deep is no QB", true, 90, true, 10, 2, 8, {}},
        // Westward, scrimLine 60: the line column is 16, YELLOW has the ball.
        {"west: tackle on the line", false, 60, true, 1, 16, 10, {}},
        {"west: tackle behind the line", false, 60, true, 1, 17, 10, line},
        {"west: tackle across the line", false, 60, true, 1, 15, 10, side},
        {"west: end 10 yards downfield", false, 60, true, 6, 10, 4, {}},
        {"west: end 20 yards downfield", false, 60, true, 6, 6, 4, {}},
        {"west: end 8 yards downfield", false, 60, true, 6, 11, 4, side},
        {"west: end 22 yards downfield", false, 60, true, 6, 5, 4, side},
        {"west: QB on the line", false, 60, true, 8, 16, 8, back},
        {"west: QB 4 columns back", false, 60, true, 8, 20, 8, {}},
        {"west: QB beside the field", false, 60, true, 8, 21, 8, outside},
        {"west: defender across from the line", false, 60, false, 2, 15, 7, {}},
        {"west: defender on the line column", false, 60, false, 2, 16, 7, side},
        {"west: end downfield at scrimLine 20", false, 20, true, 6, 10, 4, side},
        // scrimLine 10 westward: line column 11.
        {"west: QB 5 columns back", false, 10, true, 8, 16, 8, depth},
        {"west: QB 4 columns back", false, 10, true, 8, 15, 8, {}},
    };
    for (bool replay : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replay ? " (replay)" : ""));
            // One fixture runs the whole table twice, so both the flags and the men of the
            // previous case have to go before the next one is built.
            resetGlobal();
            clearField();
            if (c.east)
                eastward(c.Y);
            else
                westward(c.Y);
            // Exactly one of the two lining-up phases is on, matching the team of the man to be
            // placed.
            GLOBAL.setOffense = c.offense;
            GLOBAL.setDefense = !c.offense;
            if (c.extra) c.extra();
            // The same k gives a different man for each direction, so this must come after
            // eastward or westward. As the offense's QB, k = 8 is man 8 eastward and man 19
            // westward.
            const int man = c.offense ? offenseMan(c.k) : defenseMan(c.k);
            // The man already stands on the square when the rule is asked. The occupancy check
            // must therefore leave him out, or no placement would ever be accepted.
            put(man, c.col, c.row);
            GLOBAL.replayMode = replay;
            forgetWindows();
            bool invalid = false;
            VALIDATE_PLACEMENT(GLOBAL, gameRules(), man, c.col, c.row, invalid);
            EXPECT_EQ(invalid, !c.lines.empty());
            if (replay) {
                EXPECT_TRUE(spy_->shown.empty());
                EXPECT_TRUE(spy_->sounds.empty());
                continue;
            }
            // At most one window, whatever else is wrong.
            ASSERT_EQ(spy_->shown.size(), c.lines.empty() ? 0u : 1u);
            // An accepted case has no window, so there is no first record to look at.
            if (c.lines.empty()) continue;
            EXPECT_EQ(spy_->shown[0].caption, " Invalid Placement");
            EXPECT_EQ(spy_->shown[0].lines, c.lines);
            EXPECT_DOUBLE_EQ(spy_->shown[0].size, 1.2);
            EXPECT_EQ(spy_->illegalSounds(), 1);
        }
    }
}

// Men 3 and 14 are from opposite teams, so the first call shows that this check counts opponents
// as well as teammates.
TEST_F(RulesTest, SameSpaceIgnoresRemovedMen) {
    put(3, 5, 8);
    put(14, 5, 8);
    bool found = false;
    SAMESPACE(GLOBAL, 3, 5, 8, found);
    EXPECT_TRUE(found);
    remove(14);
    // The variable still holds true from the call before, so this also shows that the result is
    // written when nobody is found, not only when somebody is.
    SAMESPACE(GLOBAL, 3, 5, 8, found);
    EXPECT_FALSE(found);
    // With man 14 back on the square, the only thing left to make the answer false is that the
    // asking man himself is off the field.
    put(14, 5, 8);
    remove(3);  // a removed man finds nobody
    SAMESPACE(GLOBAL, 3, 5, 8, found);
    EXPECT_FALSE(found);
}

// In a replay a removal reaches onField only when the animation does; the rules must not wait
// for the picture.
TEST_F(RulesTest, ReplayRemovalsCountAtOnce) {
    eastward(40);
    GLOBAL.playActive = GLOBAL.replayMode = true;
    // Unlike remove, this clears only onFieldPending and leaves onField true. That is the state in
    // the middle of a replay, when the rules already know of the removal but the picture does not.
    auto removedInReplay = [](int man) { GLOBAL.onFieldPending[man] = false; };
    // Starts true so that the expected false must have been written by the call.
    bool found = true;

    put(3, 5, 8);
    put(14, 5, 8);
    removedInReplay(14);
    SAMESPACE(GLOBAL, 3, 5, 8, found);
    EXPECT_FALSE(found);

    // Men 9 and 10 are both RED, so the teammate check would report man 10 if it still went by
    // onField.
    put(10, 4, 9);
    put(9, 4, 9);
    removedInReplay(10);
    SAMESPACE_TEAMMATE(GLOBAL, 9, 4, 9, found);
    EXPECT_FALSE(found);

    // A path across the square of a man removed earlier in this replayed click.
    put(15, 3, 12);
    removedInReplay(15);
    put(11, 4, 12);
    // The total already includes the move about to be judged, as VALIDATE_MOVE expects here: from
    // column 2 to column 4 is 2 squares.
    GLOBAL.squaresMoved[11] = 2;
    bool invalid = false;
    // The path along row 12 from column 2 to column 4 crosses column 3, where man 15 was. If he
    // still counted, the move would be refused as running through a man.
    VALIDATE_MOVE(GLOBAL, gameRules(), 11, 2, 12, 4, 12, 2, invalid);
    EXPECT_FALSE(invalid);

    // A removed guard is no forbidden receiver.
    GLOBAL.passZone = passZoneOf(12, 7);
    // Man 4 is a guard of the RED offense, and the called zone was taken from this very square.
    // The zone rule therefore cannot refuse, and only the receiver rule is being tested.
    put(4, 12, 7);
    removedInReplay(4);
    VALIDATE_PASS(GLOBAL, gameRules(), 12, 7, invalid);
    EXPECT_FALSE(invalid);
}

// ---------------------------------------------------------------------------------------------
// Moves

struct MoveCase {
    const char* name;
    int man;
    // Start and end of one segment of the move. The man himself is put on the end square before
    // the rule runs.
    int oldCol, oldRow, newCol, newRow;
    int before;  // squares the man moved earlier in this turn
    // Captions of all expected windows in order; an empty list means the move is accepted.
    std::vector<std::string> captions;
    std::function<void()> extra = nullptr;
};

// The cases fix both the limits and the order of the checks. A bent path is reported alone even
// when it is also too long, and a blocked path is reported before excess speed, so a player
// corrects one fault at a time. Only the late checks on the end square can give two windows for
// one move.
TEST_F(RulesTest, MoveRules) {
    const std::string straight = " Straight-Line Violation";
    const std::string through = " Move through man";
    const std::string speed = " Speed Violation";
    const std::string distance = " Distance Violation";
    const std::string direction = " Direction Violation";
    const std::string invalidMove = " Invalid Move";
    auto passPlay = [] { GLOBAL.passPlay = true; };
    // The limit is copied into the returned function, which runs later in the case loop when this
    // parameter no longer exists.
    auto scrambleOf = [](int limit) {
        return [=] {
            GLOBAL.passPlay = GLOBAL.scramble = true;
            GLOBAL.scrambleLimit = limit;
        };
    };
    // Makes it a pass play with the ball in flight over the given square. Whether the mover's end
    // square equals this one decides between the receiver rule and the blocking rule.
    auto ballInAirAt = [](int col, int row) {
        return [=] {
            GLOBAL.passPlay = GLOBAL.ballInAir = true;
            GLOBAL.ballCol = col;
            GLOBAL.ballRow = row;
        };
    };
    // Eastward, scrimLine 40, line column 5; RED has the ball.
    const std::vector<MoveCase> cases = {
        {"knight's move", 11, 3, 10, 4, 12, 0, {straight}},
        {"knight's move beats even the speed check", 11, 3, 10, 9, 12, 0, {straight}},
        {"length 0", 9, 2, 8, 2, 8, 0, {}},
        {"straight run", 9, 2, 8, 6, 8, 0, {}},
        {"vertical run", 9, 2, 8, 2, 12, 0, {}},
        {"diagonal run", 11, 2, 10, 5, 7, 0, {}},
        {"through a teammate", 9, 2, 8, 5, 8, 0, {through}, [] { put(10, 4, 8); }},
        {"through an opponent", 9, 2, 8, 5, 8, 0, {through}, [] { put(15, 3, 8); }},
        {"through a removed man's square", 9, 2, 8, 5, 8, 0, {},
         [] {
             put(10, 4, 8);
             remove(10);
         }},
        {"diagonal through a man", 11, 2, 10, 5, 7, 0, {through}, [] { put(15, 4, 8); }},
        {"opponent on the end square is contact, not a path", 9, 2, 8, 5, 8, 0, {},
         [] { put(15, 5, 8); }},
        {"path before speed", 3, 5, 8, 9, 8, 0, {through}, [] { put(15, 7, 8); }},
        {"guard two diagonal steps: length 4", 3, 5, 7, 7, 9, 0, {speed}},
        {"guard three squares", 3, 5, 7, 8, 7, 0, {}},
        {"speed 4: 2 then 2 more", 9, 4, 8, 4, 10, 2, {}},
        {"speed 4: the fifth square", 9, 4, 8, 3, 8, 4, {distance}},
        {"scrambling QB within his limit", 8, 4, 8, 4, 10, 0, {}, scrambleOf(2)},
        {"scrambling QB's third square", 8, 4, 10, 3, 10, 2, {distance}, scrambleOf(2)},
        {"limit 4 lets the QB use his speed", 8, 4, 8, 4, 12, 0, {}, scrambleOf(4)},
        {"scramble limits only the QB", 9, 4, 8, 4, 11, 0, {}, scrambleOf(2)},
        {"offensive guard backward", 3, 5, 8, 4, 8, 0, {direction}},
        {"offensive guard diagonally backward", 3, 5, 8, 4, 9, 0, {direction}},
        {"offensive guard sideways", 3, 5, 8, 5, 10, 0, {}},
        {"offensive guard diagonally forward", 3, 5, 8, 6, 9, 0, {}},
        {"defensive guard backward", 14, 7, 8, 8, 8, 0, {direction}},
        {"defensive guard forward", 14, 7, 8, 6, 8, 0, {}},
        {"end may drop back", 6, 5, 4, 3, 4, 0, {}},
        {"QB across the line on a pass play", 8, 4, 8, 6, 8, 0, {invalidMove}, passPlay},
        {"QB onto the line column on a pass play", 8, 4, 8, 5, 8, 0, {}, passPlay},
        {"QB across the line on a run play", 8, 4, 8, 6, 8, 0, {},
         [] { GLOBAL.runPlay = true; }},
        {"QB across the line skips the later checks", 8, 4, 8, 6, 8, 0, {invalidMove},
         [] {
             // Man 9 on the end square would earn a second " Invalid Move" as a teammate. Only one
             // is expected, so crossing the line on a pass play must end the checks.
             GLOBAL.passPlay = true;
             put(9, 6, 8);
         }},
        {"onto a teammate", 9, 2, 8, 4, 8, 0, {invalidMove}, [] { put(10, 4, 8); }},
        {"onto a removed teammate's square", 9, 2, 8, 4, 8, 0, {},
         [] {
             put(10, 4, 8);
             remove(10);
         }},
        {"onto an opponent", 9, 4, 8, 6, 8, 0, {}, [] { put(15, 6, 8); }},
        {"teammate and opponent while the ball flies", 9, 4, 8, 6, 8, 0,
         {invalidMove, invalidMove},
         [] {
             // The ball is over (12, 3), far from the end square (6, 8), so both late refusals
             // apply: one for teammate 10 and one for blocking opponent 15. The two windows share
             // a caption, hence the doubled entry.
             GLOBAL.ballInAir = true;
             GLOBAL.ballCol = 12;
             GLOBAL.ballRow = 3;
             put(10, 6, 8);
             put(15, 6, 8);
         }},
        {"ineligible receiver at the ball", 3, 6, 8, 9, 8, 0, {invalidMove}, ballInAirAt(9, 8)},
        {"ineligible receiver with an opponent at the ball", 3, 6, 8, 9, 8, 0, {invalidMove},
         [] {
             // The ball is over the end square itself, so meeting opponent 15 there is no
             // forbidden block. The single window comes from the guard being an ineligible
             // receiver.
             GLOBAL.passPlay = GLOBAL.ballInAir = true;
             GLOBAL.ballCol = 9;
             GLOBAL.ballRow = 8;
             put(15, 9, 8);
         }},
        {"end at the ball", 6, 6, 8, 9, 8, 0, {}, ballInAirAt(9, 8)},
        {"defensive guard at the ball", 14, 12, 8, 9, 8, 0, {}, ballInAirAt(9, 8)},
        {"lineman away from the ball", 3, 6, 8, 9, 8, 0, {}, ballInAirAt(9, 9)},
        {"block while the ball flies", 9, 4, 8, 6, 8, 0, {invalidMove},
         [] {
             GLOBAL.ballInAir = true;
             GLOBAL.ballCol = 12;
             GLOBAL.ballRow = 3;
             put(15, 6, 8);
         }},
        {"defender blocks while the ball flies", 15, 8, 8, 6, 8, 0, {invalidMove},
         [] {
             // The ban on blocking holds for the defense as well: here YELLOW's man 15 runs into
             // RED's man 9 away from the ball.
             GLOBAL.ballInAir = true;
             GLOBAL.ballCol = 12;
             GLOBAL.ballRow = 3;
             put(9, 6, 8);
         }},
        {"opponent at the ball while it flies", 9, 4, 8, 6, 8, 0, {},
         [] {
             // The exception to the blocking ban: at the ball's own square an eligible man may
             // meet an opponent.
             GLOBAL.ballInAir = true;
             GLOBAL.ballCol = 6;
             GLOBAL.ballRow = 8;
             put(15, 6, 8);
         }},
        {"removed opponent while the ball flies", 9, 4, 8, 6, 8, 0, {},
         [] {
             GLOBAL.ballInAir = true;
             GLOBAL.ballCol = 12;
             GLOBAL.ballRow = 3;
             put(15, 6, 8);
             remove(15);
         }},
        {"beside the field", 11, 1, 8, 0, 8, 0, {}},
        {"beside the field, far side", 21, 19, 8, 21, 8, 0, {}},
    };
    for (bool replay : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replay ? " (replay)" : ""));
            resetGlobal();
            clearField();
            eastward(40);
            GLOBAL.playActive = true;
            // The extras run before the mover is placed and his total is set, so a case cannot
            // overwrite either by accident.
            if (c.extra) c.extra();
            put(c.man, c.newCol, c.newRow);
            // Length is columns plus rows, so a diagonal step costs 2. A guard going from (5, 7)
            // to (7, 9) uses 2 + 2 = 4 and is refused, while three squares straight ahead pass.
            const int d = std::abs(c.newCol - c.oldCol) + std::abs(c.newRow - c.oldRow);
            // The running total must include this segment before the rule is asked. For man 9 with
            // 4 squares behind him, one more makes 5, which exceeds his speed of 4 and gives the
            // distance refusal although the segment alone is short.
            GLOBAL.squaresMoved[c.man] = c.before + d;
            GLOBAL.replayMode = replay;
            forgetWindows();
            bool invalid = false;
            VALIDATE_MOVE(GLOBAL, gameRules(), c.man, c.oldCol, c.oldRow, c.newCol, c.newRow, d, invalid);
            EXPECT_EQ(invalid, !c.captions.empty());
            if (replay) {
                EXPECT_TRUE(spy_->shown.empty());
                EXPECT_TRUE(spy_->sounds.empty());
                continue;
            }
            // Compares the whole list, so an extra window after the expected one fails the case
            // too.
            EXPECT_EQ(captions(), c.captions);
            EXPECT_EQ(spy_->illegalSounds(), static_cast<int>(c.captions.size()));
        }
    }
}

// Checks that forward, backward and the line are taken from the direction of play and the man's
// side, not from fixed column order. For YELLOW's guard 14, column 17 is backward from 16; for
// RED's defending guard 3, it is 13 from 14 that is backward.
TEST_F(RulesTest, MoveRulesWestward) {
    // YELLOW attacks West from scrimLine 60 (line column 16); RED's defenders attack East.
    struct Case {
        const char* name;
        int man, oldCol, oldRow, newCol, newRow;
        bool passPlay;
        // Caption of the single expected window; empty means the move is accepted.
        std::string caption;
    };
    const std::vector<Case> cases = {
        {"offensive guard backward", 14, 16, 8, 17, 8, false, " Direction Violation"},
        {"offensive guard forward", 14, 16, 8, 15, 8, false, ""},
        {"defensive guard backward", 3, 14, 8, 13, 8, false, " Direction Violation"},
        {"defensive guard forward", 3, 14, 8, 15, 8, false, ""},
        {"QB across the line on a pass play", 19, 17, 8, 15, 8, true, " Invalid Move"},
        {"QB to the line column", 19, 17, 8, 16, 8, true, ""},
        {"man 8 is a defender here", 8, 14, 8, 17, 8, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGlobal();
        clearField();
        // YELLOW has the ball, so the set of men bound by the QB rule changes: 19 is held behind
        // the line, while man 8 may cross it as a defender.
        westward(60);
        GLOBAL.playActive = true;
        GLOBAL.passPlay = c.passPlay;
        put(c.man, c.newCol, c.newRow);
        const int d = std::abs(c.newCol - c.oldCol) + std::abs(c.newRow - c.oldRow);
        GLOBAL.squaresMoved[c.man] = d;
        forgetWindows();
        bool invalid = false;
        VALIDATE_MOVE(GLOBAL, gameRules(), c.man, c.oldCol, c.oldRow, c.newCol, c.newRow, d, invalid);
        EXPECT_EQ(invalid, !c.caption.empty());
        EXPECT_EQ(captions(), c.caption.empty() ? std::vector<std::string>{}
                                                : std::vector<std::string>{c.caption});
    }
}

// Gives each refusal a case of its own, so that exactly one window appears and its full text can
// be compared. The windows asking for a corrected move use size 1.25, and those captioned "
// Invalid Move" use 1.2.
TEST_F(RulesTest, MoveWindowTexts) {
    struct Case {
        const char* name;
        int man, oldCol, oldRow, newCol, newRow, before;
        // Called without a test for null, so every case must supply a function, if only an empty
        // one. Calling an empty std::function throws.
        std::function<void()> extra;
        std::string caption;
        std::vector<std::string> lines;
        double size;
    };
    const std::vector<Case> cases = {
        {"straight line", 11, 3, 10, 4, 12, 0, [] {}, " Straight-Line Violation",
         {"Each man's move must consist of a", "number of straight-line segments.",
          "Make a correct move."},
         1.25},
        {"through a man", 9, 2, 8, 5, 8, 0, [] { put(10, 4, 8); }, " Move through man",
         {"Man moved through another man.", "Make a correct move."}, 1.25},
        {"speed", 3, 5, 7, 7, 9, 0, [] {}, " Speed Violation",
         {"Man clearly exceeded his speed.", "Make a correct move."}, 1.25},
        {"distance", 9, 4, 8, 3, 8, 4, [] {}, " Distance Violation",
         {"The total distance moved by this man during",
          "the player's turn has exceeded his speed.",
          "Correct the move's last segment if possible."},
         1.25},
        {"scramble", 8, 4, 10, 3, 10, 2,
         [] {
             // The QB has moved 2 squares and this segment adds 1, so the total of 3 passes the
             // limit of 2 but not his normal speed. That is why the text about the scramble is
             // expected instead of the general one.
             GLOBAL.scramble = true;
             GLOBAL.scrambleLimit = 2;
         },
         " Distance Violation",
         {"The total distance moved by the QB during",
          "his scramble exceeds the specified limit.",
          "Correct the move's last segment if possible."},
         1.25},
        {"direction", 3, 5, 8, 4, 8, 0, [] {}, " Direction Violation",
         {"Interior Lineman moved backward.", "Make a correct move."}, 1.25},
        {"QB across the line", 8, 4, 8, 6, 8, 0, [] { GLOBAL.passPlay = true; },
         " Invalid Move",
         {"QB must remain behind scrimmage line", "on a pass play unless \"scramble\"",
          "option changes play to a run."},
         1.2},
        {"teammate", 9, 2, 8, 4, 8, 0, [] { put(10, 4, 8); }, " Invalid Move",
         {"Cannot move a man onto a space", "occupied by a teammate."}, 1.2},
        {"ineligible receiver", 3, 6, 8, 9, 8, 0,
         [] {
             GLOBAL.ballInAir = true;
             GLOBAL.ballCol = 9;
             GLOBAL.ballRow = 8;
         },
         " Invalid Move",
         {"Attempt to position illegal receiver", "(i.e.,offensive interior lineman)",
          "on square with the passed ball."},
         1.2},
        {"block in the air", 9, 4, 8, 6, 8, 0,
         [] {
             // Puts the ball away from the end square (6, 8), so the meeting with man 15 counts as
             // a block.
             GLOBAL.ballInAir = true;
             GLOBAL.ballCol = 12;
             GLOBAL.ballRow = 3;
             put(15, 6, 8);
         },
         " Invalid Move", {"Attempt to block an opponent", "while passed ball is airborne."},
         1.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resetGlobal();
        clearField();
        eastward(40);
        GLOBAL.playActive = true;
        c.extra();
        put(c.man, c.newCol, c.newRow);
        const int d = std::abs(c.newCol - c.oldCol) + std::abs(c.newRow - c.oldRow);
        GLOBAL.squaresMoved[c.man] = c.before + d;
        forgetWindows();
        bool invalid = false;
        VALIDATE_MOVE(GLOBAL, gameRules(), c.man, c.oldCol, c.oldRow, c.newCol, c.newRow, d, invalid);
        EXPECT_TRUE(invalid);
        // Stops the test before the first record is read if the list is empty.
        ASSERT_EQ(spy_->shown.size(), 1u);
        EXPECT_EQ(spy_->shown[0].caption, c.caption);
        EXPECT_EQ(spy_->shown[0].lines, c.lines);
        EXPECT_DOUBLE_EQ(spy_->shown[0].size, c.size);
    }
}

// Sets up one RED pair and one YELLOW pair on separate squares. The man passed in decides which
// team is searched for, and he himself must not count as his own teammate.
TEST_F(RulesTest, SameSpaceTeammate) {
    put(9, 4, 8);
    put(10, 4, 8);
    put(15, 6, 8);
    // Index 9 of YELLOW, written as the RED number plus the offset between the teams, which gives
    // man 20.
    put(9 + 11, 6, 8);
    bool found = false;
    SAMESPACE_TEAMMATE(GLOBAL, 9, 4, 8, found);
    EXPECT_TRUE(found);
    SAMESPACE_TEAMMATE(GLOBAL, 15, 6, 8, found);  // man 20 is YELLOW too
    EXPECT_TRUE(found);
    // Man 9 is not standing on this square; the rule works on the square it is given, not on his
    // stored position. Both men there are YELLOW, so neither is a teammate.
    SAMESPACE_TEAMMATE(GLOBAL, 9, 6, 8, found);  // only opponents there
    EXPECT_FALSE(found);
    remove(10);
    SAMESPACE_TEAMMATE(GLOBAL, 9, 4, 8, found);
    EXPECT_FALSE(found);
}

// ---------------------------------------------------------------------------------------------
// Passes

TEST(PassZones, Table) {
    struct Case {
        int col, row, zone;
    };
    // Zones are blocks of five columns by five rows, numbered down the rows first and then along
    // the columns. Square (12, 7) lies in the third column block and second row block, so its zone
    // is 3 * 2 + 2 = 8. The cases sit mostly on block corners, where an error of one column or row
    // would show.
    const std::vector<Case> cases = {
        {1, 1, 1},   {5, 5, 1},   {1, 6, 2},   {5, 10, 2},  {3, 11, 3},  {5, 15, 3},
        {6, 1, 4},   {10, 10, 5}, {6, 15, 6},  {11, 1, 7},  {15, 6, 8},  {11, 11, 9},
        {16, 1, 10}, {20, 10, 11}, {20, 15, 12},
        // Beside the field: column 0 joins the first column of zones, column 21 gives zones
        // no play can call.
        {0, 1, 1},   {0, 8, 2},   {0, 15, 3},  {21, 1, 13}, {21, 8, 14}, {21, 15, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
        EXPECT_EQ(passZoneOf(c.col, c.row), c.zone);
    }
}

struct PassCase {
    const char* name;
    bool redOffense;
    // The square the pass is thrown to, not the place of a man.
    int col, row;
    // First line of each expected window in order; empty means the pass is accepted.
    std::vector<std::string> refusals;
    std::function<void()> extra = nullptr;
};

// Two independent rules are checked: the square must lie in the called zone, and the man on it
// must be allowed to catch. Both can refuse the same pass, as for the guard at (12, 2), with the
// zone reported first.
TEST_F(RulesTest, PassRules) {
    const std::string zone = "Pass must be thrown to the called zone.";
    const std::string himself = "QB cannot throw pass to himself.";
    const std::string lineman = "Pass cannot be thrown to";
    auto anyZone = [] { GLOBAL.anyZonePass = true; };
    // Zone 8 is called: columns 11 to 15, rows 6 to 10.
    const std::vector<PassCase> cases = {
        {"empty square in the zone", true, 12, 7, {}},
        {"empty square out of the zone", true, 12, 2, {zone}},
        {"any zone: far square", true, 2, 14, {}, anyZone},
        {"any zone: beside the field", true, 21, 8, {}, anyZone},
        {"any zone: column 0", true, 0, 8, {}, anyZone},
        {"end in the zone", true, 12, 7, {}, [] { put(6, 12, 7); }},
        {"halfback in the zone", true, 12, 7, {}, [] { put(10, 12, 7); }},
        {"defender in the zone", true, 12, 7, {}, [] { put(14, 12, 7); }},
        {"QB's square", true, 12, 7, {himself}, [] { put(8, 12, 7); }},
        {"guard in the zone", true, 12, 7, {lineman}, [] { put(3, 12, 7); }},
        {"tackle in the zone", true, 12, 7, {lineman}, [] { put(2, 12, 7); }},
        {"guard out of the zone", true, 12, 2, {zone, lineman}, [] { put(5, 12, 2); }},
        {"guard, any zone", true, 2, 14, {lineman},
         [] {
             // Lifting the zone rule does not lift the receiver rule: the far square itself is
             // allowed, but the guard on it is still refused.
             GLOBAL.anyZonePass = true;
             put(5, 2, 14);
         }},
        {"removed guard's square", true, 12, 7, {},
         [] {
             // The guard's coordinates stay on the target square after the removal, so acceptance
             // shows that the receiver rule skips men who are off the field.
             put(3, 12, 7);
             remove(3);
         }},
        {"QB and guard: the higher index counts", true, 12, 7, {himself},
         [] {
             // Both men would be refused on their own, yet a single window is expected, so only
             // one man on the square is judged. Man 8 has the higher number, hence the QB text and
             // not the one for linemen.
             put(3, 12, 7);
             put(8, 12, 7);
         }},
        {"yellow's guard", false, 12, 7, {lineman}, [] { put(14, 12, 7); }},
        {"red guard defending", false, 12, 7, {}, [] { put(3, 12, 7); }},
        {"yellow's QB", false, 12, 7, {himself}, [] { put(19, 12, 7); }},
    };
    for (bool replay : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replay ? " (replay)" : ""));
            resetGlobal();
            clearField();
            eastward(40, c.redOffense);
            GLOBAL.playActive = GLOBAL.passPlay = GLOBAL.pass = true;
            // Set before the extras, so that anyZonePass is tested against a called zone that is
            // still in force.
            GLOBAL.passZone = 8;
            if (c.extra) c.extra();
            GLOBAL.replayMode = replay;
            forgetWindows();
            bool invalid = false;
            VALIDATE_PASS(GLOBAL, gameRules(), c.col, c.row, invalid);
            EXPECT_EQ(invalid, !c.refusals.empty());
            if (replay) {
                EXPECT_TRUE(spy_->shown.empty());
                EXPECT_TRUE(spy_->sounds.empty());
                continue;
            }
            EXPECT_EQ(firstLines(), c.refusals);
            EXPECT_EQ(spy_->illegalSounds(), static_cast<int>(c.refusals.size()));
            for (const auto& s : spy_->shown) {
                EXPECT_EQ(s.caption, " Invalid Pass");
                EXPECT_DOUBLE_EQ(s.size, 1.2);
                // The refusal of a lineman is the only one of the three with a second line, so it
                // is compared in full. For the others, the first line checked above plus a count
                // of one is the whole text.
                if (s.lines.front() == lineman)
                    EXPECT_EQ(s.lines, (std::vector<std::string>{lineman,
                                                                 "offensive tackle or guard."}));
                else
                    EXPECT_EQ(s.lines.size(), 1u);
            }
        }
    }
}

}  // namespace
}  // namespace tc
