// The click dispatcher: applies one click (live, replayed or looked ahead) to a game —
// selection, placement, move, contact, the end of a turn, the throw and the pass in flight.
#pragma once

namespace tc {

struct Global;
class RulesIO;

// Applies the click held in g.jclick, g.iclick and g.rightClick.
void ACTION(Global& g, RulesIO& io);

// What the game loop does with one click on the field: the click is put in the state,
// ACTION applies it, and the quarterback's options are greyed once his side has used part of
// its turn.
void applyClick(Global& g, RulesIO& io, int col, int row, bool rightClick);

// The side to move has a man who may make some move now (or, a quarterback set with nothing
// of the turn used, may throw or scramble; or the throw awaits its target). Asks the rules on
// trial moves that are undone: g is as it was afterwards.
bool sideCanMove(Global& g);

// In games that allow it, a side that cannot move passes its turn (the next allotment is
// drawn as at any turn's end) and the banner says so; when both sides have had a fresh turn
// and nobody can move, the ball is dead where the carrier stands: the play ends with its
// end-of-play bar as at a tackle (io.playEnded), or with the game when that is a score.
// inClick: found inside a click (false: as a turn begins, in the phase steps), which matters
// only to games recorded before dead balls ended their plays wherever they were found.
void passStuckTurns(Global& g, RulesIO& io, bool inClick);

}  // namespace tc
