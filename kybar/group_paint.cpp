// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Measuring and painting a group, and the two header painters.

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <string_view>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/group_memo_p.h"
#include "kybar/header_extras_p.h"
#include "kybar/header_paint_p.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "kybar/raster_p.h"
#include "kybar/scale.h"
#include "kybar/scale_paint_p.h"
#include "kybar/skin.h"
#include "kybar/startup.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/gdi.h"
#include "platform/graphics/image_list.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"

namespace kybar {

using kyplat::TBitmap;
using kyplat::TCanvas;
using kyplat::TColor;

namespace {

// A rectangular clip region on a canvas for the life of the scope, its rows
// confined to the band [bandTop, bandBottom) (empty when they do not meet);
// removed and deleted on every way out.
class TClipScope {
 public:
  TClipScope(TCanvas& canvas, int left, int top, int right, int bottom, int bandTop,
             int bandBottom)
      : FCanvas(canvas) {
    top = std::max(top, bandTop);
    bottom = std::max(top, std::min(bottom, bandBottom));
    FRegion = kyplat::CreateRectRgn(left, top, right, bottom);
    kyplat::SelectClipRgn(FCanvas.Handle(), FRegion);
  }
  ~TClipScope() {
    kyplat::SelectClipRgn(FCanvas.Handle(), nullptr);
    kyplat::DeleteObject(FRegion);
  }
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  TCanvas& FCanvas;
  kyplat::HRGN FRegion{};
};

bool IsAnimating(TKyGroupState state) { return state == gsExpanding || state == gsCollapsing; }

// Rows [top, bottom) and [bandTop, bandBottom) have a row in common.
bool Meets(int top, int bottom, int bandTop, int bandBottom) {
  return std::max(top, bandTop) < std::min(bottom, bandBottom);
}

// A canvas's drawing state (pen, brush, font, pen position, stretch mode),
// put back by Restore.
class TCanvasState {
 public:
  explicit TCanvasState(const TCanvas& canvas)
      : FPen(canvas.Pen()),
        FBrush(canvas.Brush()),
        FFont(canvas.Font()),
        FPenPos(canvas.PenPos()),
        FStretchMode(canvas.StretchMode()) {}
  void Restore(TCanvas& canvas) const {
    canvas.Pen() = FPen;
    canvas.Brush() = FBrush;
    canvas.Font() = FFont;
    canvas.MoveTo(FPenPos.X, FPenPos.Y);
    canvas.SetStretchMode(FStretchMode);
  }

