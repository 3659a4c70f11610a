// Blocks and tackle attempts (BLOCK_TACKLE) and the scoring rules (TOUCHDOWN_CHECK,
// DEADBALL_IN_ENDZONE, the end-zone columns).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/game_rules.h"
#include "records/lines.h"
#include "rules/contact.h"
#include "state/global.h"
#include "state/men.h"
#include "support/test_support.h"

namespace tc {
namespace {

// Fixture shared by the contact and scoring cases. GLOBAL is one state for the whole program, so a
// case that loops over a table calls freshPlay for each entry, then sets the direction of attack,
// then places men and flags. Any other order lets the reset wipe out what was just set up.
class ContactTest : public ::testing::Test {
protected:
    // The platform belongs to the test support. The pointer is kept so that cases can script draws
    // and look at the draws and sounds that were recorded.
    void SetUp() override { platform_ = &test::freshGame(); }

    // A fresh play with nobody on the field; each case puts the men it needs.
    void freshPlay() {
        // The reset comes first because the lines below, and the caller's own settings, change the
        // same state.
        resetGlobal();
        // The platform's records are not part of GLOBAL. Left uncleared, an earlier table entry's
        // draws and sounds would spoil the exact counts that the cases expect.
        platform_->draws.clear();
        platform_->sounds.clear();
        // Men are numbered from 1. Number 0 stands for nobody, as in manWithBall, so slot 0 is
        // left alone.
        for (int j = 1; j <= MEN; ++j) {
            GLOBAL.onField[j] = GLOBAL.onFieldPending[j] = false;
            // A column and row of -50 lie far from the squares used here, so a man who was not
            // placed cannot share a square with one who was.
            GLOBAL.manCol[j] = GLOBAL.manRow[j] = -50;
        }
    }
    static void put(int man, int col, int row) { test::placeMan(man, col, row); }
    // The offense attacks East (RED has the ball unless told otherwise) or West (YELLOW has it
    // unless told otherwise), with the line column the lineup gives for scrimLine Y.
    static void eastward(int Y, bool redOffense = true) { test::attackEast(Y, redOffense); }
    static void westward(int Y, bool redOffense = false) { test::attackWest(Y, redOffense); }

