// The steps of a play that follow the bar's buttons, the end of a play, and the state
// effects of the play's buttons, all on a given game. The callbacks of the buttons call the
// button routines and then append their record lines; a look-ahead calls them on a copy.
#pragma once

namespace tc {

struct Global;
class RulesIO;

// After every event that is not a field click: the lineup accepted, the play called, the
// snap (first allotment), the scramble draw, the throw chosen, a completion or interception;
// then a turn that begins with nothing its side may move passes (and a dead ball ends the play,
// or the game when it is a score).
void PHASE_STEPS(Global& g, RulesIO& io);
// The play is over: possession, downs, the new line of scrimmage and the next lineup.
void END_OF_PLAY(Global& g, RulesIO& io);

// "Then Click Here to CALL THE PLAY": refused (false, " Invalid Placement") unless the
// quarterback stands on the row of one of his interior linemen.
bool offenseReady(Global& g, RulesIO& io);
// "Q", "F", "H", "T": a run by the offense's man of position k (8..11). A back outside the
// eligible-ballcarrier area is refused with a warning and nothing is called.
void callRun(Global& g, RulesIO& io, int k);
// A pass to zone n (1..12).
void callPass(Global& g, int n);
// "Click When Done".
void defenseReady(Global& g);
// "Throw Pass" and "Scramble".
void throwPassButton(Global& g);
void scrambleButton(Global& g);

// The centre of the man's square lies inside the eligible-ballcarrier area last stored in
// g.carrierArea* (edges included).
bool ballCarrierEligible(const Global& g, int man);

}  // namespace tc
