// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyProgressBar: a framed bar filled in proportion to a position in a range.
// Painted at (x, y) in a group of width W:
//   frame   Rectangle (x + 12, y) to (x + W - 12, y + BarHeight) in the frame
//           colour, filled with whatever brush the canvas has (clear after a
//           menu item or check box, solid in the body colour as the group's
//           first item, in the previous bar's colour after another bar)
//   fill    (x + 14, y + 2) to (x + 14 + f, y + BarHeight - 2) in BarColor,
//           f = (W - 28) * (Position - Min) / (Max - Min), the quotient of a
//           long double division rounded to nearest, halves to even
//   advance BarHeight + 8
// The position is not limited to the range: above Max the fill runs past the
// frame (the group's clip bounds it); below Min f is negative and nothing is
// filled. The product is formed exactly in a long double, so every product
// that fits 32 bits gives the same fill and larger ones do not overflow. An
// empty range (Max == Min, as after the plain constructor) fills nothing. Paint leaves the
// brush solid in BarColor for the items after it. Edges and the advance that
// would pass an end of the int range (a huge BarHeight) are held there. A
// negative bar height counts as 0: the bar is stored 0 high and advances 8.

#include <memory>

#include "item.h"
#include "../platform/graphics/color.h"
#include "kybar_export.h"

namespace kybar {

class KYBAR_EXPORT TKyProgressBar : public TKyCustomItem {
 public:
  // The performance protocol (item.h): its look follows its position only.
  bool DrawsInOwnRows() const override { return IsExactly<TKyProgressBar>(); }
  bool MemoKey(TKyItemKey& /*key*/) const override { return IsExactly<TKyProgressBar>(); }
  bool HasPaintGeometry() const override { return IsExactly<TKyProgressBar>(); }
  const std::string* AccessibleNameInPlace() const override {
    return IsExactly<TKyProgressBar>() ? NoName() : nullptr;
  }
  // Range 0 .. 0 at 0, 20 high, frame cl3DDkShadow, fill clBtnShadow; no
  // repaint.
  explicit TKyProgressBar(TKyGroup* group);
  TKyProgressBar(TKyGroup* group, int min, int max, int position, int barHeight,
                 kyplat::TColor frameColor, kyplat::TColor barColor);
  // The value constructor as the group's AddProgressBar calls it.
  static std::unique_ptr<TKyProgressBar> CreateProgressBar(TKyGroup* group, int min, int max,
                                                           int position, int barHeight,
                                                           kyplat::TColor frameColor,
                                                           kyplat::TColor barColor);

  void Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;
  void Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;

  // Sets the position, unchecked, and repaints the bar unless it is in an
  // update (only the group while it lays out as it was painted:
  // TKyBar::ShowItemChange).
  void SetPosition(int value);

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }

  // A progress bar to assistive technology, with its range and position.
  TKyRole AccessibleRole() const override { return TKyRole::ProgressBar; }
  bool AccessibleValue(int& minimum, int& maximum, int& value) const override {
    minimum = FMin;
    maximum = FMax;
    value = FPosition;
    return true;
  }
  int BarHeight() const { return FBarHeight; }
  kyplat::TColor FrameColor() const { return FFrameColor; }
  kyplat::TColor BarColor() const { return FBarColor; }

 private:
  void PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;

  int FMin = 0;
  int FMax = 0;
  int FPosition = 0;
  int FBarHeight = 20;
  kyplat::TColor FFrameColor = kyplat::cl3DDkShadow;
  kyplat::TColor FBarColor = kyplat::clBtnShadow;
};

// The fill width for a group width: (width - 28) * (position - min) /
// (max - min) rounded to nearest, halves to even (in any rounding mode); 0 for
// an empty range; clamped to the int range.
// The inset is the fill's left (14, or Scaled(14) on a scaled bar).
KYBAR_EXPORT int ProgressFill(int width, int min, int max, int position, int inset = 14);

}  // namespace kybar
