// turfclash-script as a program: how a run ends and what it prints last, whatever the game
// shows on the way.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace tc {
namespace {

// A status of -1 stands for a driver that could not be started or did not exit normally, so it
// cannot be confused with an exit code.
struct DriverRun {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the driver in the current directory, with the script on standard input when stdinFile
// is given.
DriverRun runDriver(const std::string& args, const std::string& stdinFile = "") {
    // The arguments are not quoted, so the shell splits them into words; the program path and the
    // input file are quoted and stay whole.
    std::string command = std::string("'") + TURFCLASH_SCRIPT_BIN + "' " + args;
    if (!stdinFile.empty()) command += " < '" + stdinFile + "'";
    DriverRun run;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return run;
    std::string line;
    for (int c; (c = std::fgetc(out)) != EOF;) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // Keeps a last line that has no newline, since the tests judge a run by its last line.
    if (!line.empty()) run.lines.push_back(line);
    // pclose gives a wait status, not the exit code, so it has to be unpacked: a driver that exits
    // with 2 yields 2, and one ended by a signal yields -1.
    int status = pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

TEST(HeadlessScriptDriver, EmptyScriptEndsWaitingAtTheFirstWindow) {
    test::TempDir dir;
    test::writeFile("empty.txt", "# nothing to do\n\n");
    // The argument "-" makes the driver read its script from standard input; both routes must end
    // alike.
    for (const std::string& args : {std::string("empty.txt"), std::string("-")}) {
        DriverRun run = runDriver(args, args == "-" ? "empty.txt" : "");
        EXPECT_EQ(run.status, 0) << args;
        ASSERT_GE(run.lines.size(), 2u) << args;
        EXPECT_TRUE(startsWith(run.lines.back(), "end: waiting at \"")) << run.lines.back();
        EXPECT_EQ(run.lines[run.lines.size() - 2], "wait") << args;
    }
}

TEST(HeadlessScriptDriver, ScriptErrorsEndWithStatusTwo) {
    test::TempDir dir;
    struct ErrorCase {
        std::string script;
        std::string lastLineStart;
    };
    std::vector<ErrorCase> cases = {
        {"seed 1\n\nfly away\n", "error: line 3: fly away: unknown line (waiting: "},
        {"state\nscreen 800 600\n", "error: line 2: screen 800 600: "},
        {"press \"no such button anywhere\"\n",
         "error: line 1: press \"no such button anywhere\": no button"},
        {"select 1\n", "error: line 1: select 1: no list box"},
    };
    for (const ErrorCase& c : cases) {
        test::writeFile("bad.txt", c.script);
        DriverRun run = runDriver("bad.txt");
        EXPECT_EQ(run.status, 2) << c.script;
        ASSERT_FALSE(run.lines.empty()) << c.script;
        EXPECT_TRUE(startsWith(run.lines.back(), c.lastLineStart)) << run.lines.back();
    }
}

TEST(HeadlessScriptDriver, StateLineAndActionsAppearInTheTranscript) {
    test::TempDir dir;
    test::writeFile("s.txt", "state\n");
    DriverRun run = runDriver("s.txt");
    EXPECT_EQ(run.status, 0);
    bool state = false;
    // Searches the whole output, because the state line is followed by the line that ends the run.
    for (const std::string& l : run.lines) state = state || startsWith(l, "state down=");
    EXPECT_TRUE(state);
}

TEST(HeadlessScriptDriver, BadCommandLineOrMissingScript) {
    test::TempDir dir;
    DriverRun missing = runDriver("no-such-script.txt");
    EXPECT_EQ(missing.status, 2);
    // Exactly one line means that nothing was shown before the script failed to open, and that the
    // error goes to standard output.
    ASSERT_EQ(missing.lines.size(), 1u);
    EXPECT_TRUE(startsWith(missing.lines[0], "error: cannot open the script"));
    DriverRun none = runDriver("");
    EXPECT_EQ(none.status, 2);
}

}  // namespace
}  // namespace tc
