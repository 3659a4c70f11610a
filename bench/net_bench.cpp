// The network game as its guest feels it:
//   BM_GuestClickToRedrawOverTls  a guest's move click, from sending the action over TLS on
//                                 loopback to the guest's field painted on a full-HD image from
//                                 the view that answered it: the host's end reads the action
//                                 with the checked reader and sends the view of the game after
//                                 the click; the guest reads the view with the checked reader,
//                                 decodes it onto its screen's state and draws the field. The
//                                 host applies the click before the loop (the rules' part is
//                                 BM_ActionMoveWithoutContact's few microseconds), because the
//                                 host's and the guest's game states are one record in one
//                                 process.
//   BM_BytesPerPlay               whole seeded games, a person (the self-play player) at the
//                                 host's desk and the Club computer at the guest's, the bytes
//                                 each way counted as the connection carries them (the frame
//                                 of TLS and TCP not included); the counters are bytes per play.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "fullhd_main.h"
#include "computer/computer.h"
#include "computer/player.h"
#include "computer/view.h"
#include "display/field.h"
#include "display/field_draw.h"
#include "net/protocol.h"
#include "net/session.h"
#include "net/view_codec.h"
#include "platform/headless/headless.h"
#include "platform/headless/pair_connection.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"
#include "platform/qt/tls_connection.h"
#include "program/game.h"
#include "program/game_rules.h"
#include "records/game_files.h"
#include "selfplay.h"
#include "state/global.h"
#include "state/men.h"

namespace {

using namespace tc;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1920, kHeight = 1080;

class WorkDir {
public:
    WorkDir() : old_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "turfclash-bench-net-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        if (!dir_.empty()) fs::current_path(dir_);
    }
    ~WorkDir() {
        std::error_code ec;
        fs::current_path(old_, ec);
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return !dir_.empty(); }

private:
    fs::path dir_, old_;
};

// ---- a guest's click to the guest's redraw ---------------------------------------------------

