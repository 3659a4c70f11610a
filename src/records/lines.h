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
inline bool readIntField(std::string_view line, int col, int width, int& out);
bool readLogicalField(std::string_view line, int col, bool& out);
// A logical anywhere in a field of width columns ("   T" in the settings file).
bool readLogicalField(std::string_view line, int col, int width, bool& out);
// The whole line as a draw: a decimal number, blanks around it ignored.
bool readDrawField(std::string_view line, double& out);
// Characters col..col+width-1 (blank-padded when the line is shorter).
std::string columns(const std::string& line, int col, int width);

// Inline, for the replay reads every number of its record through them.
namespace lines_detail {

// Blanks that surround a value in its columns; a '\r' left over from a CRLF line end counts.
inline bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The field col..col+width-1 of line (cut where the line ends), without the blanks around it.
inline std::string_view fieldOf(std::string_view line, int col, int width) {
    if (col < 1 || width <= 0) return {};
    std::size_t begin = static_cast<std::size_t>(col - 1);
    if (begin >= line.size()) return {};
    std::size_t end = begin + static_cast<std::size_t>(width);
    if (end > line.size()) end = line.size();
    while (begin < end && isBlank(line[begin])) ++begin;
    while (end > begin && isBlank(line[end - 1])) --end;
    return line.substr(begin, end - begin);
}

// Text of more than nine digits, through from_chars.
bool parseLongInt(std::string_view s, int& out);

inline bool parseInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    // The short numbers of the records are read digit by digit; longer text goes through
    // from_chars, which says the same of it.
    const bool negative = s.front() == '-';
    const std::string_view digits = negative ? s.substr(1) : s;
    if (digits.empty() || digits.size() > 9) return parseLongInt(s, out);
    int v = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = negative ? -v : v;
    return true;
}

}  // namespace lines_detail

inline bool readIntField(std::string_view line, int col, int width, int& out) {
    return lines_detail::parseInt(lines_detail::fieldOf(line, col, width), out);
}

}  // namespace tc
