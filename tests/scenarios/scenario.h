// Runs the whole program (MAIN) in-process on the headless platform from a script of the
// scripted driver, in a temporary working directory.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "program/main.h"
#include "script_source.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {

// A new game from seed 7: RED wins the toss and attacks East from its 20 (scrimCol 5).
inline const std::string OPENING = R"(
seed 7
autook on
draw 0.9 0.9
press "Play a New Game"
press "Start the Scrimmage"
)";

// One play from the play-call bar: the quarterback runs and is driven back a square
// ("Ballcarrier Driven Back 1 Space"); it ends at the tackle, the end-of-play bar waiting.
inline const std::string QB_RUN_PLAY = R"(
press "Then Click Here to CALL THE PLAY"
press "Q"
draw 0.0
press "Click When Done"
click 4 8 right
draw 0.0
click 4 11 left
click 9 11 right
click 9 12 left
click 6 11 right
draw 0.4
click 4 11 left
)";

// A game record less its "stateHash" lines (each follows an "End Play #" line), for tests of
// the other records' order.
inline std::string withoutStateHashes(const std::string& record) {
    std::istringstream in(record);
    std::string out;
    for (std::string l; std::getline(in, l);)
        if (l.rfind("stateHash", 0) != 0) out += l + "\n";
    return out;
}

struct Scenario {
    TempDir dir;
    headless::HeadlessPlatform platform;
    bool quit = false;
    std::string waitingAt;

    // Runs the script to its end; quit tells whether QUIT ended the program.
    // keepState: GLOBAL as the caller left it (a program that has already played a game).
    void run(const std::string& script, bool keepState = false) {
        std::filesystem::current_path(dir.path());
        if (!keepState) resetGlobal();
        std::istringstream in(script);
        script::ScriptSource source(in, platform);
        source.readPrelude();
        platform.setSource(&source);
        setPlatform(&platform);
        source.programStarted();
        try {
            MAIN();
            quit = true;
        } catch (const headless::ScriptEnded& e) {
            waitingAt = e.waitingAt;
        }
        platform.setSource(nullptr);
    }

    const std::vector<std::string>& transcript() const { return platform.transcript; }
    // Index of the first transcript line equal to `line` at or after `from`, -1 if none.
    int find(const std::string& line, int from = 0) const {
        for (int i = from; i < static_cast<int>(transcript().size()); ++i)
            if (transcript()[i] == line) return i;
        return -1;
    }
    bool has(const std::string& line) const { return find(line) >= 0; }
    std::string file(const std::string& path) const { return readFile(dir.path() / path); }
    std::string all() const {
        std::string s;
        for (const auto& l : transcript()) s += l + "\n";
        return s;
    }
};

}  // namespace tc::test
