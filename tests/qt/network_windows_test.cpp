// The Network Game windows of the title, shown by the Qt platform offscreen and answered with
// the mouse and keys: Host shows the sides, this machine's addresses, the default port and a
// join code; Join asks for the address, port and code. A bad port or code is refused with a
// message and the window comes back with what was typed; no TLS, no game, said so.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "display/metrics.h"
#include "platform/qt/qt_platform.h"
#include "program/network_play.h"
#include "qt_test_util.h"
#include "state/global.h"

namespace tc::qt {
namespace {

using test::click;
using test::findButton;
using test::typeOver;

// A network that is only asked: what it was asked is kept, listening and joining fail.
struct AskedNetwork : NetworkService {
    // Cleared by a test to make available() fail, which also fills in the reason.
    bool tls = true;
    // Ports are kept even though listen() fails, so a test can prove that a refused port never got
    // this far.
    std::vector<int> listened;
    std::vector<std::string> joined;
    bool available(std::string& why) override {
        if (!tls) why = "no pre-shared-key ciphers in this TLS backend";
        return tls;
    }
    // Returns null with the error text set, so no game starts and the windows have a failure to
    // report.
    std::unique_ptr<Listener> listen(int port, const std::string&, std::string& error) override {
        listened.push_back(port);
        error = "the port is in use";
        return nullptr;
    }
    std::unique_ptr<Connection> join(const std::string& host, int port, const std::string& code, double,
                                     std::string& error) override {
        joined.push_back(host + " " + std::to_string(port) + " " + code);
        error = "connection refused";
        return nullptr;
    }
    std::vector<std::string> addresses() override { return {"192.0.2.7", "2001:db8::5"}; }
};

// Every text shown in a window, in order.
std::vector<std::string> textsOf(QWidget* w) {
    std::vector<std::string> out;
    for (auto* t : w->findChildren<TextRun*>()) out.push_back(t->text().toStdString());
    return out;
}

// The part must lie within one TextRun; words split over two runs are not found.
bool shows(QWidget* w, const std::string& part) {
    for (const std::string& t : textsOf(w))
        if (t.find(part) != std::string::npos) return true;
    return false;
}

// Each test queues its steps first and then calls NETWORK_GAME(). Each window that is shown takes
// the step at the front of the queue, so the queue is also the expected order of the windows.
class NetworkWindows : public ::testing::Test {
protected:
    using Step = std::function<void(QDialog*)>;
    void SetUp() override {
        // The whole global state is copied, because the lines below overwrite parts of it;
        // TearDown() puts it back for the next test.
        saved_ = GLOBAL;
        Global& g = GLOBAL;
        g.screenWidth = platform.screenWidth();
        g.screenHeight = platform.screenHeight();
        computeMetrics();
        setPlatform(&platform);
        setNetworkService(&net);
        platform.onWindowShown = [this](QWidget* widget) {
            auto* dlg = qobject_cast<QDialog*>(widget);
            ASSERT_NE(dlg, nullptr);
            captions.push_back(dlg->windowTitle().toStdString());
            // A window nobody expected is a failure, and it is closed so that the test does not
            // wait for an answer that never comes.
            if (steps.empty()) {
                ADD_FAILURE() << "an unexpected window " << captions.back();
                dlg->close();
                return;
            }
            // The step leaves the queue before it runs: should its click open another window at
            // once, that window finds its own step at the front.
            Step s = std::move(steps.front());
            steps.pop_front();
            s(dlg);
            // Every step has to end its window, even one that types a bad value; the window that
            // comes back counts as a new one and needs its own step.
            if (dlg->isVisible()) {
                ADD_FAILURE() << "window left open: " << captions.back();
                dlg->close();
            }
        };
    }
    void TearDown() override {
        // Both pointers lead to members of this fixture, so they are taken back before those
        // members are destroyed.
        setNetworkService(nullptr);
        setPlatform(nullptr);
        GLOBAL = saved_;
    }
    void press(QDialog* d, const char* label) {
        QPushButton* b = findButton(d, label);
        // A failed assertion leaves only this helper, not the step that called it; the window then
        // stays open and is reported as such too.
        ASSERT_NE(b, nullptr) << label;
        click(b);
    }
    // The window's editable fields, in order.
    static std::vector<QLineEdit*> fields(QDialog* d) {
        std::vector<QLineEdit*> out;
        // Read-only fields are skipped, so the indexes used in the tests count only what a user
        // can type in.
        for (auto* e : d->findChildren<QLineEdit*>())
            if (!e->isReadOnly()) out.push_back(e);
        return out;
    }

