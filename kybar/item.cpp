// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "kybar/item.h"

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "platform/graphics/canvas.h"

namespace kybar {

// Gives items their link to the bar, which runs through the group, and a placeholder look. Paint,
// PaintGeometry and Measure advance y by the same scaled row, so layout and drawing agree on where
// the next item starts. Without a group there is no bar, and lengths stay unscaled.
TKyCustomItem::TKyCustomItem(TKyGroup* group) : FVisible(true), FGroup(group) {}

TKyCustomItem::~TKyCustomItem() {
  // Keeps the bar from naming a destroyed item as its hot object.
  if (TKyBar* bar = Bar()) bar->ForgetHot(this);
}

void TKyCustomItem::SetHotForTests(TKyBar& bar, kyplat::TObject* object) {
  const TKyChange change(&bar, TKyWhat::Look, TKyShow::Later);
  bar.FHot = object;
}

const std::string* TKyCustomItem::NoName() {
  static const std::string none;
  return &none;
}

TKyBar* TKyCustomItem::Bar() const { return FGroup != nullptr ? FGroup->Bar() : nullptr; }

void TKyCustomItem::SetVisible(bool value) {
  // Shown or hidden with the next layout pass and render (a change elsewhere
  // renders it all); the group lists other children.
  const TKyChange change(Bar(), TKyWhat::Items, TKyShow::AfterLayout, this);
  // Written while change is in scope: its constructor runs before the new value is set, its
  // destructor after.
  FVisible = value;
}

int TKyCustomItem::Scaled(int n) const {
  const TKyBar* bar = Bar();
  return bar != nullptr ? bar->Scaled(n) : n;
}

void TKyCustomItem::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetColor(kyplat::clBtnText);
  canvas.Pen().SetStyle(kyplat::TPenStyle::psDot);
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  // At scale one, x 0, y 40 and width 200 give (12, 42) to (188, 58), and y becomes 60.
  canvas.Rectangle(AddSat(x, Scaled(kItemLeft)), AddSat(y, Scaled(kPlaceholderFrameTop)),
                   AddSat(x, std::int64_t{width} - Scaled(kItemRight)),
                   AddSat(y, Scaled(kPlaceholderFrameBottom)));
  y = AddSat(y, Scaled(kPlaceholderRow));
}

void TKyCustomItem::PaintGeometry(kyplat::TBitmap& bitmap, int& /*x*/, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  // Later items inherit this canvas, so these settings must match Paint's.
  canvas.Pen().SetColor(kyplat::clBtnText);
  canvas.Pen().SetStyle(kyplat::TPenStyle::psDot);
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  y = AddSat(y, Scaled(kPlaceholderRow));
}

void TKyCustomItem::Measure(kyplat::TBitmap& /*bitmap*/, int& /*x*/, int& y, int& /*width*/) {
  y = AddSat(y, Scaled(kPlaceholderRow));
}

}  // namespace kybar
