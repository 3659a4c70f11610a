// Damage that replays without a fault: a game recorded with state hashes tells a replay that
// goes another way than the game played, and says at which play; the same damage in a game
// recorded before (no state hashes) replays as it always did. Damaged copies of a self-played
// game are checked from the command line (--check) and replayed shown (its self-check).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "program/archive_commands.h"
#include "program/silent_replay.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "selfplay.h"
#include "state/global.h"
#include "state/state_hash.h"
#include "support/test_support.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

const char* const SUFFIXES[3] = {"_game.txt", "_rNumbers.txt", "_boxScore.txt"};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string textOf(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

// The three files of a game, as lines.
struct Files {
    std::vector<std::string> record, draws;
    std::string boxScore;
};

Files readGame(const std::string& name) {
    return {linesOf(readFile(archivedPath(name, SUFFIXES[0]))),
            linesOf(readFile(archivedPath(name, SUFFIXES[1]))),
            readFile(archivedPath(name, SUFFIXES[2]))};
}

void writeGame(const std::string& name, const Files& f) {
    writeFile(archivedPath(name, SUFFIXES[0]), textOf(f.record));
    writeFile(archivedPath(name, SUFFIXES[1]), textOf(f.draws));
    writeFile(archivedPath(name, SUFFIXES[2]), f.boxScore);
}

// The same game as a program without state hashes recorded it: no marker, no hash lines.
Files withoutHashes(const Files& f) {
    Files old = f;
    std::erase(old.draws, std::string("state_hash"));
    std::erase_if(old.record, [](const std::string& l) { return l.rfind("stateHash", 0) == 0; });
    return old;
}

// What the end of each play of a silent replay left: the state, and how far each file was read.
struct PlayEnd {
    int play = 0;
    std::size_t recordAt = 0, drawsAt = 0;
    std::string state;
    std::uint32_t position = 0;  // the hash of the position (what the hash lines record)
};

struct Replayed {
    ReplayOutcome outcome;
    std::vector<PlayEnd> ends;
};

Replayed replayUnseen(const std::string& name) {
    Replayed r;
    r.outcome = replaySilently(name, [&r](ReplayStep step) {
        if (step == ReplayStep::Event) return;
        // The bar at the end of a play has already numbered the next one.
        const int play = GLOBAL.playNumber - (step == ReplayStep::EndOfPlay ? 1 : 0);
        r.ends.push_back({play, gameRecord().position(), drawLog().position(),
                          selfplay::snapshotGame(), stateHash(GLOBAL, play)});
    });
    return r;
}

// The play whose end state first differs between two replays; 0 when they agree.
int firstDifferentPlay(const Replayed& a, const Replayed& b) {
    const std::size_t n = std::min(a.ends.size(), b.ends.size());
    for (std::size_t k = 0; k < n; ++k)
        if (a.ends[k].state != b.ends[k].state || a.ends[k].play != b.ends[k].play)
            return a.ends[k].play;
    return a.ends.size() == b.ends.size() ? 0 : a.ends[n - 1].play;
}

// `--check NAME`: its output line.
std::string check(const std::string& name) {
    std::ostringstream out, err;
    runArchiveCommand({"--check", name}, out, err);
    return out.str();
}

// The replay's self-check as a player meets it: the first window of the shown replay that
// says it went wrong, "" when none did.
std::string shownReplayProblem(const std::string& name) {
    headless::HeadlessPlatform platform;
    platform.keepTranscript = false;
    platform.canvas().recording = false;
    std::string told;
    platform.sink = [&told](const std::string& l) {
        for (const char* caption : {"window \" Replay Out Of Step\"", "window \" Replay Stopped\"",
                                    "window \" Damaged Game\""})
            if (told.empty() && l.rfind(caption, 0) == 0) told = l;
    };
    selfplay::replayArchivedGame(platform, name, 100000, 100000);
    return told;
}

class StateHashes : public ::testing::Test {
protected:
    void SetUp() override {
        // A game of several plays won by a score (its record ends with the game-over bar's
        // records), played by the program as it records games now.
        for (std::uint64_t seed = 1; seed < 60 && name.empty(); ++seed) {
            headless::HeadlessPlatform platform;
            platform.keepTranscript = false;
            platform.canvas().recording = false;
            selfplay::PlayerOptions o;
            o.seed = seed;
            o.gameName = "played";
            const selfplay::GameRun run = selfplay::playGame(platform, o);
            const Files f = readGame(run.name);
            if (run.quit && !f.record.empty() && f.record.back().rfind("Score", 0) == 0 &&
                replayUnseen(run.name).ends.size() >= 6) {
                name = run.name;
                played = f;
            }
        }
        ASSERT_FALSE(name.empty()) << "no self-played game of six plays won by a score";
        original = replayUnseen(name);
        ASSERT_TRUE(original.outcome.ok) << original.outcome.problem;
    }

    // The play (from 1) whose lines of the record, or of the draw log, hold line index i.
    int playOf(std::size_t i, bool draws) const {
        for (const PlayEnd& e : original.ends)
            if (i < (draws ? e.drawsAt : e.recordAt)) return e.play;
        return original.ends.back().play;
    }

    // Among the damages `candidates` makes of the game (each with the index of the line it
    // changed), the first that a game without state hashes replays to another game (another
    // position at an end of a play) with --check saying "ok": the damage that went unseen
    // before.
    struct Unseen {
        Files damaged;
        int play = 0;        // the play of the damaged line
        int differsAt = 0;   // the first play whose end differs from the game played
        bool found = false;
    };
    Unseen firstUnseen(const std::function<bool(Files&, std::size_t)>& damage, bool inDraws) {
        Unseen u;
        const std::size_t n = inDraws ? played.draws.size() : played.record.size();
        for (std::size_t i = 0; i < n && !u.found; ++i) {
            Files f = played;
            if (!damage(f, i)) continue;
            writeGame("old copy", withoutHashes(f));
            const Replayed r = replayUnseen("old copy");
            const int differs = firstDifferentPlay(original, r);
            if (!r.outcome.ok || differs == 0) continue;
            // Another position at some end of a play, not only another allotment of a turn
            // the play's end left unused.
            bool otherPosition = false;
            for (std::size_t k = 0; k < std::min(original.ends.size(), r.ends.size()); ++k)
                otherPosition = otherPosition || original.ends[k].position != r.ends[k].position;
            if (!otherPosition) continue;
            u = {f, playOf(i, inDraws), differs, true};
        }
        return u;
    }

    test::TempDir dir;
    std::string name;
    Files played;
    Replayed original;
};

TEST_F(StateHashes, TheGamePlayedRecordsAHashAtEveryEndOfPlayAndChecksOk) {
    EXPECT_EQ(played.draws[4], "state_hash");
    int ends = 0;
    for (std::size_t i = 0; i < played.record.size(); ++i) {
        if (played.record[i].rfind("End Play #", 0) != 0) continue;
        ++ends;
        ASSERT_LT(i + 1, played.record.size());
        EXPECT_EQ(played.record[i + 1].rfind("stateHash   ", 0), 0u) << "line " << i + 2;
        EXPECT_EQ(played.record[i + 1].size(), 20u) << "line " << i + 2;
    }
    EXPECT_GE(ends, 6);
    EXPECT_EQ(check(name), name + ": ok\n");
    EXPECT_EQ(shownReplayProblem(name), "");
}

// A game recorded before state hashes (and the committed games of an older program) replays
// and checks as it always did.
TEST_F(StateHashes, AGameWithoutTheMarkerReplaysAsBefore) {
    writeGame("old", withoutHashes(played));
    EXPECT_EQ(check("old"), "old: ok\n");
    EXPECT_EQ(shownReplayProblem("old"), "");
    const Replayed old = replayUnseen("old");
    EXPECT_EQ(firstDifferentPlay(original, old), 0);

    const fs::path fixtures =
        fs::path(TURFCLASH_SOURCE_DIR) / "tests/scenarios/fixtures/play-number-after-instant-replay";
    for (const std::string game : {"g107469", "g200537"}) {
        for (const char* suffix : SUFFIXES)
            fs::copy_file(fixtures / (game + suffix), archivedPath(game, suffix),
                          fs::copy_options::overwrite_existing);
        EXPECT_EQ(check(game), game + ": ok\n");
    }
}

TEST_F(StateHashes, DamageThatReplayedSilentlyIsFoundAtItsPlay) {
    struct Case {
        std::string what;
        std::function<bool(Files&, int&)> damage;  // false: the game offers no such line
        std::string said;        // what --check and the self-check say of the hashed copy
        std::string oldSays;     // what --check says of the copy without hashes ("ok": as before)
    };
    auto endPlayLine = [](Files& f, int nth) -> std::string* {
        int seen = 0;
        for (std::string& l : f.record)
            if (l.rfind("End Play #", 0) == 0 && ++seen == nth) return &l;
        return nullptr;
    };
    const int lastPlay = original.ends.back().play;
    const std::vector<Case> cases = {
        {"the End Play number of play 3 edited",
         [&](Files& f, int& play) {
             std::string* l = endPlayLine(f, 3);
             if (!l) return false;
             *l = "End Play #    9";
             play = 3;
             return true;
         },
         "the \"End Play\" line of play 3 says play 9", "ok"},
        {"the last End Play number edited",
         [&](Files& f, int& play) {
             std::string* last = nullptr;
             for (std::string& l : f.record)
                 if (l.rfind("End Play #", 0) == 0) last = &l;
             *last = recordLine("End Play #", rightInt(lastPlay + 40, 3));
             play = lastPlay;
             return true;
         },
         "says play " + std::to_string(lastPlay + 40), "ok"},
        {"a click group appended after the end of the game",
         [&](Files& f, int& play) {
             for (const char* l : {"mFlag       1", "jclick        10", "iclick         8",
                                   "rightClick  F"})
                 f.record.push_back(l);
             play = lastPlay;
             return true;
         },
         "the game ended at line " + std::to_string(played.record.size()) +
             ", before the end of the record.",
         "the game ended at line"},
        {"a digit of a draw changed",
         [&](Files& f, int& play) {
             const Unseen u = firstUnseen(
                 [](Files& d, std::size_t i) {
                     std::string& l = d.draws[i];
                     const std::size_t dot = l.find('.');
                     if (dot == std::string::npos || dot + 1 >= l.size()) return false;
                     l[dot + 1] = static_cast<char>('0' + (l[dot + 1] - '0' + 5) % 10);
                     return true;
                 },
                 true);
             if (!u.found) return false;
             EXPECT_EQ(u.differsAt, u.play);
             f = u.damaged;
             play = u.play;
             return true;
         },
         "ends in another state than was recorded", "ok"},
        {"a click moved by one square",
         [&](Files& f, int& play) {
             const Unseen u = firstUnseen(
                 [](Files& d, std::size_t i) {
                     std::string& l = d.record[i];
                     if (l.rfind("jclick", 0) != 0) return false;
                     const int j = std::stoi(l.substr(12));
                     if (j < 1 || j > 20) return false;
                     const std::string moved = std::to_string(j < 20 ? j + 1 : j - 1);
                     l = "jclick      " + std::string(4 - moved.size(), ' ') + moved;
                     return true;
                 },
                 false);
             if (!u.found) return false;
             EXPECT_EQ(u.differsAt, u.play);
             f = u.damaged;
             play = u.play;
             return true;
         },
         "ends in another state than was recorded", "ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files f = played;
        int play = 0;
        ASSERT_TRUE(c.damage(f, play)) << "the game offers no line for this damage";
        writeGame("damaged", f);
        const std::string said = check("damaged");
        EXPECT_EQ(said.rfind("damaged: play " + std::to_string(play) + ": ", 0), 0u) << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        const std::string shown = shownReplayProblem("damaged");
        EXPECT_EQ(shown.rfind("window \" Replay Out Of Step\" | \"The replay of the game "
                              "\"damaged\" is out of step at play " +
                                  std::to_string(play) + ":\"",
                              0),
                  0u)
            << shown;
        EXPECT_NE(shown.find(c.said), std::string::npos) << shown;

        writeGame("damaged old", withoutHashes(f));
        const std::string oldSaid = check("damaged old");
        if (c.oldSays == "ok")
            EXPECT_EQ(oldSaid, "damaged old: ok\n");
        else
            EXPECT_NE(oldSaid.find(c.oldSays), std::string::npos) << oldSaid;
    }
}

}  // namespace
}  // namespace tc
