#include "display/drive_chart.h"

#include <algorithm>

#include "state/global.h"

namespace tc {

namespace {

constexpr Rgb CHART_GREY{240, 240, 240};  // the box score's grey

// The legend and the title of the picture, in pixels of the picture.
constexpr int TITLE_HEIGHT = 26;    // the game's name
constexpr int LINE_HEIGHT = 18;     // the lines under it and the legend
constexpr int LINE_STEP = 26;
constexpr int HEAD = 30 + 3 * LINE_STEP + 12;   // name, three lines, a gap above the chart
constexpr int LEGEND = 14 + 4 * LINE_STEP;      // a gap, four rows

FontSpec arial(int height, bool bold = false) {
    FontSpec f;
    f.face = "arial";
    f.height = height;
    f.bold = bold;
    return f;
}

}  // namespace

DriveChartLayout driveChartLayout(int width, int height, std::size_t drives, DriveChartPlace place) {
    const int s = std::max(1, place.scale);
    DriveChartLayout l;
    l.width = width;
    l.height = height;
    l.left = place.x + 4 * s;
    l.right = place.x + width - 5 * s;
    l.top = place.y + 18 * s;  // below the yard numbers
    const int n = std::max<int>(1, static_cast<int>(drives));
    const int room = height - 18 * s - 4 * s;
    // Bars of up to 12 pixels (at scale 1); many drives make thinner bars, down to 2.
    l.barGap = room / n >= 6 * s ? 2 * s : (room / n >= 3 * s ? s : 0);
    l.barHeight = std::clamp(room / n - l.barGap, 2 * s, 12 * s);
    return l;
}

std::string driveEndMark(DriveEnd end) {
    switch (end) {
        case DriveEnd::Touchdown:
            return "TD";
        case DriveEnd::Safety:
            return "SAFETY";
        case DriveEnd::Interception:
            return "INT";
        case DriveEnd::FumbleLost:
            return "FUMBLE";
        case DriveEnd::Downs:
            return "DOWNS";
        case DriveEnd::GameLeft:
            return "LEFT";
    }
    return "";
}

void drawDriveChart(Canvas& c, int width, int height, const std::vector<Drive>& drives,
                    bool redDefendsWest, DriveChartPlace place) {
    const Global& g = GLOBAL;
    const int s = std::max(1, place.scale);
    const DriveChartLayout l = driveChartLayout(width, height, drives.size(), place);
    const int bottom = place.y + height - 1;
    c.fillRect(place.x, place.y, place.x + width - 1, bottom, CHART_GREY);
    // The field, the end zones in the colour of the side that defends them.
    c.fillRect(l.xOf(-10), l.top - 4 * s, l.xOf(110), bottom, g.colourGrass);
    const Rgb westZone = redDefendsWest ? g.colourRedPale : g.colourYellowPale;
    const Rgb eastZone = redDefendsWest ? g.colourYellowPale : g.colourRedPale;
    c.fillRect(l.xOf(-10), l.top - 4 * s, l.xOf(0), bottom, westZone);
    c.fillRect(l.xOf(100), l.top - 4 * s, l.xOf(110), bottom, eastZone);
    const FontSpec small = arial(11 * s);
    for (int y = 0; y <= 100; y += 10) {
        const int x = l.xOf(y);
        c.line(x, l.top - 4 * s, x, bottom, (y % 50 == 0 ? 2 : 1) * s, g.colourWhite);
        const std::string label = y == 0 || y == 100 ? "G" : std::to_string(y <= 50 ? y : 100 - y);
        c.text(x - c.textWidth(label, small) / 2, l.top - 6 * s, label, small, g.colourBlack);
    }
    if (drives.empty()) {
        // A game that cannot be replayed has no possessions to show.
        const std::string none = "No drives: the game cannot be replayed";
        c.text(l.xOf(50) - c.textWidth(none, small) / 2, l.top + 20 * s, none, small, g.colourBlack);
        return;
    }
    FontSpec mark = small;
    mark.height = std::clamp(l.barHeight, 8 * s, 11 * s);
    c.setLineWidth(s);
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const Drive& d = drives[i];
        const int y1 = l.barTop(static_cast<int>(i));
        const int y2 = y1 + l.barHeight - 1;
        if (y2 > bottom) break;
        int x1 = l.xOf(std::clamp(d.startYard, -10, 110));
        int x2 = l.xOf(std::clamp(d.endYard, -10, 110));
        if (x1 > x2) std::swap(x1, x2);
        if (x2 - x1 < 2 * s) x2 = x1 + 2 * s;  // a drive that went nowhere still shows
        c.fillRect(x1, y1, x2, y2, d.red ? g.colourRed : g.colourYellow);
        c.outlineRect(x1, y1, x2, y2, g.colourBlack);
        if (l.barHeight >= 8 * s) {
            // The word goes after the end of the drive, inside the field where there is room.
            const std::string word = driveEndMark(d.end);
            const int w = c.textWidth(word, mark);
            const bool towardEast = d.endYard >= d.startYard;
            int tx = towardEast ? x2 + 3 * s : x1 - 3 * s - w;
            if (tx + w > l.right) tx = x1 - 3 * s - w;
            if (tx < l.left) tx = x2 + 3 * s;
            c.text(tx, y2, word, mark, g.colourBlack);
        }
    }
    c.setLineWidth(1);
}