 private:
  kyplat::TPen FPen;
  kyplat::TBrush FBrush;
  kyplat::TFont FFont;
  kyplat::TPoint FPenPos;
  kyplat::TStretchMode FStretchMode;
};


}  // namespace

// ---------------------------------------------------------------------------
// Header painters
// ---------------------------------------------------------------------------

void DrawSkinnedHeader(TBitmap& bitmap, const TBitmap& skin, int x, int y, int width,
                       bool special, bool collapsed, bool hot, int units) {
  const auto S = [units](int n) { return ScaleLength(n, units); };
  const auto Piece = [units](const kyplat::TRect& r) { return ScaleRect(r, units); };
  kyplat::HDC dc = bitmap.Canvas().Handle();
  // The skin is only ever the source of the copies below; its canvas is the
  // device-context handle that BitBlt and StretchBlt read from.
  kyplat::HDC source = const_cast<TBitmap&>(skin).Canvas().Handle();
  kyplat::SetStretchBltMode(dc, kyplat::COLORONCOLOR);
  // Positions and the width come from the caller: every sum that could pass
  // an end of the int range is held there.
  const int band = AddSat(y, S(kBandTop));
  const int capWidth = S(kHeaderCapWidth);
  const int buttonWidth = S(kHeaderButtonWidth);
  const int bandHeight = S(kHeaderBandHeight);

  const kyplat::TRect cap = Piece(HeaderSource(special, TSkinPiece::LeftCap));
  kyplat::BitBlt(dc, x, band, capWidth, bandHeight, source, cap.Left, cap.Top,
                 kyplat::SRCCOPY);

  const kyplat::TRect middle = Piece(HeaderSource(special, TSkinPiece::Middle));
  kyplat::StretchBlt(dc, AddSat(x, capWidth), band,
                     AddSat(width, -(capWidth + buttonWidth)), bandHeight,
                     source, middle.Left, middle.Top, middle.Width(), middle.Height(),
                     kyplat::SRCCOPY);

  const TSkinPiece piece = collapsed ? (hot ? TSkinPiece::HotCollapsedButton : TSkinPiece::CollapsedButton)
                                     : (hot ? TSkinPiece::HotExpandedButton : TSkinPiece::ExpandedButton);
  const kyplat::TRect button = Piece(HeaderSource(special, piece));
  kyplat::BitBlt(dc, AddSat(x, std::int64_t{width} - buttonWidth), band, buttonWidth,
                 bandHeight, source, button.Left, button.Top, kyplat::SRCCOPY);
}

void DrawPlainHeader(TBitmap& bitmap, int x, int y, int width, bool special, bool collapsed,
                     TColor colour, int units) {
  const auto S = [units](int n) { return ScaleLength(n, units); };
  TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(special ? kyplat::clActiveCaption : kyplat::clBtnFace);
  canvas.FillRect(kyplat::Rect(x, AddSat(y, S(kBandTop)), AddSat(x, width), AddSat(y, S(kHeaderHeight))));
  canvas.Brush().SetColor(colour);
  // The glyph's left edge is measured from column 0, not from x.
  const int glyphLeft = AddSat(width, -S(kArrowGlyphRight));
  const int glyphTop = AddSat(y, S(kArrowGlyphTop));
  if (units == kScaleOne) {
    DrawGlyphMask(bitmap, glyphLeft, glyphTop, collapsed ? ArrowDownGlyph() : ArrowUpGlyph());
  } else {
    DrawArrowForScale(bitmap, glyphLeft, glyphTop, collapsed, units);
  }
}

// ---------------------------------------------------------------------------
// Measure
// ---------------------------------------------------------------------------

// The running position is held at the ends of the int range: a group placed
// near INT_MAX, or items whose heights add up past it, stop there.
void TKyGroup::Measure(TBitmap& bitmap, int& x, int& y) {
  if (FBar->Updating()) return;
  // Hidden by the filter: no room (pane_filter.h).
  if (FFilteredOut) return;
  y = AddSat(y, FBar->Scaled(kHeaderHeight));
  const int running = MeasureItems(bitmap, x, y);
  FFullHeight = ClampToInt(std::int64_t{running} - y);
  if (FFullHeight < FVisibleHeight || FState == gsExpanded) FVisibleHeight = FFullHeight;
  // An opening group already holds its whole body in the layout; a closing
  // one only its header.
  if (FState == gsExpanded || FState == gsExpanding) y = running;
  y = AddSat(y, FBar->Scaled(kGroupGap));
}

int TKyGroup::MeasureBody(TBitmap& bitmap) {
  // From where the last paint put the body: a caption's wrap limit counts
  // from the group's left edge.
  // (A kind of the program's own may record what it likes as it measures.)
  FRecordedAt = kNotRecorded;
  int x = FBodyRect.Left;
  const int top = FBodyRect.Top;
  int running = AddSat(top, FBar->Scaled(kBodyPadding));
  for (const auto& item : FItems) {
    if (item->Visible()) item->Measure(bitmap, x, running, FWidth);
  }
  running = AddSat(running, FBar->Scaled(kBodyPadding));
  return ClampToInt(std::int64_t{running} - top);
}

void TKyGroup::UpdateHeight() {
  TFlickerFreePaintBox* box = FBar->PaintBox();
  if (box == nullptr) return;
  int x = 0;
  int y = 0;
  Measure(*box->DrawingBuffer(), x, y);
}

void TKyGroup::WidthChanged() {
  FWidth = FBar->GroupWidth();
  // A group whose items are remembered is measured by the layout pass that
  // follows (and gives the same); the others, which may be of the program's
  // own kinds, are measured now as well, as they always were.
  if (FMeasureMemo != nullptr || FMeasureMemoOtherWidth != nullptr) return;
  TFlickerFreePaintBox* box = FBar->PaintBox();
  if (box == nullptr) return;
  int x = FBar->Scaled(kGroupLeft);
  int y = 0;
  Measure(*box->DrawingBuffer(), x, y);
}

int TKyGroup::BodyHeightForWidth(TBitmap& bitmap, int width) {
  // The items read the drawing width from their group: it is this width
  // while they measure, and back as it was afterwards whatever happens.
  struct TRestore {
    int& Width;
    int Saved;
    ~TRestore() { Width = Saved; }
  } restore{FWidth, FWidth};
  FWidth = width;
  FRecordedAt = kNotRecorded;
  int x = FBar->Scaled(kGroupLeft);
  int running = FBar->Scaled(kBodyPadding);
  for (const auto& item : FItems) {
    if (item->Visible()) item->Measure(bitmap, x, running, FWidth);
  }
  return AddSat(running, FBar->Scaled(kBodyPadding));
}

// ---------------------------------------------------------------------------
// Paint
// ---------------------------------------------------------------------------

TColor TKyGroup::HeaderColor(bool hot) const {
  if (FAttention) return FBar->FAttentionColor;
  if (FSpecial) return hot ? FBar->FSpecialHotTextColor : FBar->FSpecialTextColor;
  return hot ? FBar->FHotTextColor : FBar->FTextColor;
}

void TKyGroup::Paint(TBitmap& bitmap, int& x, int& y) { PaintRows(bitmap, x, y, INT_MIN, INT_MAX); }

void TKyGroup::ForgetGeometry() {
  FMemo.reset();
  FMemoOtherWidth.reset();
  FMeasureMemo.reset();
  FMeasureMemoOtherWidth.reset();
  FRecordedAt = kNotRecorded;
}

const kyplat::TObject* TKyGroup::HotHere() const {
  // Only the group itself and its own items look hot (a program's kinds,
  // which might look at other objects, are never remembered).
  return FBar->HotLookGroup() == this ? FBar->Hot() : nullptr;
}

namespace {

// Positions this far from the ends of the int range move without any sum
// reaching an end.
constexpr std::int64_t kMemoReach = std::int64_t{1} << 29;
bool Near(std::int64_t v) { return v > -kMemoReach && v < kMemoReach; }
bool NearRows(const kyplat::TRect& r) { return Near(r.Top) && Near(r.Bottom); }

TMemoCanvas MemoCanvas(const TCanvas& canvas, int y) {
  return {canvas.Pen(), canvas.Brush(), canvas.Font(), canvas.StretchMode(), canvas.PenPos().X,
          std::int64_t{canvas.PenPos().Y} - y};
}

bool SameCanvas(const TCanvas& canvas, int y, const TMemoCanvas& m) {
  const kyplat::TPen& pen = canvas.Pen();
  const kyplat::TBrush& brush = canvas.Brush();
  const kyplat::TFont& font = canvas.Font();
  return pen.Color() == m.Pen.Color() && pen.Style() == m.Pen.Style() &&
         pen.Width() == m.Pen.Width() && brush.Color() == m.Brush.Color() &&
         brush.Style() == m.Brush.Style() && font.Height() == m.Font.Height() &&
         font.Height64() == m.Font.Height64() &&
         font.Style() == m.Font.Style() && font.Color() == m.Font.Color() &&
         canvas.StretchMode() == m.Stretch && canvas.PenPos().X == m.PenX &&
         std::int64_t{canvas.PenPos().Y} - y == m.PenRow && font.Name() == m.Font.Name();
}

// The item's part of a memo, its inputs filled; false for a kind that gives
// no memo key (its paint and measure are not known to follow the inputs).
bool RememberItem(const TKyCustomItem& item, TMemoItemKey& m) {
  m.Item = &item;
  m.Visible = item.Visible();
  m.Key = TKyItemKey{};
  return item.MemoKey(m.Key);
}

// The items are the remembered ones, with the inputs they had.
template <class TRemembered>
bool SameItemInputs(const TKyGroup::TItemList& items, const std::vector<TRemembered>& remembered) {
  if (remembered.size() != items.size()) return false;
  TKyItemKey now;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TMemoItemKey& was = remembered[i];
    const TKyCustomItem& item = *items[i];
    if (was.Item != &item || was.Visible != item.Visible()) return false;
    now = TKyItemKey{};
    // The same item is of the same kind: it still gives a key.
    if (!item.MemoKey(now) || !(now == was.Key)) return false;
  }
  return true;
}

// SameItemInputs, taken as true without a look at the items when they were
// found so at the bar's change stamp now (no change opened since: nothing an
// item gives a memo has changed); seen records the stamp of a success.
template <class TRemembered>
bool ItemsHold(const TKyGroup::TItemList& items, const std::vector<TRemembered>& remembered,
               TKyGroup::TChangeStamp& seen, const TKyGroup::TChangeStamp& stamp) {
  if (seen == stamp) {
    assert(remembered.size() == items.size() && "items found remembered changed without a change");
    return true;
  }
  if (!SameItemInputs(items, remembered)) return false;
  seen = stamp;
  return true;
}

}  // namespace

