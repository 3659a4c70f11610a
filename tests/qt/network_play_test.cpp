// A network game of this program with a driver process at the other end, each way round.
//
// The guest's screen of this program: a host driver process plays RED by
// its computer and hosts over loopback TLS; this process joins as the program's guest
// (joinNetworkGame) on the headless platform, where a scripted person answers each bar the
// guest's screen shows by pressing its buttons and clicking squares' pixels. The guest plays
// a whole play and leaves. The host's actions must show on the guest's field, the guest's
// presses and clicks must be the host's remote actions, and the host's records must equal
// those of the same actions at one desk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "computer/player.h"
#include "computer/view.h"
#include "display/metrics.h"
#include "platform/headless/headless.h"
#include "platform/qt/network_service.h"
#include "computer/computer.h"
#include "program/main.h"
#include "program/network_play.h"
#include "program/network_serve.h"
#include "program/silent_replay.h"
#include "script_source.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

namespace fs = std::filesystem;
using test::linesOf;

fs::path freshDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() /
                       ("turfclash-network-play-" + std::to_string(::getpid())) / name;
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string driver(const fs::path& dir) {
    return "cd '" + dir.string() + "' && exec '" TURFCLASH_SCRIPT_BIN "' script.txt";
}

// The person at the guest's desk: at each bar, the move a Club computer would make from what
// the guest's screen shows (never the host's game), made as a person makes it: the bar's button
// pressed by its label, or the square's pixel clicked. After the first play ends he presses
// EXIT and leaves; message windows he answers with their first button.
class GuestDesk : public headless::ActionSource {
public:
    GuestDesk(headless::HeadlessPlatform& p, int side)
        : p_(p), side_(side), brain_(computer::makePlayer(computer::Style::Club, 3)) {}

    std::optional<headless::Action> next() override {
        const headless::ShownWindow* w = p_.lastWindow();
        if (!w) return std::nullopt;
        if (!w->isBar) {
            if (w->caption == " Leave the Game") return press("Leave the Game");
            if (w->buttons.empty()) return std::nullopt;
            return press(w->buttons.front());
        }
        const Global& g = GLOBAL;
        ++bars;
        if (firstPlay == 0) firstPlay = g.playNumber;
        // What the screen showed of RED at this bar.
        shownRed.push_back(redMen(g));
        if (g.playNumber > firstPlay) {
            leftAtPlay = g.playNumber;
            return press("EXIT");
        }
        const computer::Choice c = brain_->next(computer::SideView(g, side_));
        if (c.press) return press(c.label);
        const int sq = g.squareSize;
        headless::Action a;
        a.kind = headless::Action::Kind::Click;
        a.x = c.col <= 0 ? g.fieldLeft - sq / 2 : c.col >= 21 ? g.fieldRight + sq / 2 : g.fieldLeft + (c.col - 1) * sq + sq / 2;
        a.y = g.fieldTop + (c.row - 1) * sq + sq / 2;
        a.button = c.right ? 2 : 1;
        return a;
    }

    static std::string redMen(const Global& g) {
        std::string s;
        for (int i = 1; i <= 11; ++i) s += std::to_string(g.manCol[i]) + "," + std::to_string(g.manRow[i]) + " ";
        return s;
    }

    int bars = 0, firstPlay = 0, leftAtPlay = 0;
    std::vector<std::string> shownRed;

private:
    static headless::Action press(const std::string& label) {
        headless::Action a;
        a.kind = headless::Action::Kind::Press;
        a.text = label;
        return a;
    }
    headless::HeadlessPlatform& p_;
    int side_;
    std::unique_ptr<computer::Player> brain_;
};

