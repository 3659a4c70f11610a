#include "program/network_play.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "computer/computer.h"
#include "display/field.h"
#include "display/items.h"
#include "display/messages.h"
#include "display/settings_window.h"
#include "display/situation.h"
#include "net/protocol.h"
#include "net/session.h"
#include "net/view_codec.h"
#include "net/wire.h"
#include "program/callbacks.h"
#include "program/game.h"
#include "program/main.h"
#include "program/unfinished_game.h"
#include "records/archive_ops.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "state/global.h"

namespace tc {

namespace {

constexpr int DEFAULT_PORT = 47147;
// The unfinished archived games the Host window offers to extend, the most recent first.
constexpr std::size_t EXTENDABLE_SHOWN = 4;
// The host waits this long for its guest, the guest this long for the host's handshake and
// greeting; the Cancel button ends the host's wait sooner.
constexpr double GUEST_WAIT_SECONDS = 900.0;
constexpr double JOIN_SECONDS = 15.0;
constexpr double GREETING_SECONDS = 15.0;
// A peer's wait is cut in slices; between them the desk's person may leave.
constexpr double SLICE_SECONDS = 0.05;
constexpr double BAR_SLICE_SECONDS = 0.3;

bool requested = false;

const char* sideName(int side) { return side == 1 ? "RED" : "YELLOW"; }

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}


std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

void message(const std::string& caption, const std::vector<std::string>& lines) {
    alertWindow(caption, lines, 1.1);
}

// Asks before the desk's person leaves a network game.
bool confirmLeave(Platform& p) {
    bool leave = false;
    Window w;
    w.caption = " Leave the Game";
    w.escapeCloses = true;
    Items items;
    items.font("arial", 1.1).text("Leave this network game?").newLine();
    items.text("The other computer is told, and the game ends there too.").newLine(2).centre();
    items.button("Leave the Game", [&leave] {
        leave = true;
        return true;
    });
    items.tab().button("Keep Playing").asDefault();
    w.items = std::move(items.items);
    p.showModal(w);
    return leave;
}

// A connection whose waits the desk's person can end: between short waits on the peer, `idle`
// shows what the desk shows meanwhile and returns true when the person chose to leave. Then
// the peer is told and the wait reports the connection closed.
class WatchedConnection : public Connection {
public:
    WatchedConnection(Connection& c, std::function<bool()> idle, std::string leftReason)
        : c_(c), idle_(std::move(idle)), leftReason_(std::move(leftReason)) {}
    bool send(const std::string& bytes) override { return c_.send(bytes); }
    Received receive(double seconds) override {
        if (!heard_.empty()) {
            Received r = std::move(heard_.front());
            heard_.erase(heard_.begin());
            return r;
        }
        const double end = now() + seconds;
        for (;;) {
            if (left_) {
                if (c_.isOpen()) {
                    c_.send(net::bye(leftReason_));
                    c_.close();
                }
                Received r;
                r.status = Received::Status::Closed;
                r.reason = "you left the game";
                return r;
            }
            const double left = end - now();
            Received r = c_.receive(std::max(0.0, std::min(SLICE_SECONDS, left)));
            if (r.status != Received::Status::TimedOut || left <= 0) return r;
            if (idle_ && idle_()) left_ = true;
        }
    }
    void close() override { c_.close(); }
    bool isOpen() const override { return c_.isOpen(); }
    std::string peerAddress() const override { return c_.peerAddress(); }
    void leave() { left_ = true; }
    // Looks whether the peer said something meanwhile, without waiting; what came is kept for
    // the next receive. True when it ends the game: a bye, bytes no reader takes, a closed
    // connection.
    bool peerEnded() {
        Received r = c_.receive(0.0);
        if (r.status == Received::Status::TimedOut) return false;
        bool ends = r.status == Received::Status::Closed;
        if (r.status == Received::Status::Message) {
            const net::Read m = net::readMessage(r.bytes);
            ends = !m.message || m.message->kind == net::Kind::Bye;
        }
        heard_.push_back(std::move(r));
        return ends;
    }

private:
    Connection& c_;
    std::vector<Received> heard_;
    std::function<bool()> idle_;
    std::string leftReason_;
    bool left_ = false;
};

// The guest's connection after it joined again, owned here and watched as the first one was.
class RejoinedConnection : public Connection {
public:
    RejoinedConnection(std::unique_ptr<Connection> c, std::function<bool()> idle, std::string leftReason)
        : inner_(std::move(c)), watched_(*inner_, std::move(idle), std::move(leftReason)) {}
    bool send(const std::string& bytes) override { return watched_.send(bytes); }
    Received receive(double seconds) override { return watched_.receive(seconds); }
    void close() override { watched_.close(); }
    bool isOpen() const override { return watched_.isOpen(); }
    std::string peerAddress() const override { return watched_.peerAddress(); }

private:
    std::unique_ptr<Connection> inner_;
    WatchedConnection watched_;
};

// The bar shown while the other computer's person acts: only leaving answers, and, where
// given, Settings opens this desk's settings window.
bool waitingBar(Platform& p, const std::string& prompt, const std::string& note,
                const std::function<void()>& settings = nullptr) {
    Global& g = GLOBAL;
    Items b;
    b.newLine().centre().font("arial", 1.6).colour(g.colourPromptText).text(prompt + "    ");
    if (settings)
        b.font("", 1.0).button("Settings", [&settings] {
            settings();
            return true;
        }, &g.colourMenuButton).tab();
    // Known from the button itself: the bar's time may run out while the question is open.
    bool leave = false;
    b.font("", 1.0).button("Leave the Game", [&p, &leave] { return leave = confirmLeave(p); },
                           &g.colourExitButton);
    if (!note.empty()) b.note(note, g.colourLightGrey);
    p.fieldEventFor(b.items, [](int, int, int) { return false; }, BAR_SLICE_SECONDS);
    return leave;
}

// ---- the host --------------------------------------------------------------------------

// The guest's side at the host: its RemotePlayer, and a message at the host when the guest is
// gone (the host's person then ends the game with the exit window that follows).
class HostedGuest : public computer::Player {
public:
    HostedGuest(Connection& c, Platform& desk) : remote_(c), desk_(desk) {}
    computer::Choice next(const computer::SideView& view) override {
        const computer::Choice c = remote_.next(view);
        if (!remote_.gone().empty() && !goneTold_) {
            goneTold_ = true;
            if (remote_.gone() != "you left the game")
                alertWindowOn(" Guest Gone", {"The other computer's player is gone:", remote_.gone(),
                                              "The game stops here: save it or leave it."});
        }
        return c;
    }
    void watch(const computer::SideView& view) override { remote_.watch(view); }
    std::string name() const override { return "remote"; }
    void refuse(const std::string& why) { remote_.refuse(why); }
    void sound(const std::string& name) { remote_.sound(name); }
    void tell(const std::string& text) {
        if (remote_.gone().empty()) remote_.tell(text);
    }
    bool gone() const { return !remote_.gone().empty(); }
    void leave(const std::string& why) { remote_.leave(why); }
    // The way back for a guest whose connection ended (see RemotePlayer::onLeft).
    void onLeft(net::RemotePlayer::Rejoin rejoin) { remote_.onLeft(std::move(rejoin)); }
    // The game just archived goes to the guest, so that both archives hold it.
    void sendArchived(const std::string& name) {
        std::string why;
        if (gone() || remote_.sendArchivedGame(name, why)) return;
        alertWindowOn(" Copy Not Sent", {"The archived game could not be sent to the other computer:", why,
                                         "It is archived here as ever."});
    }

private:
    void alertWindowOn(const std::string& caption, const std::vector<std::string>& lines) {
        Window w;
        w.caption = caption;
        Items items;
        items.font("arial", 1.1);
        for (const std::string& l : lines) items.text(l).newLine();
        items.newLine().centre().button("OK").asDefault();
        w.items = std::move(items.items);
        desk_.showModal(w);
    }
    net::RemotePlayer remote_;
    Platform& desk_;
    bool goneTold_ = false;
};

// The host's platform during a network game: the desk's own, which also tells the guest what
// the screen shows (banners, message windows), except a window that answers the host's own
// side's action (it may name a call the guest's defense may not know yet).
class TellingPlatform : public Platform {
public:
    TellingPlatform(Platform& desk, HostedGuest& guest, int guestSide)
        : p_(desk), guest_(guest), guestSide_(guestSide) {}

