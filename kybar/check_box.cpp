// The check box item and the group's AddCheckBox.

#include "kybar/check_box.h"

#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math.h"
#include "kybar/metrics.h"
#include "kybar/select.h"
#include "kybar/startup.h"
#include "kybar/text_fit.h"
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
  FChecked = value;
  RepaintBar();
}

void TKyCheckBox::PaintCheckImage(kyplat::TCanvas& canvas, const kyplat::TRect& rect,
                                  TCheckBoxState state, bool enabled) const {
  // Centred in 64 bits, so that rectangles spanning most of the int range
  // centre exactly; the halvings truncate toward zero. A cell that would pass
  // an end of the range is held there.
  const std::int64_t width = std::int64_t{rect.Right} - rect.Left;
  const std::int64_t height = std::int64_t{rect.Bottom} - rect.Top;
  const int left = ClampToInt(rect.Left + (width - CheckCellWidth) / 2);
  const int top = ClampToInt(rect.Top + (height - CheckCellHeight) / 2);
  const kyplat::TRect cell =
      kyplat::Rect(left, top, AddSat(left, CheckCellWidth), AddSat(top, CheckCellHeight));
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
void TKyCheckBox::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  const TKyBar* bar = Bar();
  const bool hot = IsHot();
  kyplat::TFontStyles style = SelectFontStyles(hot, {kyplat::fsUnderline}, {});
  kyplat::TColor colour = SelectColor(hot, bar->HotTextColor(), bar->TextColor());
  if (!FEnabled) {
    style.Exclude(kyplat::fsUnderline);
    colour = bar->TextColor();
  }
  const int y0 = y;
  if (FChecked && FEnabled) {
    style.Include(kyplat::fsBold);
  } else {
    style.Exclude(kyplat::fsBold);
  }
  canvas.Font().SetStyle(style);
  canvas.Font().SetColor(colour);

  const int boxLeft = AddSat(x, kItemLeft);
  const kyplat::TRect box =
      kyplat::Rect(boxLeft, y0, AddSat(x, kItemLeft + kCheckBoxSize), AddSat(y0, kCheckBoxSize));
  PaintCheckImage(canvas, box, FChecked ? TCheckBoxState::cbChecked : TCheckBoxState::cbUnchecked,
                  FEnabled);
  FTextIndent = kCheckTextIndent;
  FBoxHeight = kCheckBoxSize;
  const int textLeft = AddSat(x, FTextIndent);
  FItemRect.Left = boxLeft;
  FItemRect.Top = y0;
  FItemRect.Right = textLeft;

  const int textHeight = canvas.TextHeight("A");
  if (textHeight < FBoxHeight) y = AddSat(y, (std::int64_t{FBoxHeight} - textHeight) / 2);

  std::string rest = FCaption;
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  const int limit = WrapLimit(Group()->Width(), x, FTextIndent);
  do {
    const std::string line = TakeLine(canvas, rest, limit);
    const int right = AddSat(textLeft, canvas.TextWidth(line));
    if (right > FItemRect.Right) FItemRect.Right = right;
    canvas.TextOut(textLeft, y, line);
    y = AddSat(y, std::int64_t{canvas.TextHeight("A")} + kLineSpacing);
  } while (!rest.empty());

  const int bottom = AddSat(y0, FBoxHeight);
  if (y < bottom) y = bottom;
  FItemRect.Bottom = y;
  y = AddSat(y, kMenuItemGap);
}

void TKyCheckBox::Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetStyle({});
  const int y0 = y;
  const int textHeight = canvas.TextHeight("A");
  if (textHeight < CheckCellHeight) y = AddSat(y, (std::int64_t{CheckCellHeight} - textHeight) / 2);

  std::string rest = FCaption;
  const int limit = WrapLimit(Group()->Width(), x, CheckCellWidth);
  do {
    TakeLine(canvas, rest, limit);
    y = AddSat(y, std::int64_t{canvas.TextHeight("A")} + kLineSpacing);
  } while (!rest.empty());

  const int bottom = AddSat(y0, CheckCellHeight);
  if (y < bottom) y = bottom;
  y = AddSat(y, kMenuItemGap);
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
