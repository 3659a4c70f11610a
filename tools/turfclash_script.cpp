// turfclash-script SCRIPT: runs the whole program on the headless platform in the current
// directory, answering its windows from SCRIPT (see script_source.h; "-" reads standard input,
// so another program can play interactively), and prints the transcript on standard output.
// The last line is "end: quit" when the program ended, "end: waiting at "..."" when the script
// ran out while the program waited (exit 0 for both), or "error: ..." for a script that does
// not fit the program (exit 2). A guest ("network join") prints "end: " and why its game ended.
#include <deque>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "computer/computer.h"
#include "platform/headless/headless.h"
#include "program/main.h"
#include "script_source.h"

#ifdef TURFCLASH_NETWORK
#include "net/protocol.h"
#include "net/session.h"
#include "net/wire.h"
#include "platform/connection.h"
#include "platform/qt/tls_connection.h"
#include "program/game.h"
#include "records/archive_ops.h"
#include "records/game_files.h"
#endif

namespace {

using namespace tc;

// The guest's game is over: what the driver prints last, and its exit status.
struct GuestEnded {
    std::string line;
    int status = 0;
};

#ifdef TURFCLASH_NETWORK

const char* sideName(int side) { return side == 1 ? "RED" : "YELLOW"; }


// The guest's side at the host: waits for the guest when the game first needs that side, then
// plays it through a RemotePlayer. The lines the host's screen showed before are kept for the
// guest and sent once it came.
class HostedSide : public computer::Player {
public:
    HostedSide(std::unique_ptr<Listener> listener, int guestSide)
        : listener_(std::move(listener)), guestSide_(guestSide) {}

    computer::Choice next(const computer::SideView& view) override {
        if (!remote_ && !failed_) {
            std::string error;
            connection_ = net::acceptGuest(*listener_, guestSide_, 120.0, error);
            if (!connection_) {
                failed_ = true;
                std::cout << "network: no guest: " << error << '\n' << std::flush;
            } else {
                remote_ = std::make_unique<net::RemotePlayer>(*connection_);
                std::cout << "network: the guest plays " << sideName(guestSide_) << '\n' << std::flush;
                remote_->onLeft([this](const std::string& why) { return waitForReturn(why); });
                for (const std::string& e : early_) remote_->tell(e);
                early_.clear();
            }
        }
        if (!remote_) return computer::pressing("EXIT");
        const computer::Choice c = remote_->next(view);
        if (!remote_->gone().empty() && !goneTold_) {
            goneTold_ = true;
            std::cout << "network: " << remote_->gone() << '\n' << std::flush;
        }
        acted_ = true;
        return c;
    }
    // The guest's screen follows the game while the host's side acts (once it came).
    void watch(const computer::SideView& view) override {
        if (remote_) remote_->watch(view);
    }
    std::string name() const override { return "remote"; }
    int side() const { return guestSide_; }

    void refuse(const std::string& why) {
        if (remote_) remote_->refuse(why);
    }
    // A line the host's screen shows, for the guest's.
    void tell(const std::string& text) {
        if (remote_)
            remote_->tell(text);
        else if (!failed_ && early_.size() < 1000)
            early_.push_back(text);
    }
    // True once after the guest's choice was taken (its transcript line is a remote one).
    bool tookAction() {
        const bool was = acted_;
        acted_ = false;
        return was;
    }
    void leave(const std::string& why) {
        if (remote_) remote_->leave(why);
    }
    // The game just archived goes to the guest, so that both archives hold it.
    void sendArchived(const std::string& name) {
        if (!remote_) return;
        std::string why;
        if (remote_->sendArchivedGame(name, why))
            std::cout << "network: sent the archived game \"" << name << "\" to the guest\n" << std::flush;
        else
            std::cout << "network: the archived game \"" << name << "\" was not sent: " << why << '\n' << std::flush;
    }

private:
    // The guest's connection ended: the game waits (as long as for its first coming) for the
    // guest to join again with the same code, and goes on where it stood.
    std::unique_ptr<Connection> waitForReturn(const std::string& why) {
        std::cout << "network: " << sideName(guestSide_) << " has left \u2014 waiting for them to join again ("
                  << why << ")\n"
                  << std::flush;
        listener_->refuseOthersWith("");
        std::string error;
        std::unique_ptr<Connection> c = net::acceptGuest(*listener_, guestSide_, 120.0, error);
        if (!c)
            std::cout << "network: " << sideName(guestSide_) << " did not come back: " << error << '\n' << std::flush;
        else
            std::cout << "network: the guest plays " << sideName(guestSide_) << " again\n" << std::flush;
        return c;
    }

