/*
 * Stands in for a screen, mouse, clock and random source, so the game can run on queued or
 * scripted actions and leave a record of what it showed. A window or bar is flattened into a
 * ShownWindow, recorded and emitted; then runWindow takes actions until one of them ends it. An
 * action that does not fit what is waiting throws ScriptError, and a source with nothing left
 * throws ScriptEnded. Timed windows are recorded as holds and return at once. Emitted lines go to
 * the transcript and the sink in the order things happened.
 */
#include "platform/headless/headless.h"

#include "platform/keys.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tc::headless {

namespace {

std::string cutTrailing(const std::string& s) {
    // Only blanks are cut, not tabs or line ends. A text of nothing but blanks finds no last
    // character and comes back empty.
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string cutBoth(const std::string& s) {
    std::size_t start = s.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : cutTrailing(s.substr(start));
}

// What a field shows: the number, or the text as held.
std::string fieldValue(const Item& item) {
    // A field bound to no variable shows as empty; its pointer is tested before it is read.
    if (item.kind == Item::Kind::IntField) {
        return item.intVar ? std::to_string(*item.intVar) : std::string();
    }
    return item.textVar ? *item.textVar : std::string();
}

bool isField(const Item& item) {
    return item.kind == Item::Kind::IntField || item.kind == Item::Kind::TextField;
}

bool isGreyed(const Item& item) { return item.greyed != nullptr && *item.greyed; }

// Draws are shown as the draw log writes them: 12 decimals, without the leading blanks.
std::string drawText(double v) {
    char buf[64];
    // The width of 15 pads short numbers: 0.5 has 14 characters in this form and gets one blank in
    // front, which cutBoth takes off again.
    std::snprintf(buf, sizeof buf, "%15.12f", v);
    return cutBoth(buf);
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Appends a separator and a quoted text. The texts are appended in place: a literal put in
// front of a temporary string makes GCC 12 at -O3 warn of an overlapping copy that cannot
// happen (-Wrestrict).
void appendQuoted(std::string& out, const char* separator, const std::string& text) {
    out.append(separator);
    out.push_back('"');
    out.append(text);
    out.push_back('"');
}

std::string buttonsText(const ShownWindow& w) {
    std::string s = "buttons";
    for (const std::string& b : w.buttons) appendQuoted(s, " ", b);
    return s;
}

std::string transcriptLine(const ShownWindow& w) {
    std::string s = w.isBar ? "bar" : "window";
    // A bar gives its prompt, a window its caption and then its lines, as in: window "Kickoff" |
    // "Ready?" buttons "OK".
    appendQuoted(s, " ", w.isBar ? w.prompt : w.caption);
    if (!w.isBar)
        for (const std::string& line : w.lines) appendQuoted(s, " | ", line);
    s.push_back(' ');
    return s.append(buttonsText(w));
}

// How error messages name what was waiting.
std::string waitingName(const ShownWindow& w) {
    return w.isBar ? "bar " + quoted(w.prompt) : "window " + quoted(w.caption);
}

std::string buttonName(int button) { return button == 2 ? "right" : "left"; }

// The script line that stands for an action that did not come from a script.
std::string actionText(const Action& a) {
    switch (a.kind) {
        case Action::Kind::Press:
            return "press " + quoted(a.text);
        case Action::Kind::Click:
            return "clickpx " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
                   buttonName(a.button);
        case Action::Kind::Field:
            return "field " + std::to_string(a.n) + " " + quoted(a.text);
        case Action::Kind::Select:
            return "select " + std::to_string(a.n);
        case Action::Kind::Radio:
            return "radio " + quoted(a.text) + (a.on ? "" : " off");
        case Action::Kind::Key:
            return "key " + a.text;
        case Action::Kind::Type:
            return "type " + std::to_string(a.n) + " " + quoted(a.text);
        case Action::Kind::ReplayControl:
            return "replay " + a.text;
    }
    return "?";
}

std::string describeAction(const Action& a) {
    std::string text = a.source.empty() ? actionText(a) : a.source;
    if (a.scriptLine > 0) return "line " + std::to_string(a.scriptLine) + ": " + text;
    return text;
}

// Never returns, so callers may use what they looked up right after it without a second test.
[[noreturn]] void refuse(const Action& a, const ShownWindow& w, const std::string& why) {
    throw ScriptError(describeAction(a) + ": " + why + " (waiting: " + waitingName(w) + ")");
}

// A whole integer, blanks around it allowed.
bool parseInt(const std::string& text, int& out) {
    std::string t = cutBoth(text);
    if (t.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    long v = std::strtol(t.c_str(), &end, 10);
    // *end must be the closing zero: "12x" is refused although strtol read 12 from it. The limits
    // are those of a 32-bit int, needed where long is wider. out keeps its value on failure.
    if (errno != 0 || *end != '\0' || v < -2147483647L - 1 || v > 2147483647L) return false;
    out = static_cast<int>(v);
    return true;
}

std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;  // UTF-8 continuation bytes belong to the character before
    }
    return n;
}

}  // namespace

// ---- Recording canvas --------------------------------------------------------------------

namespace {
void keep(RecordingCanvas& c, DrawCall call) {
    // Counts every call, kept or not, so with recording off count goes on rising while calls stays
    // as it is.
    ++c.count;
    if (c.recording) c.calls.push_back(std::move(call));
}
// What the four numbers mean depends on the op: two corners for a rectangle, the two ends for a
// line, but centre and radii for an ellipse, with rx and ry held in x2 and y2.
DrawCall shape(DrawCall::Op op, int a, int b, int cc, int d, int width, Rgb colour) {
    DrawCall call;
    call.op = op;
    call.x1 = a;
    call.y1 = b;
    call.x2 = cc;
    call.y2 = d;
    call.lineWidth = width;
    call.colour = colour;
    return call;
}
}  // namespace

void RecordingCanvas::fillRect(int x1, int y1, int x2, int y2, Rgb colour) {
    keep(*this, shape(DrawCall::Op::FillRect, x1, y1, x2, y2, lineWidth_, colour));
}

void RecordingCanvas::outlineRect(int x1, int y1, int x2, int y2, Rgb colour) {
    keep(*this, shape(DrawCall::Op::OutlineRect, x1, y1, x2, y2, lineWidth_, colour));
}

void RecordingCanvas::fillEllipse(int cx, int cy, int rx, int ry, Rgb colour) {
    keep(*this, shape(DrawCall::Op::FillEllipse, cx, cy, rx, ry, lineWidth_, colour));
}

void RecordingCanvas::outlineEllipse(int cx, int cy, int rx, int ry, Rgb colour) {
    keep(*this, shape(DrawCall::Op::OutlineEllipse, cx, cy, rx, ry, lineWidth_, colour));
}

// Holds for the calls that follow until it is set again. line() brings its own width and leaves
// this one alone.
void RecordingCanvas::setLineWidth(int width) { lineWidth_ = width; }

void RecordingCanvas::line(int x1, int y1, int x2, int y2, int width, Rgb colour) {
    keep(*this, shape(DrawCall::Op::Line, x1, y1, x2, y2, width, colour));
}

void RecordingCanvas::text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour) {
    DrawCall call = shape(DrawCall::Op::Text, x, y, 0, 0, lineWidth_, colour);
    call.text = s;
    call.font = font;
    keep(*this, std::move(call));
}

