// The marks of where a selected man may go: at positions met in self-played games (lineups
// and turns, offense and defense, passes in the air and scrambles), every man who may be
// selected is selected by a right click on a copy of the game, and every square of the field
// (the columns beside it too) is clicked on a copy through the click handler. The marked
// squares are exactly those whose click the rules accept. The marks are drawing only: a
// scripted game leaves the same files with them on and off.
#include <gtest/gtest.h>

#include <filesystem>

#include "program/game.h"
#include "records/game_files.h"
#include "records/settings_file.h"
#include "rules/action.h"
#include "rules/reach.h"
#include "rules/rules_io.h"
#include "scenarios/scenario.h"
#include "selfplay.h"
#include "state/lineup.h"
#include "state/men.h"

namespace tc::test {
namespace {

struct Tally {
    int lineupOffense = 0, lineupDefense = 0, moveOffense = 0, moveDefense = 0;
    int ballInAir = 0, scramble = 0, squaresMarked = 0, positions = 0;
};

// Every man the click handler lets the side to act select, judged at one position.
void checkPosition(const Global& game, Tally& tally) {
    const bool lineup = game.setOffense || game.setDefense;
    if (game.replayMode || !(lineup || (game.playActive && !game.playOver))) return;
    ++tally.positions;
    for (int m = 1; m <= MEN; ++m) {
        if (!inPlay(game, m)) continue;
        Global selected = game;
        SilentRules selectIo;
        applyClick(selected, selectIo, selected.manCol[m], selected.manRow[m], true);
        if (selected.selectedMan != m) continue;
        const Reach reach = reachOfSelectedMan(selected);
        for (int row = 1; row <= 15; ++row) {
            for (int col = 0; col <= 21; ++col) {
                if (col == selected.manCol[m] && row == selected.manRow[m]) {
                    EXPECT_FALSE(reach.has(col, row)) << "his own square is not marked";
                    continue;
                }
                Global tried = selected;
                SilentRules io(static_cast<std::uint64_t>(col * 100 + row));
                io.countRefusals = true;
                applyClick(tried, io, col, row, false);
                const bool accepted = io.refusals == 0;
                ASSERT_EQ(reach.has(col, row), accepted)
                    << "man " << m << " to column " << col << " row " << row
                    << (lineup ? " in a lineup" : " in a turn") << " (play " << game.playNumber
                    << ", turn " << game.turnNo << ", squares left " << game.squaresRemaining
                    << ")";
            }
        }
        tally.squaresMarked += reach.count();
        const bool offense = isOffense(game, m);
        if (lineup)
            ++(offense ? tally.lineupOffense : tally.lineupDefense);
        else
            ++(offense ? tally.moveOffense : tally.moveDefense);
        if (!lineup && game.ballInAir) ++tally.ballInAir;
        if (!lineup && game.scramble && m == offenseQB(game)) ++tally.scramble;
    }
}

TEST(MoveMarks, AreExactlyTheSquaresTheClickHandlerAccepts) {
    TempDir dir;
    Tally tally;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        selfplay::PlayerOptions options;
        options.seed = seed;
        options.maxPlays = 4;
        options.instantReplayChance = 0;
        options.save = false;
        options.passCallChance = 0.8;  // throws and scrambles as well as runs
        int events = 0;
        gameEventObserver = [&](const char*) {
            // A sample of the positions, not all: each costs a click on a copy per square.
            if (++events % 5 == 0) checkPosition(GLOBAL, tally);
        };
        const selfplay::GameRun run = selfplay::playGame(platform, options);
        gameEventObserver = nullptr;
        EXPECT_TRUE(run.quit) << "seed " << seed << " waits at " << run.waitingAt;
        if (HasFatalFailure()) return;
    }
    // Lineups and turns of both sides were judged, with squares to mark.
    EXPECT_GT(tally.lineupOffense, 20);
    EXPECT_GT(tally.lineupDefense, 20);
    EXPECT_GT(tally.moveOffense, 20);
    EXPECT_GT(tally.moveDefense, 20);
    EXPECT_GT(tally.squaresMarked, 1000);
    EXPECT_GT(tally.ballInAir, 10);
    EXPECT_GT(tally.scramble, 0);
    std::cout << tally.positions << " positions; men judged: lineup " << tally.lineupOffense
              << " offense, " << tally.lineupDefense << " defense; turns " << tally.moveOffense
              << " offense, " << tally.moveDefense << " defense (" << tally.ballInAir
              << " with the ball in the air, " << tally.scramble << " scrambling)\n";
}

// Nothing to mark without a selection, in a replay, or while the play is being called.
TEST(MoveMarks, NoneWithoutASelectedManInALineupOrTurn) {
    freshGame();
    Global& g = GLOBAL;
    attackEast(20);
    ALIGN_TO_SCRIMLINE();
    g.setOffense = true;
    g.selectedMan = 0;
    EXPECT_EQ(reachOfSelectedMan(g).count(), 0);
    g.selectedMan = 11;
    const int inLineup = reachOfSelectedMan(g).count();
    EXPECT_GT(inLineup, 0);
    g.replayMode = true;
    EXPECT_EQ(reachOfSelectedMan(g).count(), 0);
    g.replayMode = false;
    g.setOffense = false;
    g.offReady = true;  // the play-call bar: a click on the field is no move
    EXPECT_EQ(reachOfSelectedMan(g).count(), 0);
}

// A scripted game's record files with the marks shown and not shown.
std::string scriptedGameFiles(bool marks) {
    Scenario s;
    s.run(std::string("settings showmoves ") + (marks ? "on" : "off") + "\n" + OPENING +
          QB_RUN_PLAY + R"(
press "Line Up For Next Play"
click 11 8 right
click 10 8 left
press "EXIT"
press "Exit Without Saving"
press "QUIT"
)");
    EXPECT_TRUE(s.quit) << s.waitingAt;
    EXPECT_EQ(showMoves(), marks);
    std::string files;
    for (const char* f : {"game.txt", "rNumbers.txt", "boxScore.txt"})
        files += std::string(f) + ":\n" + readFile(s.dir.path() / NEW_GAME_DIR / f);
    return files;
}

TEST(MoveMarks, LeaveTheRecordsAsTheyAre) {
    const std::string on = scriptedGameFiles(true);
    const std::string off = scriptedGameFiles(false);
    setShowMoves(true);
    EXPECT_NE(on.find("End Play"), std::string::npos);
    EXPECT_EQ(on, off);
}

}  // namespace
}  // namespace tc::test