void BM_GuestClickToRedrawOverTls(benchmark::State& state) {
    WorkDir dir;
    qt::QtPlatform platform;
    bench::startProgram(platform, kWidth, kHeight);
    Global& g = GLOBAL;
    std::string why;
    if (!dir.ok() || !ensureGameDirectories() ||
        !gameRecord().open(newGamePath("game.txt"), RecordFile::Mode::Truncate) ||
        !drawLog().open(newGamePath("rNumbers.txt"), RecordFile::Mode::Truncate)) {
        state.SkipWithError("cannot open the record files in a temporary directory");
        return;
    }
    if (!qtnet::tlsAvailable(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    writeDrawLogHeader(g.minSquares, g.maxSquares);
    bench::midPlay();
    // The guest plays RED: its split end, selected, steps one square East, the click of
    // BM_MoveClickToFinishedPicture.
    const int man = offenseMan(7);
    const int col = g.manCol[man], row = g.manRow[man];
    g.selectedMan = man;
    const Global before = g;
    const int sq = g.squareSize;
    CB_MOUSE(g.fieldLeft + col * sq + sq / 2, g.fieldTop + (row - 1) * sq + sq / 2, 1);
    ACTION();
    g.mFlag = 0;
    if (g.manCol[man] != col + 1) {
        state.SkipWithError("the click was not a plain move");
        return;
    }
    const computer::SideView after(g, 1);
    const computer::Choice click = computer::clicking(col + 1, row, false);
    g = before;

    const std::string code = newJoinCode();
    std::string error;
    std::atomic<bool> hostFailed{false};
    std::atomic<int> hostPort{0};
    // The host's end in a thread of its own, whose connection objects live there.
    QThread* hostThread = QThread::create([&] {
        std::string err;
        std::unique_ptr<Listener> l = qtnet::listen(0, code, err);
        if (!l) {
            hostFailed = true;
            hostPort = -1;
            return;
        }
        hostPort = l->port();
        std::unique_ptr<Connection> c = l->accept(30.0, err);
        if (!c) {
            hostFailed = true;
            return;
        }
        for (;;) {
            const Received r = c->receive(30.0);
            if (r.status != Received::Status::Message) return;
            const net::Read m = net::readMessage(r.bytes);
            if (!m.message) {
                hostFailed = true;
                return;
            }
            if (m.message->kind == net::Kind::Bye) return;
            if (m.message->kind != net::Kind::Action || !(m.message->choice == click)) {
                hostFailed = true;
                return;
            }
            c->send(net::viewMessage(m.message->turn + 1, after));
        }
    });
    hostThread->start();
    while (hostPort == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (hostPort < 0) {
        hostThread->wait();
        delete hostThread;
        state.SkipWithError("the host could not listen");
        return;
    }
    std::unique_ptr<Connection> guest = qtnet::join("127.0.0.1", hostPort, code, 30.0, error);
    if (!guest) {
        hostThread->wait();
        delete hostThread;
        state.SkipWithError(("cannot join: " + error).c_str());
        return;
    }

    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    qt::ImageCanvas canvas(&image);
    std::uint32_t turn = 1;
    bool wrong = false;
    std::vector<double> times;
    for (auto _ : state) {
        g = before;  // the guest's screen before its click
        const Clock::time_point t0 = Clock::now();
        guest->send(net::action(turn, click));
        const Received r = guest->receive(30.0);
        const net::Read m = net::readMessage(r.bytes);
        int side = 0;
        std::string err;
        if (!m.message || m.message->kind != net::Kind::View ||
            !net::decodeView(m.message->view, g, side, err)) {
            wrong = true;
            break;
        }
        turn = m.message->turn;
        drawFieldPass(canvas);
        benchmark::DoNotOptimize(image.constBits());
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["median_ms"] = times[times.size() / 2] * 1000;
    }
    if (!wrong && g.manCol[man] != col + 1) wrong = true;
    guest->send(net::bye("done"));
    guest->close();
    hostThread->wait();
    delete hostThread;
    gameRecord().close();
    drawLog().close();
    setPlatform(nullptr);
    if (wrong || hostFailed) state.SkipWithError("the host's answer was not the view after the click");
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = clicks");
}
BENCHMARK(BM_GuestClickToRedrawOverTls)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- bytes per play ----------------------------------------------------------------------------

class Counted : public Connection {
public:
    explicit Counted(Connection& c) : c_(c) {}
    bool send(const std::string& bytes) override {
        sent += bytes.size() + 4;  // with its length, as the connection frames it
        return c_.send(bytes);
    }
    Received receive(double s) override {
        Received r = c_.receive(s);
        if (r.status == Received::Status::Message) received += r.bytes.size() + 4;
        return r;
    }
    void close() override { c_.close(); }
    bool isOpen() const override { return c_.isOpen(); }
    std::string peerAddress() const override { return c_.peerAddress(); }
    std::size_t sent = 0, received = 0;

private:
    Connection& c_;
};

void BM_BytesPerPlay(benchmark::State& state) {
    WorkDir dir;
    {
        std::ofstream f("settings.txt");
        f << "Minimum Squares    3\nMaximum Squares    6\nReplay Speed    fast    \nMute Sound         T\n"
          << "Red Player      Person\nYellow Player   Computer\nComputer Level  Club\nMove Pause        0.00\n";
    }
    constexpr int guestSide = 2;
    std::size_t toGuest = 0, toHost = 0;
    int plays = 0, games = 0;
    std::uint64_t seed = 100;
    for (auto _ : state) {
        computer::seedComputer(seed);
        headless::HeadlessPlatform platform;
        platform.keepTranscript = false;
        platform.canvas().recording = false;
        selfplay::PlayerOptions o;
        o.seed = seed;
        o.instantReplayChance = 0;
        o.save = false;
        auto [hostEnd, guestEnd] = headless::connectedPair();
        Counted counted(*hostEnd);
        auto remote = std::make_shared<net::RemotePlayer>(counted, 60.0);
        computer::setSidePlayer(guestSide, remote, [remote](const std::string& why) { remote->refuse(why); });
        std::thread guest([&, c = guestEnd.get()] {
            auto brain = computer::makePlayer(computer::Style::Club, seed * 2 + 1);
            net::playAsGuest(*c, guestSide, *brain, 60.0);
        });
        int playsThisGame = 0;
        endOfPlayObserver = [&playsThisGame] { ++playsThisGame; };
        selfplay::playGame(platform, o);
        endOfPlayObserver = nullptr;
        counted.send(net::bye("the game is over"));
        guest.join();
        computer::setSidePlayer(guestSide, nullptr);
        toGuest += counted.sent;
        toHost += counted.received;
        plays += playsThisGame;
        ++games;
        ++seed;
    }
    setPlatform(nullptr);
    if (plays == 0) {
        state.SkipWithError("no play was played");
        return;
    }
    state.counters["plays"] = plays;
    state.counters["host_to_guest_bytes_per_play"] = static_cast<double>(toGuest) / plays;
    state.counters["guest_to_host_bytes_per_play"] = static_cast<double>(toHost) / plays;
    state.SetLabel("items = games");
    state.SetItemsProcessed(games);
}
BENCHMARK(BM_BytesPerPlay)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) { return tc::bench::runOnFullHdScreen(argc, argv, "turfclash-bench-net"); }
