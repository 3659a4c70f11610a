/*
 * Joins two connection ends inside one process, so both sides of a link can run without a network.
 * Each end puts messages in the other's queue and takes its own in arrival order; one mutex, one
 * condition variable and one closed flag serve both. Closing either end closes the pair for good,
 * after which sends fail but queued messages can still be received.
 */
#include "platform/headless/pair_connection.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace tc::headless {

namespace {

struct Shared {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::string> queue[2];  // queue[i]: messages for end i
    bool closed = false;
};

class PairEnd : public Connection {
public:
    PairEnd(std::shared_ptr<Shared> s, int me) : s_(std::move(s)), me_(me) {}
    // Destroying one end wakes a peer blocked in receive; the shared state lives until both ends
    // are gone.
    ~PairEnd() override { close(); }

    bool send(const std::string& bytes) override {
        std::lock_guard<std::mutex> lock(s_->m);
        if (s_->closed || bytes.size() > MAX_CONNECTION_MESSAGE) return false;
        // End 0 writes to queue[1], end 1 to queue[0].
        s_->queue[1 - me_].push_back(bytes);
        // Both ends wait on the same variable, so notify_one could wake the wrong one.
        s_->cv.notify_all();
        return true;
    }

    Received receive(double seconds) override {
        std::unique_lock<std::mutex> lock(s_->m);
        auto& q = s_->queue[me_];
        // Zero or negative seconds make this a poll.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(seconds > 0 ? seconds : 0));
        s_->cv.wait_until(lock, until, [&] { return !q.empty() || s_->closed; });
        Received r;
        // Tested before closed, so messages sent before the close are not lost.
        if (!q.empty()) {
            r.status = Received::Status::Message;
            r.bytes = std::move(q.front());
            q.pop_front();
        } else if (s_->closed) {
            r.status = Received::Status::Closed;
            r.reason = "the other program closed the connection";
        } else {
            r.status = Received::Status::TimedOut;
        }
        return r;
    }

    void close() override {
        std::lock_guard<std::mutex> lock(s_->m);
        s_->closed = true;
        s_->cv.notify_all();
    }

    bool isOpen() const override {
        std::lock_guard<std::mutex> lock(s_->m);
        return !s_->closed;
    }

    std::string peerAddress() const override { return "in-process"; }

private:
    std::shared_ptr<Shared> s_;
    int me_;
};

}  // namespace

std::pair<std::unique_ptr<Connection>, std::unique_ptr<Connection>> connectedPair() {
    auto s = std::make_shared<Shared>();
    return {std::make_unique<PairEnd>(s, 0), std::make_unique<PairEnd>(s, 1)};
}

}  // namespace tc::headless
