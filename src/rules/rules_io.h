// What the rules ask of the world outside the state they work on: the next draw, a refusal's
// message, sounds, the end-of-play bar and a replay's pause. The live game answers with fresh
// logged draws and windows, a replay with draws read back from the log, and a look-ahead on a
// copy of the game with SilentRules: nothing shown, played or written, no draw taken from the
// game.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace tc {

struct Global;

class RulesIO {
public:
    virtual ~RulesIO() = default;
    // The next draw, in [0, 1]. False when none can be had (a replay whose log ran out); the
    // value is then 0 and the caller goes on with it.
    virtual bool draw(double& value) = 0;
    // A refused action: "illegal" and a message window in live play.
    virtual void refuse(const std::string& caption, const std::vector<std::string>& lines,
                        double textSize) = 0;
    // Refusals are shown (their messages are worth making).
    virtual bool showsRefusals() const { return true; }
    // A warning that is not a rule violation (no "illegal" sound).
    virtual void warn(const std::string& caption, const std::vector<std::string>& lines,
                      double textSize) = 0;
    // A sound now. The rules decide when a sound is due (live, or a shown replayed play).
    virtual void sound(const std::string& name) = 0;
    // A result sound of a click (a replay holds it until the animation reaches it).
    virtual void resultSound(const std::string& name) = 0;
    // A click ended the play: the end-of-play bar with its message (live play waits there for
    // the player's next event).
    virtual void playEnded(const std::string& message) = 0;
    // A pause of a shown replay.
    virtual void pause(double seconds) = 0;
};

// The world of a check that tries moves and keeps nothing of them: refusals are judged, never
// shown; no draw is taken (a check that asks for one gets 0 and is told there is none).
class TrialRules : public RulesIO {
public:
    bool draw(double& value) override {
        value = 0.0;
        return false;
    }
    void refuse(const std::string&, const std::vector<std::string>&, double) override {}
    bool showsRefusals() const override { return false; }
    void warn(const std::string&, const std::vector<std::string>&, double) override {}
    void sound(const std::string&) override {}
    void resultSound(const std::string&) override {}
    void playEnded(const std::string&) override {}
    void pause(double) override {}
};

// The look-ahead's world: nothing shown, played or written. Draws are the scripted ones first
// (a test replaying a log), then those of a private generator.
class SilentRules : public RulesIO {
public:
    explicit SilentRules(std::uint64_t seed = 1) : rng_(seed) {}
    void script(double value) { scripted_.push_back(value); }
    std::size_t scriptedLeft() const { return scripted_.size(); }
    int drawsTaken() const { return drawsTaken_; }

    bool draw(double& value) override;
    void refuse(const std::string&, const std::vector<std::string>&, double) override {
        ++refusals;
    }
    bool showsRefusals() const override { return countRefusals; }
    void warn(const std::string&, const std::vector<std::string>&, double) override {}
    void sound(const std::string&) override {}
    void resultSound(const std::string&) override {}
    void playEnded(const std::string&) override {}
    void pause(double) override {}

    int refusals = 0;             // refused actions seen (of the checks, when counted)
    bool countRefusals = false;   // the checks report their refusals here too

private:
    std::mt19937_64 rng_;
    std::deque<double> scripted_;
    int drawsTaken_ = 0;
};

}  // namespace tc
