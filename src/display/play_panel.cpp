#include "display/play_panel.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "state/global.h"

namespace tc {

namespace {

PlayPanelSource& source() {
    static PlayPanelSource s;
    return s;
}

// Narrower than this, a line would hold only a few words.
constexpr int MIN_PANEL_WIDTH = 150;

// text broken at blanks into rows no wider than width; a word wider than a row is cut.
std::vector<std::string> wrapToWidth(const std::string& text, int width, int indent,
                                     const FontSpec& f, Canvas& c) {
    std::vector<std::string> rows;
    std::istringstream words(text);
    std::string word, row;
    auto room = [&] { return rows.empty() ? width : width - indent; };
    while (words >> word) {
        const std::string tried = row.empty() ? word : row + " " + word;
        if (row.empty() || c.textWidth(tried, f) <= room()) {
            row = tried;
        } else {
            rows.push_back(row);
            row = word;
        }
        // A word alone too wide for its row is cut where it fits.
        while (c.textWidth(row, f) > room() && row.size() > 1) {
            std::size_t n = row.size() - 1;
            while (n > 1 && c.textWidth(row.substr(0, n), f) > room()) --n;
            rows.push_back(row.substr(0, n));
            row = row.substr(n);
        }
    }
    if (!row.empty() || rows.empty()) rows.push_back(row);
    return rows;
}

}  // namespace

void setPlayPanelSource(PlayPanelSource s) { source() = std::move(s); }
const PlayPanelSource& playPanelSource() { return source(); }

PlayPanelBox playPanelBox() {
    const Global& g = GLOBAL;
    PlayPanelBox b;
    const int sq = g.squareSize;
    // Clear of the yard labels, which stand a little beyond the field's edge.
    const int pad = sq / 3 + 4;
    b.left = g.fieldRight + pad;
    b.right = g.screenWidth - 1 - pad;
    b.top = g.fieldTop;
    b.bottom = g.fieldBottom;
    b.font = FontSpec{"arial", std::max(12, static_cast<int>(0.27 * sq)), 0, false, false};
    b.lineHeight = b.font.height + b.font.height / 4;
    b.indent = b.font.height;
    b.shown = b.right - b.left >= MIN_PANEL_WIDTH && b.bottom - b.top >= 4 * b.lineHeight;
    return b;
}

std::vector<PlayPanelRow> playPanelRows(const PlayPanelText& text, const PlayPanelBox& box,
                                        Canvas& c) {
    std::vector<PlayPanelRow> rows;
    const int width = box.right - box.left;
    auto add = [&](const std::string& line, bool earlier) {
        bool first = true;
        for (std::string& r : wrapToWidth(line, width, box.indent, box.font, c)) {
            rows.push_back(PlayPanelRow{std::move(r), earlier, first});
            first = false;
        }
    };
    for (const std::string& l : text.earlier) add(l, true);
    for (const std::string& l : text.current) add(l, false);
    // The newest rows stay: what no longer fits goes from the top.
    const int fit = std::max(0, (box.bottom - box.top) / std::max(1, box.lineHeight));
    if (static_cast<int>(rows.size()) > fit)
        rows.erase(rows.begin(), rows.end() - fit);
    return rows;
}

void drawPlayPanel(Canvas& c) {
    const PlayPanelSource& s = source();
    if (!s) return;
    const PlayPanelBox box = playPanelBox();
    if (!box.shown) return;
    PlayPanelText text = s();
    if (text.earlier.empty() && text.current.empty()) return;
    // The rows are broken anew only when the text or the box changed: measuring is the
    // costly part, and the field is redrawn at every event and animation frame.
    static PlayPanelText laidOut;
    static PlayPanelBox laidIn;
    static std::vector<PlayPanelRow> rows;
    if (!(text == laidOut && box == laidIn) || rows.empty()) {
        rows = playPanelRows(text, box, c);
        laidOut = std::move(text);
        laidIn = box;
    }
    const Global& g = GLOBAL;
    // Folded plays in grey, the play told in full in near white: both well above 4.5 : 1 on
    // the black of the window.
    const Rgb folded{160, 160, 160};
    const Rgb told{235, 235, 235};
    int y = box.top + box.font.height;
    bool wasEarlier = !rows.empty() && rows.front().earlier;
    for (const PlayPanelRow& r : rows) {
        if (wasEarlier && !r.earlier) {
            // A thin rule between the folded plays and the play told in full.
            const int ry = y - box.font.height - 1;
            c.line(box.left, ry, box.right, ry, 1, g.colourZoneLine);
        }
        wasEarlier = r.earlier;
        c.text(r.opens ? box.left : box.left + box.indent, y, r.text, box.font,
               r.earlier ? folded : told);
        y += box.lineHeight;
    }
}

}  // namespace tc
