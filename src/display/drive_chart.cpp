#include "display/drive_chart.h"

#include <algorithm>

#include "state/global.h"

namespace tc {

DriveChartLayout driveChartLayout(int width, int height, std::size_t drives) {
    DriveChartLayout l;
    l.width = width;
    l.height = height;
    l.left = 4;
    l.right = width - 5;
    l.top = 18;  // below the yard numbers
    const int n = std::max<int>(1, static_cast<int>(drives));
    const int room = height - l.top - 4;
    // Bars of up to 12 pixels; many drives make thinner bars, down to 2 pixels.
    l.barGap = room / n >= 6 ? 2 : (room / n >= 3 ? 1 : 0);
    l.barHeight = std::clamp(room / n - l.barGap, 2, 12);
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
                    bool redDefendsWest) {
    const Global& g = GLOBAL;
    const DriveChartLayout l = driveChartLayout(width, height, drives.size());
    c.fillRect(0, 0, width - 1, height - 1, Rgb{240, 240, 240});  // the box score's grey
    // The field, the end zones in the colour of the side that defends them.
    c.fillRect(l.xOf(-10), l.top - 4, l.xOf(110), height - 1, g.colourGrass);
    const Rgb westZone = redDefendsWest ? g.colourRedPale : g.colourYellowPale;
    const Rgb eastZone = redDefendsWest ? g.colourYellowPale : g.colourRedPale;
    c.fillRect(l.xOf(-10), l.top - 4, l.xOf(0), height - 1, westZone);
    c.fillRect(l.xOf(100), l.top - 4, l.xOf(110), height - 1, eastZone);
    FontSpec small;
    small.face = "arial";
    small.height = 11;
    for (int y = 0; y <= 100; y += 10) {
        const int x = l.xOf(y);
        c.line(x, l.top - 4, x, height - 1, y % 50 == 0 ? 2 : 1, g.colourWhite);
        const std::string label = y == 0 || y == 100 ? "G" : std::to_string(y <= 50 ? y : 100 - y);
        c.text(x - c.textWidth(label, small) / 2, l.top - 6, label, small, g.colourBlack);
    }
    if (drives.empty()) {
        // A game that cannot be replayed has no possessions to show.
        const std::string none = "No drives: the game cannot be replayed";
        c.text(l.xOf(50) - c.textWidth(none, small) / 2, l.top + 20, none, small, g.colourBlack);
        return;
    }
    FontSpec mark = small;
    mark.height = std::clamp(l.barHeight, 8, 11);
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const Drive& d = drives[i];
        const int y1 = l.barTop(static_cast<int>(i));
        const int y2 = y1 + l.barHeight - 1;
        if (y2 >= height) break;
        int x1 = l.xOf(std::clamp(d.startYard, -10, 110));
        int x2 = l.xOf(std::clamp(d.endYard, -10, 110));
        if (x1 > x2) std::swap(x1, x2);
        if (x2 - x1 < 2) x2 = x1 + 2;  // a drive that went nowhere still shows
        c.fillRect(x1, y1, x2, y2, d.red ? g.colourRed : g.colourYellow);
        c.outlineRect(x1, y1, x2, y2, g.colourBlack);
        if (l.barHeight >= 8) {
            // The word goes after the end of the drive, inside the field where there is room.
            const std::string word = driveEndMark(d.end);
            const int w = c.textWidth(word, mark);
            const bool towardEast = d.endYard >= d.startYard;
            int tx = towardEast ? x2 + 3 : x1 - 3 - w;
            if (tx + w > l.right) tx = x1 - 3 - w;
            if (tx < l.left) tx = x2 + 3;
            c.text(tx, y2, word, mark, g.colourBlack);
        }
    }
}

}  // namespace tc
