#pragma once

#include <cstdint>

// Deterministic lattice noise for textures: the same seed gives the same
// pattern on every machine.
namespace noise
{
// A hash of a lattice point, in [0, 1).
float hash(int x, int y, std::uint32_t seed);

// Smooth value noise in [0, 1). With a period the pattern wraps, so tiles
// built from it join without seams.
float value(float x, float y, std::uint32_t seed, int period = 0);

// Several octaves of value noise, in about [0, 1).
float fractal(float x, float y, std::uint32_t seed, int octaves, int period = 0);
}
