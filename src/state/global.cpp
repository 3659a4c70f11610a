/*
 * Holds the program's single state record and resets it in place.
 */
#include "state/global.h"

namespace tc {

Global GLOBAL;

void resetGlobal() { GLOBAL = Global{}; }

}  // namespace tc
