/*
 * Runs a whole network game on a machine where nobody plays: two guests take the sides, and an
 * ordinary game runs between them. serveCommand checks its arguments, claims the data folder,
 * listens, and seats RED and then YELLOW through Guests. It then installs ServePlatform as the
 * platform and the two RemotePlayers as the side players before it calls GAME. From there the
 * game's banners, windows and sounds go out through Guests, while the windows are answered on the
 * spot. Guests must outlive the desk and the game, as both reach it through callbacks.
 */
#include "program/network_serve.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>

#include "computer/computer.h"
#include "display/metrics.h"
#include "net/protocol.h"
#include "net/session.h"
#include "platform/connection.h"
#include "platform/installed.h"
#include "platform/network.h"
#include "program/game.h"
#include "program/main.h"
#include "program/silent_replay.h"
#include "records/archive_ops.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/settings_file.h"
#include "state/global.h"

namespace tc {

namespace {

constexpr int DEFAULT_PORT = 47147;
constexpr double GREETING_SECONDS = 15.0;

// Any value but 1 reads as YELLOW, so a winner of 0 has to be sorted out before calling.
const char* sideName(int side) { return side == 1 ? "RED" : "YELLOW"; }

// Seconds on the steady clock, so a change of the system's time neither shortens nor stretches a
// wait. Only differences between two calls mean anything.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}


// The server's desk, where nobody sits: every window is answered at once as its default button
// would answer it (the archive's with the game's name); the banners and the windows are told
// to the guests, a window shown while one side acts to that side alone (it answers its action,
// and may name a call the other side may not know yet). The draws come from the system's
// random source.
class ServePlatform : public SilentPlatform {
public:
    using Tell = std::function<void(const std::string& text, int side)>;  // side 0: both
    ServePlatform(std::string gameName, Tell tell, Tell sound)
        : name_(std::move(gameName)), tell_(std::move(tell)), sound_(std::move(sound)) {
        // Seeded here so that the first draw is already random.
        seedFromTime();
    }

    // The rules' sounds both guests hear; "illegal" only the side that acted.
    void playSound(const std::string& name) override {
        sound_(name, name == "illegal" ? computer::sideToAct(GLOBAL) : 0);
    }

    void showModal(const Window& w) override {
        // The base class goes first: the texts told below are read from the entry at the back of
        // windows.
        SilentPlatform::showModal(w);
        const int acting = computer::sideToAct(GLOBAL);
        tell_(windows.back().caption, acting);
        for (const std::string& l : windows.back().lines) tell_(l, acting);
        const bool archive = w.caption == " Archive Game ?";
        const Item* press = nullptr;
        // The first button is the fallback, and a later default button replaces it; in the archive
        // window SAVE does so too. The last match wins: with OK and then a default CANCEL, CANCEL
        // is pressed. The game's name goes into the text field during the same pass, so it is in
        // place before the callback runs.
        for (const Item& i : w.items) {
            if (archive && i.kind == Item::Kind::TextField && i.textVar) *i.textVar = name_;
            if (i.kind != Item::Kind::Button) continue;
            if (!press || i.isDefault || (archive && i.text == "SAVE")) press = &i;
        }
        if (press && press->callback) press->callback();
    }
    void trace(const std::string& kind, const std::string& text) override {
        if (kind == "banner") tell_(text, 0);
    }
    double uniform() override {
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        // The distribution can round up to exactly 1.0 in some libraries. The largest double below
        // 1 is returned then, which keeps the result in 0 <= u < 1.
        return u < 1.0 ? u : std::nextafter(1.0, 0.0);
    }
    // Despite the name, the clock plays no part: four words from random_device are mixed into the
    // seed.
    void seedFromTime() override {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd()};
        rng_.seed(seq);
    }

private:
    std::string name_;
    Tell tell_, sound_;
    std::mt19937_64 rng_;
};

// The two guests: each comes with the code, is greeted with its side, and may come back.
class Guests {
public:
    Guests(Listener& l, std::function<void(const std::string&)> say) : listener_(l), say_(std::move(say)) {}

