// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "tools/artgen/noise.h"

#include <cmath>

namespace artgen {

// Unsigned arithmetic wraps by definition, so the result is the same everywhere and negative
// coordinates are fine. The rotation between mixing in x and y keeps the two from being
// interchangeable.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// The top 24 bits fit a double exactly, so the largest result is 1 - 2^-24 and 1 is never reached.
double HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return static_cast<double>(Hash(x, y, seed) >> 8) / static_cast<double>(1u << 24);
}

namespace {
// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a crease.
double Smooth(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

double ValueNoise(double x, double y, std::uint32_t seed) {
  const double fx = std::floor(x);
  const double fy = std::floor(y);
  // Floor before the cast: truncating -0.3 would pick cell 0 instead of -1.
  const auto ix = static_cast<std::int32_t>(fx);
  const auto iy = static_cast<std::int32_t>(fy);
  const double u = Smooth(x - fx);
  const double v = Smooth(y - fy);
  const double a = HashUnit(ix, iy, seed);
  const double b = HashUnit(ix + 1, iy, seed);
  const double c = HashUnit(ix, iy + 1, seed);
  const double d = HashUnit(ix + 1, iy + 1, seed);
  return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

double GradientNoise(double x, std::uint32_t seed) {
  const double fx = std::floor(x);
  const auto ix = static_cast<std::int32_t>(fx);
  const double t = x - fx;
  const double g0 = HashUnit(ix, 0, seed) * 2 - 1;
  const double g1 = HashUnit(ix + 1, 0, seed) * 2 - 1;
  return g0 * t + (g1 * (t - 1) - g0 * t) * Smooth(t);
}

// Needs at least one octave, or the final division is 0 / 0.
double Fbm(double x, double y, int octaves, std::uint32_t seed, double gain) {
  double sum = 0;
  double amp = 1;
  double norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u) * amp;
    norm += amp;
    amp *= gain;
    // The offsets keep the octaves' lattices from lining up at the origin.
    x = x * 2 + 17.3;
    y = y * 2 + 5.1;
  }
  return sum / norm;
}

}  // namespace artgen
