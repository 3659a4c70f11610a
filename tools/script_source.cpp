/*
 * Turns the lines of a script stream into actions, one at a time as they are asked for. Settings
 * lines are applied by configure() while the readers look for the next action, so they take effect
 * just before it. The readers share readLine() and a one-line store, pending_, through which a
 * line that one of them cannot use waits for the next. Players, marks and match length named
 * before the first action are held in this object, and a later next() copies them into GLOBAL once
 * the program has read its own settings. A malformed line ends in a ScriptError that quotes its
 * number and text.
 */
#include "script_source.h"

#include "computer/computer.h"
#include "records/settings_file.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "state/global.h"

namespace tc::script {

using headless::Action;
using headless::ScriptError;

namespace {

// Carriage returns are stripped along with blanks, so a script with CRLF line ends reads like one
// with LF. A text of nothing but blanks gives an empty string.
std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits at runs of whitespace and knows nothing of quotes: press "Next Play" yields two words.
// Commands that take a quoted text therefore work on the rest of the line instead.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Throws, and is marked noreturn so that a caller may end in it without returning a value, as
// replayAction() does.
[[noreturn]] void bad(int number, const std::string& text, const std::string& why) {
    throw ScriptError("line " + std::to_string(number) + ": " + text + ": " + why);
}

// Accepts a whole decimal number within lo..hi and leaves out untouched on failure. The callers'
// bounds fit an int, which keeps the narrowing exact.
bool toInt(const std::string& s, long lo, long hi, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale value would
    // refuse a good number.
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // "12x" stops at the x and is refused; a word without digits stops at its first character and
    // is refused by the same test.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// The keyword, and the rest of the line after it.
std::pair<std::string, std::string> split(const std::string& text) {
    // The keyword is right only for text without leading blanks, which readLine() sees to. It also
    // serves a second time within a line: 2 "Bob" splits into 2 and "Bob" with its quotes.
    std::size_t blank = text.find_first_of(" \t");
    if (blank == std::string::npos) return {text, ""};
    return {text.substr(0, blank), trim(text.substr(blank))};
}

// A text in double quotes (the inner text taken as written) and what follows it. Without
// quotes the whole rest is the text.
bool quotedText(const std::string& rest, std::string& text, std::string& after) {
    if (rest.empty()) return false;
    if (rest.front() != '"') {
        text = rest;
        after.clear();
        return true;
    }
    // The last quote closes the text, so quotes inside it survive: "a "b" c" off gives a "b" c,
    // followed by off. A position of 0 means that the opening quote stands alone.
    std::size_t close = rest.rfind('"');
    if (close == 0) return false;
    text = rest.substr(1, close - 1);
    after = trim(rest.substr(close + 1));
    return true;
}

// 0 stands for an unknown word; the callers test for it to refuse the line.
int mouseButton(const std::string& w) {
    if (w == "left") return 1;
    if (w == "right") return 2;
    return 0;
}

const char* tf(bool b) { return b ? "T" : "F"; }

// A "replay ..." line as its action.
Action replayAction(int number, const std::string& text, const std::vector<std::string>& args) {
    const char* usage =
        "expected: replay pause|resume|step|slower|faster|next, or replay speed "
        "0.25|0.5|1|2|4|instant";
    Action a;
    a.kind = Action::Kind::ReplayControl;
    a.scriptLine = number;
    a.source = text;
    if (args.size() == 1 && (args[0] == "pause" || args[0] == "resume" || args[0] == "step" ||
                             args[0] == "slower" || args[0] == "faster" || args[0] == "next")) {
        a.text = args[0];
        return a;
    }
    if (args.size() == 2 && args[0] == "speed") {
        // Speeds are compared as text, not as numbers, so 2.0 is refused although 2 is accepted.
        for (const char* x : {"0.25", "0.5", "1", "2", "4", "instant"})
            if (args[1] == x) {
                a.text = "speed " + args[1];
                return a;
            }
    }
    bad(number, text, usage);
}

}  // namespace

// Playing columns count from 1 at the field's left edge, and whatever lies outside 1..20 lands
// half a square beside the field. With squareSize 40 and fieldLeft 100, column 1 gives 120, column
// 3 gives 200 and column 0 gives 80.
int squareCentreX(int col) {
    int sq = GLOBAL.squareSize;
    if (col <= 0) return GLOBAL.fieldLeft - sq / 2;
    if (col >= 21) return GLOBAL.fieldRight + sq / 2;
    return GLOBAL.fieldLeft + (col - 1) * sq + sq / 2;
}

// Rows count from 1 at the top and are not clamped, so callers keep them in range. With fieldTop
// 50 and squareSize 40, row 2 gives 50 + 40 + 20 = 110.
int squareCentreY(int row) {
    return GLOBAL.fieldTop + (row - 1) * GLOBAL.squareSize + GLOBAL.squareSize / 2;
}

std::string stateLine() {
    const Global& g = GLOBAL;
    // The first flag set in this order names the phase, so the order decides whenever more than
    // one is set.
    const char* phase = g.setOffense   ? "setOffense"
                        : g.offReady   ? "offReady"
                        : g.setDefense ? "setDefense"
                        : g.playOver   ? "playOver"
                        : g.playActive ? "playActive"
                                       : "none";
    std::ostringstream s;
    s << "state down=" << g.down << " scrimLine=" << g.scrimLine
      << " firstDownLine=" << g.firstDownLine << " redOnOffense=" << tf(g.redOnOffense)
      << " offenseEastward=" << tf(g.offenseEastward) << " redToMove=" << tf(g.redToMove)
      << " phase=" << phase << " turnNo=" << g.turnNo << " allotment=" << g.allotment
      << " squaresRemaining=" << g.squaresRemaining << " manWithBall=" << g.manWithBall
      << " ball=" << g.ballCol << "," << g.ballRow << " selectedMan=" << g.selectedMan << " men=";
    // Men are numbered from 1, so index 0 of the arrays is not printed. The blank goes before each
    // later man, which leaves none at the end of the line.
    for (int i = 1; i <= MEN; ++i) {
        if (i > 1) s << ' ';
        s << g.manCol[i] << "," << g.manRow[i] << "," << (g.onField[i] ? 1 : 0);
    }
    return s.str();
}

// The stream is kept by reference and read lazily, so it must outlive this object.
ScriptSource::ScriptSource(std::istream& in, headless::HeadlessPlatform& platform)
    : in_(in), platform_(platform) {}

// Hands out the line put back first, under its original number, then reads on in the stream. False
// means that the script is used up.
bool ScriptSource::readLine(int& number, std::string& text) {
    if (pending_) {
        number = pending_->first;
        text = pending_->second;
        pending_.reset();
        return true;
    }
    std::string raw;
    while (std::getline(in_, raw)) {
        // Counted before blank and comment lines are skipped, so that the number in an error
        // message matches the line in the script.
        ++lineNumber_;
        std::string t = trim(raw);
        if (t.empty() || t.front() == '#') continue;
        number = lineNumber_;
        text = t;
        return true;
    }
    return false;
}

void ScriptSource::readPrelude() {
    int number = 0;
    std::string text;
    while (readLine(number, text)) {
        if (!configure(number, text)) {
            // Put back unjudged: an unknown keyword also stops the prelude here, and its error
            // comes when next() reads it.
            pending_ = std::make_pair(number, text);
            return;
        }
    }
}

// A keyword it does not know is left to the caller, but a known one with wrong arguments throws.
// It must therefore be tried before the line is read as an action.
bool ScriptSource::configure(int number, const std::string& text) {
    auto [keyword, rest] = split(text);
    std::vector<std::string> args = words(rest);
    if (keyword == "screen") {
        if (started_ || actionGiven_) {
            bad(number, text,
                "the screen size is set before the program starts: give it "
                "before the first action of a script file");
        }
        int w = 0, h = 0;
        if (args.size() != 2 || !toInt(args[0], 1, 100000, w) || !toInt(args[1], 1, 100000, h)) {
            bad(number, text, "expected: screen WIDTH HEIGHT");
        }
        platform_.setScreen(w, h);
        return true;
    }
    if (keyword == "seed") {
        // strtoull accepts a minus sign and wraps the value around to a huge one, so the sign is
        // refused before the conversion.
        if (args.size() != 1 || args[0].empty() || args[0].front() == '-') {
            bad(number, text, "expected: seed N (a whole number, 0 or more)");
        }
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(args[0].c_str(), &end, 10);
        if (errno != 0 || *end != '\0') bad(number, text, "expected: seed N (a whole number)");
        platform_.seed(v);
        return true;
    }
    if (keyword == "computer") {
        // Who the computer plays (for this run; settings.txt is left as it is). Before the
        // program has started (and read its settings) the line waits for the first wait.
        if (!deferredPlayers_) {
            // Starting from GLOBAL keeps the fields that a held line does not name. Later held
            // lines find the flag set and add to the same copy, so "computer red pro" and
            // "computer pause 2" both count. After the first action the flag stays false and lines
            // write to GLOBAL directly.
            deferred_ = GLOBAL;
            deferredPlayers_ = !actionGiven_;
        }
        Global& g = deferredPlayers_ ? deferred_ : GLOBAL;
        const char* usage =
            "expected: computer red|yellow|both club|pro|allpro, computer off, computer seed N, or "
            "computer pause SECONDS";
        if (args.size() == 1 && args[0] == "off") {
            // Strength and pause stay as they were.
            g.redComputer = g.yellowComputer = false;
            return true;
        }
        if (args.size() != 2) bad(number, text, usage);
        if (args[0] == "seed") {
            char* end = nullptr;
            errno = 0;
            unsigned long long v = std::strtoull(args[1].c_str(), &end, 10);
            if (args[1].empty() || args[1].front() == '-' || errno != 0 || *end != '\0')
                bad(number, text, usage);
            // The seed is not part of the held players: it takes effect at once, even before the
            // program starts, and is kept for computerSeed().
            computer::seedComputer(v);
            computerSeed_ = v;
            return true;
        }
        if (args[0] == "pause") {
            if (!parseMovePause(args[1], g.movePause)) bad(number, text, usage);
            return true;
        }
        if ((args[0] != "red" && args[0] != "yellow" && args[0] != "both") ||
            (args[1] != "club" && args[1] != "pro" && args[1] != "allpro"))
            bad(number, text, usage);
        // The words were checked above, so "not yellow" means red or both. A side that is not
        // named keeps its player, so two lines can name both sides; they share one strength, and
        // the later line sets it.
        if (args[0] != "yellow") g.redComputer = true;
        if (args[0] != "red") g.yellowComputer = true;
        g.computerStrength = args[1] == "club" ? "Club" : args[1] == "allpro" ? "All-Pro" : "Pro";
        return true;
    }
    if (keyword == "settings") {
        // The marks of a selected man's squares, for this run (settings.txt is left as it
        // is). Before the program has read its settings the line waits for the first wait.
        const char* usage = "expected: settings showmoves on|off, or settings match 1|3|5|7";
        if (args.size() == 2 && args[0] == "match") {
            // Checking against the four words first means that std::stoi below cannot fail.
            if (args[1] != "1" && args[1] != "3" && args[1] != "5" && args[1] != "7") bad(number, text, usage);
            if (actionGiven_)
                setMatchGames(std::stoi(args[1]));
            else
                deferredMatchGames_ = std::stoi(args[1]);
            return true;
        }
        if (args.size() != 2 || args[0] != "showmoves" || (args[1] != "on" && args[1] != "off"))
            bad(number, text, usage);
        if (actionGiven_)
            setShowMoves(args[1] == "on");
        else
            deferredShowMoves_ = args[1] == "on";
        return true;
    }
    if (keyword == "network") {
        // An empty handler has to be caught here, since calling an empty std::function throws an
        // exception without the line's number.
        if (!network) bad(number, text, "this driver was built without the network game");
        network(number, text, args);
        return true;
    }
    if (keyword == "draw") {
        if (args.empty()) bad(number, text, "expected: draw VALUE VALUE ...");
        // The values are gathered first, so a bad one late in the line throws before the platform
        // has received any of them.
        std::vector<double> values;
        for (const std::string& a : args) {
            char* end = nullptr;
            double v = std::strtod(a.c_str(), &end);
            // strtod also reads "nan", which passes both range comparisons; isfinite() is what
            // refuses it.
            if (*end != '\0' || !std::isfinite(v) || v < 0.0 || v > 1.0) {
                bad(number, text, "a draw is a number from 0 to 1, not \"" + a + "\"");
            }
            values.push_back(v);
        }
        platform_.scriptDraws(values);
        return true;
    }
    if (keyword == "autook") {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
            bad(number, text, "expected: autook on, or autook off");
        }
        platform_.setAutoOk(args[0] == "on");
        return true;
    }
    return false;
}

// Reads on until a line yields an action. Settings, "state" and "hint" lines met on the way are
// carried out and do not answer the wait; an empty result means the end of the script.
std::optional<Action> ScriptSource::next() {
    // Players named before the program started: the program has read settings.txt by now.
    if (deferredPlayers_) {
        Global& g = GLOBAL;
        // Just the four fields that "computer" lines can set are copied. Assigning the whole held
        // Global would overwrite the state that the program has built up since.
        g.redComputer = deferred_.redComputer;
        g.yellowComputer = deferred_.yellowComputer;
        g.computerStrength = deferred_.computerStrength;
        g.movePause = deferred_.movePause;
        deferredPlayers_ = false;
    }
    if (deferredShowMoves_) {
        setShowMoves(*deferredShowMoves_);
        deferredShowMoves_.reset();
    }
    if (deferredMatchGames_) {
        setMatchGames(*deferredMatchGames_);
        deferredMatchGames_.reset();
    }
    int number = 0;
    std::string text;
    while (readLine(number, text)) {
        if (configure(number, text)) continue;
        auto [keyword, rest] = split(text);
        std::vector<std::string> args = words(rest);
        if (keyword == "state") {
            if (!args.empty()) bad(number, text, "expected: state");
            platform_.note(stateLine());
            continue;
        }
        if (keyword == "hint") {
            if (!args.empty()) bad(number, text, "expected: hint");
            platform_.note(computer::wholeHint(GLOBAL).text);
            continue;
        }
        Action a;
        a.scriptLine = number;
        a.source = text;
        if (keyword == "press") {
            std::string after;
            // The quotes are optional here: press OK now asks for the label "OK now", while press
            // "OK" now is refused for the word left over.
            if (!quotedText(rest, a.text, after) || !after.empty()) {
                bad(number, text, "expected: press \"LABEL\"");
            }
            a.kind = Action::Kind::Press;
        } else if (keyword == "click" || keyword == "clickpx") {
            bool square = keyword == "click";
            int u = 0, v = 0;
            bool ok = args.size() == 3 && mouseButton(args[2]) != 0;
            if (ok && square) ok = toInt(args[0], 0, 21, u) && toInt(args[1], 1, 15, v);
            if (ok && !square) {
                ok = toInt(args[0], -1000000, 1000000, u) && toInt(args[1], -1000000, 1000000, v);
            }
            if (!ok) {
                bad(number, text,
                    square ? "expected: click COL ROW left|right (COL 0 to 21, ROW 1 to 15)"
                           : "expected: clickpx X Y left|right");
            }
            a.kind = Action::Kind::Click;
            a.button = mouseButton(args[2]);
            // Squares become pixels as the line is read, with the field's metrics of that moment,
            // so both kinds of click leave here in the same form.
            a.x = square ? squareCentreX(u) : u;
            a.y = square ? squareCentreY(v) : v;
        } else if (keyword == "field" || keyword == "type") {
            auto [n, quoted] = split(rest);
            std::string after;
            // Unlike "press", the text must be quoted. The opening quote is tested first because
            // quotedText() would accept a bare word.
            if (!toInt(n, 1, 1000, a.n) || quoted.empty() || quoted.front() != '"' ||
                !quotedText(quoted, a.text, after) || !after.empty()) {
                bad(number, text, "expected: " + keyword + " N \"TEXT\" (N from 1)");
            }
            a.kind = keyword == "field" ? Action::Kind::Field : Action::Kind::Type;
        } else if (keyword == "select") {
            if (args.size() != 1 || !toInt(args[0], 1, 1000000, a.n)) {
                bad(number, text, "expected: select N (N from 1)");
            }
            a.kind = Action::Kind::Select;
        } else if (keyword == "radio") {
            std::string after;
            // Switching off needs a quoted label: without quotes, the word off becomes part of the
            // label and the action switches on.
            if (!quotedText(rest, a.text, after) ||
                (!after.empty() && after != "on" && after != "off")) {
                bad(number, text, "expected: radio \"LABEL\", or radio \"LABEL\" off");
            }
            a.kind = Action::Kind::Radio;
            a.on = after != "off";
        } else if (keyword == "replay") {
            // Replaces the whole action, so replayAction() fills in the line number and source
            // text itself.
            a = replayAction(number, text, args);
        } else if (keyword == "key") {
            // One key: Enter, Escape, or a character (Q F H T, 1..9 0 - = for the zones).
            if (args.size() != 1 || (args[0] != "Enter" && args[0] != "Escape" &&
                                     args[0] != "Space" && args[0] != "Right" && args[0].size() != 1))
                bad(number, text, "expected: key Enter|Escape|Space|Right|CHARACTER");
            a.kind = Action::Kind::Key;
            a.text = args[0];
        } else {
            bad(number, text, "unknown line");
        }
        // From here on "screen" is refused, and "computer" and "settings" lines act at once
        // instead of being held.
        actionGiven_ = true;
        return a;
    }
    return std::nullopt;
}

// Looks at one line and takes it only if it is a "replay" line. Settings lines are not applied
// here: a "seed" line is put back like a "press" and holds up the lines behind it until next()
// reads it.
std::optional<Action> ScriptSource::nextReplayControl() {
    int number = 0;
    std::string text;
    if (!readLine(number, text)) return std::nullopt;
    auto [keyword, rest] = split(text);
    if (keyword != "replay") {
        // Any other line waits for the program's next wait, where it is read as always.
        pending_ = std::make_pair(number, text);
        return std::nullopt;
    }
    actionGiven_ = true;
    return replayAction(number, text, words(rest));
}

// Settings lines are applied on the way, but held players stay held; namedPlayers() reads them
// from there. Clicks stay in squares rather than pixels, and "state" or "hint" is an error here.
std::optional<computer::Choice> ScriptSource::nextChoice() {
    int number = 0;
    std::string text;
    while (readLine(number, text)) {
        if (configure(number, text)) continue;
        auto [keyword, rest] = split(text);
        std::vector<std::string> args = words(rest);
        if (keyword == "press") {
            std::string label, after;
            if (!quotedText(rest, label, after) || !after.empty())
                bad(number, text, "expected: press \"LABEL\"");
            return computer::pressing(label);
        }
        int c = 0, r = 0;
        if (keyword == "click" && args.size() == 3 && mouseButton(args[2]) != 0 &&
            toInt(args[0], 0, 21, c) && toInt(args[1], 1, 15, r))
            return computer::clicking(c, r, args[2] == "right");
        bad(number, text, "a guest answers with: press \"LABEL\" or click COL ROW left|right");
    }
    return std::nullopt;
}

}  // namespace tc::script
