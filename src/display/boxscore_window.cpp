/*
 * Shows box scores in modal windows as read-only lines in a fixed-width face. An archived game's
 * lines are read from its file and shown above a drive chart that can be saved as a picture; the
 * other window takes its lines from the caller. Both pass the text through shownLine first. The
 * window items point to local strings, and the chart callbacks refer to locals and to the caller's
 * story, so all of these must stay alive and in place until showModal returns.
 */
#include "display/boxscore_window.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "display/drive_chart.h"
#include "display/messages.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"
#include "state/global.h"

namespace tc {

namespace {

// Box-score lines are 33 characters; a number too wide for its columns is written whole and
// makes its line longer, so lines are shown whole, up to a sane length.
constexpr std::size_t SHOWN_LINE_MAX = 80;

Item item(Item::Kind kind, const std::string& text = "") {
    Item i;
    i.kind = kind;
    i.text = text;
    return i;
}

Item font(const std::string& face, double size) {
    Item i = item(Item::Kind::Font, face);
    i.size = size;
    return i;
}

// A line as the window shows it: control characters of a damaged file become '?'.
std::string shownLine(const std::string& line) {
    std::string s = rtrim(line.substr(0, SHOWN_LINE_MAX));
    for (char& c : s) {
        // Where char is signed, a byte of 0x80 or more would be negative and count as a control
        // character. The cast lets such bytes through unchanged.
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = '?';
    }
    return s;
}

// A string of blanks becomes empty, which fact below relies on to leave out its comma.
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? std::string() : rtrim(s.substr(a));
}

// The day the game's record was last written (when it ended, or was last extended), as
// "17 December 2026"; empty when the file cannot tell.
std::string gameDate(const std::string& recordPath) {
    std::error_code ec;
    // The error_code form reports a missing or unreadable file through ec instead of throwing, so
    // the picture merely goes without a date.
    const auto written = std::filesystem::last_write_time(recordPath, ec);
    if (ec) return {};
    const std::time_t t =
        std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
    std::tm day{};
    // The day is taken in the machine's local time zone, so a game written near midnight may show
    // another date elsewhere.
    if (!localtime_r(&t, &day)) return {};
    static const char* const MONTHS[] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};
    if (day.tm_mon < 0 || day.tm_mon > 11) return {};
    // tm_year counts from 1900, so 126 is written as 2026.
    return std::to_string(day.tm_mday) + " " + MONTHS[day.tm_mon] + " " +
           std::to_string(day.tm_year + 1900);
}

void problemOpeningFile() {
    Window w;
    w.caption = " Problem Opening File";
    w.width = 312;
    w.height = 168;
    w.background = GLOBAL.colourAlertYellow;
    w.items.push_back(font("arial", 1.2));
    w.items.push_back(item(Item::Kind::Text, "A box score file could not be found."));
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(item(Item::Kind::Text, "This game was probably played with"));
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(item(Item::Kind::Text, "an obsolete program version."));
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(font("", 1.0));
    w.items.push_back(item(Item::Kind::Centre));
    w.items.push_back(item(Item::Kind::Button, "OK"));
    platform().showModal(w);
}

}  // namespace

