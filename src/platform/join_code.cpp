/*
 * Draws join codes from the system's random source and brings a typed code to upper case without
 * spaces or hyphens, or to an empty string when it cannot be one.
 */
#include <sys/random.h>

#include <cctype>
#include <cstring>
#include <stdexcept>

#include "platform/connection.h"

namespace tc {

std::string newJoinCode() {
    const std::size_t n = std::strlen(JOIN_CODE_ALPHABET);
    std::string code;
    while (code.size() < static_cast<std::size_t>(JOIN_CODE_LENGTH)) {
        unsigned char b = 0;
        if (getrandom(&b, 1, 0) != 1) throw std::runtime_error("the system's random source does not answer");
        // Bytes past the last whole multiple of the alphabet are drawn again: every character
        // equally likely.
        if (b >= 256 - 256 % n) continue;
        // With 31 characters, for example, bytes 248 to 255 are drawn again, and the 248 values
        // left give each character 8 chances.
        code += JOIN_CODE_ALPHABET[b % n];
    }
    return code;
}

std::string canonicalJoinCode(const std::string& typed) {
    std::string code;
    for (char c : typed) {
        if (c == ' ' || c == '-') continue;
        const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // strchr also finds the closing zero, so a zero character needs its own test.
        if (std::strchr(JOIN_CODE_ALPHABET, up) == nullptr || up == '\0') return "";
        code += up;
    }
    return code.size() == static_cast<std::size_t>(JOIN_CODE_LENGTH) ? code : "";
}

}  // namespace tc