TEST(NetworkPlay, TheGuestsScreenPlaysAPlayAndTheHostRecordsWhatTheDeskWould) {
    qtnet::QtNetworkService service;
    std::string why;
    if (!service.available(why)) GTEST_SKIP() << why;

    const std::string common = "seed 7\nautook on\ncomputer red club\n";
    const fs::path host = freshDir("host");
    test::writeFile(host / "script.txt", common + "network host 0 red\npress \"Play a New Game\"\n"
                                                  "press \"Exit Without Saving\"\npress \"QUIT\"\n");
    FILE* out = popen(driver(host).c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string hostText, code, port;
    char buf[4096];
    while ((code.empty() || port.empty()) && fgets(buf, sizeof buf, out)) {
        const std::string l = buf;
        hostText += l;
        if (l.rfind("code: ", 0) == 0) code = l.substr(6, l.size() - 7);
        if (l.rfind("port: ", 0) == 0) port = l.substr(6, l.size() - 7);
    }
    ASSERT_EQ(code.size(), 8u) << hostText;

    // The guest: this program's own guest end on a headless desk.
    const Global saved = GLOBAL;
    headless::HeadlessPlatform desk;
    desk.setAutoOk(false);
    GLOBAL.screenWidth = desk.screenWidth();
    GLOBAL.screenHeight = desk.screenHeight();
    computeMetrics();
    GuestDesk person(desk, 2);
    desk.setSource(&person);
    setPlatform(&desk);
    setNetworkService(&service);
    joinNetworkGame("127.0.0.1", std::stoi(port), code);
    setNetworkService(nullptr);
    setPlatform(nullptr);
    GLOBAL = saved;

    while (fgets(buf, sizeof buf, out)) hostText += buf;
    EXPECT_EQ(WEXITSTATUS(pclose(out)), 0);
    const std::vector<std::string> hostLines = linesOf(hostText);
    ASSERT_FALSE(hostLines.empty());
    EXPECT_EQ(hostLines.back(), "end: quit");

    // The guest played a whole play and left at the next one's first bar.
    EXPECT_GT(person.leftAtPlay, person.firstPlay) << hostText;
    // The guest's screen showed the host's moves: RED's men stood elsewhere at later bars.
    ASSERT_GE(person.shownRed.size(), 2u);
    EXPECT_GT(std::set<std::string>(person.shownRed.begin(), person.shownRed.end()).size(), 1u);

    // The guest's actions as the host took them, and the desk's own presses between plays.
    std::vector<std::string> remote;
    std::string deskScript = common + "press \"Play a New Game\"\npress \"Start the Scrimmage\"\n";
    for (const std::string& l : hostLines) {
        if (l.rfind("remote> ", 0) == 0) {
            remote.push_back(l.substr(8));
            deskScript += l.substr(8) + "\n";
        } else if (l == "computer> press \"Line Up For Next Play\"") {
            deskScript += "press \"Line Up For Next Play\"\n";
        }
    }
    ASSERT_FALSE(remote.empty());
    EXPECT_EQ(remote.back(), "press \"EXIT\"");
    // Every bar the guest's person answered was one action at the host (its EXIT the last).
    EXPECT_EQ(static_cast<int>(remote.size()), person.bars);
    // The guest's screen said why the game ended, and went back.
    bool saidEnd = false;
    for (const headless::ShownWindow& w : desk.windows)
        if (w.caption == " Network Game Over") saidEnd = true;
    EXPECT_TRUE(saidEnd);
    EXPECT_FALSE(desk.fieldWindowIsOpen());

    // The same actions at one desk, YELLOW a person there: the same records.
    const fs::path atDesk = freshDir("desk");
    test::writeFile(atDesk / "script.txt", deskScript + "press \"Exit Without Saving\"\npress \"QUIT\"\n");
    FILE* d = popen(driver(atDesk).c_str(), "r");
    ASSERT_NE(d, nullptr);
    std::string deskText;
    while (fgets(buf, sizeof buf, d)) deskText += buf;
    pclose(d);
    ASSERT_EQ(linesOf(deskText).back(), "end: quit") << deskText;
    for (const char* file : {"game.txt", "rNumbers.txt", "boxScore.txt"}) {
        const std::string one = test::readFile(atDesk / "new game" / file);
        ASSERT_FALSE(one.empty()) << file;
        EXPECT_EQ(test::readFile(host / "new game" / file), one) << file;
    }
    fs::remove_all(host.parent_path());
}

// "PORT CODE" of the host's waiting window's line, when the line is it.
bool portAndCode(const std::string& line, std::string& told) {
    static const std::regex where("Port: ([0-9]+) +Join code: ([A-Z0-9]{8})");
    std::smatch m;
    if (!std::regex_search(line, m, where)) return false;
    told = m[1].str() + " " + m[2].str();
    return true;
}

// This program run from its title window in dir on the headless platform, answered by script,
// each line of its transcript heard by `heard`; what stopped it, empty when it quit.
std::string hostFromTitle(const fs::path& dir, std::istream& script, NetworkService& service,
                          const std::function<void(const std::string&)>& heard) {
    const Global saved = GLOBAL;
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    headless::HeadlessPlatform desk;
    desk.keepTranscript = false;
    desk.canvas().recording = false;
    desk.sink = heard;
    computer::seedComputer(1);
    script::ScriptSource source(script, desk);
    desk.setSource(&source);
    source.readPrelude();
    source.programStarted();
    setPlatform(&desk);
    setNetworkService(&service);
    std::string failure;
    try {
        MAIN();
    } catch (const std::exception& e) {
        failure = e.what();
    }
    setNetworkService(nullptr);
    setPlatform(nullptr);
    fs::current_path(cwd);
    GLOBAL = saved;
    return failure;
}

// This program hosts from its title window ("Network Game", "Host", the port typed, "Start
// Hosting") with RED its computer's; a driver process joins with the code and port the waiting
// window shows and plays YELLOW by its computer. The game runs by itself to its end. The host's
// records are those of the same seeded game with the computer at both sides at one desk, every
// banner the host's screen showed reached the guest in order, and the guest is told the game
// is over.
TEST(NetworkPlay, ThisProgramHostsFromTheTitleAndRecordsTheDesksGame) {
    qtnet::QtNetworkService service;
    std::string why;
    if (!service.available(why)) GTEST_SKIP() << why;

    const fs::path host = freshDir("title-host");
    const fs::path guest = freshDir("title-guest");
    const std::string port = std::to_string(20000 + ::getpid() % 20000);
    std::istringstream script("seed 7\nautook on\ncomputer red club\npress \"Network Game\"\n"
                              "press \"Host\"\nfield 1 \"" + port + "\"\npress \"Start Hosting\"\n"
                              "field 1 \"title game\"\npress \"SAVE\"\npress \"QUIT\"\n");
    std::vector<std::string> banners;
    FILE* guestRun = nullptr;
    std::string told;
    const std::string failure = hostFromTitle(host, script, service, [&](const std::string& line) {
        if (line.rfind("banner \"", 0) == 0) banners.push_back(line.substr(8, line.size() - 9));
        // The waiting window names the port and the code: the guest comes.
        if (!guestRun && portAndCode(line, told)) {
            test::writeFile(guest / "script.txt",
                            "computer yellow club\nnetwork join 127.0.0.1 " + told + "\n");
            guestRun = popen((driver(guest) + " > out.txt").c_str(), "r");
        }
    });
    ASSERT_NE(guestRun, nullptr) << "no waiting window named the port and code";
    EXPECT_EQ(WEXITSTATUS(pclose(guestRun)), 0);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(told.substr(0, port.size()), port);

    const std::vector<std::string> guestLines = linesOf(test::readFile(guest / "out.txt"));
    ASSERT_FALSE(guestLines.empty());
    EXPECT_EQ(guestLines.back().rfind("end: the host ended the game: the game is over: GAME OVER", 0), 0u)
        << guestLines.back();
    std::vector<std::string> events;
    int actions = 0;
    for (const std::string& l : guestLines) {
        if (l.rfind("event: ", 0) == 0) events.push_back(l.substr(7));
        if (l.rfind("guest> ", 0) == 0) ++actions;
    }
    EXPECT_GT(actions, 0);
    // The game the host archived went to the guest, which keeps it byte for byte.
    EXPECT_NE(std::find(guestLines.begin(), guestLines.end(), "archived: title game"), guestLines.end());
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"}) {
        const std::string file = std::string("title game") + suffix;
        const std::string hosts = test::readFile(host / "archived games" / file);
        ASSERT_FALSE(hosts.empty()) << file;
        EXPECT_EQ(test::readFile(guest / "archived games" / file), hosts) << file;
    }
    ASSERT_FALSE(banners.empty());
    std::size_t next = 0;
    for (const std::string& b : banners) {
        while (next < events.size() && events[next] != b) ++next;
        ASSERT_LT(next, events.size()) << "the guest never heard the banner " << b;
        ++next;
    }

    const fs::path atDesk = freshDir("title-desk");
    test::writeFile(atDesk / "script.txt", "seed 7\nautook on\ncomputer both club\n"
                                           "press \"Play a New Game\"\npress \"QUIT\"\n");
    FILE* d = popen(driver(atDesk).c_str(), "r");
    ASSERT_NE(d, nullptr);
    std::string deskText;
    char buf[4096];
    while (fgets(buf, sizeof buf, d)) deskText += buf;
    pclose(d);
    ASSERT_EQ(linesOf(deskText).back(), "end: quit") << deskText;
    for (const char* file : {"game.txt", "rNumbers.txt", "boxScore.txt"}) {
        const std::string one = test::readFile(atDesk / "new game" / file);
        ASSERT_FALSE(one.empty()) << file;
        EXPECT_EQ(test::readFile(host / "archived games" / (std::string("title game_") + file)), one) << file;
    }
    fs::remove_all(host.parent_path());
}

