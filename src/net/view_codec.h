// A side's view as bytes for its peer, and back to a game the peer's screen can show. Only
// the view's game is written (its hidden part already at the neutral value), so two games that
// differ only in what the side may not see give it the same bytes. What belongs to the screen
// at the other desk (its measurements, colours, settings, pending clicks and requests) is not
// sent: it is kept from the receiver's own state.
#pragma once

#include <string>
#include <string_view>

#include "computer/view.h"
#include "state/global.h"

namespace tc::net {

std::string encodeView(const computer::SideView& view);

// Reads the bytes of encodeView into the game fields of `into` (its other fields are kept) and
// the side whose view it is. On bad bytes returns false with a clear reason, `into` untouched.
bool decodeView(std::string_view bytes, Global& into, int& side, std::string& error);

}  // namespace tc::net
