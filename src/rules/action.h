// The click dispatcher: applies one recorded click (live or replayed) — selection, placement,
// move, contact, the end of a turn, the throw and the pass in flight.
#pragma once

namespace tc {

void ACTION();

}  // namespace tc
