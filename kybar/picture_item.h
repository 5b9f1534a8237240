// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyBmp: a picture item. It keeps its own copy of the picture scaled to 153
// pixels wide (height scaled in proportion, truncated) and shrinks it further
// when the bar is narrow:
//   bar width >= 218  drawn at its size, centred in the group width
//                     ((width - 153) div 2), advancing height + 8;
//   bar width <= 217  stretched to d = bar width - 65 by h = height * d div
//                     153, between x + m and x + width - m with
//                     m = (width - d) div 2, advancing h + 8.
// The bar width is the bar control's outer width, scroll bar included. A bar
// narrower than 65 pixels shrinks the picture to nothing (d and h 0): nothing
// is drawn and the item advances 8. Without a picture the item takes no room
// at all. Paint and Measure advance equally; neither touches pen or brush.

#include <memory>

#include "item.h"
#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/geometry.h"
#include "kybar_export.h"

namespace kybar {

class KYBAR_EXPORT TKyBmp : public TKyCustomItem {
 public:
  // No picture; no repaint.
  explicit TKyBmp(TKyGroup* group);
  // With a picture: SetPicture (and its repaint); without one: as above. The
  // group's AddPicture uses it.
  static std::unique_ptr<TKyBmp> CreatePicture(TKyGroup* group, const kyplat::TBitmap* graphic);
  ~TKyBmp() override;

  void Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;
  void Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;

  // The performance protocol (item.h): its size follows its picture.
  bool MemoKey(TKyItemKey& key) const override;
  bool HasPaintGeometry() const override { return IsExactly<TKyBmp>(); }
  const std::string* AccessibleNameInPlace() const override {
    return IsExactly<TKyBmp>() ? NoName() : nullptr;
  }

  // Replaces the picture with a 153-wide copy of the graphic, or removes it
  // (nullptr), then repaints the bar unless it is in an update. A graphic 0
  // pixels wide cannot be scaled and removes the picture as nullptr does. A
  // scaled height beyond the bitmap limits raises EInvalidGraphic and keeps the
  // old picture.
  void SetPicture(const kyplat::TBitmap* graphic);
  const kyplat::TBitmap* Bitmap() const { return FBitmap.get(); }
  // The picture as painted: Bitmap() at the bar's scale 1, else a copy
  // Scaled(153) x Scaled(height) resampled from the graphic (from the
  // program's own picture when it was wider than 153, so that a dense screen
  // shows its detail), made at the first use after a change.
  const kyplat::TBitmap* BitmapForScale() const;
  void ScaleChanged() override { FScaled.reset(); }

  // A graphic to assistive technology.
  TKyRole AccessibleRole() const override { return TKyRole::Graphic; }

  static constexpr int kStoredWidth = 153;

 private:
  // Where the picture goes at (x, y) and how far y advances.
  struct TPlacement {
    bool Stretch;
    kyplat::TRect Dest;
    int Advance;
  };
  TPlacement Place(int x, int y, int width) const;
  void PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override {
    Measure(bitmap, x, y, width);
  }

  std::unique_ptr<kyplat::TBitmap> FBitmap;
  // The program's graphic when it was wider than the stored copy (kept for
  // the scaled copy), and that copy.
  std::unique_ptr<kyplat::TBitmap> FSource;
  mutable std::unique_ptr<kyplat::TBitmap> FScaled;
};

}  // namespace kybar