    int screenWidth() override { return p_.screenWidth(); }
    int screenHeight() override { return p_.screenHeight(); }
    void showModal(const Window& w) override {
        const int acting = tell(w);
        // A message answering the guest's own action closes by itself at the host, whose
        // person did nothing; the guest has been told.
        if (acting == guestSide_ && plainMessage(w) && !guest_.gone()) {
            p_.showModalFor(w, 4.0);
            return;
        }
        p_.showModal(w);
    }
    bool showModalFor(const Window& w, double seconds) override {
        tell(w);
        return p_.showModalFor(w, seconds);
    }
    void openFieldWindow(int h, Rgb bg) override { p_.openFieldWindow(h, bg); }
    void closeFieldWindow() override { p_.closeFieldWindow(); }
    Canvas& fieldCanvas() override { return p_.fieldCanvas(); }
    void fieldEvent(const std::vector<Item>& bar, const std::function<bool(int, int, int)>& m) override {
        lastActor_ = computer::sideToAct(GLOBAL);  // the desk's person at his side's bar
        p_.fieldEvent(bar, m);
    }
    bool fieldEventFor(const std::vector<Item>& bar, const std::function<bool(int, int, int)>& m,
                       double seconds) override {
        return p_.fieldEventFor(bar, m, seconds);
    }
    void computerAction(const std::string& a) override {
        lastActor_ = computer::sideToAct(GLOBAL);
        p_.computerAction(a);
    }
    std::string replayPause(const std::vector<Item>& bar, double seconds) override {
        return p_.replayPause(bar, seconds);
    }
    void playSound(const std::string& name) override {
        // "illegal" stays with the side that acted (the host's action may be illegal only for a
        // call the guest may not know); the game's other sounds are the rules' and both hear them.
        if (name != "illegal" || computer::sideToAct(GLOBAL) == guestSide_) guest_.sound(name);
        p_.playSound(name);
    }
    double processorTime() override { return p_.processorTime(); }
    void notePause(double seconds) override { p_.notePause(seconds); }
    double uniform() override { return p_.uniform(); }
    void seedFromTime() override { p_.seedFromTime(); }
    bool savePicture(const std::string& path, int w, int h,
                     const std::function<void(Canvas&)>& paint) override {
        return p_.savePicture(path, w, h, paint);
    }
    void trace(const std::string& kind, const std::string& text) override {
        if (kind == "banner") guest_.tell(text);
        if (kind == "field-message" && text.rfind("GAME OVER", 0) == 0) gameOver_ = trimmed(text);
        p_.trace(kind, text);
    }
    // The game-over bar's line once the game ended, else empty.
    const std::string& gameOver() const { return gameOver_; }

private:
    // Tells the window unless it answers the host's own side; the side acting.
    int tell(const Window& w) {
        int acting = computer::sideToAct(GLOBAL);
        // The windows of leaving answer whoever pressed EXIT.
        if (acting == 0 && GLOBAL.exitPlay) acting = lastActor_;
        if (acting == 0 || acting == guestSide_)
            for (const std::string& t : windowTexts(w)) guest_.tell(t);
        return acting;
    }
    // One button that only closes it, nothing to fill in or choose.
    static bool plainMessage(const Window& w) {
        int buttons = 0;
        for (const Item& i : w.items) {
            switch (i.kind) {
            case Item::Kind::Button:
                if (i.callback) return false;
                ++buttons;
                break;
            case Item::Kind::IntField:
            case Item::Kind::TextField:
                if (!i.readOnly) return false;
                break;
            case Item::Kind::ListBox:
            case Item::Kind::RadioGroup:
            case Item::Kind::Toggle:
                return false;
            default:
                break;
            }
        }
        return buttons == 1;
    }

