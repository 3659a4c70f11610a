// Two scripted drivers over loopback: one hosts with "network host", the other joins with
// "network join" and plays its side with its own computer player. The host's records must equal
// byte for byte those of the same seeded game played at one desk, every guest action must show
// in the host's transcript as a remote one, and the guest must hear the host's banners. A guest
// without a computer player answers from its own script. Bad network lines end the script with
// a clear error. Without the network in the driver (no Qt) these are skipped.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::linesOf;
using test::readFile;
using test::writeFile;

struct Output {
    std::vector<std::string> lines;
    int status = -1;
};

std::string command(const fs::path& dir, const fs::path& script) {
    return "cd '" + dir.string() + "' && exec '" TURFCLASH_SCRIPT_BIN "' '" + script.string() + "'";
}

Output runIn(const fs::path& dir, const std::string& script) {
    fs::create_directories(dir);
    writeFile(dir / "script.txt", script);
    Output r;
    FILE* f = popen(command(dir, dir / "script.txt").c_str(), "r");
    if (!f) return r;
    char buf[4096];
    std::string all;
    while (fgets(buf, sizeof buf, f)) all += buf;
    r.status = WEXITSTATUS(pclose(f));
    r.lines = linesOf(all);
    return r;
}

fs::path freshDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() /
                       ("turfclash-two-programs-" + std::to_string(::getpid())) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A host driver started in dir on its script.txt, read until it has printed its code and port.
struct HostRun {
    FILE* out = nullptr;
    std::string text, code, port;
    // The rest of its output, to its end.
    void readRest() {
        char buf[4096];
        while (fgets(buf, sizeof buf, out)) text += buf;
    }
};

HostRun startHost(const fs::path& dir) {
    HostRun h;
    h.out = popen(command(dir, dir / "script.txt").c_str(), "r");
    if (!h.out) return h;
    char buf[4096];
    while ((h.code.empty() || h.port.empty()) && fgets(buf, sizeof buf, h.out)) {
        const std::string l = buf;
        h.text += l;
        if (l.rfind("code: ", 0) == 0) h.code = l.substr(6, l.size() - 7);
        if (l.rfind("port: ", 0) == 0) h.port = l.substr(6, l.size() - 7);
    }
    return h;
}

// A guest driver started in dir on its script.txt, its transcript going to out.txt and its
// process number to pid.txt (the shell's number is the driver's, which replaces it).
FILE* startGuest(const fs::path& dir) {
    return popen(("cd '" + dir.string() + "' && echo $$ > pid.txt && exec '" TURFCLASH_SCRIPT_BIN
                  "' script.txt > out.txt")
                     .c_str(),
                 "r");
}

// The guest started in guestDir (on its script.txt) and the host, both played to their ends:
// their transcripts and exit statuses. A guest that cannot start leaves its lines empty.
struct Played {
    std::vector<std::string> host, guest;
    int hostStatus = -1, guestStatus = -1;
};

Played playOut(HostRun& h, const fs::path& guestDir) {
    Played p;
    FILE* guest = startGuest(guestDir);
    h.readRest();
    p.hostStatus = WEXITSTATUS(pclose(h.out));
    if (guest) p.guestStatus = WEXITSTATUS(pclose(guest));
    p.host = linesOf(h.text);
    p.guest = linesOf(readFile(guestDir / "out.txt"));
    return p;
}

bool driverHasNetwork() {
    const Output r = runIn(freshDir("probe"), "network host 99999 red\n");
    // Without Qt the driver has no network; without a TLS backend it plays none.
    return !r.lines.empty() && r.lines.back().find("built without the network") == std::string::npos &&
           r.lines.back().find("no network game") == std::string::npos;
}

// Lines of `lines` that begin with `prefix`, without it.
std::vector<std::string> after(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l.substr(prefix.size()));
    return out;
}

struct GameCase {
    const char* name;
    int seed;
    const char* hostSide;
    const char* strength;
    const char* computerSeed;  // empty: the driver's own
    bool wrongCodeFirst;       // a guest with a wrong code comes and goes before the right one
};

