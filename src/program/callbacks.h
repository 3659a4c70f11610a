// Button callbacks. A callback sets request flags in GLOBAL, appends its record lines to the
// game record (live play only: in a replay the same flags come from the record) and returns
// true, which closes the window holding the button.
#pragma once

namespace tc {

// Control bar of the field window.
bool CB_EXIT();
bool CB_INSTANT_REPLAY();
bool CB_OFFREADY();
bool CB_DEFREADY();
bool CB_Q();
bool CB_F();
bool CB_H();
bool CB_T();
// The twelve pass zones: CB_ZONE(n) is the callback of the button "n".
bool CB_ZONE(int n);
bool CB_PASS();
bool CB_SCRAMBLE();
// RULES and Men during a game: they show their windows and change nothing of the game.
bool CB_RULES_INGAME();
bool CB_MEN_INGAME();

// Dialogs.
bool CB_KEEPGAME();
bool CB_EXTENDGAME();
bool CB_YES();

// The title window.
bool CB_RULES();
bool CB_MEN();
bool CB_SETTINGS();
bool CB_REPLAY();
bool CB_NEWGAME();
bool CB_QUIT();

// The speed-and-power window.
void showMenWindow();

// Hands the callbacks of the field's bars to the display (once is enough; again is harmless).
void installBarActions();

}  // namespace tc
