// The network game's connection over loopback TLS with a key from the join code: a guest with
// the code gets through and messages go both ways whole; a wrong code is refused, and after
// five wrong codes the address waits thirty seconds; a second guest while one plays is told so
// and cut off; a guest of another protocol version is refused with both versions named; a slow
// sender keeps nobody out and its message in pieces comes whole.
#include <gtest/gtest.h>

#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslPreSharedKeyAuthenticator>
#include <QSslSocket>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <set>
#include <string>

#include "net/protocol.h"
#include "net/session.h"
#include "platform/connection.h"
#include "platform/qt/tls_connection.h"

namespace tc {
namespace {

constexpr double WAIT = 10.0;

struct Hosted {
    std::unique_ptr<Listener> listener;
    double now = 1000.0;  // the listener's clock, moved by the test
};

std::unique_ptr<Hosted> host(const std::string& code) {
    auto h = std::make_unique<Hosted>();
    qtnet::ListenRules rules;
    rules.clock = [p = h.get()] { return p->now; };
    std::string error;
    h->listener = qtnet::listen(0, code, error, rules);
    EXPECT_TRUE(h->listener) << error;
    return h;
}

TEST(JoinCode, IsEightCharactersOfTheAlphabetAndReadsBackAsTyped) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string code = newJoinCode();
        ASSERT_EQ(code.size(), 8u);
        EXPECT_EQ(code.find_first_not_of(JOIN_CODE_ALPHABET), std::string::npos) << code;
        seen.insert(code);
        std::string typed = code;
        for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(canonicalJoinCode(typed.substr(0, 4) + "-" + typed.substr(4)), code);
    }
    EXPECT_EQ(seen.size(), 200u);
    for (const char* bad : {"ABCDEFG", "ABCDEFGHJ", "ABCDEFG0", "ABCDEFGO", "ABCDEFG1", "ABCDEFGI", "ABCDEFGL"})
        EXPECT_EQ(canonicalJoinCode(bad), "") << bad;
    EXPECT_NE(qtnet::keyOfCode("ABCDEFGH"), qtnet::keyOfCode("ABCDEFGJ"));
    EXPECT_EQ(qtnet::keyOfCode("ABCDEFGH").size(), 32u);
}

TEST(TlsConnection, TheGuestWithTheCodeGetsThroughAndMessagesGoWhole) {
    std::string why;
    ASSERT_TRUE(qtnet::tlsAvailable(why)) << why;
    const std::string code = newJoinCode();
    auto h = host(code);
    std::string error;
    auto guest = qtnet::join("127.0.0.1", h->listener->port(), code, WAIT, error);
    ASSERT_TRUE(guest) << error;
    auto hostEnd = h->listener->accept(WAIT, error);
    ASSERT_TRUE(hostEnd) << error;
    EXPECT_EQ(hostEnd->peerAddress(), "127.0.0.1");
    const std::string big(60000, 'x');
    for (const std::string& m : {std::string("a"), big, net::greeting(2)}) ASSERT_TRUE(hostEnd->send(m));
    for (const std::string& m : {std::string("a"), big, net::greeting(2)}) {
        const Received r = guest->receive(WAIT);
        ASSERT_EQ(r.status, Received::Status::Message);
        EXPECT_EQ(r.bytes, m);
    }
    EXPECT_FALSE(guest->send(std::string(MAX_CONNECTION_MESSAGE + 1, 'y')));
    EXPECT_EQ(hostEnd->receive(0.05).status, Received::Status::TimedOut);
    guest->send("b");
    EXPECT_EQ(hostEnd->receive(WAIT).bytes, "b");
    guest->close();
    const Received closed = hostEnd->receive(WAIT);
    EXPECT_EQ(closed.status, Received::Status::Closed);
    EXPECT_FALSE(closed.reason.empty());
}

TEST(TlsConnection, WrongCodesAreRefusedAndAfterFiveTheAddressWaits) {
    const std::string code = "ABCDEFGH";
    auto h = host(code);
    std::string error;
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(qtnet::join("127.0.0.1", h->listener->port(), "ABCDEFGJ", WAIT, error));
        EXPECT_NE(error.find("did not take the code"), std::string::npos) << error;
    }
    // The right code now waits too.
    EXPECT_FALSE(qtnet::join("127.0.0.1", h->listener->port(), code, WAIT, error));
    EXPECT_NE(error.find("waits 30 seconds"), std::string::npos) << error;
    h->now += 29;
    EXPECT_FALSE(qtnet::join("127.0.0.1", h->listener->port(), code, WAIT, error));
    h->now += 2;
    EXPECT_TRUE(qtnet::join("127.0.0.1", h->listener->port(), code, WAIT, error)) << error;
    EXPECT_TRUE(h->listener->accept(WAIT, error)) << error;
}

TEST(TlsConnection, ASecondGuestWhileOnePlaysIsToldAndCutOff) {
    const std::string code = newJoinCode();
    auto h = host(code);
    std::string error;
    auto first = qtnet::join("127.0.0.1", h->listener->port(), code, WAIT, error);
    ASSERT_TRUE(first) << error;
    first->send(net::greeting(0));  // its answer to the host's greeting, sent ahead
    auto hostEnd = net::acceptGuest(*h->listener, 2, WAIT, error);
    ASSERT_TRUE(hostEnd) << error;
    EXPECT_EQ(net::readMessage(first->receive(WAIT).bytes).message->side, 2);
    auto second = qtnet::join("127.0.0.1", h->listener->port(), code, WAIT, error);
    ASSERT_TRUE(second) << error;
    const Received r = second->receive(WAIT);
    ASSERT_EQ(r.status, Received::Status::Message);
    const net::Read m = net::readMessage(r.bytes);
    ASSERT_TRUE(m.message) << m.error;
    EXPECT_EQ(m.message->kind, net::Kind::Refusal);
    EXPECT_EQ(m.message->text, "a guest is already playing");
    EXPECT_EQ(second->receive(WAIT).status, Received::Status::Closed);
    // The first guest plays on.
    first->send("still here");
    EXPECT_EQ(hostEnd->receive(WAIT).bytes, "still here");
}

