// A connection to the program at the other desk: whole messages of bytes each way, waited for
// with a time limit. The network game's messages travel on it; what they mean it does not know.
// The headless platform has an in-process pair (tests); the Qt platform has TLS over TCP with a
// key from the join code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tc {

struct Received {
    enum class Status { Message, TimedOut, Closed };
    Status status = Status::Closed;
    std::string bytes;   // Message: the whole message
    std::string reason;  // Closed: why, when known ("the other program left", ...)
};

class Connection {
public:
    virtual ~Connection() = default;
    // Sends one message; false when the connection is closed (or the message too long).
    virtual bool send(const std::string& bytes) = 0;
    // The next message, waiting at most `seconds` for it.
    virtual Received receive(double seconds) = 0;
    // Closes the connection; the peer's next receive reports Closed (after the messages sent
    // before).
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // The peer's address as people read it ("192.168.1.20"; "in-process" for the pair).
    virtual std::string peerAddress() const = 0;
};

// The longest message a connection carries; a peer announcing a longer one is cut off.
constexpr std::size_t MAX_CONNECTION_MESSAGE = 65536;

// Waits for the guest: a Listener hands over the connection of each guest that came in with
// the right join code.
class Listener {
public:
    virtual ~Listener() = default;
    // The next guest's connection, waiting at most `seconds`; null when none came (the reason,
    // if something went wrong rather than nobody coming, in `error`).
    virtual std::unique_ptr<Connection> accept(double seconds, std::string& error) = 0;
    // While a guest plays (its connection open), every other guest who comes in with the right
    // code is sent these bytes as one message and cut off. Empty: others wait to be accepted.
    virtual void refuseOthersWith(const std::string& bytes) = 0;
    virtual int port() const = 0;
};

// The characters of a join code: capitals and digits without the look-alikes (0 O 1 I L).
constexpr const char* JOIN_CODE_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
constexpr int JOIN_CODE_LENGTH = 8;
// A new join code from the system's secure random source.
std::string newJoinCode();
// The code as a person typed it, made canonical (capitals, spaces and dashes dropped); empty
// when it is not a join code.
std::string canonicalJoinCode(const std::string& typed);

}  // namespace tc
