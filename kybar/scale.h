// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The scale factor of a bar on a dense screen, and the one rule that turns the
// geometry of metrics_p.h into device pixels.
//
// Factors: any from 1 to 4, held as a whole number of 2400ths (kScaleOne is
// 1) so that the rule is integer arithmetic. 2400ths hold every hundredth,
// every 96th (a screen's dots per inch over 96) and every 120th exactly, so
// the screens' own ratios (1.1, 1.25, 1.3, 2.2, 120 / 96 ...) are exact; any
// other value goes to the nearest 2400th (a tie to the smaller one). Below 1
// it is 1, above 4 it is 4, and a value that is not a number is 1.
//
// The rule: a documented length n is, at the factor f,
//   Scaled(n) = n * f rounded to the nearest integer, halves to even,
// taken once per constant (a sum of constants is the sum of the scaled
// constants, never a scaled sum). At 1 every length is itself; at 2 every
// length doubles exactly. Examples at 1.25: 1 -> 1, 2 -> 2 (2.5), 6 -> 8 (7.5),
// 8 -> 10, 12 -> 15, 32 -> 40; at 1.5: 1 -> 2, 9 -> 14 (13.5), 13 -> 20
// (19.5), 25 -> 38 (37.5); at 1.1: 5 -> 6 (5.5), 15 -> 16 (16.5), 32 -> 35
// (35.2).

#include <cstdint>

#include "../platform/graphics/geometry.h"
#include "kybar_export.h"

namespace kybar {

inline constexpr int kScaleOne = 2400;          // the factor 1
inline constexpr int kScaleMax = 4 * kScaleOne;  // the factor 4

// The factor's 2400ths (see above).
KYBAR_EXPORT int ScaleUnitsOf(double factor);

namespace scale_detail {
// floor(p / d) for d > 0.
constexpr std::int64_t FloorDiv(std::int64_t p, std::int64_t d) {
  return p >= 0 ? p / d : -((-p + d - 1) / d);
}
constexpr int Held(std::int64_t q) {
  if (q > INT32_MAX) return INT32_MAX;
  if (q < INT32_MIN) return INT32_MIN;
  return static_cast<int>(q);
}
}  // namespace scale_detail

// n * units / kScaleOne, rounded to the nearest integer, halves to even;
// held at the ends of the int range.
constexpr int ScaleLength(int n, int units) {
  if (units == kScaleOne) return n;  // what the rule gives at 1, and the common case
  const std::int64_t p = std::int64_t{n} * units;
  std::int64_t q = scale_detail::FloorDiv(p, kScaleOne);
  const std::int64_t r = p - kScaleOne * q;  // 0 .. kScaleOne - 1
  if (2 * r > kScaleOne || (2 * r == kScaleOne && (q & 1) != 0)) ++q;
  return scale_detail::Held(q);
}

// The smallest n whose scaled length covers a device length: the logical
// size of a control whose surface must hold `device` pixels (ceil(device /
// factor)); 0 for 0 or less.
constexpr int LogicalCover(int device, int units) {
  if (device <= 0) return 0;
  std::int64_t n = (std::int64_t{device} * kScaleOne + units - 1) / units;
  while (n > 0 && ScaleLength(static_cast<int>(n - 1), units) >= device) --n;
  while (ScaleLength(static_cast<int>(n), units) < device) ++n;
  return static_cast<int>(n);
}

// The largest n whose scaled length fits in `device` pixels (0 for less
// than one).
constexpr int LogicalWithin(int device, int units) {
  const int n = LogicalCover(device, units);
  return n > 0 && ScaleLength(n, units) > device ? n - 1 : n;
}

// A logical position in device pixels: the first device pixel of the
// logical pixel, floor(n * factor) (pointer positions).
constexpr int DevicePosition(int n, int units) {
  return scale_detail::Held(scale_detail::FloorDiv(std::int64_t{n} * units, kScaleOne));
}

// A device position in logical pixels: floor(n / factor) and ceil(n /
// factor) (the logical pixels that cover a device rectangle).
constexpr int LogicalFloor(int n, int units) {
  return scale_detail::Held(scale_detail::FloorDiv(std::int64_t{n} * kScaleOne, units));
}
constexpr int LogicalCeil(int n, int units) {
  return scale_detail::Held(-scale_detail::FloorDiv(-std::int64_t{n} * kScaleOne, units));
}

// The factor as a number (units / kScaleOne).
constexpr double ScaleFactor(int units) { return static_cast<double>(units) / kScaleOne; }

// A rectangle of a picture at the scale: its corner scaled and its sides
// scaled (so a piece keeps the scaled size of its sides wherever it lies).
constexpr kyplat::TRect ScaleRect(const kyplat::TRect& r, int units) {
  const int left = ScaleLength(r.Left, units);
  const int top = ScaleLength(r.Top, units);
  return {left, top, left + ScaleLength(r.Right - r.Left, units),
          top + ScaleLength(r.Bottom - r.Top, units)};
}

static_assert(ScaleLength(12, kScaleOne) == 12 && ScaleLength(12, 2 * kScaleOne) == 24);
static_assert(ScaleLength(1, 3000) == 1 && ScaleLength(2, 3000) == 2 && ScaleLength(6, 3000) == 8);
static_assert(ScaleLength(1, 3600) == 2 && ScaleLength(9, 3600) == 14 && ScaleLength(25, 3600) == 38);
static_assert(ScaleLength(-11, 3600) == -16 && ScaleLength(-11, 3000) == -14);
static_assert(ScaleLength(5, 2640) == 6 && ScaleLength(15, 2640) == 16 && ScaleLength(32, 2640) == 35);
static_assert(LogicalCover(301, 4800) == 151 && LogicalCover(300, 3600) == 200 &&
              LogicalCover(0, 3600) == 0);
static_assert(LogicalFloor(-3, 3600) == -2 && LogicalCeil(-3, 3600) == -2 && LogicalCeil(3, 3600) == 2);

}  // namespace kybar
