// The network game's connection on the Qt platform: TLS over TCP, keyed by a pre-shared key made
// from the join code (no certificates: whoever knows the code is the one guest). A guest with a
// wrong code fails the handshake; after five wrong codes from one address that address is cut
// off at once for thirty seconds. Without a TLS backend nothing is started, never in clear.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/connection.h"

namespace tc::qtnet {

constexpr int DEFAULT_PORT = 47147;

// True when Qt's TLS backend offers pre-shared-key ciphers; else false with the reason.
bool tlsAvailable(std::string& why);

// The key both programs derive from the join code (32 bytes).
std::string keyOfCode(const std::string& code);

struct ListenRules {
    int wrongCodesBeforeWait = 5;
    double waitSeconds = 30.0;
    // Seconds on a steady clock; tests pass their own to pass the wait at once.
    std::function<double()> clock;
};

// Listens on the port (0: any free port, see port()) for a guest with the code.
std::unique_ptr<Listener> listen(int port, const std::string& code, std::string& error,
                                 ListenRules rules = {});

// Joins the host with the code, waiting at most `seconds` for the handshake.
std::unique_ptr<Connection> join(const std::string& host, int port, const std::string& code,
                                 double seconds, std::string& error);

}  // namespace tc::qtnet