TKyGroup::TChangeStamp TKyGroup::ChangeStamp() const { return {FBar->FChangeStamp, FChangeStamp}; }

TGroupPaintInputs TKyGroup::PaintInputs(int x) const {
  TGroupPaintInputs in;
  in.ScaleUnits = FBar->ScaleUnits();
  in.Skin = FBar->FSkin != nullptr;
  in.Colours = {FBar->FBackColor,  FBar->FBodyColor,        FBar->FBorderColor,
                FBar->FTextColor,  FBar->FHotTextColor,     FBar->FSpecialTextColor,
                FBar->FSpecialHotTextColor};
  in.Hot = HotHere();
  in.GroupIcons = FBar->GroupIcons() != nullptr;
  const kyplat::TImageList* icons = FBar->ItemIconsForScale();
  in.ItemIcons = icons != nullptr;
  in.IconWidth = icons != nullptr ? icons->Width() : 0;
  in.IconHeight = icons != nullptr ? icons->Height() : 0;
  in.BarWidth = FBar->Width();
  in.EngineGeneration = kyplat::FontEngineGeneration();
  in.Encoding = kyplat::TextEncoding();
  in.X = x;
  in.Width = FWidth;
  in.State = FState;
  in.VisibleHeight = FVisibleHeight;
  in.FullHeight = FFullHeight;
  in.ImageIndex = FImageIndex;
  in.Special = FSpecial;
  in.Attention = FAttention;
  in.AttentionColor = FBar->FAttentionColor;
  in.Actions = static_cast<int>(FActions.size());
  return in;
}

