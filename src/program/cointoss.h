#pragma once

namespace tc {

// Two draws decide who has the ball and which goal each side defends; the offense starts on
// its own 20 with a first down. Outside a replay the result is announced full screen.
void COINTOSS();

}  // namespace tc
