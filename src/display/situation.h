// The situation in words, and what a click's contact did, for the line below the control bar:
// "YELLOW ball · 2nd & 14 · own 16 → East" and "G2 blocks L3 — G2 and L3 off the field", so
// that men taken out of the play do not just vanish.
#pragma once

#include <string>

namespace tc {

// The offense, the down and the yards to go ("& Goal" when the line to gain is beyond the goal
// line), where the ball stands from the offense's side ("own 16", "50", "opp 30") and the way
// it attacks. Before the first series (no down yet) the down part is left out.
std::string situationText();

// The man's position label as the field shows it, for the side he plays on now.
std::string manLabel(int man);

// Called when a wait of the live bar has ended, before the game applies the event: keeps the
// state the next call of contactText compares with.
void noteStateBeforeEvent();
// What the contact of the click applied since noteStateBeforeEvent did: a block, a half block,
// a block that failed, a tackle (with a fumble) or a missed tackle; "" when the event was no
// contact. Each event is told once.
std::string contactText();
// Forgets the kept state (a new game).
void forgetStateBeforeEvent();

}  // namespace tc
