/*
 * Runs a network game's talk over a connection, from the greetings to the farewell. The host
 * greets first and the guest answers; then the host's RemotePlayer sends a view and blocks until
 * an action with that view's number returns, while playAsGuest loops over what arrives, asks its
 * own player for an action and collects the events, sounds and archived files. Received frames go
 * through readMessage before use. When the guest is lost, a rejoin function, if set, may supply a
 * new connection, on which the untold lines and then the waiting view are sent.
 */
#include "net/session.h"

#include <fstream>
#include <sstream>

#include "net/protocol.h"
#include "net/view_codec.h"
#include "records/game_files.h"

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
    // After a timeout or a wrong message the peer is told the reason and the connection is closed;
    // a connection already closed has nobody to tell.
    if (r.status != Received::Status::Closed) leave(c, error);
    return std::nullopt;
}

// One piece of a file of the archived game: kept when it follows the pieces before it.
void takePiece(ReceivedGame& g, const Message& m) {
    if (!g.fault.empty()) return;
    const int f = m.file;
    std::string& file = g.files[f];
    if (g.name.empty()) g.name = m.name;
    // The pieces of a file must join without gap or overlap: after 12288 bytes the next piece must
    // begin at 12288, so a repeated or skipped piece is a fault. The first piece sets the size,
    // which the later ones must repeat.
    if (m.name != g.name)
        g.fault = "pieces of two games";
    else if (g.whole[f] || m.offset != file.size() || (m.offset > 0 && m.size != g.sizes[f]))
        g.fault = "a piece out of its order";
    if (!g.fault.empty()) {
        // One fault drops the bytes of all the files, so that no part of a damaged game remains.
        for (std::string& each : g.files) each.clear();
        return;
    }
    g.sizes[f] = m.size;
    file += m.piece;
    g.whole[f] = file.size() == m.size;
}

}  // namespace

bool greetGuest(Connection& c, int guestSide, std::string& error, double seconds) {
    // The host speaks first, since its greeting gives the guest a side. greetHost waits for it
    // before it answers; if both sides waited, both would time out.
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
    // Set only once a guest has been greeted: after a failed greeting the function has returned
    // above, and no guest is playing.
    listener.refuseOthersWith(refusal("a guest is already playing"));
    return c;
}

bool RemotePlayer::comeBack(const std::string& why) {
    if (!rejoin_) {
        gone_ = why;
        return false;
    }
    std::unique_ptr<Connection> c = rejoin_(why);
    if (!c) {
        gone_ = why;
        return false;
    }
    // The assignment destroys the connection of an earlier rejoin, to which c_ may still point, so
    // c_ must be moved on at once.
    rejoined_ = std::move(c);
    c_ = rejoined_.get();
    ++rejoins_;
    std::vector<std::string> lines;
    // Taken out first because tell appends to untold_ when a send fails, which would upset a loop
    // over untold_ itself. Lines that fail again are thus kept for the next rejoin.
    lines.swap(untold_);
    for (const std::string& t : lines) tell(t);
    return true;
}

computer::Choice RemotePlayer::next(const computer::SideView& view) {
    const computer::Choice exit = computer::pressing("EXIT");
    if (!gone_.empty()) return exit;
    // One number serves the whole call: a view sent again after a rejoin keeps it, and only an
    // action bearing it is accepted.
    ++turn_;
    shown_ = encodeView(view);
    // Each pass sends the view on the guest's connection of the moment and waits for its answer.
    for (;;) {
        if (!c_->send(viewMessage(turn_, view))) {
            if (comeBack("the guest's connection is closed")) continue;
            return exit;
        }
        std::string ended;
        while (ended.empty()) {
            const Received r = c_->receive(seconds_);
            if (r.status == Received::Status::TimedOut) {
                ended = "the guest did not answer";
                net::leave(*c_, ended);
                break;
            }
            if (r.status == Received::Status::Closed) {
                // The reason must not stay empty: it may become gone_, and an empty gone_ means
                // that the guest is still there.
                ended = r.reason.empty() ? "the guest's connection is closed" : r.reason;
                break;
            }
            const Read m = readMessage(r.bytes);
            if (!m.message) {
                ended = "an unreadable message from the guest (" + m.error + ")";
                net::leave(*c_, ended);
                break;
            }
            switch (m.message->kind) {
            case Kind::Action:
                // While view 7 waits, a late action for view 6 is refused and not played on the
                // wrong position.
                if (m.message->turn == turn_) return m.message->choice;
                refuse("an action for view " + std::to_string(m.message->turn) + " while view " +
                       std::to_string(turn_) + " waits");
                break;
            case Kind::Bye:
                ended = "the guest left: " + m.message->text;
                c_->close();
                break;
            default:
                refuse("the guest sends actions only");
                break;
            }
        }
        if (!comeBack(ended)) return exit;
    }
}

