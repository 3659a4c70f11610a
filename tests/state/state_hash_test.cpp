// The position's hash: everything the rules decide about where the game stands changes it;
// what only the screen or live play keeps (a replay's animation, the box score, the last
// click) leaves it alone, so a live game and its replay reach the same hash.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "state/global.h"
#include "state/state_hash.h"

namespace tc {
namespace {

// A named edit of a position. The name is printed when an expectation fails, and apply works on a
// copy of the base position.
struct Change {
    const char* field;
    std::function<void(Global&)> apply;
};

// A position in the middle of a play, with each man on a square of his own. The edits in the first
// test must differ from these values to prove anything: redOnOffense is true here because its edit
// clears it, and man 22 stands on row 1 + 22 % 15 = 8, which the edit makes 9.
Global aPosition() {
    Global g;
    for (int i = 1; i <= MEN; ++i) {
        g.manRow[i] = 1 + i % 15;
        g.manCol[i] = 1 + i % 20;
        g.onField[i] = g.onFieldPending[i] = true;
    }
    g.redOnOffense = true;
    g.scrimLine = 40;
    g.firstDownLine = 50;
    g.ballSpot = 44;
    g.down = 2;
    g.ballRow = 8;
    g.ballCol = 7;
    g.manWithBall = 9;
    return g;
}

TEST(StateHash, EveryFieldOfThePositionChangesIt) {
    const std::vector<Change> changes = {
        {"manRow", [](Global& g) { g.manRow[22] += 1; }},
        {"manCol", [](Global& g) { g.manCol[1] -= 1; }},
        {"onFieldPending", [](Global& g) { g.onFieldPending[12] = false; }},
        {"redOnOffense", [](Global& g) { g.redOnOffense = false; }},
        {"redDefendsWest", [](Global& g) { g.redDefendsWest = true; }},
        {"offenseEastward", [](Global& g) { g.offenseEastward = true; }},
        {"scrimLine", [](Global& g) { g.scrimLine = 42; }},
        {"firstDownLine", [](Global& g) { g.firstDownLine = 52; }},
        {"ballSpot", [](Global& g) { g.ballSpot = 46; }},
        {"down", [](Global& g) { g.down = 3; }},
        {"ballRow", [](Global& g) { g.ballRow = 9; }},
        {"ballCol", [](Global& g) { g.ballCol = 8; }},
        {"manWithBall", [](Global& g) { g.manWithBall = 0; }},
        {"looseBall", [](Global& g) { g.looseBall = true; }},
        {"ballInAir", [](Global& g) { g.ballInAir = true; }},
        {"turnover", [](Global& g) { g.turnover = true; }},
        {"incompletePass", [](Global& g) { g.incompletePass = true; }},
        {"passCompleted", [](Global& g) { g.passCompleted = true; }},
        {"passIntercepted", [](Global& g) { g.passIntercepted = true; }},
        {"gameOver", [](Global& g) { g.gameOver = true; }},
        {"redWon", [](Global& g) { g.redWon = true; }},
    };
    const Global base = aPosition();
    const std::uint32_t h = stateHash(base, 5);
    EXPECT_EQ(stateHash(base, 5), h);
    // The play number is an argument and not read from the position, so the same position at the
    // end of another play hashes differently.
    EXPECT_NE(stateHash(base, 6), h) << "the play number";
    for (const Change& c : changes) {
        // A new copy for each edit keeps the edits from adding up, so a failure points at one
        // field.
        Global g = base;
        c.apply(g);
        EXPECT_NE(stateHash(g, 5), h) << c.field;
    }
}

// The reverse of the test above: a field added to the hash by mistake shows up here. Clearing
// onField[3] leaves onFieldPending[3] true, and it is the pending flag that the hash takes in.
TEST(StateHash, WhatOnlyTheScreenOrLivePlayKeepsLeavesItAlone) {
    const std::vector<Change> changes = {
        {"onField (follows a replay's animation)", [](Global& g) { g.onField[3] = false; }},
        {"shownManRow", [](Global& g) { g.shownManRow[3] = 11; }},
        {"shownBallCol", [](Global& g) { g.shownBallCol = 4; }},
        {"box score", [](Global& g) { g.runs[0] += 1, g.passingYards[1] += 12; }},
        {"the last click", [](Global& g) { g.mFlag = 1, g.jclick = 3, g.iclick = 4; }},
        {"replay control", [](Global& g) { g.replayMode = true, g.replayVisible = true; }},
        {"banner", [](Global& g) { g.bannerText = "Dead Ball"; }},
        {"instant replay request", [](Global& g) { g.instantReplayRequested = true; }},
    };
    const Global base = aPosition();
    for (const Change& c : changes) {
        Global g = base;
        c.apply(g);
        EXPECT_EQ(stateHash(g, 5), stateHash(base, 5)) << c.field;
    }
}

TEST(StateHash, TextReadsBackAndRefusesWhatIsNoHash) {
    for (const std::uint32_t h : {0u, 0x0badf00du, 0xffffffffu}) {
        // Starts at 1, a value none of the hashes has, so that reading back 0 shows the result was
        // really written.
        std::uint32_t back = 1;
        ASSERT_TRUE(readHashText(hashText(h), back)) << hashText(h);
        EXPECT_EQ(back, h);
    }
    // Small values are padded with zeros to eight lowercase digits, which keeps the text at one
    // fixed width.
    EXPECT_EQ(hashText(0x0badf00d), "0badf00d");
    std::uint32_t v = 0;
    // Reading accepts capitals too, though hashText() writes small letters.
    EXPECT_TRUE(readHashText("DEADBEEF", v));
    // Exactly eight hex digits are required. The last two texts have the right length but begin
    // with a space or a sign, which the standard number parsers would let through.
    for (const char* bad : {"", "1234567", "123456789", "1234567g", " 1234567", "-1234567"})
        EXPECT_FALSE(readHashText(bad, v)) << bad;
}

}  // namespace
}  // namespace tc