    headless::HeadlessPlatform* platform_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Blocks

struct BlockCase {
    const char* name;
    // Both are player numbers. The mover is the one who enters the square, and he can come from
    // the offense or the defense.
    int mover, victim;
    int powerBefore;  // blockPower already on the victim
    bool victimOff;
    // A first blocker who fails to remove his man leaves his own power here. The other outcomes
    // leave 0.
    int powerAfter;
    // At most one of these is true. Both are false when a second blocker also fails, and the power
    // stored by the first is then used up.
    bool made, half;
};

TEST_F(ContactTest, Blocks) {
    // The victim goes off only when the blocker's power plus the power already on him is greater
    // than his own. A guard (3) beats a linebacker (2) alone, but only half-blocks another guard
    // because 3 is not more than 3. A second guard then makes 3 + 3 = 6 and finishes him. A
    // tailback adds 0, so 3 + 0 against a guard still fails and the stored 3 is cleared.
    const std::vector<BlockCase> cases = {
        {"guard on linebacker", 3, 17, 0, true, 0, true, false},
        {"guard on guard", 3, 14, 0, false, 3, false, true},
        {"second guard on the half-blocked guard", 5, 14, 3, true, 0, true, false},
        {"tackle on tackle", 1, 12, 0, false, 4, false, true},
        {"power-1 helper on the half-blocked tackle", 7, 12, 4, true, 0, true, false},
        {"linebacker on tackle", 17, 1, 0, false, 2, false, true},
        {"second linebacker on the tackle", 19, 1, 2, false, 0, false, false},
        {"back of power 1 on the tailback", 21, 11, 0, true, 0, true, false},
        {"tailback blocks: power 0 leaves nothing behind", 11, 22, 0, false, 0, false, true},
        {"tailback as second blocker", 11, 14, 3, false, 0, false, false},
        {"defensive guard on offensive end", 14, 6, 0, true, 0, true, false},
    };
    // Each entry runs live and in replay because the result by the rules must be the same in both.
    // Only the onField flags may differ.
    for (bool replay : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replay ? " (replay)" : ""));
            freshPlay();
            eastward(40);
            GLOBAL.playActive = true;
            // With the carrier on another square the contact is a block. If the victim were the
            // carrier, the same call would be a tackle attempt and would take a draw.
            GLOBAL.manWithBall = 8;  // the QB holds the ball elsewhere
            put(8, 2, 8);
            put(c.victim, 7, 9);
            // The mover is already on the victim's square when BLOCK_TACKLE is called. The call
            // settles the meeting and does not make the move.
            put(c.mover, 7, 9);
            GLOBAL.blockPower[c.victim] = c.powerBefore;
            GLOBAL.replayMode = replay;
            BLOCK_TACKLE(GLOBAL, gameRules(), c.mover, 7, 9);
            // In a replay this is false while onField is still true, so inPlay answers for the
            // rules and not for the picture. Rule code that asked onField would meet men who are
            // already blocked.
            EXPECT_FALSE(inPlay(c.mover));  // a blocker never stays
            EXPECT_EQ(inPlay(c.victim), !c.victimOff);
            EXPECT_TRUE(inPlay(8));
            // The picture loses them at once in live play; in a replay only when the
            // animation gets there.
            EXPECT_EQ(GLOBAL.onField[c.mover], replay);
            EXPECT_EQ(GLOBAL.onField[c.victim], replay || !c.victimOff);
            EXPECT_EQ(GLOBAL.blockPower[c.victim], c.powerAfter);
            EXPECT_EQ(GLOBAL.blockMade, c.made);
            EXPECT_EQ(GLOBAL.halfBlocked, c.half);
            EXPECT_FALSE(GLOBAL.tackleMade);
            EXPECT_FALSE(GLOBAL.missedTackle);
            EXPECT_FALSE(GLOBAL.carrierRevealed);
            EXPECT_TRUE(platform_->draws.empty());  // blocks never draw
        }
    }
}

// The table above sets the stored power by hand. Here the first call has to leave it for the
// second, so the case covers the handover between two separate moves.
TEST_F(ContactTest, DoubleTeamOverTwoMoves) {
    freshPlay();
    eastward(40);
    put(14, 7, 8);
    put(3, 7, 8);
    BLOCK_TACKLE(GLOBAL, gameRules(), 3, 7, 8);
    EXPECT_TRUE(GLOBAL.halfBlocked);
    EXPECT_FALSE(inPlay(3));
    EXPECT_TRUE(inPlay(14));
    EXPECT_EQ(GLOBAL.blockPower[14], 3);
    GLOBAL.halfBlocked = false;  // the dispatcher clears it when acted on

    // A later move of a second guard finishes him (3 < 3 + 3).
    put(4, 7, 8);
    // BLOCK_TACKLE is not relied on to clear the flag of the earlier half block. Without the reset
    // above, the check on halfBlocked below could fail on a leftover value.
    BLOCK_TACKLE(GLOBAL, gameRules(), 4, 7, 8);
    EXPECT_TRUE(GLOBAL.blockMade);
    EXPECT_FALSE(GLOBAL.halfBlocked);
    EXPECT_FALSE(inPlay(4));
    EXPECT_FALSE(inPlay(14));
    EXPECT_EQ(GLOBAL.blockPower[14], 0);
}

