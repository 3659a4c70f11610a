// The eligible-ballcarrier area: the four columns behind the offensive line across the five
// rows centred on the quarterback's row, as a rectangle of field pixels. Nothing is drawn.
#pragma once

namespace tc {

// Computes the area from scrimCol, the offense's direction and its quarterback's row.
void BALLCARRIER_AREA(int& left, int& top, int& right, int& bottom);

// The centre of the man's square lies inside the area last stored in GLOBAL.carrierArea*
// (edges included). Shows nothing: the caller answers an ineligible back.
bool BALLCARRIER_ELIGIBLE_SQUARE(int man);

}  // namespace tc
