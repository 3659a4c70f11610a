// The field as the Qt program paints it: the drawing pass rendered offscreen into a QImage for
// two screens and four lines of scrimmage, and the colour at points worked out here from the
// metrics, the way the field view places its markings. Every picture is saved as a PNG; the
// pictures of a failed test are kept and their path printed.
#define QT_NO_KEYWORDS  // the headless platform behind freshGame has a method named emit

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "display/field_draw.h"
#include "platform/qt/qt_canvas.h"
#include "state/global.h"
#include "state/lineup.h"
#include "support/test_support.h"

namespace tc::test {
namespace {

namespace fs = std::filesystem;
using qt::toQColor;

int INT(double v) { return static_cast<int>(v); }

// ---- where the pictures go ----------------------------------------------------------------

const fs::path& pictureDir() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "turfclash-pixels-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return fs::temp_directory_path();
        return fs::path(pattern);
    }();
    return dir;
}

std::string safeFileName(std::string s) {
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s;
}

// ---- the cases ----------------------------------------------------------------------------

struct Screen {
    int w, h;
};
struct View {
    int scrimLine;
    bool east;          // the offense attacks the East goal
    bool redOnOffense;  // both sides take a turn with the ball across the cases
    // What the view holds for this line of scrimmage.
    int endZoneColumns;
    int goalLines;
    bool firstDownShown;  // the line to gain, ten yards on, lies in the field of play
};
struct Case {
    Screen screen;
    View view;
};

std::string caseName(const Case& c) {
    std::ostringstream s;
    s << c.screen.w << "x" << c.screen.h << "_Line" << c.view.scrimLine
      << (c.view.east ? "East" : "West") << (c.view.redOnOffense ? "Red" : "Yellow");
    return s.str();
}
void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

std::vector<Case> allCases() {
    const Screen screens[] = {{1920, 1080}, {1024, 768}};
    const View views[] = {{20, true, true, 0, 0, true},
                          {96, true, false, 5, 1, false},
                          {4, true, true, 3, 1, true},
                          {80, false, false, 0, 0, true}};
    std::vector<Case> out;
    for (Screen s : screens)
        for (View v : views) out.push_back({s, v});
    return out;
}

// A pixel band: a line of some width across x (vertical line) or y (horizontal line).
struct Band {
    int at, width;
};

// Rows without men, whose middles cross nothing but grass, the lines, the play box and the
// zone numbers, none of which can show a marking line's colour: a check that a line's colour
// appears nowhere else on the row looks here.
const int EXCLUSIVE_ROWS[] = {2, 3, 13};

// ---- the fixture --------------------------------------------------------------------------

class FieldPicture : public ::testing::Test {
protected:
    // A fresh game on the screen, the men lined up for a play from scrimLine; a first down
    // takes its line to gain from the line, a later down keeps firstDownLine.
    static void lineUp(Screen screen, int scrimLine, bool east, bool redOnOffense, int down = 1,
                       int firstDownLine = 0) {
        freshGame(screen.w, screen.h);
        Global& g = GLOBAL;
        g.scrimLine = scrimLine;
        g.down = down;
        g.firstDownLine = firstDownLine;
        g.playNumber = 3;
        g.offenseEastward = east;
        g.redOnOffense = redOnOffense;
        // The offense attacks East exactly when RED has the ball and defends the West goal,
        // or YELLOW has it and RED defends the East goal.
        g.redDefendsWest = east == redOnOffense;
        ALIGN_TO_SCRIMLINE();
    }

    void TearDown() override {
        std::error_code ec;
        if (HasFailure()) {
            for (const fs::path& p : saved_) std::cout << "field picture kept: " << p << "\n";
        } else {
            for (const fs::path& p : saved_) fs::remove(p, ec);
        }
        fs::remove(pictureDir(), ec);  // only goes once it is empty
    }

