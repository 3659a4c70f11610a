// The drive chart as the Qt program paints it: the fixture game "run and fumble" (a RED drive
// from its 20 to the fumble at its 40, then YELLOW from the RED 38 until the game is left),
// told by an unseen replay, painted into a QImage and written as a PNG through the platform.
// Bars must stand where the possessions were, in the colour of the side with the ball. Also
// the archive options of the real program, run without any display.
#define QT_NO_KEYWORDS  // the headless platform behind freshGame has a method named emit

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/boxscore_window.h"
#include "display/drive_chart.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_platform.h"
#include "program/playbyplay.h"
#include "state/global.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

namespace fs = std::filesystem;

const fs::path FIXTURE_ARCHIVE =
    fs::path(TURFCLASH_SOURCE_DIR) / "tests" / "fixtures" / "archive" / "archived games";

// A working directory holding the fixture archive.
struct FixtureArchive {
    TempDir dir;
    FixtureArchive() {
        fs::create_directories(dir.path() / "new game");
        fs::copy(FIXTURE_ARCHIVE, dir.path() / "archived games", fs::copy_options::recursive);
    }
};

QColor rgb(Rgb c) { return QColor(c.r, c.g, c.b); }

std::string colourText(QColor c) {
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," +
           std::to_string(c.blue());
}

TEST(DriveChartPixels, BarsStandWhereThePossessionsWere) {
    FixtureArchive archive;
    freshGame();
    const GameStory story = tellGame("run and fumble");
    ASSERT_TRUE(story.outcome.ok) << story.outcome.problem;
    ASSERT_EQ(story.drives.size(), 2u);

    const int W = DRIVE_CHART_WIDTH, H = DRIVE_CHART_HEIGHT;
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    qt::ImageCanvas canvas(&image);
    drawDriveChart(canvas, W, H, story.drives, story.redDefendsWest);

    const DriveChartLayout l = driveChartLayout(W, H, story.drives.size());
    const Global& g = GLOBAL;
    const int mid0 = l.barTop(0) + l.barHeight / 2;
    const int mid1 = l.barTop(1) + l.barHeight / 2;
    struct Probe {
        const char* what;
        int x, y;
        Rgb colour;
    };
    const Probe probes[] = {
        {"RED drive, at its 22", l.xOf(22), mid0, g.colourRed},
        {"RED drive, at its 38", l.xOf(38), mid0, g.colourRed},
        {"RED drive row, past the fumble", l.xOf(75), mid0, g.colourGrass},
        {"RED drive row, behind its start", l.xOf(13), mid0, g.colourGrass},
        {"YELLOW drive, at the RED 38", l.xOf(38) + 1, mid1, g.colourYellow},
        {"YELLOW drive row, away from it", l.xOf(75), mid1, g.colourGrass},
        {"below the last bar", l.xOf(75), l.barTop(2) + 4, g.colourGrass},
        {"the West end zone, RED's", l.xOf(-5), l.barTop(3), g.colourRedPale},
        {"the East end zone, YELLOW's", l.xOf(105), l.barTop(3), g.colourYellowPale},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(colourText(image.pixelColor(p.x, p.y)), colourText(rgb(p.colour))) << p.what;

    // The same picture through the platform's "Save Picture": a PNG file, pixel for pixel.
    qt::QtPlatform platform;
    const std::string path = (archive.dir.path() / "chart.png").string();
    ASSERT_TRUE(platform.savePicture(path, W, H, [&](Canvas& c) {
        drawDriveChart(c, W, H, story.drives, story.redDefendsWest);
    }));
    QImage saved(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), image);
    if (const char* keep = std::getenv("TURFCLASH_KEEP_CHART"))
        image.save(QString::fromStdString(keep), "PNG");
    // A folder that does not exist cannot take the picture: false, nothing thrown.
    EXPECT_FALSE(platform.savePicture((archive.dir.path() / "no such folder" / "x.png").string(), W,
                                      H, [](Canvas&) {}));
}

