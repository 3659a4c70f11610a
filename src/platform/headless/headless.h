// The headless platform: the whole game without a display, for tests, the scripted driver,
// self-play and benchmarks. A scripted user answers every window from a source of actions;
// the canvas records every draw call; windows, sounds, pauses and draws are logged, in order,
// as transcript lines; the processor clock advances instantly; the random source returns
// scripted values first and a seeded generator after.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace tc::headless {

// One draw call on the recording canvas.
struct DrawCall {
    enum class Op { FillRect, OutlineRect, FillEllipse, OutlineEllipse, Line, Text, Image, Visible };
    Op op = Op::FillRect;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // corners; centre and semi-axes; line ends; text origin
    int lineWidth = 1;                   // width used by outlines and lines
    Rgb colour{};
    std::string text;                    // text, or image resource name
    FontSpec font{};
};

class RecordingCanvas : public Canvas {
public:
    void fillRect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void outlineRect(int x1, int y1, int x2, int y2, Rgb colour) override;
    void fillEllipse(int cx, int cy, int rx, int ry, Rgb colour) override;
    void outlineEllipse(int cx, int cy, int rx, int ry, Rgb colour) override;
    void setLineWidth(int width) override;
    void line(int x1, int y1, int x2, int y2, int width, Rgb colour) override;
    void text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour) override;
    // A deterministic width: characters × the font's width (or 0.5 × height when width is 0).
    int textWidth(const std::string& s, const FontSpec& font) override;
    void image(const std::string& resource, int x, int y) override;
    void makeVisible() override;

    std::vector<DrawCall> calls;
    bool recording = true;  // off: calls are counted but not kept (benchmarks, long games)
    bool keepsDrawing() const override { return recording; }
    std::size_t count = 0;
    void clear() { calls.clear(); count = 0; }

private:
    int lineWidth_ = 1;
};

// One action of the scripted user.
struct Action {
    enum class Kind {
        Press,    // press the button with this label (text)
        Click,    // a click at pixel (x, y) of the field's graphics region, button 1 or 2
        Field,    // put text into the n-th editable field (from 1) of the waiting window
        Select,   // choose row n (from 1) of the waiting window's list box
        Radio,    // switch on the radio button or toggle with this label (text)
        Key,      // a key: "Enter", "Escape" or one character (text); see platform/keys.h
        Type,     // type text into the n-th editable field (from 1) key by key: it replaces
                  // what the field shows selected (Item::selectAll), else it goes after it
        ReplayControl,  // a shown replay's control (text): "pause", "resume", "step",
                        // "slower", "faster", "next", "speed X"; taken at the replay's pauses
    };
    Kind kind = Kind::Press;
    std::string text;
    int x = 0, y = 0, button = 1, n = 0;
    bool on = true;      // Radio: false switches a toggle off
    int scriptLine = 0;  // for error messages; 0 = not from a script
    std::string source;  // the script line as written, for the transcript ("> ...")
};

// Where actions come from. next() is asked whenever the program waits; it returns nothing
// when the script has run out.
class ActionSource {
public:
    virtual ~ActionSource() = default;
    virtual std::optional<Action> next() = 0;
    // Asked at each pause of a shown replay: the next action if it is a replay control
    // (taken), else nothing (nothing taken).
    virtual std::optional<Action> nextReplayControl() { return std::nullopt; }
};

// A plain queue of actions.
class QueueSource : public ActionSource {
public:
    std::deque<Action> actions;
    std::optional<Action> next() override;
    std::optional<Action> nextReplayControl() override;
};

// Thrown by the headless platform to stop the program from inside a wait; caught by the
// harness (the scripted driver, a test) that started it. Game code never catches it.
struct ScriptEnded : std::runtime_error {
    explicit ScriptEnded(const std::string& waitingAt)
        : std::runtime_error("script ended"), waitingAt(waitingAt) {}
    std::string waitingAt;  // caption or bar prompt of what was waiting
};
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a window or bar shows, as the transcript prints it.
struct ShownWindow {
    bool isBar = false;
    std::string caption;              // windows
    std::vector<std::string> lines;   // windows: text lines as shown (trailing blanks cut)
    std::string prompt;               // bar: the bar's text (blanks around it cut)
    std::vector<std::string> buttons; // labels in order
    std::vector<bool> greyed;         // per button: greyed when shown
    std::vector<std::string> notes;   // the notes below it (not in the transcript)
};

class HeadlessPlatform : public Platform {
public:
    HeadlessPlatform(int width = 1920, int height = 1080);
    // The screen size, for a harness that learns it before the program starts.
    void setScreen(int width, int height) { width_ = width; height_ = height; }

    // Actions: either a source set here, or the built-in queue.
    void setSource(ActionSource* source) { source_ = source; }
    QueueSource& queue() { return queue_; }
    void press(const std::string& label);
    void clickPixel(int x, int y, int button);
    void typeField(int n, const std::string& text);
    void select(int n);
    void radio(const std::string& label);
    void radioOff(const std::string& label);  // switches a toggle off
    void key(const std::string& name);
    void type(int n, const std::string& text);
    void replayControl(const std::string& control);

