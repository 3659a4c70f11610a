// The program's entry: the palette, the screen, the settings and metrics, then the title
// window loop until QUIT.
#pragma once

#include "platform/platform.h"

namespace tc {

// The title window: the title region above the menu buttons, as the screen size says.
Window titleWindow();

// Runs the program on the platform already installed (setPlatform). Returns when QUIT is
// pressed.
void MAIN();

}  // namespace tc
