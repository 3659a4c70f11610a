/*
 * Shows the settings in one modal window and, when it closes without Escape, puts the choices in
 * force and saves them. The window edits local copies, so nothing changes while it is open. When a
 * host rules the game, the limits, match, sides, strength and pause are greyed and not written
 * back, while replay speed, sound, contrast and move marks remain the player's own. Without a
 * host, limits that had to be corrected bring the window up again.
 */
#include "display/settings_window.h"

#include "display/items.h"
#include "display/messages.h"
#include "records/lines.h"
#include "records/settings_file.h"
#include "state/global.h"

namespace tc {

// Leaves 1 <= maxSquares <= 99 and 0 <= minSquares <= maxSquares. The maximum is settled before
// the two are compared: 120 and 150 become 99 and 99. The result tells the caller whether anything
// was altered.
bool correctLimits(int& minSquares, int& maxSquares) {
    bool changed = false;
    if (minSquares < 0) minSquares = 0, changed = true;
    if (maxSquares < 1) maxSquares = 1, changed = true;
    if (maxSquares > 99) maxSquares = 99, changed = true;
    if (minSquares > maxSquares) minSquares = maxSquares, changed = true;
    return changed;
}

namespace {

void settingsWindow(const RuledElsewhere* host) {
    Global& g = GLOBAL;
    // Greyed items keep the address of this flag, so it must live as long as the window.
    static const bool greyed = true;
    // Greys the item added last, so it has to be called straight after the field it is meant for.
    const auto ruled = [host](Items& items) {
        if (host) items.items.back().greyed = &greyed;
    };
    const std::string speed = rtrim(g.replaySpeed);
    // Radio values count from 1 in the order of the options below. An unknown speed gives 0, and
    // if it is still 0 at the end, the stored speed is kept.
    int radio = speed == "slow" ? 1 : speed == "moderate" ? 2 : speed == "fast" ? 3 : 0;
    bool mute = g.muteSound;
    bool contrast = highContrast();
    bool moves = showMoves();
    // Choices 1 to 4 stand for 1, 3, 5 and 7 games; the options below and the setMatchGames call
    // must keep the same order.
    int match = matchGames() == 3 ? 2 : matchGames() == 5 ? 3 : matchGames() == 7 ? 4 : 1;
    int minS = host ? host->minSquares : g.minSquares, maxS = host ? host->maxSquares : g.maxSquares;
    int red = g.redComputer ? 2 : 1, yellow = g.yellowComputer ? 2 : 1;
    const std::string level0 = rtrim(g.computerStrength);
    // Any other stored word counts as Pro.
    int strength = level0 == "Club" ? 1 : level0 == "All-Pro" ? 3 : 2;
    std::string pause = movePauseText(g.movePause);
    bool escaped = false;  // Escape leaves the settings as they were, unsaved

    // Each round builds the window from the same locals, so the player's other choices survive a
    // correction. Entering 30 and 20 brings it back showing 20 and 20.
    for (;;) {
        Window w;
        w.caption = " SETTINGS";
        w.background = Rgb{255, 200, 100};
        w.width = 470;
        // The top edge is reckoned from 470, not from this height: on a screen 1080 high the
        // window runs from 305 to 905.
        w.height = 600;
        w.x = static_cast<int>((g.screenWidth - 470) * 0.5);
        // The top edge stays where the four settings always had it; the players' lines go below.
        w.y = static_cast<int>((g.screenHeight - 470) * 0.5);
        Items items;
        items.font("arial", 1.25);
        for (const char* line : {"You can specify minimum and maximum limits for the total",
                                 "number of squares that men on a team can move during",
                                 "the team's turn. On each turn, the program defines the",
                                 "total number of squares based on a uniformly distributed",
                                 "random number between the specified limits."})
            items.text(line).newLine();
        items.newLine();
        items.text("You can also specify the speed level for replay action").newLine();
        items.text("and can choose to mute the sound effects.").newLine(3);
        items.text(host ? "Limits on Squares per Turn (the Host's)" : "Limits on Squares per Turn (New Games)")
            .newLine();
        items.text("Minimum ").intField(&minS, 2, false);
        ruled(items);
        items.tab().text("Maximum ").intField(&maxS, 2, false);
        ruled(items);
        items.newLine(2);
        items.text("Replay Speed:   ");
        // Set the options and the variable before adding another item, since a growing item list
        // may move this one.
        Item& speeds = items.add(Item::Kind::RadioGroup);
        speeds.options = {"Slow", "Moderate", "Fast"};
        speeds.radioVar = &radio;
        items.newLine(2);
        Item& muted = items.add(Item::Kind::Toggle, "Mute Sound Effects");
        muted.toggleVar = &mute;
        // A match: the games it may take (1, today's single game).
        items.tab().text("Match: ");
        Item& games = items.add(Item::Kind::RadioGroup);
        games.options = {"1", "3", "5", "7"};
        games.radioVar = &match;
        ruled(items);
        items.text(" games");
        items.newLine(2);
        Item& contrasted = items.add(Item::Kind::Toggle, "High Contrast");
        contrasted.toggleVar = &contrast;
        items.tab();
        Item& marked = items.add(Item::Kind::Toggle, "Show Moves");
        marked.toggleVar = &moves;
        // Who plays each side, and how the computer plays.
        items.newLine(2).text("RED:   ");
        Item& redWho = items.add(Item::Kind::RadioGroup);
        redWho.options = {"RED Person", "RED Computer"};
        redWho.radioVar = &red;
        ruled(items);
        items.newLine().text("YELLOW:   ");
        Item& yellowWho = items.add(Item::Kind::RadioGroup);
        yellowWho.options = {"YELLOW Person", "YELLOW Computer"};
        yellowWho.radioVar = &yellow;
        ruled(items);
        items.newLine().text("Computer Strength:   ");
        Item& level = items.add(Item::Kind::RadioGroup);
        level.options = {"Club", "Pro", "All-Pro"};
        level.radioVar = &strength;
        ruled(items);
        items.newLine().text("Computer's Pause Between Moves (seconds) ");
        items.textField(&pause, 5, false, 8);
        ruled(items);
        items.newLine(3).centre().font("").button("OK");
        w.items = std::move(items.items);
        w.escapeCloses = true;
        w.escaped = &escaped;
        platform().showModal(w);
        // Leaves before the first write to GLOBAL, even after a round that corrected the limits.
        if (escaped) return;
        // With a host the limits are neither checked nor changed here.
        if (host || !correctLimits(minS, maxS)) break;
    }
    if (!host) {
        g.minSquares = minS;
        g.maxSquares = maxS;
    }
    if (radio >= 1 && radio <= 3) {
        // The empty first entry lets radio values 1 to 3 serve as indexes.
        static const char* words[] = {"", "slow", "moderate", "fast"};
        g.replaySpeed = fixedText(words[radio], 8);
        deriveReplayDelay();
    }
    g.muteSound = mute;
    // Skipping these under a host keeps the player's own values for later games.
    if (!host) {
        g.redComputer = red == 2;
        g.yellowComputer = yellow == 2;
        g.computerStrength = strength == 1 ? "Club" : strength == 3 ? "All-Pro" : "Pro";
        parseMovePause(pause, g.movePause);  // a pause that is no number keeps the old one
        setMatchGames(match == 2 ? 3 : match == 3 ? 5 : match == 4 ? 7 : 1);
    }
    setHighContrast(contrast);
    setShowMoves(moves);
    // Saving comes last, after every choice has been put in force; a failure only brings the
    // warning and undoes nothing.
    if (!saveSettings())
        alertWindow(" Settings Not Saved",
                    {"The settings could not be written to \"settings.txt\".",
                     "They stay in force until the program ends."},
                    1.25);
}

}  // namespace

void SETTINGS_WINDOW() { settingsWindow(nullptr); }

// The pointer is used only until the window closes, so host need not outlive the call.
void SETTINGS_WINDOW(const RuledElsewhere& host) { settingsWindow(&host); }

}  // namespace tc