TEST(TlsConnection, AGuestOfAnotherVersionIsRefusedNamingBoth) {
    const std::string code = newJoinCode();
    auto h = host(code);
    std::string error;
    auto guest = qtnet::join("127.0.0.1", h->listener->port(), code, WAIT, error);
    ASSERT_TRUE(guest) << error;
    auto hostEnd = h->listener->accept(WAIT, error);
    ASSERT_TRUE(hostEnd) << error;
    guest->send(net::greeting(0, net::PROTOCOL_VERSION + 1));
    EXPECT_FALSE(net::greetGuest(*hostEnd, 1, error, WAIT));
    const std::string both = "version " + std::to_string(net::PROTOCOL_VERSION + 1) + ", this one version " +
                             std::to_string(net::PROTOCOL_VERSION);
    EXPECT_NE(error.find(both), std::string::npos) << error;
    EXPECT_EQ(net::readMessage(guest->receive(WAIT).bytes).message->kind, net::Kind::Greeting);
    const net::Read bye = net::readMessage(guest->receive(WAIT).bytes);
    ASSERT_TRUE(bye.message) << bye.error;
    EXPECT_EQ(bye.message->kind, net::Kind::Bye);
    EXPECT_NE(bye.message->text.find(both), std::string::npos);
    EXPECT_EQ(guest->receive(WAIT).status, Received::Status::Closed);
}

// A TLS socket of the code's key, made by hand, so that a test can send any bytes in any pieces.
struct RawPeer {
    QSslSocket socket;
    RawPeer(const std::string& code, int port) {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setProtocol(QSsl::TlsV1_2);
        QList<QSslCipher> psk;
        for (const QSslCipher& cipher : QSslConfiguration::supportedCiphers())
            if (cipher.name().contains("PSK")) psk.push_back(cipher);
        c.setCiphers(psk);
        c.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(c);
        QObject::connect(&socket, &QSslSocket::preSharedKeyAuthenticationRequired,
                         [this, code](QSslPreSharedKeyAuthenticator* a) {
                             a->setIdentity("turfclash");
                             a->setPreSharedKey(QByteArray::fromStdString(qtnet::keyOfCode(code)));
                         });
        socket.connectToHostEncrypted("127.0.0.1", static_cast<quint16>(port));
    }
    bool encrypted() {
        QElapsedTimer t;
        t.start();
        while (!socket.isEncrypted() && t.elapsed() < 10000) QCoreApplication::processEvents();
        return socket.isEncrypted();
    }
    void write(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
        QCoreApplication::processEvents();
    }
};

// Slow senders: a program that connects and never says a word does not keep the guest out, and
// a message that comes in pieces with pauses between them waits whole (the wait runs out as
// any wait does, never with half a message), then comes whole.
TEST(TlsConnection, ASlowSenderKeepsNobodyOutAndAMessageInPiecesComesWhole) {
    const std::string code = newJoinCode();
    auto h = host(code);
    QTcpSocket silent;
    silent.connectToHost("127.0.0.1", static_cast<quint16>(h->listener->port()));
    ASSERT_TRUE(silent.waitForConnected(10000));
    std::string error;
    // The silent one comes first and says nothing; the guest with the code still gets in.
    RawPeer guest(code, h->listener->port());
    auto hostEnd = h->listener->accept(WAIT, error);
    ASSERT_TRUE(hostEnd) << error;
    ASSERT_TRUE(guest.encrypted());
    const std::string message = net::event("Run Play");
    QByteArray frame;
    frame.append(char(0)).append(char(0)).append(char(0)).append(char(message.size()));
    frame.append(QByteArray::fromStdString(message));
    // Half the frame, then a wait that runs out with nothing taken.
    guest.write(frame.left(6));
    const Received early = hostEnd->receive(0.5);
    EXPECT_EQ(early.status, Received::Status::TimedOut);
    EXPECT_TRUE(hostEnd->isOpen());
    // The rest, a byte at a time.
    for (int i = 6; i < frame.size(); ++i) guest.write(frame.mid(i, 1));
    const Received whole = hostEnd->receive(WAIT);
    ASSERT_EQ(whole.status, Received::Status::Message) << whole.reason;
    EXPECT_EQ(whole.bytes, message);
}

// A peer that speaks TLS with the code but announces a message longer than any: the host's end
// cuts the connection off and says why.
TEST(TlsConnection, AMessageAnnouncedTooLongClosesTheConnectionWithTheReason) {
    const std::string code = newJoinCode();
    auto h = host(code);
    RawPeer raw(code, h->listener->port());
    std::string error;
    auto hostEnd = h->listener->accept(WAIT, error);
    ASSERT_TRUE(hostEnd) << error;
    ASSERT_TRUE(raw.encrypted());
    raw.write(QByteArray("\x00\x0f\x42\x40garbage", 11));  // 1,000,000 bytes announced
    const Received r = hostEnd->receive(WAIT);
    EXPECT_EQ(r.status, Received::Status::Closed);
    EXPECT_NE(r.reason.find("a message of 1000000 bytes (at most 65536)"), std::string::npos) << r.reason;
    EXPECT_FALSE(hostEnd->isOpen());
}

}  // namespace
}  // namespace tc