void showBoxScoreWindow(const std::string& name, const Possessions& story) {
    const std::string path = ARCHIVE_DIR + "/" + name + "_boxScore.txt";
    std::vector<std::string> file;
    // Without the box score file only the message appears, and neither the chart nor the save
    // button is offered.
    if (!readAllLines(path, file)) {
        problemOpeningFile();
        return;
    }
    // Lines 1, 2 and 4 to 16; a short file shows its missing lines empty.
    std::vector<std::string> shown;
    for (std::size_t n : {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        shown.push_back(n <= file.size() ? shownLine(file[n - 1]) : std::string());

    // The drive chart under the lines (a game that cannot be replayed shows the field without
    // bars).
    const auto paint = [&story](Canvas& c) {
        drawDriveChart(c, DRIVE_CHART_WIDTH, DRIVE_CHART_HEIGHT, story.drives, story.redDefendsWest);
    };
    // The picture stands on its own: the game's name, date, teams and result above the chart
    // at twice the window's scale, and a legend below it.
    DriveChartTitle title;
    title.name = rtrim(name);
    title.date = gameDate(ARCHIVE_DIR + "/" + name + "_game.txt");
    // Joins two shown lines, with a comma only when both have text: "A" and "B" give "A, B", while
    // "A" and a blank line give "A".
    auto fact = [&shown](std::size_t a, std::size_t b) {
        std::string s = trimmed(shown[a]);
        const std::string more = trimmed(shown[b]);
        if (!s.empty() && !more.empty()) s += ", ";
        return s + more;
    };
    title.facts = {fact(0, 1), fact(2, 3)};
    const auto paintPicture = [&story, &title](Canvas& c) {
        drawDriveChartPicture(c, DRIVE_CHART_WIDTH, DRIVE_CHART_HEIGHT, title, story.drives,
                              story.redDefendsWest);
    };
    bool saveRequested = false;

    Window w;
    w.caption = " Box Score";
    w.width = 390;
    // The chart's height is added separately, so a change to DRIVE_CHART_HEIGHT leaves the room
    // for the lines and buttons as it was.
    w.height = 470 + DRIVE_CHART_HEIGHT + 10;
    w.background = Rgb{240, 240, 240};
    w.items.push_back(font("Courier New", 1.2));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) w.items.push_back(item(Item::Kind::NewLine));
        Item line = item(Item::Kind::TextField);
        // The field keeps a pointer to this element, so shown must not grow or shrink once the
        // window is being built.
        line.textVar = &shown[i];
        line.readOnly = true;
        line.width = 33;
        w.items.push_back(line);
    }
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(item(Item::Kind::Centre));
    Item chart = item(Item::Kind::Graphics);
    chart.regionWidth = DRIVE_CHART_WIDTH;
    chart.regionHeight = DRIVE_CHART_HEIGHT;
    chart.paint = paint;
    w.items.push_back(chart);
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(font("", 1.0));
    w.items.push_back(item(Item::Kind::Centre));
    Item save = item(Item::Kind::Button, "Save Picture");
    // The callback only notes the request. The picture is written in the loop below, after
    // showModal has returned.
    save.callback = [&saveRequested] {
        saveRequested = true;
        return true;
    };
    w.items.push_back(save);
    w.items.push_back(item(Item::Kind::Text, "  "));
    w.items.push_back(item(Item::Kind::Button, "Return"));
    w.escapeCloses = true;
    for (;;) {
        // Cleared before each showing; otherwise leaving with Return or Escape after a save would
        // count as another save and the loop would not end.
        saveRequested = false;
        platform().showModal(w);
        if (!saveRequested) return;
        const std::string picture = driveChartPath(name);
        // The picture is painted afresh by paintPicture at its own size, not copied from the
        // window. Whether saving succeeds or fails, a message follows and the box score is shown
        // again.
        if (platform().savePicture(picture, drivePictureWidth(DRIVE_CHART_WIDTH),
                                   drivePictureHeight(DRIVE_CHART_HEIGHT), paintPicture))
            alertWindow(" Picture Saved", {"The drive chart was saved as", picture}, 1.2);
        else
            alertWindow(" Problem Saving File",
                        {"\"" + picture + "\" could not be written.", "The archived game is unchanged."},
                        1.2);
    }
}

// Shows every line it is given, in order, with no line skipped and no file read. naming is
// appended to the caption as it stands, so the caller supplies any separating blank.
void showBoxScoreLinesWindow(const std::string& naming, const std::vector<std::string>& lines) {
    std::vector<std::string> shown;
    // All fields share the width of the longest line, but at least 33: lines of 33 and 36
    // characters give fields of 36. shownLine cuts its input at SHOWN_LINE_MAX, so the width
    // cannot pass 80.
    std::size_t widest = 33;
    for (const std::string& l : lines) {
        shown.push_back(shownLine(l));
        widest = std::max(widest, shown.back().size());
    }
    Window w;
    w.caption = " Box Score" + naming;
    w.background = Rgb{240, 240, 240};
    w.items.push_back(font("Courier New", 1.2));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0) w.items.push_back(item(Item::Kind::NewLine));
        Item line = item(Item::Kind::TextField);
        line.textVar = &shown[i];
        line.readOnly = true;
        line.width = static_cast<int>(widest);
        w.items.push_back(line);
    }
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(item(Item::Kind::NewLine));
    w.items.push_back(font("", 1.0));
    w.items.push_back(item(Item::Kind::Centre));
    w.items.push_back(item(Item::Kind::Button, "Return"));
    w.escapeCloses = true;
    platform().showModal(w);
}

// Trailing blanks are removed so that they do not end up in the middle of the file name. The same
// name gives the same path each time, so a second save goes to the same place as the first.
std::string driveChartPath(const std::string& name) {
    return ARCHIVE_DIR + "/" + rtrim(name) + " drive chart.png";
}

}  // namespace tc
