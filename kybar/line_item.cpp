// The text line item and the group's AddLine.

#include "kybar/line_item.h"

#include "kybar/group.h"
#include "kybar/text_fit.h"
#include "platform/graphics/canvas.h"

namespace kybar {

namespace {
constexpr int kTextLeft = 12;
constexpr int kWrapMargin = 24;
constexpr int kTrailingGap = 7;  // with the line's own 1: text height + 8
}  // namespace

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
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].get() != this) continue;
    if (i + 1 == items.size()) return false;
    return dynamic_cast<const TKyLine*>(items[i + 1].get()) == nullptr;
  }
  return false;  // not in the list (yet): no neighbour
}

int TKyLine::Lines(kyplat::TCanvas& canvas, int x, int y, bool draw) const {
  const int limit = Group()->Width() - kWrapMargin;
  const int y0 = y;
  if (FWordWrap) {
    std::string rest = FText;
    do {
      const std::string line = TakeLine(canvas, rest, limit);
      if (draw) canvas.TextOut(x + kTextLeft, y, line);
      y += canvas.TextHeight("A") + 1;
    } while (!rest.empty());
    y += kTrailingGap;
  } else {
    // One line whatever the text, so counting needs no fitting.
    if (draw) canvas.TextOut(x + kTextLeft, y, FitText(canvas, FText, limit));
    y += canvas.TextHeight("A") + 1;
    if (FollowedByOtherKind()) y += kTrailingGap;
  }
  return y - y0;
}

void TKyLine::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetStyle(FFontStyle);
  canvas.Font().SetColor(FColor);
  y += Lines(canvas, x, y, true);
}

void TKyLine::Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& /*width*/) {
  kyplat::TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetStyle(FFontStyle);
  y += Lines(canvas, x, y, false);
}

// ---------------------------------------------------------------------------
// TKyGroup::AddLine
// ---------------------------------------------------------------------------

void TKyGroup::AddLine(const std::string& Text, kyplat::TColor Color, kyplat::TFontStyles FontStyle,
                       bool WordWrap) {
  AppendItem(TKyLine::CreateLine(this, Text, Color, FontStyle, WordWrap));
}

}  // namespace kybar
