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

}  // namespace tc
