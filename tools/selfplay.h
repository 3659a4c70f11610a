// Self-play: a seeded random player that plays whole games headless, from the title window
// through the archive dialog, a one-line snapshot of the game state for comparing a live game
// with its replays, and the deterministic signature of N self-played games.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "computer/player.h"
#include "platform/headless/headless.h"
#include "state/global.h"

namespace tc::selfplay {

struct PlayerOptions {
    std::uint64_t seed = 1;  // the player's choices, and the platform's draws (seedPlatform)
    // Actions after which the player presses EXIT at the first bar that offers it.
    int maxActions = 3000;
    // Plays after which the player leaves the game with EXIT at the next lineup (0: no limit).
    int maxPlays = 0;
    // Chance of pressing "Instant Replay" at an end of play. Decided by a stream of its own, so
    // that the same seed makes the same game whatever this chance.
    double instantReplayChance = 0.1;
    // Name typed into the archive dialog; blank: "selfplay-" + seed.
    std::string gameName;
    bool save = true;  // SAVE, or "Exit Without Saving"
    // Chance that the ball carrier of a play runs back toward his own goal instead of forward
    // (the way safeties happen).
    double retreatChance = 0.08;
    // Chance that a move is made crooked on purpose, to be refused.
    double crookedMoveChance = 0.02;
    // Chance that a play is called as a pass (else a run).
    double passCallChance = 0.5;
    // How keen the ball carrier is to gain ground: weight per square gained (0: he stays
    // put unless retreating; long games come from that).
    double carrierDash = 2.0;
    // The ball carrier only steps up to the line of scrimmage and waits there (unless no other
    // man can move): plays end near the line, so games run long.
    bool carrierToLine = false;
};

// What the player did, by kind.
struct PlayerStats {
    int actions = 0;                // every answer given
    int gameActions = 0;            // answers that count toward maxActions
    int instantReplays = 0;         // "Instant Replay" presses
    int lineupMoves = 0;            // men moved while lining up
    int moves = 0;                  // moves in turns
    int crookedMoves = 0;           // moves made to be refused
    int blockAttempts = 0;          // moves onto an opponent who is not the carrier
    int doubleTeams = 0;            // of those, onto a man already half-blocked
    int tackleAttempts = 0;         // moves onto the carrier, or of the carrier onto an opponent
    int passesThrown = 0;           // pass targets clicked
    int scrambles = 0;              // "Scramble" presses
    bool exitedByCap = false;       // EXIT pressed because maxActions was reached
    bool exitedStuck = false;       // EXIT pressed because the side to move could not end its turn
    bool exitedAtMaxPlays = false;  // EXIT pressed after maxPlays plays
    bool gameStarted = false;
    bool archived = false;  // SAVE pressed
};

// The random player's decisions at a bar of the game: lineups, play calls, the quarterback's
// choice, the pass target and the moves of a turn, each from the view of the side that must
// act (as the defense it sees nothing of the call that the rules keep hidden). Every choice
// comes from its own generator seeded by options.seed.
class RandomSide : public computer::Player {
public:
    // note: a line for the transcript.
    RandomSide(const PlayerOptions& options, PlayerStats& stats,
               std::function<void(const std::string&)> note);
    computer::Choice next(const computer::SideView& view) override;
    std::string name() const override { return "selfplay"; }

private:
    struct Plan {
        int man = 0;
        int col = 0, row = 0;
        bool active = false;
        bool crooked = false;
    };

    // g: what the side sees (nothing assumed of what it does not), carrier: the carrier it
    // sees (0: none, or hidden).
    computer::Choice lineup(const Global& g, bool offense, const std::string& doneButton);
    computer::Choice playCall(const Global& g);
    computer::Choice qbChoice(const Global& g, int carrier);
    computer::Choice passTarget(const Global& g);
    computer::Choice turnMove(const Global& g, int carrier);
    // Picks a move of the side to move into plan_; false when none is found.
    bool planMove(const Global& g, int carrier);
    // The click that carries out plan_: counts the kind of move and names a double team in
    // the transcript ("selfplay double-team on man N"), so that its outcome can be read there.
    computer::Choice makeMove(const Global& g, int carrier);

    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
    bool chance(double p) { return uniform() < p; }

    const PlayerOptions& options_;
    PlayerStats& stats_;
    std::function<void(const std::string&)> note_;
    std::mt19937_64 rng_;
    Plan plan_;
    int playSeen_ = -1;        // play number the per-play choices below belong to
    bool retreating_ = false;  // this play's carrier runs back
    int lineupMovesThisPlay_ = 0;
    int callsThisPlay_ = 0;
};

// Plays from the title window: "Play a New Game", the coin toss, the bars of the game (by a
// RandomSide for both sides), the end-of-play and game-over bars, refusal windows, the archive
// dialog, and QUIT once the game has been left. The same seed on the same program plays the
// same game.
class RandomPlayer : public headless::ActionSource {
public:
    RandomPlayer(headless::HeadlessPlatform& platform, PlayerOptions options);
    std::optional<headless::Action> next() override;
    const PlayerStats& stats() const { return stats_; }
    const PlayerOptions& options() const { return options_; }
    std::string gameName() const;

private:
    std::optional<headless::Action> answer();
    headless::Action answerWindow(const headless::ShownWindow& w);
    headless::Action answerBar(const headless::ShownWindow& w);

