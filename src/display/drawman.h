// The man glyphs: shape by speed class, team colour (paler while half-blocked), position
// label, the selection highlight and the carried ball.
#pragma once

#include "platform/platform.h"

namespace tc {

// Draws man 1..22 on his square (col 1..20, row 1..15); during a replay animation at the
// interpolated position between his shown and current squares.
void DRAWMAN(Canvas& c, int man, int col, int row);

// Half-axes of the ball, from the square size and the man's radius.
int ballHalfHeight();
int ballHalfWidth();

}  // namespace tc
