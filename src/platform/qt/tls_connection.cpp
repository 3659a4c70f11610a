/*
 * Carries whole messages between two programs over TLS 1.2, with a key both sides derive from the
 * same game code. A listener accepts guests and join() reaches a host; both end in the same
 * connection class, which puts a four-byte length before each message and cuts the incoming bytes
 * back into messages. Waits run the Qt event loop through spin(), so socket signals fill the
 * buffers meanwhile, and other handlers of the program may run inside a call that waits. The
 * listener also counts failed handshakes by address and can turn further guests away with a
 * message.
 */
#include "platform/qt/tls_connection.h"

#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QPointer>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <vector>

namespace tc::qtnet {

namespace {

// Both ends must use the same identity: the listener gives its key only to a guest who names this
// one.
const QByteArray IDENTITY = "turfclash";

// Qt's sockets and event loop need an application object. QCoreApplication keeps references to
// argc and argv, so these are static and live as long as it does.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "turfclash";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

QList<QSslCipher> pskCiphers() {
    QList<QSslCipher> out;
    for (const QSslCipher& c : QSslConfiguration::supportedCiphers())
        if (c.name().contains("PSK") && c.protocol() == QSsl::TlsV1_2) out.push_back(c);
    return out;
}

QSslConfiguration tlsConfiguration() {
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    // Pre-shared keys as TLS 1.2 has them: no certificates to verify.
    c.setProtocol(QSsl::TlsV1_2);
    // Only pre-shared-key ciphers are offered, so a handshake succeeds only when both ends hold
    // the same key. listen() and join() call tlsAvailable() first, so the list is not empty here.
    c.setCiphers(pskCiphers());
    c.setPeerVerifyMode(QSslSocket::VerifyNone);
    return c;
}

// Runs the event loop until done() or the time is up. Each pass waits for the next event (a
// socket's bytes, a timer, a window's input) and handles it, so a message is taken as soon as
// it has come; the timer only bounds the wait.
template <class Done>
bool spin(Done done, double seconds) {
    // done() is asked before the clock, so a condition already met succeeds even with 0 seconds;
    // otherwise 0 seconds returns false without handling an event. With 0.12 seconds and no events
    // the passes last about 50, 50 and 20 ms. done() may have side effects, as in receive(),
    // because it is not called again once it has returned true.
    QElapsedTimer t;
    t.start();
    const qint64 limit = static_cast<qint64>(seconds * 1000);
    QEventLoop loop;
    while (!done()) {
        const qint64 left = limit - t.elapsed();
        if (left <= 0) return false;
        // Without this timer, WaitForMoreEvents could block past the limit when nothing happens.
        QTimer wake;
        wake.setSingleShot(true);
        wake.start(static_cast<int>(left < 50 ? left : 50));
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The length goes first, highest byte first: 300 bytes are announced as 00 00 01 2c. takeFrame()
// reads it back the same way.
QByteArray framed(const std::string& bytes) {
    QByteArray f;
    const auto n = static_cast<quint32>(bytes.size());
    for (int i = 3; i >= 0; --i) f.append(static_cast<char>((n >> (8 * i)) & 0xff));
    f.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return f;
}

// An address as people read it: an IPv4 address as such, also when it came over IPv6.
std::string readable(const QHostAddress& a) {
    bool v4 = false;
    const quint32 ip = a.toIPv4Address(&v4);
    return (v4 ? QHostAddress(ip) : a).toString().toStdString();
}

// Owns its socket. The readyRead handler only appends to in_, and receive() takes complete frames
// out of it, so a message may arrive in pieces or several may come together.
class TlsConnection : public Connection {
public:
    explicit TlsConnection(QSslSocket* s) : s_(s) {
        // Small messages answered at once: none waits to be merged with the next.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        QObject::connect(s, &QSslSocket::readyRead, [this] { in_.append(s_->readAll()); });
        QObject::connect(s, &QSslSocket::disconnected, [this] {
            if (reason_.empty()) reason_ = "the other program closed the connection";
        });
        // Bytes that came before the handler was connected are not announced again, so they are
        // fetched here. A host's refusal, sent right after the handshake, can arrive that early.
        in_.append(s->readAll());
    }
    ~TlsConnection() override {
        if (s_) {
            // The handlers hold this object's address, so they go first; abort() would otherwise
            // call the disconnected handler on an object being destroyed.
            s_->disconnect();
            s_->abort();
            s_->deleteLater();
        }
    }

    // True means the message was handed to the socket, not that the other side has it. An empty
    // message is allowed and travels as its length alone.
    bool send(const std::string& bytes) override {
        if (!isOpen() || bytes.size() > MAX_CONNECTION_MESSAGE) return false;
        s_->write(framed(bytes));
        s_->flush();
        return true;
    }

    Received receive(double seconds) override {
        Received r;
        std::string frame;
        // A frame is looked for before the state of the connection, so messages that came before
        // the other side closed are still delivered, one per call, and only then is Closed
        // reported.
        spin([&] { return takeFrame(frame) || !isOpen(); }, seconds);
        // gotFrame_ tells an empty message, which leaves frame empty too, from no message at all.
        if (!frame.empty() || gotFrame_) {
            gotFrame_ = false;
            r.status = Received::Status::Message;
            r.bytes = std::move(frame);
        } else if (!isOpen()) {
            r.status = Received::Status::Closed;
            r.reason = reason_.empty() ? "the connection was closed" : reason_;
        } else {
            r.status = Received::Status::TimedOut;
        }
        return r;
    }

    void close() override {
        if (s_ && s_->state() != QAbstractSocket::UnconnectedState) {
            s_->flush();
            s_->disconnectFromHost();
            // disconnectFromHost() only begins the closing and still writes what is queued, so the
            // loop runs until the socket is unconnected, for two seconds at the longest.
            spin([&] { return s_->state() == QAbstractSocket::UnconnectedState; }, 2.0);
        }
        if (reason_.empty()) reason_ = "the connection was closed";
    }

    // Connected is not enough: the handshake must be finished, and the connection must not have
    // been cut off for an oversized frame.
    bool isOpen() const override {
        return s_ && s_->state() == QAbstractSocket::ConnectedState && s_->isEncrypted() && !cut_;
    }

    std::string peerAddress() const override {
        return s_ ? readable(s_->peerAddress()) : "";
    }

private:
    // Takes one whole frame from what has come in; a frame announced longer than a message may
    // be cuts the connection off.
    bool takeFrame(std::string& out) {
        if (in_.size() < 4) return false;
        quint32 n = 0;
        // 00 00 01 2c gives 0, 0, 1 and then 1 * 256 + 44 = 300, so the frame is complete once 304
        // bytes are in. The cast to quint8 keeps bytes above 0x7f from turning negative.
        for (int i = 0; i < 4; ++i) n = (n << 8) | static_cast<quint8>(in_[i]);
        // Checked on the length alone, before the body is waited for, so in_ need not grow to the
        // announced size.
        if (n > MAX_CONNECTION_MESSAGE) {
            // The reason is set before abort(), whose disconnected signal keeps a reason that is
            // already there.
            reason_ = "the other program sent a message of " + std::to_string(n) + " bytes (at most " +
                      std::to_string(MAX_CONNECTION_MESSAGE) + ")";
            cut_ = true;
            s_->abort();
            return false;
        }
        if (static_cast<quint32>(in_.size()) < 4 + n) return false;
        out.assign(in_.constData() + 4, n);
        // What follows this frame stays in the buffer as the start of the next one.
        in_.remove(0, 4 + static_cast<qsizetype>(n));
        gotFrame_ = true;
        return true;
    }

    // An accepted socket is a child of the server and is deleted with it; the pointer then becomes
    // null and isOpen() answers false.
    QPointer<QSslSocket> s_;
    QByteArray in_;
    std::string reason_;
    bool cut_ = false;
    bool gotFrame_ = false;
};

// Asks the system for the address behind the bare descriptor, since no Qt socket exists yet when
// the guest is checked. Gives an empty text when the system cannot tell.
std::string peerOf(qintptr fd) {
    sockaddr_storage a{};
    socklen_t n = sizeof a;
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&a), &n) != 0) return "";
    char text[INET6_ADDRSTRLEN] = {};
    if (a.ss_family == AF_INET)
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(&a)->sin_addr, text, sizeof text);
    else if (a.ss_family == AF_INET6)
        inet_ntop(AF_INET6, &reinterpret_cast<sockaddr_in6*>(&a)->sin6_addr, text, sizeof text);
    return text;
}

