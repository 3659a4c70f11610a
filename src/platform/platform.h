// What the game asks of the outside world, in its own vocabulary: the screen, drawing into a
// graphics region, windows built from a description, the mouse, sound, processor time and
// random numbers. Game code reaches the outside only through this interface; the Qt backend
// (platform/qt) is the real program, the headless backend (platform/headless) serves tests,
// the scripted driver, self-play and benchmarks. No exception crosses this seam.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tc {

// A colour as red, green, blue components, 0..255 each.
struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A face with a pixel size: height and width of a character, bold, italic.
// Faces are named as the game names them: "arial", "verdana", "Courier New".
struct FontSpec {
    std::string face = "arial";
    int height = 16;
    int width = 0;  // 0: the face's natural width for the height
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

// A graphics region. Coordinates are pixels of the region, (0, 0) at its top-left.
class Canvas {
public:
    virtual ~Canvas() = default;
    // Rectangles by two corners (either order), both corners included.
    virtual void fillRect(int x1, int y1, int x2, int y2, Rgb colour) = 0;
    virtual void outlineRect(int x1, int y1, int x2, int y2, Rgb colour) = 0;
    // Ellipses by centre and semi-axes.
    virtual void fillEllipse(int cx, int cy, int rx, int ry, Rgb colour) = 0;
    virtual void outlineEllipse(int cx, int cy, int rx, int ry, Rgb colour) = 0;
    // Outlines of rectangles and ellipses use the current line width; lines give their own.
    virtual void setLineWidth(int width) = 0;
    virtual void line(int x1, int y1, int x2, int y2, int width, Rgb colour) = 0;
    // Text placed by the left end of its baseline.
    virtual void text(int x, int y, const std::string& s, const FontSpec& font, Rgb colour) = 0;
    virtual int textWidth(const std::string& s, const FontSpec& font) = 0;
    // An image resource (by name, e.g. "IW_IMAGE") with its top-left corner at (x, y).
    virtual void image(const std::string& resource, int x, int y) = 0;
    // Whether an image resource this platform need not have is there.
    virtual bool hasImage(const std::string& resource) { (void)resource; return false; }
    // Make everything drawn so far visible at once.
    virtual void makeVisible() = 0;
    // What is drawn is kept or shown (false: a canvas that only counts its calls, for long
    // headless runs). Drawing that needs work ahead of it may be left out where it is not.
    virtual bool keepsDrawing() const { return true; }
};

// One item of a window description. Items are laid out in order, like lines of text:
// settings items (font, colour, centring) apply to what follows them.
struct Item {
    enum class Kind {
        Font,          // face (empty = the standard font), relative size, bold, italic
        TextColour,    // colour of the text that follows
        Centre,        // the current line is centred
        RightJustify,  // what follows on this line is pushed to the right
        Tab,
        NewLine,
        PageBreak,     // a form feed: what follows starts below everything above
        Text,          // plain text
        Button,        // label, optional colour, callback, greyed flag
        IntField,      // integer field bound to *intVar, `width` characters
        TextField,     // text field bound to *textVar, `width` characters
        ListBox,       // rows, selection (1-based, 0 = none), `width` characters, `height` rows
        RadioGroup,    // options; *radioVar = 1-based index of the one on, 0 = none
        Toggle,        // one radio button that toggles by itself, bound to *toggleVar
        ScrollText,    // read-only scrolling text box, `width` characters, `height` lines;
                       // it shows whole lines only, and a tab goes on to the next multiple of
                       // ten average characters (columns of a table line up in any face)
        Image,         // image resource by name
        Graphics,      // graphics region: size, paint function, mouse callback
        Note,          // a line of small text in `colour` below everything before it (a
                       // window's or bar's remark, not part of its prompt)
    };
    Kind kind = Kind::Text;
    std::string text;  // Text, Button label, Font face, Image name, Toggle label, ScrollText content

    // Font
    double size = 1.0;
    bool bold = false;
    bool italic = false;

    // TextColour, Button colour
    Rgb colour{};
    bool hasColour = false;

    // Button: runs the callback; the window closes when it returns true. A button
    // without a callback just closes the window.
    std::function<bool()> callback;
    // Greyed: the button does nothing; an editable field, a radio group or a toggle shows its
    // value and cannot be changed.
    const bool* greyed = nullptr;
    // The button Enter presses in its window or bar.
    bool isDefault = false;

    // Fields
    int* intVar = nullptr;
    std::string* textVar = nullptr;
    bool readOnly = true;
    int width = 0;      // display width in characters
    int height = 0;
    int maxLength = 0;  // editable text field: most characters it takes, 0 = no limit
    // Editable text field: it starts with the focus and what it holds selected whole, so the
    // first key typed replaces the text instead of adding to it.
    bool selectAll = false;

    // ListBox
    const std::vector<std::string>* rows = nullptr;
    int* selection = nullptr;

    // RadioGroup / Toggle
    std::vector<std::string> options;
    int* radioVar = nullptr;
    bool* toggleVar = nullptr;

