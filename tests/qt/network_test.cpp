// The network game's connection over loopback TLS with a key from the join code: a guest with
// the code gets through and messages go both ways whole; a wrong code is refused, and after
// five wrong codes the address waits thirty seconds; a second guest while one plays is told so
// and cut off; a guest of another protocol version is refused with both versions named.
#include <gtest/gtest.h>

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
    auto hostEnd = h->listener->accept(WAIT, error);
    ASSERT_TRUE(hostEnd) << error;
    h->listener->refuseOthersWith(net::refusal("a guest is already playing"));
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

}  // namespace
}  // namespace tc