// A driver process started in dir on its script.txt, its transcript to out.txt and its
// process number to pid.txt.
FILE* startDriver(const fs::path& dir) {
    return popen(("cd '" + dir.string() + "' && echo $$ > pid.txt && exec '" TURFCLASH_SCRIPT_BIN
                  "' script.txt > out.txt").c_str(), "r");
}

// Polls dir/out.txt (up to 60 s) until done(lines) holds; the lines last read.
std::vector<std::string> awaitOutput(const fs::path& dir, const std::function<bool(const std::vector<std::string>&)>& done) {
    std::vector<std::string> lines;
    for (int waited = 0; waited < 60000; waited += 2) {
        lines = linesOf(test::readFile(dir / "out.txt"));
        if (done(lines)) break;
        usleep(2000);
    }
    return lines;
}

// The guest's program killed mid-game: this program's host says so on its bar and waits; a new
// guest program joins with the same code and port, and the game goes on to its end, archived
// and sent to the guest who came back.
TEST(NetworkPlay, TheHostWaitsForAKilledGuestWhoJoinsAgain) {
    qtnet::QtNetworkService service;
    std::string why;
    if (!service.available(why)) GTEST_SKIP() << why;
    const fs::path host = freshDir("rejoin-host");
    const fs::path first = freshDir("rejoin-guest1");
    const fs::path second = freshDir("rejoin-guest2");
    const std::string port = std::to_string(20000 + (::getpid() + 7) % 20000);
    std::istringstream script("seed 7\nautook on\ncomputer red club\npress \"Network Game\"\n"
                              "press \"Host\"\nfield 1 \"" + port + "\"\npress \"Start Hosting\"\n"
                              "field 1 \"rejoined\"\npress \"SAVE\"\npress \"QUIT\"\n");
    const auto start = [](const fs::path& dir, const std::string& told) {
        test::writeFile(dir / "script.txt", "computer yellow club\nnetwork join 127.0.0.1 " + told + "\n");
        return startDriver(dir);
    };
    FILE* firstRun = nullptr;
    FILE* secondRun = nullptr;
    std::string told;
    int actions = 0;
    std::vector<std::string> said;
    const std::string failure = hostFromTitle(host, script, service, [&](const std::string& line) {
        if (!firstRun && portAndCode(line, told)) firstRun = start(first, told);
        // A few actions into the game (the computer's at this desk and the guest's), the
        // guest's program is killed.
        if (line.rfind("computer> ", 0) == 0 && ++actions == 6 && firstRun)
            ::kill(std::stoi(test::readFile(first / "pid.txt")), SIGKILL);
        if (line.rfind("network ", 0) == 0) said.push_back(line);
        if (!secondRun && line.find("has left \u2014 waiting for them to join again") != std::string::npos)
            secondRun = start(second, told);
    });
    ASSERT_NE(firstRun, nullptr);
    pclose(firstRun);
    ASSERT_NE(secondRun, nullptr) << "the host never said the guest had left";
    EXPECT_EQ(WEXITSTATUS(pclose(secondRun)), 0);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& l) {
        return l.find("YELLOW has left \u2014 waiting for them to join again") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                            [](const std::string& l) { return l.find("YELLOW is back") != std::string::npos; }));
    const std::vector<std::string> firstLines = linesOf(test::readFile(first / "out.txt"));
    const std::vector<std::string> secondLines = linesOf(test::readFile(second / "out.txt"));
    EXPECT_TRUE(std::none_of(firstLines.begin(), firstLines.end(),
                             [](const std::string& l) { return l.rfind("end: ", 0) == 0; }))
        << "killed, the first guest never ended its game";
    ASSERT_FALSE(secondLines.empty());
    EXPECT_EQ(secondLines.back().rfind("end: the host ended the game: the game is over: GAME OVER", 0), 0u)
        << secondLines.back();
    EXPECT_NE(std::find(secondLines.begin(), secondLines.end(), "archived: rejoined"), secondLines.end());
    EXPECT_EQ(test::readFile(second / "archived games" / "rejoined_game.txt"),
              test::readFile(host / "archived games" / "rejoined_game.txt"));
    fs::remove_all(host.parent_path());
}