class TwoPrograms : public ::testing::TestWithParam<GameCase> {};

TEST_P(TwoPrograms, PlayTheGameTheDeskPlaysAndTheGuestSeesTheBanners) {
    if (!driverHasNetwork()) GTEST_SKIP() << "the scripted driver has no network game here";
    const GameCase& c = GetParam();
    const std::string guestSide = std::string(c.hostSide) == "red" ? "yellow" : "red";
    const std::string seeds = std::string(c.computerSeed).empty()
                                  ? std::string()
                                  : "computer seed " + std::string(c.computerSeed) + "\n";
    const std::string common = "seed " + std::to_string(c.seed) + "\nautook on\n" + seeds;

    const fs::path desk = freshDir(std::string(c.name) + "-desk");
    const Output atDesk = runIn(desk, common + "computer both " + c.strength +
                                       "\npress \"Play a New Game\"\npress \"QUIT\"\n");
    ASSERT_FALSE(atDesk.lines.empty());
    ASSERT_EQ(atDesk.lines.back(), "end: quit");

    const fs::path host = freshDir(std::string(c.name) + "-host");
    // Unlike the desk's demonstration, a game with a guest is offered to the archive.
    writeFile(host / "script.txt", common + "computer " + c.hostSide + " " + c.strength +
                                       "\nnetwork host 0 " + c.hostSide +
                                       "\npress \"Play a New Game\"\npress \"Exit Without Saving\"\npress \"QUIT\"\n");
    HostRun h = startHost(host);
    ASSERT_NE(h.out, nullptr);
    const std::string code = h.code, port = h.port;
    ASSERT_EQ(code.size(), 8u) << h.text;
    ASSERT_FALSE(port.empty()) << h.text;

    if (c.wrongCodeFirst) {
        std::string wrong = code;
        wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
        const Output refused = runIn(freshDir(std::string(c.name) + "-wrong"),
                                  "network join 127.0.0.1 " + port + " " + wrong + "\n");
        ASSERT_FALSE(refused.lines.empty());
        EXPECT_EQ(refused.lines.back().rfind("error: cannot join: ", 0), 0u) << refused.lines.back();
        EXPECT_EQ(refused.status, 2);
    }

    const fs::path guest = freshDir(std::string(c.name) + "-guest");
    writeFile(guest / "script.txt", seeds + "computer " + guestSide + " " + c.strength +
                                        "\nnetwork join 127.0.0.1 " + port + " " + code + "\n");
    // The guest writes to a file, so that neither program waits on a full pipe.
    const Played played = playOut(h, guest);
    const int hostStatus = played.hostStatus, guestStatus = played.guestStatus;
    const std::vector<std::string>& hostLines = played.host;
    const std::vector<std::string>& guestLines = played.guest;

    ASSERT_EQ(hostLines.back(), "end: quit");
    EXPECT_EQ(hostStatus, 0);
    ASSERT_FALSE(guestLines.empty());
    EXPECT_EQ(guestLines.back(), "end: the host ended the game: the host's program ended");
    EXPECT_EQ(guestStatus, 0);

    // The same game: the records and the draw log, byte for byte.
    for (const char* file : {"game.txt", "rNumbers.txt", "boxScore.txt"}) {
        const std::string atDeskFile = readFile(desk / "new game" / file);
        ASSERT_FALSE(atDeskFile.empty()) << file;
        EXPECT_EQ(readFile(host / "new game" / file), atDeskFile) << file;
    }
    // Every action of the guest's player, and nothing else, is the host's remote action; at
    // the desk the same actions were the computer's.
    const std::vector<std::string> remote = after(hostLines, "remote> ");
    EXPECT_FALSE(remote.empty());
    EXPECT_EQ(remote, after(guestLines, "guest> "));
    EXPECT_EQ(after(hostLines, "computer> ").size() + remote.size(),
              after(atDesk.lines, "computer> ").size());
    // The banners the host's screen showed reach the guest in their order.
    const std::vector<std::string> events = after(guestLines, "event: ");
    std::size_t next = 0;
    int banners = 0;
    for (const std::string& b : after(hostLines, "banner ")) {
        const std::string text = b.substr(1, b.size() - 2);
        while (next < events.size() && events[next] != text) ++next;
        ASSERT_LT(next, events.size()) << "the guest never heard the banner " << b;
        ++next;
        ++banners;
    }
    EXPECT_GT(banners, 0);
    for (const fs::path& d : {desk, host, guest}) fs::remove_all(d);
}