TGroupMeasureInputs TKyGroup::MeasureInputs(const TCanvas& canvas, int x) const {
  TGroupMeasureInputs in;
  in.X = x;
  in.Width = FWidth;
  in.ScaleUnits = FBar->ScaleUnits();
  const kyplat::TImageList* icons = FBar->ItemIconsForScale();
  in.ItemIcons = icons != nullptr;
  in.IconWidth = icons != nullptr ? icons->Width() : 0;
  in.IconHeight = icons != nullptr ? icons->Height() : 0;
  in.EngineGeneration = kyplat::FontEngineGeneration();
  in.Encoding = kyplat::TextEncoding();
  in.FontHeight = canvas.Font().Height();
  in.FontHeight64 = canvas.Font().Height64();
  in.EntryStyle = canvas.Font().Style();
  return in;
}

bool TKyGroup::MemoHolds(TGroupGeometryMemo& m, const TGroupPaintInputs& inputs,
                         const TCanvas& canvas, int y) const {
  // The caption, like the items, changes only inside a change.
  return Near(y) && m.Items.size() == FItems.size() && m.Inputs == inputs &&
         SameCanvas(canvas, y, m.Entry) &&
         m.Badge == FBadge && (m.ItemsSeen == ChangeStamp() || m.Caption == FCaption) &&
         ItemsHold(FItems, m.Items, m.ItemsSeen, ChangeStamp());
}

void TKyGroup::RememberPaint(const TCanvas& canvas, const TMemoCanvas& entry, int x, int y0,
                             int y) {
  const bool near = Near(x) && Near(y0) && Near(y) && Near(FWidth) && Near(FVisibleHeight) &&
                    Near(FFullHeight) && NearRows(FHeaderRect) && NearRows(FBodyRect) &&
                    NearRows(FCaptionRect) && NearRows(FBadgeRect) && Near(entry.PenRow) &&
                    Near(std::int64_t{canvas.PenPos().Y} - y0);
  if (!near) {
    FMemo.reset();
    FMemoOtherWidth.reset();
    return;
  }
  const TGroupPaintInputs inputs = PaintInputs(x);
  // The paint of another width is kept beside this one (its storage is
  // reused when both are taken).
  if (FMemo != nullptr && FMemo->Inputs.Width != inputs.Width) std::swap(FMemo, FMemoOtherWidth);
  if (FMemo == nullptr) FMemo = std::make_shared<TGroupGeometryMemo>();
  TGroupGeometryMemo& m = *FMemo;
  m.Items.resize(FItems.size());
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    const TKyCustomItem& item = *FItems[i];
    TMemoItem& r = m.Items[i];
    if (!RememberItem(item, r)) {
      // A kind that gives no key is painted every time.
      FMemo.reset();
      FMemoOtherWidth.reset();
      return;
    }
    r.Painted = item.PaintedRect();
    r.Record = item.PaintRecord();
    if (!NearRows(r.Painted) || !NearRows(r.Record.Rect)) {
      FMemo.reset();
      FMemoOtherWidth.reset();
      return;
    }
  }
  m.Inputs = inputs;
  m.ItemsSeen = ChangeStamp();
  m.Caption = FCaption;
  m.Entry = entry;
  m.Y = y0;
  m.Advance = y - y0;
  m.Header = FHeaderRect;
  m.Body = FBodyRect;
  m.CaptionRect = FCaptionRect;
  m.Badge = FBadge;
  m.BadgeRect = FBadgeRect;
  for (std::size_t k = 0; k < FActions.size() && k < m.ActionRects.size(); ++k) {
    if (!NearRows(FActions[k]->ButtonRect())) {
      FMemo.reset();
      return;
    }
    m.ActionRects[k] = FActions[k]->ButtonRect();
  }
  m.PaintedBody = FPaintedBody;
  m.Exit = MemoCanvas(canvas, y0);
  FRecordedAt = y0;
}

