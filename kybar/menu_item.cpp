// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The menu item and the group's AddItem.

#include "kybar/menu_item.h"

#include <algorithm>
#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "kybar/select_p.h"
#include "kybar/text_wrap_p.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_list.h"

namespace kybar {

int TKyMenuItem::WrapLimit(int groupWidth, int x, int indent, int margin) {
  return ClampToInt(std::int64_t{groupWidth} + x - indent - margin);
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
  // The whole bar (the item is not in its group's list yet, so the change
  // names the group); inside another change (an insert) it joins that
  // change's repaint.
  const TKyChange change(Bar(), TKyWhat::Look, TKyShow::Now, Group());
}

bool TKyMenuItem::IsHot() const {
  const TKyBar* bar = Bar();
  return bar != nullptr && bar->Hot() == this;
}

// An image list may hold icons of any size up to INT_MAX: the indent is held
// there.
TKyMenuItem::TIconBox TKyMenuItem::IconBox(kyplat::TBitmap* target, int x, int y) const {
  // The bar is looked up once, the scale taken once (this runs for every
  // item on every layout pass).
  const TKyBar* bar = Bar();
  const int q = bar != nullptr ? bar->ScaleUnits() : kScaleOne;
  const int left = AddSat(x, ScaleLength(kItemLeft, q));
  if (FGlyph != nullptr) {
    if (target != nullptr) target->Canvas().Draw(left, y, *FGlyph);
    return {AddSat(FGlyph->Width(), ScaleLength(kIconSpacing, q)), FGlyph->Height()};
  }
  const kyplat::TImageList* icons = bar != nullptr ? bar->ItemIconsForScale() : nullptr;
  if (FImageIndex != -1 && icons != nullptr) {
    // An index the list does not hold draws nothing but keeps the indent.
    if (target != nullptr) icons->Draw(target->Canvas(), left, y, FImageIndex, true);
    return {AddSat(icons->Width(), ScaleLength(kIconSpacing, q)), icons->Height()};
  }
  return {ScaleLength(kNoIconIndent, q), 0};
}

namespace {

// A caption's line in three runs: before the match, the match in the hot
// colour and underlined, after it.
void DrawMatchedLine(kyplat::TCanvas& canvas, int left, int y, std::string_view text,
                     std::size_t from, std::size_t to, kyplat::TColor hot) {
  const kyplat::TColor colour = canvas.Font().Color();
  const std::string_view before = text.substr(0, from);
  const std::string_view match = text.substr(from, to - from);
  const std::string_view after = text.substr(to);
  // The pieces follow each other left to right on screen: on a mirrored
  // canvas (a right-to-left bar) that is from the layout's right.
  const bool mirrored = canvas.Mirrored();
  const int beforeWidth = canvas.TextWidth(before);
  const int matchWidth = canvas.TextWidth(match);
  const std::int64_t whole = std::int64_t{beforeWidth} + matchWidth + canvas.TextWidth(after);
  const auto at = [&](std::int64_t offset, int width) {
    return mirrored ? ClampToInt(left + whole - offset - width) : ClampToInt(left + offset);
  };
  canvas.TextOut(at(0, beforeWidth), y, before);
  const int matchLeft = at(beforeWidth, matchWidth);
  // Underlined as well: the plain scheme's hot colour is its text colour.
  // (Underlining changes no metric.)
  const kyplat::TFontStyles style = canvas.Font().Style();
  kyplat::TFontStyles underlined = style;
  underlined.Include(kyplat::fsUnderline);
  canvas.Font().SetColor(hot);
  canvas.Font().SetStyle(underlined);
  canvas.TextOut(matchLeft, y, match);
  canvas.Font().SetStyle(style);
  canvas.Font().SetColor(colour);
  canvas.TextOut(at(std::int64_t{beforeWidth} + matchWidth, static_cast<int>(whole - beforeWidth - matchWidth)),
                 y, after);
}

}  // namespace

// x, y and the group's width come from callers, and icons or boxes may be of
// any size: every corner, the wrap limit and the running y are held at the
// ends of the int range.
void TKyMenuItem::LayOutCaption(kyplat::TCanvas& canvas, int x, int& y, int indent,
                                int rowHeight, bool draw, bool ink) {
  const TKyBar* bar = Bar();
  const int q = bar != nullptr ? bar->ScaleUnits() : kScaleOne;
  const auto S = [q](int n) { return ScaleLength(n, q); };
  const int y0 = y;
  const int textLeft = AddSat(x, indent);
  if (draw) {
    FItemRect.Left = AddSat(x, S(kItemLeft));
    FItemRect.Top = y0;
    FItemRect.Right = textLeft;
  }

  // The caption's lines as TakeLine cuts them, with their widths (the same
  // layout again is a lookup).
  const int limit = WrapLimit(Group()->Width(), x, indent, S(kWrapMargin));
  // Each line advances its own height (its fonts' in UTF-8) and is drawn in
  // the paragraph's direction, a right-to-left one against the box's right
  // edge; the first line's height centres the caption on the icon.
  const TWrappedText& wrap = WrapText(canvas, FCaption, limit, &FWrapMemo);
  const int textHeight = wrap.Lines.front().Height;
  if (textHeight < rowHeight) y = AddSat(y, (std::int64_t{rowHeight} - textHeight) / 2);

  if (draw) canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  std::string scratch;
  const kyplat::TTextDirection direction = TextDirectionOf(wrap);
  canvas.SetTextDirection(direction);
  for (const TWrappedLine& line : wrap.Lines) {
    canvas.SetTextLevels(LineLevels(wrap, line));
    if (draw) {
      const int lineLeft = LineLeft(canvas, wrap, line, textLeft, limit);
      const int right = AddSat(lineLeft, line.Width);
      if (right > FItemRect.Right) FItemRect.Right = right;
      // The part a filter matched, in this line (pane_filter.h).
      const std::size_t from = std::max(MatchBegin(), line.Begin);
      const std::size_t to = std::min(MatchEnd(), line.Begin + line.Length);
      if (ink && from < to && !line.Ellipsis && bar != nullptr &&
          direction != kyplat::TTextDirection::RightToLeft) {
        DrawMatchedLine(canvas, lineLeft, y, LineText(FCaption, line, scratch), from - line.Begin,
                        to - line.Begin, bar->HotTextColor());
        canvas.MoveTo(right, y);
      } else if (ink) {
        canvas.TextOut(lineLeft, y, LineText(FCaption, line, scratch));
      } else {
        canvas.MoveTo(right, y);  // where TextOut leaves the pen
      }
    }
    y = AddSat(y, std::int64_t{line.Height} + S(kLineSpacing));
  }
  canvas.SetTextDirection(kyplat::TTextDirection::Auto);
  canvas.SetTextLevels({});

  const int bottom = AddSat(y0, rowHeight);
  if (y < bottom) y = bottom;
  if (draw) FItemRect.Bottom = y;
  y = AddSat(y, S(kMenuItemGap));
}

void TKyMenuItem::LayOut(kyplat::TBitmap& bitmap, int x, int& y, bool draw, bool ink) {
  const TIconBox icon = IconBox(draw && ink ? &bitmap : nullptr, x, y);
  LayOutCaption(bitmap.Canvas(), x, y, icon.Indent, icon.Height, draw, ink);
}

void TKyMenuItem::SetPaintFont(kyplat::TCanvas& canvas) const {
  const TKyBar* bar = Bar();
  const bool hot = IsHot();
  canvas.Font().SetStyle(SelectFontStyles(hot, {kyplat::fsUnderline}, {}));
  canvas.Font().SetColor(SelectColor(hot, bar->HotTextColor(), bar->TextColor()));
}

void TKyMenuItem::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  SetPaintFont(bitmap.Canvas());
  LayOut(bitmap, x, y, true);
}

void TKyMenuItem::PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  SetPaintFont(bitmap.Canvas());
  LayOut(bitmap, x, y, true, false);
}

void TKyMenuItem::Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  // Underlining changes no metric, so this matches Paint hot or not.
  bitmap.Canvas().Font().SetStyle({});
  LayOut(bitmap, x, y, false);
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