INSTANTIATE_TEST_SUITE_P(
    Loopback, TwoPrograms,
    ::testing::Values(GameCase{"HostRedClub", 7, "red", "club", "", false},
                      GameCase{"HostYellowProOwnSeed", 3, "yellow", "pro", "5", false},
                      GameCase{"AWrongCodeComesFirst", 2, "red", "club", "", true}),
    [](const ::testing::TestParamInfo<GameCase>& i) { return std::string(i.param.name); });

// What a game's box score counts, summed over games.
struct Seen {
    int passes = 0, intercepted = 0, fumbles = 0, touchdowns = 0, safeties = 0, scrambles = 0, turnsPassed = 0;
};

int counted(const std::string& boxScore, const std::string& label) {
    // " Passes               1       2": both sides' figures.
    const std::size_t at = boxScore.find("\n " + label + " ");
    if (at == std::string::npos) return 0;
    int red = 0, yellow = 0;
    std::sscanf(boxScore.c_str() + at + 2 + label.size(), "%d %d", &red, &yellow);
    return red + yellow;
}

// One seeded game three times: at one desk (the computer at both sides), and with two drivers
// over loopback (the host's computer at one side, the guest's at the other). The host archives
// the game, and the guest keeps the copy it is sent.
void playThreeWays(int seed, Seen& seen) {
    const std::string hostSide = seed % 2 ? "red" : "yellow";
    const std::string guestSide = seed % 2 ? "yellow" : "red";
    const std::string common = "seed " + std::to_string(seed) + "\nautook on\ncomputer seed " +
                               std::to_string(seed * 7 + 1) + "\n";
    const std::string tag = "fifty" + std::to_string(seed);
    const fs::path desk = freshDir(tag + "-desk");
    const Output atDesk = runIn(desk, common + "computer both club\npress \"Play a New Game\"\npress \"QUIT\"\n");
    ASSERT_FALSE(atDesk.lines.empty());
    ASSERT_EQ(atDesk.lines.back(), "end: quit");

    const fs::path host = freshDir(tag + "-host");
    writeFile(host / "script.txt", common + "computer " + hostSide + " club\nnetwork host 0 " + hostSide +
                                       "\npress \"Play a New Game\"\nfield 1 \"g\"\npress \"SAVE\"\npress \"QUIT\"\n");
    HostRun h = startHost(host);
    ASSERT_NE(h.out, nullptr);
    ASSERT_EQ(h.code.size(), 8u) << h.text;
    const fs::path guest = freshDir(tag + "-guest");
    writeFile(guest / "script.txt", "computer seed " + std::to_string(seed * 7 + 1) + "\ncomputer " + guestSide +
                                        " club\nnetwork join 127.0.0.1 " + h.port + " " + h.code + "\n");
    const Played played = playOut(h, guest);
    EXPECT_EQ(played.hostStatus, 0);
    EXPECT_EQ(played.guestStatus, 0);
    const std::vector<std::string>& hostLines = played.host;
    ASSERT_EQ(hostLines.back(), "end: quit");
    const std::vector<std::string>& guestLines = played.guest;
    EXPECT_NE(std::find(guestLines.begin(), guestLines.end(), "archived: g"), guestLines.end());
    const std::string files[3][2] = {{"game.txt", "g_game.txt"}, {"rNumbers.txt", "g_rNumbers.txt"},
                                     {"boxScore.txt", "g_boxScore.txt"}};
    for (const auto& [desks, archived] : files) {
        const std::string atDeskFile = readFile(desk / "new game" / desks);
        ASSERT_FALSE(atDeskFile.empty()) << desks;
        EXPECT_EQ(readFile(host / "archived games" / archived), atDeskFile) << archived;
        EXPECT_EQ(readFile(guest / "archived games" / archived), atDeskFile) << archived;
    }
    const std::string box = readFile(desk / "new game" / "boxScore.txt");
    seen.passes += counted(box, "Passes");
    seen.intercepted += counted(box, "Passes Intercepted");
    seen.fumbles += counted(box, "Fumbles");
    seen.touchdowns += box.find("Wins with touchdown") != std::string::npos;
    seen.safeties += box.find("Wins with safety") != std::string::npos;
    seen.scrambles += readFile(desk / "new game" / "game.txt").find("scramble") != std::string::npos;
    for (const std::string& l : atDesk.lines) seen.turnsPassed += l.find("cannot move: turn passes") != std::string::npos;
    for (const fs::path& d : {desk, host, guest}) fs::remove_all(d);
}

