// The situation in words, and what a click's contact did, for the line below the control bar:
// "YELLOW ball · 2nd & 14 · own 16 → East" and "RED G2 blocks YELLOW L3 — both off the field",
// so that men taken out of the play do not just vanish.
#pragma once

#include <string>
#include <vector>

namespace tc {

// What is true now. In a play: the offense, the down and the yards to go ("& Goal" when the
// line to gain is beyond the goal line), where the ball stands from the offense's side ("own
// 16", "50", "opp 30") and the way it attacks, with a loose ball or an interception return
// said as such. Before the first series (no down yet) the down part is left out. Once a play
// is over, the situation it leaves (the next down, or the new possession); once the game is
// over, who won and how ("GAME OVER — RED wins by a touchdown").
std::string situationText();

// The man's position label as the field shows it, for the side he plays on now.
std::string manLabel(int man);

// What one contact did. The sentence is made from this alone, so that whatever tells the plays
// (this line, a play-by-play) says a contact the same way.
struct Contact {
    enum class Kind {
        None,
        Block,         // the blocked man is taken off the field with the blocker
        HalfBlock,     // the blocker goes; the blocked man stays, half blocked
        BlockHeld,     // the blocker goes; the man he blocked holds, whole
        Tackle,        // the carrier is stopped (or fumbles)
        MissedTackle,  // the tackler goes, the carrier runs on
    };
    Kind kind = Kind::None;
    int actor = 0;   // the blocker or the tackler (1..22)
    int target = 0;  // the man blocked or the carrier
    bool fumble = false;
    bool redOnOffense = true;    // whose labels the men go by: the offense's of that play
    std::vector<int> leftField;  // every man the contact took off the field
};

// "RED T1 blocks YELLOW L1 — both off the field", "YELLOW L2 tackles RED H — fumble — L2 and H
// off the field"; "" for no contact. Every man who left the field is named.
std::string contactSentence(const Contact& contact);

// Called when a wait of the live bar has ended, before the game applies the event: keeps the
// state the next call of contactOfEvent compares with.
void noteStateBeforeEvent();
// The contact of the click applied since noteStateBeforeEvent (Kind::None when the event was
// no contact, or a move the rules refused). Each event is told once.
Contact contactOfEvent();
// contactSentence of contactOfEvent.
std::string contactText();
// Forgets the kept state (a new game).
void forgetStateBeforeEvent();

}  // namespace tc