int drivePictureWidth(int chartWidth) {
    return 2 * DRIVE_PICTURE_MARGIN + DRIVE_PICTURE_SCALE * chartWidth;
}

int drivePictureHeight(int chartHeight) {
    return 2 * DRIVE_PICTURE_MARGIN + HEAD + DRIVE_PICTURE_SCALE * chartHeight + LEGEND;
}

DriveChartPlace drivePictureChartPlace() {
    return {DRIVE_PICTURE_MARGIN, DRIVE_PICTURE_MARGIN + HEAD, DRIVE_PICTURE_SCALE};
}

void drawDriveChartPicture(Canvas& c, int chartWidth, int chartHeight, const DriveChartTitle& title,
                           const std::vector<Drive>& drives, bool redDefendsWest) {
    const Global& g = GLOBAL;
    const int width = drivePictureWidth(chartWidth);
    const int height = drivePictureHeight(chartHeight);
    const int m = DRIVE_PICTURE_MARGIN;
    c.fillRect(0, 0, width - 1, height - 1, CHART_GREY);

    // The game: its name, the teams and the date, how it ended, who began where.
    int y = m + TITLE_HEIGHT;
    c.text(m, y, title.name, arial(TITLE_HEIGHT, true), g.colourBlack);
    const FontSpec line = arial(LINE_HEIGHT);
    std::vector<std::string> lines = {"RED against YELLOW" +
                                      (title.date.empty() ? "" : ", played " + title.date)};
    for (std::size_t i = 0; i < title.facts.size() && lines.size() < 3; ++i)
        lines.push_back(title.facts[i]);
    y = m + 30;
    for (const std::string& l : lines) {
        y += LINE_STEP;
        c.text(m, y, l, line, g.colourBlack);
    }

    const DriveChartPlace place = drivePictureChartPlace();
    drawDriveChart(c, DRIVE_PICTURE_SCALE * chartWidth, DRIVE_PICTURE_SCALE * chartHeight, drives,
                   redDefendsWest, place);

    // The legend: the teams' colours, whose end zone is whose, and the words at the bars' ends.
    y = place.y + DRIVE_PICTURE_SCALE * chartHeight + 14;
    const int half = m + DRIVE_PICTURE_SCALE * chartWidth / 2;
    auto swatch = [&](int x, int row, Rgb colour, const std::string& what) {
        const int base = y + (row + 1) * LINE_STEP - 6;
        c.fillRect(x, base - 14, x + 27, base, colour);
        c.setLineWidth(1);
        c.outlineRect(x, base - 14, x + 27, base, g.colourBlack);
        c.text(x + 36, base, what, line, g.colourBlack);
    };
    swatch(m, 0, g.colourRed, "RED has the ball");
    swatch(half, 0, g.colourYellow, "YELLOW has the ball");
    swatch(m, 1, g.colourRedPale, "RED's end zone");
    swatch(half, 1, g.colourYellowPale, "YELLOW's end zone");
    const DriveEnd ends[2][3] = {{DriveEnd::Touchdown, DriveEnd::Interception, DriveEnd::FumbleLost},
                                 {DriveEnd::Downs, DriveEnd::Safety, DriveEnd::GameLeft}};
    const FontSpec bold = arial(LINE_HEIGHT, true);
    for (int row = 0; row < 2; ++row) {
        const int base = y + (row + 3) * LINE_STEP - 6;
        int x = m;
        for (DriveEnd e : ends[row]) {
            const std::string word = driveEndMark(e);
            c.text(x, base, word, bold, g.colourBlack);
            x += c.textWidth(word, bold) + 8;
            const std::string name = driveEndName(e);
            c.text(x, base, name, line, g.colourBlack);
            x += c.textWidth(name, line) + 28;
        }
    }
}

}  // namespace tc
