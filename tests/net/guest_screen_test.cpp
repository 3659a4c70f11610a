// The guest's end of this program (joinNetworkGame) against a host that sends what a table of
// cases says, over the in-process pair: whatever comes (another version, garbage, the other
// side's view, a refusal, a drop, a bye) the guest says why in a message window, closes its
// field, leaves the desk's game as it was and returns; never a crash or a wait without end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "computer/computer.h"
#include "computer/view.h"
#include "net/session.h"
#include "program/cointoss.h"
#include "display/metrics.h"
#include "net/protocol.h"
#include "platform/headless/headless.h"
#include "platform/headless/pair_connection.h"
#include "platform/network.h"
#include "program/network_play.h"
#include "records/game_files.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc {
namespace {

// A network whose join hands over the guest's end of a pair, or fails.
struct PairNetwork : NetworkService {
    std::unique_ptr<Connection> guestEnd;
    std::string failure;
    bool available(std::string&) override { return true; }
    std::unique_ptr<Listener> listen(int, const std::string&, std::string& error) override {
        error = "not here";
        return nullptr;
    }
    std::unique_ptr<Connection> join(const std::string&, int, const std::string&, double,
                                     std::string& error) override {
        if (!failure.empty()) error = failure;
        return failure.empty() ? std::move(guestEnd) : nullptr;
    }
    std::vector<std::string> addresses() override { return {}; }
};

// The guest's program joins the game the pair's host end plays, at this desk.
void joinOn(headless::HeadlessPlatform& desk, PairNetwork& net) {
    setPlatform(&desk);
    setNetworkService(&net);
    joinNetworkGame("192.0.2.7", 47147, "ABCDEFGH");
    setNetworkService(nullptr);
    setPlatform(nullptr);
}

struct Case {
    const char* name;
    std::function<void(Connection& host)> hostSends;  // before the guest joins
    const char* failure;   // the join fails with this (no host)
    const char* caption;   // the last window the guest shows
    const char* says;      // in one of its lines
    const char* alsoShown; // another window's caption shown before, or ""
};

Global gameAtRedsTurn() {
    Global g;
    g.playActive = true;
    g.redOnOffense = true;
    g.redToMove = true;
    g.offenseToMove = true;
    g.manWithBall = 1;
    g.carrierRevealed = true;
    return g;
}

const Case cases[] = {
    {"AnotherVersion", [](Connection& h) { h.send(net::greeting(2, 99)); }, "", " Cannot Join",
     "protocol version 99, this one version 3", ""},
    {"NoSide", [](Connection& h) { h.send(net::greeting(0)); }, "", " Cannot Join", "the host named no side", ""},
    {"TheHandshakeFails", nullptr, "the join code does not fit", " Cannot Join", "the join code does not fit", ""},
    {"Dropped",
     [](Connection& h) {
         h.send(net::greeting(2));
         h.close();
     },
     "", " Network Game Over", "closed the connection", ""},
    {"Garbage",
     [](Connection& h) {
         h.send(net::greeting(2));
         h.send("\x07garbage");
     },
     "", " Network Game Over", "an unreadable message from the host", ""},
    {"TheOtherSidesView",
     [](Connection& h) {
         h.send(net::greeting(2));
         h.send(net::viewMessage(1, computer::SideView(gameAtRedsTurn(), 1)));
     },
     "", " Network Game Over", "the host sent the other side's view", ""},
    {"ARefusalThenBye",
     [](Connection& h) {
         h.send(net::greeting(2));
         h.send(net::refusal("\"Q\" is not offered"));
         h.send(net::bye("the game is over: GAME OVER"));
     },
     "", " Network Game Over", "the host ended the game: the game is over: GAME OVER", " Not Taken"},
    {"AMessageWindowThenBye",
     [](Connection& h) {
         h.send(net::greeting(2));
         h.send(net::event("Run Play"));
         h.send(net::event(" Archive Game ?"));
         h.send(net::event("Archive this game?"));
         h.send(net::bye("the host left the game"));
     },
     "", " Network Game Over", "the host ended the game: the host left the game", " Archive Game ?"},
};

// The guest's desk: every window answered with OK, the field laid out for its screen.
void useDesk(headless::HeadlessPlatform& desk) {
    desk.setAutoOk(true);
    Global& g = GLOBAL;
    g.screenWidth = desk.screenWidth();
    g.screenHeight = desk.screenHeight();
    computeMetrics();
}

class GuestScreen : public ::testing::TestWithParam<Case> {};

TEST_P(GuestScreen, SaysWhyTheGameEndedAndLeavesTheDeskAsItWas) {
    const Case& c = GetParam();
    const Global saved = GLOBAL;
    headless::HeadlessPlatform desk;
    useDesk(desk);
    GLOBAL.playNumber = 17;  // the desk's own game, untouched by the guest's screen
    PairNetwork net;
    auto [hostEnd, guestEnd] = headless::connectedPair();
    net.guestEnd = std::move(guestEnd);
    net.failure = c.failure;
    if (c.hostSends) c.hostSends(*hostEnd);
    joinOn(desk, net);
    EXPECT_EQ(GLOBAL.playNumber, 17);
    EXPECT_EQ(GLOBAL.playActive, saved.playActive);
    GLOBAL = saved;

    ASSERT_FALSE(desk.windows.empty());
    const headless::ShownWindow& last = desk.windows.back();
    EXPECT_EQ(last.caption, c.caption);
    std::string lines;
    for (const std::string& l : last.lines) lines += l + "\n";
    EXPECT_NE(lines.find(c.says), std::string::npos) << lines;
    EXPECT_FALSE(desk.fieldWindowIsOpen());
    if (*c.alsoShown) {
        EXPECT_TRUE(std::any_of(desk.windows.begin(), desk.windows.end(),
                                [&](const headless::ShownWindow& w) { return w.caption == c.alsoShown; }))
            << c.alsoShown;
    }
    // A guest that got in greeted back; one that was sent garbage told the host why it left.
    if (c.hostSends && std::string(c.name) != "AnotherVersion" && std::string(c.name) != "NoSide" &&
        std::string(c.name) != "Dropped") {
        const Received greeted = hostEnd->receive(1.0);
        ASSERT_EQ(greeted.status, Received::Status::Message);
        EXPECT_EQ(greeted.bytes, net::greeting(0));
    }
}

INSTANTIATE_TEST_SUITE_P(HostSends, GuestScreen, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

// While the other side acts, the guest's screen follows: each view the host shows is drawn on
// the field (the man where the view has him), a banner heard before a view is drawn over that
// view's field, and the host's sounds are heard.
TEST(GuestScreenFollows, TheOtherSidesMovesBannersAndSounds) {
    const Global saved = GLOBAL;
    headless::HeadlessPlatform desk;
    useDesk(desk);
    const auto atSquare = [](int col) {
        Global game = gameAtRedsTurn();
        game.onField[1] = game.onFieldPending[1] = true;
        game.manRow[1] = 8;
        game.manCol[1] = col;
        return computer::SideView(game, 2);
    };
    PairNetwork net;
    auto [hostEnd, guestEnd] = headless::connectedPair();
    net.guestEnd = std::move(guestEnd);
    hostEnd->send(net::greeting(2));
    hostEnd->send(net::showMessage(atSquare(7)));
    hostEnd->send(net::event("Run Play"));
    hostEnd->send(net::showMessage(atSquare(9)));
    hostEnd->send(net::sound("endTurn"));
    hostEnd->send(net::bye("the game is over"));
    joinOn(desk, net);
    const int sq = GLOBAL.squareSize, left = GLOBAL.fieldLeft, top = GLOBAL.fieldTop;
    GLOBAL = saved;

    // The first ellipse drawn with its centre in the square (col, 8), from `from` on.
    const auto& calls = desk.canvas().calls;
    const auto manAt = [&](int col, std::size_t from) {
        for (std::size_t i = from; i < calls.size(); ++i) {
            const headless::DrawCall& d = calls[i];
            if (d.op == headless::DrawCall::Op::FillEllipse && d.x1 >= left + (col - 1) * sq && d.x1 < left + col * sq && d.y1 >= top + 7 * sq && d.y1 < top + 8 * sq)
                return i;
        }
        return calls.size();
    };
    const std::size_t first = manAt(7, 0);
    ASSERT_LT(first, calls.size()) << "the first view's man is drawn";
    const std::size_t second = manAt(9, first);
    ASSERT_LT(second, calls.size()) << "the second view's man is drawn after";
    std::size_t banner = calls.size();
    for (std::size_t i = second; i < calls.size(); ++i)
        if (calls[i].op == headless::DrawCall::Op::Text && calls[i].text == "Run Play") banner = i;
    EXPECT_LT(banner, calls.size()) << "the banner stays on the field of the view after it";
    EXPECT_EQ(desk.sounds, std::vector<std::string>{"endTurn"});
    ASSERT_FALSE(desk.windows.empty());
    EXPECT_EQ(desk.windows.back().caption, " Network Game Over");
}

// The guest's desk whose person presses "Settings" on the waiting bar once a view was shown.
class PressesSettings : public headless::HeadlessPlatform {
public:
    bool fieldEventFor(const std::vector<Item>& bar, const std::function<bool(int, int, int)>& onMouse,
                       double seconds) override {
        if (!pressed && canvas().count > 0)
            for (const Item& i : bar)
                if (i.kind == Item::Kind::Button && i.text == "Settings" && i.callback) {
                    pressed = true;
                    i.callback();
                    break;
                }
        return HeadlessPlatform::fieldEventFor(bar, onMouse, seconds);
    }
    std::atomic<bool> pressed{false};
};

// During a network game the guest's Settings window shows the host's squares per turn (the
// game's) greyed; what its person changes of this desk's own settings is kept and saved with
// this desk's own squares per turn, never the host's.
TEST(GuestScreenFollows, TheSettingsShowTheHostsSquaresAndSaveOnlyTheDesksOwn) {
    test::TempDir dir;
    const Global saved = GLOBAL;
    PressesSettings desk;
    useDesk(desk);
    desk.radio("Fast");
    desk.press("OK");
    Global hosts = gameAtRedsTurn();
    hosts.minSquares = 2;
    hosts.maxSquares = 9;
    PairNetwork net;
    auto [hostEnd, guestEnd] = headless::connectedPair();
    net.guestEnd = std::move(guestEnd);
    std::thread host([&desk, &hosts, c = hostEnd.get()] {
        c->send(net::greeting(2));
        c->send(net::showMessage(computer::SideView(hosts, 2)));
        for (int i = 0; i < 400 && !desk.pressed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        c->send(net::bye("the game is over"));
    });
    joinOn(desk, net);
    host.join();
    const Global after = GLOBAL;
    GLOBAL = saved;

    ASSERT_TRUE(desk.pressed);
    // The waiting bar under the shown field tells the game's situation, as the host's bar does.
    bool situation = false;
    for (const headless::HeadlessPlatform::Hold& h : desk.holds)
        for (const std::string& n : h.shown.notes) situation = situation || n.rfind("RED ball", 0) == 0;
    EXPECT_TRUE(situation);
    const auto settings = std::find_if(desk.windows.begin(), desk.windows.end(),
                                       [](const headless::ShownWindow& w) { return w.caption == " SETTINGS"; });
    ASSERT_NE(settings, desk.windows.end());
    std::string lines;
    for (const std::string& l : settings->lines) lines += l + "\n";
    EXPECT_NE(lines.find("Minimum 2"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Maximum 9"), std::string::npos) << lines;
    EXPECT_EQ(after.minSquares, saved.minSquares);
    EXPECT_EQ(after.maxSquares, saved.maxSquares);
    EXPECT_EQ(after.replaySpeed, "fast    ");
    const std::string file = test::readFile(dir.path() / "settings.txt");
    EXPECT_NE(file.find("Minimum Squares " + std::string(4 - std::to_string(saved.minSquares).size(), ' ') +
                        std::to_string(saved.minSquares)), std::string::npos) << file;
    EXPECT_NE(file.find("Replay Speed    fast"), std::string::npos) << file;
}

// A desk whose person never acts: each timed wait of a bar runs its whole time.
class IdlePerson : public headless::HeadlessPlatform {
public:
    bool fieldEventFor(const std::vector<Item>& bar, const std::function<bool(int, int, int)>& onMouse,
                       double seconds) override {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return HeadlessPlatform::fieldEventFor(bar, onMouse, seconds);
    }
};

// A host who leaves while the guest's own act is awaited: the guest hears it at once, not at
// its person's next act, says why and is back at its title window.
TEST(GuestScreenFollows, AHostWhoLeavesWhileTheGuestMustActIsHeardAtOnce) {
    const Global saved = GLOBAL;
    IdlePerson desk;
    useDesk(desk);
    PairNetwork net;
    auto [hostEnd, guestEnd] = headless::connectedPair();
    net.guestEnd = std::move(guestEnd);
    std::thread host([c = hostEnd.get()] {
        c->send(net::greeting(2));
        Global g = gameAtRedsTurn();
        g.redToMove = g.offenseToMove = false;  // YELLOW's turn: the guest must act
        c->send(net::viewMessage(1, computer::SideView(g, 2)));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        c->send(net::bye("the host left the game"));
        c->close();
    });
    joinOn(desk, net);
    host.join();
    GLOBAL = saved;
    ASSERT_FALSE(desk.windows.empty());
    EXPECT_EQ(desk.windows.back().caption, " Network Game Over");
    std::string lines;
    for (const std::string& l : desk.windows.back().lines) lines += l + "\n";
    EXPECT_NE(lines.find("the host ended the game: the host left the game"), std::string::npos) << lines;
}

// The host's lines as the guest's screen shows them: a line beginning with a blank opens a
// message window whose lines follow; any other line before it is a banner.
TEST(GuestScreenLines, CaptionsOpenWindowsAndOtherLinesAreBanners) {
    const std::vector<Told> told =
        toldOnScreen({"Run Play", "Tackle!", " Touchdown", "RED scores", "7 - 0", " Archive Game ?"});
    ASSERT_EQ(told.size(), 4u);
    EXPECT_FALSE(told[0].window);
    EXPECT_EQ(told[0].lines, std::vector<std::string>{"Run Play"});
    EXPECT_FALSE(told[1].window);
    EXPECT_TRUE(told[2].window);
    EXPECT_EQ(told[2].caption, " Touchdown");
    EXPECT_EQ(told[2].lines, (std::vector<std::string>{"RED scores", "7 - 0"}));
    EXPECT_TRUE(told[3].window);
    EXPECT_TRUE(told[3].lines.empty());
}

// A click is read as the field's click handler reads it: the square under the pointer, columns
// 0 and 21 beside the field, rows kept on it.
TEST(GuestScreenLines, AClickIsTheSquareUnderThePointer) {
    const Global saved = GLOBAL;
    headless::HeadlessPlatform desk;
    Global& g = GLOBAL;
    g.screenWidth = desk.screenWidth();
    g.screenHeight = desk.screenHeight();
    computeMetrics();
    const int sq = g.squareSize;
    struct Click {
        int x, y, button, col, row;
        bool right;
    };
    const Click clicks[] = {
        {g.fieldLeft + sq / 2, g.fieldTop + sq / 2, 1, 1, 1, false},
        {g.fieldLeft + 6 * sq + 1, g.fieldTop + 8 * sq + 1, 2, 7, 9, true},
        {g.fieldLeft + 20 * sq - 1, g.fieldTop + 15 * sq - 1, 1, 20, 15, false},
        {g.fieldLeft - 3, g.fieldTop + 2 * sq + 1, 1, 0, 3, false},
        {g.fieldRight + 3, g.fieldTop + 40 * sq, 1, 21, 15, false},
    };
    for (const Click& k : clicks) {
        const computer::Choice c = choiceOfClick(k.x, k.y, k.button);
        EXPECT_EQ(c, computer::clicking(k.col, k.row, k.right)) << k.x << "," << k.y;
    }
    GLOBAL = saved;
}

// The host of this program (hostNetworkGame) tells its guest what its screen shows, but never a
// window that answers its own side's action: RED, the host's person, calls a pass (hidden from
// the guest's defense), clicks the field while calling (the stray-click window) and, in one
// case, leaves with EXIT at his first turn. In the other the guest leaves with EXIT while it
// sets its defense. The exit window is told to the guest only in the second, the stray-click
// window never, and no view the guest got showed the call.
struct Leaving {
    const char* name;
    bool guestLeaves;
};

class HostTells : public ::testing::TestWithParam<Leaving> {};

TEST_P(HostTells, WhatItsScreenShowsButNoWindowAnsweringItsOwnSide) {
    namespace fs = std::filesystem;
    const bool guestLeaves = GetParam().guestLeaves;
    const fs::path dir = fs::temp_directory_path() /
                         ("turfclash-host-tells-" + std::to_string(::getpid()) + GetParam().name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    const Global saved = GLOBAL;

    auto [hostEnd, guestEnd] = headless::connectedPair();
    struct OneGuest : Listener {
        std::unique_ptr<Connection> c;
        std::unique_ptr<Connection> accept(double, std::string&) override { return std::move(c); }
        void refuseOthersWith(const std::string&) override {}
        int port() const override { return 47147; }
    };
    struct PairHost : PairNetwork {
        std::unique_ptr<Connection> hostEnd;
        std::unique_ptr<Listener> listen(int, const std::string&, std::string&) override {
            auto l = std::make_unique<OneGuest>();
            l->c = std::move(hostEnd);
            return l;
        }
    } net;
    net.hostEnd = std::move(hostEnd);

    // The guest's side: a Club computer that notes whether it ever saw the call, and leaves at
    // its first view when the case says so.
    struct Noting : computer::Player {
        bool leaves = false, sawTheCall = false;
        int views = 0;
        std::unique_ptr<computer::Player> brain = computer::makePlayer(computer::Style::Club, 3);
        computer::Choice next(const computer::SideView& v) override {
            ++views;
            if (!v.offense() && v.kind().has_value() && v.kind() != computer::CallKind::None) sawTheCall = true;
            return leaves ? computer::pressing("EXIT") : brain->next(v);
        }
        std::string name() const override { return "noting"; }
    } guest;
    guest.leaves = guestLeaves;
    net::GuestRun run;
    std::thread other([&, c = guestEnd.get()] {
        int side = 0;
        std::string error;
        if (!net::greetHost(*c, side, error, 10.0)) return;
        run = net::playAsGuest(*c, side, guest, 30.0);
    });

    headless::HeadlessPlatform desk;
    desk.keepTranscript = false;
    desk.setAutoOk(true);
    desk.seed(7);
    GLOBAL.screenWidth = desk.screenWidth();
    GLOBAL.screenHeight = desk.screenHeight();
    computeMetrics();
    desk.press("Start the Scrimmage");
    desk.press("Then Click Here to CALL THE PLAY");
    desk.clickPixel(GLOBAL.fieldLeft + 5, GLOBAL.fieldTop + 5, 1);  // a stray click: its window
    desk.press("5");
    if (!guestLeaves) desk.press("EXIT");
    desk.press("Exit Without Saving");
    setCoinTossOffense(1);
    computer::installComputerSide();
    setPlatform(&desk);
    setNetworkService(&net);
    std::string failure;
    try {
        hostNetworkGame(1, 47147, "ABCDEFGH");
    } catch (const std::exception& e) {
        failure = e.what();
    }
    setNetworkService(nullptr);
    setPlatform(nullptr);
    setCoinTossOffense(0);
    other.join();
    GLOBAL = saved;
    fs::current_path(cwd);
    fs::remove_all(dir);

    EXPECT_EQ(failure, "");
    EXPECT_TRUE(desk.queue().actions.empty()) << "the host's person did not act as the case says";
    bool strayShown = false;
    for (const headless::ShownWindow& w : desk.windows)
        for (const std::string& l : w.lines)
            if (l.find("Mouse click on field") != std::string::npos) strayShown = true;
    EXPECT_TRUE(strayShown);
    const auto heard = [&run](const std::string& text) {
        return std::find(run.events.begin(), run.events.end(), text) != run.events.end();
    };
    EXPECT_FALSE(heard("Mouse click on field is not appropriate."));
    EXPECT_EQ(heard(" Archive Game ?"), guestLeaves);
    EXPECT_GT(guest.views, 0);
    EXPECT_FALSE(guest.sawTheCall);
    EXPECT_EQ(run.ended.rfind("the host ended the game: the host left the game", 0), 0u) << run.ended;
}

INSTANTIATE_TEST_SUITE_P(WhoLeaves, HostTells,
                         ::testing::Values(Leaving{"TheHost", false}, Leaving{"TheGuest", true}),
                         [](const ::testing::TestParamInfo<Leaving>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tc

namespace tc {
namespace {

// The game the host archived and sent before its bye: the guest's person is asked " Archive Game ?"
// with the host's name in the field, and what is saved is the host's files byte for byte; a
// name the archive already holds is overwritten only when the person says so.
TEST(GuestKeepsTheHostsGame, ByteForByteUnderTheNameThePersonGives) {
    struct Case {
        const char* what;
        std::vector<headless::Action> answers;
        const char* keptAs;  // "" when nothing is kept
    };
    const auto press = [](const char* label) {
        headless::Action a;
        a.text = label;
        return a;
    };
    const auto field = [](const char* text) {
        headless::Action a;
        a.kind = headless::Action::Kind::Field;
        a.n = 1;
        a.text = text;
        return a;
    };
    const std::string game = "line 1\r\nline 2\n" + std::string(20000, 'x') + "\n";
    const std::string draws = "0.25\n0.5\n";
    const std::vector<Case> cases = {
        {"as the host named it", {press("OK"), press("SAVE")}, "Friday"},
        {"under another name", {press("OK"), field("Mine"), press("SAVE")}, "Mine"},
        {"not kept", {press("OK"), press("Exit Without Saving")}, ""},
        {"over an older game, when asked", {press("OK"), field("Older"), press("SAVE"), press("Yes")}, "Older"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ensureGameDirectories();
        test::writeFile(archivedPath("Older", "_game.txt"), "an older game\n");
        const Global saved = GLOBAL;
        headless::HeadlessPlatform desk;
        headless::QueueSource answers;
        answers.actions.assign(c.answers.begin(), c.answers.end());
        desk.setSource(&answers);
        Global& g = GLOBAL;
        g.screenWidth = desk.screenWidth();
        g.screenHeight = desk.screenHeight();
        computeMetrics();
        PairNetwork net;
        auto [hostEnd, guestEnd] = headless::connectedPair();
        net.guestEnd = std::move(guestEnd);
        hostEnd->send(net::greeting(2));
        for (const std::string& m : net::records("Friday", net::RecordFile::Game, game)) hostEnd->send(m);
        for (const std::string& m : net::records("Friday", net::RecordFile::Draws, draws)) hostEnd->send(m);
        hostEnd->send(net::bye("the game is over: GAME OVER"));
        joinOn(desk, net);
        GLOBAL = saved;
        EXPECT_TRUE(answers.actions.empty()) << "the person was not asked all the case asks";
        const bool asked = std::any_of(desk.windows.begin(), desk.windows.end(), [](const headless::ShownWindow& w) {
            return w.caption == " Archive Game ?";
        });
        EXPECT_TRUE(asked);
        if (*c.keptAs) {
            EXPECT_EQ(test::readFile(archivedPath(c.keptAs, "_game.txt")), game);
            EXPECT_EQ(test::readFile(archivedPath(c.keptAs, "_rNumbers.txt")), draws);
        } else {
            EXPECT_FALSE(std::filesystem::exists(archivedPath("Friday", "_game.txt")));
        }
        if (std::string(c.keptAs) != "Older") {
            EXPECT_EQ(test::readFile(archivedPath("Older", "_game.txt")), "an older game\n");
        }
    }
}

}  // namespace
}  // namespace tc
