#include "core/main.h"

#include "core/global.h"

namespace tc {

// Until the title window stands: show the field window and wait for one event.
void MAIN() {
    Platform& p = platform();
    p.openFieldWindow(p.screenHeight() - 80, Rgb{0, 0, 0});
    p.fieldCanvas().fillRect(0, 0, p.screenWidth(), p.screenHeight() - 80, Rgb{130, 187, 116});
    p.fieldCanvas().makeVisible();
    Item quit;
    quit.kind = Item::Kind::Button;
    quit.text = "QUIT";
    p.fieldEvent({quit}, [](int, int, int) { return true; });
    p.closeFieldWindow();
}

}  // namespace tc
