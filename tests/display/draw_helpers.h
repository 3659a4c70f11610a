// Queries over the recording canvas shared by the display tests.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace tc::test {

using headless::DrawCall;
using Op = DrawCall::Op;

// Keeps the calls in the order they were drawn, so tests can check order by index. No match gives
// an empty vector.
inline std::vector<DrawCall> callsOf(const std::vector<DrawCall>& calls, Op op) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

inline std::vector<DrawCall> callsOf(const std::vector<DrawCall>& calls, Op op, Rgb colour) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == op && c.colour == colour) out.push_back(c);
    return out;
}

// Compares the whole string: "T" does not find "T1", and a trailing blank counts.
inline std::vector<DrawCall> textsOf(const std::vector<DrawCall>& calls, const std::string& s) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == Op::Text && c.text == s) out.push_back(c);
    return out;
}

// Gives one string per call whatever its kind, so filter down to text calls first when only labels
// are wanted.
inline std::vector<std::string> textStrings(const std::vector<DrawCall>& calls) {
    std::vector<std::string> out;
    for (const DrawCall& c : calls) out.push_back(c.text);
    return out;
}

}  // namespace tc::test