    Platform& p_;
    HostedGuest& guest_;
    int guestSide_;
    int lastActor_ = 0;  // the side of the last action at a bar, 0 for none
    std::string gameOver_;
};

// ---- the guest -------------------------------------------------------------------------

// Lines of text in the middle of the field window's region.
void showLines(const std::vector<std::string>& lines) {
    Global& g = GLOBAL;
    Canvas& c = platform().fieldCanvas();
    c.fillRect(0, 0, g.screenWidth, g.topMargin + 15 * g.squareSize, g.colourWindowBackground);
    FontSpec f;
    f.face = "verdana";
    f.height = g.messageFontHeight;
    f.width = g.messageFontWidth;
    int y = g.topMargin + 5 * g.squareSize;
    for (const std::string& l : lines) {
        c.text((g.screenWidth - c.textWidth(l, f)) / 2, y, l, f, g.colourPromptText);
        y += g.squareSize;
    }
    c.makeVisible();
}

// The host's lines as they come: banners at once, a message window once its lines are in.
class GuestScreen {
public:
    void heard(const std::string& line) {
        burst_.push_back(line);
        last_ = line;
    }
    // The burst is over (the peer went quiet, or a view came): show it. Before the field is
    // drawn anew (intoField), a banner waits to be drawn over it, as at one desk a banner stays
    // on the field its action left until the next action.
    void show(bool intoField = false) {
        if (burst_.empty()) return;
        const std::vector<std::string> burst = std::exchange(burst_, {});
        for (const Told& t : toldOnScreen(burst)) {
            if (!t.window) {
                const std::string text = t.lines.empty() ? std::string() : t.lines.front();
                if (intoField)
                    GLOBAL.bannerText = text;
                else
                    RESULT_BANNER(text, 0.0);
                continue;
            }
            Window w;
            w.caption = t.caption;
            Items items;
            items.font("arial", 1.1);
            for (const std::string& l : t.lines) items.text(l).newLine();
            items.newLine().centre().button("OK").asDefault();
            w.items = std::move(items.items);
            // It answers nothing here: it goes by itself, or at once with OK.
            platform().showModalFor(w, 6.0);
        }
    }
    const std::string& last() const { return last_; }

private:
    std::vector<std::string> burst_;
    std::string last_;
};

GuestScreen* guestScreen = nullptr;

// The Settings window of the guest's desk during the game: the host's squares per turn (the
// game's, from the last view) greyed; what the person changes of this desk's own settings is
// saved with this desk's own squares per turn, never the host's.
void guestSettings(const Global& own) {
    Global& g = GLOBAL;
    const RuledElsewhere host{g.minSquares, g.maxSquares};
    g.minSquares = own.minSquares;
    g.maxSquares = own.maxSquares;
    SETTINGS_WINDOW(host);
    g.minSquares = host.minSquares;
    g.maxSquares = host.maxSquares;
}

// The view onto this desk's screen: its game fields, the desk's own settings kept; the lines
// heard since the last drawing go with it.
void takeView(const computer::SideView& view) {
    Global& g = GLOBAL;
    int side = 0;
    std::string error;
    net::decodeView(net::encodeView(view), g, side, error);
    g.replayMode = false;
    g.fieldWindowOpen = false;
    if (guestScreen) guestScreen->show(true);
}

// The game as the host showed it while the other side acts: the field is drawn, and the
// waiting bar below it stays.
void drawShown(const computer::SideView& view) {
    takeView(view);
    FieldPlayer outer = std::exchange(fieldPlayer, [](const std::vector<Item>&, const std::function<bool(int, int, int)>&) {
        return true;
    });
    GLOBAL.asideEvent = false;
    FIELD("");
    fieldPlayer = std::move(outer);
    GLOBAL.asideEvent = false;
}

}  // namespace

