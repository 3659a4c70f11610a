// The program's own font configuration. Every text the game draws names its face (Liberation
// Sans, DejaVu Sans, Liberation Mono), so fontconfig needs only the font folders and the
// rendering options of a stock Debian desktop, not the dozens of rule files the system's
// configuration parses (and the hundred more it reads only to list them) before the first
// character can be drawn: that reading was half of the processor time of the start-up.
#pragma once

#include <string>

namespace tc::qt {

// Makes the game's own configuration fontconfig's current one. Call it before the first font is
// used (before QApplication, or at least before any text is measured or drawn). Nothing is
// changed, and the system's configuration is used as before, when:
//   - FONTCONFIG_FILE, FONTCONFIG_PATH or TURFCLASH_SYSTEM_FONTS is set in the environment;
//   - the configuration cannot be built, or a face the game draws with is not found through it.
// Returns true when the game's configuration is in use (at once when it already is).
bool useOwnFontSetup();
bool ownFontSetupInUse();

// The configuration itself, as fontconfig XML (for tests).
const std::string& ownFontConfigXml();

}  // namespace tc::qt