void RemotePlayer::refuse(const std::string& why) { c_->send(refusal(why)); }

void RemotePlayer::watch(const computer::SideView& view) {
    if (!gone_.empty() || !c_->isOpen()) return;
    std::string bytes = encodeView(view);
    if (bytes == shown_) return;
    shown_ = std::move(bytes);
    c_->send(showMessage(view));
}

void RemotePlayer::sound(const std::string& name) {
    // A longer name would be unreadable to the guest, who ends the game at an unreadable message.
    // The net:: is needed because this method hides the function of the same name.
    if (gone_.empty() && c_->isOpen() && !name.empty() && name.size() <= MAX_SOUND) c_->send(net::sound(name));
}

bool RemotePlayer::sendArchivedGame(const std::string& name, std::string& why) {
    for (int f = 0; f < RECORD_FILES; ++f) {
        const std::string path = archivedPath(name, recordSuffix(f));
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (f == static_cast<int>(RecordFile::BoxScore)) continue;  // a game may have none
            why = "\"" + path + "\" cannot be read";
            return false;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The size is checked before the file's first piece goes, because readMessage refuses a
        // size above MAX_RECORD_FILE and the guest would leave.
        if (in.bad() || bytes.str().size() > MAX_RECORD_FILE) {
            why = "\"" + path + "\" cannot be sent whole";
            return false;
        }
        for (const std::string& m : records(name, static_cast<RecordFile>(f), bytes.str()))
            if (!c_->send(m)) {
                why = "the guest's connection is closed";
                return false;
            }
    }
    return true;
}

void RemotePlayer::leave(const std::string& why) {
    if (c_->isOpen()) net::leave(*c_, why);
}

// Without a rejoin function a line that cannot be sent is dropped, for no later connection would
// carry it.
void RemotePlayer::tell(const std::string& text) {
    // Kept while the guest is away (as many as a game's screens show, not without end).
    if (!c_->send(event(text)) && rejoin_ && untold_.size() < 1000) untold_.push_back(text);
}

GuestRun playAsGuest(Connection& c, int side, computer::Player& player, double seconds,
                     const std::function<void(const std::string&)>& heard,
                     const std::function<void(const std::string&)>& refused) {
    GuestScreenHooks hooks;
    hooks.heard = heard;
    hooks.refused = refused;
    return playAsGuest(c, side, player, seconds, hooks);
}

GuestRun playAsGuest(Connection& c, int side, computer::Player& player, double seconds,
                     const GuestScreenHooks& hooks) {
    const auto& heard = hooks.heard;
    const auto& refused = hooks.refused;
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
        case Kind::View:
        case Kind::Show: {
            int viewSide = 0;
            std::string error;
            // Checked by the reader; read again into the guest's own screen.
            if (!decodeView(m.message->view, run.screen, viewSide, error) || viewSide != side) {
                run.ended = viewSide != side ? "the host sent the other side's view" : error;
                leave(c, run.ended);
                return run;
            }
            if (m.message->kind == Kind::Show) {
                ++run.shows;
                if (hooks.shown) hooks.shown(run.screen);
                break;
            }
            ++run.views;
            // The player decides inside the loop, so nothing more is received until it returns.
            // The action carries the view's own number, by which the host matches it.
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
        case Kind::Record:
            // A fault is only noted in run.received; it does not end the run, which goes on to the
            // host's bye.
            takePiece(run.received, *m.message);
            break;
        case Kind::Sound:
            run.sounds.push_back(m.message->text);
            if (hooks.sounded) hooks.sounded(m.message->text);
            break;
        case Kind::Bye:
            run.ended = "the host ended the game: " + m.message->text;
            c.close();
            return run;
        // There is no default, so a compiler can warn of a kind without a case; the loop would
        // otherwise pass over such a message in silence.
        case Kind::Greeting:
        case Kind::Action:
            run.ended = "the host sent a guest's message";
            leave(c, run.ended);
            return run;
        }
    }
}

}  // namespace tc::net