    // Paints the drawing pass onto a screen-sized picture of the window background, as the
    // field window's graphics region is, and saves it.
    QImage render(const std::string& tag = "") {
        const Global& g = GLOBAL;
        QImage image(g.screenWidth, g.screenHeight, QImage::Format_RGB32);
        image.fill(toQColor(g.colourWindowBackground));
        qt::ImageCanvas canvas(&image);
        drawFieldPass(canvas);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        if (!tag.empty()) name += "_" + tag;
        std::error_code ec;
        fs::create_directories(pictureDir(), ec);
        fs::path file = pictureDir() / (safeFileName(name) + ".png");
        EXPECT_TRUE(image.save(QString::fromStdString(file.string()), "PNG", 90))
            << "cannot save " << file;
        saved_.push_back(file);
        return image;
    }

    // ---- the field's geometry, worked out from the metrics ----------------------------------

    static int sq() { return GLOBAL.squareSize; }

    // The yard at the view's West edge.
    static int westEdge() {
        const Global& g = GLOBAL;
        if (g.offenseEastward) return g.scrimLine > 80 ? 70 : g.scrimLine - 10;
        return g.scrimLine < 20 ? -10 : g.scrimLine - 30;
    }
    static int xOfYard(int yard) { return GLOBAL.fieldLeft + (yard - westEdge()) * sq() / 2; }

    static int scrimX() {
        const Global& g = GLOBAL;
        const int s = g.scrimLine;
        if (g.offenseEastward)
            return s <= 80 ? g.fieldLeft + 5 * sq() : g.fieldLeft + 5 * sq() + (s - 80) * sq() / 2;
        return s >= 20 ? g.fieldLeft + 15 * sq() : g.fieldLeft + 15 * sq() + (s - 20) * sq() / 2;
    }

    // The first-down line's x, or nothing when the line to gain lies beyond the goal line.
    static std::optional<int> firstDownX() {
        const Global& g = GLOBAL;
        const int w1 = g.firstDownLineWidth;
        const int d = g.firstDownLine - g.scrimLine;
        if (g.offenseEastward) {
            if (g.firstDownLine > 100) return std::nullopt;
            return scrimX() + (d - 1) * sq() / 2 + w1 / 2 + g.manRadius;
        }
        if (g.firstDownLine < 0) return std::nullopt;
        return scrimX() + (d + 1) * sq() / 2 - w1 / 2 - g.manRadius;
    }

    // The pixel columns filled as end zone, by the offense's direction and the line.
    static std::vector<std::pair<int, int>> endZoneSpans() {
        const Global& g = GLOBAL;
        const int s = g.scrimLine, full = 5 * sq();
        std::vector<std::pair<int, int>> out;
        auto west = [&](int w) { out.push_back({g.fieldLeft, g.fieldLeft + std::min(full, w)}); };
        auto east = [&](int w) { out.push_back({g.fieldRight - std::min(full, w), g.fieldRight}); };
        if (g.offenseEastward) {
            if (s > 70) east((s - 70) * sq() / 2);
            if (s < 10) west((10 - s) * sq() / 2);
        } else {
            if (s < 30) west((30 - s) * sq() / 2);
            if (s > 90) east((s - 90) * sq() / 2);
        }
        return out;
    }
    static bool inEndZone(int x) {
        for (auto [a, b] : endZoneSpans())
            if (x >= a && x <= b) return true;
        return false;
    }

    // The goal lines in view.
    static std::vector<int> goalLineXs() {
        std::vector<int> out;
        for (int yard : {0, 100}) {
            int x = xOfYard(yard);
            if (x >= GLOBAL.fieldLeft && x <= GLOBAL.fieldRight) out.push_back(x);
        }
        return out;
    }