void TKyGroup::ApplyMemo(TCanvas& canvas, int& y) {
  const TGroupGeometryMemo& m = *FMemo;
  // Only a memo whose inputs hold is applied: the same items, near 0.
  assert(m.Items.size() == FItems.size() && Near(y) && Near(m.Y) && "a memo applied that does not hold");
  // Both paints lie within kMemoReach of 0: no sum here reaches an end.
  const int dy = y - m.Y;
  const auto Move = [dy](kyplat::TRect r) {
    r.Top += dy;
    r.Bottom += dy;
    return r;
  };
  FHeaderRect = Move(m.Header);
  FBodyRect = Move(m.Body);
  // An empty caption rectangle is (0, 0, 0, 0) wherever the group is.
  FCaptionRect = m.CaptionRect.IsEmpty() ? kyplat::TRect{} : Move(m.CaptionRect);
  FBadgeRect = m.BadgeRect.IsEmpty() ? kyplat::TRect{} : Move(m.BadgeRect);
  for (std::size_t k = 0; k < FActions.size() && k < m.ActionRects.size(); ++k)
    FActions[k]->PlaceAt(Move(m.ActionRects[k]));
  // The items hold this memo's records already when they were made or put
  // back at this y (a group that did not move).
  if (FState != gsCollapsed && FRecordedAt != y) {
    // The body's visible items were laid out.
    FPaintedBody = m.PaintedBody;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
      const TMemoItem& r = m.Items[i];
      if (!r.Visible) continue;
      TKyCustomItem& item = *FItems[i];
      item.RecordPaintedRect(Move(r.Painted));
      item.ApplyPaintRecord(r.Record, dy);
    }
  }
  canvas.Pen() = m.Exit.Pen;
  canvas.Brush() = m.Exit.Brush;
  canvas.Font() = m.Exit.Font;
  canvas.SetStretchMode(m.Exit.Stretch);
  canvas.MoveTo(m.Exit.PenX, static_cast<int>(m.Exit.PenRow + y));
  FRecordedAt = y;
  y += m.Advance;
}

int TKyGroup::MeasureItems(TBitmap& bitmap, int& x, int top) {
  TCanvas& canvas = bitmap.Canvas();
  TGroupMeasureInputs inputs = MeasureInputs(canvas, x);
  const auto holds = [&](const std::shared_ptr<TGroupMeasureMemo>& memo) {
    return memo != nullptr && Near(top) && memo->Inputs == inputs &&
           canvas.Font().Name() == memo->FontName && memo->Items.size() == FItems.size() &&
           ItemsHold(FItems, memo->Items, memo->ItemsSeen, ChangeStamp());
  };
  // The measure at another width, remembered beside the last one, becomes
  // the last one.
  bool held = holds(FMeasureMemo);
  if (!held && holds(FMeasureMemoOtherWidth)) {
    std::swap(FMeasureMemo, FMeasureMemoOtherWidth);
    held = true;
  }
  if (held) {
    const TGroupMeasureMemo& m = *FMeasureMemo;
    // Both measures lie within kMemoReach of 0: no sum here reaches an end.
    assert(m.Items.size() == FItems.size() && "a measure memo of other items");
    canvas.Font().SetStyle(m.ExitStyle);
    x = m.ExitX;
    return top + m.Body;
  }

  const int x0 = x;
  FRecordedAt = kNotRecorded;
  int running = AddSat(top, FBar->Scaled(kBodyPadding));
  for (const auto& item : FItems) {
    if (item->Visible()) item->Measure(bitmap, x, running, FWidth);
  }
  running = AddSat(running, FBar->Scaled(kBodyPadding));

  // Remembered only for kinds that give a memo key (whose measure follows
  // the inputs above) and away from the ends of the int range.
  if (!(Near(top) && Near(running) && Near(x0) && Near(x))) {
    FMeasureMemo.reset();
    FMeasureMemoOtherWidth.reset();
    return running;
  }
  // The measure of another width is kept beside this one.
  if (FMeasureMemo != nullptr && FMeasureMemo->Inputs.Width != inputs.Width)
    std::swap(FMeasureMemo, FMeasureMemoOtherWidth);
  if (FMeasureMemo == nullptr) FMeasureMemo = std::make_shared<TGroupMeasureMemo>();
  // Written in place: the list keeps its storage from one measure to the next.
  std::vector<TMemoItemKey>& items = FMeasureMemo->Items;
  items.resize(FItems.size());
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (!RememberItem(*FItems[i], items[i])) {
      FMeasureMemo.reset();
      FMeasureMemoOtherWidth.reset();
      return running;
    }
  }
  TGroupMeasureMemo& m = *FMeasureMemo;
  m.Inputs = inputs;
  m.ItemsSeen = ChangeStamp();
  m.FontName = canvas.Font().Name();
  m.ExitX = x;
  m.Body = running - top;
  m.ExitStyle = canvas.Font().Style();
  return running;
}

