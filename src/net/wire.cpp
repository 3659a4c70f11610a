/*
 * Turns numbers, flags and texts into message bytes and back, the reader being the strict half.
 * Reading a field first makes sure its bytes are there, then checks the value, and changes the
 * caller's variable only when both pass. The first fault stays in error_ and turns later reads
 * into no-ops, so a caller can read a whole message in a row and ask ok() once after end().
 */
#include "net/wire.h"

#include "records/game_files.h"

namespace tc::net {

void WireWriter::i32(std::int32_t x) {
    const auto u = static_cast<std::uint32_t>(x);
    // Lowest byte first, whatever the machine's own order: 258 goes out as 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(u >> (8 * i)));
}

void WireWriter::str(const std::string& s) {
    std::size_t n = s.size() < MAX_TEXT ? s.size() : MAX_TEXT;
    // Cut on a whole character, never inside one.
    if (n < s.size())
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    // MAX_TEXT is 200, so the length fits its single byte.
    u8(static_cast<std::uint8_t>(n));
    out_.append(s, 0, n);
}

void WireReader::fail(const std::string& why) {
    if (error_.empty()) error_ = why;
}

bool WireReader::take(std::size_t n) {
    if (!ok()) return false;
    // at_ never passes the size, so the subtraction cannot wrap, while at_ + n could for a huge n.
    if (in_.size() - at_ < n) {
        fail("the message ends too soon");
        return false;
    }
    return true;
}

void WireReader::i8(int& x, int lo, int hi, const char* what) {
    if (!take(1)) return;
    const int v = static_cast<std::uint8_t>(in_[at_++]);
    if (v < lo || v > hi) {
        fail(std::string(what) + " out of range (" + std::to_string(v) + ")");
        return;
    }
    x = v;
}

void WireReader::i32(int& x, int lo, int hi, const char* what) {
    if (!take(4)) return;
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[at_++])) << (8 * i);
    const auto v = static_cast<std::int32_t>(u);
    if (v < lo || v > hi) {
        fail(std::string(what) + " out of range (" + std::to_string(v) + ")");
        return;
    }
    x = v;
}

void WireReader::boolean(bool& b) {
    int v = 0;
    i8(v, 0, 1, "a flag");
    if (ok()) b = v == 1;
}

void WireReader::str(std::string& s, std::size_t max) {
    int n = 0;
    i8(n, 0, 255, "a text's length");
    if (!ok()) return;
    if (static_cast<std::size_t>(n) > max) {
        fail("a text longer than " + std::to_string(max) + " bytes");
        return;
    }
    if (!take(static_cast<std::size_t>(n))) return;
    const std::string t(in_.substr(at_, static_cast<std::size_t>(n)));
    // Text as the screens show it (names and lines may hold any letter): UTF-8 without control
    // characters.
    for (char c : t)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) {
            fail("a text with a character that is not printable");
            return;
        }
    if (!validUtf8(t)) {
        fail("a text that is not UTF-8");
        return;
    }
    // s changes only now, after the length, the characters and the encoding have passed.
    s = t;
    at_ += static_cast<std::size_t>(n);
}

void WireReader::rest(std::string& s) {
    if (!ok()) return;
    s.assign(in_.substr(at_));
    at_ = in_.size();
}

void WireReader::end() {
    if (ok() && at_ != in_.size()) fail("bytes after the message's last field");
}

}  // namespace tc::net