    // The coloured vertical lines that are not grid or zone lines.
    static std::vector<Band> markingLines() {
        const Global& g = GLOBAL;
        std::vector<Band> out{{scrimX(), g.scrimmageLineWidth}};
        if (auto x = firstDownX()) out.push_back({*x, g.firstDownLineWidth});
        for (int x : goalLineXs()) out.push_back({x, g.goalLineWidth});
        return out;
    }
    // A marking line comes within `gap` pixels of the band [x - w/2, x + w/2].
    static bool markingNear(int x, int w, int gap) {
        for (const Band& b : markingLines())
            if (std::abs(b.at - x) <= (b.width + w) / 2 + gap) return true;
        return false;
    }

    // Pixel rectangles (inclusive) of things drawn on top of the squares.
    struct Box {
        int x1, y1, x2, y2;
        bool meets(int a1, int b1, int a2, int b2) const {
            return a1 <= x2 && a2 >= x1 && b1 <= y2 && b2 >= y1;
        }
    };
    static Box playBox() {
        const Global& g = GLOBAL;
        return {g.playBoxLeft, g.playBoxTop, g.playBoxRight + 2, g.playBoxBottom + 2};
    }
    static Box downBox() {
        const Global& g = GLOBAL;
        const int xs = scrimX();
        return {xs - g.downBoxHalfWidth, g.downBoxTop, xs + g.downBoxHalfWidth + 2,
                g.downBoxBottom + 2};
    }
    // The zone numbers with their shadows, measured in their font.
    static std::vector<Box> zoneNumberBoxes() {
        const Global& g = GLOBAL;
        const FontSpec font{"arial", g.zoneFontHeight, g.zoneFontWidth, true, false};
        qt::ImageCanvas measure;
        std::vector<Box> out;
        for (int c = 1; c <= 4; ++c) {
            const double f =
                c < 4 ? 2.5 - 0.6 * g.zoneFontWidth / sq() : 2.5 - 1.4 * g.zoneFontWidth / sq();
            for (int r = 1; r <= 3; ++r) {
                const int x = INT(g.fieldLeft + sq() * (5 * (c - 1) + f));
                const int y = INT(g.fieldTop + sq() * (5 * (r - 1) + 2.5 +
                                                       0.5 * g.zoneFontHeight / double(sq())));
                const int w = measure.textWidth(std::to_string(3 * c + r - 3), font);
                out.push_back({x + 2, y - g.zoneFontHeight, x + 4 + w + 2, y + 3});
            }
        }
        return out;
    }

    static int squareLeft(int col) { return GLOBAL.fieldLeft + (col - 1) * sq(); }
    static int squareTop(int row) { return GLOBAL.fieldTop + (row - 1) * sq(); }
    static int midX(int col) { return squareLeft(col) + sq() / 2; }
    static int midY(int row) { return squareTop(row) + sq() / 2; }

    static bool manOn(int row, int col) {
        const Global& g = GLOBAL;
        for (int i = 1; i <= MEN; ++i)
            if (g.onField[i] && g.manRow[i] == row && g.manCol[i] == col) return true;
        return false;
    }

    // A square whose middle half shows nothing but what lies under it: grass, end zone or the
    // called zone. The top and bottom rows carry the yard markers, row 14 the down box, the
    // middle row of each zone its number; men, the ball before the snap, the play box and the
    // marking lines are kept clear of.
    static bool plainSquare(int row, int col) {
        const Global& g = GLOBAL;
        if (row == 1 || row == 15 || row == 14 || (row - 1) % 5 == 2) return false;
        if (manOn(row, col)) return false;
        if (!g.playActive && col == g.scrimCol && row == g.manRow[g.redOnOffense ? 8 : 19])
            return false;
        const int x1 = squareLeft(col), y1 = squareTop(row);
        if (playBox().meets(x1, y1, x1 + sq(), y1 + sq())) return false;
        const int q = sq() / 4;
        for (const Band& b : markingLines())
            if (b.at + b.width / 2 + 1 >= x1 + q && b.at - b.width / 2 - 1 <= x1 + sq() - q)
                return false;
        return true;
    }

