// The computer side: it keeps to what its side may see, draws nothing from the game, finishes
// every turn that can be finished, and plays whole games through a person's clicks and
// buttons, whose records replay exactly with no computer at all.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "computer/brain.h"
#include "computer/computer.h"
#include "display/carrier_area.h"
#include "display/field.h"
#include "display/metrics.h"
#include "match.h"
#include "program/main.h"
#include "records/game_files.h"
#include "rules/action.h"
#include "rules/play_steps.h"
#include "rules/rules_io.h"
#include "selfplay.h"
#include "state/global.h"
#include "state/lineup.h"
#include "state/men.h"
#include "support/test_support.h"

namespace tc {
namespace {

using computer::Brain;
using computer::Choice;
using computer::Style;

// A game at its first lineup: RED on offense attacking East from its own 20, the metrics of
// a 1920 x 1080 screen.
Global startingGame() {
    test::freshGame();
    Global& g = GLOBAL;
    g.newDieRollTackle = true;
    g.redOnOffense = true;
    g.redDefendsWest = true;
    g.offenseEastward = true;
    g.scrimLine = 20;
    g.down = 1;
    ALIGN_TO_SCRIMLINE(g);
    BALLCARRIER_AREA(g.carrierAreaLeft, g.carrierAreaTop, g.carrierAreaRight, g.carrierAreaBottom);
    return g;
}

Choice press(const std::string& label) { return Choice{true, label}; }
Choice click(int col, int row, bool right) { return Choice{false, "", col, row, right}; }

// The player's next action in g, from the view of the side that must act.
Choice nextIn(computer::Player& player, const Global& g) { return player.next(computer::viewOfSideToAct(g)); }
std::string keyOf(const Global& g) { return computer::publicKey(computer::viewOfSideToAct(g)); }

// ---- what the defense may see --------------------------------------------------------------

struct HiddenCall {
    const char* call;  // the offense's button
};

// The offense calls, snaps and moves its tight end three squares aside (the same public moves
// for every call); the defense, with the same seed, must do the same in every case.
std::vector<Choice> defenseActions(const char* call, Style style, std::vector<std::string>& keys) {
    Global g = startingGame();
    SilentRules io(99);
    // Allotments: 3 for the offense's turn, 5 for the defense's, then 4.
    for (double d : {0.0, 0.55, 0.3}) io.script(d);
    Brain defense(style, 4242);
    std::vector<Choice> seen;
    EXPECT_TRUE(computer::applyChoice(g, io, press("Then Click Here to CALL THE PLAY")));
    EXPECT_TRUE(computer::applyChoice(g, io, press(call)));
    EXPECT_TRUE(g.setDefense);
    // The defense lines up.
    while (g.setDefense) {
        Choice c = nextIn(defense, g);
        seen.push_back(c);
        keys.push_back(keyOf(g));
        EXPECT_TRUE(computer::applyChoice(g, io, c)) << c.text();
    }
    // The offense's first turn: the tight end (man 6) from row 4 to row 1.
    const int te = offenseMan(g, 6);
    EXPECT_TRUE(computer::applyChoice(g, io, click(g.manCol[te], g.manRow[te], true)));
    EXPECT_TRUE(computer::applyChoice(g, io, click(g.manCol[te], 1, false)));
    EXPECT_EQ(g.turnNo, 1);
    // The defense's whole turn, as long as what both sides see stays the same.
    while (g.turnNo == 1 && !g.playOver) {
        Choice c = nextIn(defense, g);
        seen.push_back(c);
        keys.push_back(keyOf(g));
        EXPECT_TRUE(computer::applyChoice(g, io, c)) << c.text();
    }
    keys.push_back(keyOf(g));
    return seen;
}

TEST(ComputerDefense, NeverReadsTheHiddenCall) {
    for (Style style : {Style::Club, Style::Pro}) {
        std::vector<std::string> refKeys;
        const std::vector<Choice> ref = defenseActions("Q", style, refKeys);
        ASSERT_GE(ref.size(), 3u);  // the lineup and at least one move
        for (const char* call : {"F", "H", "T", "1", "5", "8", "11"}) {
            std::vector<std::string> keys;
            const std::vector<Choice> got = defenseActions(call, style, keys);
            // Step by step the same, up to the first action whose outcome the two calls made
            // differ (a defender who found the real carrier makes a tackle, not a block).
            std::size_t k = 0;
            for (; k < ref.size() && k < got.size(); ++k) {
                ASSERT_EQ(keys[k], refKeys[k]) << "call " << call << " step " << k;
                EXPECT_EQ(got[k], ref[k]) << "call " << call << " step " << k << ": "
                                          << got[k].text() << " <> " << ref[k].text();
                if (keys[k + 1] != refKeys[k + 1]) break;
            }
            EXPECT_GE(k, 2u) << call;
        }
    }
}

// ---- every turn that can be finished is finished ----------------------------------------

struct Cornered {
    const char* name;
    std::vector<int> defenders;  // defense's men (position k) left in the play
    int allotment;
};

// The defense to move with few men left: the turn must use the allotment exactly.
class ComputerFinishesTurns : public ::testing::TestWithParam<Cornered> {};

TEST_P(ComputerFinishesTurns, WithWhateverMenAreLeft) {
    const Cornered& c = GetParam();
    for (Style style : {Style::Random, Style::Greedy, Style::Club, Style::Pro}) {
        Global g = startingGame();
        SilentRules io(7);
        io.script(0.0);  // the offense's allotment: 3
        computer::applyChoice(g, io, press("Then Click Here to CALL THE PLAY"));
        computer::applyChoice(g, io, press("Q"));
        computer::applyChoice(g, io, press("Click When Done"));
        for (int k = 1; k <= 11; ++k)
            if (std::find(c.defenders.begin(), c.defenders.end(), k) == c.defenders.end())
                g.onField[defenseMan(g, k)] = g.onFieldPending[defenseMan(g, k)] = false;
        // The offense ends its turn with its tight end; the defense gets c.allotment squares.
        const int te = offenseMan(g, 6);
        computer::applyChoice(g, io, click(g.manCol[te], g.manRow[te], true));
        g.squaresRemaining = 3;
        const double r = (c.allotment - g.minSquares + 0.5) / (g.maxSquares - g.minSquares + 1.0);
        io.script(r);
        computer::applyChoice(g, io, click(g.manCol[te], 1, false));
        ASSERT_EQ(g.turnNo, 1);
        ASSERT_EQ(g.squaresRemaining, c.allotment);
        Brain brain(style, 11);
        int actions = 0;
        while (g.turnNo == 1 && !g.playOver && actions < 100) {
            const Choice ch = nextIn(brain, g);
            ASSERT_FALSE(ch.press) << c.name << " " << computer::styleName(style) << ": " << ch.text();
            ASSERT_TRUE(computer::applyChoice(g, io, ch)) << c.name << ": refused " << ch.text();
            ++actions;
        }
        EXPECT_TRUE(g.turnNo == 2 || g.playOver) << c.name << " " << computer::styleName(style);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerFinishesTurns,
    ::testing::Values(Cornered{"a tackle and a guard use 5", {1, 3}, 5},
                      Cornered{"two tackles use 4", {1, 2}, 4},
                      Cornered{"the safety alone uses 6", {11}, 6},
                      Cornered{"two guards use 6", {3, 4}, 6},
                      Cornered{"a back and a guard use 3", {7, 5}, 3}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ComputerProperty, FiveHundredGamesComputerAgainstComputerNeverStick) {
    // The cheapest strength on both sides (one game in twenty the strongest on one side). A game
    // of the rules of old records may still stop at a turn that no sequence of moves can end
    // (too few men left to use the allotment): never at one that could be ended.
    match::Options o;
    o.maxPlays = 400;
    int finished = 0, impossible = 0;
    for (int i = 0; i < 500; ++i) {
        const Style red = i % 20 == 3 ? Style::Pro : Style::Club;
        const Style yellow = i % 20 == 13 ? Style::Pro : Style::Club;
        const match::GameResult r = match::playGame(red, yellow, 7000 + i, i % 2 == 0, o, nullptr);
        EXPECT_FALSE(r.stuck && r.finishable) << "game " << i;
        EXPECT_FALSE(r.refused) << "game " << i;
        EXPECT_FALSE(r.playCap || r.endless) << "game " << i;
        finished += r.winner != 0;
        impossible += r.stuck && !r.finishable;
    }
    EXPECT_EQ(finished + impossible, 500);
    EXPECT_GE(finished, 490);
}

TEST(ComputerProperty, TheFinishingCheckKnowsATurnTooBigForTheMenLeft) {
    Global g = startingGame();
    SilentRules io(3);
    io.script(0.0);
    computer::applyChoice(g, io, press("Then Click Here to CALL THE PLAY"));
    computer::applyChoice(g, io, press("Q"));
    computer::applyChoice(g, io, press("Click When Done"));
    // The offense to move with only a tackle (2) and a guard (3) left.
    for (int k = 1; k <= 11; ++k)
        if (k != 1 && k != 3) g.onField[offenseMan(g, k)] = g.onFieldPending[offenseMan(g, k)] = false;
    g.squaresRemaining = g.allotment = 6;
    EXPECT_EQ(computer::turnFinishable(g, 1000000), 0);
    // Where a side that cannot move passes its turn (every new game), it can always be ended:
    // five squares, and the sixth passes.
    Global passing = g;
    passing.turnsMayPass = true;
    EXPECT_EQ(computer::turnFinishable(passing, 1000000), 1);
    g.squaresRemaining = g.allotment = 5;
    EXPECT_EQ(computer::turnFinishable(g, 1000000), 1);
    Brain brain(Style::Pro, 1);
    int actions = 0;
    while (g.turnNo == 0 && actions < 20) {
        const Choice c = nextIn(brain, g);
        ASSERT_FALSE(c.press) << c.text();
        ASSERT_TRUE(computer::applyChoice(g, io, c)) << c.text();
        ++actions;
    }
    EXPECT_EQ(g.turnNo, 1);
}

// ---- whole games through the program -------------------------------------------------------

void writeSettings(const std::string& red, const std::string& yellow, const std::string& level,
                   const std::string& pause = "0.00") {
    std::ofstream f("settings.txt");
    f << "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    fast    \nMute Sound         T\n"
      << "Red Player      " << red << "\nYellow Player   " << yellow << "\nComputer Level  " << level
      << "\nMove Pause        " << pause << "\n";
}

int drawLines(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.find('.') != std::string::npos) ++n;
    return n;
}

TEST(ComputerGames, APersonAgainstTheComputerReplaysWithoutIt) {
    for (int i = 0; i < 4; ++i) {
        test::TempDir dir;
        const bool computerRed = i % 2 == 0;
        writeSettings(computerRed ? "Computer" : "Person", computerRed ? "Person" : "Computer",
                      i < 2 ? "Pro" : "Club");
        computer::seedComputer(100 + i);
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        int computerActions = 0;
        platform.sink = [&](const std::string& l) { computerActions += l.rfind("computer> ", 0) == 0; };
        selfplay::PlayerOptions o;  // the scripted person
        o.seed = 500 + i;
        o.instantReplayChance = 0.2;
        o.gameName = "vs-computer";
        std::vector<selfplay::Snapshot> live;
        {
            selfplay::SnapshotLog log;
            const selfplay::GameRun run = selfplay::playGame(platform, o);
            ASSERT_TRUE(run.quit) << run.waitingAt;
            EXPECT_FALSE(run.stats.exitedByCap || run.stats.exitedStuck) << "game " << i;
            live = log.live();
        }
        EXPECT_GT(computerActions, 10) << "game " << i;
        EXPECT_EQ(platform.draws.size(),
                  static_cast<std::size_t>(drawLines(archivedPath("vs-computer", "_rNumbers.txt"))))
            << "the computer took a draw of the game";
        ASSERT_GE(live.size(), 1u);
        EXPECT_NE(live.back().text.find("gameOver=T"), std::string::npos) << live.back().text;

        // The same records on a program with no computer side.
        fieldPlayer = nullptr;
        std::remove("settings.txt");
        headless::HeadlessPlatform replayer;
        replayer.keepTranscript = false;
        replayer.canvas().recording = false;
        selfplay::SnapshotLog log;
        ASSERT_TRUE(selfplay::replayArchivedGame(replayer, "vs-computer", 100000, 100000));
        EXPECT_FALSE(GLOBAL.redComputer || GLOBAL.yellowComputer);
        const std::vector<selfplay::Snapshot> replayed = log.replayed();
        ASSERT_EQ(replayed.size(), live.size()) << "game " << i;
        for (std::size_t k = 0; k < live.size(); ++k)
            EXPECT_EQ(selfplay::firstDifference(live[k].text, replayed[k].text), "")
                << "game " << i << " snapshot " << k;
    }
}

TEST(ComputerGames, TheSameSeedsPlayTheSameGameAndTheComputerSeedAloneChangesIt) {
    auto playOnce = [](std::uint64_t computerSeed) {
        test::TempDir dir;
        writeSettings("Computer", "Computer", "Club");
        computer::seedComputer(computerSeed);
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        selfplay::PlayerOptions o;
        o.seed = 77;
        o.gameName = "demo";
        const selfplay::GameRun run = selfplay::playGame(platform, o);
        EXPECT_TRUE(run.quit) << run.waitingAt;
        // The computer left the game itself: it stays in "new game/", not archived.
        std::string record = test::readFile(newGamePath("game.txt"));
        EXPECT_EQ(platform.draws.size(),
                  static_cast<std::size_t>(drawLines(newGamePath("rNumbers.txt"))));
        return record;
    };
    const std::string a = playOnce(1), b = playOnce(1), c = playOnce(2);
    EXPECT_NE(a.find("Score"), std::string::npos);  // the game played itself to its end
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// The program from its title window, its person's actions from the platform's queue: whether
// QUIT ended it, or where it waited when they ran out (or one did not fit).
std::string runProgram(headless::HeadlessPlatform& platform) {
    setPlatform(&platform);
    try {
        MAIN();
        return "quit";
    } catch (const headless::ScriptEnded& e) {
        return "waiting at \"" + e.waitingAt + "\"";
    } catch (const headless::ScriptError& e) {
        return e.what();
    }
}

bool has(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

// A demonstration: from "Play a New Game" to the title window again with nobody answering.
// Each result (the toss, the end of each play, the end of the game) stayed five pauses with the
// button that goes on from it left to the person; each other action came after one pause with
// only RULES, Men and EXIT left to him. The computer left the game itself: nobody is asked to
// archive it, and it stays in "new game/".
TEST(ComputerGames, AGameOfTheComputerAgainstItselfRunsByItselfAndHoldsEachResult) {
    test::TempDir dir;
    writeSettings("Computer", "Computer", "Club", "0.40");
    computer::seedComputer(6);
    headless::HeadlessPlatform platform;
    platform.canvas().recording = false;
    platform.seed(7);
    platform.press("Play a New Game");
    platform.press("QUIT");
    ASSERT_EQ(runProgram(platform), "quit");

    for (const auto& w : platform.windows) EXPECT_NE(w.caption, " Archive Game ?");
    EXPECT_NE(test::readFile(newGamePath("game.txt")).find("Score"), std::string::npos);
    EXPECT_TRUE(listArchivedGames().empty());
    int results = 0, others = 0;
    for (const auto& h : platform.holds) {
        std::string goOn;
        for (const char* b : {"Start the Scrimmage", "Line Up For Next Play", "Return to Locker Room"})
            if (has(h.shown.buttons, b)) goOn = b;
        if (!goOn.empty()) {
            ++results;
            EXPECT_DOUBLE_EQ(h.seconds, 2.0) << goOn;
            EXPECT_TRUE(has(h.pressable, goOn)) << goOn << " cannot be pressed";
        } else {
            ++others;
            EXPECT_DOUBLE_EQ(h.seconds, 0.4);
            for (const std::string& b : h.pressable)
                EXPECT_TRUE(b == "RULES" || b == "Men" || b == "EXIT") << b << " left pressable";
        }
    }
    // The toss, a play's end, the game's end (the seed is one whose game takes two plays).
    EXPECT_GE(results, 3);
    EXPECT_GT(others, 10);
}

// A person against the computer answers the toss and the archive question himself.
TEST(ComputerGames, APersonAgainstTheComputerStillStartsAndArchivesHisGame) {
    test::TempDir dir;
    writeSettings("Person", "Computer", "Club", "0.40");
    computer::seedComputer(5);
    headless::HeadlessPlatform platform;
    platform.canvas().recording = false;
    platform.seed(7);
    platform.press("Play a New Game");
    EXPECT_EQ(runProgram(platform), "waiting at \"\"");  // the toss, caption ""
    ASSERT_NE(platform.lastWindow(), nullptr);
    EXPECT_TRUE(has(platform.lastWindow()->buttons, "Start the Scrimmage"));
    EXPECT_TRUE(platform.holds.empty());

    // EXIT as RED's lineup waits: the archive question comes.
    headless::HeadlessPlatform again;
    again.canvas().recording = false;
    again.seed(7);
    again.press("Play a New Game");
    again.press("Start the Scrimmage");
    again.press("EXIT");
    EXPECT_EQ(runProgram(again), "waiting at \" Archive Game ?\"");
}

// ---- the person's hint -----------------------------------------------------------------------

// The hint is the strongest player's next action from the view of the side that must act, at
// the play call, in a turn and at a pass's target alike; it leaves the game as it was.
TEST(ComputerHint, IsTheProPlayersNextActionFromTheSideToActsView) {
    const std::uint64_t seed = 4711;
    int calls = 0, turns = 0, targets = 0;
    match::Options o;
    o.maxPlays = 14;
    o.beforeAction = [&](const Global& g) {
        const bool call = g.offReady, target = g.pass, turn = g.playActive && !g.playOver && !g.pass;
        int& seen = call ? calls : target ? targets : turn ? turns : calls;
        if (!(call || target || turn) || seen >= 3) return;
        ++seen;
        const std::optional<Choice> hinted = computer::hint(g, seed);
        ASSERT_TRUE(hinted.has_value());
        const int side = computer::sideToAct(g);
        EXPECT_EQ(*hinted, computer::makePlayer(Style::AllPro, seed)->next(computer::SideView(g, side)))
            << "side " << side;
        const std::string text = computer::hintText(g, hinted);
        if (call) {
            ASSERT_TRUE(hinted->press);
            EXPECT_TRUE(text.rfind("Hint: run by ", 0) == 0 || text.rfind("Hint: pass to zone ", 0) == 0)
                << text;
        }
        if (target) {
            EXPECT_FALSE(hinted->press);
            EXPECT_EQ(text, "Hint: throw to " + std::to_string(hinted->col) + " " + std::to_string(hinted->row));
        }
    };
    for (int game = 0; game < 6 && (calls < 3 || turns < 3 || targets < 1); ++game)
        match::playGame(Style::Club, Style::Club, 300 + game, game % 2 == 0, o, nullptr);
    EXPECT_GE(calls, 3);
    EXPECT_GE(turns, 3);
    EXPECT_GE(targets, 1);
    // Nobody must act: no hint.
    Global over = startingGame();
    over.gameOver = true;
    EXPECT_EQ(computer::hintText(over, computer::hint(over, seed)), "Hint: none");
}

bool shownOnCanvas(headless::HeadlessPlatform& p, const std::string& prefix) {
    for (const headless::DrawCall& c : p.canvas().calls)
        if (c.op == headless::DrawCall::Op::Text && c.text.rfind(prefix, 0) == 0) return true;
    return false;
}

// "Hint" (or '?') on the person's bars against the computer, drawn below the field and done by
// nobody; never on the computer's bars, nor in a game of two persons.
TEST(ComputerHint, TheButtonIsOnThePersonsBarOnly) {
    test::TempDir dir;
    writeSettings("Person", "Computer", "Pro");
    computer::seedComputer(5);
    headless::HeadlessPlatform platform;
    platform.seed(7);
    for (const char* b : {"Play a New Game", "Start the Scrimmage", "Hint"}) platform.press(b);
    platform.press("Then Click Here to CALL THE PLAY");
    platform.key("?");
    platform.press("H");
    const std::string end = runProgram(platform);
    ASSERT_EQ(end.rfind("waiting at", 0), 0u) << end;
    int personBars = 0;
    for (const auto& w : platform.windows) {
        if (!w.isBar) continue;
        ++personBars;
        ASSERT_GE(w.buttons.size(), 2u);
        EXPECT_EQ(w.buttons[w.buttons.size() - 2], "Hint") << w.prompt;
        EXPECT_EQ(w.buttons.back(), "EXIT") << w.prompt;
    }
    EXPECT_GE(personBars, 3);  // the lineup, the play call, the first turn
    EXPECT_FALSE(platform.holds.empty());  // the computer's defense lined up
    for (const auto& h : platform.holds) EXPECT_FALSE(has(h.shown.buttons, "Hint")) << h.shown.prompt;
    // At the lineup the coach either takes it as it stands or moves a man into a formation.
    EXPECT_TRUE(shownOnCanvas(platform, "Hint: press \"Then Click Here to CALL THE PLAY\"") ||
                shownOnCanvas(platform, "Hint: click ") || shownOnCanvas(platform, "Hint: move the man on "));
    EXPECT_TRUE(shownOnCanvas(platform, "Hint: run by ") || shownOnCanvas(platform, "Hint: pass to zone "));

    // Two persons: no hint.
    test::TempDir other;
    writeSettings("Person", "Person", "Pro");
    headless::HeadlessPlatform persons;
    persons.seed(7);
    for (const char* b : {"Play a New Game", "Start the Scrimmage", "Hint"}) persons.press(b);
    EXPECT_NE(runProgram(persons).find("Hint"), std::string::npos);  // the press found no button
    for (const auto& w : persons.windows) EXPECT_FALSE(has(w.buttons, "Hint")) << w.prompt;
    fieldPlayer = nullptr;
    hintGiver = nullptr;
}

std::vector<std::string> runScript(const std::string& script, int exitCode = 0) {
    test::TempDir dir;
    {
        std::ofstream f("s.txt");
        f << script;
    }
    const std::string cmd = std::string(TURFCLASH_SCRIPT_BIN) + " s.txt > out.txt";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), exitCode);
    std::ifstream in("out.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Every file under the current folder, by its path.
std::map<std::string, std::string> allFiles() {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator("."))
        if (e.is_regular_file()) out[e.path().generic_string()] = test::readFile(e.path().string());
    return out;
}

// A person against the computer, asking for a hint at every wait or at none: the same game,
// the same files byte for byte, the same draws of the game's random source.
TEST(ComputerHint, LeavesNoTraceInTheGamesFilesOrDraws) {
    struct Run {
        std::map<std::string, std::string> files;
        std::vector<double> draws;
        int hints = 0;
    };
    auto play = [](bool hints) {
        Run r;
        test::TempDir dir;
        writeSettings("Person", "Computer", "Pro");
        computer::seedComputer(34);  // a game of several plays against the coach
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        // What the script's hint line prints and what the Hint button draws.
        if (hints)
            platform.onWait = [&r] {
                const FieldHint shown = hintGiver();
                r.hints += shown.text != "Hint: none";
                // What the script's line says is what is drawn (asked now and then: a hint
                // is a whole look-ahead).
                if (r.hints % 4 == 1) {
                    const computer::WholeHint said = computer::wholeHint(GLOBAL);
                    EXPECT_EQ(shown.text, said.text);
                    EXPECT_EQ(shown.path, said.path);
                }
            };
        selfplay::PlayerOptions o;
        o.seed = 500;
        o.gameName = "hinted";
        const selfplay::GameRun run = selfplay::playGame(platform, o);
        EXPECT_TRUE(run.quit) << run.waitingAt;
        r.files = allFiles();
        r.draws = platform.draws;
        fieldPlayer = nullptr;
        if (hints) {
            // Its replay, every play shown: no Hint anywhere.
            headless::HeadlessPlatform replayer;
            replayer.canvas().recording = false;
            EXPECT_TRUE(selfplay::replayArchivedGame(replayer, "hinted", 1, 100000));
            EXPECT_FALSE(replayer.windows.empty());
            for (const auto& w : replayer.windows) EXPECT_FALSE(has(w.buttons, "Hint")) << w.prompt << w.caption;
        }
        return r;
    };
    const Run plain = play(false), hinted = play(true);
    EXPECT_GT(hinted.hints, 20);
    EXPECT_GT(plain.draws.size(), 50u);
    EXPECT_TRUE(plain.files.count("./archived games/hinted_game.txt"));
    EXPECT_EQ(plain.draws, hinted.draws);
    ASSERT_EQ(plain.files.size(), hinted.files.size());
    for (const auto& [path, text] : plain.files) {
        ASSERT_TRUE(hinted.files.count(path)) << path;
        EXPECT_EQ(selfplay::firstDifference(text, hinted.files.at(path)), "") << path;
    }
}

// The script line prints the hint and answers nothing: the wait goes on to the next line.
TEST(ComputerHint, TheScriptLinePrintsTheHint) {
    const std::vector<std::string> t = runScript(
        "seed 7\nautook on\ncomputer yellow pro\ncomputer seed 5\npress \"Play a New Game\"\n"
        "press \"Start the Scrimmage\"\nhint\npress \"Then Click Here to CALL THE PLAY\"\nhint\nhint\n"
        "press \"EXIT\"\n", 0);
    std::vector<std::string> hints;
    for (const std::string& l : t)
        if (l.rfind("Hint: ", 0) == 0) hints.push_back(l);
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_TRUE(hints[0].rfind("Hint: press \"", 0) == 0 || hints[0].rfind("Hint: click ", 0) == 0 ||
                hints[0].rfind("Hint: move the man on ", 0) == 0)
        << hints[0];
    EXPECT_TRUE(hints[1].rfind("Hint: run by ", 0) == 0 || hints[1].rfind("Hint: pass to zone ", 0) == 0)
        << hints[1];
    EXPECT_EQ(hints[1], hints[2]);  // the same position, the same hint
    const std::vector<std::string> bad = runScript("hint now\n", 2);
    ASSERT_FALSE(bad.empty());
    EXPECT_EQ(bad.back().rfind("error: line 1", 0), 0u) << bad.back();
}

TEST(ComputerGames, TheScriptShowsEachComputerActionBeforeWhatItCaused) {
    const std::vector<std::string> t = runScript(
        "seed 7\nautook on\ncomputer both club\ncomputer seed 5\npress \"Play a New Game\"\n"
        "press \"QUIT\"\n");
    ASSERT_FALSE(t.empty());
    EXPECT_EQ(t.back(), "end: quit");
    int snapLine = -1, readyLine = -1, clicks = 0, lockerRoom = -1, personAfterStart = 0;
    bool started = false;
    for (int i = 0; i < static_cast<int>(t.size()); ++i) {
        const std::string& l = t[i];
        if (l == "computer> press \"Click When Done\"" && readyLine < 0) readyLine = i;
        if (l == "sound hupHup" && snapLine < 0) snapLine = i;
        if (l.rfind("computer> click ", 0) == 0) ++clicks;
        if (l == "computer> press \"Return to Locker Room\"") lockerRoom = i;
        if (l == "window \"\" buttons \"Start the Scrimmage\"") started = true;
        else if (started && lockerRoom < 0 && l.rfind("> ", 0) == 0) ++personAfterStart;
    }
    EXPECT_GE(readyLine, 0);
    EXPECT_GT(snapLine, readyLine);  // the press comes before the snap it caused
    EXPECT_GT(clicks, 4);
    EXPECT_GT(lockerRoom, 0);  // the game played itself to its end
    EXPECT_EQ(personAfterStart, 0);

    // A bad line is named.
    const std::vector<std::string> bad = runScript("computer purple pro\n", 2);
    ASSERT_FALSE(bad.empty());
    EXPECT_EQ(bad.back().rfind("error: line 1", 0), 0u) << bad.back();
}

}  // namespace
}  // namespace tc
