// The host and the guest over a connection: the greetings (another version refused, naming
// both), the host's checks of the guest's messages (an action only for the view that asks it,
// garbage closes the connection), and whole games: played with the guest's side across the
// connection they leave the same records as the same actions played at one desk, and no view
// the guest gets while on defense carries the hidden call.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "computer/computer.h"
#include "computer/player.h"
#include "computer/view.h"
#include "net/protocol.h"
#include "net/session.h"
#include "platform/headless/headless.h"
#include "platform/headless/pair_connection.h"
#include "records/game_files.h"
#include "selfplay.h"
#include "state/global.h"
#include "state/men.h"
#include "support/test_support.h"
#include "net/hidden_call.h"

namespace tc {
namespace {

using computer::clicking;
using computer::pressing;
using test::withAnotherCall;

net::Message readBack(const Received& r) {
    EXPECT_EQ(r.status, Received::Status::Message);
    const net::Read m = net::readMessage(r.bytes);
    EXPECT_TRUE(m.message) << m.error;
    return m.message.value_or(net::Message{});
}

TEST(Greeting, TheGuestLearnsItsSideAndTheHostItsGuest) {
    auto [host, guest] = headless::connectedPair();
    // The host greets first; the guest answers what it reads.
    ASSERT_TRUE(guest->send(net::greeting(0)));
    std::string error;
    ASSERT_TRUE(net::greetGuest(*host, 2, error)) << error;
    int side = 0;
    ASSERT_TRUE(net::greetHost(*guest, side, error)) << error;
    EXPECT_EQ(side, 2);
}

TEST(Greeting, AnotherVersionOrAnythingButAGreetingIsRefusedWithAReason) {
    struct Case {
        const char* what;
        std::string guestSends;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"another version", net::greeting(0, net::PROTOCOL_VERSION + 1),
         "version " + std::to_string(net::PROTOCOL_VERSION + 1) + ", this one version " +
             std::to_string(net::PROTOCOL_VERSION)},
        {"an action", net::action(1, pressing("Q")), "did not greet"},
        {"garbage", "\x01TURFCLAS", "not a TURFCLASH program"},
        {"a side", net::greeting(1), "named a side"},
    };
    for (const Case& c : cases) {
        auto [host, guest] = headless::connectedPair();
        guest->send(c.guestSends);
        std::string error;
        EXPECT_FALSE(net::greetGuest(*host, 1, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // The guest hears the greeting, then why it is refused, and the connection closes.
        EXPECT_EQ(readBack(guest->receive(1)).kind, net::Kind::Greeting);
        const net::Message why = readBack(guest->receive(1));
        EXPECT_EQ(why.kind, net::Kind::Bye) << c.what;
        EXPECT_EQ(why.text, error);
        EXPECT_EQ(guest->receive(1).status, Received::Status::Closed);
    }
    // The guest's end refuses a host of another version the same way.
    auto [host, guest] = headless::connectedPair();
    host->send(net::greeting(1, net::PROTOCOL_VERSION + 2));
    std::string error;
    int side = 0;
    EXPECT_FALSE(net::greetHost(*guest, side, error));
    EXPECT_NE(error.find("version " + std::to_string(net::PROTOCOL_VERSION + 2) + ", this one version " +
                         std::to_string(net::PROTOCOL_VERSION)),
              std::string::npos)
        << error;
}

Global lineup() {
    Global g;
    g.setOffense = true;
    g.redOnOffense = true;
    return g;
}

// The guest's messages queued before the host asks; what the host's player returns and what
// the guest hears.
TEST(RemotePlayer, TakesOnlyAnActionForTheViewThatAsksIt) {
    struct Case {
        const char* what;
        std::vector<std::string> guestSends;
        computer::Choice taken;
        int refusals;
        bool closed;
    };
    const std::vector<Case> cases = {
        {"the answer", {net::action(1, clicking(7, 9, false))}, clicking(7, 9, false), 0, false},
        {"an old view's action first", {net::action(0, pressing("H")), net::action(1, pressing("Q"))}, pressing("Q"), 1, false},
        {"a later view's action first", {net::action(2, pressing("H")), net::action(1, pressing("F"))}, pressing("F"), 1, false},
        {"an event, a greeting, then the answer", {net::event("x"), net::greeting(0), net::action(1, pressing("T"))}, pressing("T"), 2, false},
        {"garbage", {std::string("\x04\x01\x00\x00\x00\x00\x16\x01\x00", 9)}, pressing("EXIT"), 0, true},
        {"an unknown kind", {"\x09", net::action(1, pressing("Q"))}, pressing("EXIT"), 0, true},
        {"bye", {net::bye("gone home")}, pressing("EXIT"), 0, true},
    };
    for (const Case& c : cases) {
        auto [host, guest] = headless::connectedPair();
        for (const std::string& m : c.guestSends) guest->send(m);
        net::RemotePlayer player(*host, 1.0);
        EXPECT_EQ(player.next(computer::SideView(lineup(), 1)), c.taken) << c.what;
        EXPECT_EQ(player.gone().empty(), !c.closed) << c.what << ": " << player.gone();
        EXPECT_EQ(readBack(guest->receive(1)).kind, net::Kind::View) << c.what;
        int refusals = 0;
        bool bye = false;
        for (Received r = guest->receive(0); r.status == Received::Status::Message; r = guest->receive(0)) {
            const net::Message m = readBack(r);
            refusals += m.kind == net::Kind::Refusal;
            bye = bye || m.kind == net::Kind::Bye;
        }
        EXPECT_EQ(refusals, c.refusals) << c.what;
        EXPECT_EQ(host->isOpen(), !c.closed) << c.what;
        // The guest's own bye closes without one back; a bad message gets the reason.
        if (c.closed && std::string(c.what) != "bye") {
            EXPECT_TRUE(bye) << c.what;
        }
    }
}

TEST(RemotePlayer, ASilentGuestLeavesTheGame) {
    auto [host, guest] = headless::connectedPair();
    net::RemotePlayer player(*host, 0.01);
    EXPECT_EQ(player.next(computer::SideView(lineup(), 1)), pressing("EXIT"));
    EXPECT_EQ(player.gone(), "the guest did not answer");
}

// ---- whole games -------------------------------------------------------------------------------

void writeSettings(const std::string& red, const std::string& yellow) {
    std::ofstream f("settings.txt");
    f << "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    fast    \nMute Sound         T\n"
      << "Red Player      " << red << "\nYellow Player   " << yellow << "\nComputer Level  Club"
      << "\nMove Pause        0.00\n";
}

// A connection that keeps what the host sent and the host's game at that moment.
class Watched : public Connection {
public:
    explicit Watched(Connection& c) : c_(c) {}
    bool send(const std::string& bytes) override {
        sent.push_back({bytes, GLOBAL});
        return c_.send(bytes);
    }
    Received receive(double s) override { return c_.receive(s); }
    void close() override { c_.close(); }
    bool isOpen() const override { return c_.isOpen(); }
    std::string peerAddress() const override { return c_.peerAddress(); }
    std::vector<std::pair<std::string, Global>> sent;

private:
    Connection& c_;
};

struct Records {
    std::string game, draws;
    int guestViews = 0, guestShows = 0;
    std::vector<std::string> guestRefusals;
    std::vector<std::pair<std::string, Global>> sent;
};

// One game: the person (a scripted player of the seed) at the host's desk plays one side, the
// Club computer of the computer seed the other, at the same desk or across the connection.
// A guest who, every seventh view, first presses a button no bar has (the host refuses it and
// sends the view again), then answers as its player would.
class Fumbling : public computer::Player {
public:
    explicit Fumbling(computer::Player& p) : p_(p) {}
    computer::Choice next(const computer::SideView& v) override {
        if (++views_ % 7 == 0) return pressing("Nonsense");
        return p_.next(v);
    }
    std::string name() const override { return "fumbling"; }

private:
    computer::Player& p_;
    int views_ = 0;
};

// The host's desk for one game in a folder of its own: the person (the self-play player of the
// seed) at one side, the computer of the computer seed at the other. The settings are the same
// with or without a guest: across the connection the guest's player takes the place of the
// computer's, so the person's bar is the same too.
struct HostDesk {
    HostDesk(int guestSide, std::uint64_t seed, std::uint64_t computerSeed) {
        writeSettings(guestSide == 1 ? "Computer" : "Person", guestSide == 2 ? "Computer" : "Person");
        computer::seedComputer(computerSeed);
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        o.seed = seed;
        o.instantReplayChance = 0;
        o.save = false;
    }
    test::TempDir dir;
    headless::HeadlessPlatform platform;
    selfplay::PlayerOptions o;
};

Records playGame(int guestSide, std::uint64_t seed, std::uint64_t computerSeed, bool networked,
                 bool fumbling = false) {
    HostDesk desk(guestSide, seed, computerSeed);
    Records out;
    auto [hostEnd, guestEnd] = headless::connectedPair();
    Watched watched(*hostEnd);
    std::thread guest;
    if (networked) {
        auto remote = std::make_shared<net::RemotePlayer>(watched, 60.0);
        computer::setSidePlayer(guestSide, remote, [remote](const std::string& why) { remote->refuse(why); });
        guest = std::thread([&, c = guestEnd.get()] {
            // The computer at the desk would be the player of this seed.
            auto brain = computer::makePlayer(computer::Style::Club, computerSeed * 2 + (guestSide - 1));
            Fumbling fumbler(*brain);
            const net::GuestRun run =
                net::playAsGuest(*c, guestSide, fumbling ? static_cast<computer::Player&>(fumbler) : *brain, 60.0);
            out.guestViews = run.views;
            out.guestShows = run.shows;
            out.guestRefusals = run.refusals;
        });
    }
    const selfplay::GameRun run = selfplay::playGame(desk.platform, desk.o);
    EXPECT_TRUE(run.quit) << run.waitingAt;
    if (networked) {
        watched.send(net::bye("the game is over"));
        guest.join();
        computer::setSidePlayer(guestSide, nullptr);
    }
    out.game = test::readFile(newGamePath("game.txt"));
    out.draws = test::readFile(newGamePath("rNumbers.txt"));
    out.sent = std::move(watched.sent);
    return out;
}

TEST(NetworkGame, LeavesTheSameRecordsAsTheSameActionsAtOneDesk) {
    for (int guestSide : {1, 2}) {
        int views = 0;
        for (std::uint64_t seed = 30; seed < 33; ++seed) {
            const std::uint64_t computerSeed = seed + guestSide;
            const Records desk = playGame(guestSide, seed, computerSeed, false);
            const Records net = playGame(guestSide, seed, computerSeed, true);
            EXPECT_NE(desk.game.find("Score"), std::string::npos) << "the game reached its end";
            EXPECT_EQ(net.game, desk.game) << "guest side " << guestSide << " seed " << seed;
            EXPECT_EQ(net.draws, desk.draws) << "guest side " << guestSide << " seed " << seed;
            views += net.guestViews;
            // Between its own actions the guest's screen follows the other side's.
            EXPECT_GT(net.guestShows, net.guestViews / 2) << "guest side " << guestSide << " seed " << seed;
        }
        EXPECT_GT(views, 45) << "guest side " << guestSide;
    }
}

TEST(NetworkGame, AButtonTheBarDoesNotOfferIsRefusedAndTheGuestAskedAgain) {
    const Records desk = playGame(2, 40, 9, false);
    const Records net = playGame(2, 40, 9, true, true);
    EXPECT_EQ(net.game, desk.game);
    EXPECT_EQ(net.draws, desk.draws);
    ASSERT_GE(net.guestRefusals.size(), 3u);
    EXPECT_EQ(static_cast<int>(net.guestRefusals.size()), net.guestViews / 7);
    for (const std::string& r : net.guestRefusals) EXPECT_EQ(r, "\"Nonsense\" is not offered");
}

TEST(NetworkGame, TheBytesSentToTheDefenseCarryNoTraceOfTheHiddenCall) {
    for (int guestSide : {1, 2}) {
        int hidden = 0, shownHidden = 0;
        // Games where the guest's side defends too: the person's side wins some tosses. Both
        // the views it answers and those it is shown while the offense moves are checked.
        for (std::uint64_t seed = 50; seed < 56; ++seed) {
            const Records net = playGame(guestSide, seed, 3, true);
            for (const auto& [bytes, g] : net.sent) {
                const net::Read m = net::readMessage(bytes);
                ASSERT_TRUE(m.message) << m.error;
                const bool shown = m.message->kind == net::Kind::Show;
                if (m.message->kind != net::Kind::View && !shown) continue;
                const std::uint32_t turn = m.message->turn;
                const auto message = [&](const Global& game, int side) {
                    const computer::SideView v(game, side);
                    return shown ? net::showMessage(v) : net::viewMessage(turn, v);
                };
                const bool defense = (guestSide == 1) != g.redOnOffense;
                if (!defense || !computer::SideView(g, guestSide).callHidden()) continue;
                ++(shown ? shownHidden : hidden);
                const Global other = withAnotherCall(g);
                EXPECT_EQ(bytes, message(other, guestSide)) << (shown ? "shown " : "view ") << turn;
                EXPECT_NE(message(other, 3 - guestSide), message(g, 3 - guestSide))
                    << "the other call is a real difference";
            }
        }
        EXPECT_GT(hidden, 5) << "guest side " << guestSide;
        EXPECT_GT(shownHidden, 5) << "guest side " << guestSide;
    }
}

// The guest's program killed at the views named (its connection cut before it answers) and
// started again: it joins on a new connection, and the person at its desk (the same player)
// answers on.
class Killed : public computer::Player {
public:
    Killed(computer::Player& p, std::set<int> at) : p_(p), at_(std::move(at)) {}
    computer::Choice next(const computer::SideView& v) override {
        if (at_.count(++views_)) {
            killed = true;
            ++kills;
            connection->close();
            return pressing("EXIT");  // never arrives
        }
        return p_.next(v);
    }
    std::string name() const override { return "killed"; }
    Connection* connection = nullptr;
    bool killed = false;
    int kills = 0;

private:
    computer::Player& p_;
    std::set<int> at_;
    int views_ = 0;
};

struct Interrupted {
    std::string game, draws;
    int rejoins = 0, kills = 0;
    std::vector<std::string> left;
};

Interrupted playKilledGame(int guestSide, std::uint64_t seed, std::uint64_t computerSeed, std::set<int> killAt) {
    HostDesk desk(guestSide, seed, computerSeed);
    Interrupted out;
    auto [hostEnd, guestEnd] = headless::connectedPair();
    // The guest's new connections, handed from the host's wait to the guest's desk.
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::unique_ptr<Connection>> comingBack;
    auto remote = std::make_shared<net::RemotePlayer>(*hostEnd, 60.0);
    remote->onLeft([&](const std::string& why) -> std::unique_ptr<Connection> {
        out.left.push_back(why);
        auto [h, g] = headless::connectedPair();
        {
            std::lock_guard<std::mutex> lock(m);
            comingBack.push_back(std::move(g));
        }
        cv.notify_one();
        std::string error;
        if (!net::greetGuest(*h, guestSide, error, 30.0)) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        return std::move(h);
    });
    computer::setSidePlayer(guestSide, remote, [remote](const std::string& why) { remote->refuse(why); });
    std::thread guest([&, first = guestEnd.get()] {
        auto brain = computer::makePlayer(computer::Style::Club, computerSeed * 2 + (guestSide - 1));
        Killed person(*brain, killAt);
        std::unique_ptr<Connection> again;
        person.connection = first;
        for (;;) {
            net::playAsGuest(*person.connection, guestSide, person, 60.0);
            out.kills = person.kills;
            if (!person.killed) return;
            person.killed = false;
            std::unique_lock<std::mutex> lock(m);
            if (!cv.wait_for(lock, std::chrono::seconds(30), [&] { return !comingBack.empty(); })) return;
            again = std::move(comingBack.front());
            comingBack.pop_front();
            lock.unlock();
            int side = 0;
            std::string error;
            if (!net::greetHost(*again, side, error, 30.0) || side != guestSide) return;
            person.connection = again.get();
        }
    });
    const selfplay::GameRun run = selfplay::playGame(desk.platform, desk.o);
    EXPECT_TRUE(run.quit) << run.waitingAt;
    remote->leave("the game is over");
    guest.join();
    computer::setSidePlayer(guestSide, nullptr);
    out.rejoins = remote->rejoins();
    out.game = test::readFile(newGamePath("game.txt"));
    out.draws = test::readFile(newGamePath("rNumbers.txt"));
    return out;
}

TEST(NetworkGame, AGuestKilledAndJoiningAgainFinishesTheSameGame) {
    // Killed at the first view, mid-lineup, mid-turn, twice in a row: each time the game waits,
    // the guest joins again, gets the view it left unanswered, and the records end as those of
    // the same game played at one desk.
    struct Case {
        int guestSide;
        std::uint64_t seed;
        std::set<int> killAt;
    };
    std::vector<Case> cases = {Case{2, 30, {1}}, Case{2, 31, {3, 9, 10, 20}}, Case{1, 32, {2, 5, 14, 15, 40}}};
    // And twenty moments drawn at random over four more games.
    std::mt19937 draw(2026);
    for (std::uint64_t seed = 33; seed < 37; ++seed) {
        Case c{seed % 2 == 0 ? 1 : 2, seed, {}};
        while (c.killAt.size() < 5) c.killAt.insert(std::uniform_int_distribution<int>(1, 40)(draw));
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("guest side " + std::to_string(c.guestSide) + " seed " + std::to_string(c.seed));
        const std::uint64_t computerSeed = c.seed + c.guestSide;
        const Records desk = playGame(c.guestSide, c.seed, computerSeed, false);
        const Interrupted net = playKilledGame(c.guestSide, c.seed, computerSeed, c.killAt);
        EXPECT_EQ(net.game, desk.game);
        EXPECT_EQ(net.draws, desk.draws);
        EXPECT_GE(net.kills, 1);
        EXPECT_EQ(net.rejoins, net.kills);
        ASSERT_EQ(net.left.size(), static_cast<std::size_t>(net.kills));
        for (const std::string& why : net.left) EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace tc
