// The computer side at the live game's bar: when the side that must act is played by the
// computer (GLOBAL.redComputer / yellowComputer), it takes the event instead of the person,
// after a pause in which the person may still use RULES, Men and EXIT, and acts through the
// bar's own buttons and the field's click handler, so that the records are a person's.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "computer/player.h"
#include "state/global.h"

namespace tc::computer {

// Makes the computer side the live bar's other player (display's fieldPlayer).
void installComputerSide();

// Nobody at this desk plays (the computer or a network guest has each side): the game is a
// demonstration that runs by itself.
bool playsBothSides(const Global& g);
// How long a demonstration shows a result nobody need answer (the coin toss, the end of a play,
// the end of the game) before it goes on by itself: five move pauses. Enter (the bar's default
// button) goes on at once.
double resultHold(const Global& g);
// True once after a demonstration the computer took to the locker room itself: such a game is
// not archived (its files stay in "new game/"). A game a person left (EXIT, or "Return to
// Locker Room" pressed himself) is offered to the archive as any other.
bool demonstrationEndedByItself();
// Seeds the computer's own generator (the players of both sides start afresh). Without it the
// seed comes from the machine's entropy source, never from the game's random source.
void seedComputer(std::uint64_t seed);
// The player of a side (1 RED, 2 YELLOW) at the strength the settings name, or the side's own
// player when one is set.
Player& playerFor(int side);
// A side played from elsewhere (the network game's guest): its player answers at that side's
// bar, whatever the settings say of the side. `refused` hears of an answer the bar does not
// offer (the player is asked again). Null clears it.
void setSidePlayer(int side, std::shared_ptr<Player> player,
                   std::function<void(const std::string&)> refused = nullptr);
// The side has a player set by setSidePlayer.
bool sideIsRemote(int side);
// A hint for the person: what the computer at its strongest would do next for the side that
// must act, decided from that side's view alone (never the whole game, so no secret of the
// other side shows in it). It is not an action: the game is left as it is, nothing is
// recorded, and nothing is drawn from the game's random source; the hint's player has a
// generator of its own. Empty when no side must act.
std::optional<Choice> hint(const Global& g);
// The same from an All-Pro player of the given seed (hint() seeds it from the computer's seed).
std::optional<Choice> hint(const Global& g, std::uint64_t seed);
// The seed hint() uses: derived from the computer's seeding, apart from its players' seeds.
std::uint64_t hintSeed();
// A hint as a short line: "Hint: run by H", "Hint: pass to zone 7", "Hint: throw to 14 5",
// "Hint: click 7 9 left", "Hint: press "Click When Done"", "Hint: none".
std::string hintText(const Global& g, const std::optional<Choice>& c);
// A hint whole: the next action, and when it picks a man (or moves the one picked) in a lineup
// or a turn, the squares his move goes to, as the hint's player goes on to play it on a copy
// of the side's view (never the game). text: hintText's line, or "Hint: move the man on 7 9
// to 9 9, 12 9" for a man's move.
struct WholeHint {
    std::optional<Choice> choice;
    std::vector<std::pair<int, int>> path;  // (col, row) after each click of the move
    std::string text;
};
WholeHint wholeHint(const Global& g, std::uint64_t seed);
WholeHint wholeHint(const Global& g);
// Decision times of the players so far, in seconds of processor time, one per action.
const std::vector<double>& decisionTimes();

}  // namespace tc::computer