// ---- the windows -----------------------------------------------------------------------

bool CB_NETWORK_GAME() {
    Global& g = GLOBAL;
    requested = true;
    g.rulesShown = g.menShown = g.newGameRequested = g.replayMode = g.quitRequested = false;
    return true;
}

bool networkGameRequested() { return std::exchange(requested, false); }

HostSetup newHostSetup() {
    HostSetup s;
    s.port = std::to_string(DEFAULT_PORT);
    s.code = newJoinCode();
    if (NetworkService* n = networkService()) s.addresses = n->addresses();
    s.extendable = extendableGames(EXTENDABLE_SHOWN);
    return s;
}

std::string HostSetup::extending() const {
    return game >= 2 && game - 2 < static_cast<int>(extendable.size()) ? extendable[static_cast<std::size_t>(game - 2)] : "";
}

Window hostWindow(HostSetup& s, bool& hosting) {
    Window w;
    w.caption = " Host a Network Game";
    w.escapeCloses = true;
    Items items;
    items.font("arial", 1.1).text("Your side:").tab();
    Item& side = items.add(Item::Kind::RadioGroup);
    side.options = {"RED", "YELLOW"};
    side.radioVar = &s.side;
    items.newLine(2).text("This computer's addresses:").newLine();
    if (s.addresses.empty())
        items.text("   none found: connect this computer to a network").newLine();
    for (const std::string& a : s.addresses) items.text("   " + a).newLine();
    items.newLine().text("Port:").tab().textField(&s.port, 6, false, 5).newLine(2);
    if (!s.extendable.empty()) {
        // A game left unfinished (a kill at either end included) goes on with the guest.
        items.text("Game:").tab();
        Item& game = items.add(Item::Kind::RadioGroup);
        game.options = {"A new game"};
        for (const std::string& name : s.extendable) game.options.push_back("Extend \"" + cutName(name, 24) + "\"");
        game.radioVar = &s.game;
        items.newLine(2);
    }
    items.text("Join code:").tab().font("Courier New", 1.4, true).text(s.code).font("arial", 1.1);
    // To send it by a message of the person's own, pasted.
    items.tab().button("Copy Code", [&s] {
        platform().copyText(s.code);
        return false;
    });
    items.newLine(2).text("Tell the other player an address, the port and the code.").newLine(2);
    items.centre().button("Start Hosting", [&hosting] {
        hosting = true;
        return true;
    }).asDefault();
    items.tab().button("Cancel");
    w.items = std::move(items.items);
    return w;
}

