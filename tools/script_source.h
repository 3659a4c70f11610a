// The scripts of turfclash-script: one action a line, read lazily while the program waits.
//
//   screen W H              screen size (before the first action only)
//   seed N                  seed of the random source
//   draw V V ...            values the next random draws return, in order (0 <= V <= 1)
//   autook on|off           answer windows whose only button is "OK" by pressing it
//   press "LABEL"           press a button of the waiting window or bar
//   click COL ROW left|right      a click at the centre of a square (COL 0 / 21: beside the field)
//   clickpx X Y left|right        a click at a pixel of the field's graphics region
//   field N "TEXT"          put TEXT into the N-th editable field (from 1)
//   type N "TEXT"           type TEXT into the N-th editable field key by key: it replaces
//                           a name shown selected, else it goes after what the field holds
//   select N                choose row N (from 1) of the list box
//   radio "LABEL" [off]     switch on a radio button or a toggle (off: switch a toggle off)
//   key K                   a key: Enter (the default button, or a window's only one),
//                           Escape (closes the rules, Men, Box Score and Settings windows
//                           unsaved, and presses the Cancel, Return, Exit, Don't ... or No
//                           of other windows), or one character: Q F H T, 1..9 and 0 - =
//                           for zones 10..12 on the play-call bar; Space, Right, - + N on
//                           a paused replay's bar
//   state                   print a state line; answers nothing
//   hint                    print what the computer at its strongest would do next for the
//                           side that must act, from that side's view ("Hint: run by H",
//                           "Hint: pass to zone 7", "Hint: move the man on 7 9 to 9 9, 12 9",
//                           "Hint: click 7 9 left", "Hint: throw to 14 5",
//                           "Hint: press "LABEL"", "Hint: none"); answers nothing,
//                           records nothing and draws nothing from the game's random source
//   computer red|yellow|both club|pro|allpro
//                           the computer plays that side (or both) at that strength; the script then answers only the person's windows
//                           and bars, and each of the computer's actions shows in the
//                           transcript as a line of its own before what it caused:
//                           computer> press "Click When Done"   computer> click 7 9 left
//   computer off            both sides are persons again
//   computer seed N         seed of the computer's own generator (the driver starts it at 1)
//   computer pause SECONDS  the computer's pause before each action (no wait headless)
//   replay pause|resume|step|slower|faster|next
//   replay speed 0.25|0.5|1|2|4|instant
//                           steer a shown replay (instant or archived); read at the replay's
//                           pauses when it is the script's next line: pause and resume it,
//                           step (one replayed action, then paused), its speed (1: the
//                           settings' replay speed), next (the rest of the play without
//                           pauses). A paused replay waits for the next line like a bar,
//                           which "replay ..." lines, press "LABEL" of its buttons ("Resume",
//                           "Step", "Slower", "Faster", "Next Play") and keys (Space, Right,
//                           - + N) answer
//   settings showmoves on|off   the marks of the squares a selected man may go to, shown or
//                           not (for this run; settings.txt is left as it is)
//   settings match 1|3|5|7  the games of a match "Play a New Game" starts (for this run;
//                           1: a single game)
//   network host PORT red|yellow
//                           this program hosts a network game and plays the side named; the
//                           other side is a guest's: "code: XXXXXXXX" and "port: N" are printed
//                           (PORT 0: any free port), and the guest is waited for when the game
//                           first needs it. Its actions show as  remote> press "..."
//   network join HOST PORT CODE
//                           (before any action) this program is the guest of that host: it
//                           answers each view it receives with its "computer" player when one
//                           is named for its side, else with the script's next press or click
//                           line; it prints "event: ..." for each line the host's screen shows
//
// Blank lines and lines starting with # are skipped. Configuration lines take effect when
// they are read, that is just before the action that follows them is handed over.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "computer/player.h"
#include "platform/headless/headless.h"
#include "state/global.h"

namespace tc::script {

class ScriptSource : public headless::ActionSource {
public:
    ScriptSource(std::istream& in, headless::HeadlessPlatform& platform);

    // Applies the configuration lines that open the script (the screen size must be known
    // before the program starts); stops before the first line of any other kind.
    void readPrelude();
    // The program has read the screen size: a later "screen" line is an error.
    void programStarted() { started_ = true; }

    std::optional<headless::Action> next() override;
    std::optional<headless::Action> nextReplayControl() override;

    // The "network" lines go to the driver, which alone reaches a connection; without it they
    // are an error. The handler gets the line's number, its text and its words after "network".
    std::function<void(int, const std::string&, const std::vector<std::string>&)> network;
    bool actionGiven() const { return actionGiven_; }
    // The players the "computer" lines have named so far, and the computer's seed.
    const Global& namedPlayers() const { return deferredPlayers_ ? deferred_ : GLOBAL; }
    std::uint64_t computerSeed() const { return computerSeed_; }
    // The script's next "press" or "click" line as a choice (a guest's answers); none at the
    // end of the script.
    std::optional<computer::Choice> nextChoice();

private:
    bool readLine(int& number, std::string& text);
    // Applies a configuration line; false when the line is not one.
    bool configure(int number, const std::string& text);

    std::istream& in_;
    headless::HeadlessPlatform& platform_;
    int lineNumber_ = 0;
    std::optional<std::pair<int, std::string>> pending_;
    bool started_ = false;
    bool actionGiven_ = false;
    // "computer" lines read before the program's first wait, applied at that wait.
    bool deferredPlayers_ = false;
    Global deferred_;
    // A "settings showmoves" line read before the program's first wait.
    std::optional<bool> deferredShowMoves_;
    // A "settings match" line read before the program's first wait.
    std::optional<int> deferredMatchGames_;
    std::uint64_t computerSeed_ = 1;  // the driver's own start
};

// Centre pixel of a square of the field (columns 0 and 21 lie just beside it).
int squareCentreX(int col);
int squareCentreY(int row);

// One line describing the game, for the "state" command.
std::string stateLine();

}  // namespace tc::script
