// The rule book window: "TURFCLASH Rules.txt" from the working directory, read afresh each time.
#pragma once

#include <string>

namespace tc {

inline const std::string RULES_FILE = "TURFCLASH Rules.txt";

// The text shown: at most 600 lines of the file, each cut after 120 characters, trailing blanks
// removed, joined by CR LF, at most 72,000 characters. False when the file cannot be read.
bool buildRulesText(const std::string& path, std::string& text);
// What the window shows: the rule book, or a short notice saying that it was not found and
// where it was looked for.
std::string rulesWindowText();
void SHOW_RULES();

}  // namespace tc
