/*
 * Folds the bytes into the hash one at a time, zero bytes included, so their order matters.
 */
#include "core/ContentHash.hpp"

namespace
{
constexpr std::uint64_t offsetBasis = 0xCBF29CE484222325ull;
constexpr std::uint64_t prime = 0x100000001B3ull;
} // namespace

std::uint64_t contentHash(const char* data, std::size_t size)
{
    std::uint64_t hash = offsetBasis;
    for (std::size_t i = 0; i < size; ++i)
    {
        // Without the cast, a negative char would be sign-extended and change the upper bits too.
        hash ^= static_cast<unsigned char>(data[i]);
        hash *= prime;
    }
    return hash;
}

std::uint64_t contentHash(const std::string& bytes)
{
    return contentHash(bytes.data(), bytes.size());
}
