// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The check box item and the group's AddCheckBox.

#include "kybar/check_box.h"

#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "kybar/scale_paint_p.h"
#include "kybar/select_p.h"
#include "kybar/startup.h"
#include "platform/graphics/gdi.h"

namespace kybar {

unsigned CheckImageFlags(TCheckBoxState state, bool enabled) {
  unsigned flags = kyplat::DFCS_BUTTONCHECK;
  if (state == TCheckBoxState::cbChecked) flags |= kyplat::DFCS_CHECKED;
  if (state == TCheckBoxState::cbGrayed) flags |= kyplat::DFCS_CHECKED | kyplat::DFCS_BUTTON3STATE;
  if (!enabled) flags |= kyplat::DFCS_INACTIVE;
  return flags;
}

TKyCheckBox::TKyCheckBox(TKyGroup* group) : TKyMenuItem(group) {
  FFlat = true;
  FChecked = false;
  FEnabled = true;
}

std::unique_ptr<TKyCheckBox> TKyCheckBox::CreateCheckBox(TKyGroup* group, std::string caption,
                                                         int id, std::string hint, bool checked,
                                                         bool enabled, bool flat) {
  // The menu item's constructor has repainted already (outside an update).
  auto box = std::make_unique<TKyCheckBox>(group);
  box->FHint = std::move(hint);
  box->FCaption = std::move(caption);
  box->FFlat = flat;
  box->FId = id;
  box->FChecked = checked;
  box->FEnabled = enabled;
  return box;
}

void TKyCheckBox::SetChecked(bool value) {
  // Only the group is painted again while its layout stays as it was.
  const TKyChange change(Bar(), TKyWhat::Look, TKyShow::Now, this);
  FChecked = value;
}

void TKyCheckBox::PaintCheckImage(kyplat::TCanvas& canvas, const kyplat::TRect& rect,
                                  TCheckBoxState state, bool enabled) const {
  // Centred in 64 bits, so that rectangles spanning most of the int range
  // centre exactly; the halvings truncate toward zero. A cell that would pass
  // an end of the range is held there.
  const std::int64_t width = std::int64_t{rect.Right} - rect.Left;
  const std::int64_t height = std::int64_t{rect.Bottom} - rect.Top;
  const int cellWidth = Scaled(CheckCellWidth);
  const int cellHeight = Scaled(CheckCellHeight);
  const int left = ClampToInt(rect.Left + (width - cellWidth) / 2);
  const int top = ClampToInt(rect.Top + (height - cellHeight) / 2);
  const kyplat::TRect cell =
      kyplat::Rect(left, top, AddSat(left, cellWidth), AddSat(top, cellHeight));
  if (const TKyBar* bar = Bar(); bar != nullptr && bar->ScaleUnits() != kScaleOne) {
    // Drawn for the scale, not the 13-pixel image enlarged.
    DrawCheckImageForScale(canvas, cell, CheckImageFlags(state, enabled), FFlat, bar->ScaleUnits());
    return;
  }
  kyplat::DrawFrameControl(canvas.Handle(), cell, kyplat::DFC_BUTTON,
                           CheckImageFlags(state, enabled));
  if (!FFlat) return;

  const kyplat::TBrushStyle brushStyle = canvas.Brush().Style();
  const kyplat::TColor brushColor = canvas.Brush().Color();
  const kyplat::TColor penColor = canvas.Pen().Color();
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  canvas.Pen().SetColor(kyplat::clBtnShadow);
  canvas.Rectangle(AddSat(cell.Left, 1), AddSat(cell.Top, 1), AddSat(cell.Right, -1),
                   AddSat(cell.Bottom, -1));
  canvas.Brush().SetStyle(brushStyle);
  canvas.Brush().SetColor(brushColor);  // turns the brush solid
  canvas.Pen().SetColor(penColor);
}

// x, y and the group's width come from callers: every corner, the wrap limit
// and the running y are held at the ends of the int range.
void TKyCheckBox::LayOut(kyplat::TBitmap& bitmap, int x, int& y, bool draw, bool ink) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  // Underline exactly when hot and enabled (it changes no metric, so Measure
  // leaves it out); bold exactly when checked and enabled, in Measure too.
  const bool hot = draw && FEnabled && IsHot();
  kyplat::TFontStyles style = SelectFontStyles(hot, {kyplat::fsUnderline}, {});
  if (FChecked && FEnabled) {
    style.Include(kyplat::fsBold);
  } else {
    style.Exclude(kyplat::fsBold);
  }
  canvas.Font().SetStyle(style);

  if (draw) {
    const TKyBar* bar = Bar();
    canvas.Font().SetColor(SelectColor(hot, bar->HotTextColor(), bar->TextColor()));
    const kyplat::TRect box = kyplat::Rect(AddSat(x, Scaled(kItemLeft)), y,
                                           AddSat(x, Scaled(kItemLeft) + Scaled(kCheckBoxSize)),
                                           AddSat(y, Scaled(kCheckBoxSize)));
    if (ink) {
      PaintCheckImage(canvas, box,
                      FChecked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked, FEnabled);
    } else if (FFlat && bar->ScaleUnits() == kScaleOne) {
      // The flat frame's restore leaves the brush solid.
      canvas.Brush().SetColor(canvas.Brush().Color());
    }
    FTextIndent = Scaled(kCheckTextIndent);
    FBoxHeight = Scaled(kCheckBoxSize);
  }
  LayOutCaption(canvas, x, y, Scaled(kCheckTextIndent), Scaled(kCheckBoxSize), draw, ink);
}

void TKyCheckBox::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  LayOut(bitmap, x, y, true);
}

void TKyCheckBox::PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  LayOut(bitmap, x, y, true, false);
}

void TKyCheckBox::Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  LayOut(bitmap, x, y, false);
}

// ---------------------------------------------------------------------------
// TKyGroup::AddCheckBox
// ---------------------------------------------------------------------------

void TKyGroup::AddCheckBox(const std::string& Caption, const std::string& Hint, int Id,
                           bool Checked, bool Enabled, bool Flat) {
  // Check boxes need no item image list.
  AppendItem(TKyCheckBox::CreateCheckBox(this, Caption, Id, Hint, Checked, Enabled, Flat));
}

}  // namespace kybar