    QtPlatform platform;
    AskedNetwork net;
    std::deque<Step> steps;
    std::vector<std::string> captions;
    Global saved_;
};

TEST_F(NetworkWindows, HostShowsSidesAddressesPortAndCodeAndRefusesABadPort) {
    // Filled in by the second step while NETWORK_GAME() runs, and read by the later steps through
    // their references.
    std::string code;
    steps.push_back([&](QDialog* d) { press(d, "Host"); });
    steps.push_back([&](QDialog* d) {
        const auto radios = d->findChildren<QRadioButton*>();
        ASSERT_EQ(radios.size(), 2);
        EXPECT_EQ(radios[0]->text(), "RED");
        EXPECT_TRUE(radios[0]->isChecked());
        EXPECT_EQ(radios[1]->text(), "YELLOW");
        EXPECT_TRUE(shows(d, "192.0.2.7"));
        EXPECT_TRUE(shows(d, "2001:db8::5"));
        const auto f = fields(d);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0]->text(), "47147");
        // The code is recognised by its form: eight characters, all from the join code alphabet.
        for (const std::string& t : textsOf(d))
            if (t.size() == 8 && t.find_first_not_of(JOIN_CODE_ALPHABET) == std::string::npos) code = t;
        EXPECT_EQ(code.size(), 8u) << "no join code shown";
        typeOver(f[0], "70000");
        press(d, "Start Hosting");
    });
    // Each bad port is refused with the reason; the window comes back with the same code.
    const char* badPorts[] = {"0", "abc", "", "65536"};
    for (const char* bad : badPorts) {
        // This message answers the port typed one step earlier: 70000 in the first round, then
        // "0", "abc" and the empty text.
        steps.push_back([](QDialog* d) {
            EXPECT_TRUE(shows(d, "The port must be a number from 1 to 65535."));
            click(findButton(d, "OK"));
        });
        // The port is captured by value, since the loop variable is gone when the step runs; the
        // join code is captured by reference, since it is not known yet.
        steps.push_back([&, bad](QDialog* d) {
            EXPECT_TRUE(shows(d, code)) << "the code changed";
            typeOver(fields(d)[0], bad);
            // Typing an empty text only selects the old one and leaves it there, so the field has
            // to be cleared.
            if (std::string(bad).empty()) fields(d)[0]->clear();
            press(d, "Start Hosting");
        });
    }
    // Closes the message for 65536, the last bad port, which is one above the highest allowed.
    steps.push_back([](QDialog* d) { click(findButton(d, "OK")); });
    // A good port and YELLOW: the network is asked to listen there, and its failure is said.
    steps.push_back([&](QDialog* d) {
        d->findChildren<QRadioButton*>()[1]->click();
        typeOver(fields(d)[0], "5000");
        press(d, "Start Hosting");
    });
    steps.push_back([](QDialog* d) {
        EXPECT_TRUE(shows(d, "the port is in use"));
        click(findButton(d, "OK"));
    });
    NETWORK_GAME();
    // A step left over would mean that fewer windows opened than expected.
    EXPECT_TRUE(steps.empty());
    // Only 5000 reached listen(); the five bad ports were stopped in the window.
    EXPECT_EQ(net.listened, std::vector<int>{5000});
    EXPECT_EQ(captions.front(), " Network Game");
}

