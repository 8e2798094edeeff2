#pragma once

#include <cstdint>
#include <string>

// Sixteen lower-case hexadecimal digits: how seeds, hashes and checksums are
// written in the log and in messages.
inline std::string hexadecimal(std::uint64_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (std::size_t i = text.size(); i-- > 0; value >>= 4)
        text[i] = digits[value & 0xF];
    return text;
}