class FiftyGames : public ::testing::TestWithParam<int> {};

TEST_P(FiftyGames, AreTheDesksGamesAndTheGuestKeepsTheHostsCopy) {
    if (!driverHasNetwork()) GTEST_SKIP() << "the scripted driver has no network game here";
    // Two halves of twenty-five seeded games each, run side by side.
    Seen seen;
    for (int seed = GetParam(); seed < GetParam() + 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        playThreeWays(seed, seen);
        if (HasFatalFailure()) return;
    }
    // What the games held, so that the claim covers them: passes and scrambles in each half;
    // fumbles, interceptions, safeties and passed turns are rarer at Club (printed).
    EXPECT_GT(seen.passes, 0);
    EXPECT_GT(seen.scrambles, 0);
    EXPECT_GT(seen.touchdowns, 0);
    std::printf("passes %d, intercepted %d, fumbles %d, touchdowns %d, safeties %d, games with a scramble %d, "
                "turns passed %d\n",
                seen.passes, seen.intercepted, seen.fumbles, seen.touchdowns, seen.safeties, seen.scrambles,
                seen.turnsPassed);
}

INSTANTIATE_TEST_SUITE_P(Loopback, FiftyGames, ::testing::Values(100, 125));

TEST(TwoPrograms, AGuestWithoutAComputerAnswersFromItsScript) {
    if (!driverHasNetwork()) GTEST_SKIP() << "the scripted driver has no network game here";
    const fs::path host = freshDir("scripted-host");
    writeFile(host / "script.txt",
              "seed 7\nautook on\ncomputer red club\nnetwork host 0 red\npress \"Play a New Game\"\n"
              "press \"Exit Without Saving\"\npress \"QUIT\"\n");
    HostRun h = startHost(host);
    ASSERT_NE(h.out, nullptr);
    FILE* hostOut = h.out;
    std::string& hostText = h.text;
    const std::string code = h.code, port = h.port;
    ASSERT_FALSE(port.empty()) << hostText;
    // Its first view is the lineup's bar: it is ready, then leaves the game.
    const Output guest = runIn(freshDir("scripted-guest"),
                               "network join 127.0.0.1 " + port + " " + code +
                                   "\npress \"Click When Done\"\npress \"EXIT\"\n");
    h.readRest();
    EXPECT_EQ(WEXITSTATUS(pclose(hostOut)), 0);
    const std::vector<std::string> hostLines = linesOf(hostText);
    EXPECT_EQ(hostLines.back(), "end: quit");
    EXPECT_EQ(after(hostLines, "remote> "),
              (std::vector<std::string>{"press \"Click When Done\"", "press \"EXIT\""}));
    EXPECT_EQ(after(guest.lines, "guest> "), after(hostLines, "remote> "));
    // The guest heard the window its leaving opened at the host.
    const std::vector<std::string> events = after(guest.lines, "event: ");
    EXPECT_NE(std::find(events.begin(), events.end(), " Archive Game ?"), events.end());
    EXPECT_EQ(guest.lines.back(), "end: the host ended the game: the host's program ended");
    EXPECT_EQ(guest.status, 0);
}

