// A game the program stopped in (a kill, the power gone) is offered for the archive at the
// next start, closed at its last whole action, and extended from exactly there.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "program/silent_replay.h"
#include "program/unfinished_game.h"
#include "records/boxscore.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "scenarios/scenario.h"
#include "state/global.h"

namespace tc::test {
namespace {

namespace fs = std::filesystem;

// The computer plays both sides from fixed seeds: the game plays itself.
const std::string DEMONSTRATION =
    "seed 12\nautook on\ncomputer both club\ncomputer seed 3\npress \"Play a New Game\"\n";

std::vector<std::string> linesOfText(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Runs the demonstration and stops the program at its stopAt-th transcript line that begins
// with `at` (a computer action, a draw), as a kill would: the files are left as written.
void playAndStop(Scenario& s, int stopAt, const std::string& at = "computer> ") {
    int seen = 0;
    s.platform.sink = [&](const std::string& l) {
        if (l.rfind(at, 0) == 0 && ++seen == stopAt) throw headless::ScriptEnded("stopped");
    };
    s.run(DEMONSTRATION + "press \"QUIT\"\n");
    s.platform.sink = nullptr;
    drawLog().close();
    gameRecord().close();
    ASSERT_FALSE(s.quit) << "the game ended before its stop";
}

enum class Damage { None, HalfWrittenLine, ClickGroupCut, DrawWithoutItsAction };

void damage(Scenario& s, Damage d) {
    if (d == Damage::DrawWithoutItsAction) {
        // A draw logged, and the stop came before the action that took it was recorded.
        writeFile(s.dir.path() / "new game/rNumbers.txt", s.file("new game/rNumbers.txt") + " 0.500000000000\n");
        return;
    }
    const fs::path path = s.dir.path() / "new game/game.txt";
    std::string text = s.file("new game/game.txt");
    if (d == Damage::HalfWrittenLine) {
        text.resize(text.size() - 4);  // the last line's end and a few characters
    } else if (d == Damage::ClickGroupCut) {
        // The stop fell inside the last click's four lines: its last two never came.
        std::vector<std::string> lines = linesOfText(text);
        std::size_t mflag = lines.size();
        while (mflag > 0 && lines[mflag - 1].rfind("mFlag", 0) != 0) --mflag;
        ASSERT_GT(mflag, 0u);
        lines.resize(mflag + 1);  // "mFlag" and "jclick" stay
        text.clear();
        for (const std::string& l : lines) text += l + "\n";
    }
    writeFile(path, text);
}

// The box score a replay of the game's files counts.
std::vector<std::string> tallied(const std::string& record, const std::string& draws) {
    std::vector<std::string> box;
    const ReplayOutcome out = replayFilesSilently(record, draws, true, [&box](ReplayStep step) {
        if (step == ReplayStep::EndOfGame) box = boxScoreLines();
    });
    EXPECT_TRUE(out.ok) << out.problem;
    return box;
}

TEST(UnfinishedGame, AGameTheProgramStoppedInIsArchivedAtTheNextStartAndExtendedFromWhereItStopped) {
    struct Case {
        int stopAt;
        const char* at;
        Damage damage;
    };
    // At a computer's action; at a draw (its action recorded, its draws taken in part); at
    // the snap's signal, its draw logged before the defense's "ready" is recorded; with the
    // record's last line or click cut short.
    for (const Case c : {Case{40, "computer> ", Damage::None}, Case{20, "draw ", Damage::None},
                         Case{3, "sound hupHup", Damage::None},
                         Case{60, "computer> ", Damage::DrawWithoutItsAction},
                         Case{88, "computer> ", Damage::HalfWrittenLine},
                         Case{130, "computer> ", Damage::ClickGroupCut}}) {
        SCOPED_TRACE("stopped at " + std::string(c.at) + std::to_string(c.stopAt) + ", damage " +
                     std::to_string(static_cast<int>(c.damage)));
        Scenario s;
        playAndStop(s, c.stopAt, c.at);
        damage(s, c.damage);
        const std::vector<std::string> stopped = linesOfText(s.file("new game/game.txt"));
        const std::vector<std::string> stoppedDraws = linesOfText(s.file("new game/rNumbers.txt"));

        // The next start offers it; "Yes", a name, SAVE.
        s.run("autook on\npress \"Yes\"\nfield 1 \"stopped\"\npress \"SAVE\"\npress \"QUIT\"\n");
        ASSERT_TRUE(s.quit) << s.all();
        bool offered = false;
        for (const std::string& l : s.transcript()) offered |= l.rfind("window \" Unfinished Game\"", 0) == 0;
        EXPECT_TRUE(offered) << s.all();

        // The archived record is the stopped one up to an action near its end, then the exit.
        const std::vector<std::string> closed = linesOfText(s.file("archived games/stopped_game.txt"));
        ASSERT_GE(closed.size(), 2u);
        EXPECT_EQ(closed.back(), "exitPlay    T");
        const std::size_t kept = closed.size() - 1;
        ASSERT_LE(kept, stopped.size());
        EXPECT_GE(kept + 8, stopped.size()) << "more than the last action was cut";
        for (std::size_t i = 0; i < kept; ++i) ASSERT_EQ(closed[i], stopped[i]) << "line " << i + 1;
        // Its draws are the stopped game's first ones; its box score is the one live play
        // counted up to there.
        const std::vector<std::string> draws = linesOfText(s.file("archived games/stopped_rNumbers.txt"));
        ASSERT_LE(draws.size(), stoppedDraws.size());
        if (c.damage == Damage::DrawWithoutItsAction) {
            EXPECT_EQ(draws.size() + 1, stoppedDraws.size());
        }
        EXPECT_TRUE(std::equal(draws.begin(), draws.end(), stoppedDraws.begin()));
        EXPECT_EQ(s.file("archived games/stopped_boxScore.txt").rfind(" Incomplete Game\n", 0), 0u);
        EXPECT_TRUE(replaySilently("stopped").ok) << replaySilently("stopped").problem;
        EXPECT_FALSE(fs::exists(s.dir.path() / "new game/game.txt"));

        // Replayed and extended, the game goes on to its end from there.
        int plays = 0;
        for (const std::string& l : closed) plays += l.rfind("End Play #", 0) == 0;
        s.run("autook on\ncomputer both club\ncomputer seed 4\npress \"Archived Games\"\nselect 1\n"
              "press \"Replay\"\nfield 1 \"" + std::to_string(plays) +
              "\"\npress \"REPLAY\"\npress \"Extend the Game\"\npress \"QUIT\"\n");
        ASSERT_TRUE(s.quit) << s.all();
        bool noBox = false;
        for (const std::string& l : s.transcript()) noBox |= l.rfind("window \" No Box Score\"", 0) == 0;
        EXPECT_FALSE(noBox) << s.all();
        const std::vector<std::string> extended = linesOfText(s.file("new game/game.txt"));
        ASSERT_GT(extended.size(), kept);
        for (std::size_t i = 0; i < kept; ++i) ASSERT_EQ(extended[i], closed[i]) << "line " << i + 1;
        EXPECT_EQ(rtrim(extended.back()).rfind("Score", 0), 0u) << "the extended game was won";
        // The box score of the whole game, as live play and the closing replay counted it,
        // is the one a replay of the whole game counts.
        const std::vector<std::string> box = linesOfText(s.file("new game/boxScore.txt"));
        EXPECT_EQ(box, tallied(newGamePath("game.txt"), newGamePath("rNumbers.txt")));
    }
}

TEST(UnfinishedGame, OnlyAGameStoppedAfterAPlayIsOfferedAndNoMeansItsFilesStayAsTheyWere) {
    // Left by EXIT and not saved: a finished record, nothing to offer.
    {
        Scenario s;
        s.run(OPENING + QB_RUN_PLAY +
              "press \"Line Up For Next Play\"\npress \"EXIT\"\npress \"Exit Without Saving\"\n");
        int plays = 0;
        EXPECT_FALSE(unfinishedGameLeft(plays));
    }
    // Stopped in its first play: nothing can be replayed yet.
    {
        Scenario s;
        playAndStop(s, 5);
        int plays = 0;
        EXPECT_FALSE(unfinishedGameLeft(plays));
    }
    // Stopped later and the offer declined: asked again at the next start, the files untouched.
    Scenario s;
    playAndStop(s, 60);
    const std::string record = s.file("new game/game.txt");
    const std::string draws = s.file("new game/rNumbers.txt");
    s.run("autook on\npress \"No\"\npress \"QUIT\"\n");
    ASSERT_TRUE(s.quit) << s.all();
    EXPECT_EQ(s.file("new game/game.txt"), record);
    EXPECT_EQ(s.file("new game/rNumbers.txt"), draws);
    int plays = 0;
    EXPECT_TRUE(unfinishedGameLeft(plays));
    EXPECT_GE(plays, 1);
}

}  // namespace
}  // namespace tc::test