int RecordingCanvas::textWidth(const std::string& s, const FontSpec& font) {
    // An estimate without real glyphs: the font's width for each character, or half its height
    // when no width is given. Ten characters at height 12 and width 0 come to 60. Characters are
    // counted, not bytes, and a fraction is cut off.
    double perCharacter = font.width > 0 ? font.width : 0.5 * font.height;
    return static_cast<int>(static_cast<double>(characters(s)) * perCharacter);
}

void RecordingCanvas::image(const std::string& resource, int x, int y) {
    DrawCall call = shape(DrawCall::Op::Image, x, y, 0, 0, lineWidth_, Rgb{});
    // The resource's name travels in the call's text field. Nothing is loaded here, so a wrong
    // name shows only in the recorded call.
    call.text = resource;
    keep(*this, std::move(call));
}

void RecordingCanvas::makeVisible() {
    keep(*this, shape(DrawCall::Op::Visible, 0, 0, 0, 0, lineWidth_, Rgb{}));
}

// ---- Actions -----------------------------------------------------------------------------

std::optional<Action> QueueSource::next() {
    if (actions.empty()) return std::nullopt;
    // Moved out before pop_front, which destroys the front element.
    Action a = std::move(actions.front());
    actions.pop_front();
    return a;
}

std::optional<Action> QueueSource::nextReplayControl() {
    // Looks before it takes: an action of another kind stays at the front for the window it is
    // meant for.
    if (actions.empty() || actions.front().kind != Action::Kind::ReplayControl) return std::nullopt;
    return next();
}

