// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Deterministic noise for the generator: an integer hash, value noise on a
// lattice and its fractal sum. Same inputs, same pictures, on every machine.

#include <cstdint>

namespace artgen {

// A well-mixed 32-bit hash of a lattice point and a seed.
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Uniform in [0, 1) from the hash.
double HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Smooth value noise in [0, 1], lattice spacing 1.
double ValueNoise(double x, double y, std::uint32_t seed);
// One-dimensional gradient noise in about [-0.5, 0.5], zero at the integers:
// smooth, without the flat spots of value noise.
double GradientNoise(double x, std::uint32_t seed);
// Sum of octaves of value noise (each twice the frequency and `gain` times the
// amplitude of the last), normalised to [0, 1].
double Fbm(double x, double y, int octaves, std::uint32_t seed, double gain = 0.5);

}  // namespace artgen