// The host's program killed (SIGKILL) mid-game while a guest plays: at its next start this
// program offers the game it was killed in and archives it, closed at its last whole action.
// Its Host window then offers to extend it; a guest program joins the new host with the new
// code, and the game goes on from where it stood to its end, archived at both ends.
TEST(NetworkPlay, AGameTheHostWasKilledInIsExtendedWithAGuestJoiningTheNewHost) {
    qtnet::QtNetworkService service;
    std::string why;
    if (!service.available(why)) GTEST_SKIP() << why;
    const fs::path host = freshDir("killed-host");
    const fs::path first = freshDir("killed-guest1");
    const fs::path second = freshDir("killed-guest2");

    test::writeFile(host / "script.txt", "seed 12\nautook on\ncomputer red club\ncomputer seed 3\n"
                                         "network host 0 red\npress \"Play a New Game\"\npress \"QUIT\"\n");
    FILE* firstHost = startDriver(host);
    ASSERT_NE(firstHost, nullptr);
    std::string code, port;
    awaitOutput(host, [&](const std::vector<std::string>& lines) {
        for (const std::string& l : lines) {
            if (l.rfind("code: ", 0) == 0) code = l.substr(6);
            if (l.rfind("port: ", 0) == 0) port = l.substr(6);
        }
        return !code.empty() && !port.empty();
    });
    ASSERT_EQ(code.size(), 8u);
    test::writeFile(first / "script.txt", "computer yellow club\ncomputer seed 3\nnetwork join 127.0.0.1 " + port + " " + code + "\n");
    FILE* firstGuest = startDriver(first);
    ASSERT_NE(firstGuest, nullptr);
    // Killed a dozen actions after the first play ended.
    awaitOutput(host, [](const std::vector<std::string>& lines) {
        int actions = 0, afterPlay = -1;
        for (const std::string& l : lines) {
            if (l.rfind("computer> ", 0) != 0 && l.rfind("remote> ", 0) != 0) continue;
            ++actions;
            if (afterPlay < 0 && l.find("Line Up For Next Play") != std::string::npos) afterPlay = actions;
        }
        return afterPlay >= 0 && actions >= afterPlay + 12;
    });
    ASSERT_EQ(::kill(std::stoi(test::readFile(host / "pid.txt")), SIGKILL), 0);
    pclose(firstHost);
    ::kill(std::stoi(test::readFile(first / "pid.txt")), SIGKILL);
    pclose(firstGuest);
    const std::vector<std::string> killed = linesOf(test::readFile(host / "new game/game.txt"));
    ASSERT_TRUE(std::any_of(killed.begin(), killed.end(), [](const std::string& l) { return l.rfind("End Play #", 0) == 0; }));
    ASSERT_NE(killed.back().rfind("Score", 0), 0u) << "the game ended before the kill";

    const std::string newPort = std::to_string(20000 + (::getpid() + 13) % 20000);
    std::istringstream script("seed 5\nautook on\ncomputer red club\ncomputer seed 4\n"
                              "press \"Yes\"\nfield 1 \"stopped\"\npress \"SAVE\"\n"
                              "press \"Network Game\"\npress \"Host\"\nfield 1 \"" + newPort + "\"\n"
                              "radio \"Extend \"stopped\"\"\npress \"Start Hosting\"\n"
                              "field 1 \"stopped\"\npress \"SAVE\"\npress \"Yes\"\npress \"QUIT\"\n");
    FILE* secondGuest = nullptr;
    bool offered = false;
    const std::string failure = hostFromTitle(host, script, service, [&](const std::string& line) {
        offered |= line.rfind("window \" Unfinished Game\"", 0) == 0;
        std::string told;
        if (!secondGuest && portAndCode(line, told)) {
            test::writeFile(second / "script.txt", "computer yellow club\nnetwork join 127.0.0.1 " + told + "\n");
            secondGuest = startDriver(second);
        }
    });
    ASSERT_NE(secondGuest, nullptr) << "the extended game was never hosted";
    EXPECT_EQ(WEXITSTATUS(pclose(secondGuest)), 0);
    EXPECT_EQ(failure, "");
    EXPECT_TRUE(offered);

    const std::vector<std::string> secondLines = linesOf(test::readFile(second / "out.txt"));
    ASSERT_FALSE(secondLines.empty());
    EXPECT_EQ(secondLines.back().rfind("end: the host ended the game: the game is over: GAME OVER", 0), 0u)
        << secondLines.back();
    EXPECT_NE(std::find(secondLines.begin(), secondLines.end(), "archived: stopped"), secondLines.end());
    // The whole game: the killed record up to its last whole action, then the guest's and the
    // host's actions to the end.
    const std::vector<std::string> whole = linesOf(test::readFile(host / "archived games/stopped_game.txt"));
    ASSERT_GT(whole.size(), killed.size());
    const std::size_t kept = killed.size() - std::min<std::size_t>(killed.size(), 8);
    EXPECT_TRUE(std::equal(killed.begin(), killed.begin() + static_cast<long>(kept), whole.begin()));
    EXPECT_EQ(whole.back().rfind("Score", 0), 0u) << whole.back();
    for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"}) {
        const std::string file = std::string("stopped") + suffix;
        EXPECT_EQ(test::readFile(second / "archived games" / file), test::readFile(host / "archived games" / file)) << file;
    }
    const fs::path cwd = fs::current_path();
    fs::current_path(host);
    const ReplayOutcome replayed = replaySilently("stopped");
    fs::current_path(cwd);
    EXPECT_TRUE(replayed.ok) << replayed.problem;
    fs::remove_all(host.parent_path());
}

