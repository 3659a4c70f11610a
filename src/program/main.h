// The program's entry: the palette, the screen, the settings and metrics, then the title
// window loop until QUIT.
#pragma once

namespace tc {

// Runs the program on the platform already installed (setPlatform). Returns when QUIT is
// pressed.
void MAIN();

}  // namespace tc
