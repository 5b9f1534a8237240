// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The right-to-left bar: the layout as always, mirrored where it is drawn.
//
// Nothing that measures, lays out, paints or hit-tests knows the direction:
// they all work in layout coordinates, left to right. The paint box's canvas
// is mirrored (canvas.h), so every drawing lands at its mirrored place; the
// pointer's positions come in through ObjectAt and HoverAt, mirrored there;
// what goes out as a place on screen (assistive technology, hints, the
// header menu) goes through VisualRect. The scroll bar goes to the left edge
// of the bar and the client area with it.

#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "platform/controls/application.h"

namespace kybar {

void TKyBar::SetRightToLeft(bool value) {
  FDirectionFromApplication = false;
  ApplyRightToLeft(value);
}

void TKyBar::FollowApplicationDirection() {
  FDirectionFromApplication = true;
  ApplyRightToLeft(kyplat::Application.RightToLeft());
}

void TKyBar::ApplicationDirectionChanged() {
  if (FDirectionFromApplication && !FDestroying) ApplyRightToLeft(kyplat::Application.RightToLeft());
}

void TKyBar::ApplyRightToLeft(bool value) {
  if (value == FRightToLeft) return;
  {
    // Every place on screen moves: the picture is drawn again whole.
    const TKyChange change(this, TKyWhat::Resource, TKyShow::Now);
    FRightToLeft = value;
    if (FPaintBox != nullptr) FPaintBox->SetMirrored(value);
    if (FGroups != nullptr)
      for (int i = 0; i < FGroups->Count(); ++i) FGroups->Items(i)->ForgetGeometry();
    SetLeftScrollBar(value);
  }
  PointerStill();
}

kyplat::TRect TKyBar::VisualRect(const kyplat::TRect& layout) const {
  if (!FRightToLeft || FPaintBox == nullptr) return layout;
  const std::int64_t w = FPaintBox->DrawingBuffer()->Width();
  return {ClampToInt(w - layout.Right), layout.Top, ClampToInt(w - layout.Left), layout.Bottom};
}

int TKyBar::VisualX(int x) const {
  if (!FRightToLeft || FPaintBox == nullptr) return x;
  return ClampToInt(std::int64_t{FPaintBox->DrawingBuffer()->Width()} - 1 - x);
}

}  // namespace kybar
