#include "display/messages.h"

#include <cmath>

#include "core/global.h"

namespace tc {

void SECONDS_DELAY(double seconds) {
    Platform& p = platform();
    p.notePause(seconds);
    const double t0 = p.processorTime();
    // A busy wait on the program's own processor time: clicks made meanwhile wait too.
    volatile double sink = 0;
    do {
        double x = 1.23e16;
        for (int i = 0; i < 100; ++i) x += std::sqrt(x);
        sink = x;
    } while (p.processorTime() - t0 < seconds);
    (void)sink;
}

void PLAY_SOUND(const std::string& name) {
    if (!GLOBAL.muteSound) platform().playSound(name);
}

void resultSound(const std::string& name) {
    if (GLOBAL.replayMode) {
        GLOBAL.deferredSound = name;
        GLOBAL.deferredSound.resize(22, ' ');
    } else {
        PLAY_SOUND(name);
    }
}

namespace {

Item fontItem(const std::string& face, double size) {
    Item i;
    i.kind = Item::Kind::Font;
    i.text = face;
    i.size = size;
    return i;
}
Item kindItem(Item::Kind k) {
    Item i;
    i.kind = k;
    return i;
}
Item textItem(const std::string& s) {
    Item i;
    i.kind = Item::Kind::Text;
    i.text = s;
    return i;
}
Item buttonItem(const std::string& label, std::function<bool()> cb) {
    Item i;
    i.kind = Item::Kind::Button;
    i.text = label;
    i.callback = std::move(cb);
    return i;
}

Window messageWindow(const std::string& caption, const std::vector<std::string>& lines,
                     double textSize) {
    Window w;
    w.caption = caption;
    w.background = GLOBAL.colourAlertYellow;
    w.items.push_back(fontItem("arial", textSize));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) w.items.push_back(kindItem(Item::Kind::NewLine));
        w.items.push_back(textItem(lines[i]));
    }
    w.items.push_back(kindItem(Item::Kind::NewLine));
    w.items.push_back(kindItem(Item::Kind::NewLine));
    w.items.push_back(kindItem(Item::Kind::NewLine));
    w.items.push_back(fontItem("", 1.0));
    w.items.push_back(kindItem(Item::Kind::Centre));
    return w;
}

}  // namespace

void alertWindow(const std::string& caption, const std::vector<std::string>& lines,
                 double textSize) {
    Window w = messageWindow(caption, lines, textSize);
    w.items.push_back(buttonItem("OK", nullptr));
    platform().showModal(w);
}

void illegalWindow(const std::string& caption, const std::vector<std::string>& lines,
                   double textSize) {
    PLAY_SOUND("illegal");
    alertWindow(caption, lines, textSize);
}

bool yesNoWindow(const std::string& caption, const std::vector<std::string>& lines,
                 double textSize) {
    // A stale Yes from an earlier question must never answer this one.
    GLOBAL.yesPressed = false;
    Window w = messageWindow(caption, lines, textSize);
    w.items.push_back(buttonItem("Yes", [] {
        GLOBAL.yesPressed = true;
        return true;
    }));
    w.items.push_back(kindItem(Item::Kind::Tab));
    w.items.push_back(buttonItem("No", nullptr));
    platform().showModal(w);
    const bool yes = GLOBAL.yesPressed;
    GLOBAL.yesPressed = false;
    return yes;
}

void INVALID_CLICK() {
    if (!GLOBAL.offReady) return;
    alertWindow("", {"Mouse click on field is not appropriate.", "Offensive player must select a play."},
                1.4);
}

}  // namespace tc
