// The panel beside the field: the play so far in words, as the play-by-play tells it, newest
// at the bottom, with the earlier plays of the game folded into one line each above it. The
// program hands the display its text through a source (the display never tells plays itself);
// the field view draws it in the strip right of the field at every drawing pass.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tc {

struct PlayPanelText {
    std::vector<std::string> earlier;  // one line a finished play, oldest first
    std::vector<std::string> current;  // the play told in full, one sentence a line
    bool operator==(const PlayPanelText&) const = default;
};

// Asked at every drawing pass; empty (the default): no panel.
using PlayPanelSource = std::function<PlayPanelText()>;
void setPlayPanelSource(PlayPanelSource source);
const PlayPanelSource& playPanelSource();

// Where the panel stands: the strip between the field's right edge and the screen's, as high
// as the field. Not shown when that strip is narrower than a readable line.
struct PlayPanelBox {
    bool shown = false;
    int left = 0, top = 0, right = 0, bottom = 0;
    FontSpec font;
    int lineHeight = 0;
    int indent = 0;  // of the rows that carry on a sentence
    bool operator==(const PlayPanelBox&) const = default;
};
PlayPanelBox playPanelBox();

// One row of the panel as drawn.
struct PlayPanelRow {
    std::string text;
    bool earlier = false;  // a folded play
    bool opens = false;    // the first row of its line (the others are indented)
    bool operator==(const PlayPanelRow&) const = default;
};
// The rows of text broken at blanks to the panel's width (measured on c), and only the newest
// that fit in its height: the oldest go first, folded plays before the current play.
std::vector<PlayPanelRow> playPanelRows(const PlayPanelText& text, const PlayPanelBox& box,
                                        Canvas& c);

// Draws the panel from its source (nothing without a source or room).
void drawPlayPanel(Canvas& c);

}  // namespace tc