    headless::HeadlessPlatform& platform_;
    PlayerOptions options_;
    std::mt19937_64 replayRng_;
    PlayerStats stats_;
    RandomSide side_;
    bool nameTyped_ = false;
};

// Watches an archived game from the title window: "Archived Games", the game's row,
// "Replay", the first play to show typed into the Replay Options window, "REPLAY", "OK" to
// every "Continue On To Play", "Exit" when the replay is completed, then QUIT.
class ArchiveReplayer : public headless::ActionSource {
public:
    ArchiveReplayer(headless::HeadlessPlatform& platform, std::string name, int firstPlay);
    std::optional<headless::Action> next() override;
    int continues() const { return continues_; }   // "Continue On To Play" questions
    bool completed() const { return completed_; }  // "Replay is Completed" was shown

private:
    headless::HeadlessPlatform& platform_;
    std::string name_;
    int firstPlay_;
    bool started_ = false, selected_ = false, typed_ = false, replayChosen_ = false;
    int continues_ = 0;
    bool completed_ = false;
};

// Replays the archived game `name` with the plays firstShown..lastShown shown (a range past
// the last play shows none), without the title window and the archive list: prepares it as
// the archive's Replay action does (answering its Replay Options window) and runs GAME to the
// replay's end. The program's start-up (palette, settings, metrics) is done here. False when
// the game cannot be prepared.
bool replayArchivedGame(headless::HeadlessPlatform& platform, const std::string& name,
                        int firstShown, int lastShown);

// Seeds the platform's draws from the player's seed (a stream apart from the player's).
void seedPlatform(headless::HeadlessPlatform& platform, std::uint64_t seed);

// One line of every game field of GLOBAL that a live game and its replay must agree on at an
// end of play: the men's squares, in-play state (onFieldPending: in a replay onField follows
// the animation), squares moved and block power; possession and direction; the lines, the
// spot and the down; the ball and the carrier; the phase flags; the pass and scramble state;
// the turn; the outcome. Written as "name=value" words separated by blanks.
std::string snapshotGame(const Global& g = GLOBAL);

// The first field in which two snapshots differ, as "name: A <> B"; empty when equal.
std::string firstDifference(const std::string& a, const std::string& b);

// Snapshots taken at every end of a play and of the game (through endOfPlayObserver).
struct Snapshot {
    bool replay = false;  // taken in replay mode
    int playNumber = 0;
    std::string text;
};
class SnapshotLog {
public:
    SnapshotLog();   // installs the observer
    ~SnapshotLog();  // removes it
    SnapshotLog(const SnapshotLog&) = delete;
    SnapshotLog& operator=(const SnapshotLog&) = delete;
    std::vector<Snapshot> all;
    std::vector<Snapshot> live() const;
    std::vector<Snapshot> replayed() const;
};

// What one self-played game left behind.
struct GameRun {
    bool quit = false;      // MAIN returned after QUIT
    std::string waitingAt;  // when the player ran out of answers: what was waiting
    PlayerStats stats;
    std::string name;  // archived name
};

// Runs the whole program (MAIN) on the platform with a RandomPlayer, in the current working
// directory, until QUIT. Resets GLOBAL first and seeds the platform.
GameRun playGame(headless::HeadlessPlatform& platform, const PlayerOptions& options);

// FNV-1a, 64 bits.
std::uint64_t fnv1a(const std::string& bytes, std::uint64_t hash = 0xcbf29ce484222325ULL);

// What the games of a signature run met: turns passed because the side to move could not
// move, plays ended because neither side could, and the games left with EXIT by the player
// (stuck: it found no move although the rules let the turn go on; cap: too many actions).
struct SelfPlayTally {
    int games = 0;
    int turnsPassed = 0;
    int deadBallsNoMoves = 0;
    int exitedStuck = 0;
    int exitedByCap = 0;
};

// The deterministic signature: plays `games` games with the seeds seed, seed + 1, ... in a
// temporary directory and hashes their archived record files (game record, draw log, box
// score, in game order). progress, when set, is told each game's seed and plays.
std::uint64_t selfPlaySignature(int games, std::uint64_t seed,
                                const std::function<void(std::uint64_t, int)>& progress = {},
                                SelfPlayTally* tally = nullptr);

// The soak: plays `games` games (seeds seed, seed + 1, ...; a tenth of the plays end with
// "Instant Replay" pressed), replays each from its archived files unshown and compares the
// state at every end of a play and of the game, the play number included. The replay's own
// self-check ("Replay Out Of Step": every draw read, the record read to its end, the plays as
// the box score counts them) and its refusals count as mismatches too. Tells each problem
// to `problem` (seed and what) and returns how many games had one.
struct SoakResult {
    int games = 0;
    int plays = 0;        // plays compared
    int mismatches = 0;   // games whose replay differed or was refused
};
SoakResult soak(int games, std::uint64_t seed,
                const std::function<void(std::uint64_t, const std::string&)>& problem = {});

// A directory of its own that is the working directory while the object lives.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix = "turfclash-selfplay-");
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return dir_; }

private:
    std::string dir_;
    std::string old_;
    bool syncWas_ = true;
};

// Reads a whole file ("" when it cannot).
std::string readWholeFile(const std::string& path);

}  // namespace tc::selfplay
