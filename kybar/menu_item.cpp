// The menu item and the group's AddItem.

#include "kybar/menu_item.h"

#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math.h"
#include "kybar/metrics.h"
#include "kybar/select.h"
#include "kybar/text_fit.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_list.h"

namespace kybar {

int TKyMenuItem::WrapLimit(int groupWidth, int x, int indent) {
  return ClampToInt(std::int64_t{groupWidth} + x - indent - kWrapMargin);
}

TKyMenuItem::TKyMenuItem(TKyGroup* group) : TKyCustomItem(group) { RepaintBar(); }

TKyMenuItem::TKyMenuItem(TKyGroup* group, std::string caption, std::string hint, int id,
                         int imageIndex)
    : TKyCustomItem(group),
      FCaption(std::move(caption)),
      FHint(std::move(hint)),
      FImageIndex(imageIndex),
      FId(id) {
  RepaintBar();
}

std::unique_ptr<TKyMenuItem> TKyMenuItem::CreateItem(TKyGroup* group, std::string caption,
                                                     std::string hint, int id, int imageIndex) {
  return std::make_unique<TKyMenuItem>(group, std::move(caption), std::move(hint), id, imageIndex);
}

TKyMenuItem::~TKyMenuItem() = default;

void TKyMenuItem::RepaintBar() const {
  TKyBar* bar = Bar();
  if (bar != nullptr && !bar->Updating()) bar->Repaint();
}

bool TKyMenuItem::IsHot() const {
  const TKyBar* bar = Bar();
  return bar != nullptr && bar->Hot() == this;
}

// An image list may hold icons of any size up to INT_MAX: the indent is held
// there.
TKyMenuItem::TIconBox TKyMenuItem::IconBox(kyplat::TBitmap* target, int x, int y) const {
  const int left = AddSat(x, kItemLeft);
  if (FGlyph != nullptr) {
    if (target != nullptr) target->Canvas().Draw(left, y, *FGlyph);
    return {AddSat(FGlyph->Width(), kIconSpacing), FGlyph->Height()};
  }
  const kyplat::TImageList* icons = Bar() != nullptr ? Bar()->ItemIcons() : nullptr;
  if (FImageIndex != -1 && icons != nullptr) {
    // An index the list does not hold draws nothing but keeps the indent.
    if (target != nullptr) icons->Draw(target->Canvas(), left, y, FImageIndex, true);
    return {AddSat(icons->Width(), kIconSpacing), icons->Height()};
  }
  return {kNoIconIndent, 0};
}

// x, y and the group's width come from callers, and icons may be of any size:
// every corner, the wrap limit and the running y are held at the ends of the
// int range.
void TKyMenuItem::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  const TKyBar* bar = Bar();
  const bool hot = IsHot();
  canvas.Font().SetStyle(SelectFontStyles(hot, {kyplat::fsUnderline}, {}));
  canvas.Font().SetColor(SelectColor(hot, bar->HotTextColor(), bar->TextColor()));

  const int y0 = y;
  const TIconBox icon = IconBox(&bitmap, x, y0);
  const int textLeft = AddSat(x, icon.Indent);
  FItemRect.Left = AddSat(x, kItemLeft);
  FItemRect.Top = y0;
  FItemRect.Right = textLeft;

  const int textHeight = canvas.TextHeight("A");
  if (textHeight < icon.Height) y = AddSat(y, (std::int64_t{icon.Height} - textHeight) / 2);

  std::string rest = FCaption;
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  const int limit = WrapLimit(Group()->Width(), x, icon.Indent);
  do {
    const std::string line = TakeLine(canvas, rest, limit);
    const int right = AddSat(textLeft, canvas.TextWidth(line));
    if (right > FItemRect.Right) FItemRect.Right = right;
    canvas.TextOut(textLeft, y, line);
    y = AddSat(y, std::int64_t{canvas.TextHeight("A")} + kLineSpacing);
  } while (!rest.empty());

  const int bottom = AddSat(y0, icon.Height);
  if (y < bottom) y = bottom;
  FItemRect.Bottom = y;
  y = AddSat(y, kMenuItemGap);
}

void TKyMenuItem::Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  // Underlining changes no metric, so this matches Paint hot or not.
  canvas.Font().SetStyle({});

  const int y0 = y;
  const TIconBox icon = IconBox(nullptr, x, y0);
  const int textHeight = canvas.TextHeight("A");
  if (textHeight < icon.Height) y = AddSat(y, (std::int64_t{icon.Height} - textHeight) / 2);

  std::string rest = FCaption;
  const int limit = WrapLimit(Group()->Width(), x, icon.Indent);
  do {
    TakeLine(canvas, rest, limit);
    y = AddSat(y, std::int64_t{canvas.TextHeight("A")} + kLineSpacing);
  } while (!rest.empty());

  const int bottom = AddSat(y0, icon.Height);
  if (y < bottom) y = bottom;
  y = AddSat(y, kMenuItemGap);
}

// ---------------------------------------------------------------------------
// TKyGroup::AddItem
// ---------------------------------------------------------------------------

void TKyGroup::AddItem(const std::string& Caption, const std::string& Hint, int Id,
                       int ImageIndex) {
  // Menu items exist only on a bar with an item image list.
  if (FBar->ItemIcons() == nullptr) return;
  AppendItem(TKyMenuItem::CreateItem(this, Caption, Hint, Id, ImageIndex));
}

}  // namespace kybar