int countOf(const std::vector<std::string>& lines, const std::string& prefix) {
    return static_cast<int>(after(lines, prefix).size());
}

TEST(TwoPrograms, AGuestKilledMidGameJoinsAgainAndTheGameGoesOn) {
    if (!driverHasNetwork()) GTEST_SKIP() << "the scripted driver has no network game here";
    // Killed (SIGKILL) once it has made this many actions: during the first lineup, and a little
    // later (early enough that a game, a few hundred milliseconds long here, cannot end first).
    for (int killAfter : {1, 4}) {
        SCOPED_TRACE("killed after " + std::to_string(killAfter) + " actions");
        const std::string tag = "killed" + std::to_string(killAfter);
        const fs::path host = freshDir(tag + "-host");
        writeFile(host / "script.txt", "seed 9\nautook on\ncomputer red club\nnetwork host 0 red\n"
                                       "press \"Play a New Game\"\npress \"Exit Without Saving\"\npress \"QUIT\"\n");
        HostRun h = startHost(host);
        ASSERT_NE(h.out, nullptr);
        ASSERT_EQ(h.code.size(), 8u) << h.text;
        const std::string join = "computer yellow club\nnetwork join 127.0.0.1 " + h.port + " " + h.code + "\n";

        const fs::path first = freshDir(tag + "-guest1");
        writeFile(first / "script.txt", join);
        FILE* firstRun = startGuest(first);
        ASSERT_NE(firstRun, nullptr);
        std::vector<std::string> firstLines;
        for (int waited = 0; waited < 30000; ++waited) {
            firstLines = linesOf(readFile(first / "out.txt"));
            if (countOf(firstLines, "guest> ") >= killAfter || countOf(firstLines, "end: ") > 0) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GE(countOf(firstLines, "guest> "), killAfter);
        const pid_t pid = std::stoi(readFile(first / "pid.txt"));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        pclose(firstRun);
        firstLines = linesOf(readFile(first / "out.txt"));
        EXPECT_EQ(countOf(firstLines, "end: "), 0) << "killed, it never ended its game";

        const fs::path second = freshDir(tag + "-guest2");
        writeFile(second / "script.txt", join);
        const Played played = playOut(h, second);
        EXPECT_EQ(played.hostStatus, 0);
        EXPECT_EQ(played.guestStatus, 0);
        const std::vector<std::string>& hostLines = played.host;
        const std::vector<std::string>& secondLines = played.guest;

        ASSERT_EQ(hostLines.back(), "end: quit");
        const std::vector<std::string> said = after(hostLines, "network: ");
        const auto has = [&said](const std::string& l) { return std::find(said.begin(), said.end(), l) != said.end(); };
        const auto left = std::find_if(said.begin(), said.end(), [](const std::string& l) {
            return l.rfind("YELLOW has left \u2014 waiting for them to join again (", 0) == 0;
        });
        EXPECT_NE(left, said.end());
        EXPECT_TRUE(has("the guest plays YELLOW again"));
        ASSERT_FALSE(secondLines.empty());
        EXPECT_EQ(secondLines.back(), "end: the host ended the game: the host's program ended");
        // The host took every action the first guest sent before it was killed, then the
        // second's, all of them; the game went on where it stood.
        const std::vector<std::string> remote = after(hostLines, "remote> ");
        const std::vector<std::string> before = after(firstLines, "guest> ");
        const std::vector<std::string> again = after(secondLines, "guest> ");
        ASSERT_FALSE(again.empty());
        ASSERT_GE(remote.size(), again.size());
        EXPECT_TRUE(std::equal(again.begin(), again.end(), remote.end() - static_cast<long>(again.size())));
        const std::size_t taken = remote.size() - again.size();
        EXPECT_TRUE(taken == before.size() || taken + 1 == before.size()) << taken << " of " << before.size();
        EXPECT_TRUE(std::equal(remote.begin(), remote.begin() + static_cast<long>(taken), before.begin()));
        for (const fs::path& d : {host, first, second}) fs::remove_all(d);
    }
}

TEST(TwoPrograms, TheGuestKeepsTheGameTheHostArchivedByteForByte) {
    if (!driverHasNetwork()) GTEST_SKIP() << "the scripted driver has no network game here";
    const fs::path host = freshDir("archived-host");
    writeFile(host / "script.txt", "seed 4\nautook on\ncomputer red club\nnetwork host 0 red\n"
                                   "press \"Play a New Game\"\nfield 1 \"Friday \u2014 net\"\npress \"SAVE\"\n"
                                   "press \"QUIT\"\n");
    HostRun h = startHost(host);
    ASSERT_NE(h.out, nullptr);
    ASSERT_EQ(h.code.size(), 8u) << h.text;
    const fs::path guest = freshDir("archived-guest");
    // An archived game of that name at the guest's is replaced, as a save replaces it.
    fs::create_directories(guest / "archived games");
    writeFile(guest / "archived games" / "Friday \u2014 net_game.txt", "an older game\n");
    writeFile(guest / "archived games" / "Friday \u2014 net play-by-play.txt", "its story\n");
    writeFile(guest / "script.txt", "computer yellow club\nnetwork join 127.0.0.1 " + h.port + " " + h.code + "\n");
    const Played played = playOut(h, guest);
    EXPECT_EQ(played.hostStatus, 0);
    EXPECT_EQ(played.guestStatus, 0);
    const std::vector<std::string>& hostLines = played.host;
    const std::vector<std::string>& guestLines = played.guest;
    ASSERT_EQ(hostLines.back(), "end: quit");
    const std::vector<std::string> said = after(hostLines, "network: ");
    EXPECT_NE(std::find(said.begin(), said.end(), "sent the archived game \"Friday \u2014 net\" to the guest"), said.end())
        << h.text;
    EXPECT_NE(std::find(guestLines.begin(), guestLines.end(), "archived: Friday \u2014 net"), guestLines.end());
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"}) {
        const std::string file = std::string("Friday \u2014 net") + suffix;
        const std::string hosts = readFile(host / "archived games" / file);
        ASSERT_FALSE(hosts.empty()) << file;
        EXPECT_EQ(readFile(guest / "archived games" / file), hosts) << file;
    }
    // The older game's saved story went with it; nothing is left half way.
    EXPECT_FALSE(fs::exists(guest / "archived games" / "Friday \u2014 net play-by-play.txt"));
    for (const auto& e : fs::directory_iterator(guest / "archived games")) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".received"), std::string::npos) << name;
        EXPECT_EQ(name.find(".replaced"), std::string::npos) << name;
    }
    EXPECT_FALSE(fs::exists(guest / "archive journal.txt"));
    for (const fs::path& d : {host, guest}) fs::remove_all(d);
}