JoinSetup newJoinSetup() {
    JoinSetup s;
    s.port = std::to_string(DEFAULT_PORT);
    return s;
}

Window joinWindow(JoinSetup& s, bool& joining) {
    Window w;
    w.caption = " Join a Network Game";
    w.escapeCloses = true;
    Items items;
    items.font("arial", 1.1).text("The host's address:").tab().textField(&s.address, 28, false, 100);
    items.newLine(2).text("Port:").tab().textField(&s.port, 6, false, 5);
    items.newLine(2).text("Join code:").tab().textField(&s.code, 10, false, 12);
    items.newLine(2).text("The host's window shows all three.").newLine(2);
    items.centre().button("Join", [&joining] {
        joining = true;
        return true;
    }).asDefault();
    items.tab().button("Cancel");
    w.items = std::move(items.items);
    return w;
}

int portTyped(const std::string& text) {
    const std::string t = trimmed(text);
    if (t.empty() || t.size() > 5 || t.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int port = std::stoi(t);
    return port >= 1 && port <= 65535 ? port : 0;
}

std::string joinProblem(JoinSetup& s, int& port) {
    s.address = trimmed(s.address);
    if (s.address.empty()) return "Type the host's address, as its window shows it.";
    port = portTyped(s.port);
    if (port == 0) return "The port must be a number from 1 to 65535.";
    const std::string code = canonicalJoinCode(s.code);
    if (code.empty()) return "The join code is 8 letters and digits, as the host's window shows it.";
    s.code = code;
    return {};
}

std::vector<std::string> windowTexts(const Window& w) {
    std::vector<std::string> out;
    if (!trimmed(w.caption).empty()) out.push_back(w.caption);
    std::string line;
    const auto flush = [&] {
        if (!trimmed(line).empty()) out.push_back(trimmed(line));
        line.clear();
    };
    for (const Item& i : w.items) {
        if (i.kind == Item::Kind::Text)
            line += i.text;
        else if (i.kind == Item::Kind::NewLine || i.kind == Item::Kind::PageBreak)
            flush();
    }
    flush();
    return out;
}

std::vector<Told> toldOnScreen(const std::vector<std::string>& burst) {
    std::vector<Told> out;
    bool inWindow = false;
    for (const std::string& l : burst) {
        if (!l.empty() && l.front() == ' ') {
            out.push_back(Told{true, l, {}});
            inWindow = true;
        } else if (inWindow) {
            out.back().lines.push_back(l);
        } else {
            out.push_back(Told{false, {}, {l}});
        }
    }
    return out;
}

computer::Choice choiceOfClick(int x, int y, int button) {
    // As the click handler reads a click (CB_MOUSE), nothing recorded here.
    const Global& g = GLOBAL;
    const int sq = g.squareSize > 0 ? g.squareSize : 1;
    int j = (x - g.fieldLeft) / sq + 1;
    int i = (y - g.fieldTop) / sq + 1;
    j = std::clamp(j, 1, 20);
    i = std::clamp(i, 1, 15);
    if (x < g.fieldLeft)
        j = 0;
    else if (x > g.fieldRight)
        j = 21;
    return computer::clicking(j, i, button == 2);
}

computer::Choice GuestPerson::next(const computer::SideView& view) {
    if (leaving_) return computer::pressing("EXIT");
    takeView(view);
    Global& g = GLOBAL;
    std::optional<computer::Choice> chosen;
    const auto taken = [&chosen, this](const std::vector<Item>& bar,
                                       const std::function<bool(int, int, int)>&) {
        std::vector<Item> mine = bar;
        for (Item& i : mine) {
            if (i.kind != Item::Kind::Button) continue;
            // RULES, Men and a hint are this desk's own; every other button is the side's act.
            if (i.text == "RULES" || i.text == "Men" || i.text == "Hint") continue;
            const std::string label = i.text;
            if (label == "EXIT")
                i.callback = [&chosen, this] {
                    if (!confirmLeave(platform())) return false;
                    leaving_ = true;
                    chosen = computer::pressing("EXIT");
                    return true;
                };
            else
                i.callback = [&chosen, label] {
                    chosen = computer::pressing(label);
                    return true;
                };
        }
        const auto onMouse = [&chosen](int x, int y, int button) {
            chosen = choiceOfClick(x, y, button);
            return true;
        };
        // In short waits, so that a host who leaves meanwhile is heard at once. A backend whose
        // timed wait returns at once (no person at a real desk) waits for the event itself.
        while (hostSpoke_ && !chosen) {
            const double start = now();
            if (platform().fieldEventFor(mine, onMouse, BAR_SLICE_SECONDS)) return true;
            if (now() - start < BAR_SLICE_SECONDS / 2) break;
            if (hostSpoke_()) {
                chosen = computer::pressing("EXIT");
                return true;
            }
        }
        if (!chosen) platform().fieldEvent(mine, onMouse);
        return true;
    };
    FieldPlayer outer = std::exchange(fieldPlayer, taken);
    // RULES and Men close the bar without an act: the field is shown again.
    for (int shown = 0; !chosen && shown < 1000; ++shown) {
        g.asideEvent = false;
        FIELD("");
    }
    fieldPlayer = std::move(outer);
    g.asideEvent = false;
    return chosen ? *chosen : computer::pressing("EXIT");
}

// ---- the two ends ----------------------------------------------------------------------

void hostNetworkGame(int hostSide, int port, const std::string& code, const std::string& extend) {
    NetworkService* net = networkService();
    std::string error;
    std::unique_ptr<Listener> listener = net ? net->listen(port, code, error) : nullptr;
    if (!listener) {
        message(" Cannot Host", {"This computer cannot wait for a guest on port " + std::to_string(port) + ":",
                                 error.empty() ? "no network here" : error});
        return;
    }
    const int guestSide = 3 - hostSide;
    Platform& desk = platform();
    // The wait shows on the field window, whose bar is redrawn in place between the looks for
    // the guest (a window shown again and again would flash).
    std::string where;
    if (net)
        for (const std::string& a : net->addresses()) where += (where.empty() ? "" : ",  ") + a;
    const std::string port_code = "Port: " + std::to_string(listener->port()) + "     Join code: " + code;
    {
        Global& g = GLOBAL;
        desk.openFieldWindow(g.topMargin + 15 * g.squareSize, g.colourWindowBackground);
        showLines({"You play " + std::string(sideName(hostSide)) + "; the guest will play " +
                       sideName(guestSide) + ".",
                   "Address: " + (where.empty() ? std::string("(none found)") : where), port_code,
                   "Tell the other player an address, the port and the code."});
        desk.trace("network", port_code);
    }
    std::unique_ptr<Connection> c;
    const double until = now() + GUEST_WAIT_SECONDS;
    bool timedOut = false, came = false;
    for (;;) {
        c = listener->accept(SLICE_SECONDS, error);
        timedOut = !c && error.empty() && now() > until;
        if (c || !error.empty() || timedOut) {
            came = true;
            break;
        }
        Global& g = GLOBAL;
        Items b;
        b.newLine().centre().font("arial", 1.6).colour(g.colourPromptText).text("Waiting for the guest to join    ");
        bool cancelled = false;
        b.font("", 1.0).button("Cancel", [&cancelled] { return cancelled = true; }, &g.colourExitButton);
        desk.fieldEventFor(b.items, [](int, int, int) { return false; }, BAR_SLICE_SECONDS);
        if (cancelled) break;
    }
    desk.closeFieldWindow();
    if (!came) return;  // cancelled
    if (!c) {
        message(" No Guest", {timedOut ? "Nobody joined in 15 minutes." : error});
        return;
    }
    if (!net::greetGuest(*c, guestSide, error, GREETING_SECONDS)) {
        message(" Guest Refused", {"The other program could not join:", error});
        return;
    }
    listener->refuseOthersWith(net::refusal("a guest is already playing"));

    // The game: an ordinary one of this desk, the guest's side played from the other computer.
    WatchedConnection watched(*c, [&desk, guestSide] {
        return waitingBar(desk, std::string(sideName(guestSide)) + " plays at the other computer", "");
    }, "the host left the game");
    auto guest = std::make_shared<HostedGuest>(watched, desk);
    // A guest whose connection ends (its program killed, the network down) may join again with
    // the same code; meanwhile the game waits where it stood, or the host's person ends it.
    guest->onLeft([&](const std::string& why) -> std::unique_ptr<Connection> {
        if (why == "you left the game") return nullptr;
        listener->refuseOthersWith("");
        const std::string says = std::string(sideName(guestSide)) + " has left \u2014 waiting for them to join again";
        desk.trace("network", says);
        for (;;) {
            std::string err;
            std::unique_ptr<Connection> back = listener->accept(SLICE_SECONDS, err);
            if (back && net::greetGuest(*back, guestSide, err, GREETING_SECONDS)) {
                listener->refuseOthersWith(net::refusal("a guest is already playing"));
                desk.trace("network", std::string(sideName(guestSide)) + " is back");
                return std::make_unique<RejoinedConnection>(
                    std::move(back),
                    [&desk, guestSide] {
                        return waitingBar(desk, std::string(sideName(guestSide)) + " plays at the other computer", "");
                    },
                    "the host left the game");
            }
            Global& g = GLOBAL;
            Items b;
            b.newLine().centre().font("arial", 1.6).colour(g.colourPromptText).text(says + "    ");
            bool end = false;
            b.font("", 1.0).button("End the Game", [&desk, &end] { return end = confirmLeave(desk); },
                                   &g.colourExitButton);
            b.note("(" + why + ")", g.colourLightGrey);
            desk.fieldEventFor(b.items, [](int, int, int) { return false; }, BAR_SLICE_SECONDS);
            if (end) return nullptr;
        }
    });
    gameArchivedObserver = [&guest](const std::string& name) { guest->sendArchived(name); };
    std::weak_ptr<HostedGuest> weak = guest;
    computer::setSidePlayer(guestSide, guest, [weak](const std::string& why) {
        if (auto h = weak.lock()) h->refuse(why);
    });
    TellingPlatform telling(desk, *guest, guestSide);
    setPlatform(&telling);
    // As "Play a New Game" starts a game, or "Extend the Game" goes on with one.
    Global& g = GLOBAL;
    g.newGameRequested = true;
    g.rulesShown = g.menShown = g.replayMode = g.quitRequested = false;
    const auto restore = [&] {
        setPlatform(&desk);
        gameArchivedObserver = nullptr;
        setExtendAtOnce(false);
    };
    try {
        if (extend.empty()) {
            if (openNewGameFiles()) GAME();
        } else if (prepareExtension(extend)) {
            setExtendAtOnce(true);
            GAME();
        } else {
            message(" Cannot Extend", {"The archived game \"" + extend + "\" could not be opened for its replay."});
        }
    } catch (...) {
        restore();
        computer::setSidePlayer(guestSide, nullptr);
        throw;
    }
    restore();
    // The guest of the moment (it may have joined again) is told the game is over.
    guest->leave(telling.gameOver().empty() ? "the host left the game" : "the game is over: " + telling.gameOver());
    computer::setSidePlayer(guestSide, nullptr);
}

namespace {

// The game the host archived and sent: the guest's person is asked, as at the end of a game at
// one desk, whether and under which name to keep it. It is kept byte for byte.
void keepReceivedGame(const net::ReceivedGame& game) {
    if (!game.complete()) {
        message(" Game Not Archived", {"The host's copy of the game did not come whole:",
                                       game.fault.empty() ? "the connection ended before its end" : game.fault});
        return;
    }
    std::string field = safeGameName(game.name) ? game.name : "";
    for (;;) {
        bool keep = false;
        platform().showModal(archiveGameWindow("The host archived this game. To keep it here too,", field,
                                               [&keep] { return keep = true; }));
        if (!keep) return;
        const std::string name = rtrim(cutName(field, 40));
        if (name.empty() || !safeGameName(name)) {
            alertWindow(" Invalid Name",
                        {"A game name may not hold \"/\" or \"\\\" or control characters,",
                         "and may not be \".\" or \"..\". Choose another name."},
                        1.25);
            continue;
        }
        bool exists = false;
        for (const std::string& n : listArchivedGames()) exists = exists || rtrim(n) == name;
        if (exists && !yesNoWindow(" Same Name",
                                   {"This name is the same as that of an archived game.",
                                    "Do you want to overwrite the archived game?"},
                                   1.25, 0))
            continue;
        long owner = 0;
        std::string failure;
        if (!ensureGameDirectories() || !holdDataFolder(owner)) {
            failure = "the data folder cannot be used (is another copy of TURFCLASH running?)";
        } else {
            std::vector<std::pair<std::string, std::string>> files;
            for (int f = 0; f < net::RECORD_FILES; ++f)
                if (game.whole[f]) files.emplace_back(net::recordSuffix(f), game.files[f]);
            if (archiveReceivedGame(name, files, failure)) return;
        }
        alertWindow(" Game Not Archived", {"The game could not be archived:", failure, "Try again or choose another name."},
                    1.25);
    }
}

}  // namespace

void joinNetworkGame(const std::string& host, int port, const std::string& code) {
    NetworkService* net = networkService();
    std::string error;
    std::unique_ptr<Connection> c = net ? net->join(host, port, code, JOIN_SECONDS, error) : nullptr;
    if (!c) {
        message(" Cannot Join", {"No game at " + host + " port " + std::to_string(port) + ":",
                                 error.empty() ? "no network here" : error,
                                 "Check the address, the port and the code with the host."});
        return;
    }
    int side = 0;
    if (!net::greetHost(*c, side, error, GREETING_SECONDS)) {
        message(" Cannot Join", {"The host's program did not take this one:", error});
        return;
    }
    Global& g = GLOBAL;
    const Global before = g;
    Platform& desk = platform();
    installBarActions();  // RULES and Men of the guest's bars answer here
    desk.openFieldWindow(g.topMargin + 15 * g.squareSize, g.colourWindowBackground);
    const std::string waiting = "You play " + std::string(sideName(side)) + ". The host starts the game.";
    showLines({waiting});

    GuestScreen screen;
    guestScreen = &screen;
    GuestPerson person;
    const std::string other = sideName(3 - side);
    bool shownAny = false;  // a view was drawn: the situation line is the game's
    WatchedConnection watched(*c, [&] {
        screen.show();
        if (person.leaving()) return true;
        std::string note = screen.last().empty() ? waiting : screen.last();
        if (shownAny) note = situationText() + (screen.last().empty() ? "" : "      " + screen.last());
        return waitingBar(desk, other + " plays at the other computer", note, [&before] { guestSettings(before); });
    }, "the guest left the game");
    person.watchHost([&watched] { return watched.peerEnded(); });
    net::GuestRun run;
    try {
        net::GuestScreenHooks hooks;
        hooks.heard = [&screen](const std::string& line) { screen.heard(line); };
        hooks.refused = [&screen](const std::string& why) {
            screen.show();
            message(" Not Taken", {"The host did not take that:", why});
        };
        hooks.shown = [side, &person, &shownAny](const Global& shown) {
            if (person.leaving()) return;
            drawShown(computer::SideView(shown, side));
            shownAny = true;
        };
        hooks.sounded = [](const std::string& name) { PLAY_SOUND(name); };
        run = net::playAsGuest(watched, side, person, net::PEER_TIMEOUT_SECONDS, hooks);
    } catch (...) {
        guestScreen = nullptr;
        g = before;
        throw;
    }
    // After a dropped connection the person joins again from the title window, with the same
    // code: the host waits for that.
    screen.show();
    guestScreen = nullptr;
    desk.closeFieldWindow();
    // The desk's game as it was, with the settings of its own the person changed meanwhile.
    const Global during = g;
    g = before;
    g.replaySpeed = during.replaySpeed;
    g.replayDelay = during.replayDelay;
    g.muteSound = during.muteSound;
    message(" Network Game Over", {"The game ended: " + run.ended + "."});
    if (!run.received.name.empty()) keepReceivedGame(run.received);
}

void NETWORK_GAME() {
    NetworkService* net = networkService();
    std::string why;
    if (!net || !net->available(why)) {
        message(" No Network Game",
                {"A network game needs TLS with a pre-shared key, and this computer has none:",
                 net ? why : "this program was built without the network",
                 "No game is ever played over the network in clear."});
        return;
    }
    int choice = 0;
    Window w;
    w.caption = " Network Game";
    w.escapeCloses = true;
    Items items;
    items.font("arial", 1.1).text("Play against a person at another computer.").newLine();
    items.text("Host: this computer keeps the game and its records; Join: play the other side.");
    items.newLine(2).centre();
    items.button("Host", [&choice] {
        choice = 1;
        return true;
    });
    items.tab().button("Join", [&choice] {
        choice = 2;
        return true;
    });
    items.tab().button("Cancel").asDefault();
    w.items = std::move(items.items);
    platform().showModal(w);
    if (choice == 1) {
        HostSetup s = newHostSetup();
        for (;;) {
            bool hosting = false;
            platform().showModal(hostWindow(s, hosting));
            if (!hosting) return;
            const int port = portTyped(s.port);
            if (port == 0) {
                message(" Port", {"The port must be a number from 1 to 65535."});
                continue;
            }
            const std::string extend = s.extending();
            std::string problem;
            if (!extend.empty() && !extendable(extend, problem)) {
                message(" Cannot Extend", {"The archived game \"" + extend + "\" cannot be extended:", problem});
                continue;
            }
            hostNetworkGame(s.side == 2 ? 2 : 1, port, s.code, extend);
            return;
        }
    }
    if (choice == 2) {
        JoinSetup s = newJoinSetup();
        for (;;) {
            bool joining = false;
            platform().showModal(joinWindow(s, joining));
            if (!joining) return;
            int port = 0;
            const std::string problem = joinProblem(s, port);
            if (problem.empty()) {
                joinNetworkGame(s.address, port, s.code);
                return;
            }
            message(" Join", {problem});
        }
    }
}

}  // namespace tc