// A man who was blocked earlier keeps his column and row, so sharing a square is not enough for
// contact. The pending flag has to rule him out.
TEST_F(ContactTest, RemovedManIsNoContact) {
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay ? "replay" : "live");
        freshPlay();
        eastward(40);
        GLOBAL.replayMode = replay;
        put(14, 7, 8);
        // Blocked earlier in the play (in a replay the picture may still show him).
        GLOBAL.onFieldPending[14] = false;
        // These flags are set after put, which marks a man as on the field and would undo them. In
        // the replay pass the picture still shows him while the rules do not count him.
        GLOBAL.onField[14] = replay;
        put(3, 7, 8);
        BLOCK_TACKLE(GLOBAL, gameRules(), 3, 7, 8);
        // A mover goes off only if he really met someone, so here he stays on the field.
        EXPECT_TRUE(inPlay(3));
        EXPECT_FALSE(GLOBAL.blockMade || GLOBAL.halfBlocked);
        EXPECT_EQ(GLOBAL.blockPower[14], 0);
    }
}

// A tailback met by an opponent would be tackled if he carried the ball. With manWithBall at 0
// there is no carrier, so power decides: 1 is more than 0, both men go off and no draw is taken.
TEST_F(ContactTest, LooseBallMakesEveryContactABlock) {
    freshPlay();
    eastward(40);
    GLOBAL.manWithBall = 0;
    GLOBAL.looseBall = true;
    put(11, 7, 8);
    put(21, 7, 8);  // power 1 on the tailback, power 0
    BLOCK_TACKLE(GLOBAL, gameRules(), 21, 7, 8);
    EXPECT_TRUE(GLOBAL.blockMade);
    EXPECT_FALSE(inPlay(11));
    EXPECT_FALSE(inPlay(21));
    EXPECT_TRUE(platform_->draws.empty());
}

// ---------------------------------------------------------------------------------------------
// Tackle attempts

struct TackleCase {
    const char* name;
    bool speedTable;  // newDieRollTackle
    int carrier, tackler;
    // Tells which of the two makes the move. The attempt is the same either way, and only the
    // mover passed to BLOCK_TACKLE changes.
    bool carrierMoves;
    double draw;
    // The carrier's speed minus the tackler's, whoever moves: 6 - 2 = 4 for a tailback and a
    // tackle, 5 - 6 = -1 for a halfback and the safety.
    int index;
    std::string code;
    // Exactly one of made and missed is true. A fumble counts as a tackle made.
    bool made, missed, fumbled;
};

