// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Integer helpers for positions that callers may place anywhere in the int
// range: sums held at the ends of the range, and rounding to the nearest
// integer that does not depend on the floating-point rounding mode.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kybar {

// The value held at the ends of the int range.
constexpr int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// a + b held at the ends of the int range. Every sum that fits an int is the
// plain sum.
constexpr int AddSat(int a, std::int64_t b) {
  // Beyond 2^32 either way the result is an end of the range anyway; holding b
  // there first keeps a + b inside 64 bits.
  constexpr std::int64_t kReach = std::int64_t{1} << 32;
  return ClampToInt(a + std::clamp(b, -kReach, kReach));
}

// q rounded to the nearest integer, halves to the even neighbour, whatever
// rounding mode the processor is in: q - floor(q) is exact, and so is every
// step here. Infinities and not-a-number come back unchanged.
inline long double RoundHalfEven(long double q) {
  if (!std::isfinite(q)) return q;
  long double r = std::floor(q);
  const long double diff = q - r;
  if (diff > 0.5L || (diff == 0.5L && std::fmod(r, 2.0L) != 0.0L)) r += 1.0L;
  return r;
}

}  // namespace kybar