HeadlessPlatform::HeadlessPlatform(int width, int height) : width_(width), height_(height) {}

// Only queues the action. Its label is matched when runWindow takes it, so a wrong one is reported
// there and not here. This holds for the queueing methods below as well.
void HeadlessPlatform::press(const std::string& label) {
    Action a;
    a.kind = Action::Kind::Press;
    a.text = label;
    queue_.actions.push_back(std::move(a));
}

void HeadlessPlatform::clickPixel(int x, int y, int button) {
    Action a;
    a.kind = Action::Kind::Click;
    a.x = x;
    a.y = y;
    a.button = button;
    queue_.actions.push_back(std::move(a));
}

void HeadlessPlatform::typeField(int n, const std::string& text) {
    Action a;
    a.kind = Action::Kind::Field;
    a.n = n;
    a.text = text;
    queue_.actions.push_back(std::move(a));
}

void HeadlessPlatform::select(int n) {
    Action a;
    a.kind = Action::Kind::Select;
    a.n = n;
    queue_.actions.push_back(std::move(a));
}

void HeadlessPlatform::radio(const std::string& label) {
    Action a;
    a.kind = Action::Kind::Radio;
    a.text = label;
    queue_.actions.push_back(std::move(a));
}

void HeadlessPlatform::radioOff(const std::string& label) {
    // radio() queues the action switched on, and the entry at the back is then changed, so the two
    // steps belong together.
    radio(label);
    queue_.actions.back().on = false;
}

void HeadlessPlatform::key(const std::string& name) {
    Action a;
    a.kind = Action::Kind::Key;
    a.text = name;
    queue_.actions.push_back(std::move(a));
}

void HeadlessPlatform::replayControl(const std::string& control) {
    Action a;
    a.kind = Action::Kind::ReplayControl;
    a.text = control;
    queue_.actions.push_back(std::move(a));
}

void HeadlessPlatform::type(int n, const std::string& text) {
    // Shares everything with a Field action but the kind. runWindow lets a Field replace the whole
    // text, while a Type may go after what is there.
    typeField(n, text);
    queue_.actions.back().kind = Action::Kind::Type;
}

// ---- Random source -----------------------------------------------------------------------

void HeadlessPlatform::scriptDraws(const std::vector<double>& values) {
    // Added behind the values still waiting. uniform() uses these up from the front before it
    // turns to the generator, which does not advance meanwhile, so a seed's sequence starts after
    // the last scripted draw.
    scripted_.insert(scripted_.end(), values.begin(), values.end());
}

void HeadlessPlatform::seed(std::uint64_t s) {
    rng_.seed(s);
    // Makes a later seedFromTime() leave this sequence alone.
    explicitSeed_ = true;
}

void HeadlessPlatform::seedFromTime() {
    seededFromTime_ = true;
    if (explicitSeed_) return;  // a harness's seed makes the run repeatable
    auto now = std::chrono::system_clock::now().time_since_epoch().count();
    auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    // The shift keeps the two readings from cancelling: a plain exclusive or of equal values would
    // be 0.
    rng_.seed(static_cast<std::uint64_t>(now) ^ (static_cast<std::uint64_t>(tick) << 1));
}

