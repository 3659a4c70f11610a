/*
 * Lists the addresses at which a guest may reach this machine, and passes the TLS check, listening
 * and joining on to the free functions behind them.
 */
#include "platform/qt/network_service.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include "platform/qt/tls_connection.h"

namespace tc::qtnet {

std::vector<std::string> machineAddresses() {
    std::vector<std::string> v4, v6;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries()) {
            const QHostAddress a = e.ip();
            // An interface that is up can still carry such addresses. The link-local test drops
            // IPv4 ones (169.254.x.x) as well as IPv6.
            if (a.isLoopback() || a.isNull() || a.isLinkLocal()) continue;
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                v4.push_back(a.toString().toStdString());
            else if (a.protocol() == QAbstractSocket::IPv6Protocol)
                v6.push_back(a.toString().toStdString());
        }
    }
    // IPv4 addresses come first, whatever order the interfaces were listed in.
    v4.insert(v4.end(), v6.begin(), v6.end());
    return v4;
}

bool QtNetworkService::available(std::string& why) { return tlsAvailable(why); }

std::unique_ptr<Listener> QtNetworkService::listen(int port, const std::string& code,
                                                   std::string& error) {
    // The qualifier is needed: a plain listen would name this member function itself, and the same
    // goes for join below.
    return qtnet::listen(port, code, error);
}

std::unique_ptr<Connection> QtNetworkService::join(const std::string& host, int port,
                                                   const std::string& code, double seconds,
                                                   std::string& error) {
    return qtnet::join(host, port, code, seconds, error);
}

}  // namespace tc::qtnet