    // A column whose horizontal lines are crossed by nothing but grid lines: no man in it, and
    // clear of the zone numbers, the boxes and the marking lines.
    static bool freeColumn(int col) {
        for (int row = 1; row <= 15; ++row)
            if (manOn(row, col)) return false;
        const Global& g = GLOBAL;
        const int x1 = squareLeft(col), x2 = x1 + sq();
        for (const Box& b : zoneNumberBoxes())
            if (b.meets(x1, g.fieldTop, x2, g.fieldBottom)) return false;
        if (playBox().meets(x1, g.fieldTop, x2, g.fieldBottom)) return false;
        if (downBox().meets(x1, g.fieldTop, x2, g.fieldBottom)) return false;
        return !markingNear(midX(col), 1, sq() / 4);
    }

    // Rows whose middle crosses the vertical band around x with nothing drawn over it: no
    // man's shape (a circle of manRadius with its shadow is the widest) or the ball before the
    // snap, no zone number, box or marker label.
    static std::vector<int> rowsClearAround(int x, int w) {
        const Global& g = GLOBAL;
        const int reach = g.manRadius + 2 + w / 2 + 2;
        std::vector<int> rows;
        for (int row = 2; row <= 14; ++row) {
            const int y = midY(row);
            bool clear = true;
            for (int col = 1; col <= 20; ++col)
                if (manOn(row, col) && std::abs(INT(g.fieldLeft + (col - 0.5) * sq()) - x) <= reach)
                    clear = false;
            if (!g.playActive && row == g.manRow[g.redOnOffense ? 8 : 19]) clear = false;
            for (const Box& b : zoneNumberBoxes())
                if (b.meets(x - w, y, x + w, y)) clear = false;
            if (playBox().meets(x - w, y, x + w, y) || downBox().meets(x - w, y, x + w, y))
                clear = false;
            if (clear) rows.push_back(row);
        }
        return rows;
    }

    // ---- looking at the picture ---------------------------------------------------------------

    static std::string at(int x, int y) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }

    // Pixels of the rectangle that differ from the colour; the first one is described.
    static int mismatches(const QImage& img, int x1, int y1, int x2, int y2, Rgb colour,
                          std::string* first) {
        const QColor want = toQColor(colour);
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (img.pixelColor(x, y) != want && n++ == 0 && first)
                    *first = at(x, y) + " is " + img.pixelColor(x, y).name().toStdString();
        return n;
    }

    // A line of width w drawn at x (or y) is a band of exactly w pixels of its colour centred
    // there: x - w/2 .. x + w/2 for an odd width; an even width has one pixel more on one
    // side, either side will do.
    static ::testing::AssertionResult lineAt(const QImage& img, int x, int y, bool vertical,
                                             Rgb colour, int w) {
        const QColor want = toQColor(colour);
        const int dx = vertical ? 1 : 0, dy = vertical ? 0 : 1;
        if (img.pixelColor(x, y) != want)
            return ::testing::AssertionFailure()
                   << at(x, y) << " is " << img.pixelColor(x, y).name().toStdString();
        int before = 0, after = 0;
        while (img.valid(x - (before + 1) * dx, y - (before + 1) * dy) &&
               img.pixelColor(x - (before + 1) * dx, y - (before + 1) * dy) == want)
            ++before;
        while (img.valid(x + (after + 1) * dx, y + (after + 1) * dy) &&
               img.pixelColor(x + (after + 1) * dx, y + (after + 1) * dy) == want)
            ++after;
        const bool centred = before == w / 2 || (w % 2 == 0 && before == w / 2 - 1);
        if (before + 1 + after == w && centred) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "band through " << at(x, y) << ": " << before << " pixels before, " << after
               << " after, for a line " << w << " wide";
    }

    // Pixels of the colour on one row across the field.
    static int countOnRow(const QImage& img, int y, Rgb colour) {
        const QColor want = toQColor(colour);
        int n = 0;
        for (int x = GLOBAL.fieldLeft; x <= GLOBAL.fieldRight; ++x)
            if (img.pixelColor(x, y) == want) ++n;
        return n;
    }

    // Checks the middle half of every plain square against what lies under it; returns how
    // many squares showed each of grass, end zone and the called zone.
    struct Seen {
        int grass = 0, endZone = 0, shade = 0;
        std::array<int, 21> endZoneInColumn{};  // end-zone squares checked, by column
    };
    Seen checkPlainSquares(const QImage& img, int shadedZone) {
        const Global& g = GLOBAL;
        Seen seen;
        for (int row = 1; row <= 15; ++row)
            for (int col = 1; col <= 20; ++col) {
                if (!plainSquare(row, col)) continue;
                const int zone = 3 * ((col - 1) / 5) + (row - 1) / 5 + 1;
                Rgb want;
                if (zone == shadedZone) {
                    want = g.colourZoneShade;
                    ++seen.shade;
                } else if (inEndZone(midX(col))) {
                    want = g.colourEndZone;
                    ++seen.endZone;
                    ++seen.endZoneInColumn[col];
                } else {
                    want = g.colourGrass;
                    ++seen.grass;
                }
                const int q = sq() / 4, x1 = squareLeft(col), y1 = squareTop(row);
                std::string first;
                EXPECT_EQ(
                    mismatches(img, x1 + q, y1 + q, x1 + sq() - q, y1 + sq() - q, want, &first), 0)
                    << "square row " << row << " col " << col << " (zone " << zone
                    << "), first: " << first;
            }
        return seen;
    }

    std::vector<fs::path> saved_;
};

