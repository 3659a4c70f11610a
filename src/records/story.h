// A game's possessions as plain data: what the drive chart draws. The program fills them by
// replaying a game unseen; the display only reads them.
#pragma once

#include <string>
#include <vector>

namespace tc {

// How a possession ended.
enum class DriveEnd { Downs, FumbleLost, Interception, Touchdown, Safety, GameLeft };

// One possession: the side with the ball, where it started and where it ended (yard
// coordinates: 0 the West goal line, 100 the East one), the plays it held and how it ended.
struct Drive {
    bool red = false;
    int startYard = 0;
    int endYard = 0;
    int plays = 0;
    DriveEnd end = DriveEnd::GameLeft;
};

// What ended a drive, as the chart's legend and the play-by-play name it.
inline std::string driveEndName(DriveEnd end) {
    switch (end) {
        case DriveEnd::Downs:
            return "turnover on downs";
        case DriveEnd::FumbleLost:
            return "fumble lost";
        case DriveEnd::Interception:
            return "interception";
        case DriveEnd::Touchdown:
            return "touchdown";
        case DriveEnd::Safety:
            return "safety";
        case DriveEnd::GameLeft:
            return "game left";
    }
    return "";
}

// A game's possessions in the order they happened, and which goal RED defended.
struct Possessions {
    std::vector<Drive> drives;
    bool redDefendsWest = false;
};

}  // namespace tc
