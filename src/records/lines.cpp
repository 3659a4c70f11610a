/*
 * Turns values into fixed-width text and reads them back from the same columns. The writers return
 * new strings; the field readers strip the blanks around a value and set their out argument only
 * on success. Live and replayed draws meet here: roundDraw sends a value through the text that
 * drawLine writes, and readDrawField parses such text again.
 */
#include "records/lines.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tc {

using lines_detail::isBlank;

std::string rtrim(const std::string& s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

std::string fixedText(const std::string& s, int n) {
    if (n <= 0) return {};
    std::string out = s.substr(0, static_cast<std::size_t>(n));
    out.resize(static_cast<std::size_t>(n), ' ');
    return out;
}

std::string rightInt(long long value, int width) {
    char buf[32];
    // A negative width would make printf align to the left, so it counts as 0. The value 1234 in
    // width 2 comes out as "1234".
    std::snprintf(buf, sizeof buf, "%*lld", width < 0 ? 0 : width, value);
    return buf;
}

std::string rightText(const std::string& s, int width) {
    std::string t = rtrim(s);
    if (static_cast<int>(t.size()) >= width) return t;
    return std::string(static_cast<std::size_t>(width) - t.size(), ' ') + t;
}

std::string logical(bool value) { return value ? "T" : "F"; }

std::string drawLine(double value) {
    char buf[64];
    // 0.5 becomes "0.500000000000", 14 characters, with one blank before it.
    std::snprintf(buf, sizeof buf, "%15.12f", value);
    return buf;
}

double roundDraw(double value) {
    // The reader parses the written decimal text; going through the same text gives the same
    // double, so live play and replay see one value.
    return std::strtod(drawLine(value).c_str(), nullptr);
}

namespace lines_detail {

bool parseLongInt(std::string_view s, int& out) {
    long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up: "1234567890x" parses as a number but leaves the "x", and is
    // refused.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    // Tested before the cast, since 3000000000 fits a long long but not an int.
    if (v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace lines_detail

bool readLogicalField(std::string_view line, int col, bool& out) {
    return readLogicalField(line, col, 1, out);
}

bool readLogicalField(std::string_view line, int col, int width, bool& out) {
    std::string_view f = lines_detail::fieldOf(line, col, width);
    // Just one letter may remain once the blanks are gone: "   T" is read, "TRUE" is not.
    if (f.size() != 1) return false;
    switch (f.front()) {
        case 'T': case 't': out = true; return true;
        case 'F': case 'f': out = false; return true;
        default: return false;
    }
}

bool readDrawField(std::string_view line, double& out) {
    std::string_view f = line;
    while (!f.empty() && isBlank(f.front())) f.remove_prefix(1);
    while (!f.empty() && isBlank(f.back())) f.remove_suffix(1);
    if (f.empty()) return false;
    // from_chars accepts no leading "+", so it is taken off here.
    if (f.front() == '+') f.remove_prefix(1);
    bool digit = false;
    for (char c : f) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '.' && c != '-' && c != 'e' && c != 'E' && c != '+') {
            return false;  // words, "inf", "nan", inner blanks
        }
    }
    if (!digit) return false;
    double v = 0.0;
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
    if (ec != std::errc() || end != f.data() + f.size()) return false;
    out = v;
    return true;
}

std::string columns(const std::string& line, int col, int width) {
    if (width <= 0) return {};
    std::string out;
    // A column past the end of the line leaves out empty, to be filled with blanks below; without
    // the test substr would throw.
    if (col >= 1 && static_cast<std::size_t>(col - 1) < line.size())
        out = line.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

bool blankText(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

bool trimmedEquals(const std::string& s, const char* word) {
    const std::size_t n = std::char_traits<char>::length(word);
    if (s.size() < n || s.compare(0, n, word) != 0) return false;
    // Only blanks may follow the word, so a longer word that begins with it does not match.
    return s.find_first_not_of(' ', n) == std::string::npos;
}

}  // namespace tc
