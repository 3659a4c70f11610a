// The real program started with an option it does not know: the usage and status 2, before any
// window, folder or lock, whether a display is there or not.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace tc::test {
namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = -1;
    std::string out;
};

// Runs the program in dir; without a display, or on Qt's offscreen platform (a display that
// shows nothing: the program would open its full-screen window there).
Ran runIn(const fs::path& dir, const std::string& args, bool display) {
    const std::string env = display ? "env QT_QPA_PLATFORM=offscreen"
                                    : "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM";
    const std::string cmd = "cd '" + dir.string() + "' && " + env + " timeout 20 '" +
                            TURFCLASH_PROGRAM + "' " + args + " 2>&1 </dev/null";
    Ran r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(ProgramCommandLine, AnUnknownOptionGivesTheUsageBeforeAnyWindowOrFile) {
    for (bool display : {false, true}) {
        for (const std::string args : {"--bogus", "-x", "-platform offscreen --bogus"}) {
            SCOPED_TRACE(args + (display ? ", with a display" : ", without a display"));
            TempDir dir;
            const Ran r = runIn(dir.path(), args, display);
            EXPECT_EQ(r.status, 2) << r.out;
            EXPECT_NE(r.out.find("unknown option"), std::string::npos) << r.out;
            EXPECT_NE(r.out.find("Usage: turfclash [OPTION]"), std::string::npos) << r.out;
            EXPECT_TRUE(fs::is_empty(dir.path())) << "files were made";  // no folders, no lock
        }
    }
}

}  // namespace
}  // namespace tc::test
