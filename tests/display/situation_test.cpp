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
};

// RED has the ball: man 4 is RED's G2, man 20 YELLOW's L3, man 17 YELLOW's L1, man 8 RED's Q.
TEST(ContactText, TellsWhatTheContactOfAClickDid) {
    const ContactCase cases[] = {
        {"block", 4, 20, 8, "G2 blocks L3 \u2014 G2 and L3 off the field"},
        {"half block", 17, 4, 8, "L1 blocks G2 \u2014 G2 half blocked, L1 off the field"},
        {"no contact", 4, 0, 8, ""},
    };
    for (const auto& c : cases) {
        test::freshGame();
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

}  // namespace
}  // namespace tc
