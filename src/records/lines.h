// Fixed-column text lines: every file of the game is made of them. Labels are padded with
// blanks to a fixed width, numbers right-aligned in fixed widths and read back from the same
// columns with blanks ignored, logical values one letter T or F, draws 15 columns with 12
// decimals. One small set of helpers writes and reads them all; readers accept LF and CRLF.
#pragma once

#include <string>
#include <string_view>

namespace tc {

// The text without trailing blanks.
std::string rtrim(const std::string& s);
// The text holds nothing but blanks (or nothing).
bool blankText(const std::string& s);
// The text without trailing blanks equals `word` (nothing is copied).
bool trimmedEquals(const std::string& s, const char* word);
// Exactly n characters: cut, or padded with blanks on the right.
std::string fixedText(const std::string& s, int n);
// Right-aligned in width columns; a value that does not fit is written whole (wider).
std::string rightInt(long long value, int width);
// The text without its trailing blanks, right-aligned in width columns ("   safety").
std::string rightText(const std::string& s, int width);
// "T" or "F".
std::string logical(bool value);
// A draw line: the value right-aligned in 15 columns with exactly 12 decimals.
std::string drawLine(double value);
// The value as written in a draw line (rounded to 12 decimals), as a reader gets it back.
double roundDraw(double value);

// Readers. Columns are counted from 1; a field runs from col for width characters (a
// shorter line simply ends early). Blanks around the value are ignored. They return false
// when the field holds no value of the kind (empty, or other characters).
bool readIntField(std::string_view line, int col, int width, int& out);
bool readLogicalField(std::string_view line, int col, bool& out);
// A logical anywhere in a field of width columns ("   T" in the settings file).
bool readLogicalField(std::string_view line, int col, int width, bool& out);
// The whole line as a draw: a decimal number, blanks around it ignored.
bool readDrawField(std::string_view line, double& out);
// Characters col..col+width-1 (blank-padded when the line is shorter).
std::string columns(const std::string& line, int col, int width);

}  // namespace tc
