// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Helpers of the group tests: an item that records where the group measured
// and painted it, and a bar with a group ready to be painted on its own
// canvas.

#include <optional>
#include <vector>

#include "kybar_test.h"

namespace kybar::testing {

// An item of a fixed height that records the running position, the x and the
// width it was handed, by Measure and by Paint.
class TRecordItem : public TKyCustomItem {
 public:
  TRecordItem(TKyGroup* group, int height) : TKyCustomItem(group), Height(height) {}
  void Measure(TBitmap& /*bitmap*/, int& x, int& y, int& width) override {
    Measured.push_back({x, y, width});
    y += Height;
  }
  void Paint(TBitmap& bitmap, int& x, int& y, int& width) override {
    const kyplat::TCanvas& canvas = bitmap.Canvas();
    Painted.push_back({x, y, width, canvas.ClipRegion(), canvas.Brush().Color(),
                       canvas.Brush().Style(), canvas.Pen().Color(), canvas.Pen().Style()});
    y += Height;
  }
  struct TCall {
    int x, y, width;
    // The canvas as the item found it (Paint only).
    std::optional<kyplat::TRect> clip{};
    TColor brush = 0;
    kyplat::TBrushStyle brushStyle{};
    TColor pen = 0;
    kyplat::TPenStyle penStyle{};
  };
  int Height;
  std::vector<TCall> Measured;
  std::vector<TCall> Painted;
};

inline TRecordItem* AddRecordItem(TKyGroup* group, int height) {
  auto item = std::make_unique<TRecordItem>(group, height);
  TRecordItem* raw = item.get();
  group->AppendItem(std::move(item));
  return raw;
}

}  // namespace kybar::testing