TEST_F(NetworkWindows, JoinAsksAddressPortAndCodeAndSaysWhatIsWrong) {
    struct Typed {
        const char *address, *port, *code, *says;
    };
    // Each row has a single fault: no address, a port above 65535, a code of seven characters, and
    // a code of the right length with a 0 in it.
    const Typed wrong[] = {
        {"", "47147", "ABCDEFGH", "Type the host's address"},
        {"192.0.2.7", "99999", "ABCDEFGH", "The port must be a number from 1 to 65535."},
        {"192.0.2.7", "47147", "ABCDEFG", "The join code is 8 letters and digits"},
        {"192.0.2.7", "47147", "ABCDEFG0", "The join code is 8 letters and digits"},
    };
    steps.push_back([&](QDialog* d) { press(d, "Join"); });
    // Only the first window shows the defaults; the later ones hold what the row before typed. The
    // steps share this flag by reference.
    bool first = true;
    for (const Typed& t : wrong) {
        steps.push_back([&, t](QDialog* d) {
            const auto f = fields(d);
            ASSERT_EQ(f.size(), 3u);
            if (first) {
                EXPECT_EQ(f[0]->text(), "");
                EXPECT_EQ(f[1]->text(), "47147");
                EXPECT_EQ(f[2]->text(), "");
                first = false;
            }
            f[0]->setText(t.address);
            f[1]->setText(t.port);
            f[2]->setText(t.code);
            press(d, "Join");
        });
        steps.push_back([t](QDialog* d) {
            EXPECT_TRUE(shows(d, t.says)) << t.says;
            click(findButton(d, "OK"));
        });
    }
    // A code typed in small letters with a dash is the host's code; the join's failure is said.
    steps.push_back([](QDialog* d) {
        // The address is not typed again here: it must still be there from the last wrong row.
        const auto f = fields(d);
        EXPECT_EQ(f[0]->text(), "192.0.2.7") << "what was typed is kept";
        f[1]->setText("47148");
        f[2]->setText("abcd-efgh");
        click(findButton(d, "Join"));
    });
    steps.push_back([](QDialog* d) {
        EXPECT_TRUE(shows(d, "connection refused"));
        click(findButton(d, "OK"));
    });
    NETWORK_GAME();
    EXPECT_TRUE(steps.empty());
    // One entry only: none of the four wrong rows reached join(), and "abcd-efgh" arrived without
    // its dash and in capitals.
    EXPECT_EQ(net.joined, std::vector<std::string>{"192.0.2.7 47148 ABCDEFGH"});
}

TEST_F(NetworkWindows, WithoutTlsNoWindowOpensButTheReason) {
    net.tls = false;
    steps.push_back([](QDialog* d) {
        EXPECT_TRUE(shows(d, "no pre-shared-key ciphers"));
        click(findButton(d, "OK"));
    });
    NETWORK_GAME();
    EXPECT_TRUE(steps.empty());
    // The message is the only window, so the choice between Host and Join never opened.
    EXPECT_EQ(captions, std::vector<std::string>{" No Network Game"});
}

// Cancel is tried in both windows, one NETWORK_GAME() call for each; a further window after Cancel
// would find no step and fail the test.
TEST_F(NetworkWindows, CancelLeavesWithoutAskingTheNetwork) {
    steps.push_back([&](QDialog* d) { press(d, "Host"); });
    steps.push_back([&](QDialog* d) { press(d, "Cancel"); });
    NETWORK_GAME();
    steps.push_back([&](QDialog* d) { press(d, "Join"); });
    steps.push_back([&](QDialog* d) { press(d, "Cancel"); });
    NETWORK_GAME();
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(net.listened.empty());
    EXPECT_TRUE(net.joined.empty());
}

}  // namespace
}  // namespace tc::qt