// The server: cuts off an address that gave too many wrong codes before any handshake.
class GuardedServer : public QSslServer {
public:
    std::function<bool(const std::string&)> blocked;

protected:
    void incomingConnection(qintptr fd) override {
        // The address passes through readable(), as it does where failures are counted, so both
        // use the same spelling as key.
        if (blocked && blocked(readable(QHostAddress(QString::fromStdString(peerOf(fd)))))) {
            ::close(static_cast<int>(fd));
            return;
        }
        QSslServer::incomingConnection(fd);
    }
};

class TlsListener : public Listener {
public:
    TlsListener(const std::string& code, ListenRules rules) : key_(QByteArray::fromStdString(keyOfCode(code))), rules_(std::move(rules)) {
        // Unless the rules bring their own clock, a steady one is used, so changing the system's
        // time neither shortens nor lengthens a wait.
        if (!rules_.clock) {
            rules_.clock = [] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            };
        }
        server_.setSslConfiguration(tlsConfiguration());
        // With 5 wrong codes allowed and a wait of 30 seconds, a fifth failure at second 100
        // blocks the address at second 120; at 130 the entry is erased and counting starts from 0.
        // Blocked attempts never reach the handshake, so they do not prolong the wait.
        server_.blocked = [this](const std::string& address) {
            auto it = wrong_.find(address);
            if (it == wrong_.end() || it->second.count < rules_.wrongCodesBeforeWait) return false;
            if (rules_.clock() - it->second.since < rules_.waitSeconds) return true;
            wrong_.erase(it);  // waited long enough: a fresh start
            return false;
        };
        QObject::connect(&server_, &QSslServer::preSharedKeyAuthenticationRequired,
                         [this](QSslSocket*, QSslPreSharedKeyAuthenticator* a) {
                             // With another identity no key is set, and the handshake fails.
                             if (a->identity() == IDENTITY) a->setPreSharedKey(key_);
                         });
        QObject::connect(&server_, &QSslServer::errorOccurred,
                         [this](QSslSocket* s, QAbstractSocket::SocketError e) {
                             // Every failed handshake counts as a wrong code, whatever made it
                             // fail; other socket errors do not. The time is renewed at each
                             // failure, so the wait runs from the last one.
                             if (e != QAbstractSocket::SslHandshakeFailedError) return;
                             Wrong& w = wrong_[readable(s->peerAddress())];
                             ++w.count;
                             w.since = rules_.clock();
                         });
        // The server announces a connection here only after its handshake, so a guest who is
        // refused has already shown the right code.
        QObject::connect(&server_, &QSslServer::pendingConnectionAvailable, [this] { refuseIfBusy(); });
    }

    // Port 0 lets the system choose a free port, which port() then reports.
    bool open(int port, std::string& error) {
        if (!server_.listen(QHostAddress::Any, static_cast<quint16>(port))) {
            error = "cannot listen on port " + std::to_string(port) + ": " + server_.errorString().toStdString();
            return false;
        }
        return true;
    }

    // A null result with an empty error means the time ran out; with a text in error, something
    // went wrong.
    std::unique_ptr<Connection> accept(double seconds, std::string& error) override {
        error.clear();
        if (!spin([&] { return server_.hasPendingConnections(); }, seconds)) return nullptr;
        auto* s = qobject_cast<QSslSocket*>(server_.nextPendingConnection());
        if (!s) {
            error = "a connection that is not encrypted";
            return nullptr;
        }
        // Guests gone are forgotten; the one taken now plays.
        playing_.erase(std::remove_if(playing_.begin(), playing_.end(),
                                      [](const QPointer<QSslSocket>& p) {
                                          return !p || p->state() != QAbstractSocket::ConnectedState;
                                      }),
                       playing_.end());
        // Remembered only as a weak pointer: the connection returned below takes charge of the
        // socket, and a pointer gone null counts as a guest who left.
        playing_.push_back(s);
        return std::make_unique<TlsConnection>(s);
    }

    // Those already waiting are refused at once, later ones as they arrive. While the message is
    // empty, nobody is refused.
    void refuseOthersWith(const std::string& bytes) override {
        busy_ = bytes;
        refuseIfBusy();
    }

    int port() const override { return server_.serverPort(); }

