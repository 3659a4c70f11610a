// The drive chart: the field from the back of the West end zone to the back of the East one,
// one bar a possession in the order they happened, from where the drive started to where it
// ended, in the colour of the side that had the ball, with a short word for how it ended.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "program/playbyplay.h"

namespace tc {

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

DriveChartLayout driveChartLayout(int width, int height, std::size_t drives);

// The short word at the end of a bar: "TD", "SAFETY", "INT", "FUMBLE", "DOWNS", "LEFT".
std::string driveEndMark(DriveEnd end);

// Draws the chart into a region of width x height pixels.
void drawDriveChart(Canvas& c, int width, int height, const std::vector<Drive>& drives,
                    bool redDefendsWest);

}  // namespace tc