class FieldPixels : public FieldPicture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        const Case c = GetParam();
        lineUp(c.screen, c.view.scrimLine, c.view.east, c.view.redOnOffense);
    }
};

// ---- the surface --------------------------------------------------------------------------

TEST_P(FieldPixels, EmptySquaresShowGrass) {
    QImage img = render();
    Seen seen = checkPlainSquares(img, 0);
    EXPECT_GE(seen.grass, 40);  // most of the field is plain grass
    EXPECT_EQ(seen.shade, 0);
}

TEST_P(FieldPixels, EndZoneFilledWhereTheViewReachesIt) {
    const Global& g = GLOBAL;
    QImage img = render();
    int zoneColumns = 0;
    for (auto [a, b] : endZoneSpans()) zoneColumns += (b - a) / sq();
    EXPECT_EQ(zoneColumns, GetParam().view.endZoneColumns);
    // Every end-zone column shows it in its plain squares; other squares show grass.
    Seen seen = checkPlainSquares(img, 0);
    int columnsSeen = 0;
    for (int col = 1; col <= 20; ++col) {
        if (!inEndZone(midX(col))) continue;
        ++columnsSeen;
        EXPECT_GE(seen.endZoneInColumn[col], 3) << "column " << col;
    }
    EXPECT_EQ(columnsSeen, zoneColumns);
    // No pixel outside the end zone has its colour, on the rows that only the play box and
    // the zone numbers share with the lines.
    const QColor endZone = toQColor(g.colourEndZone);
    for (int row : EXCLUSIVE_ROWS)
        for (int x = g.fieldLeft; x <= g.fieldRight; ++x)
            if (img.pixelColor(x, midY(row)) == endZone) {
                EXPECT_TRUE(inEndZone(x)) << at(x, midY(row));
            }
}

// ---- grid and zone lines ------------------------------------------------------------------

