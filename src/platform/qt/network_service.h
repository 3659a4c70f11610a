// The network game's outside on Qt: the TLS connection of tls_connection.h and this machine's
// addresses from Qt Network.
#pragma once

#include <string>
#include <vector>

#include "platform/network.h"

namespace tc::qtnet {

// The addresses of this machine's interfaces that are up, IPv4 first, no loopback and no
// link-local IPv6 (a guest on another machine could not use them without a scope).
std::vector<std::string> machineAddresses();

class QtNetworkService : public NetworkService {
public:
    bool available(std::string& why) override;
    std::unique_ptr<Listener> listen(int port, const std::string& code, std::string& error) override;
    std::unique_ptr<Connection> join(const std::string& host, int port, const std::string& code,
                                     double seconds, std::string& error) override;
    std::vector<std::string> addresses() override { return machineAddresses(); }
};

}  // namespace tc::qtnet
