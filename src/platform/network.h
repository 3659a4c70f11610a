// The network game's outside: TLS connections keyed by the join code and this machine's
// addresses. The Qt program installs one; without it (a build without Qt Network, a test that
// sets none) there is no network game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/connection.h"

namespace tc {

class NetworkService {
public:
    virtual ~NetworkService() = default;
    // False with the reason when no game can be played over the network here.
    virtual bool available(std::string& why) = 0;
    // Listens on the port for the guest with the code; null with the reason.
    virtual std::unique_ptr<Listener> listen(int port, const std::string& code,
                                             std::string& error) = 0;
    // Joins the host with the code; null with the reason.
    virtual std::unique_ptr<Connection> join(const std::string& host, int port,
                                             const std::string& code, double seconds,
                                             std::string& error) = 0;
    // This machine's addresses a guest may reach it at (IPv4 and IPv6, no loopback).
    virtual std::vector<std::string> addresses() = 0;
};

NetworkService* networkService();
void setNetworkService(NetworkService* s);

}  // namespace tc