void TKyGroup::PaintRows(TBitmap& bitmap, int& x, int& y, int bandTop, int bandBottom) {
  if (FBar->Updating()) return;
  if (FFilteredOut) {
    // Nothing drawn, nothing to hit.
    FHeaderRect = FBodyRect = FCaptionRect = FBadgeRect = kyplat::TRect{};
    for (const auto& action : FActions) action->PlaceAt(kyplat::TRect{});
    FMemo.reset();
    FMemoOtherWidth.reset();
    FRecordedAt = kNotRecorded;
    return;
  }
  TCanvas& canvas = bitmap.Canvas();
  // Only what is left undrawn on a 24-bit bitmap matches drawing it (see
  // PaintRowsDrawn).
  const bool remember = bitmap.PixelFormat() == kyplat::TPixelFormat::pf24bit;
  if (remember && FMemo != nullptr) {
    // Entirely outside the band, only what the paint leaves is wanted.
    const std::int64_t headerBottom =
        std::int64_t{y} + ScaleLength(kHeaderHeight, FBar->ScaleUnits());
    const bool headerMeets =
        std::max<std::int64_t>(y, bandTop) < std::min<std::int64_t>(headerBottom, bandBottom);
    const bool bodyMeets = FState != gsCollapsed &&
                           std::max<std::int64_t>(headerBottom, bandTop) <
                               std::min<std::int64_t>(headerBottom + FVisibleHeight, bandBottom);
    if (!headerMeets && !bodyMeets) {
      const TGroupPaintInputs inputs = PaintInputs(x);
      // The paint at another width, remembered beside the last one, becomes
      // the last one.
      bool holds = MemoHolds(*FMemo, inputs, canvas, y);
      if (!holds && FMemoOtherWidth != nullptr && MemoHolds(*FMemoOtherWidth, inputs, canvas, y)) {
        std::swap(FMemo, FMemoOtherWidth);
        FRecordedAt = kNotRecorded;
        holds = true;
      }
      if (holds) {
        ApplyMemo(canvas, y);
        return;
      }
    }
  }
  if (!remember) {
    FMemo.reset();
    FMemoOtherWidth.reset();
    FRecordedAt = kNotRecorded;
    PaintRowsDrawn(bitmap, x, y, bandTop, bandBottom);
    return;
  }
  const TMemoCanvas entry = MemoCanvas(canvas, y);
  const int x0 = x;
  const int y0 = y;
  FRecordedAt = kNotRecorded;
  PaintRowsDrawn(bitmap, x, y, bandTop, bandBottom);
  RememberPaint(canvas, entry, x0, y0, y);
}

