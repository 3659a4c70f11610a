/*
 * Shows the settings dialog and commits its result to the global state. The dialog edits local
 * copies through pointers held by the window's items, so GLOBAL keeps its old values while the
 * window is up. Limits that had to be corrected bring the window back with the corrected numbers,
 * and only a pair that passes unchanged is stored and then saved.
 */
#include "settings/settings_window.h"

#include "core/global.h"
#include "display/messages.h"
#include "records/lines.h"
#include "settings/settings_file.h"

namespace tc {

// Leaves 0 <= minSquares <= maxSquares <= 99 with maxSquares at least 1, and returns true when
// either was altered. The maximum is settled before the minimum is compared with it: 5 and 0
// become 5 and 1, then 1 and 1.
bool correctLimits(int& minSquares, int& maxSquares) {
    bool changed = false;
    if (minSquares < 0) minSquares = 0, changed = true;
    if (maxSquares < 1) maxSquares = 1, changed = true;
    if (maxSquares > 99) maxSquares = 99, changed = true;
    if (minSquares > maxSquares) minSquares = maxSquares, changed = true;
    return changed;
}

namespace {

void add(Window& w, Item::Kind k, const std::string& text = "") {
    Item i;
    i.kind = k;
    i.text = text;
    w.items.push_back(i);
}

void line(Window& w, const std::string& text) {
    add(w, Item::Kind::Text, text);
    add(w, Item::Kind::NewLine);
}

}  // namespace

void SETTINGS_WINDOW() {
    Global& g = GLOBAL;
    const std::string speed = rtrim(g.replaySpeed);
    // An unrecognised speed gives 0, which matches none of the three choices.
    int radio = speed == "slow" ? 1 : speed == "moderate" ? 2 : speed == "fast" ? 3 : 0;
    bool mute = g.muteSound;
    int minS = g.minSquares, maxS = g.maxSquares;

    // The window is rebuilt on each pass, but the edited locals live outside the loop, so the
    // speed and mute choices survive a correction of the limits.
    for (;;) {
        Window w;
        w.caption = " SETTINGS";
        w.background = Rgb{255, 200, 100};
        w.width = 470;
        w.height = 470;
        // Centres the window: a screen 1920 wide gives (1920 - 470) * 0.5 = 725.
        w.x = static_cast<int>((g.screenWidth - 470) * 0.5);
        w.y = static_cast<int>((g.screenHeight - 470) * 0.5);
        Item f;
        f.kind = Item::Kind::Font;
        f.text = "arial";
        f.size = 1.25;
        w.items.push_back(f);
        line(w, "You can specify minimum and maximum limits for the total");
        line(w, "number of squares that men on a team can move during");
        line(w, "the team's turn. On each turn, the program defines the");
        line(w, "total number of squares based on a uniformly distributed");
        line(w, "random number between the specified limits.");
        add(w, Item::Kind::NewLine);
        line(w, "You can also specify the speed level for replay action");
        line(w, "and can choose to mute the sound effects.");
        add(w, Item::Kind::NewLine);
        add(w, Item::Kind::NewLine);
        line(w, "Limits on Squares per Turn (New Games)");
        add(w, Item::Kind::Text, "Minimum ");
        Item mn;
        mn.kind = Item::Kind::IntField;
        mn.intVar = &minS;
        mn.readOnly = false;
        mn.width = 2;
        w.items.push_back(mn);
        add(w, Item::Kind::Tab);
        add(w, Item::Kind::Text, "Maximum ");
        // Copies the minimum's field settings; the pointer must then be redirected, or both fields
        // would edit minS.
        Item mx = mn;
        mx.intVar = &maxS;
        w.items.push_back(mx);
        add(w, Item::Kind::NewLine);
        add(w, Item::Kind::NewLine);
        add(w, Item::Kind::Text, "Replay Speed:   ");
        Item rg;
        rg.kind = Item::Kind::RadioGroup;
        rg.options = {"Slow", "Moderate", "Fast"};
        rg.radioVar = &radio;
        w.items.push_back(rg);
        add(w, Item::Kind::NewLine);
        add(w, Item::Kind::NewLine);
        Item tg;
        tg.kind = Item::Kind::Toggle;
        tg.text = "Mute Sound Effects";
        tg.toggleVar = &mute;
        w.items.push_back(tg);
        add(w, Item::Kind::NewLine);
        add(w, Item::Kind::NewLine);
        add(w, Item::Kind::NewLine);
        add(w, Item::Kind::Centre);
        Item sf;
        sf.kind = Item::Kind::Font;
        w.items.push_back(sf);
        add(w, Item::Kind::Button, "OK");
        platform().showModal(w);
        if (!correctLimits(minS, maxS)) break;
    }
    g.minSquares = minS;
    g.maxSquares = maxS;
    // With 0 the stored speed and its delay stay as they were.
    if (radio >= 1 && radio <= 3) {
        static const char* words[] = {"", "slow", "moderate", "fast"};
        g.replaySpeed = fixedText(words[radio], 8);
        deriveReplayDelay();
    }
    g.muteSound = mute;
    // GLOBAL is already updated here, so a failed save loses nothing in this run.
    if (!saveSettings())
        alertWindow(" Settings Not Saved",
                    {"The settings could not be written to \"settings.txt\".",
                     "They stay in force until the program ends."},
                    1.25);
}

}  // namespace tc