    // Waits for the guest of the side; false when none came in time.
    bool come(int side, double seconds) {
        // Blocks until a guest is greeted or the time is up. On failure nothing is stored, so
        // remote and shared may be used for a side only after come returned true for it.
        std::unique_ptr<Connection> c = wait(side, seconds);
        if (!c) return false;
        const int i = side - 1;
        connection_[i] = std::move(c);
        remote_[i] = std::make_shared<net::RemotePlayer>(*connection_[i]);
        // Called when this side's guest is lost. It waits for a replacement and hands over the new
        // connection, or null to give up. It captures this, so the Guests object must stay where
        // it is while the players live.
        remote_[i]->onLeft([this, side](const std::string& why) -> std::unique_ptr<Connection> {
            say_(std::string(sideName(side)) + " has left \u2014 waiting for them to join again (" + why + ")");
            std::unique_ptr<Connection> back = wait(side, serveGuestWaitSeconds);
            if (!back) say_(std::string(sideName(side)) + " did not come back: the game ends");
            // wait opened the door to newcomers, so it is shut again here whether or not the guest
            // came back.
            refuseOthersOnceBothPlay();
            return back;
        });
        refuseOthersOnceBothPlay();
        return true;
    }
    net::RemotePlayer& remote(int side) { return *remote_[side - 1]; }
    std::shared_ptr<net::RemotePlayer> shared(int side) { return remote_[side - 1]; }
    void tell(const std::string& text, int side) {
        // Side 0 matches both rounds, any other value only its own. A side whose guest has not
        // come yet has a null entry and is passed over.
        for (int s = 1; s <= 2; ++s)
            if ((side == 0 || side == s) && remote_[s - 1]) remote_[s - 1]->tell(text);
    }
    void sound(const std::string& name, int side) {
        for (int s = 1; s <= 2; ++s)
            if ((side == 0 || side == s) && remote_[s - 1]) remote_[s - 1]->sound(name);
    }

private:
    // A third program that comes while both guests play is told so; until both are in, a
    // newcomer waits to be taken.
    void refuseOthersOnceBothPlay() {
        if (remote_[0] && remote_[1]) listener_.refuseOthersWith(net::refusal("two guests are already playing"));
    }

    std::unique_ptr<Connection> wait(int side, double seconds) {
        // An empty text lifts the refusal; otherwise the guest waited for would be turned away as
        // a third one.
        listener_.refuseOthersWith("");
        // One deadline covers all attempts, so failed ones use up the same time. It is checked
        // only between attempts: a greeting begun just before it may still succeed after it.
        const double until = now() + seconds;
        for (;;) {
            const double left = until - now();
            if (left <= 0) return nullptr;
            std::string error;
            std::unique_ptr<Connection> c = listener_.accept(left, error);
            if (!c) {
                // No connection and no error means the time ran out. With an error only that
                // attempt failed, and the wait goes on.
                if (error.empty()) return nullptr;
                say_("a guest could not join: " + error);
                continue;
            }
            if (!net::greetGuest(*c, side, error, GREETING_SECONDS)) {
                say_("a guest could not join: " + error);
                continue;
            }
            say_(std::string(sideName(side)) + " joined from " + c->peerAddress());
            return c;
        }
    }

    Listener& listener_;
    std::function<void(const std::string&)> say_;
    std::unique_ptr<Connection> connection_[2];
    // Declared after connection_, so these references are dropped before the connections are
    // destroyed.
    std::shared_ptr<net::RemotePlayer> remote_[2];
};

// "network game 2026-12-18 21.05", numbered on when the archive holds that name already.
std::string newGameName() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M", &local);
    const std::string base = std::string("network game ") + stamp;
    const std::vector<std::string> taken = listArchivedGames();
    // The stamp stops at the minute, so two games can share it: the second gets " (2)", the third
    // " (3)". The search sees name by reference and so tests each new candidate; listed names are
    // compared without their trailing blanks.
    std::string name = base;
    for (int n = 2; std::find_if(taken.begin(), taken.end(), [&](const std::string& x) { return rtrim(x) == name; }) !=
                    taken.end();
         ++n)
        name = base + " (" + std::to_string(n) + ")";
    return name;
}

}  // namespace

