// The real program under a real X server: Xvfb at 1920 x 1080, driven by xdotool, looked at
// through ImageMagick's `import`. Buttons are found on the screenshots by their colours.
// Skipped (not passed) where Xvfb cannot start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

// How many times slower than a plain build the program under test runs (a sanitizers' build).
#ifndef TURFCLASH_E2E_SLOWER
#define TURFCLASH_E2E_SLOWER 1
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Rect {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    bool empty() const { return x2 < 0; }
    int cx() const { return (x1 + x2) / 2; }
    int cy() const { return (y1 + y2) / 2; }
};

bool near(QRgb p, int r, int g, int b, int tol = 2) {
    return std::abs(qRed(p) - r) <= tol && std::abs(qGreen(p) - g) <= tol &&
           std::abs(qBlue(p) - b) <= tol;
}

// What is not black in the rows from y1 to the image's bottom (every other column): below
// the coin toss's region, its only button, "Start the Scrimmage".
Rect notBlackBelow(const QImage& img, int y1) {
    Rect r;
    for (int y = y1; y < img.height(); ++y)
        for (int x = 0; x < img.width(); x += 2)
            if (!near(img.pixel(x, y), 0, 0, 0, 10)) {
                r.x1 = std::min(r.x1, x), r.x2 = std::max(r.x2, x);
                r.y1 = std::min(r.y1, y), r.y2 = std::max(r.y2, y);
            }
    return r;
}

