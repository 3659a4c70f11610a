/*
 * Reads the rule book into one text and shows it in a modal window with a scrolling box. When the
 * file cannot be opened, a notice takes the place of the text, so the window opens either way.
 */
#include "display/rules_viewer.h"

#include <filesystem>
#include <fstream>

#include "display/items.h"
#include "records/lines.h"
#include "state/global.h"

namespace tc {

bool buildRulesText(const std::string& path, std::string& text) {
    // Binary mode keeps carriage returns on every platform; they are stripped below, so LF and CR
    // LF files give the same text.
    std::ifstream in(path, std::ios::binary);
    text.clear();
    if (!in) return false;
    std::string line;
    for (int n = 0; n < 600 && std::getline(in, line); ++n) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 120) line.resize(120);
        if (n > 0) {
            text = rtrim(text);
            text += "\r\n";
        }
        text += rtrim(line);
        // Checked after a whole line is added, so the cut can fall inside a line.
        if (text.size() >= 72000) {
            text.resize(72000);
            break;
        }
    }
    return true;
}

std::string rulesWindowText() {
    std::string text;
    if (!buildRulesText(RULES_FILE, text)) {
        // With an error code, absolute reports a failure without throwing.
        std::error_code ec;
        const auto where = std::filesystem::absolute(RULES_FILE, ec).string();
        text = "The rule book was not found.\r\n\r\nIt is looked for as\r\n" + where +
               "\r\n\r\nRun ./play to install it there.";
    }
    return text;
}

void SHOW_RULES() {
    // The window's centre is fixed the first time it is shown.
    static int centreX = -1, centreY = -1;
    if (centreX < 0) {
        centreX = GLOBAL.screenWidth / 2;
        centreY = GLOBAL.screenHeight / 2 + 40;
    }
    const std::string text = rulesWindowText();
    Window w;
    w.caption = "TURFCLASH Rules and Instructions";
    w.background = Rgb{165, 220, 150};
    w.width = 725;
    w.height = 750;
    // 362 and 375 are half the window's size; the lower bound of 1 keeps its top left corner on a
    // small screen.
    w.x = std::max(centreX - 362, 1);
    w.y = std::max(centreY - 375, 1);
    Items items;
    items.font("verdana", 1.0);
    Item& box = items.add(Item::Kind::ScrollText, text);
    box.width = 84;
    box.height = 40;
    items.pageBreak().newLine().text("  ").font("").button("RETURN");
    w.items = std::move(items.items);
    w.escapeCloses = true;
    platform().showModal(w);
}

}  // namespace tc