private:
    struct Wrong {
        int count = 0;
        double since = 0;
    };

    // Others are refused only while every guest who plays is still connected: a guest whose
    // program was killed comes back on a new connection, which then waits to be accepted.
    void refuseIfBusy() {
        if (busy_.empty() || playing_.empty()) return;
        for (const QPointer<QSslSocket>& p : playing_)
            if (!p || p->state() != QAbstractSocket::ConnectedState) return;
        while (server_.hasPendingConnections()) {
            QTcpSocket* s = server_.nextPendingConnection();
            // No connection object takes these sockets, so they delete themselves when closed.
            // This is connected first because disconnectFromHost() may finish at once.
            QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            s->write(framed(busy_));
            s->flush();
            // Closes only after the queued refusal has been written, so the guest can still read
            // it.
            s->disconnectFromHost();
        }
    }

    QByteArray key_;
    ListenRules rules_;
    GuardedServer server_;
    std::map<std::string, Wrong> wrong_;
    std::string busy_;
    std::vector<QPointer<QSslSocket>> playing_;
};

}  // namespace

// Creates the application object if there is none, before Qt's TLS support is asked about. why is
// written only when the answer is false.
bool tlsAvailable(std::string& why) {
    ensureApplication();
    if (!QSslSocket::supportsSsl()) {
        why = "this system has no TLS library for Qt, so the network game cannot be played securely";
        return false;
    }
    if (pskCiphers().isEmpty()) {
        why = "Qt's TLS backend (" + QSslSocket::activeBackend().toStdString() +
              ") offers no pre-shared-key ciphers, so the network game cannot be played securely";
        return false;
    }
    return true;
}

