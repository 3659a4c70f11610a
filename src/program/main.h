// The program's entry: the palette, the screen, the settings and metrics, then the title
// window loop until QUIT.
#pragma once

#include "platform/platform.h"

namespace tc {

// The title window: the title region above the menu buttons, as the screen size says.
Window titleWindow();

// Before "new game/" is written afresh (a new game, or an archived game extended): this copy
// must hold the data folder, and no save stopped half way may still need the game there (it
// is finished first when it can be). False, said in a message window, when not.
bool newGameFolderReady();

// Opens "new game/" afresh for a new game (its files, the box score, the draw log's header).
// False, said in a message window, when no game can start.
bool openNewGameFiles();

// Runs the program on the platform already installed (setPlatform). Returns when QUIT is
// pressed.
void MAIN();

}  // namespace tc