    // Graphics: width x height region. paint is called with the region's canvas before the
    // window is shown. onMouse gets the pointer position in region pixels and the button
    // state (1 left, 2 right); the window closes when it returns true.
    int regionWidth = 0;
    int regionHeight = 0;
    std::function<void(Canvas&)> paint;
    std::function<bool(int x, int y, int button)> onMouse;
};

struct WindowStyle {
    bool borderless = false;
    bool noCaption = false;
    bool dropShadow = false;
    bool alwaysOnTop = false;
};

// A window description: modal windows are shown from one of these.
struct Window {
    std::string caption;
    WindowStyle style;
    int width = 0, height = 0;  // 0: fit the contents
    int x = -1, y = -1;         // -1: centred on the screen
    Rgb background{240, 240, 240};
    std::vector<Item> items;
    // Escape closes the window as its own close control does (no callback runs) and sets
    // *escaped, when given, so the caller can leave its values unsaved. Without it, Escape
    // presses the window's button that leaves it (platform/keys.h), when it has one.
    bool escapeCloses = false;
    bool* escaped = nullptr;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Screen size in pixels.
    virtual int screenWidth() = 0;
    virtual int screenHeight() = 0;

    // Shows a modal window and returns when a callback has closed it, or when the user closed
    // it with the window's own close control (then no callback has run).
    virtual void showModal(const Window& window) = 0;

    // The field window: full screen, background colour, with a graphics region at its top
    // (regionHeight pixels high) that stays open across calls. Opening an open window only
    // repaints its background.
    virtual void openFieldWindow(int regionHeight, Rgb background) = 0;
    virtual void closeFieldWindow() = 0;
    // The field window's graphics region (valid while the window is open; drawing into it
    // while it is closed is harmless).
    virtual Canvas& fieldCanvas() = 0;
    // Shows the control bar below the region and waits for exactly one event: a button whose
    // callback closes the bar, or a click on the region, handed to onMouse (region pixels,
    // button state 1 left, 2 right). Returns after that one event.
    virtual void fieldEvent(const std::vector<Item>& bar,
                            const std::function<bool(int x, int y, int button)>& onMouse) = 0;

    // The same bar while another player (the computer side) acts: shown for at most `seconds`
    // of wall time, then the call returns false. True when the person ended the wait himself
    // (a button whose callback closed the bar, or a click that onMouse accepted). A backend
    // without a person at the desk returns false at once.
    virtual bool fieldEventFor(const std::vector<Item>& bar,
                               const std::function<bool(int x, int y, int button)>& onMouse,
                               double seconds) {
        (void)bar;
        (void)onMouse;
        (void)seconds;
        return false;
    }
    // A modal window that nobody need answer (the computer plays both sides): shown for at
    // most `seconds` of wall time and then closed as by its own close control (no callback
    // runs). True when the person closed it himself (a button, a key), false when the time ran
    // out. A backend without a person at the desk returns false at once.
    virtual bool showModalFor(const Window& window, double seconds) {
        (void)seconds;
        showModal(window);
        return true;
    }
    // An action the computer side takes, as a script would write it ("click 7 9 left",
    // "press \"Q\""), just before it happens; for logs and transcripts only.
    virtual void computerAction(const std::string& action) { (void)action; }

    // A pause of a shown replay, `seconds` of time (forever when seconds < 0), during which
    // the replay's control bar is shown and its buttons (or their keys, platform/keys.h) are
    // read. Returns at the first button pressed (its callback has run) or when the time is
    // up, with "" in both cases; or with a replay control the platform took elsewhere (a
    // script's "pause", "resume", "step", "slower", "faster", "next", "speed X"). The default
    // waits the time out as a busy wait on processor time and reads nothing.
    virtual std::string replayPause(const std::vector<Item>& bar, double seconds);

    // Plays a sound resource by its name ("whistle", "touchdown_RED", ...).
    virtual void playSound(const std::string& name) = 0;

    // Processor time used by the program so far, in seconds.
    virtual double processorTime() = 0;
    // A busy pause of the given processor seconds has been asked for (for logs; the game's
    // own busy wait does the waiting).
    virtual void notePause(double seconds) { (void)seconds; }

    // Uniform random value in [0, 1), and seeding from the date and time.
    virtual double uniform() = 0;
    virtual void seedFromTime() = 0;

    // Paints a picture of width x height pixels with paint and writes it to path as a PNG
    // file. False when the picture cannot be written (or the platform keeps no pictures).
    virtual bool savePicture(const std::string& path, int width, int height,
                             const std::function<void(Canvas&)>& paint) {
        (void)path;
        (void)width;
        (void)height;
        (void)paint;
        return false;
    }

    // Game events worth a line in a test log ("banner", "field-message"); no effect on screen.
    virtual void trace(const std::string& kind, const std::string& text) {
        (void)kind;
        (void)text;
    }

    // Puts the text on the desktop's clipboard, for the person to paste elsewhere; false where
    // there is none.
    virtual bool copyText(const std::string& text) {
        (void)text;
        return false;
    }
};

// The one platform of the running program; chosen by main (or a test) before the game starts.
Platform& platform();
void setPlatform(Platform* p);

}  // namespace tc
