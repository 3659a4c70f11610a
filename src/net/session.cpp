#include "net/session.h"

#include "net/protocol.h"
#include "net/view_codec.h"

namespace tc::net {

namespace {

// Closes the connection after telling the peer why.
void leave(Connection& c, const std::string& why) {
    c.send(bye(why));
    c.close();
}

// The peer's greeting, checked; empty error when it came.
std::optional<Message> greetingFrom(Connection& c, double seconds, std::string& error) {
    const Received r = c.receive(seconds);
    if (r.status == Received::Status::TimedOut) {
        error = "the other program did not greet";
    } else if (r.status == Received::Status::Closed) {
        error = r.reason;
    } else {
        const Read m = readMessage(r.bytes);
        if (!m.message)
            error = m.error;
        else if (m.message->kind == Kind::Bye || m.message->kind == Kind::Refusal)
            error = "the other program refused: " + m.message->text;
        else if (m.message->kind != Kind::Greeting)
            error = "the other program did not greet";
        else
            return m.message;
    }
    if (r.status != Received::Status::Closed) leave(c, error);
    return std::nullopt;
}

}  // namespace

bool greetGuest(Connection& c, int guestSide, std::string& error, double seconds) {
    c.send(greeting(guestSide));
    const std::optional<Message> m = greetingFrom(c, seconds, error);
    if (m && m->side != 0) {
        error = "the guest named a side";
        leave(c, error);
        return false;
    }
    return m.has_value();
}

bool greetHost(Connection& c, int& side, std::string& error, double seconds) {
    const std::optional<Message> m = greetingFrom(c, seconds, error);
    if (!m) return false;
    if (m->side != 1 && m->side != 2) {
        error = "the host named no side";
        leave(c, error);
        return false;
    }
    side = m->side;
    c.send(greeting(0));
    return true;
}

std::unique_ptr<Connection> acceptGuest(Listener& listener, int guestSide, double seconds,
                                        std::string& error) {
    std::unique_ptr<Connection> c = listener.accept(seconds, error);
    if (!c) {
        if (error.empty()) error = "no guest came";
        return nullptr;
    }
    if (!greetGuest(*c, guestSide, error, seconds)) return nullptr;
    listener.refuseOthersWith(refusal("a guest is already playing"));
    return c;
}

computer::Choice RemotePlayer::next(const computer::SideView& view) {
    const computer::Choice exit = computer::pressing("EXIT");
    if (!gone_.empty()) return exit;
    ++turn_;
    if (!c_.send(viewMessage(turn_, view))) {
        gone_ = "the guest's connection is closed";
        return exit;
    }
    for (;;) {
        const Received r = c_.receive(seconds_);
        if (r.status == Received::Status::TimedOut) {
            gone_ = "the guest did not answer";
            leave(c_, gone_);
            return exit;
        }
        if (r.status == Received::Status::Closed) {
            gone_ = r.reason;
            return exit;
        }
        const Read m = readMessage(r.bytes);
        if (!m.message) {
            gone_ = "an unreadable message from the guest (" + m.error + ")";
            leave(c_, gone_);
            return exit;
        }
        switch (m.message->kind) {
        case Kind::Action:
            if (m.message->turn == turn_) return m.message->choice;
            refuse("an action for view " + std::to_string(m.message->turn) + " while view " +
                   std::to_string(turn_) + " waits");
            break;
        case Kind::Bye:
            gone_ = "the guest left: " + m.message->text;
            c_.close();
            return exit;
        default:
            refuse("the guest sends actions only");
            break;
        }
    }
}

void RemotePlayer::refuse(const std::string& why) { c_.send(refusal(why)); }

void RemotePlayer::tell(const std::string& text) { c_.send(event(text)); }

GuestRun playAsGuest(Connection& c, int side, computer::Player& player, double seconds,
                     const std::function<void(const std::string&)>& heard,
                     const std::function<void(const std::string&)>& refused) {
    GuestRun run;
    for (;;) {
        const Received r = c.receive(seconds);
        if (r.status == Received::Status::TimedOut) {
            run.ended = "the host did not send anything";
            leave(c, run.ended);
            return run;
        }
        if (r.status == Received::Status::Closed) {
            run.ended = r.reason;
            return run;
        }
        const Read m = readMessage(r.bytes);
        if (!m.message) {
            run.ended = "an unreadable message from the host (" + m.error + ")";
            leave(c, run.ended);
            return run;
        }
        switch (m.message->kind) {
        case Kind::View: {
            int viewSide = 0;
            std::string error;
            // Checked by the reader; read again into the guest's own screen.
            if (!decodeView(m.message->view, run.screen, viewSide, error) || viewSide != side) {
                run.ended = viewSide != side ? "the host sent the other side's view" : error;
                leave(c, run.ended);
                return run;
            }
            ++run.views;
            const computer::Choice choice = player.next(computer::SideView(run.screen, side));
            c.send(action(m.message->turn, choice));
            break;
        }
        case Kind::Event:
            run.events.push_back(m.message->text);
            if (heard) heard(m.message->text);
            break;
        case Kind::Refusal:
            run.refusals.push_back(m.message->text);
            if (refused) refused(m.message->text);
            break;
        case Kind::Bye:
            run.ended = "the host ended the game: " + m.message->text;
            c.close();
            return run;
        case Kind::Greeting:
        case Kind::Action:
            run.ended = "the host sent a guest's message";
            leave(c, run.ended);
            return run;
        }
    }
}

}  // namespace tc::net
