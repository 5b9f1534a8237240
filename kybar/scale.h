// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The scale factor of a bar on a dense screen, and the one rule that turns the
// geometry of metrics_p.h into device pixels.
//
// Factors: 1, 1.25, 1.5, 1.75, 2, 2.5 and 3, held as a count of quarters (4,
// 5, 6, 7, 8, 10, 12) so that the rule is integer arithmetic. Any other value
// goes to the nearest of these (a tie to the smaller one); below 1 it is 1,
// above 3 it is 3, and a value that is not a number is 1.
//
// The rule: a documented length n is, at the factor f,
//   Scaled(n) = n * f rounded to the nearest integer, halves to even,
// taken once per constant (a sum of constants is the sum of the scaled
// constants, never a scaled sum). At 1 every length is itself; at 2 every
// length doubles exactly. Examples at 1.25: 1 -> 1, 2 -> 2 (2.5), 6 -> 8 (7.5),
// 8 -> 10, 12 -> 15, 32 -> 40; at 1.5: 1 -> 2, 9 -> 14 (13.5), 13 -> 20
// (19.5), 25 -> 38 (37.5).

#include <cstdint>

#include "../platform/graphics/geometry.h"

namespace kybar {

inline constexpr int kScaleQuarterSteps[] = {4, 5, 6, 7, 8, 10, 12};

// The quarters of the allowed factor nearest to the value (see above).
int NearestScaleQuarters(double factor);

// n * quarters / 4, rounded to the nearest integer, halves to even; held at
// the ends of the int range.
constexpr int ScaleLength(int n, int quarters) {
  if (quarters == 4) return n;  // what the rule gives at 1, and the common case
  const std::int64_t p = std::int64_t{n} * quarters;
  std::int64_t q = p >= 0 ? p / 4 : -((-p + 3) / 4);  // floor(p / 4)
  const std::int64_t r = p - 4 * q;                 // 0 .. 3
  if (r > 2 || (r == 2 && (q & 1) != 0)) ++q;
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<int>(q);
}

// The smallest n whose scaled length covers a device length: the logical
// size of a control whose surface must hold `device` pixels (ceil(device /
// factor)); 0 for 0 or less.
constexpr int LogicalCover(int device, int quarters) {
  if (device <= 0) return 0;
  std::int64_t n = (std::int64_t{device} * 4 + quarters - 1) / quarters;
  while (n > 0 && ScaleLength(static_cast<int>(n - 1), quarters) >= device) --n;
  while (ScaleLength(static_cast<int>(n), quarters) < device) ++n;
  return static_cast<int>(n);
}

// The largest n whose scaled length fits in `device` pixels (0 for less
// than one).
constexpr int LogicalWithin(int device, int quarters) {
  const int n = LogicalCover(device, quarters);
  return n > 0 && ScaleLength(n, quarters) > device ? n - 1 : n;
}

// A logical position in device pixels: the first device pixel of the
// logical pixel, floor(n * factor) (pointer positions).
constexpr int DevicePosition(int n, int quarters) {
  const std::int64_t p = std::int64_t{n} * quarters;
  const std::int64_t q = p >= 0 ? p / 4 : -((-p + 3) / 4);
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<int>(q);
}

// A device position in logical pixels: floor(n / factor) and ceil(n /
// factor) (the logical pixels that cover a device rectangle).
constexpr int LogicalFloor(int n, int quarters) {
  const std::int64_t p = std::int64_t{n} * 4;
  return static_cast<int>(p >= 0 ? p / quarters : -((-p + quarters - 1) / quarters));
}
constexpr int LogicalCeil(int n, int quarters) {
  const std::int64_t p = std::int64_t{n} * 4;
  return static_cast<int>(p >= 0 ? (p + quarters - 1) / quarters : -((-p) / quarters));
}

// A rectangle of a picture at the scale: its corner scaled and its sides
// scaled (so a piece keeps the scaled size of its sides wherever it lies).
constexpr kyplat::TRect ScaleRect(const kyplat::TRect& r, int quarters) {
  const int left = ScaleLength(r.Left, quarters);
  const int top = ScaleLength(r.Top, quarters);
  return {left, top, left + ScaleLength(r.Right - r.Left, quarters),
          top + ScaleLength(r.Bottom - r.Top, quarters)};
}

static_assert(ScaleLength(12, 4) == 12 && ScaleLength(12, 8) == 24);
static_assert(ScaleLength(1, 5) == 1 && ScaleLength(2, 5) == 2 && ScaleLength(6, 5) == 8);
static_assert(ScaleLength(1, 6) == 2 && ScaleLength(9, 6) == 14 && ScaleLength(25, 6) == 38);
static_assert(ScaleLength(-11, 6) == -16 && ScaleLength(-11, 5) == -14);
static_assert(LogicalCover(301, 8) == 151 && LogicalCover(300, 6) == 200 && LogicalCover(0, 6) == 0);

}  // namespace kybar