TEST_P(FieldPixels, ThinGridLinesAreBlackAndOnePixelWide) {
    const Global& g = GLOBAL;
    QImage img = render();
    int checked = 0;
    const int y = midY(2);
    for (int j = 1; j <= 19; ++j) {
        if (j % 5 == 0) continue;
        const int x = g.fieldLeft + j * sq();
        if (markingNear(x, 1, 2) || playBox().meets(x - 2, y, x + 2, y)) continue;
        EXPECT_TRUE(lineAt(img, x, y, true, g.colourGridLine, 1))
            << "vertical line " << j << at(x, y);
        ++checked;
    }
    EXPECT_GE(checked, 8);
    checked = 0;
    for (int col = 1; col <= 20; ++col) {
        if (!freeColumn(col)) continue;
        for (int i = 1; i <= 14; ++i) {
            if (i % 5 == 0) continue;
            const int yi = g.fieldTop + i * sq();
            EXPECT_TRUE(lineAt(img, midX(col), yi, false, g.colourGridLine, 1))
                << "horizontal line " << i << at(midX(col), yi);
            ++checked;
        }
    }
    EXPECT_GE(checked, 12);
}

TEST_P(FieldPixels, ZoneLinesEveryFiveSquaresAreThickAndLight) {
    const Global& g = GLOBAL;
    const int zw = g.zoneLineWidth;
    QImage img = render();
    int checked = 0;
    const int y = midY(2);
    for (int j : {5, 10, 15}) {
        const int x = g.fieldLeft + j * sq();
        if (markingNear(x, zw, 2)) continue;
        EXPECT_TRUE(lineAt(img, x, y, true, g.colourZoneLine, zw))
            << "vertical line " << j << at(x, y);
        ++checked;
    }
    EXPECT_GE(checked, 1);
    checked = 0;
    for (int col = 1; col <= 20; ++col) {
        if (!freeColumn(col)) continue;
        for (int i : {5, 10}) {
            const int yi = g.fieldTop + i * sq();
            EXPECT_TRUE(lineAt(img, midX(col), yi, false, g.colourZoneLine, zw))
                << "horizontal line " << i << at(midX(col), yi);
            ++checked;
        }
    }
    EXPECT_GE(checked, 4);
}

// ---- scrimmage, first-down and goal lines ---------------------------------------------------

TEST_P(FieldPixels, ScrimmageLineStandsAtItsYard) {
    const Global& g = GLOBAL;
    QImage img = render();
    const int xs = scrimX();
    EXPECT_EQ(xs, xOfYard(g.scrimLine));
    const int w = g.scrimmageLineWidth;
    const std::vector<int> rows = rowsClearAround(xs, w);
    EXPECT_GE(rows.size(), 6u);
    for (int row : rows)
        EXPECT_TRUE(lineAt(img, xs, midY(row), true, g.colourScrimmageLine, w))
            << "row " << row << at(xs, midY(row));
    for (int row : EXCLUSIVE_ROWS)
        EXPECT_EQ(countOnRow(img, midY(row), g.colourScrimmageLine), w)
            << "row " << row << ": the scrimmage line appears once";
}

TEST_P(FieldPixels, FirstDownLineAtItsYardUnlessBeyondTheGoal) {
    const Global& g = GLOBAL;
    QImage img = render();
    const std::optional<int> x = firstDownX();
    EXPECT_EQ(x.has_value(), GetParam().view.firstDownShown);
    const int w = g.firstDownLineWidth;
    if (x) {
        const std::vector<int> rows = rowsClearAround(*x, w);
        EXPECT_GE(rows.size(), 6u);
        for (int row : rows)
            EXPECT_TRUE(lineAt(img, *x, midY(row), true, g.colourFirstDownLine, w))
                << "row " << row << at(*x, midY(row));
    }
    for (int row : EXCLUSIVE_ROWS)
        EXPECT_EQ(countOnRow(img, midY(row), g.colourFirstDownLine), x ? w : 0) << "row " << row;
}

TEST_P(FieldPixels, GoalLinesWhereTheViewReachesThem) {
    const Global& g = GLOBAL;
    QImage img = render();
    const std::vector<int> xs = goalLineXs();
    EXPECT_EQ(static_cast<int>(xs.size()), GetParam().view.goalLines);
    for (int x : xs)
        for (int row : rowsClearAround(x, g.goalLineWidth))
            EXPECT_TRUE(lineAt(img, x, midY(row), true, g.colourGoalLine, g.goalLineWidth))
                << "row " << row << at(x, midY(row));
    for (int row : EXCLUSIVE_ROWS)
        EXPECT_EQ(countOnRow(img, midY(row), g.colourGoalLine),
                  static_cast<int>(xs.size()) * g.goalLineWidth)
            << "row " << row;
}