class RealProgram : public ::testing::Test {
protected:
    std::string display;
    pid_t xvfb = -1, game = -1;
    pid_t second = -1;  // a second program on the same display, where a test starts one
    pid_t facing = -1;  // with two programs: the one whose windows come to the front before each screenshot
    fs::path data, shots;

    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"})
            if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
                GTEST_SKIP() << tool << " is not installed";
        std::random_device rd;
        for (int n = 90 + static_cast<int>(rd() % 60), tries = 0; tries < 20; ++n, ++tries) {
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) ||
                fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
                continue;
            display = ":" + std::to_string(n);
            xvfb = fork();
            if (xvfb == 0) {
                execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1920x1080x24", "-nolisten",
                       "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            for (int i = 0; i < 50 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(100ms);
            if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) break;
            stop(xvfb);
        }
        if (xvfb <= 0) GTEST_SKIP() << "Xvfb could not start";
        setenv("DISPLAY", display.c_str(), 1);

        data = fs::temp_directory_path() / ("turfclash-e2e-" + std::to_string(getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        fs::copy_file(fs::path(TURFCLASH_SOURCE_DIR) / "resources/TURFCLASH Rules.txt",
                      data / "TURFCLASH Rules.txt");
        shots = data / "shots";
        fs::create_directories(shots);
        game = launch(data);
    }

    // The program in its own working folder (its settings, records and archive there).
    static pid_t launch(const fs::path& folder) {
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(folder.c_str()) != 0) _exit(126);
            unsetenv("QT_QPA_PLATFORM");
            execl(TURFCLASH_BIN, TURFCLASH_BIN, static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    }

    void TearDown() override {
        if (second > 0) stop(second);
        if (game > 0) stop(game);
        if (xvfb > 0) stop(xvfb);
        if (!data.empty() && !HasFailure()) fs::remove_all(data);
    }

    static void stop(pid_t& pid) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return;
            }
            std::this_thread::sleep_for(50ms);
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    // The program's windows raised over the other's, in their own stacking order, the topmost
    // given the keyboard (no window manager under bare Xvfb does it).
    void front(pid_t pid) {
        const std::string cmd = "w=; for w in $(xdotool search --onlyvisible --pid " + std::to_string(pid) +
                                " 2>/dev/null); do xdotool windowraise $w; done; [ -n \"$w\" ] && xdotool windowfocus $w";
        std::system(cmd.c_str());
    }
    // Whether the program shows a window with this caption (a regular expression).
    bool shows(pid_t pid, const std::string& caption) {
        const std::string cmd = "xdotool search --all --onlyvisible --pid " + std::to_string(pid) + " --name '" +
                                caption + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    QImage shot(const std::string& name) {
        if (facing > 0) front(facing);
        const fs::path file = shots / (name + ".png");
        const std::string cmd = "import -display " + display + " -window root '" + file.string() + "'";
        if (std::system(cmd.c_str()) != 0) return {};
        return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
    }

    void run(const std::string& args) {
        const std::string cmd = "xdotool " + args;
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    void click(int x, int y) {
        run("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
        std::this_thread::sleep_for(700ms);
    }
    void keys(const std::string& k) {
        run("key --delay 150 " + k);
        std::this_thread::sleep_for(700ms);
    }

    // In the Settings window whose corner is at (left, top): one square a turn, both limits.
    void oneSquareATurn(int left, int top) {
        click(left + 94, top + 220);  // Minimum
        run("key ctrl+a");
        keys("1");
        click(left + 244, top + 220);  // Maximum
        run("key ctrl+a");
        keys("1");
    }

    // The boxes of pixels of one colour within a band, left to right (runs of pixels at least
    // minWidth wide on some row form a box; boxes separated by a gap are different boxes).
    static std::vector<Rect> boxes(const QImage& img, int r, int g, int b, int yFrom, int yTo,
                                   int minWidth = 8) {
        std::vector<Rect> found;
        for (int y = yFrom; y < std::min(yTo, img.height()); ++y) {
            int run = 0;
            for (int x = 0; x <= img.width(); ++x) {
                const bool hit = x < img.width() && near(img.pixel(x, y), r, g, b);
                if (hit) {
                    ++run;
                    continue;
                }
                if (run >= minWidth) {
                    const int x1 = x - run, x2 = x - 1;
                    bool merged = false;
                    for (Rect& rc : found)
                        if (x1 <= rc.x2 + 4 && x2 >= rc.x1 - 4 && y <= rc.y2 + 2) {
                            rc.x1 = std::min(rc.x1, x1);
                            rc.x2 = std::max(rc.x2, x2);
                            rc.y2 = y;
                            merged = true;
                        }
                    if (!merged) found.push_back({x1, y, x2, y});
                }
                run = 0;
            }
        }
        std::sort(found.begin(), found.end(), [](const Rect& a, const Rect& b) { return a.x1 < b.x1; });
        return found;
    }

    // Waits until the screen shows what `ready` looks for; returns the last screenshot.
    template <class F>
    QImage waitFor(const std::string& name, F ready) {
        QImage img;
        for (int i = 0; i < 40 * TURFCLASH_E2E_SLOWER; ++i) {
            img = shot(name);
            if (!img.isNull() && ready(img)) return img;
            std::this_thread::sleep_for(250ms);
        }
        ADD_FAILURE() << "the screen never showed " << name << " (see " << (shots / name).string() << ".png)";
        return img;
    }

    std::string file(const std::string& name) {
        std::ifstream in(data / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(RealProgram, TitleSettingsRulesANewGameAndBackOut) {
    const int H = 1080;
    const int bandTop = static_cast<int>(0.85 * H);

    // The title window: the title art with its top-left corner at (605, 273).
    QImage art(QString::fromStdString(std::string(TURFCLASH_SOURCE_DIR) + "/resources/images/IW_IMAGE.bmp"));
    ASSERT_FALSE(art.isNull());
    art = art.convertToFormat(QImage::Format_RGB32);
    QImage title = waitFor("title", [&](const QImage& img) {
        return !boxes(img, 200, 0, 0, bandTop, H).empty();  // the red QUIT button
    });
    ASSERT_FALSE(title.isNull());
    for (auto [dx, dy] : {std::pair{0, 0}, {150, 120}, {300, 40}, {700, 10}, {60, 300}})
        EXPECT_EQ(title.pixel(605 + dx, 273 + dy), art.pixel(dx, dy)) << dx << "," << dy;

    auto grass = boxes(title, 130, 187, 116, bandTop, H);  // Settings, Play a New Game
    auto menu = boxes(title, 80, 255, 80, bandTop, H);     // RULES, Men
    auto quit = boxes(title, 200, 0, 0, bandTop, H);
    ASSERT_EQ(grass.size(), 2u);
    ASSERT_EQ(menu.size(), 2u);
    ASSERT_EQ(quit.size(), 1u);

    // Settings: switch the replay speed to Fast and close with OK (Enter); the file is saved.
    // The radio buttons are the small white circles; Fast is the rightmost of the speed row,
    // the topmost row of them (the match's games and the players' rows lie below).
    click(grass[0].cx(), grass[0].cy());
    QImage settings = waitFor("settings", [](const QImage& img) { return near(img.pixel(735, 315), 255, 200, 100); });
    {
        std::vector<Rect> circles;
        for (const Rect& r : boxes(settings, 255, 255, 255, 305, 775, 4))
            if (r.x2 - r.x1 >= 5 && r.x2 - r.x1 <= 20 && r.y2 - r.y1 >= 4 && r.y2 - r.y1 <= 20)
                circles.push_back(r);
        std::optional<Rect> fast;
        for (const Rect& a : circles) {
            int inRow = 0;
            for (const Rect& b : circles) inRow += std::abs(a.cy() - b.cy()) <= 3;
            // (the checked one's dot splits its circle, so its row may show only two)
            if (inRow < 2) continue;
            const bool higherRow = fast && a.cy() < fast->cy() - 3;
            const bool sameRow = fast && std::abs(a.cy() - fast->cy()) <= 3;
            if (!fast || higherRow || (sameRow && a.x1 > fast->x1)) fast = a;
        }
        ASSERT_TRUE(fast.has_value()) << "no row of radio buttons";
        click(fast->cx(), fast->cy());
    }
    keys("Return");
    for (int i = 0; i < 20 && file("settings.txt").empty(); ++i) std::this_thread::sleep_for(250ms);
    EXPECT_NE(file("settings.txt").find("Replay Speed    fast    \n"), std::string::npos)
        << file("settings.txt");

    // RULES: the rules window (light green), left with its RETURN button.
    waitFor("title-again", [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
    click(menu[0].cx(), menu[0].cy());
    // The window's top-left corner is at (960 - 362, 580 - 375); it is light green.
    QImage rules = waitFor("rules", [](const QImage& img) { return near(img.pixel(960 - 362 + 2, 580 - 375 + 5), 165, 220, 150); });
    // RETURN: the one button below the text box (white), on the light green background.
    {
        int below = 580 + 375 - 130;
        for (int y = below; y < 580 + 375 - 4; ++y)
            if (near(rules.pixel(960 - 362 + 20, y), 255, 255, 255, 3)) below = y + 1;
        Rect r;
        for (int y = below; y < 580 + 375 - 4; ++y)
            for (int x = 960 - 362 + 4; x < 960; ++x)
                if (!near(rules.pixel(x, y), 165, 220, 150, 30)) {
                    r.x1 = std::min(r.x1, x), r.x2 = std::max(r.x2, x);
                    r.y1 = std::min(r.y1, y), r.y2 = std::max(r.y2, y);
                }
        ASSERT_FALSE(r.empty());
        click(r.cx(), r.cy());
    }

    // A new game: the coin toss, then the field with the men and the lineup bar.
    waitFor("title-third", [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
    click(grass[1].cx(), grass[1].cy());
    QImage toss = waitFor("coin-toss", [&](const QImage& img) {
        return boxes(img, 200, 200, 200, 0, H - 150, 3).size() > 0;  // the light grey headline
    });
    // "Start the Scrimmage": the only thing in the strip below the region that is not black.
    {
        const Rect r = notBlackBelow(toss, H - 150);
        ASSERT_FALSE(r.empty());
        click(r.cx(), r.cy());
    }
    QImage field = waitFor("field", [&](const QImage& img) { return !boxes(img, 255, 30, 30, 984, H).empty(); });
    // The grass of square (3, 1), and men of both colours.
    EXPECT_TRUE(near(field.pixel(480, 56), 130, 187, 116)) << std::hex << field.pixel(480, 56);
    EXPECT_GE(boxes(field, 200, 0, 0, 24, 984, 10).size(), 5u);
    EXPECT_GE(boxes(field, 200, 200, 0, 24, 984, 10).size(), 5u);

    // EXIT, then "Exit Without Saving" (focus: the name field, SAVE, Exit Without Saving).
    auto exitButton = boxes(field, 255, 30, 30, 984, H);
    ASSERT_EQ(exitButton.size(), 1u);
    click(exitButton[0].cx(), exitButton[0].cy());
    waitFor("archive-dialog", [](const QImage& img) { return near(img.pixel(960, 540), 149, 216, 134); });
    keys("Tab Tab space");
    QImage back = waitFor("title-last", [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
    EXPECT_TRUE(fs::exists(data / "new game/game.txt"));

    auto quitAgain = boxes(back, 200, 0, 0, bandTop, H);
    ASSERT_EQ(quitAgain.size(), 1u);
    click(quitAgain[0].cx(), quitAgain[0].cy());
    int status = -1;
    for (int i = 0; i < 40; ++i) {
        if (waitpid(game, &status, WNOHANG) == game) {
            game = -1;
            break;
        }
        std::this_thread::sleep_for(250ms);
    }
    ASSERT_EQ(game, -1) << "QUIT did not end the program";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The keys: Enter reports the lineup ready, "5" calls a pass to zone 5, and Enter saves the
// game under the name typed into the archive dialog.
TEST_F(RealProgram, APlayCalledWithAKeyAndAGameSavedWithEnter) {
    const int H = 1080;
    const int bandTop = static_cast<int>(0.85 * H);
    QImage title = waitFor("title", [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
    auto grass = boxes(title, 130, 187, 116, bandTop, H);  // Settings, Play a New Game
    ASSERT_EQ(grass.size(), 2u);
    click(grass[1].cx(), grass[1].cy());
    QImage toss = waitFor("coin-toss", [&](const QImage& img) {
        return boxes(img, 200, 200, 200, 0, H - 150, 3).size() > 0;
    });
    {
        Rect r;
        for (int y = H - 150; y < H; ++y)
            for (int x = 0; x < 1920; x += 2)
                if (!near(toss.pixel(x, y), 0, 0, 0, 10)) {
                    r.x1 = std::min(r.x1, x), r.x2 = std::max(r.x2, x);
                    r.y1 = std::min(r.y1, y), r.y2 = std::max(r.y2, y);
                }
        ASSERT_FALSE(r.empty());
        click(r.cx(), r.cy());
    }
    waitFor("field", [&](const QImage& img) { return !boxes(img, 255, 30, 30, 984, H).empty(); });
    auto recordHas = [&](const std::string& text) {
        for (int i = 0; i < 40; ++i) {
            if (file("new game/game.txt").find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    };
    keys("Return");
    ASSERT_TRUE(recordHas("offReady    T\n")) << file("new game/game.txt");
    keys("5");
    ASSERT_TRUE(recordHas("passZone     5\n")) << file("new game/game.txt");
    EXPECT_NE(file("new game/game.txt").find("runPlay     F\npassPlay    T\nplayCalled  T\npassZone     5\n"),
              std::string::npos)
        << file("new game/game.txt");

    // EXIT (the defense's bar), then the archive dialog: a name and Enter.
    QImage field = shot("defense-bar");
    auto exitButton = boxes(field, 255, 30, 30, 984, H);
    ASSERT_EQ(exitButton.size(), 1u);
    click(exitButton[0].cx(), exitButton[0].cy());
    waitFor("archive-dialog", [](const QImage& img) { return near(img.pixel(960, 540), 149, 216, 134); });
    keys("ctrl+a");
    run("type --delay 100 keyed");
    keys("Return");
    for (int i = 0; i < 40 && !fs::exists(data / "archived games/keyed_game.txt"); ++i)
        std::this_thread::sleep_for(250ms);
    EXPECT_TRUE(fs::exists(data / "archived games/keyed_game.txt"));
    EXPECT_NE(file("archived games/keyed_game.txt").find("passZone     5\n"), std::string::npos);
    waitFor("title-again", [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
}

// Settings: both sides to the computer with no pause; a new game then plays itself from the
// toss to its end and the computer leaves it with "Return to Locker Room": nobody is asked
// anything, the game is not archived, and the title window comes back.
TEST_F(RealProgram, AComputerAgainstComputerGameChosenInSettingsPlaysToItsEnd) {
    const int H = 1080;
    const int bandTop = static_cast<int>(0.85 * H);
    QImage title = waitFor("title", [&](const QImage& img) {
        return !boxes(img, 200, 0, 0, bandTop, H).empty();  // the red QUIT button
    });
    auto grass = boxes(title, 130, 187, 116, bandTop, H);  // Settings, Play a New Game
    ASSERT_EQ(grass.size(), 2u);
    click(grass[0].cx(), grass[0].cy());
    waitFor("settings", [](const QImage& img) { return near(img.pixel(735, 315), 255, 200, 100); });
    // The window's top-left corner is at (725, 305); the players' rows lie below the toggles.
    const int left = 725, top = 305;
    click(left + 205, top + 394);  // "RED Computer"
    click(left + 269, top + 420);  // "YELLOW Computer"
    click(left + 367, top + 472);  // the pause field
    run("key ctrl+a");
    keys("0");
    keys("Return");
    for (int i = 0; i < 20 && file("settings.txt").find("Yellow Player") == std::string::npos; ++i)
        std::this_thread::sleep_for(250ms);
    const std::string settings = file("settings.txt");
    EXPECT_NE(settings.find("Red Player      Computer\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Yellow Player   Computer\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Move Pause        0.00\n"), std::string::npos) << settings;

    waitFor("title-again", [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
    click(grass[1].cx(), grass[1].cy());
    bool over = false;
    for (int i = 0; i < 240 && !over; ++i) {
        const std::string record = file("new game/game.txt");
        over = record.find("Score") != std::string::npos && record.find("exitPlay") != std::string::npos;
        if (!over) std::this_thread::sleep_for(500ms);
    }
    if (!over) shot("watching");
    ASSERT_TRUE(over) << "the game did not reach its end (see " << (shots / "watching").string() << ".png)";
    waitFor("title-last", [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
    const fs::path archive = data / "archived games";
    EXPECT_TRUE(!fs::exists(archive) || fs::is_empty(archive));
}

// The draws of the current game's log (the header's lines are not draws).
std::vector<double> drawsOf(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find('.') == std::string::npos) continue;
        try {
            out.push_back(std::stod(line));
        } catch (...) {
        }
    }
    return out;
}

// A person (RED, the mouse) against the computer (YELLOW): with one square a turn, the person
// calls a pass to the far corner of a zone nobody can reach, moves one man, throws, moves
// again, and the pass falls incomplete: one whole play, then the next lineup.
TEST_F(RealProgram, APersonPlaysAWholePlayAgainstTheComputer) {
    const int W = 1920, H = 1080;
    const int bandTop = static_cast<int>(0.85 * H);
    QImage title = waitFor("title", [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
    auto grass = boxes(title, 130, 187, 116, bandTop, H);
    ASSERT_EQ(grass.size(), 2u);
    click(grass[0].cx(), grass[0].cy());
    waitFor("settings", [](const QImage& img) { return near(img.pixel(735, 315), 255, 200, 100); });
    const int left = 725, top = 305;
    oneSquareATurn(left, top);
    click(left + 269, top + 420);  // "YELLOW Computer"
    click(left + 367, top + 472);  // the pause
    run("key ctrl+a");
    keys("0");
    keys("Return");
    for (int i = 0; i < 20 && file("settings.txt").find("Yellow Player") == std::string::npos; ++i)
        std::this_thread::sleep_for(250ms);
    const std::string settings = file("settings.txt");
    ASSERT_NE(settings.find("Minimum Squares    1\nMaximum Squares    1\n"), std::string::npos) << settings;
    ASSERT_NE(settings.find("Yellow Player   Computer\n"), std::string::npos) << settings;

    auto startScrimmage = [&](const QImage& toss) {
        Rect r;
        for (int y = H - 150; y < H; ++y)
            for (int x = 0; x < W; x += 2)
                if (!near(toss.pixel(x, y), 0, 0, 0, 10)) {
                    r.x1 = std::min(r.x1, x), r.x2 = std::max(r.x2, x);
                    r.y1 = std::min(r.y1, y), r.y2 = std::max(r.y2, y);
                }
        ASSERT_FALSE(r.empty());
        click(r.cx(), r.cy());
    };
    // New games until RED (the person) has the ball first.
    bool redBall = false, eastward = false;
    for (int attempt = 0; attempt < 8 && !redBall; ++attempt) {
        waitFor("title-" + std::to_string(attempt), [&](const QImage& img) { return !boxes(img, 200, 0, 0, bandTop, H).empty(); });
        click(grass[1].cx(), grass[1].cy());
        QImage toss = waitFor("toss-" + std::to_string(attempt), [&](const QImage& img) {
            return boxes(img, 200, 200, 200, 0, H - 150, 3).size() > 0;
        });
        const std::vector<double> d = drawsOf(file("new game/rNumbers.txt"));
        ASSERT_GE(d.size(), 2u);
        redBall = d[0] > 0.5;
        const bool redDefendsWest = d[1] > 0.5;
        eastward = redDefendsWest;  // RED has the ball: it attacks East when it defends West
        startScrimmage(toss);
        if (redBall) break;
        QImage field = waitFor("defense-" + std::to_string(attempt), [&](const QImage& img) { return !boxes(img, 255, 30, 30, 984, H).empty(); });
        auto exitButton = boxes(field, 255, 30, 30, 984, H);
        ASSERT_EQ(exitButton.size(), 1u);
        click(exitButton[0].cx(), exitButton[0].cy());
        waitFor("archive-" + std::to_string(attempt), [](const QImage& img) { return near(img.pixel(960, 540), 149, 216, 134); });
        keys("Tab Tab space");
    }
    ASSERT_TRUE(redBall) << "YELLOW had the ball in every game";

    // The lineup bar: "Then Click Here to CALL THE PLAY".
    QImage lineup = waitFor("lineup", [&](const QImage& img) { return !boxes(img, 143, 205, 128, 984, H).empty(); });
    auto ready = boxes(lineup, 143, 205, 128, 984, H);
    ASSERT_EQ(ready.size(), 1u);
    click(ready[0].cx(), ready[0].cy());
    // The call bar: Q F H T, the zones 1 to 12 and, against the computer, Hint are the light
    // plain buttons, in this order.
    QImage callBar = waitFor("call-bar", [&](const QImage& img) { return boxes(img, 249, 249, 249, 984, H, 10).size() >= 17; });
    auto plain = boxes(callBar, 249, 249, 249, 984, H, 10);
    // One button may show as two boxes (the pointer over it shades its face): one per column.
    plain.erase(std::unique(plain.begin(), plain.end(),
                            [](const Rect& a, const Rect& b) { return b.x1 <= a.x2; }),
                plain.end());
    std::string dims;
    for (const Rect& r : plain) dims += " " + std::to_string(r.x1) + "," + std::to_string(r.y1) + "-" + std::to_string(r.x2) + "," + std::to_string(r.y2);
    ASSERT_EQ(plain.size(), 17u) << dims;
    // A pass to the far corner of the zones beyond reach: nobody gets there in two turns of one
    // square each, so the pass falls incomplete.
    const int zone = eastward ? 10 : 1;
    const int targetCol = eastward ? 20 : 1, targetRow = 1;
    click(plain[3 + zone].cx(), plain[3 + zone].cy());
    auto centre = [](int col, int row) { return std::pair{320 + (col - 1) * 64 + 32, 24 + (row - 1) * 64 + 32}; };
    auto waitRecord = [&](const std::string& what, int count) {
        for (int i = 0; i < 60; ++i) {
            const std::string rec = file("new game/game.txt");
            int n = 0;
            for (std::size_t at = rec.find(what); at != std::string::npos; at = rec.find(what, at + 1)) ++n;
            if (n >= count) return;
            std::this_thread::sleep_for(250ms);
        }
        ADD_FAILURE() << "the game record never held " << count << " \"" << what << "\"";
    };
    waitRecord("defReady", 1);  // the computer lined up its defense
    // The fullback steps one row aside, and back later (one square a turn).
    const int scrimCol = eastward ? 5 : 16;
    const int fCol = eastward ? scrimCol - 3 : scrimCol + 3;
    auto [fx, fy] = centre(fCol, 8);
    auto [gx, gy] = centre(fCol, 9);
    run("mousemove " + std::to_string(fx) + " " + std::to_string(fy) + " click 3");
    std::this_thread::sleep_for(700ms);
    click(gx, gy);
    waitRecord("mFlag", 4);  // the computer's turn
    QImage qbSet = waitFor("qb-set", [&](const QImage& img) { return !boxes(img, 149, 216, 134, 984, H).empty(); });
    auto throwPass = boxes(qbSet, 149, 216, 134, 984, H);
    ASSERT_FALSE(throwPass.empty());
    click(throwPass[0].cx(), throwPass[0].cy());
    waitRecord("pass        T", 1);
    auto [tx, ty] = centre(targetCol, targetRow);
    click(tx, ty);
    waitRecord("mFlag", 5);
    run("mousemove " + std::to_string(gx) + " " + std::to_string(gy) + " click 3");
    std::this_thread::sleep_for(700ms);
    click(fx, fy);
    // The computer's turn, and the pass falls incomplete: the end-of-play bar.
    QImage over = waitFor("play-over", [&](const QImage& img) { return !boxes(img, 195, 195, 0, 984, H).empty(); });
    auto lineUp = boxes(over, 249, 249, 249, 984, H, 10);
    lineUp.erase(std::unique(lineUp.begin(), lineUp.end(),
                             [](const Rect& a, const Rect& b) { return b.x1 <= a.x2; }),
                 lineUp.end());
    ASSERT_EQ(lineUp.size(), 1u);  // "Line Up For Next Play"
    click(lineUp[0].cx(), lineUp[0].cy());
    waitRecord("End Play #", 1);
    const std::string record = file("new game/game.txt");
    EXPECT_NE(record.find("passZone    " + std::string(zone < 10 ? " " : "") + std::to_string(zone)), std::string::npos) << record;
    // The next play's lineup bar, then out.
    QImage next = waitFor("next-lineup", [&](const QImage& img) { return !boxes(img, 143, 205, 128, 984, H).empty(); });
    auto exitButton = boxes(next, 255, 30, 30, 984, H);
    ASSERT_EQ(exitButton.size(), 1u);
    click(exitButton[0].cx(), exitButton[0].cy());
    waitFor("archive-dialog", [](const QImage& img) { return near(img.pixel(960, 540), 149, 216, 134); });
    keys("Tab Tab space");
}


// A match of three games, chosen with the mouse in Settings, between a person (RED) and the
// computer (YELLOW). The person answers every question of the program himself: the keys the
// bars offer (Enter for the lineups, the toss, the ends of plays and the match's windows; "Q",
// a run by the quarterback, for every call) and, in each of RED's turns, the mouse: a right
// click on one of his men, then a left click on the farthest of the squares the field marks as
// that man's moves ("Show Moves"), until the turn is used up. The computer soon wins each game;
// the match ends after two or three, each archived, and the title window comes back.
TEST_F(RealProgram, APersonPlaysAThreeGameMatchAgainstTheComputer) {
    const int H = 1080;
    const int bandTop = static_cast<int>(0.85 * H);
    QImage art(QString::fromStdString(std::string(TURFCLASH_SOURCE_DIR) + "/resources/images/IW_IMAGE.bmp"));
    ASSERT_FALSE(art.isNull());
    art = art.convertToFormat(QImage::Format_RGB32);
    auto isTitle = [&](const QImage& img) {
        for (auto [dx, dy] : {std::pair{0, 0}, {150, 120}, {300, 40}, {700, 10}, {60, 300}})
            if (img.pixel(605 + dx, 273 + dy) != art.pixel(dx, dy)) return false;
        return true;
    };
    QImage title = waitFor("title", isTitle);
    auto grass = boxes(title, 130, 187, 116, bandTop, H);  // Settings, Play a New Game
    ASSERT_EQ(grass.size(), 2u);

    // Settings: a match of 3 games, YELLOW the computer, no pause between its moves.
    click(grass[0].cx(), grass[0].cy());
    waitFor("settings", [](const QImage& img) { return near(img.pixel(735, 315), 255, 200, 100); });
    const int left = 725, top = 305;
    click(left + 330, top + 308);  // "Match:" 3
    click(left + 269, top + 420);  // "YELLOW Computer"
    click(left + 367, top + 472);  // the pause
    run("key ctrl+a");
    keys("0");
    keys("Return");
    for (int i = 0; i < 20 && file("settings.txt").find("Match Games") == std::string::npos; ++i)
        std::this_thread::sleep_for(250ms);
    const std::string settings = file("settings.txt");
    ASSERT_NE(settings.find("Match Games        3\n"), std::string::npos) << settings;
    ASSERT_NE(settings.find("Red Player      Person\n"), std::string::npos) << settings;
    ASSERT_NE(settings.find("Yellow Player   Computer\n"), std::string::npos) << settings;
    ASSERT_NE(settings.find("Move Pause        0.00\n"), std::string::npos) << settings;

    // "Play a New Game" asks the match's name.
    waitFor("title-again", isTitle);
    click(grass[1].cx(), grass[1].cy());
    waitFor("new-match", [](const QImage& img) { return near(img.pixel(960, 630), 149, 216, 134); });
    run("type --delay 100 Desk");
    keys("Return");

    // The screen as quickly as it can be taken (a raw picture, no compression).
    const fs::path framePath = shots / "frame.ppm";
    auto frame = [&] {
        const std::string cmd = "import -display " + display + " -window root -depth 8 '" + framePath.string() + "'";
        if (std::system(cmd.c_str()) != 0) return QImage();
        return QImage(QString::fromStdString(framePath.string())).convertToFormat(QImage::Format_RGB32);
    };
    auto count = [](const QImage& img, int r, int g, int b, int x1, int x2, int y1, int y2, int step = 3) {
        int n = 0;
        for (int y = y1; y < std::min(y2, img.height()); y += step)
            for (int x = x1; x < std::min(x2, img.width()); x += step) n += near(img.pixel(x, y), r, g, b);
        return n;
    };
    auto centre = [](int col, int row) { return std::pair{320 + (col - 1) * 64 + 32, 24 + (row - 1) * 64 + 32}; };
    // RED's men: squares with RED's colour across their middle.
    auto redMen = [&](const QImage& img) {
        std::vector<std::pair<int, int>> men;
        for (int row = 1; row <= 15; ++row)
            for (int col = 1; col <= 20; ++col) {
                auto [x, y] = centre(col, row);
                int n = 0;
                for (int dx = -20; dx <= 20; dx += 2)
                    for (int dy : {-10, 0, 10}) n += near(img.pixel(x + dx, y + dy), 200, 0, 0, 3);
                if (n >= 12) men.push_back({col, row});
            }
        return men;
    };
    // The squares marked as the selected man's moves: a light dot in the middle of each.
    auto marked = [&](const QImage& img) {
        std::vector<std::pair<int, int>> squares;
        for (int row = 1; row <= 15; ++row)
            for (int col = 1; col <= 20; ++col) {
                auto [x, y] = centre(col, row);
                if (near(img.pixel(x, y), 215, 240, 205, 3)) squares.push_back({col, row});
            }
        return squares;
    };
    auto press = [&](const std::string& key) {
        run("key " + key);
        std::this_thread::sleep_for(300ms);
    };

    const auto start = std::chrono::steady_clock::now();
    const auto limit = (TURFCLASH_E2E_SLOWER > 1 ? 1500s : 240s);
    auto unknownSince = start;
    int redTurnClicks = 0, calls = 0;
    bool back = false;
    while (!back && std::chrono::steady_clock::now() - start < limit) {
        const QImage img = frame();
        if (img.isNull()) continue;
        if (isTitle(img)) {
            back = true;
            break;
        }
        const int barTop = 990, barBottom = 1070;
        const bool exitShown = count(img, 255, 30, 30, 1100, 1900, barTop, barBottom) > 0;
        const bool alert = count(img, 255, 255, 0, 660, 1260, 380, 700, 4) > 200;
        // A play's end ("Instant Replay", the result in green) or the game's.
        const bool prompt = count(img, 100, 255, 100, 0, 1920, barTop, barBottom, 1) > 20 ||
                            count(img, 195, 195, 0, 0, 1920, barTop, barBottom, 1) > 100;
        // The coin toss: its grey headline on black, no field behind it.
        const bool toss = !exitShown && count(img, 200, 200, 200, 0, 1920, 0, H - 150, 4) > 20 &&
                          count(img, 130, 187, 116, 320, 1600, 24, 984, 16) < 50;
        if (alert || (!exitShown && (prompt || toss))) {
            // A window or bar whose Enter is its only or default button: OK, "Start the
            // Scrimmage", "Line Up For Next Play", "Return to Locker Room".
            press("Return");
            unknownSince = std::chrono::steady_clock::now();
            continue;
        }
        if (exitShown && count(img, 143, 205, 128, 600, 1300, barTop, barBottom) > 30) {
            press("Return");  // the lineup is ready as it stands
            unknownSince = std::chrono::steady_clock::now();
            continue;
        }
        if (exitShown && count(img, 249, 249, 249, 600, 1550, barTop, barBottom) > 300) {
            press("q");  // the call bar: a run by the quarterback
            ++calls;
            unknownSince = std::chrono::steady_clock::now();
            continue;
        }
        if (exitShown && count(img, 200, 0, 0, 600, 1250, barTop, barBottom) > 30) {
            // RED's turn: the first man that has a move goes to the farthest marked square.
            bool moved = false;
            for (auto [col, row] : redMen(img)) {
                auto [x, y] = centre(col, row);
                run("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 3");
                std::this_thread::sleep_for(150ms);
                const QImage selected = frame();
                if (selected.isNull()) break;
                const auto squares = marked(selected);
                if (squares.empty()) continue;
                auto far = *std::max_element(squares.begin(), squares.end(), [&](auto a, auto b) {
                    return std::abs(a.first - col) + std::abs(a.second - row) <
                           std::abs(b.first - col) + std::abs(b.second - row);
                });
                auto [tx, ty] = centre(far.first, far.second);
                run("mousemove " + std::to_string(tx) + " " + std::to_string(ty) + " click 1");
                std::this_thread::sleep_for(200ms);
                ++redTurnClicks;
                moved = true;
                break;
            }
            if (moved) unknownSince = std::chrono::steady_clock::now();
        }
        // Otherwise the computer is at work, or the screen is changing.
        if (std::chrono::steady_clock::now() - unknownSince > 20s * TURFCLASH_E2E_SLOWER) {
            shot("stuck");
            FAIL() << "nothing to answer for " << 20 * TURFCLASH_E2E_SLOWER << " s (see " << (shots / "stuck").string() << ".png)";
        }
        std::this_thread::sleep_for(100ms);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!back) shot("unfinished");
    ASSERT_TRUE(back) << "the match did not end within " << seconds << " s (see " << (shots / "unfinished").string() << ".png)";
    EXPECT_GT(redTurnClicks, 0);
    EXPECT_GT(calls, 0);
    std::cout << "the match took " << seconds << " s: " << calls << " calls and " << redTurnClicks << " moves by the person\n";

    // The match's file: two or three games, each archived, and a winner with two of them.
    const std::string match = file("archived games/Desk match.txt");
    std::istringstream lines(match);
    int games = 0, red = 0, yellow = 0;
    std::string scoreLine;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Game ", 0) == 0) {
            ++games;
            const std::string name = "Desk \u2014 game " + std::to_string(games);
            EXPECT_NE(line.find(name), std::string::npos) << line;
            for (const char* suffix : {"_game.txt", "_rNumbers.txt", "_boxScore.txt"})
                EXPECT_TRUE(fs::exists(data / "archived games" / (name + suffix))) << name << suffix;
            red += line.find(" RED ") != std::string::npos;
            yellow += line.find(" YELLOW ") != std::string::npos;
            EXPECT_EQ(line.find("unfinished"), std::string::npos) << line;
        }
        if (line.rfind("Score", 0) == 0) scoreLine = line;
    }
    EXPECT_TRUE(games == 2 || games == 3) << match;
    EXPECT_EQ(std::max(red, yellow), 2) << match;
    EXPECT_EQ(red + yellow, games) << match;
    EXPECT_NE(scoreLine.find("RED " + std::to_string(red) + " YELLOW " + std::to_string(yellow)), std::string::npos) << match;
    EXPECT_FALSE(fs::exists(data / "archived games" / "Desk \u2014 game 4_game.txt"));
}

// Two people, each at his own program: the host (RED) and the guest (YELLOW), both real programs
// on one display, each brought to the front when its person acts. The host hosts on a free port
// and copies the join code with "Copy Code"; the guest types the address and the port and pastes
// the code with ctrl+v from the desktop's clipboard. With one square a turn, the offense calls a
// pass to the far corner of a zone nobody reaches in two turns: its fullback steps aside, the
// defense moves a man, the pass is thrown, the fullback steps back, the defense moves again, and
// the pass falls incomplete. The guest's field shows the host's moves; then the host leaves.
TEST_F(RealProgram, TwoProgramsPlayOnePlayOverTheNetwork) {
    const int H = 1080;
    const int bandTop = static_cast<int>(0.85 * H);
    const pid_t host = game;
    QImage art(QString::fromStdString(std::string(TURFCLASH_SOURCE_DIR) + "/resources/images/IW_IMAGE.bmp"));
    ASSERT_FALSE(art.isNull());
    art = art.convertToFormat(QImage::Format_RGB32);
    auto isTitle = [&](const QImage& img) {
        for (auto [dx, dy] : {std::pair{0, 0}, {150, 120}, {300, 40}, {700, 10}, {60, 300}})
            if (img.pixel(605 + dx, 273 + dy) != art.pixel(dx, dy)) return false;
        return true;
    };
    auto waitWindow = [&](pid_t pid, const std::string& caption) {
        for (int i = 0; i < 40 * TURFCLASH_E2E_SLOWER; ++i) {
            if (shows(pid, caption)) return true;
            std::this_thread::sleep_for(250ms);
        }
        return false;
    };

    // The host's Settings rule the game: one square a turn.
    facing = host;
    QImage title = waitFor("host-title", isTitle);
    auto grass = boxes(title, 130, 187, 116, bandTop, H);  // Settings, Play a New Game
    ASSERT_EQ(grass.size(), 2u);
    click(grass[0].cx(), grass[0].cy());
    waitFor("settings", [](const QImage& img) { return near(img.pixel(735, 315), 255, 200, 100); });
    const int left = 725, top = 305;
    oneSquareATurn(left, top);
    keys("Return");
    for (int i = 0; i < 20 && file("settings.txt").find("Maximum Squares") == std::string::npos; ++i)
        std::this_thread::sleep_for(250ms);
    ASSERT_NE(file("settings.txt").find("Minimum Squares    1\nMaximum Squares    1\n"), std::string::npos)
        << file("settings.txt");

    // Host: "Network Game" (the right one of the two yellow buttons), then Host.
    title = waitFor("host-title-again", isTitle);
    auto yellowButtons = boxes(title, 195, 195, 0, bandTop, H);  // Archived Games, Network Game
    ASSERT_EQ(yellowButtons.size(), 2u);
    click(yellowButtons[1].cx(), yellowButtons[1].cy());
    bool chooser = false;
    for (int i = 0; i < 40 * TURFCLASH_E2E_SLOWER && !chooser; ++i) {
        if (shows(host, "^ No Network Game$")) {
            shot("no-network-game");
            keys("Return");
            GTEST_SKIP() << "this build has no TLS with pre-shared keys (\" No Network Game\")";
        }
        chooser = shows(host, "^ Network Game$");
        if (!chooser) std::this_thread::sleep_for(250ms);
    }
    ASSERT_TRUE(chooser) << "no \" Network Game\" window";
    shot("network-game");
    keys("space");  // Host: the first button holds the focus
    ASSERT_TRUE(waitWindow(host, "^ Host a Network Game$"));
    // The port field follows the side's radio buttons; Copy Code follows the port.
    const std::string port = std::to_string(20000 + getpid() % 20000);
    keys("Tab");
    run("key ctrl+a");
    run("type --delay 80 " + port);
    keys("Tab space");  // Copy Code
    shot("host-window");
    keys("Tab space");  // Start Hosting
    // "Waiting for the guest to join", its red Cancel, no field yet.
    waitFor("host-waiting", [&](const QImage& img) {
        return !boxes(img, 255, 30, 30, 984, H).empty() && near(img.pixel(480, 56), 0, 0, 0);
    });

    // The guest: a second program with its own folder.
    const fs::path guestData = data / "guest";
    fs::create_directories(guestData);
    fs::copy_file(fs::path(TURFCLASH_SOURCE_DIR) / "resources/TURFCLASH Rules.txt",
                  guestData / "TURFCLASH Rules.txt");
    const pid_t guest = second = launch(guestData);
    for (int i = 0; i < 80 * TURFCLASH_E2E_SLOWER && !shows(guest, "."); ++i) std::this_thread::sleep_for(250ms);
    facing = guest;
    title = waitFor("guest-title", isTitle);
    yellowButtons = boxes(title, 195, 195, 0, bandTop, H);
    ASSERT_EQ(yellowButtons.size(), 2u);
    click(yellowButtons[1].cx(), yellowButtons[1].cy());
    ASSERT_TRUE(waitWindow(guest, "^ Network Game$"));
    keys("Tab space");  // Join
    ASSERT_TRUE(waitWindow(guest, "^ Join a Network Game$"));
    run("type --delay 80 127.0.0.1");
    keys("Tab");
    run("key ctrl+a");
    run("type --delay 80 " + port);
    keys("Tab");
    keys("ctrl+v");  // the code the host's program put on the clipboard
    shot("join-window");
    keys("Return");
    // "RED plays at the other computer": the prompt in green, "Leave the Game" in red (and at the
    // guest Settings, light green).
    auto waitingBar = [&](const QImage& img) {
        return boxes(img, 80, 255, 80, 984, H).size() <= 1 && !boxes(img, 255, 30, 30, 984, H).empty() &&
               !boxes(img, 100, 255, 100, 984, H, 2).empty();
    };
    QImage joined = waitFor("guest-joined", waitingBar);
    ASSERT_FALSE(shows(guest, "^ (Join|Cannot Join)$")) << "the guest did not join (see join-window.png)";
    ASSERT_TRUE(waitingBar(joined));

    // The host's coin toss: who has the ball, and which way it goes.
    facing = host;
    QImage toss = waitFor("toss", [&](const QImage& img) {
        return boxes(img, 200, 200, 200, 0, H - 150, 3).size() > 0 && near(img.pixel(480, 56), 0, 0, 0);
    });
    const std::vector<double> d = drawsOf(file("new game/rNumbers.txt"));
    ASSERT_GE(d.size(), 2u);
    const bool redBall = d[0] > 0.5, redDefendsWest = d[1] > 0.5;
    const bool eastward = redBall ? redDefendsWest : !redDefendsWest;
    {
        const Rect r = notBlackBelow(toss, H - 150);
        ASSERT_FALSE(r.empty());
        click(r.cx(), r.cy());  // "Start the Scrimmage"
    }
    const pid_t offense = redBall ? host : guest, defense = redBall ? guest : host;
    const std::string offName = redBall ? "host" : "guest", defName = redBall ? "guest" : "host";
    struct Colour {
        int r, g, b;
    };
    const Colour red{200, 0, 0}, yellow{200, 200, 0};
    const Colour offColour = redBall ? red : yellow, defColour = redBall ? yellow : red;

    auto centre = [](int col, int row) { return std::pair{320 + (col - 1) * 64 + 32, 24 + (row - 1) * 64 + 32}; };
    using Square = std::pair<int, int>;
    auto menOf = [&](const QImage& img, Colour c) {
        std::vector<Square> men;
        for (int row = 1; row <= 15; ++row)
            for (int col = 1; col <= 20; ++col) {
                auto [x, y] = centre(col, row);
                int n = 0;
                for (int dx = -20; dx <= 20; dx += 2)
                    for (int dy : {-10, 0, 10}) n += near(img.pixel(x + dx, y + dy), c.r, c.g, c.b, 3);
                if (n >= 12) men.push_back({col, row});
            }
        return men;
    };
    auto has = [](const std::vector<Square>& v, Square s) { return std::find(v.begin(), v.end(), s) != v.end(); };
    auto marked = [&](const QImage& img) {
        std::vector<Square> squares;
        for (int row = 1; row <= 15; ++row)
            for (int col = 1; col <= 20; ++col) {
                auto [x, y] = centre(col, row);
                if (near(img.pixel(x, y), 215, 240, 205, 3)) squares.push_back({col, row});
            }
        return squares;
    };
    auto plainButtons = [&](const QImage& img) {
        auto plain = boxes(img, 249, 249, 249, 984, H, 10);
        // One button may show as two boxes (the pointer over it shades its face): one per column.
        plain.erase(std::unique(plain.begin(), plain.end(), [](const Rect& a, const Rect& b) { return b.x1 <= a.x2; }),
                    plain.end());
        return plain;
    };
    // A bar of the program's own person: RULES and Men, light green.
    auto ownBar = [&](const QImage& img) { return boxes(img, 80, 255, 80, 984, H).size() >= 2; };
    auto lineupBar = [&](const QImage& img) { return ownBar(img) && !boxes(img, 143, 205, 128, 984, H).empty(); };
    auto turnBar = [&](const QImage& img) {
        return ownBar(img) && boxes(img, 143, 205, 128, 984, H).empty() && plainButtons(img).size() < 16 &&
               boxes(img, 195, 195, 0, 984, H).empty();
    };
    auto rightClick = [&](Square s) {
        auto [x, y] = centre(s.first, s.second);
        run("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 3");
        std::this_thread::sleep_for(300ms);
    };
    // One man of the side from one square to another, the square one the field marks.
    auto move = [&](const std::string& name, Square from, Square to) {
        rightClick(from);
        QImage marks = waitFor(name + "-marks", [&](const QImage& img) { return has(marked(img), to); });
        ASSERT_TRUE(has(marked(marks), to)) << name;
        click(centre(to.first, to.second).first, centre(to.first, to.second).second);
    };
    // The host's man's move on the guest's screen: there where he went, gone where he stood.
    auto guestSees = [&](const std::string& name, Square from, Square to) {
        facing = guest;
        QImage seen = waitFor("guest-sees-" + name, [&](const QImage& img) {
            const auto men = menOf(img, red);
            return has(men, to) && !has(men, from);
        });
        EXPECT_TRUE(has(menOf(seen, red), to)) << name;
        EXPECT_FALSE(has(menOf(seen, red), from)) << name;
    };
    // The defense's turn: the first of its men with a marked square goes there.
    auto defend = [&](const std::string& name) {
        facing = defense;
        QImage bar = waitFor(defName + "-" + name, turnBar);
        ASSERT_TRUE(turnBar(bar)) << name;
        for (Square man : menOf(bar, defColour)) {
            rightClick(man);
            // The marks come once the host has answered (at the guest, a view later): the
            // squares next to this man, or none when he has no move.
            std::vector<Square> squares;
            for (int i = 0; i < 12 * TURFCLASH_E2E_SLOWER && squares.empty(); ++i) {
                for (Square s : marked(shot(defName + "-" + name + "-marks")))
                    if (std::abs(s.first - man.first) + std::abs(s.second - man.second) == 1) squares.push_back(s);
                if (squares.empty()) std::this_thread::sleep_for(250ms);
            }
            if (squares.empty()) continue;
            const Square to = squares.front();
            click(centre(to.first, to.second).first, centre(to.first, to.second).second);
            if (defense == host) guestSees(name, man, to);
            return;
        }
        FAIL() << "no man of the defense could move (" << name << ")";
    };

    // The offense lines up and calls the pass; the defense lines up.
    facing = offense;
    QImage lineup = waitFor(offName + "-lineup", lineupBar);
    auto ready = boxes(lineup, 143, 205, 128, 984, H);
    ASSERT_EQ(ready.size(), 1u);
    click(ready[0].cx(), ready[0].cy());
    QImage callBar = waitFor(offName + "-call", [&](const QImage& img) { return plainButtons(img).size() >= 16; });
    auto plain = plainButtons(callBar);
    ASSERT_GE(plain.size(), 16u);  // Q F H T, the zones 1 to 12
    const int zone = eastward ? 10 : 1;
    const Square target{eastward ? 20 : 1, 1};
    click(plain[3 + zone].cx(), plain[3 + zone].cy());
    facing = defense;
    lineup = waitFor(defName + "-lineup", lineupBar);
    ready = boxes(lineup, 143, 205, 128, 984, H);
    ASSERT_EQ(ready.size(), 1u);
    click(ready[0].cx(), ready[0].cy());

    // The offense's first turn: the fullback one row aside.
    const int scrimCol = eastward ? 5 : 16;
    const int fCol = eastward ? scrimCol - 3 : scrimCol + 3;
    const Square f{fCol, 8}, aside{fCol, 9};
    facing = offense;
    QImage turn = waitFor(offName + "-turn-1", turnBar);
    ASSERT_TRUE(has(menOf(turn, offColour), f)) << "no fullback at " << fCol << ",8";
    move(offName + "-fullback-aside", f, aside);
    if (offense == host) guestSees("fullback-aside", f, aside);
    defend("turn-1");

    // The offense's second turn: the pass to the far corner, and the fullback back.
    facing = offense;
    QImage qbSet = waitFor(offName + "-throw", [&](const QImage& img) { return ownBar(img) && !boxes(img, 149, 216, 134, 984, H).empty(); });
    auto throwPass = boxes(qbSet, 149, 216, 134, 984, H);
    ASSERT_FALSE(throwPass.empty());
    click(throwPass[0].cx(), throwPass[0].cy());
    click(centre(target.first, target.second).first, centre(target.first, target.second).second);
    move(offName + "-fullback-back", aside, f);
    if (offense == host) guestSees("fullback-back", aside, f);
    defend("turn-2");

    // The pass falls incomplete: the play's end at the host ("Line Up For Next Play"), then the
    // next play's lineup at both.
    facing = host;
    QImage over = waitFor("host-play-over", [&](const QImage& img) { return !boxes(img, 195, 195, 0, 984, H).empty(); });
    auto lineUp = plainButtons(over);
    ASSERT_EQ(lineUp.size(), 1u);
    click(lineUp[0].cx(), lineUp[0].cy());
    for (int i = 0; i < 40 && file("new game/game.txt").find("End Play #") == std::string::npos; ++i)
        std::this_thread::sleep_for(250ms);
    const std::string record = file("new game/game.txt");
    EXPECT_NE(record.find("End Play #"), std::string::npos) << record;
    EXPECT_NE(record.find("passZone    " + std::string(zone < 10 ? " " : "") + std::to_string(zone)), std::string::npos) << record;
    facing = offense;
    QImage next = waitFor(offName + "-next-lineup", lineupBar);
    EXPECT_TRUE(lineupBar(next));
    facing = defense;
    QImage waiting = waitFor(defName + "-next-lineup", [&](const QImage& img) {
        return waitingBar(img) && near(img.pixel(480, 56), 130, 187, 116);
    });
    EXPECT_TRUE(waitingBar(waiting));
    EXPECT_GE(menOf(waiting, red).size(), 5u);
    EXPECT_GE(menOf(waiting, yellow).size(), 5u);

    // The host leaves: its bar's red button (EXIT, or "Leave the Game"), the question, then the
    // archive question left without saving.
    facing = host;
    QImage bar = shot("host-leaves");
    auto exitButton = boxes(bar, 255, 30, 30, 984, H);
    ASSERT_EQ(exitButton.size(), 1u);
    click(exitButton[0].cx(), exitButton[0].cy());
    bool archive = false, asked = false;
    for (int i = 0; i < 40 * TURFCLASH_E2E_SLOWER && !archive; ++i) {
        if (shows(host, "^ Leave the Game$")) {
            asked = true;
            shot("host-leave-question");
            keys("space");  // "Leave the Game", the first button
        } else if (!asked && i % 12 == 11) {
            // A waiting bar is drawn anew every few tenths of a second; a click whose press
            // and release fell on two drawings of it is lost, and the person clicks again.
            click(exitButton[0].cx(), exitButton[0].cy());
        }
        archive = shows(host, "^ Archive Game \\?$");
        if (!archive) std::this_thread::sleep_for(250ms);
    }
    ASSERT_TRUE(archive) << "no \" Archive Game ?\" at the host";
    waitFor("host-archive", [](const QImage& img) { return near(img.pixel(960, 540), 149, 216, 134); });
    keys("Tab Tab space");
    waitFor("host-title-last", isTitle);
    EXPECT_NE(file("new game/game.txt").find("End Play #"), std::string::npos);

    // The guest is told the game is over at once, also while its own act is awaited (its
    // offense's next lineup): its bar listens to the host between short waits. It is then
    // back at its title window.
    facing = guest;
    ASSERT_TRUE(waitWindow(guest, "^ Network Game Over$")) << "the guest was not told the game ended";
    // The message window, yellow, in the middle of the guest's screen.
    waitFor("guest-game-over", [](const QImage& img) { return !boxes(img, 255, 255, 0, 380, 700, 100).empty(); });
    keys("Return");
    // Its own title window (the host's is the same picture: the caption tells them apart).
    bool titleBack = false;
    for (int i = 0; i < 40 * TURFCLASH_E2E_SLOWER && !titleBack; ++i) {
        if (shows(guest, "^ Archive Game \\?$")) keys("Tab Tab space");
        titleBack = shows(guest, "^ by Quillmark$") && isTitle(shot("guest-title-last"));
        if (!titleBack) std::this_thread::sleep_for(250ms);
    }
    EXPECT_TRUE(titleBack) << "the guest's title window did not come back";
}

}  // namespace
