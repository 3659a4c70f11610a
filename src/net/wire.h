// The bytes of the network messages: fixed-width little-endian numbers, one-byte flags and
// texts with a one-byte length. The reader checks every value's range as it reads and stops
// at the first fault, keeping its reason; it never reads past its bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tc::net {

// The longest text a message carries (banners, labels, reasons).
constexpr std::size_t MAX_TEXT = 200;

class WireWriter {
public:
    void u8(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
    void i32(std::int32_t x);
    void str(const std::string& s);  // cut at MAX_TEXT bytes, on a whole character
    void raw(const std::string& s) { out_ += s; }
    const std::string& bytes() const { return out_; }

private:
    std::string out_;
};

class WireReader {
public:
    explicit WireReader(std::string_view bytes) : in_(bytes) {}
    void i8(int& x, int lo, int hi, const char* what = "a field");
    void i32(int& x, int lo, int hi, const char* what = "a field");
    void boolean(bool& b);
    // A text of at most max bytes: UTF-8 without control characters.
    void str(std::string& s, std::size_t max);
    // Everything left: the last field of a message.
    void rest(std::string& s);
    // Nothing may follow the last field.
    void end();
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void fail(const std::string& why);

private:
    bool take(std::size_t n);
    std::string_view in_;
    std::size_t at_ = 0;
    std::string error_;
};

}  // namespace tc::net
