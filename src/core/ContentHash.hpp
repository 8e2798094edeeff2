#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// FNV-1a, 64 bits: a hash of a file's bytes that is the same on every
// machine, for telling one map file from another and for noticing a damaged
// replay. Every change of a single byte changes it.
std::uint64_t contentHash(const char* data, std::size_t size);
std::uint64_t contentHash(const std::string& bytes);
