/*
 * Tells an archived game's plays once as text, then shows that text in a modal window, anew after
 * each save, until it closes without one. Button callbacks only raise static flags, which are read
 * after the window has returned. The box gets a copy with changed line ends; the file gets the
 * text as told.
 */
#include "program/playbyplay_window.h"

#include <fstream>

#include "display/items.h"
#include "display/messages.h"
#include "program/playbyplay.h"
#include "records/game_files.h"
#include "records/lines.h"
#include "state/global.h"

namespace tc {

namespace {

bool& requested() {
    static bool flag = false;
    return flag;
}

bool& saveRequested() {
    static bool flag = false;
    return flag;
}

// Line ends as the rules viewer's text box takes them.
std::string boxText(const std::string& text) {
    std::string out;
    // Room for one added '\r' per 40 characters, an estimate only: 4000 characters reserve 4100,
    // and the string still grows if more are needed.
    out.reserve(text.size() + text.size() / 40);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

bool CB_PLAYBYPLAY() {
    requested() = true;
    return true;
}

bool takePlayByPlayRequest() {
    const bool was = requested();
    requested() = false;
    return was;
}

void clearPlayByPlayRequest() { requested() = false; }

std::string playByPlayPath(const std::string& name) {
    return ARCHIVE_DIR + "/" + rtrim(name) + " play-by-play.txt";
}

bool savePlayByPlay(const std::string& name, const std::string& text, std::string& problem) {
    const std::string path = playByPlayPath(name);
    // An earlier save under the same name is replaced; binary mode writes the line ends
    // untranslated.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    // Flushed before the last check: an error that shows only when the buffer empties would
    // otherwise pass unnoticed in the destructor.
    if (out) out.flush();
    if (!out) {
        problem = "\"" + path + "\" could not be written.";
        return false;
    }
    return true;
}

void showPlayByPlayWindow(const std::string& name) {
    const std::string entry = rtrim(name);
    const GameStory story = tellGame(entry);
    for (;;) {
        // Starts each pass false, so a window closed without "Save as Text" ends the loop below.
        saveRequested() = false;
        Window w;
        w.caption = " Play-by-Play: " + entry;
        w.background = Rgb{240, 240, 240};
        w.width = 725;
        w.height = 750;
        Items items;
        items.font("Courier New", 1.0);
        Item& box = items.add(Item::Kind::ScrollText, boxText(story.text));
        box.width = 80;
        box.height = 38;
        items.pageBreak().newLine().font("").centre();
        items.button("Save as Text", [] {
            saveRequested() = true;
            return true;
        });
        items.text("  ").button("RETURN");
        w.items = std::move(items.items);
        platform().showModal(w);
        if (!saveRequested()) return;
        saveRequested() = false;
        std::string problem;
        if (savePlayByPlay(entry, story.text, problem))
            alertWindow(" Play-by-Play Saved",
                        {"The play-by-play was saved as", playByPlayPath(entry)}, 1.2);
        else
            alertWindow(" Problem Saving File", {problem, "The archived game is unchanged."}, 1.2);
    }
}

}  // namespace tc