// Returns -1 when the arguments are not for this command, 2 for wrong usage, 1 when no game could
// be played and 0 after a game. It blocks until the game is over, and say receives each line of
// progress.
int serveCommand(const std::vector<std::string>& args, const std::function<void(const std::string&)>& say) {
    if (args.empty() || args[0] != "--serve") return -1;
    int port = DEFAULT_PORT;
    if (args.size() == 3 && args[1] == "--port") {
        try {
            std::size_t used = 0;
            port = std::stoi(args[2], &used);
            // stoi stops at the first character that is no digit, so "80x" gives 80 with used at 2
            // of 3 and is rejected. Text without a number, or one too large for an int, throws
            // instead.
            if (used != args[2].size() || port < 0 || port > 65535) port = -1;
        } catch (const std::exception&) {
            port = -1;
        }
    } else if (args.size() != 1) {
        port = -1;
    }
    if (port < 0) {
        say("usage: turfclash --serve [--port P]   (P from 1 to 65535, 0 for any free port; the default is 47147)");
        return 2;
    }
    NetworkService* net = networkService();
    std::string why;
    if (!net || !net->available(why)) {
        say("no network game here: " + (net ? why : std::string("this program was built without the network")));
        return 1;
    }
    long owner = 0;
    if (!ensureGameDirectories() || !holdDataFolder(owner)) {
        say(owner > 0 ? "another copy of TURFCLASH (process " + std::to_string(owner) + ") uses this folder"
                      : "the folders \"new game\" and \"archived games\" cannot be made here");
        return 1;
    }
    if (!recoverArchive()) {
        say("a change to the archive stopped half way cannot be finished (see \"" + ARCHIVE_JOURNAL + "\")");
        return 1;
    }
    const std::string code = newJoinCode();
    std::unique_ptr<Listener> listener = net->listen(port, code, why);
    if (!listener) {
        say("cannot listen on port " + std::to_string(port) + ": " + why);
        return 1;
    }
    say("code: " + code);
    // Asked of the listener, since port may be 0, which leaves the choice to the system.
    say("port: " + std::to_string(listener->port()));
    for (const std::string& a : net->addresses()) say("address: " + a);
    say("the first guest plays RED, the second YELLOW");

    Guests guests(*listener, say);
    for (int side = 1; side <= 2; ++side)
        if (!guests.come(side, serveGuestWaitSeconds)) {
            say(std::string("no guest came to play ") + sideName(side));
            // RED is already connected and waiting, so it is told why no game begins.
            if (side == 2) guests.remote(1).leave("the other player did not come");
            return 1;
        }

    const std::string name = newGameName();
    ServePlatform desk(
        name, [&guests](const std::string& text, int side) { guests.tell(text, side); },
        [&guests](const std::string& sound, int side) { guests.sound(sound, side); });
    Platform* const before = installedPlatform();
    setPlatform(&desk);
    Global& g = GLOBAL;
    COLORS();
    g.screenWidth = desk.screenWidth();
    g.screenHeight = desk.screenHeight();
    loadSettings();
    computeMetrics();
    computer::installComputerSide();
    for (int side = 1; side <= 2; ++side) {
        // The refusal callback holds the player weakly: it does not keep it alive, and does
        // nothing once it is gone.
        std::weak_ptr<net::RemotePlayer> weak = guests.shared(side);
        computer::setSidePlayer(side, guests.shared(side), [weak](const std::string& w) {
            if (auto r = weak.lock()) r->refuse(w);
        });
    }
    bool archived = false;
    // Runs while the game is being archived, with both guests still connected, and sends each a
    // copy. A copy that fails is reported and does not stop the other. It refers to locals of this
    // function, so it is cleared straight after the game.
    gameArchivedObserver = [&](const std::string& n) {
        archived = true;
        say("archived: " + n);
        for (int side = 1; side <= 2; ++side) {
            std::string problem;
            if (!guests.remote(side).sendArchivedGame(n, problem))
                say(std::string("the copy for ") + sideName(side) + " was not sent: " + problem);
        }
    };
    g.newGameRequested = true;
    // Stays 1 when the game's files cannot be opened; the farewells and the restoring below happen
    // either way.
    int status = 1;
    if (openNewGameFiles()) {
        GAME();
        status = 0;
    }
    gameArchivedObserver = nullptr;
    const GameEnd& end = lastGameEnd();
    const std::string result = end.winner == 0 ? std::string("the game ended unfinished")
                                                : std::string(sideName(end.winner)) + " won by a " + end.how;
    say("end: " + result + (archived ? "" : "; not archived"));
    for (int side = 1; side <= 2; ++side) guests.remote(side).leave("the game is over: " + result);
    computer::setSidePlayer(1, nullptr);
    computer::setSidePlayer(2, nullptr);
    // desk is a local object, so the former platform must be back before this function returns.
    setPlatform(before);
    releaseDataFolder();
    return status;
}

}  // namespace tc