    std::unique_ptr<Listener> listener_;
    int guestSide_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<net::RemotePlayer> remote_;
    std::deque<std::string> early_;
    bool failed_ = false, goneTold_ = false, acted_ = false;
};

// The game the host archived and sent, kept in this program's archive under the host's name.
void keepReceived(const net::ReceivedGame& game) {
    std::string why;
    long owner = 0;
    if (!game.complete())
        why = game.fault.empty() ? "it did not come whole" : game.fault;
    else if (!safeGameName(game.name))
        why = "its name cannot be a file's name here";
    else if (!ensureGameDirectories() || !holdDataFolder(owner))
        why = "the data folder cannot be used";
    else {
        std::vector<std::pair<std::string, std::string>> files;
        for (int f = 0; f < net::RECORD_FILES; ++f)
            if (game.whole[f]) files.emplace_back(net::recordSuffix(f), game.files[f]);
        if (archiveReceivedGame(game.name, files, why)) {
            std::cout << "archived: " << game.name << '\n' << std::flush;
            return;
        }
    }
    std::cout << "not archived: " << game.name << ": " << why << '\n' << std::flush;
}

// The guest's answers from its script's press and click lines; at the script's end it leaves.
class ScriptedGuest : public computer::Player {
public:
    explicit ScriptedGuest(script::ScriptSource& s) : source_(s) {}
    computer::Choice next(const computer::SideView&) override {
        std::optional<computer::Choice> c = source_.nextChoice();
        return c ? *c : computer::pressing("EXIT");
    }
    std::string name() const override { return "script"; }

private:
    script::ScriptSource& source_;
};

// Prints each of a player's actions as the guest's transcript line.
class ShownGuest : public computer::Player {
public:
    explicit ShownGuest(computer::Player& p) : p_(p) {}
    computer::Choice next(const computer::SideView& view) override {
        const computer::Choice c = p_.next(view);
        std::cout << "guest> " << c.text() << '\n' << std::flush;
        return c;
    }
    std::string name() const override { return p_.name(); }

private:
    computer::Player& p_;
};

// The lines of the transcript that stand for what the screen shows: a banner's text, and a
// message window's caption and lines, each an event line of its own.
std::vector<std::string> shownTexts(const std::string& line) {
    std::vector<std::string> out;
    const bool banner = line.rfind("banner \"", 0) == 0;
    if (!banner && line.rfind("window \"", 0) != 0) return out;
    // Quoted pieces: "CAPTION" | "LINE" | "LINE" [buttons]; a quote inside is written \".
    std::size_t at = line.find('"');
    while (at != std::string::npos) {
        std::string piece;
        std::size_t i = at + 1;
        for (; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            piece.push_back(line[i]);
        }
        if (i >= line.size()) break;
        if (!piece.empty()) out.push_back(piece);
        if (banner || line.compare(i + 1, 3, " | ") != 0) break;
        at = i + 4;
    }
    return out;
}

#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cout << "error: usage: turfclash-script SCRIPT (or - for standard input)\n";
        return 2;
    }
    std::string name = argv[1];
    bool interactive = name == "-";
    std::ifstream file;
    if (!interactive) {
        file.open(name);
        if (!file) {
            std::cout << "error: cannot open the script \"" << name << "\"\n";
            return 2;
        }
    }
    std::istream& in = interactive ? std::cin : file;

    headless::HeadlessPlatform p;
    p.keepTranscript = false;
    p.canvas().recording = false;  // nobody reads the drawing here
    p.sink = [](const std::string& line) { std::cout << line << '\n' << std::flush; };

    // The computer side's own generator starts at a fixed seed, so a script plays the same
    // game every time ("computer seed N" changes it).
    computer::seedComputer(1);
    script::ScriptSource source(in, p);
    p.setSource(&source);
