// The drive chart: the field from the back of the West end zone to the back of the East one,
// one bar a possession in the order they happened, from where the drive started to where it
// ended, in the colour of the side that had the ball, with a short word for how it ended.
// The Box Score window shows the chart; its saved picture is the chart at twice that scale
// under the game's name, date, teams and result, with a legend.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "records/story.h"

namespace tc {

// Where a chart is drawn: its top-left corner in the canvas and its scale (1 in the window).
struct DriveChartPlace {
    int x = 0, y = 0;
    int scale = 1;
};

struct DriveChartLayout {
    int width = 360, height = 170;
    int left = 0, right = 0;  // x of the back of the West and East end zones
    int top = 0;              // y of the first bar
    int barHeight = 0, barGap = 0;
    // x of a yard coordinate (-10 .. 110).
    int xOf(int yard) const { return left + (yard + 10) * (right - left) / 120; }
    // Top of bar i (from 0).
    int barTop(int i) const { return top + i * (barHeight + barGap); }
};

// width x height: the chart's size in pixels, at the place's scale.
DriveChartLayout driveChartLayout(int width, int height, std::size_t drives,
                                  DriveChartPlace place = {});

// The short word at the end of a bar: "TD", "SAFETY", "INT", "FUMBLE", "DOWNS", "LEFT".
std::string driveEndMark(DriveEnd end);

// Draws the chart into a region of width x height pixels (at the place's scale).
void drawDriveChart(Canvas& c, int width, int height, const std::vector<Drive>& drives,
                    bool redDefendsWest, DriveChartPlace place = {});

// What the saved picture says of its game besides the chart.
struct DriveChartTitle {
    std::string name;                // the game's name
    std::string date;                // "17 December 2026"; empty when not known
    std::vector<std::string> facts;  // the result, then who started on offense and where
};

// The picture: the chart of a chartWidth x chartHeight window at twice its scale, with the
// title above it and the legend below.
constexpr int DRIVE_PICTURE_SCALE = 2;
constexpr int DRIVE_PICTURE_MARGIN = 20;
int drivePictureWidth(int chartWidth);
int drivePictureHeight(int chartHeight);
// Where the chart lies in the picture.
DriveChartPlace drivePictureChartPlace();
void drawDriveChartPicture(Canvas& c, int chartWidth, int chartHeight, const DriveChartTitle& title,
                           const std::vector<Drive>& drives, bool redDefendsWest);

}  // namespace tc