// A generated value runs from 0 up to, but not including, 1. A scripted one is passed on as it is,
// without a range check. Both kinds are recorded and emitted alike.
double HeadlessPlatform::uniform() {
    double v;
    if (!scripted_.empty()) {
        v = scripted_.front();
        scripted_.pop_front();
    } else {
        // 53 random bits: the same sequence for a seed with any standard library.
        v = static_cast<double>(rng_() >> 11) * 0x1.0p-53;
    }
    draws.push_back(v);
    emit("draw " + drawText(v));
    return v;
}

// ---- Time, sound, traces -----------------------------------------------------------------

double HeadlessPlatform::processorTime() {
    // The clock moves by the pauses asked for, whether the waiting routine notes its pause
    // before or after it first reads the clock: each reading moves the clock on by a
    // millisecond and by any pause not yet waited for, so that every busy wait ends at once.
    double now = clock_;
    // With the clock at 10, notePause(0.5) moves it to 10.5 and owes 0.5. The first reading then
    // gives 10.5 and leaves the clock at 11.001, so the second is already past a wait of 0.5 begun
    // at the first.
    clock_ += owedPause_ + 0.001;
    owedPause_ = 0;
    return now;
}

void HeadlessPlatform::notePause(double seconds) {
    pauses.push_back(seconds);
    // A pause of zero or less is still recorded and emitted but does not touch the clock, which
    // would otherwise run backwards.
    if (seconds > 0) {
        clock_ += seconds;
        owedPause_ += seconds;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    emit(std::string("delay ") + buf);
}

void HeadlessPlatform::playSound(const std::string& name) {
    sounds.push_back(name);
    emit("sound " + name);
}

void HeadlessPlatform::trace(const std::string& kind, const std::string& text) {
    emit(kind + " " + quoted(cutTrailing(text)));
}

void HeadlessPlatform::computerAction(const std::string& action) { emit("computer> " + action); }

void HeadlessPlatform::emit(const std::string& line) {
    // The two outputs are independent: the sink hears each line even when no transcript is kept.
    if (keepTranscript) transcript.push_back(line);
    if (sink) sink(line);
}

// ---- Windows -----------------------------------------------------------------------------

ShownWindow HeadlessPlatform::describe(const Window& window) {
    // Rebuilds the visible lines from a flat list of items. Texts, tabs and field values run on in
    // one line until a line break ends it, so the text "Down: " followed by a number field holding
    // 3 gives "Down: 3".
    ShownWindow shown;
    shown.caption = cutTrailing(window.caption);
    std::string line;
    auto endLine = [&] {
        // Blanks at the start stay, so an indented line keeps its indent. A line left empty by the
        // cut is dropped.
        std::string cut = cutTrailing(line);
        if (!cut.empty()) shown.lines.push_back(cut);
        line.clear();
    };
    for (const Item& item : window.items) {
        switch (item.kind) {
            case Item::Kind::Tab:
                line += ' ';
                break;
            case Item::Kind::NewLine:
            case Item::Kind::PageBreak:
                endLine();
                break;
            case Item::Kind::Text:
                for (char c : item.text) {
                    if (c == '\n') {
                        endLine();
                    } else if (c != '\r') {
                        line += c;
                    }
                }
                break;
            case Item::Kind::IntField:
            case Item::Kind::TextField:
                line += fieldValue(item);
                break;
            case Item::Kind::Button:
                shown.buttons.push_back(cutTrailing(item.text));
                // Runs in step with buttons, the same index meaning the same button. It is the
                // state at this moment; runWindow asks isGreyed again for each action.
                shown.greyed.push_back(isGreyed(item));
                break;
            // List boxes, radio groups and toggles add nothing to the lines, so the transcript
            // does not tell that a window has them.
            default:
                break;
        }
    }
    // The last line may have no NewLine behind it and would be lost without this call.
    endLine();
    return shown;
}

ShownWindow HeadlessPlatform::describeBar(const std::vector<Item>& bar) {
    ShownWindow shown;
    shown.isBar = true;
    std::string prompt;
    for (const Item& item : bar) {
        if (item.kind == Item::Kind::Text) prompt += item.text;
        // Notes are kept apart from the prompt and do not appear in the transcript line.
        if (item.kind == Item::Kind::Note) shown.notes.push_back(item.text);
        if (isField(item)) prompt += fieldValue(item);
        if (item.kind == Item::Kind::Button) {
            shown.buttons.push_back(cutTrailing(item.text));
            shown.greyed.push_back(isGreyed(item));
        }
    }
    // The bar's spacing blanks before the prompt are layout, not text.
    shown.prompt = cutBoth(prompt);
    return shown;
}

void HeadlessPlatform::showModal(const Window& window) {
    // Graphics are painted once, before the window is recorded. runWindow does not paint again
    // while it waits.
    for (const Item& item : window.items) {
        if (item.kind == Item::Kind::Graphics && item.paint) item.paint(canvas_);
    }
    ShownWindow shown = describe(window);
    // A copy made before any action runs: it goes on showing the values the window opened with,
    // and so do the error messages built from shown.
    windows.push_back(shown);
    emit(transcriptLine(shown));

    if (autoOk_) {
        // A plain notice: one "OK" and nothing to fill in.
        const Item* only = nullptr;
        int buttons = 0;
        bool inputs = false;
        for (const Item& item : window.items) {
            if (item.kind == Item::Kind::Button) {
                ++buttons;
                only = &item;
            }
            // A read-only field cannot be filled in, so it does not keep a window from being a
            // plain notice.
            if ((isField(item) && !item.readOnly) || item.kind == Item::Kind::ListBox ||
                item.kind == Item::Kind::RadioGroup || item.kind == Item::Kind::Toggle) {
                inputs = true;
            }
        }
        // only points at a button whenever buttons is 1, and that test comes first, so it is not
        // read while null.
        if (buttons == 1 && !inputs && cutTrailing(only->text) == "OK" && !isGreyed(*only)) {
            // A callback that returns false keeps the window open. It has then run once already,
            // and runWindow waits for a real action.
            if (!only->callback || only->callback()) return;
        }
    }
    // No mouse handler is passed because a window's clicks go to its own Graphics item. The window
    // itself is passed for its Escape settings.
    runWindow(window.items, shown, nullptr, false, &window);
}

void HeadlessPlatform::openFieldWindow(int regionHeight, Rgb background) {
    fieldOpen_ = true;
    // Together with the platform's width this bounds the clicks that runWindow accepts on a bar.
    // With the field closed, or a height of 0 or less, they are not bounded.
    fieldRegionHeight_ = regionHeight;
    fieldBackground_ = background;
}

void HeadlessPlatform::closeFieldWindow() { fieldOpen_ = false; }

void HeadlessPlatform::fieldEvent(const std::vector<Item>& bar,
                                  const std::function<bool(int, int, int)>& onMouse) {
    ShownWindow shown = describeBar(bar);
    windows.push_back(shown);
    emit(transcriptLine(shown));
    // onMouse is passed by address and used only until runWindow returns, so it need not outlive
    // this call.
    runWindow(bar, shown, &onMouse, true);
}

namespace {
std::vector<std::string> pressable(const std::vector<Item>& items) {
    std::vector<std::string> out;
    for (const Item& item : items)
        if (item.kind == Item::Kind::Button && !isGreyed(item)) out.push_back(cutTrailing(item.text));
    return out;
}
}  // namespace

bool HeadlessPlatform::fieldEventFor(const std::vector<Item>& bar,
                                     const std::function<bool(int, int, int)>& onMouse,
                                     double seconds) {
    (void)onMouse;
    // Takes no action and, unlike showModalFor, adds nothing to windows or the transcript. The
    // hold is the only trace of this bar.
    holds.push_back({describeBar(bar), seconds, pressable(bar)});
    return false;
}

bool HeadlessPlatform::showModalFor(const Window& window, double seconds) {
    for (const Item& item : window.items) {
        if (item.kind == Item::Kind::Graphics && item.paint) item.paint(canvas_);
    }
    ShownWindow shown = describe(window);
    windows.push_back(shown);
    emit(transcriptLine(shown));
    // windows tells what was shown; the hold adds for how long and which buttons were not greyed.
    holds.push_back({shown, seconds, pressable(window.items)});
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    emit(std::string("held ") + buf);  // no wait: it closes by itself
    return false;
}

Action HeadlessPlatform::nextAction(const ShownWindow& waiting) {
    emit("wait");
    // Runs before the source is asked, so it may still queue the very action this wait takes.
    if (onWait) onWait();
    // A source that was set replaces the queue altogether, and actions queued meanwhile stay
    // untouched. The cast gives both branches one type.
    ActionSource& source = source_ ? *source_ : static_cast<ActionSource&>(queue_);
    std::optional<Action> a;
    try {
        a = source.next();
    } catch (const ScriptError& e) {
        // The source is not told what is on screen, so its error is thrown again with the waiting
        // window's name added.
        throw ScriptError(std::string(e.what()) + " (waiting: " + waitingName(waiting) + ")");
    }
    if (!a) throw ScriptEnded(waiting.isBar ? waiting.prompt : waiting.caption);
    // Emitted before the action is applied, so a refused action still stands in the transcript as
    // the last thing tried.
    emit("> " + (a->source.empty() ? actionText(*a) : a->source));
    return *a;
}

// Applies actions one by one until one ends the window. A press or a button's key ends it when the
// button has no callback or its callback returns true, a click when its handler returns true.
// Entries in fields, lists and radio buttons leave it waiting. Items are searched and their greyed
// state read anew for each action, so one action can enable the button the next one presses.
void HeadlessPlatform::runWindow(const std::vector<Item>& items, const ShownWindow& shown,
                                 const std::function<bool(int, int, int)>* onMouse, bool isBar,
                                 const Window* window) {
    std::vector<const Item*> typedInto;  // text fields typed into since the window showed
    for (;;) {
        Action a = nextAction(shown);
        switch (a.kind) {
            case Action::Kind::Press: {
                const Item* found = nullptr;
                // Labels may occur twice. A greyed button is passed over for an enabled one
                // further on, and this flag only picks the message when there is none.
                bool greyedOnly = false;
                for (const Item& item : items) {
                    if (item.kind != Item::Kind::Button) continue;
                    if (cutTrailing(item.text) != cutTrailing(a.text)) continue;
                    if (isGreyed(item)) {
                        greyedOnly = true;
                        continue;
                    }
                    found = &item;
                    break;
                }
                if (!found && greyedOnly)
                    refuse(a, shown, "the button \"" + a.text + "\" is greyed");
                if (!found)
                    refuse(a, shown, "no button \"" + a.text + "\" (" + buttonsText(shown) + ")");
                if (!found->callback || found->callback()) return;
                break;
            }
            case Action::Kind::Click: {
                if (a.button != 1 && a.button != 2) refuse(a, shown, "no such mouse button");
                const std::function<bool(int, int, int)>* target = nullptr;
                if (isBar) {
                    // The limits are half open: at a width of 640, x may be 0 to 639. Clicks in a
                    // modal window are not checked this way.
                    if (fieldOpen_ && fieldRegionHeight_ > 0 &&
                        (a.x < 0 || a.x >= width_ || a.y < 0 || a.y >= fieldRegionHeight_)) {
                        refuse(a, shown,
                               "the click is outside the field's graphics region (" +
                                   std::to_string(width_) + " x " +
                                   std::to_string(fieldRegionHeight_) + ")");
                    }
                    target = onMouse;
                } else {
                    // The first Graphics item with a handler gets the click wherever it falls,
                    // with the coordinates as given.
                    for (const Item& item : items) {
                        if (item.kind == Item::Kind::Graphics && item.onMouse) {
                            target = &item.onMouse;
                            break;
                        }
                    }
                }
                // Either the pointer is null, as replayPause passes it, or the function it points
                // to is empty, and calling an empty std::function would throw.
                if (!target || !*target) {
                    refuse(a, shown,
                           isBar ? "the field takes no click here"
                                 : "a modal window waits, not the field");
                }
                if ((*target)(a.x, a.y, a.button)) return;
                break;
            }
            case Action::Kind::Field:
            case Action::Kind::Type: {
                const Item* found = nullptr;
                int n = 0;
                for (const Item& item : items) {
                    // The order of the tests matters: n grows only for editable fields, so with a
                    // read-only field between two editable ones, field 2 is the last of the three.
                    // Greyed fields are counted and refused afterwards.
                    if (isField(item) && !item.readOnly && ++n == a.n) {
                        found = &item;
                        break;
                    }
                }
                if (!found) refuse(a, shown, "no editable field " + std::to_string(a.n));
                if (isGreyed(*found)) refuse(a, shown, "field " + std::to_string(a.n) + " is greyed");
                if (found->kind == Item::Kind::IntField) {
                    int v = 0;
                    // refuse throws, so the variable keeps its old number unless the whole text is
                    // one.
                    if (!parseInt(a.text, v)) refuse(a, shown, "not a whole number");
                    if (found->intVar) *found->intVar = v;
                } else if (found->textVar) {
                    std::string t = a.text;
                    if (a.kind == Action::Kind::Type) {
                        // Keys replace the text while it is shown selected (until the first
                        // key), else they go after it.
                        const bool selected = found->selectAll &&
                            std::find(typedInto.begin(), typedInto.end(), found) == typedInto.end();
                        if (!selected) t = *found->textVar + t;
                        // From now on the field no longer counts as selected. If it showed "Home"
                        // selected, typing "A" and then "B" leaves "AB"; without selectAll it
                        // would be "HomeAB". A Field action makes no entry here.
                        typedInto.push_back(found);
                    }
                    // The field takes no more characters (not bytes) than its limit, as the
                    // real window's field does; a character is never cut in two.
                    if (found->maxLength > 0) {
                        // at counts bytes and chars whole characters: with a limit of 2, "éab"
                        // becomes "éa", which is 3 bytes. The limit applies to the joined text,
                        // not just to what was typed.
                        std::size_t at = 0;
                        for (int chars = 0; at < t.size() && chars < found->maxLength; ++chars)
                            do ++at;
                            while (at < t.size() && (static_cast<unsigned char>(t[at]) & 0xC0) == 0x80);
                        t.resize(at);
                    }
                    *found->textVar = t;
                }
                break;
            }
            case Action::Kind::Select: {
                const Item* found = nullptr;
                for (const Item& item : items) {
                    if (item.kind == Item::Kind::ListBox) {
                        found = &item;
                        break;
                    }
                }
                if (!found) refuse(a, shown, "no list box");
                // A list box without a rows list counts as having none, so every number is
                // refused.
                int rows = found->rows ? static_cast<int>(found->rows->size()) : 0;
                if (a.n < 1 || a.n > rows) {
                    refuse(a, shown,
                           "no row " + std::to_string(a.n) + " (the list box has " +
                               std::to_string(rows) + ")");
                }
                // Stored as the script gives it, counted from 1.
                if (found->selection) *found->selection = a.n;
                break;
            }
            case Action::Kind::Radio: {
                bool done = false;
                for (const Item& item : items) {
                    if (item.kind == Item::Kind::RadioGroup) {
                        for (std::size_t i = 0; i < item.options.size(); ++i) {
                            if (cutTrailing(item.options[i]) == cutTrailing(a.text)) {
                                if (isGreyed(item)) refuse(a, shown, "the radio button \"" + a.text + "\" is greyed");
                                if (!a.on) {
                                    refuse(a, shown,
                                           "a radio button of a group is switched "
                                           "off only by choosing another");
                                }
                                // Options are numbered from 1 in the variable: choosing the second
                                // stores 2.
                                if (item.radioVar) *item.radioVar = static_cast<int>(i) + 1;
                                done = true;
                                break;
                            }
                        }
                    } else if (item.kind == Item::Kind::Toggle &&
                               cutTrailing(item.text) == cutTrailing(a.text)) {
                        if (isGreyed(item)) refuse(a, shown, "the radio button \"" + a.text + "\" is greyed");
                        // A toggle stands alone and takes both states, so radioOff works on it but
                        // not on a group's button.
                        if (item.toggleVar) *item.toggleVar = a.on;
                        done = true;
                    }
                    if (done) break;
                }
                if (!done) refuse(a, shown, "no radio button \"" + a.text + "\"");
                break;
            }
            case Action::Kind::Key: {
                // Comes before any button is looked at, so such a window closes on Escape even if
                // a button would answer it. For a bar, window is null and this is skipped.
                if (a.text == "Escape" && window && window->escapeCloses) {
                    if (window->escaped) *window->escaped = true;
                    return;  // as the window's own close control: no callback runs
                }
                // The index found below counts buttons only, greyed ones included. This list leads
                // from it back to the item.
                std::vector<const Item*> buttons;
                for (const Item& item : items)
                    if (item.kind == Item::Kind::Button) buttons.push_back(&item);
                // A bar refuses Escape whatever buttons it has; a window refuses it when none of
                // them answers.
                if (a.text == "Escape" && (isBar || buttonForEscape(keyButtons(items)) < 0))
                    refuse(a, shown, "Escape does not close this " +
                                         std::string(isBar ? "bar" : "window"));
                const int i = a.text == "Escape" ? buttonForEscape(keyButtons(items))
                                                 : buttonForKey(keyButtons(items), a.text);
                if (i < 0) refuse(a, shown, "no button answers the key " + a.text);
                const Item& found = *buttons[static_cast<std::size_t>(i)];
                // Unlike a press by label, a key settles on one button; if that one is greyed, no
                // other is tried.
                if (isGreyed(found))
                    refuse(a, shown, "the button \"" + found.text + "\" is greyed");
                if (!found.callback || found.callback()) return;
                break;
            }
            case Action::Kind::ReplayControl: {
                if (!replayPaused_) refuse(a, shown, "no replay is paused or pausing here");
                // runWindow returns nothing, so the chosen control goes back to replayPause
                // through this member.
                replayTaken_ = a.text;
                return;
            }
        }
    }
}

std::string HeadlessPlatform::replayPause(const std::vector<Item>& bar, double seconds) {
    ActionSource& source = source_ ? *source_ : static_cast<ActionSource&>(queue_);
    // A pause of zero or more seconds does not open a bar: it takes a replay control if the source
    // has one ready, else it lets the time pass. A negative length pauses until an action ends it.
    if (seconds >= 0) {
        if (std::optional<Action> a = source.nextReplayControl()) {
            emit("> " + (a->source.empty() ? actionText(*a) : a->source));
            return a->text;
        }
        // The clock moves as the busy wait reads it.
        return Platform::replayPause(bar, seconds);
    }
    ShownWindow shown = describeBar(bar);
    windows.push_back(shown);
    emit(transcriptLine(shown));
    // Cleared so that a pause ended by one of the bar's buttons returns an empty text and not the
    // control of an earlier pause.
    replayTaken_.clear();
    replayPaused_ = true;
    try {
        runWindow(bar, shown, nullptr, true);
    } catch (...) {
        // A refused action or an ended script leaves by exception. The flag must fall on that way
        // too, or a later window would accept replay controls.
        replayPaused_ = false;
        throw;
    }
    replayPaused_ = false;
    return replayTaken_;
}

bool HeadlessPlatform::savePicture(const std::string& path, int width, int height,
                                   const std::function<void(Canvas&)>& paint) {
    // Only the latest picture's calls are kept. No file is written: the path goes into the
    // transcript alone, and the caller is told whatever picturesSaved holds, so either outcome can
    // be played through.
    pictureCanvas.clear();
    paint(pictureCanvas);
    emit("picture \"" + path + "\" " + std::to_string(width) + "x" + std::to_string(height));
    return picturesSaved;
}

}  // namespace tc::headless