TEST_F(ContactTest, TackleAttempts) {
    // RED has the ball; the speed-difference table's row is tackleIndex + 3.
    const std::vector<TackleCase> cases = {
        // Tailback (speed 6) and a tackle (speed 2): index 4, the bottom row.
        {"tackle on the tailback: +2", true, 11, 12, false, 0.99, 4, "tackle+2", true, false, false},
        {"tackle on the tailback: fumble left", true, 11, 12, false, 0.10, 4, "fumble 4 left", true,
         false, true},
        {"tackle on the tailback: fumble right", true, 11, 12, false, 0.20, 4, "fumble 4 right",
         true, false, true},
        {"tailback runs into the tackle", true, 11, 12, true, 0.80, 4, "tackle", true, false,
         false},
        // Halfback (speed 5) and the safety (speed 6): index -1.
        {"safety misses the halfback", true, 10, 22, false, 0.90, -1, "miss", false, true, false},
        {"safety stops the halfback", true, 10, 22, false, 0.30, -1, "tackle", true, false, false},
        {"halfback runs into the safety: -1", true, 10, 22, true, 0.20, -1, "tackle-1", true,
         false, false},
        // An interceptor: a yellow guard (speed 3) tackled by the red halfback (speed 5).
        {"interceptor tackled", true, 14, 10, false, 0.50, -2, "tackle+2", true, false, false},
        // The earlier fixed table ignores the speeds.
        {"fixed table: +1", false, 11, 12, false, 0.50, 4, "tackle+1", true, false, false},
        {"fixed table: miss", false, 11, 12, false, 0.95, 4, "miss", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlay();
        eastward(40);
        GLOBAL.playActive = true;
        GLOBAL.newDieRollTackle = c.speedTable;
        GLOBAL.manWithBall = c.carrier;
        put(c.carrier, 9, 6);
        put(c.tackler, 9, 6);
        platform_->scriptDraws({c.draw});
        // The expected index does not change with the mover. The tailback running into the tackle
        // still gives 4, so the difference must not be taken as mover minus opponent.
        const int mover = c.carrierMoves ? c.carrier : c.tackler;
        BLOCK_TACKLE(GLOBAL, gameRules(), mover, 9, 6);
        // Each attempt takes exactly one draw. A replay reads the draws back in order, so an extra
        // or a missing one would shift all the later results.
        EXPECT_EQ(platform_->draws.size(), 1u);
        EXPECT_EQ(GLOBAL.tackleIndex, c.index);
        EXPECT_EQ(rtrim(GLOBAL.tackleCode), c.code);
        EXPECT_EQ(GLOBAL.tackleMade, c.made);
        EXPECT_EQ(GLOBAL.missedTackle, c.missed);
        EXPECT_EQ(GLOBAL.fumbled, c.fumbled);
        // The carrier is revealed even when the tackle misses.
        EXPECT_TRUE(GLOBAL.carrierRevealed);
        // The tackler goes down whatever happens; the carrier never does.
        EXPECT_FALSE(inPlay(c.tackler));
        EXPECT_TRUE(inPlay(c.carrier));
        // On a fumble the carrier is still recorded as holding the ball. The contact only raises
        // the fumbled flag, and making the ball loose is left to a later step.
        EXPECT_EQ(GLOBAL.manWithBall, c.carrier);
        EXPECT_FALSE(GLOBAL.blockMade || GLOBAL.halfBlocked);
    }
}

// The carrier runs into two opponents. Man 12 makes the attempt and man 13 is not touched, so a
// single draw settles the whole contact.
TEST_F(ContactTest, TackleStopsTheScan) {
    freshPlay();
    eastward(40);
    GLOBAL.newDieRollTackle = true;
    GLOBAL.manWithBall = 11;
    put(12, 9, 6);
    put(13, 9, 6);
    put(11, 9, 6);
    platform_->scriptDraws({0.99});
    BLOCK_TACKLE(GLOBAL, gameRules(), 11, 9, 6);
    EXPECT_EQ(platform_->draws.size(), 1u);
    EXPECT_TRUE(GLOBAL.tackleMade);
    EXPECT_FALSE(inPlay(12));
    EXPECT_TRUE(inPlay(13));  // met nobody: the attempt ended the contact
    // Man 13 must not be treated as blocked either. Once a tackle has been tried, the rest of the
    // square is skipped.
    EXPECT_EQ(GLOBAL.blockPower[13], 0);
    EXPECT_TRUE(inPlay(11));
}

// A guard of power 3 meets men of power 2 and 1 and removes both. Their powers are not added up,
// since 3 is not more than 2 + 1. The guard's own removal does not end the scan before the second
// man is met.
TEST_F(ContactTest, BlockScanMeetsEveryOpponentOnTheSquare) {
    freshPlay();
    eastward(40);
    put(17, 9, 6);  // power 2
    put(18, 9, 6);  // power 1
    put(3, 9, 6);   // a guard, power 3
    BLOCK_TACKLE(GLOBAL, gameRules(), 3, 9, 6);
    EXPECT_TRUE(GLOBAL.blockMade);
    EXPECT_FALSE(inPlay(3));
    EXPECT_FALSE(inPlay(17));
    EXPECT_FALSE(inPlay(18));
}

// ---------------------------------------------------------------------------------------------
// End zones and scoring

TEST_F(ContactTest, EndZoneColumns) {
    struct Case {
        bool east;
        // W is the last column of the West end zone and E the first column of the East one. Both
        // can lie outside the columns in view.
        int Y, W, E;
    };
    // A column is worth 2 yards and the field of play is 50 columns wide, so E is W + 51 in each
    // row. Going East from the 40 the line stands in column 5, which gives W = 5 - 40 / 2 = -15
    // and E = 36. The 80 and the 90 give the same columns because the line stands 5 columns
    // further on at the 90.
    const std::vector<Case> cases = {
        {true, 20, -5, 46},  {true, 40, -15, 36}, {true, 80, -35, 16}, {true, 90, -35, 16},
        {false, 20, 5, 56},  {false, 10, 5, 56},  {false, 60, -15, 36}, {false, 80, -25, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.east ? "east " : "west ") + std::to_string(c.Y));
        freshPlay();
        if (c.east)
            eastward(c.Y);
        else
            westward(c.Y);
        int W = 0, E = 0;
        endZoneColumns(GLOBAL, W, E);
        EXPECT_EQ(W, c.W);
        EXPECT_EQ(E, c.E);
    }
}

