// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The progress bar item and the group's AddProgressBar.

#include "kybar/progress_item.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "platform/graphics/canvas.h"

namespace kybar {

int ProgressFill(int width, int min, int max, int position, int inset) {
  const std::int64_t range = std::int64_t{max} - min;
  if (range == 0) return 0;
  // Both factors have at most 33 bits and their product less than 2^64, so a
  // long double (64-bit mantissa) holds it exactly: every product that fits
  // 32 bits is the same, and none overflows.
  const std::int64_t span = std::int64_t{width} - 2 * std::int64_t{inset};
  const std::int64_t offset = std::int64_t{position} - min;
  const long double product = static_cast<long double>(span) * static_cast<long double>(offset);
  const long double quotient = product / static_cast<long double>(range);
  const long double rounded = RoundHalfEven(quotient);
  constexpr long double lo = std::numeric_limits<int>::min();
  constexpr long double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(rounded, lo, hi));
}

TKyProgressBar::TKyProgressBar(TKyGroup* group) : TKyCustomItem(group) {}

TKyProgressBar::TKyProgressBar(TKyGroup* group, int min, int max, int position, int barHeight,
                               kyplat::TColor frameColor, kyplat::TColor barColor)
    : TKyCustomItem(group),
      FMin(min),
      FMax(max),
      FPosition(position),
      FBarHeight(std::max(barHeight, 0)),
      FFrameColor(frameColor),
      FBarColor(barColor) {}

std::unique_ptr<TKyProgressBar> TKyProgressBar::CreateProgressBar(TKyGroup* group, int min, int max,
                                                                  int position, int barHeight,
                                                                  kyplat::TColor frameColor,
                                                                  kyplat::TColor barColor) {
  return std::make_unique<TKyProgressBar>(group, min, max, position, barHeight, frameColor,
                                          barColor);
}

void TKyProgressBar::SetPosition(int value) {
  const TKyChange change(Bar(), TKyWhat::Look, TKyShow::Now, this);
  FPosition = value;
}

// The bar's height and position come from the caller, so every edge and the
// advance are held at the ends of the int range.
void TKyProgressBar::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetColor(FFrameColor);
  // Filled with the brush the previous item left (see the header).
  const int height = Scaled(FBarHeight);
  const int left = AddSat(x, Scaled(kItemLeft));
  const int right = AddSat(x, std::int64_t{width} - Scaled(kItemRight));
  canvas.Rectangle(left, y, right, AddSat(y, height));
  // On a scaled bar the frame is Scaled(1) lines thick: more outlines inside.
  const int frame = Scaled(1);
  if (frame > 1) {
    canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
    for (int i = 1; i < frame; ++i)
      canvas.Rectangle(AddSat(left, i), AddSat(y, i), AddSat(right, -i), AddSat(y, std::int64_t{height} - i));
  }
  canvas.Brush().SetColor(FBarColor);
  const int inset = Scaled(kProgressFillInset);
  const int f = ProgressFill(width, FMin, FMax, FPosition, inset);
  // A fill below the range runs leftwards: an empty rectangle, nothing filled.
  canvas.FillRect(kyplat::Rect(AddSat(x, inset), AddSat(y, Scaled(kProgressFillTop)),
                               AddSat(x, std::int64_t{inset} + f),
                               AddSat(y, std::int64_t{height} - Scaled(kProgressFillTop))));
  y = AddSat(y, std::int64_t{height} + Scaled(kProgressGap));
}

void TKyProgressBar::PaintGeometry(kyplat::TBitmap& bitmap, int& /*x*/, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetColor(FFrameColor);
  if (Scaled(1) > 1) canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  canvas.Brush().SetColor(FBarColor);
  y = AddSat(y, std::int64_t{Scaled(FBarHeight)} + Scaled(kProgressGap));
}

void TKyProgressBar::Measure(kyplat::TBitmap& /*bitmap*/, int& /*x*/, int& y, int& /*width*/) {
  y = AddSat(y, std::int64_t{Scaled(FBarHeight)} + Scaled(kProgressGap));
}

// ---------------------------------------------------------------------------
// TKyGroup::AddProgressBar
// ---------------------------------------------------------------------------

void TKyGroup::AddProgressBar(int Minimum, int Maximum, int Position, int BarHeight,
                              kyplat::TColor FrameColor, kyplat::TColor BarColor) {
  AppendItem(TKyProgressBar::CreateProgressBar(this, Minimum, Maximum, Position, BarHeight,
                                               FrameColor, BarColor));
}

}  // namespace kybar
