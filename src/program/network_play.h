// The network game from the title window: "Network Game" opens a window with Host and Join.
// The host's program plays an ordinary game of its own, the guest's side played through a
// RemotePlayer, and tells the guest what its screen shows; the guest's program draws the
// field from each view it receives and lets its person act there as at one desk.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "computer/player.h"
#include "platform/network.h"
#include "platform/platform.h"

namespace tc {

// The title window's "Network Game" button: the title closes and MAIN opens the network game.
bool CB_NETWORK_GAME();
// True once after the button was pressed.
bool networkGameRequested();

// The Network Game window (Host, Join), then the game, back to the title window at its end,
// whatever happened: a failure is said in a message window.
void NETWORK_GAME();

// What the Host window asks, and its answers. `port` is the text of the port field.
struct HostSetup {
    int side = 1;  // radio: 1 RED, 2 YELLOW (this desk's side)
    std::string port;
    std::string code;
    std::vector<std::string> addresses;
    // Archived games that can be extended; game: 1 a new game, k + 1 extends extendable[k - 1].
    std::vector<std::string> extendable;
    int game = 1;
    // The archived game to extend, "" for a new game.
    std::string extending() const;
};
// Fresh values: RED, the default port, a new join code, this machine's addresses, the
// archived games left unfinished (the last few).
HostSetup newHostSetup();
// hosting: set when the person pressed "Start Hosting" (else the window was cancelled).
Window hostWindow(HostSetup& s, bool& hosting);

struct JoinSetup {
    std::string address, port, code;
};
JoinSetup newJoinSetup();
Window joinWindow(JoinSetup& s, bool& joining);

// The port a person typed: 1 to 65535, digits only; 0 when it is not one.
int portTyped(const std::string& text);
// What is wrong with the Join window's answers, empty when nothing (the code made canonical).
std::string joinProblem(JoinSetup& s, int& port);

// The two ends, once their windows were answered. Each returns to the title window with the
// reason said in a message window when the game could not be played or ended early.
// extend: an archived game left by an exit, replayed unseen and extended with the guest.
void hostNetworkGame(int hostSide, int port, const std::string& code, const std::string& extend = "");
void joinNetworkGame(const std::string& host, int port, const std::string& code);

// The guest's person at this desk: each view is drawn as the field, and the bar of that moment
// waits for the person; a button becomes its label, a click on the field its square. RULES and
// Men answer here; EXIT asks first and leaves the game. Exposed for tests.
class GuestPerson : public computer::Player {
public:
    computer::Choice next(const computer::SideView& view) override;
    std::string name() const override { return "person"; }
    // The person chose to leave the game.
    bool leaving() const { return leaving_; }
    void leave() { leaving_ = true; }
    // Asked between short waits at the person's own bar: true when the host said something
    // that ends the wait (it left, the connection closed). The bar then closes with "EXIT"
    // unsent as the person's, and the game's end is read next.
    void watchHost(std::function<bool()> hostSpoke) { hostSpoke_ = std::move(hostSpoke); }

private:
    bool leaving_ = false;
    std::function<bool()> hostSpoke_;
};

// The square of a click on the field's region, as the click handler reads it (column 0 or 21:
// beside the field).
computer::Choice choiceOfClick(int x, int y, int button);

// Splits the lines the host tells into what the guest's screen shows: a line beginning with a
// blank is a message window's caption, the lines after it until the next caption or the end
// of the burst are its lines; any other line is a banner.
struct Told {
    bool window = false;
    std::string caption;
    std::vector<std::string> lines;  // the banner's text, or the window's lines
};
std::vector<Told> toldOnScreen(const std::vector<std::string>& burst);

// The texts of a window as the host tells them to the guest: the caption, then each line of
// text (the buttons are the host's).
std::vector<std::string> windowTexts(const Window& w);

}  // namespace tc
