// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Informative headers (header_action.h): the badge, the attention state and
// the action buttons of a group's header, their places and their look.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/header_action.h"
#include "kybar/header_extras_p.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "kybar/raster_p.h"
#include "kybar/scale.h"
#include "platform/graphics/canvas.h"

namespace kybar {

using kyplat::TCanvas;
using kyplat::TColor;
using kyplat::TRect;

namespace {

// The canvas's drawing state, put back when the scope ends: the extras
// leave the canvas as the header's painter left it.
class TKeepCanvas {
 public:
  explicit TKeepCanvas(TCanvas& canvas)
      : FCanvas(canvas), FPen(canvas.Pen()), FBrush(canvas.Brush()), FFont(canvas.Font()),
        FPenPos(canvas.PenPos()) {}
  ~TKeepCanvas() {
    FCanvas.Pen() = FPen;
    FCanvas.Brush() = FBrush;
    FCanvas.Font() = FFont;
    FCanvas.MoveTo(FPenPos.X, FPenPos.Y);
  }
  TKeepCanvas(const TKeepCanvas&) = delete;
  TKeepCanvas& operator=(const TKeepCanvas&) = delete;

 private:
  TCanvas& FCanvas;
  kyplat::TPen FPen;
  kyplat::TBrush FBrush;
  kyplat::TFont FFont;
  kyplat::TPoint FPenPos;
};

// How far a hot button's square fades toward the body colour, a pressed
// one's toward the bar's background.
constexpr long double kHotFade = 0.5L;
constexpr long double kPressedFade = 0.6L;

void Fill(TCanvas& canvas, TColor colour, const TRect& r) {
  if (r.IsEmpty()) return;
  canvas.Brush().SetColor(colour);
  canvas.Brush().SetStyle(kyplat::TBrushStyle::bsSolid);
  canvas.FillRect(r);
}

// A frame `unit` thick along the inside of r.
void Frame(TCanvas& canvas, TColor colour, const TRect& r, int unit) {
  Fill(canvas, colour, kyplat::Rect(r.Left, r.Top, r.Right, AddSat(r.Top, unit)));
  Fill(canvas, colour, kyplat::Rect(r.Left, AddSat(r.Bottom, -unit), r.Right, r.Bottom));
  Fill(canvas, colour, kyplat::Rect(r.Left, r.Top, AddSat(r.Left, unit), r.Bottom));
  Fill(canvas, colour, kyplat::Rect(AddSat(r.Right, -unit), r.Top, r.Right, r.Bottom));
}

}  // namespace

// ---------------------------------------------------------------------------
// An action button
// ---------------------------------------------------------------------------

TKyHeaderAction::TKyHeaderAction(TKyGroup* group, int id, int imageIndex, std::string hint)
    : FGroup(group), FId(id), FImageIndex(imageIndex), FHint(std::move(hint)) {}

TKyHeaderAction::~TKyHeaderAction() {
  // Hot, focused, named to assistive technology: the bar lets go of it.
  if (FGroup != nullptr && FGroup->Bar() != nullptr) FGroup->Bar()->ForgetHot(this);
}

void TKyHeaderAction::SetImageIndex(int index) {
  const TKyChange change(FGroup->Bar(), TKyWhat::Look, TKyShow::Now, FGroup);
  FImageIndex = index;
}

void TKyHeaderAction::SetHint(std::string hint) {
  const TKyChange change(FGroup->Bar(), TKyWhat::Look, TKyShow::Now, FGroup);
  FHint = std::move(hint);
}

void TKyHeaderAction::SetIcon(std::unique_ptr<kyplat::TImageList> icon) {
  const TKyChange change(FGroup->Bar(), TKyWhat::Look, TKyShow::Now, FGroup);
  FIcon = std::move(icon);
}

bool TKyHeaderAction::Pressed() const { return FGroup->Bar()->PressedAction() == this; }

TKyActivation TKyHeaderAction::Activate() {
  TKyBar* bar = FGroup->Bar();
  if (bar->OnHeaderAction()) {
    // A copy: the handler may replace the event, free the action, its group
    // or the bar; nothing of this object is touched after it.
    const TKyBar::THeaderActionEvent handler = bar->OnHeaderAction();
    handler(bar, FGroup, FId);
  }
  return {};
}

TKyAccessibleState TKyHeaderAction::AccessibleState() const {
  TKyAccessibleState state;
  const TKyBar* bar = FGroup->Bar();
  state.Focusable = true;
  state.Focused = bar->FocusObject() == this;
  state.Hot = bar->Hot() == this;
  state.Invisible = FGroup->FilteredOut();
  return state;
}

const TKyHeaderAction* TKyBar::PressedAction() const {
  if (!FButtonHeld) return nullptr;
  return dynamic_cast<const TKyHeaderAction*>(FHot);
}

// ---------------------------------------------------------------------------
// The group's side
// ---------------------------------------------------------------------------

void TKyGroup::SetBadge(std::string badge) {
  const TKyChange change(FBar, TKyWhat::Look, TKyShow::Now, this);
  FBadge = std::move(badge);
}

void TKyGroup::SetAttention(bool attention) {
  const TKyChange change(FBar, TKyWhat::Look, TKyShow::Now, this);
  FAttention = attention;
}

TKyHeaderAction* TKyGroup::AddHeaderAction(int Id, int ImageIndex, const std::string& Hint) {
  if (FActions.size() >= static_cast<std::size_t>(kMaxHeaderActions)) {
    throw std::length_error("AddHeaderAction: a header holds at most " +
                            std::to_string(kMaxHeaderActions) + " actions");
  }
  // A new child for assistive technology, and the caption's room changes.
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  FActions.push_back(std::make_unique<TKyHeaderAction>(this, Id, ImageIndex, Hint));
  return FActions.back().get();
}

void TKyGroup::DeleteHeaderAction(int Index) {
  if (Index < 0 || Index >= HeaderActionCount()) {
    throw std::out_of_range("DeleteHeaderAction: index " + std::to_string(Index) +
                            " out of range (" + std::to_string(HeaderActionCount()) + " actions)");
  }
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  // Out of the list before it goes: whoever it tells of its going finds
  // the list without it.
  std::unique_ptr<TKyHeaderAction> going = std::move(FActions[static_cast<std::size_t>(Index)]);
  FActions.erase(FActions.begin() + Index);
  going.reset();
}

void TKyGroup::ClearHeaderActions() {
  if (FActions.empty()) return;
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  std::vector<std::unique_ptr<TKyHeaderAction>> going = std::move(FActions);
  FActions.clear();
  going.clear();
}

TKyHeaderAction* TKyGroup::HeaderAction(int Index) const {
  if (Index < 0 || Index >= HeaderActionCount()) return nullptr;
  return FActions[static_cast<std::size_t>(Index)].get();
}

int TKyGroup::IndexOfHeaderAction(const TKyHeaderAction* action) const {
  for (std::size_t i = 0; i < FActions.size(); ++i)
    if (FActions[i].get() == action) return static_cast<int>(i);
  return -1;
}

TKyGroup::THeaderPlaces TKyGroup::PlaceHeaderExtras(TCanvas& canvas, int x, int y) const {
  const int q = FBar->ScaleUnits();
  const auto S = [q](int n) { return ScaleLength(n, q); };
  THeaderPlaces p;
  // P0: the arrow button's room; A: the first button's left.
  const int p0 = AddSat(x, std::int64_t{FWidth} - S(kHeaderButtonRoom));
  p.CaptionRight = p0;
  int a = p0;
  const int n = static_cast<int>(FActions.size());
  p.ActionCount = n;
  if (n > 0) {
    const std::int64_t size = S(kActionSize);
    const std::int64_t gap = S(kActionSpacing);
    const int top = AddSat(y, S(kActionTop));
    const int bottom = AddSat(y, S(kActionBottom));
    for (int k = 0; k < n; ++k) {
      const int left = AddSat(p0, -S(kActionsRightGap) - (n - k) * size - (n - 1 - k) * gap);
      p.Actions[static_cast<std::size_t>(k)] = kyplat::Rect(left, top, AddSat(left, size), bottom);
    }
    a = AddSat(p0, -n * (size + gap));
    p.CaptionRight = AddSat(a, -S(kHeaderPieceGap));
  }
  if (!FBadge.empty()) {
    // In the header font without bold; the canvas as it was afterwards.
    kyplat::TFont& font = canvas.Font();
    const kyplat::TFontStyles style = font.Style();
    font.SetStyle({});
    const int textWidth = canvas.TextWidth(FBadge);
    const int h = canvas.TextHeight("A");
    font.SetStyle(style);
    const int right = AddSat(a, -S(kHeaderPieceGap));
    const int left = AddSat(right, -(std::int64_t{textWidth} + 2 * std::int64_t{S(kBadgePadding)}));
    const int textTop = AddSat(y, S(kCaptionBandTop) + (S(kCaptionBandHeight) - h) / 2);
    p.Badge = kyplat::Rect(left, AddSat(textTop, -S(1)), right, AddSat(textTop, std::int64_t{h} + S(1)));
    p.BadgeTextLeft = AddSat(left, S(kBadgePadding));
    p.BadgeTextTop = textTop;
    p.CaptionRight = AddSat(left, -S(kHeaderPieceGap));
  }
  return p;
}

void TKyGroup::RecordHeaderExtras(const THeaderPlaces& places) {
  FBadgeRect = places.Badge;
  for (std::size_t k = 0; k < FActions.size(); ++k) FActions[k]->PlaceAt(places.Actions[k]);
}

void TKyGroup::PaintHeaderExtras(kyplat::TBitmap& bitmap, const THeaderPlaces& places, TColor colour) {
  RecordHeaderExtras(places);
  TCanvas& canvas = bitmap.Canvas();
  const TKeepCanvas keep(canvas);
  const int unit = FBar->Scaled(1);
  if (!places.Badge.IsEmpty()) {
    const TRect& r = places.Badge;
    // Framed in the header colour, filled with the body colour and written
    // in the items' text colour (which reads on the body colour, where a
    // special header's caption colour may not); under attention filled
    // with the attention colour (the header colour then) and written in the
    // body colour.
    const TColor fill = FAttention ? colour : FBar->FBodyColor;
    const TColor ink = FAttention ? FBar->FBodyColor : FBar->FTextColor;
    // The frame without its four corner dots, then the inside.
    Fill(canvas, colour, kyplat::Rect(AddSat(r.Left, unit), r.Top, AddSat(r.Right, -unit), r.Bottom));
    Fill(canvas, colour, kyplat::Rect(r.Left, AddSat(r.Top, unit), r.Right, AddSat(r.Bottom, -unit)));
    Fill(canvas, fill, kyplat::Rect(AddSat(r.Left, unit), AddSat(r.Top, unit), AddSat(r.Right, -unit),
                                    AddSat(r.Bottom, -unit)));
    canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
    canvas.Font().SetStyle({});
    canvas.Font().SetColor(ink);
    canvas.TextRect(r, places.BadgeTextLeft, places.BadgeTextTop, FBadge);
  }
  const TKyBarObject* focus = FBar->FocusDrawn() ? FBar->FocusObject() : nullptr;
  const TKyHeaderAction* pressed = FBar->PressedAction();
  for (std::size_t k = 0; k < FActions.size(); ++k) {
    const TKyHeaderAction& action = *FActions[k];
    const TRect& r = action.ButtonRect();
    const bool hot = FBar->Hot() == &action;
    const bool down = hot && pressed == &action;
    if (hot) {
      // The band shows through, lightened (or, pressed, toward the bar's
      // background), so that the icon keeps its contrast on a light band
      // and on a dark one. Only inside the clip (the rows being drawn).
      canvas.Brush().SetColor(down ? FBar->FBackColor : FBar->FBodyColor);
      FadeRect(bitmap, kyplat::Intersect(r, canvas.ClipRect()), down ? kPressedFade : kHotFade);
      Frame(canvas, FSpecial ? FBar->FSpecialHotTextColor : FBar->FHotTextColor, r, unit);
    }
    const kyplat::TImageList* list = action.FIcon != nullptr ? action.FIcon.get() : FBar->ItemIconsForScale();
    const int index = action.FIcon != nullptr ? 0 : action.FImageIndex;
    if (list != nullptr && index >= 0 && index < list->Count()) {
      const int shift = down ? unit : 0;
      const int ix = AddSat(r.Left, std::int64_t{r.Width() - list->Width()} / 2 + shift);
      const int iy = AddSat(r.Top, std::int64_t{r.Height() - list->Height()} / 2 + shift);
      list->Draw(canvas, ix, iy, index, true);
    }
    if (focus == &action) DrawFocusFrame(bitmap, r, unit);
  }
}

}  // namespace kybar
