// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The text line item and the group's AddLine.

#include "kybar/line_item.h"

#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "kybar/text_fit.h"
#include "kybar/text_wrap_p.h"
#include "platform/graphics/canvas.h"
#include "platform/text/encoding.h"
#include "platform/text/text_breaks.h"

namespace kybar {

TKyLine::TKyLine(TKyGroup* group) : TKyCustomItem(group) {}

TKyLine::TKyLine(TKyGroup* group, std::string text, kyplat::TColor color,
                 kyplat::TFontStyles fontStyle, bool wordWrap)
    : TKyCustomItem(group),
      FText(std::move(text)),
      FColor(color),
      FFontStyle(fontStyle),
      FWordWrap(wordWrap) {}

std::unique_ptr<TKyLine> TKyLine::CreateLine(TKyGroup* group, std::string text,
                                             kyplat::TColor color, kyplat::TFontStyles fontStyle,
                                             bool wordWrap) {
  return std::make_unique<TKyLine>(group, std::move(text), color, fontStyle, wordWrap);
}

bool TKyLine::FollowedByOtherKind() const {
  const TKyGroup::TItemList& items = Group()->Items();
  // Where this line was found last, tried first: a pass over a long run of
  // lines stays linear.
  std::size_t i = FIndexHint;
  if (i >= items.size() || items[i].get() != this) {
    for (i = 0; i < items.size() && items[i].get() != this; ++i) {
    }
    if (i == items.size()) return false;  // not in the list (yet): no neighbour
    FIndexHint = i;
  }
  if (i + 1 == items.size()) return false;
  return dynamic_cast<const TKyLine*>(items[i + 1].get()) == nullptr;
}

// The running y and the text's left edge are held at the ends of the int
// range, so a line placed near INT_MAX advances only as far as INT_MAX.
void TKyLine::Show(kyplat::TCanvas& canvas, int left, int y, std::string_view line, int width,
                   bool ink) const {
  if (ink) {
    canvas.TextOut(left, y, line);
  } else {
    canvas.MoveTo(AddSat(left, width), y);  // where TextOut leaves the pen
  }
}

int TKyLine::Lines(kyplat::TCanvas& canvas, int x, int y, bool draw, bool ink) const {
  const TKyBar* bar = Bar();
  const int q = bar != nullptr ? bar->ScaleUnits() : kScaleOne;
  const auto S = [q](int n) { return ScaleLength(n, q); };
  const int limit = AddSat(Group()->Width(), -S(kWrapMargin));
  const int left = AddSat(x, S(kItemLeft));
  const int y0 = y;
  if (FWordWrap) {
    // The lines as TakeLine cuts them (the same layout again is a lookup).
    // Each line advances its own height (its fonts' in UTF-8) and is drawn
    // in the paragraph's direction, a right-to-left one against the box's
    // right edge.
    const TWrappedText& wrap = WrapText(canvas, FText, limit, &FWrapMemo);
    std::string scratch;
    canvas.SetTextDirection(TextDirectionOf(wrap));
    for (const TWrappedLine& line : wrap.Lines) {
      canvas.SetTextLevels(LineLevels(wrap, line));
      if (draw)
        Show(canvas, LineLeft(canvas, wrap, line, left, limit), y, LineText(FText, line, scratch), line.Width,
             ink);
      y = AddSat(y, std::int64_t{line.Height} + S(kLineSpacing));
    }
    canvas.SetTextDirection(kyplat::TTextDirection::Auto);
    canvas.SetTextLevels({});
    y = AddSat(y, S(kLineTrailingGap));
  } else {
    // One line whatever the text, so counting needs no fitting; in UTF-8 it
    // is as high as the whole text's fonts make it.
    const bool utf8 = kyplat::TextEncoding() == kyplat::TTextEncoding::Utf8;
    const int textHeight = utf8 ? canvas.TextHeight(FText) : LineTextHeight(canvas);
    const std::int64_t lineHeight = std::int64_t{textHeight} + S(kLineSpacing);
    if (draw) {
      const kyplat::TTextDirection direction = kyplat::ParagraphDirection(FText);
      const std::string fitted = FitText(canvas, FText, limit);
      canvas.SetTextDirection(utf8 ? direction : kyplat::TTextDirection::Auto);
      const int width = canvas.TextWidth(fitted);
      int textLeft = left;
      // A mirrored canvas (a right-to-left bar) starts every text at the
      // box's right already.
      if (direction == kyplat::TTextDirection::RightToLeft && width < limit && !canvas.Mirrored())
        textLeft = AddSat(left, limit - width);
      Show(canvas, textLeft, y, fitted, width, ink);
      canvas.SetTextDirection(kyplat::TTextDirection::Auto);
    }
    y = AddSat(y, lineHeight);
    if (FollowedByOtherKind()) y = AddSat(y, S(kLineTrailingGap));
  }
  return ClampToInt(std::int64_t{y} - y0);
}

void TKyLine::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetStyle(FFontStyle);
  canvas.Font().SetColor(FColor);
  y = AddSat(y, Lines(canvas, x, y, true));
}

void TKyLine::PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetStyle(FFontStyle);
  canvas.Font().SetColor(FColor);
  y = AddSat(y, Lines(canvas, x, y, true, false));
}

void TKyLine::Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetStyle(FFontStyle);
  y = AddSat(y, Lines(canvas, x, y, false));
}

// ---------------------------------------------------------------------------
// TKyGroup::AddLine
// ---------------------------------------------------------------------------

void TKyGroup::AddLine(const std::string& Text, kyplat::TColor Color, kyplat::TFontStyles FontStyle,
                       bool WordWrap) {
  AppendItem(TKyLine::CreateLine(this, Text, Color, FontStyle, WordWrap));
}

}  // namespace kybar