// The saved picture: the chart at twice the window's scale, bars where the window's are,
// doubled, under the game's title and above the legend.
TEST(DriveChartPixels, ThePictureIsTheChartAtTwiceTheScaleWithItsTitleAndLegend) {
    FixtureArchive archive;
    freshGame();
    const GameStory story = tellGame("run and fumble");
    ASSERT_TRUE(story.outcome.ok) << story.outcome.problem;
    const int W = drivePictureWidth(DRIVE_CHART_WIDTH), H = drivePictureHeight(DRIVE_CHART_HEIGHT);
    DriveChartTitle title;
    title.name = "run and fumble";
    title.date = "17 December 2026";
    title.facts = {"Incomplete Game, Number of Plays = 2", "Red Team Starts on Offense"};
    qt::QtPlatform platform;
    const std::string path = (archive.dir.path() / "picture.png").string();
    ASSERT_TRUE(platform.savePicture(path, W, H, [&](Canvas& c) {
        drawDriveChartPicture(c, DRIVE_CHART_WIDTH, DRIVE_CHART_HEIGHT, title, story.drives,
                              story.redDefendsWest);
    }));
    QImage saved(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.width(), 2 * DRIVE_CHART_WIDTH + 2 * DRIVE_PICTURE_MARGIN);
    EXPECT_EQ(saved.height(), H);
    if (const char* keep = std::getenv("TURFCLASH_KEEP_CHART"))
        saved.save(QString::fromStdString(std::string(keep) + ".picture.png"), "PNG");

    const DriveChartPlace place = drivePictureChartPlace();
    const DriveChartLayout small = driveChartLayout(DRIVE_CHART_WIDTH, DRIVE_CHART_HEIGHT, 2);
    const DriveChartLayout l =
        driveChartLayout(2 * DRIVE_CHART_WIDTH, 2 * DRIVE_CHART_HEIGHT, 2, place);
    EXPECT_EQ(l.barHeight, 2 * small.barHeight);
    EXPECT_NEAR(l.xOf(100) - l.xOf(0), 2 * (small.xOf(100) - small.xOf(0)), 1);
    const Global& g = GLOBAL;
    const int mid0 = l.barTop(0) + l.barHeight / 2, mid1 = l.barTop(1) + l.barHeight / 2;
    EXPECT_EQ(colourText(saved.pixelColor(l.xOf(30), mid0)), colourText(rgb(g.colourRed)));
    EXPECT_EQ(colourText(saved.pixelColor(l.xOf(75), mid0)), colourText(rgb(g.colourGrass)));
    EXPECT_EQ(colourText(saved.pixelColor(l.xOf(38) + 2, mid1)), colourText(rgb(g.colourYellow)));
    // Text above the chart (the title) and below it (the legend), none of it on the field.
    auto inkIn = [&](int y1, int y2) {
        int ink = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = 0; x < saved.width(); ++x)
                if (saved.pixelColor(x, y).lightness() < 100) ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(0, place.y), 500);
    EXPECT_GT(inkIn(place.y + 2 * DRIVE_CHART_HEIGHT, H), 500);
}

// ---- the real program without a display
// ----------------------------------------------------------

struct Ran {
    int status = -1;
    std::string out;
};