#ifdef TURFCLASH_NETWORK
    std::shared_ptr<HostedSide> hosted;
    const auto sink = p.sink;
    p.sink = [&hosted, sink](const std::string& line) {
        if (hosted && line.rfind("computer> ", 0) == 0 && hosted->tookAction()) {
            sink("remote> " + line.substr(10));
            return;
        }
        sink(line);
        // A window shown while the host's side acts answers the host's own action (a refusal
        // may name a pass play or a carrier the guest's defense may not know yet): it stays
        // with the host. Banners are what the rules show both sides.
        const int acting = computer::sideToAct(GLOBAL);
        const bool hostsOwn = line.rfind("window \"", 0) == 0 && acting != 0 && hosted && acting != hosted->side();
        if (hosted && !hostsOwn)
            for (const std::string& t : shownTexts(line)) hosted->tell(t);
    };
    source.network = [&](int number, const std::string& text, const std::vector<std::string>& args) {
        const auto bad = [&](const std::string& why) {
            throw headless::ScriptError("line " + std::to_string(number) + ": " + text + ": " + why);
        };
        std::string why;
        if (!qtnet::tlsAvailable(why)) bad("no network game: " + why);
        std::string error;
        int port = 0;
        const auto portOf = [&](const std::string& w) {
            try {
                std::size_t used = 0;
                port = std::stoi(w, &used);
                return used == w.size() && port >= 0 && port <= 65535;
            } catch (const std::exception&) {
                return false;
            }
        };
        if (!args.empty() && args[0] == "host") {
            if (args.size() != 3 || !portOf(args[1]) || (args[2] != "red" && args[2] != "yellow"))
                bad("expected: network host PORT red|yellow");
            if (hosted) bad("this program hosts a game already");
            const std::string code = newJoinCode();
            std::unique_ptr<Listener> listener = qtnet::listen(port, code, error);
            if (!listener) bad("cannot listen: " + error);
            const int guestSide = args[2] == "red" ? 2 : 1;
            std::cout << "code: " << code << "\nport: " << listener->port() << '\n' << std::flush;
            hosted = std::make_shared<HostedSide>(std::move(listener), guestSide);
            std::weak_ptr<HostedSide> weak = hosted;
            computer::setSidePlayer(guestSide, hosted, [weak](const std::string& w) {
                if (auto h = weak.lock()) h->refuse(w);
            });
            gameArchivedObserver = [weak](const std::string& name) {
                if (auto h = weak.lock()) h->sendArchived(name);
            };
            return;
        }
        if (args.empty() || args[0] != "join" || args.size() != 4 || !portOf(args[2]))
            bad("expected: network host PORT red|yellow, or network join HOST PORT CODE");
        if (source.actionGiven() || hosted) bad("a guest joins before any action of its script");
        const std::string code = canonicalJoinCode(args[3]);
        if (code.empty()) bad("\"" + args[3] + "\" is not a join code");
        std::unique_ptr<Connection> c = qtnet::join(args[1], port, code, 30.0, error);
        if (!c) throw GuestEnded{"error: cannot join: " + error, 2};
        int side = 0;
        if (!net::greetHost(*c, side, error)) throw GuestEnded{"error: " + error, 2};
        std::cout << "network: this program plays " << sideName(side) << '\n' << std::flush;
        const Global& named = source.namedPlayers();
        std::unique_ptr<computer::Player> own;
        if (side == 1 ? named.redComputer : named.yellowComputer) {
            const std::string& s = named.computerStrength;
            const computer::Style style = s == "Club"      ? computer::Style::Club
                                          : s == "All-Pro" ? computer::Style::AllPro
                                                           : computer::Style::Pro;
            // Seeded as the computer at one desk seeds that side's player.
            own = computer::makePlayer(style, source.computerSeed() * 2 + static_cast<std::uint64_t>(side - 1));
        } else {
            own = std::make_unique<ScriptedGuest>(source);
        }
        ShownGuest shown(*own);
        const net::GuestRun run = net::playAsGuest(*c, side, shown, net::PEER_TIMEOUT_SECONDS,
                                                   [](const std::string& e) {
                                                       std::cout << "event: " << e << '\n' << std::flush;
                                                   });
        if (!run.received.name.empty()) keepReceived(run.received);
        throw GuestEnded{"end: " + run.ended, 0};
    };
#endif
    int status = 0;
    try {
        // A script file gives its screen size before the program starts. From standard input
        // the program starts at once, so that the other side sees the first window first.
        if (!interactive) source.readPrelude();
        source.programStarted();
        setPlatform(&p);
        MAIN();
        std::cout << "end: quit\n";
    } catch (const GuestEnded& e) {
        std::cout << e.line << "\n";
        status = e.status;
    } catch (const headless::ScriptEnded& e) {
        std::cout << "end: waiting at \"" << e.waitingAt << "\"\n";
    } catch (const headless::ScriptError& e) {
        std::cout << "error: " << e.what() << "\n";
        status = 2;
    } catch (const std::exception& e) {
        std::cout << "error: the program failed: " << e.what() << "\n";
        status = 3;
    }
#ifdef TURFCLASH_NETWORK
    if (hosted) {
        hosted->leave("the host's program ended");
        // The computer's side players go before the connection they hold.
        computer::setSidePlayer(1, nullptr);
        computer::setSidePlayer(2, nullptr);
    }
#endif
    std::cout << std::flush;
    return status;
}
