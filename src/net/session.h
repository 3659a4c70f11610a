// The two ends of a network game over a connection. The host's program is the game: one side
// is its RemotePlayer, which sends that side's view to the guest and takes back the guest's
// action, checked. The guest's program shows what it receives and answers each view with a
// player of its own (a person's screen, or a computer brain).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "computer/player.h"
#include "platform/connection.h"
#include "state/global.h"

namespace tc::net {

// How long either end waits for the other's next message before it gives the game up.
constexpr double PEER_TIMEOUT_SECONDS = 600.0;

// The greetings, host first: the host names the guest's side. False with a clear reason (both
// versions named when they differ); the peer is told why and the connection closed.
bool greetGuest(Connection& c, int guestSide, std::string& error, double seconds = 30.0);
bool greetHost(Connection& c, int& side, std::string& error, double seconds = 30.0);

// The host's wait for its guest: the first who comes with the code and greets in this version
// plays the side; from then on any other guest is told a guest is already playing and cut off.
// Null with the reason when none came in time or the one who came was refused.
std::unique_ptr<Connection> acceptGuest(Listener& listener, int guestSide, double seconds,
                                        std::string& error);

// The guest's side at the host: each next(view) sends the view and waits for the guest's action
// for that very view. An action for another view or any other message is refused and never
// applied; bytes the reader refuses close the connection with the reason. A closed, silent or
// departed guest leaves the game ("EXIT"), unless a way back is set (onLeft): then the game
// waits for the guest to join again and sends the waiting view once more.
class RemotePlayer : public computer::Player {
public:
    explicit RemotePlayer(Connection& c, double seconds = PEER_TIMEOUT_SECONDS) : c_(&c), seconds_(seconds) {}
    computer::Choice next(const computer::SideView& view) override;
    // Shows the guest the game as its side sees it while the other side acts: once for each
    // new view, none while the guest is away (its next view brings it up to date).
    void watch(const computer::SideView& view) override;
    std::string name() const override { return "remote"; }
    // A sound the game made, for the guest's screen (none while it is away).
    void sound(const std::string& name);
    // Tells the guest why its last action was not taken (the game asks again).
    void refuse(const std::string& why);
    // A line for the guest's screen. Lines told while the guest is away are kept for its return.
    void tell(const std::string& text);
    // Why the guest is gone, empty while it plays.
    const std::string& gone() const { return gone_; }
    // The game ends for the guest: it is told why and its connection closed.
    void leave(const std::string& why);
    // Sends the guest the files of the game archived under name (the game record, the draw
    // log and, when it has one, the box score), byte for byte. False with why when a file
    // cannot be read or the guest is gone.
    bool sendArchivedGame(const std::string& name, std::string& why);

    // Called with why the guest's connection ended; returns the connection of the guest who
    // joined again (greeted), or null to end the game. Nothing of the game changes meanwhile:
    // the view the guest left unanswered is sent again under the same number.
    using Rejoin = std::function<std::unique_ptr<Connection>(const std::string& why)>;
    void onLeft(Rejoin rejoin) { rejoin_ = std::move(rejoin); }
    // How often the guest came back.
    int rejoins() const { return rejoins_; }

private:
    // The guest's connection ended for `why`: true with the new connection in place, else the
    // guest is gone.
    bool comeBack(const std::string& why);

    Connection* c_;
    std::unique_ptr<Connection> rejoined_;
    double seconds_;
    std::uint32_t turn_ = 0;
    std::string gone_;
    Rejoin rejoin_;
    int rejoins_ = 0;
    std::vector<std::string> untold_;
    std::string shown_;  // the last view shown or sent
};

// The guest's end: answers every view with its player until the host says bye or the
// connection closes.
// The archived game the host sent at the end: its name and its files, whole.
struct ReceivedGame {
    std::string name;
    std::string files[3];   // by RecordFile: game record, draw log, box score
    bool whole[3] = {};     // each file came to its last byte
    std::uint32_t sizes[3] = {};  // each file's size, as its first piece said
    std::string fault;      // pieces out of order or of two games: nothing is kept
    // The game record and the draw log came whole (the box score may be missing).
    bool complete() const { return fault.empty() && whole[0] && whole[1]; }
};

struct GuestRun {
    std::string ended;                // why the game ended for the guest
    std::vector<std::string> events;  // the host's lines, in order
    std::vector<std::string> refusals;
    std::vector<std::string> sounds;
    int views = 0;
    int shows = 0;                    // views shown while the other side acted
    Global screen;                    // the last view received, as the guest's screen shows it
    ReceivedGame received;            // the archived game, when the host sent it
};
// `heard` hears each event line as it comes (the guest's screen shows it at once), `refused`
// each refusal of the host.
GuestRun playAsGuest(Connection& c, int side, computer::Player& player,
                     double seconds = PEER_TIMEOUT_SECONDS,
                     const std::function<void(const std::string&)>& heard = nullptr,
                     const std::function<void(const std::string&)>& refused = nullptr);
// What the guest's screen does with the rest of what the host sends: `shown` draws the game
// while the other side acts (the view as the guest's side sees it), `sounded` plays a sound.
struct GuestScreenHooks {
    std::function<void(const std::string&)> heard, refused;
    std::function<void(const Global&)> shown;
    std::function<void(const std::string&)> sounded;
};
GuestRun playAsGuest(Connection& c, int side, computer::Player& player, double seconds,
                     const GuestScreenHooks& hooks);

}  // namespace tc::net