// ---- men -----------------------------------------------------------------------------------

// T1 (a square) and the eighth position (a circle in a circle: Q or L2) of both sides.
const int SHOWN_MEN[] = {1, 12, 8, 19};

// The man's colour inside his shape, away from outlines and the label below the centre: for a
// square the band between the outline and the centre, for a circle in a circle the ring
// between the two circles.
void expectManColour(const QImage& img, int man, Rgb colour) {
    const Global& g = GLOBAL;
    const int sq = g.squareSize, r = g.manRadius;
    const int col = g.manCol[man], row = g.manRow[man];
    const int cx = INT(g.fieldLeft + (col - 0.5) * sq);
    const int cy = INT(g.fieldTop + (row - 0.5) * sq);
    const QColor want = toQColor(colour), black = toQColor(g.colourBlack);
    const int k = man > 11 ? man - 11 : man;
    SCOPED_TRACE("man " + std::to_string(man) + " at col " + std::to_string(col) + " row " +
                 std::to_string(row));
    if (k <= 2) {
        const int s = INT(0.97 * r);
        for (int y = cy - s + 2; y <= cy - s / 2; ++y)
            for (int x = cx - s + 2; x <= cx + s - 2; ++x)
                ASSERT_EQ(img.pixelColor(x, y), want) << "(" << x << ", " << y << ")";
        EXPECT_EQ(img.pixelColor(cx, cy - s), black) << "outline";
        EXPECT_EQ(img.pixelColor(cx - s, cy), black) << "outline";
        EXPECT_EQ(img.pixelColor(cx + s + 1, cy), black) << "shadow";
        EXPECT_EQ(img.pixelColor(cx, cy + s + 2), black) << "shadow";
    } else {
        const int d = (INT(0.7 * r) + r) / 2;
        for (auto [x, y] : {std::pair{cx - d, cy}, {cx + d, cy}, {cx, cy - d}, {cx, cy + d}})
            EXPECT_EQ(img.pixelColor(x, y), want) << "ring (" << x << ", " << y << ")";
    }
}

Rgb teamColour(int man, bool pale) {
    const Global& g = GLOBAL;
    if (man <= 11) return pale ? g.colourRedPale : g.colourRed;
    return pale ? g.colourYellowPale : g.colourYellow;
}

TEST_P(FieldPixels, MenInTheirTeamColour) {
    QImage img = render();
    for (int man : SHOWN_MEN) expectManColour(img, man, teamColour(man, false));
}

TEST_P(FieldPixels, HalfBlockedManIsPale) {
    Global& g = GLOBAL;
    // One square man and one round man, of different sides; the other two stay as they were.
    g.blockPower[1] = 4;
    g.blockPower[19] = 2;
    QImage img = render();
    for (int man : SHOWN_MEN) expectManColour(img, man, teamColour(man, g.blockPower[man] != 0));
}

TEST_P(FieldPixels, ManOffTheFieldIsNotDrawn) {
    Global& g = GLOBAL;
    g.onField[12] = false;
    QImage img = render();
    // His square is now plain: grass, or end zone.
    const int col = g.manCol[12], row = g.manRow[12];
    const int q = sq() / 4, x1 = squareLeft(col), y1 = squareTop(row);
    std::string first;
    EXPECT_EQ(mismatches(img, x1 + q, y1 + q, x1 + sq() - q, y1 + sq() - q,
                         inEndZone(midX(col)) ? g.colourEndZone : g.colourGrass, &first),
              0)
        << first;
}

// ---- the called pass zone -------------------------------------------------------------------