// Runs the program with the arguments in the fixture archive's directory, with no display
// and no Qt platform named in its environment.
Ran runProgram(const fs::path& dir, const std::string& args) {
    const std::string cmd = "cd '" + dir.string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                            TURFCLASH_PROGRAM + "' " + args + " 2>&1";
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

TEST(ProgramCommandLine, WorksWithoutADisplay) {
    FixtureArchive archive;
    const fs::path dir = archive.dir.path();
    Ran r = runProgram(dir, "--list");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "pass and interception\nrun and fumble\nscramble and sack\ntouchdown run\n");

    r = runProgram(dir, "--check --all");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              "pass and interception: ok\nrun and fumble: ok\nscramble and sack: ok\ntouchdown "
              "run: ok\n");

    r = runProgram(dir, "--play-by-play 'scramble and sack'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out,
              readFile(fs::path(TURFCLASH_SOURCE_DIR) / "tests/fixtures/stories/scramble.txt"));

    r = runProgram(dir, "--box-score 'touchdown run'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind(" Red Team Wins with touchdown\n Number of Plays = 1\n", 0), 0u) << r.out;

    r = runProgram(dir, "--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--check --all"), std::string::npos) << r.out;

    // A damaged game: the draw log ends in the middle of the first play.
    const fs::path log = dir / "archived games" / "run and fumble_rNumbers.txt";
    std::string draws = readFile(log);
    draws.resize(draws.find(" 0.990000000000\n") + 1);
    writeFile(log, draws);
    r = runProgram(dir, "--check --all");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("pass and interception: ok\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("run and fumble: play 1: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("touchdown run: ok\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tc::test

#include <QDialog>
#include <QPushButton>

#include "display/metrics.h"
#include "program/archive_manager.h"
#include "qt_test_util.h"
#include "records/game_files.h"

namespace tc::test {
namespace {

// The Box Score window in the Qt program: the drive chart under the lines shows the RED bar,
// and both buttons lie inside the window; the archive window's six buttons fit its width.
TEST(DriveChartPixels, TheBoxScoreWindowShowsTheChartAndTheArchiveWindowItsButtons) {
    FixtureArchive archive;
    freshGame();
    qt::QtPlatform platform;
    setPlatform(&platform);
    int redPixels = 0;
    int chartLeft = -1, chartRight = -1;  // the chart's margins in the window
    std::vector<std::string> outside;
    auto checkButtons = [&outside](QDialog* dlg) {
        for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
            const QRect r(b->mapTo(dlg, QPoint(0, 0)), b->size());
            if (!dlg->rect().contains(r)) outside.push_back(b->text().toStdString());
        }
    };
    platform.onWindowShown = [&](QWidget* w) {
        auto* dlg = qobject_cast<QDialog*>(w);
        if (!dlg) return;
        checkButtons(dlg);
        if (dlg->windowTitle().contains(QStringLiteral("Box Score"))) {
            const QImage shot = dlg->grab().toImage();
            if (const char* keep = std::getenv("TURFCLASH_KEEP_CHART"))
                shot.save(QString::fromStdString(std::string(keep) + ".window.png"), "PNG");
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if (shot.pixelColor(x, y) == rgb(GLOBAL.colourRed)) ++redPixels;
            // The field of the chart (grass or end zone, from the back of one end zone to the
            // back of the other), measured along the row below the last bar.
            if (auto* region = dlg->findChild<QWidget*>(QStringLiteral("graphics"))) {
                const QImage whole = dlg->grab().toImage();
                const QRect r(region->mapTo(dlg, QPoint(0, 0)), region->size());
                const QWidget* body = dlg->findChild<QWidget*>(QStringLiteral("body"));
                const QRect inside = body ? QRect(body->mapTo(dlg, QPoint(0, 0)), body->size())
                                          : dlg->rect();
                const int y = r.bottom() - 2;
                const QColor grey(240, 240, 240);
                int first = -1, last = -1;
                for (int x = inside.left(); x <= inside.right(); ++x)
                    if (whole.pixelColor(x, y) != grey && whole.pixelColor(x, y) != whole.pixelColor(inside.left(), y)) {
                        if (first < 0) first = x;
                        last = x;
                    }
                chartLeft = first - inside.left();
                chartRight = inside.right() - last;
            }
        }
        if (QPushButton* exit = dlg->windowTitle().contains(QStringLiteral("Archive List"))
                                    ? qt::test::findButton(dlg, QStringLiteral("Exit"))
                                    : nullptr)
            qt::test::click(exit);
        else
            dlg->close();
    };
    showBoxScoreWindow("run and fumble", possessionsOf(tellGame("run and fumble")));
    // The RED drive's bar, 20 yards long, at least 8 pixels high.
    const DriveChartLayout l = driveChartLayout(DRIVE_CHART_WIDTH, DRIVE_CHART_HEIGHT, 2);
    EXPECT_GE(redPixels, (l.xOf(40) - l.xOf(20) - 2) * (l.barHeight - 2));
    EXPECT_TRUE(outside.empty()) << outside.front();
    // The chart stands in the middle of the window.
    EXPECT_GT(chartLeft, 0);
    EXPECT_NEAR(chartLeft, chartRight, 1) << "left " << chartLeft << ", right " << chartRight;

    outside.clear();
    archiveSelection() = 0;
    GLOBAL.replayMode = true;
    EXPECT_FALSE(GETGAME());  // closed at once: back to the title window
    EXPECT_TRUE(outside.empty()) << outside.front();
    setPlatform(nullptr);
}

}  // namespace
}  // namespace tc::test