struct TouchdownCase {
    const char* name;
    bool east;
    int Y;
    int carrier;
    // The column goes straight to TOUCHDOWN_CHECK. No man is placed on the field, so the check
    // cannot depend on the carrier's stored position.
    int col;
    bool scores;
};

TEST_F(ContactTest, TouchdownCheck) {
    // East: RED has the ball; West: YELLOW has it.
    const std::vector<TouchdownCase> cases = {
        {"into the end zone in view", true, 90, 11, 16, true},
        {"short of the goal line", true, 90, 11, 15, false},
        {"off the window toward the goal", true, 40, 11, 21, true},
        {"last column in view", true, 40, 11, 20, false},
        {"off the window the wrong way", true, 40, 11, 0, false},
        {"west: off the window toward the goal", false, 60, 22, 0, true},
        {"west: first column", false, 60, 22, 1, false},
        {"west: off the window the wrong way", false, 60, 22, 21, false},
        {"west: into the end zone in view", false, 10, 22, 5, true},
        {"west: short of the goal line", false, 10, 22, 6, false},
        {"interceptor runs off the window west", true, 40, 14, 0, true},
        {"interceptor into his own end zone", true, 90, 14, 16, false},
        {"interceptor off the window east", true, 90, 14, 21, false},
        {"interceptor, westward offense", false, 60, 3, 21, true},
        {"no carrier", true, 40, 0, 21, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshPlay();
        if (c.east)
            eastward(c.Y);
        else
            westward(c.Y);
        GLOBAL.manWithBall = c.carrier;
        EXPECT_EQ(TOUCHDOWN_CHECK(GLOBAL, c.col), c.scores);
        EXPECT_EQ(GLOBAL.gameOver, c.scores);
        EXPECT_EQ(GLOBAL.carrierRevealed, c.scores);
        EXPECT_EQ(GLOBAL.scoreType, c.scores ? "touchdown" : "");
        if (c.scores) {
            // The winner follows the carrier's side and not the offense, since an interceptor
            // scores for the defense. It is compared only after a score.
            EXPECT_EQ(GLOBAL.redWon, isRed(c.carrier));
        }
        EXPECT_TRUE(platform_->sounds.empty());  // the caller plays the touchdown
    }
}

struct DeadBallCase {
    const char* name;
    bool east;
    int Y;
    bool redOffense;
    int carrier;
    int col;
    std::string banner;  // "" = no score
    std::string sound;
    // On a safety the winner is the side opposite the carrier's, and the sound names that same
    // side.
    bool redWon;
};

TEST_F(ContactTest, DeadBallInEndZone) {
    // Which goal the carrier attacks decides between touchdown and safety. Going East from the 10,
    // W is 5 - 10 / 2 = 0. RED's carrier downed in column 0 gives a safety, while an interceptor
    // downed there scores a touchdown. Column 1 is still on the field, so nothing happens.
    const std::vector<DeadBallCase> cases = {
        {"tackled in the end zone he attacks", true, 90, true, 11, 16, "TOUCHDOWN !",
         "touchdown_RED", true},
        {"driven back into his own end zone", true, 10, true, 11, 0, "SAFETY !", "safety_YELLOW",
         false},
        {"yellow driven back into its own end zone", true, 10, false, 22, 0, "SAFETY !",
         "safety_RED", true},
        {"westward offense downed in its own end zone", false, 90, false, 22, 21, "SAFETY !",
         "safety_RED", true},
        {"westward offense tackled in the end zone it attacks", false, 10, false, 22, 5,
         "TOUCHDOWN !", "touchdown_YELLOW", false},
        {"interceptor downed in his own end zone", true, 90, true, 14, 16, "SAFETY !",
         "safety_RED", true},
        {"interceptor downed in the end zone he attacks", true, 10, true, 14, 0, "TOUCHDOWN !",
         "touchdown_YELLOW", false},
        {"on the field of play next to the end zone", true, 10, true, 11, 1, "", "", false},
        {"on the field of play short of the goal", true, 90, true, 11, 15, "", "", false},
    };
    for (bool replay : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (replay ? " (replay)" : ""));
            freshPlay();
            if (c.east)
                eastward(c.Y, c.redOffense);
            else
                westward(c.Y, c.redOffense);
            GLOBAL.manWithBall = c.carrier;
            // The banner holds a message beforehand, so the entries without a score can prove that
            // it is left alone.
            GLOBAL.bannerText = fixedText("Ballcarrier Driven Back 1 Space", 41);
            GLOBAL.replayMode = replay;
            // The 1000s are values that no entry expects. They show that DEADBALL_IN_ENDZONE fills
            // in both columns even when there is no score.
            int W = 1000, E = 1000, wantW = 0, wantE = 0;
            endZoneColumns(GLOBAL, wantW, wantE);
            DEADBALL_IN_ENDZONE(GLOBAL, gameRules(), c.col, W, E);
            EXPECT_EQ(W, wantW);
            EXPECT_EQ(E, wantE);
            const bool scored = !c.banner.empty();
            EXPECT_EQ(GLOBAL.gameOver, scored);
            if (!scored) {
                EXPECT_EQ(rtrim(GLOBAL.bannerText), "Ballcarrier Driven Back 1 Space");
                EXPECT_EQ(GLOBAL.scoreType, "");
                EXPECT_TRUE(platform_->sounds.empty());
                EXPECT_EQ(GLOBAL.deferredSound, "silence");
                continue;
            }
            EXPECT_EQ(GLOBAL.bannerText, fixedText(c.banner, 41));
            EXPECT_EQ(GLOBAL.bannerText.size(), 41u);
            EXPECT_EQ(GLOBAL.redWon, c.redWon);
            // The type is padded to the nine characters of "touchdown", so code that compares it
            // with an unpadded "safety" would not match.
            EXPECT_EQ(GLOBAL.scoreType, c.banner == "TOUCHDOWN !" ? "touchdown" : "safety   ");
            // A replay plays nothing here. It stores the sound's name in deferredSound, padded to
            // 22 characters, while live play sounds it at once under the unpadded name.
            if (replay) {
                EXPECT_TRUE(platform_->sounds.empty());
                EXPECT_EQ(GLOBAL.deferredSound, fixedText(c.sound, 22));
                EXPECT_EQ(GLOBAL.deferredSound.size(), 22u);
            } else {
                EXPECT_EQ(platform_->sounds, std::vector<std::string>{c.sound});
            }
        }
    }
}

// Muting affects the sound alone. Going East from the 90 the end zone starts at column 16, so this
// is a touchdown and the game must still end.
TEST_F(ContactTest, DeadBallWithTheSoundMuted) {
    freshPlay();
    eastward(90);
    GLOBAL.muteSound = true;
    GLOBAL.manWithBall = 11;
    int W = 0, E = 0;
    DEADBALL_IN_ENDZONE(GLOBAL, gameRules(), 16, W, E);
    EXPECT_TRUE(GLOBAL.gameOver);
    EXPECT_TRUE(platform_->sounds.empty());
}

}  // namespace
}  // namespace tc
