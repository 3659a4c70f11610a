#include "program/obsolete.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "display/messages.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "records/record_file.h"
#include "state/global.h"

namespace tc {

namespace {

// Every game-record line is written back at least this long (the longest record line).
constexpr std::size_t RECORD_LINE = 21;

// Characters 2 to 6 are "Mouse": a click line of the old layout.
bool oldLayout(std::string_view line) {
    // Asked of every line of a record at every replay: most fail at the 'M'.
    return line.size() >= 6 && line[1] == 'M' && line.substr(1, 5) == "Mouse";
}

bool labelStarts(const std::string& line, const char* word) { return line.rfind(word, 0) == 0; }

// The pixel value of an old click line: columns 13-16, or wider when it was written whole.
bool pixelValue(const std::string& line, int& v) {
    const int width = std::max(4, static_cast<int>(line.size()) - 12);
    return readIntField(line, 13, width, v);
}

// The square the click recorder gives a pixel: columns 0 and 21 lie beside the field, rows
// are only held to the field.
int columnOf(int x) {
    const Global& g = GLOBAL;
    if (x < g.fieldLeft) return 0;
    if (x > g.fieldRight) return 21;
    const int sq = std::max(1, g.squareSize);
    return std::clamp((x - g.fieldLeft) / sq + 1, 1, 20);
}

int rowOf(int y) {
    const Global& g = GLOBAL;
    const int sq = std::max(1, g.squareSize);
    return std::clamp((y - g.fieldTop) / sq + 1, 1, 15);
}

void notConverted(const std::vector<std::string>& why) {
    std::vector<std::string> lines = why;
    lines.push_back("Nothing was converted: the game record is unchanged.");
    alertWindow(" Record Not Converted", lines, 1.25);
}

}  // namespace

void OBSOLETE_FIX() {
    Global& g = GLOBAL;
    RecordFile& record = gameRecord();
    g.obsoleteRecord = false;
    record.rewind();
    for (std::size_t i = 0; i < record.lineCount() && !g.obsoleteRecord; ++i)
        g.obsoleteRecord = oldLayout(record.line(i));
    if (!g.obsoleteRecord) return;
    // The whole record, however long: no line of it may be lost when it is written back.
    std::vector<std::string> lines = record.lines();

    if (!yesNoWindow(" Warning",
                     {"The format of some data in the selected file",
                      "is obsolete and must be converted to be used.", "",
                      "Do you want the program to convert the data?"},
                     1.25))
        return;  // declined: the record stays as it is and cannot be replayed

    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        if (!oldLayout(line)) continue;
        const bool column = labelStarts(line, "jMouse");
        if (!column && !labelStarts(line, "iMouse")) continue;  // kept as it is
        int v = 0;
        if (!pixelValue(line, v)) {
            notConverted(
                {"Line " + std::to_string(i + 1) + " of \"" + record.path() + "\"",
                 "holds no pixel position in columns 13-16: \"" + line.substr(0, 40) + "\""});
            return;
        }
        line = column ? recordLine("jclick", rightInt(columnOf(v), 4))
                      : recordLine("iclick", rightInt(rowOf(v), 4));
    }
    for (std::string& line : lines)
        if (line.size() < RECORD_LINE) line.resize(RECORD_LINE, ' ');

    // A new file moved over the old one: a failure midway leaves the old record whole.
    const std::string path = record.path();
    if (!replaceFileLines(path, lines)) {
        notConverted({"The converted record could not be written to \"" + path + "\"."});
        return;
    }
    if (!record.open(path, RecordFile::Mode::Existing)) {
        alertWindow(" Record Not Converted",
                    {"The converted record \"" + path + "\" could not be read back:",
                     record.error().message()},
                    1.25);
        return;
    }
    g.obsoleteRecord = false;
}

}  // namespace tc