// The quarterback has the ball on a called pass and is about to throw.
void throwing(int passZone, bool anyZone) {
    Global& g = GLOBAL;
    g.setOffense = false;
    g.playActive = true;
    g.passPlay = true;
    g.passZone = passZone;
    g.manWithBall = g.redOnOffense ? 8 : 19;
    g.qbSet = true;
    g.pass = true;
    g.anyZonePass = anyZone;
}

TEST_P(FieldPixels, CalledPassZoneIsShadedWhenThePassIsThrown) {
    for (int zone = 1; zone <= 12; ++zone) {
        SCOPED_TRACE("zone " + std::to_string(zone));
        throwing(zone, false);
        QImage img = render("zone" + std::to_string(zone));
        Seen seen = checkPlainSquares(img, zone);
        EXPECT_GE(seen.shade, 5);
        // The shade reaches the zone's top corners, just inside the zone lines.
        const int c = (zone - 1) / 3 + 1, r = (zone - 1) % 3 + 1;
        const int x = GLOBAL.fieldLeft + 5 * (c - 1) * sq(),
                  y = GLOBAL.fieldTop + 5 * (r - 1) * sq();
        const int inset = GLOBAL.zoneLineWidth / 2 + 3;
        int corners = 0;
        for (int cx : {x + inset, x + 5 * sq() - inset}) {
            if (markingNear(cx, 1, 2) || playBox().meets(cx, y + inset, cx, y + inset)) continue;
            EXPECT_EQ(img.pixelColor(cx, y + inset), toQColor(GLOBAL.colourZoneShade))
                << "top corner" << at(cx, y + inset);
            ++corners;
        }
        EXPECT_GE(corners, 1);
    }
}

TEST_P(FieldPixels, NoZoneShadedForAnAnyZonePassOrBeforeTheThrow) {
    throwing(8, true);
    Seen seen = checkPlainSquares(render("anyZone"), 0);
    EXPECT_EQ(seen.shade, 0);
    throwing(8, false);
    GLOBAL.pass = false;
    seen = checkPlainSquares(render("notThrown"), 0);
    EXPECT_EQ(seen.shade, 0);
}

// ---- the line to gain at the goal line -------------------------------------------------------

struct GoalCase {
    const char* name;
    int scrimLine;
    bool east;
    int firstDownLine;
    bool drawn;  // a line to gain beyond the goal line is not drawn
};
void PrintTo(const GoalCase& c, std::ostream* os) { *os << c.name; }

class FirstDownNearTheGoal : public FieldPicture, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(FirstDownNearTheGoal, DrawnUpToTheGoalLineOnly) {
    const GoalCase c = GetParam();
    for (Screen screen : {Screen{1920, 1080}, Screen{1024, 768}}) {
        SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
        lineUp(screen, c.scrimLine, c.east, true, 3, c.firstDownLine);
        const Global& g = GLOBAL;
        QImage img = render(std::to_string(screen.w));
        const std::optional<int> x = firstDownX();
        ASSERT_EQ(x.has_value(), c.drawn);
        const int w = g.firstDownLineWidth;
        if (x) {
            const std::vector<int> rows = rowsClearAround(*x, w);
            EXPECT_GE(rows.size(), 4u);
            for (int row : rows)
                EXPECT_TRUE(lineAt(img, *x, midY(row), true, g.colourFirstDownLine, w))
                    << "row " << row;
        }
        for (int row : EXCLUSIVE_ROWS)
            EXPECT_EQ(countOnRow(img, midY(row), g.colourFirstDownLine), x ? w : 0)
                << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, FirstDownNearTheGoal,
                         ::testing::Values(GoalCase{"EastOnTheGoalLine", 96, true, 100, true},
                                           GoalCase{"EastBeyondTheGoalLine", 96, true, 102, false},
                                           GoalCase{"WestOnTheGoalLine", 4, false, 0, true},
                                           GoalCase{"WestBeyondTheGoalLine", 4, false, -2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Views, FieldPixels, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
}  // namespace tc::test