TEST(TwoPrograms, BadNetworkLinesEndTheScriptWithTheReason) {
    if (!driverHasNetwork()) GTEST_SKIP() << "the scripted driver has no network game here";
    struct Bad {
        const char* script;
        const char* says;
    };
    const Bad cases[] = {
        {"network host 99999 red\n", "expected: network host PORT red|yellow"},
        {"network host 0 green\n", "expected: network host PORT red|yellow"},
        {"network host 0 red\nnetwork host 0 yellow\n", "hosts a game already"},
        {"network visit 127.0.0.1 1 ABCDEFGH\n", "expected: network host PORT red|yellow, or"},
        {"network join 127.0.0.1 1 AB\n", "\"AB\" is not a join code"},
        {"press \"Settings\"\nnetwork join 127.0.0.1 1 ABCDEFGH\n",
         "a guest joins before any action"},
    };
    int n = 0;
    for (const Bad& b : cases) {
        const Output r = runIn(freshDir("bad" + std::to_string(n++)), b.script);
        ASSERT_FALSE(r.lines.empty()) << b.script;
        EXPECT_EQ(r.lines.back().rfind("error: line ", 0), 0u) << b.script << r.lines.back();
        EXPECT_NE(r.lines.back().find(b.says), std::string::npos) << b.script << r.lines.back();
        EXPECT_EQ(r.status, 2) << b.script;
    }
}

}  // namespace
}  // namespace tc