void TKyGroup::PaintRowsDrawn(TBitmap& bitmap, int& x, int& y, int bandTop, int bandBottom) {
  TCanvas& canvas = bitmap.Canvas();
  const int w = FWidth;
  const bool collapsed = FState == gsCollapsed || FState == gsCollapsing;
  const bool hot = FBar->Hot() == this;
  const TColor colour = HeaderColor(hot);
  // The keyboard's focus frame, drawn over what it surrounds.
  const TKyBarObject* focus = FBar->FocusDrawn() ? FBar->FocusObject() : nullptr;
  // Positions, the width and the items' advances come from callers: the
  // corners and the running y are held at the ends of the int range.
  const int right = AddSat(x, w);
  const int q = FBar->ScaleUnits();
  const auto S = [q](int n) { return ScaleLength(n, q); };
  const int headerBottom = AddSat(y, S(kHeaderHeight));
  // What is left undrawn must leave the bitmap as drawing it would: the
  // fade and the focus frame turn other formats to 24 bits.
  const bool skipping = bitmap.PixelFormat() == kyplat::TPixelFormat::pf24bit;

  // Header. Its band is recorded first: the focus frame keeps inside it.
  FHeaderRect = kyplat::Rect(x, AddSat(y, S(kBandTop)), right, headerBottom);
  int captionLeft = AddSat(x, S(kCaptionIndent));
  const bool withIcon = FImageIndex != -1 && FBar->GroupIcons() != nullptr;
  if (withIcon) captionLeft = AddSat(x, S(kCaptionIconIndent));
  // The badge and the action buttons take room from the caption.
  const bool extras = HasHeaderExtras();
  THeaderPlaces places;
  if (extras) places = PlaceHeaderExtras(canvas, x, y);
  else FBadgeRect = kyplat::TRect{};
  const kyplat::TRect captionClip = kyplat::Rect(
      x, y, extras ? places.CaptionRight : AddSat(x, std::int64_t{w} - S(kHeaderButtonRoom)),
      headerBottom);
  if (!skipping || Meets(y, headerBottom, bandTop, bandBottom)) {
    const TClipScope clip(canvas, x, y, right, headerBottom, bandTop, bandBottom);
    if (FBar->FSkin != nullptr) {
      DrawSkinnedHeader(bitmap, *FBar->SkinForScale(), x, y, w, FSpecial, collapsed, hot, q);
    } else {
      DrawPlainHeader(bitmap, x, y, w, FSpecial, collapsed, colour, q);
    }
    if (extras) PaintHeaderExtras(bitmap, places, colour);
    canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
    canvas.Font().SetStyle({kyplat::fsBold});
    canvas.Font().SetColor(colour);
    if (withIcon) FBar->GroupIconsForScale()->Draw(canvas, x, y, FImageIndex, true);
    const int h = canvas.TextHeight("A");
    const int captionTop = AddSat(y, S(kCaptionBandTop) + (S(kCaptionBandHeight) - h) / 2);
    canvas.TextRect(captionClip, captionLeft, captionTop, FCaption);
    FCaptionRect = kyplat::Intersect(
        kyplat::Rect(captionLeft, captionTop, AddSat(captionLeft, canvas.TextWidth(FCaption)),
                     AddSat(captionTop, h)),
        captionClip);
    if (focus == this) DrawFocusFrame(bitmap, FocusRect(), FBar->Scaled(1));
  } else {
    if (extras) RecordHeaderExtras(places);
    // What the painters leave on the canvas.
    if (FBar->FSkin != nullptr) {
      kyplat::SetStretchBltMode(canvas.Handle(), kyplat::COLORONCOLOR);
    } else {
      canvas.Brush().SetColor(colour);
    }
    canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
    canvas.Font().SetStyle({kyplat::fsBold});
    canvas.Font().SetColor(colour);
    const int h = canvas.TextHeight("A");
    const int captionTop = AddSat(y, S(kCaptionBandTop) + (S(kCaptionBandHeight) - h) / 2);
    FCaptionRect = kyplat::Intersect(
        kyplat::Rect(captionLeft, captionTop, AddSat(captionLeft, canvas.TextWidth(FCaption)),
                     AddSat(captionTop, h)),
        captionClip);
  }
  y = headerBottom;
  FBodyRect.Left = x;
  FBodyRect.Top = y;
  FBodyRect.Right = right;

  // Body.
  if (FState != gsCollapsed) {
    const int top = y;
    const int v = FVisibleHeight;
    const int bottom = AddSat(top, v);
    // The rows of the body that are drawn.
    const int shownTop = std::max(top, bandTop);
    const int shownBottom = std::min(bottom, bandBottom);
    const bool drawn = !skipping || shownTop < shownBottom;
    const TClipScope clip(canvas, x, top, right, bottom, bandTop, bandBottom);
    const int lastColumn = AddSat(x, std::int64_t{w} - 1);
    if (drawn) {
      canvas.Brush().SetColor(FBar->FBodyColor);
      canvas.FillRect(canvas.ClipRect());
      if (const TBitmap* mark = BackgroundForScale()) {
        canvas.Draw(AddSat(x, std::int64_t{w} - mark->Width()),
                    AddSat(top, std::int64_t{v} - mark->Height()), *mark);
      }
      const int lastRow = AddSat(top, std::int64_t{v} - 1);
      canvas.Pen().SetColor(FBar->FBorderColor);
      canvas.Pen().SetStyle(kyplat::TPenStyle::psSolid);
      if (q == kScaleOne && v > 0 && std::int64_t{top} + v <= INT_MAX && shownTop < shownBottom) {
        // The left, bottom and right sides, each walked over the rows drawn
        // only: a one-pixel solid pen puts the same pixels there. Left: rows
        // top .. lastRow - 1; bottom: row lastRow; right: lastRow up to
        // top + 1 (a line leaves out its end point).
        const int leftFrom = std::max(top, shownTop);
        const int leftTo = std::min(lastRow, shownBottom);
        if (leftFrom < leftTo) {
          canvas.MoveTo(x, leftFrom);
          canvas.LineTo(x, leftTo);
        }
        if (lastRow >= shownTop && lastRow < shownBottom) {
          canvas.MoveTo(x, lastRow);
          canvas.LineTo(lastColumn, lastRow);
        }
        const int rightFrom = std::min(lastRow, shownBottom - 1);
        const int rightTo = std::max(top, shownTop - 1);
        if (rightFrom > rightTo) {
          canvas.MoveTo(lastColumn, rightFrom);
          canvas.LineTo(lastColumn, rightTo);
        }
        canvas.MoveTo(lastColumn, top);
      } else if (q == kScaleOne) {
        canvas.MoveTo(x, top);
        canvas.LineTo(x, lastRow);
        canvas.LineTo(lastColumn, lastRow);
        canvas.LineTo(lastColumn, top);
      } else {
        // The same three sides, Scaled(1) thick, inside the body.
        const int t = S(1);
        canvas.Brush().SetColor(FBar->FBorderColor);
        canvas.FillRect(kyplat::Rect(x, top, AddSat(x, t), bottom));
        canvas.FillRect(kyplat::Rect(x, AddSat(bottom, -t), right, bottom));
        canvas.FillRect(kyplat::Rect(AddSat(right, -t), top, right, bottom));
        canvas.Brush().SetColor(FBar->FBodyColor);
      }
    } else {
      canvas.Brush().SetColor(FBar->FBodyColor);
      canvas.Pen().SetColor(FBar->FBorderColor);
      canvas.Pen().SetStyle(kyplat::TPenStyle::psSolid);
      if (q == kScaleOne) canvas.MoveTo(lastColumn, top);
    }
    // While animating the content keeps its full height and shows its lower
    // part: the upper part is clipped away under the header.
    if (IsAnimating(FState)) y = AddSat(y, std::int64_t{v} - FFullHeight);
    const int bodyStart = y;
    y = AddSat(y, S(kBodyPadding));
    for (const auto& item : FItems) {
      if (!item->Visible()) continue;
      const int itemTop = y;
      if (skipping && item->HasPaintGeometry() && (itemTop < shownTop || itemTop >= shownBottom)) {
        // The library's own kinds draw only inside their rows, from the top
        // down: the item is drawn when some of them are shown. One that
        // starts inside the shown rows is simply drawn; one that starts below
        // them is not; one above them is drawn when it reaches them.
        if (itemTop >= shownBottom) {
          item->PaintGeometry(bitmap, x, y, FWidth);
        } else {
          const TCanvasState before(canvas);
          item->PaintGeometry(bitmap, x, y, FWidth);
          if (Meets(itemTop, y, shownTop, shownBottom)) {
            before.Restore(canvas);
            y = itemTop;
            item->Paint(bitmap, x, y, FWidth);
          }
        }
      } else {
        item->Paint(bitmap, x, y, FWidth);
      }
      item->RecordPaintedRect(kyplat::Rect(x, itemTop, right, y));
      if (focus == item.get() && drawn) DrawFocusFrame(bitmap, item->FocusRect(), FBar->Scaled(1));
    }
    y = AddSat(y, S(kBodyPadding));
    FPaintedBody = ClampToInt(std::int64_t{y} - bodyStart);
    if (IsAnimating(FState)) {
      canvas.Brush().SetColor(FBar->FBackColor);
      if (drawn) {
        // A body never measured as empty; a zero height would fade it fully.
        const long double factor =
            FFullHeight != 0 ? 1.0L - static_cast<long double>(v) / FFullHeight : 1.0L;
        FadeRect(bitmap, canvas.ClipRect(), factor);
      }
    }
  }
  FBodyRect.Bottom = y;
  y = AddSat(y, S(kGroupGap));
}

}  // namespace kybar
