#pragma once

#include <cstddef>
#include <cstdint>

// A 64-bit checksum of the world's state as a snapshot writes it, the same
// on every machine: the game takes one every step, so it reads eight bytes
// at a time in four lanes and mixes each word in by multiplying and
// rotating, which carries every bit into every other. Unlike the content
// hash of files, it is made to be fast on a hundred kilobytes.
std::uint64_t stateChecksum(const std::uint8_t* data, std::size_t size);