    // While on, a window whose only button is "OK" (and with nothing to fill in or choose)
    // is answered by pressing it.
    void setAutoOk(bool on) { autoOk_ = on; }
    // Values the next draws return, before the seeded generator is used again.
    void scriptDraws(const std::vector<double>& values);
    void seed(std::uint64_t s);

    // Transcript: one line per event, in order (see the scripted driver). Also passed to the
    // sink as it happens, when one is set.
    std::vector<std::string> transcript;
    std::function<void(const std::string&)> sink;
    bool keepTranscript = true;
    // Called before each wait (after the lines that show what is waiting).
    std::function<void()> onWait;
    // Adds a line of the harness's own (the driver's state lines) to the transcript.
    void note(const std::string& line) { emit(line); }

    // A wait that nobody at the desk answers here: the bar while the computer side acts, or a
    // window that closes by itself. It ends at once; the log keeps what was shown, how long it
    // was to stay, and the buttons a person could still have pressed.
    struct Hold {
        ShownWindow shown;
        double seconds = 0;
        std::vector<std::string> pressable;
    };
    std::vector<Hold> holds;

    // Logs.
    std::vector<ShownWindow> windows;       // every window and bar shown
    std::vector<std::string> sounds;        // every sound played
    std::vector<double> pauses;             // every pause asked for
    std::vector<double> draws;              // every value uniform() returned
    RecordingCanvas& canvas() { return canvas_; }
    const ShownWindow* lastWindow() const { return windows.empty() ? nullptr : &windows.back(); }
    bool fieldWindowIsOpen() const { return fieldOpen_; }
    int fieldRegionHeight() const { return fieldRegionHeight_; }
    Rgb fieldBackground() const { return fieldBackground_; }

    // Platform
    int screenWidth() override { return width_; }
    int screenHeight() override { return height_; }
    void showModal(const Window& window) override;
    void openFieldWindow(int regionHeight, Rgb background) override;
    void closeFieldWindow() override;
    Canvas& fieldCanvas() override { return canvas_; }
    void fieldEvent(const std::vector<Item>& bar,
                    const std::function<bool(int, int, int)>& onMouse) override;
    // Kept in holds (not in the transcript, where the computer's own action follows); false.
    bool fieldEventFor(const std::vector<Item>& bar,
                       const std::function<bool(int, int, int)>& onMouse, double seconds) override;
    // Shown like any window (windows, transcript) and kept in holds; false, no action taken.
    bool showModalFor(const Window& window, double seconds) override;
    // A replay's pause takes the source's next action when it is a replay control (the
    // transcript shows it), and never waits. Paused (seconds < 0), the control bar waits like
    // any other: a replay control, or a button or key of the bar, answers it.
    std::string replayPause(const std::vector<Item>& bar, double seconds) override;
    void playSound(const std::string& name) override;
    // The clipboard: what was copied last.
    bool copyText(const std::string& text) override {
        copied = text;
        return true;
    }
    std::string copied;
    double processorTime() override;
    void notePause(double seconds) override;
    double uniform() override;
    void seedFromTime() override;
    void trace(const std::string& kind, const std::string& text) override;
    // "computer> ACTION" in the transcript.
    void computerAction(const std::string& action) override;
    // A picture is painted on pictureCanvas (cleared first) and noted in the transcript
    // ("picture \"PATH\" WxH"); no file is written. Returns picturesSaved.
    bool savePicture(const std::string& path, int width, int height,
                     const std::function<void(Canvas&)>& paint) override;
    RecordingCanvas pictureCanvas;
    bool picturesSaved = true;

    // Renders a window description as the transcript shows it.
    static ShownWindow describe(const Window& window);
    static ShownWindow describeBar(const std::vector<Item>& bar);

private:
    void emit(const std::string& line);
    Action nextAction(const ShownWindow& waiting);
    // Applies actions to a waiting window until one closes it.
    // window: the modal window's description (for Escape), null for a bar.
    void runWindow(const std::vector<Item>& items, const ShownWindow& shown,
                   const std::function<bool(int, int, int)>* onMouse, bool isBar,
                   const Window* window = nullptr);

    int width_, height_;
    RecordingCanvas canvas_;
    QueueSource queue_;
    ActionSource* source_ = nullptr;
    bool autoOk_ = false;
    bool replayPaused_ = false;   // a paused replay's bar waits
    std::string replayTaken_;     // the replay control that answered it
    bool fieldOpen_ = false;
    int fieldRegionHeight_ = 0;
    Rgb fieldBackground_{};
    double owedPause_ = 0.0;  // a pause noted before the wait's first reading
    double clock_ = 0.0;
    std::deque<double> scripted_;
    std::mt19937_64 rng_{12345};
    bool seededFromTime_ = false;
    bool explicitSeed_ = false;
};

}  // namespace tc::headless