// Hashes a fixed text followed by the code and returns the 32 raw bytes, not hex digits. Both ends
// must compute the same key, so changing the fixed text shuts out programs that still use the old
// one.
std::string keyOfCode(const std::string& code) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView("TURFCLASH network game key 1\n"));
    h.addData(QByteArray::fromStdString(code));
    return h.result().toStdString();
}

std::unique_ptr<Listener> listen(int port, const std::string& code, std::string& error, ListenRules rules) {
    if (!tlsAvailable(error)) return nullptr;
    auto l = std::make_unique<TlsListener>(code, std::move(rules));
    if (!l->open(port, error)) return nullptr;
    return l;
}

std::unique_ptr<Connection> join(const std::string& host, int port, const std::string& code,
                                 double seconds, std::string& error) {
    if (!tlsAvailable(error)) return nullptr;
    auto* s = new QSslSocket;
    s->setSslConfiguration(tlsConfiguration());
    const QByteArray key = QByteArray::fromStdString(keyOfCode(code));
    // This handler stays connected after join() returns, so it holds its own copy of the key.
    QObject::connect(s, &QSslSocket::preSharedKeyAuthenticationRequired,
                     [key](QSslPreSharedKeyAuthenticator* a) {
                         a->setIdentity(IDENTITY);
                         a->setPreSharedKey(key);
                     });
    QObject::connect(s, &QSslSocket::sslErrors, [](const QList<QSslError>&) {});
    bool failed = false, encrypted = false;
    const QMetaObject::Connection watchEncrypted =
        QObject::connect(s, &QSslSocket::encrypted, [&encrypted] { encrypted = true; });
    const QMetaObject::Connection watch =
        QObject::connect(s, &QSslSocket::errorOccurred, [&failed](QAbstractSocket::SocketError) { failed = true; });
    s->connectToHostEncrypted(QString::fromStdString(host), static_cast<quint16>(port));
    // Ends at success, at an error, when the socket falls back to unconnected, or when the time is
    // up; the flags and the socket's error tell these apart below.
    spin([&] { return encrypted || failed || s->state() == QAbstractSocket::UnconnectedState; }, seconds);
    // Both handlers refer to local variables, so they must be gone before join() returns.
    QObject::disconnect(watch);
    QObject::disconnect(watchEncrypted);
    // A host that takes the code and at once says why it cannot play (a guest is already
    // playing) is joined: its message is read from the closed connection.
    if (!encrypted) {
        // The last socket error picks the message. A host that blocks this address closes before
        // any handshake, which shows as RemoteHostClosedError. UnknownSocketError is what a socket
        // reports when no error has occurred, so here it means the time ran out.
        const bool handshake = s->error() == QAbstractSocket::SslHandshakeFailedError;
        if (handshake)
            error = "the host did not take the code " + code;
        else if (s->error() == QAbstractSocket::RemoteHostClosedError)
            error = "the host closed the connection (after five wrong codes it waits 30 seconds)";
        else if (s->error() == QAbstractSocket::UnknownSocketError)
            error = "no answer from " + host + " port " + std::to_string(port);
        else
            error = "cannot reach " + host + " port " + std::to_string(port) + ": " + s->errorString().toStdString();
        s->abort();
        delete s;
        return nullptr;
    }
    return std::make_unique<TlsConnection>(s);
}

}  // namespace tc::qtnet
