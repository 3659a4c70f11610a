// What a contact did, told in words: the state before the click against the state after it.
#include <gtest/gtest.h>

#include "display/situation.h"
#include "program/game_rules.h"
#include "rules/contact.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

struct ContactCase {
    const char* name;
    int mover, victim;
    int carrier;  // the man with the ball, 0 for none
    std::string text;
    double draw = 0.5;  // a tackle attempt's draw
};

// RED has the ball: man 4 is RED's G2, man 20 YELLOW's L3, man 17 YELLOW's L1, man 8 RED's Q.
TEST(ContactText, TellsWhatTheContactOfAClickDid) {
    const ContactCase cases[] = {
        {"block", 4, 20, 8, "RED G2 blocks YELLOW L3 \u2014 both off the field"},
        {"half block", 17, 4, 8,
         "YELLOW L1 blocks RED G2 \u2014 G2 half blocked, L1 off the field"},
        {"blocker of no power", 11, 12, 8, "RED T blocks YELLOW T1 \u2014 T1 holds, T off the field"},
        {"missed tackle", 19, 8, 8, "YELLOW L2 misses RED Q \u2014 L2 off the field", 0.99},
        {"no contact", 4, 0, 8, ""},
    };
    for (const auto& c : cases) {
        test::freshGame().scriptDraws({c.draw});
        test::attackEast(40);
        Global& g = GLOBAL;
        for (int i = 1; i <= 22; ++i) test::placeMan(i, 1 + (i - 1) % 11, 1 + (i - 1) / 11);
        g.manWithBall = c.carrier;
        g.playActive = true;
        const int col = 12, row = 9;
        test::placeMan(c.mover, col, row - 1);
        if (c.victim) test::placeMan(c.victim, col, row);
        g.selectedMan = c.mover;
        g.mFlag = 1;
        g.rightClick = false;
        g.jclick = col;
        g.iclick = row;
        noteStateBeforeEvent();
        g.manCol[c.mover] = col;
        g.manRow[c.mover] = row;
        BLOCK_TACKLE(GLOBAL, gameRules(), c.mover, col, row);
        EXPECT_EQ(contactText(), c.text) << c.name;
        EXPECT_EQ(contactText(), "") << c.name << ": told twice";
    }
}

TEST(ContactText, ARightClickOrNoKeptStateTellsNothing) {
    test::freshGame();
    forgetStateBeforeEvent();
    EXPECT_EQ(contactText(), "");
    GLOBAL.rightClick = true;
    GLOBAL.mFlag = 2;
    GLOBAL.selectedMan = 4;
    noteStateBeforeEvent();
    EXPECT_EQ(contactText(), "");
}

// The sentence is made from the contact alone: a play-by-play can tell a contact the same way.
TEST(ContactText, EveryManWhoLeftTheFieldIsNamed) {
    using Kind = Contact::Kind;
    struct Case {
        Contact contact;
        std::string text;
    };
    // RED on offense: 1 RED T1, 10 RED H, 17 YELLOW L1, 19 YELLOW L2, 12 YELLOW T1.
    const Case cases[] = {
        {{Kind::Block, 1, 17, false, true, {1, 17}},
         "RED T1 blocks YELLOW L1 \u2014 both off the field"},
        {{Kind::Tackle, 19, 10, true, true, {19, 10}},
         "YELLOW L2 tackles RED H \u2014 fumble \u2014 L2 and H off the field"},
        {{Kind::Tackle, 19, 10, false, true, {19}}, "YELLOW L2 tackles RED H \u2014 L2 off the field"},
        // The carrier driven onto a man's square takes him off too: he is named with his team.
        {{Kind::Tackle, 19, 10, false, true, {19, 12}},
         "YELLOW L2 tackles RED H \u2014 L2 and YELLOW T1 off the field"},
        {{Kind::Tackle, 19, 10, false, true, {19, 12, 1}},
         "YELLOW L2 tackles RED H \u2014 L2, YELLOW T1 and RED T1 off the field"},
        // YELLOW on offense: the labels are those of the side each man plays for now.
        {{Kind::Block, 1, 17, false, false, {1, 17}},
         "RED T1 blocks YELLOW TE \u2014 both off the field"},
        {{Kind::None, 1, 17, false, true, {}}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(contactSentence(c.contact), c.text) << c.text;
}

TEST(SituationText, AtTheEndOfTheGameItSaysWhoWonAndHow) {
    struct Case {
        bool redWon;
        const char* scoreType;
        std::string text;
    };
    const Case cases[] = {
        {true, "touchdown", "GAME OVER \u2014 RED wins by a touchdown"},
        {false, "touchdown", "GAME OVER \u2014 YELLOW wins by a touchdown"},
        {true, "safety", "GAME OVER \u2014 RED wins by a safety"},
        {false, "safety   ", "GAME OVER \u2014 YELLOW wins by a safety"},
    };
    for (const Case& c : cases) {
        test::freshGame();
        test::attackEast(76);
        GLOBAL.playActive = GLOBAL.playOver = true;
        GLOBAL.gameOver = true;
        GLOBAL.redWon = c.redWon;
        GLOBAL.scoreType = c.scoreType;
        EXPECT_EQ(situationText(), c.text);
    }
}

}  // namespace
}  // namespace tc