// "turfclash --serve": this program holds the game for two guests, driver processes that join
// with the code and port it prints and play with their computers. The first to come plays RED,
// the second YELLOW; the game is played to its end, archived at the server and sent to both
// guests, who keep it byte for byte, and each is told the game is over.
TEST(NetworkPlay, TheServerHoldsAGameForTwoGuests) {
    qtnet::QtNetworkService service;
    std::string why;
    if (!service.available(why)) GTEST_SKIP() << why;
    const fs::path server = freshDir("serve");
    const fs::path guests[2] = {freshDir("serve-guest1"), freshDir("serve-guest2")};
    const Global saved = GLOBAL;
    const fs::path cwd = fs::current_path();
    fs::current_path(server);
    test::writeFile(server / "settings.txt", "Minimum Squares    3\nMaximum Squares    6\nMute Sound         T\n");
    std::vector<std::string> said;
    std::string code, port;
    FILE* runs[2] = {nullptr, nullptr};
    setNetworkService(&service);
    // Any free port; a guest that cannot join ends the wait soon, not in a quarter of an hour.
    const double wait = serveGuestWaitSeconds;
    serveGuestWaitSeconds = 30.0;
    const int status = serveCommand({"--serve", "--port", "0"},
                                    [&](const std::string& line) {
                                        said.push_back(line);
                                        if (line.rfind("code: ", 0) == 0) code = line.substr(6);
                                        if (line.rfind("port: ", 0) == 0) port = line.substr(6);
                                        // The second comes once the first plays: it is taken too.
                                        const int i = line.rfind("port: ", 0) == 0           ? 0
                                                      : line.rfind("RED joined from ", 0) == 0 ? 1
                                                                                               : -1;
                                        if (i < 0) return;
                                        test::writeFile(guests[i] / "script.txt",
                                                        "computer both club\nnetwork join 127.0.0.1 " + port + " " +
                                                            code + "\n");
                                        runs[i] = popen((driver(guests[i]) + " > out.txt").c_str(), "r");
                                    });
    serveGuestWaitSeconds = wait;
    setNetworkService(nullptr);
    fs::current_path(cwd);
    GLOBAL = saved;
    for (FILE* r : runs) {
        if (r) {
            EXPECT_EQ(WEXITSTATUS(pclose(r)), 0);
        }
    }
    std::string all;
    for (const std::string& l : said) all += l + "\n";
    EXPECT_EQ(status, 0) << all;
    EXPECT_EQ(code.size(), 8u) << all;
    const auto saidOne = [&](const std::string& begins) {
        return std::find_if(said.begin(), said.end(), [&](const std::string& l) { return l.rfind(begins, 0) == 0; });
    };
    EXPECT_NE(saidOne("RED joined from "), said.end()) << all;
    EXPECT_NE(saidOne("YELLOW joined from "), said.end()) << all;
    const auto archived = saidOne("archived: network game ");
    ASSERT_NE(archived, said.end()) << all;
    const std::string name = archived->substr(10);
    std::set<std::string> sides;
    for (const fs::path& guest : guests) {
        const std::vector<std::string> lines = linesOf(test::readFile(guest / "out.txt"));
        ASSERT_FALSE(lines.empty());
        for (const std::string& l : lines)
            if (l.rfind("network: this program plays ", 0) == 0) sides.insert(l.substr(28));
        EXPECT_EQ(lines.back().rfind("end: the host ended the game: the game is over: ", 0), 0u) << lines.back();
        EXPECT_NE(std::find(lines.begin(), lines.end(), "archived: " + name), lines.end());
        for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"}) {
            const std::string kept = test::readFile(server / "archived games" / (name + suffix));
            ASSERT_FALSE(kept.empty()) << suffix;
            EXPECT_EQ(test::readFile(guest / "archived games" / (name + suffix)), kept) << suffix;
        }
    }
    EXPECT_EQ(sides, (std::set<std::string>{"RED", "YELLOW"}));
    fs::remove_all(server.parent_path());
}

// Wrong options are refused with the usage, before anything listens.
TEST(NetworkPlay, TheServerRefusesWrongOptions) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--serve", "--port"}, {"--serve", "--port", "-1"}, {"--serve", "--port", "70000"},
             {"--serve", "--port", "12a"}, {"--serve", "now"}}) {
        std::vector<std::string> said;
        EXPECT_EQ(serveCommand(args, [&](const std::string& l) { said.push_back(l); }), 2);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("usage: turfclash --serve [--port P]", 0), 0u);
    }
    EXPECT_EQ(serveCommand({"--list"}, [](const std::string&) {}), -1);
}

}  // namespace
}  // namespace tc
