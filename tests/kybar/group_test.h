#pragma once
// Helpers of the group tests: an item that records where the group measured
// and painted it, and a bar with a group ready to be painted on its own
// canvas.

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
  void Paint(TBitmap& /*bitmap*/, int& x, int& y, int& width) override {
    Painted.push_back({x, y, width});
    y += Height;
  }
  struct TCall {
    int x, y, width;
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
