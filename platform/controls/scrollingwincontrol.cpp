// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/scrollingwincontrol.h"

#include <algorithm>
#include <cstdint>

namespace kyplat {

namespace {
// A layout whose bars keep flipping is cut off after this many nested passes.
constexpr int kMaxScrollBarNesting = 16;
}  // namespace

// ---- TControlScrollBar ----

TControlScrollBar::TControlScrollBar(TScrollingWinControl& control, TScrollBarKind kind)
    : FControl(control), FKind(kind) {}

// Only the permission changes here. Whether the bar appears is worked out by UpdateScrollBars from
// the range and the client size.
void TControlScrollBar::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  FControl.UpdateScrollBars();
}

// Look settings such as this one take no client space, so mirroring them to the peer is enough and
// no layout pass runs.
void TControlScrollBar::SetSmooth(bool value) {
  FSmooth = value;
  FControl.PushScrollBars();
}

void TControlScrollBar::SetTracking(bool value) {
  FTracking = value;
  FControl.PushScrollBars();
}

void TControlScrollBar::SetButtonSize(int value) {
  FButtonSize = std::max(0, value);
  FControl.PushScrollBars();
}

void TControlScrollBar::SetRange(int range) {
  FRange = std::max(0, range);
  FControl.UpdateScrollBars();
}

// The page is read from the current client area, so the result depends on the shown flags of both
// bars. Range 500 with a client height of 200 gives 300. The 0 for a hidden bar is what makes
// UpdateScrollBars scroll the content back to its origin when a bar disappears.
int TControlScrollBar::MaxPosition() const {
  if (!FShown) return 0;
  const int page =
      FKind == TScrollBarKind::sbVertical ? FControl.ClientHeight() : FControl.ClientWidth();
  return std::max(0, FRange - page);
}

void TControlScrollBar::SetPosition(int position) {
  FControl.ApplyPosition(*this, std::clamp(position, 0, MaxPosition()));
  FControl.PushScrollBars();
}

TScrollBarInfo TControlScrollBar::Info() const {
  TScrollBarInfo info;
  info.Shown = FShown;
  info.Range = FRange;
  info.PageSize =
      FKind == TScrollBarKind::sbVertical ? FControl.ClientHeight() : FControl.ClientWidth();
  info.Position = FPosition;
  info.Smooth = FSmooth;
  info.Tracking = FTracking;
  info.ButtonSize = FButtonSize;
  info.Left = FKind == TScrollBarKind::sbVertical && FControl.FLeftScrollBar;
  return info;
}

// ---- TScrollingWinControl ----

TScrollingWinControl::TScrollingWinControl(TComponent* owner)
    : TWinControl(owner),
      FVertScrollBar(*this, TScrollBarKind::sbVertical),
      FHorzScrollBar(*this, TScrollBarKind::sbHorizontal) {}

TScrollingWinControl::~TScrollingWinControl() = default;

TRect TScrollingWinControl::ClientRect() const {
  const int w = Width() - (FVertScrollBar.FShown ? kScrollBarSize : 0);
  const int h = Height() - (FHorzScrollBar.FShown ? kScrollBarSize : 0);
  // Capped at the control's width so the rectangle never starts beyond the right edge: width 100
  // gives 17..100, while width 10 gives the empty 10..10.
  const int left = FLeftScrollBar && FVertScrollBar.FShown ? std::min(kScrollBarSize, Width()) : 0;
  return Rect(left, 0, left + std::max(0, w), std::max(0, h));
}

void TScrollingWinControl::SetLeftScrollBar(bool value) {
  if (value == FLeftScrollBar) return;
  FLeftScrollBar = value;
  PushScrollBars();
  // Aligned children follow the client area to its new side.
  if (FVertScrollBar.FShown) Realign();
}

TRect TScrollingWinControl::AlignRect() const {
  TRect r = ClientRect();
  r.Left -= FHorzScrollBar.FPosition;
  r.Right -= FHorzScrollBar.FPosition;
  r.Top -= FVertScrollBar.FPosition;
  r.Bottom -= FVertScrollBar.FPosition;
  return r;
}

void TScrollingWinControl::SetAutoScroll(bool value) {
  if (value == FAutoScroll) return;
  FAutoScroll = value;
  UpdateScrollBars();
}

// FScrolling makes AlignControls and UpdateScrollBars return early while SetBounds runs on each
// child; otherwise a half-moved set of children would be aligned or measured. The previous value
// is restored rather than false, so a nested scroll does not end the outer one's protection.
void TScrollingWinControl::ScrollBy(int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  const bool was = FScrolling;
  FScrolling = true;
  TLifeGuard alive(this);
  for (int i = 0; alive && i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
  }
  if (alive) FScrolling = was;
}

// Keeps Top + FPosition (or Left + FPosition) constant for each child. Going from 0 to 48 gives a
// delta of -48, so a child at 100 moves to 52, and 52 + 48 is still 100.
void TScrollingWinControl::ApplyPosition(TControlScrollBar& bar, int position) {
  const int delta = bar.FPosition - position;
  if (delta == 0) return;
  bar.FPosition = position;
  if (bar.FKind == TScrollBarKind::sbVertical)
    ScrollBy(0, delta);
  else
    ScrollBy(delta, 0);
  ScrollPositionChanged(bar.FKind);
}

// With the bar at 0, a free child ending at 300 and a visible bottom-aligned one 20 high give a
// vertical range of 320. Invisible children are skipped, and client-aligned ones count in neither
// direction.
void TScrollingWinControl::CalcAutoRange() {
  // Children aligned to the full height (left, right, client) do not count for
  // the vertical range, nor those aligned to the full width for the
  // horizontal one; bottom- and right-aligned ones add their extent.
  int vRange = 0, vMargin = 0, hRange = 0, hMargin = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->Visible()) continue;
    const TAlign a = c->Align();
    if (a == alNone || a == alTop)
      vRange = std::max(vRange, FVertScrollBar.FPosition + c->Top() + c->Height());
    else if (a == alBottom)
      vMargin += c->Height();
    if (a == alNone || a == alLeft)
      hRange = std::max(hRange, FHorzScrollBar.FPosition + c->Left() + c->Width());
    else if (a == alRight)
      hMargin += c->Width();
  }
  FVertScrollBar.FRange = vRange + vMargin;
  FHorzScrollBar.FRange = hRange + hMargin;
}

// The steps depend on each other: ranges decide which bars show, shown bars decide the client
// area, and that limits the positions. Nothing is done during a scroll, when positions and child
// bounds do not match yet.
void TScrollingWinControl::UpdateScrollBars() {
  if (Destroying() || FScrolling || FUpdateDepth >= kMaxScrollBarNesting) return;
  ++FUpdateDepth;
  TLifeGuard alive(this);
  // Undoes the depth count on every return path, unless a handler destroyed the control. It is
  // declared after the guard, so it is destroyed before the guard it refers to.
  struct TDepth {
    TScrollingWinControl* Self;
    TLifeGuard& Alive;
    ~TDepth() {
      if (Alive) --Self->FUpdateDepth;
    }
  } depth{this, alive};

  if (FAutoScroll) CalcAutoRange();
  const bool oldV = FVertScrollBar.FShown;
  const bool oldH = FHorzScrollBar.FShown;
  // The client area without any bar.
  const int cw = ClientWidth() + (oldV ? kScrollBarSize : 0);
  const int ch = ClientHeight() + (oldH ? kScrollBarSize : 0);
  // Each bar takes room from the other, so the vertical one is tested twice. In a 200 x 100 area
  // with ranges 95 (vertical) and 250 (horizontal), the first test fails, the horizontal bar
  // appears, and 95 > 83 then brings in the vertical one. The horizontal bar needs no second test,
  // as less width cannot make it unnecessary.
  bool v = FVertScrollBar.FVisible && FVertScrollBar.FRange > ch;
  const bool h = FHorzScrollBar.FVisible && FHorzScrollBar.FRange > cw - (v ? kScrollBarSize : 0);
  if (h && !v) v = FVertScrollBar.FVisible && FVertScrollBar.FRange > ch - kScrollBarSize;
  // Stored before the positions are clamped, because MaxPosition reads these flags directly and
  // through the client size.
  FVertScrollBar.FShown = v;
  FHorzScrollBar.FShown = h;

  ApplyPosition(FVertScrollBar,
                std::clamp(FVertScrollBar.FPosition, 0, FVertScrollBar.MaxPosition()));
  if (!alive) return;
  ApplyPosition(FHorzScrollBar,
                std::clamp(FHorzScrollBar.FPosition, 0, FHorzScrollBar.MaxPosition()));
  if (!alive) return;
  PushScrollBars();

  if (v != oldV || h != oldH) {
    // The client area changed: place the aligned children again, then tell
    // the control, synchronously, as the window system's size message would.
    TWinControl::AlignControls(nullptr);
    if (!alive) return;
    Invalidate();
    // Called last because the handler may re-enter or destroy the control; after it only the
    // guarded depth count is touched.
    Resize();
  }
}

// Sends a bar only when its state differs from what was last sent. Slot 0 of FPushed is the
// horizontal bar and slot 1 the vertical, an order PeerCreated must share.
void TScrollingWinControl::PushScrollBars() {
  TPeer* peer = Peer();
  if (!peer) return;
  const TControlScrollBar* bars[2] = {&FHorzScrollBar, &FVertScrollBar};
  for (int i = 0; i < 2; ++i) {
    const TScrollBarInfo info = bars[i]->Info();
    if (info == FPushed[i]) continue;
    FPushed[i] = info;
    peer->SetScrollBar(bars[i]->FKind, info);
  }
}

// Sends both bars without comparing, since FPushed says nothing about what a new peer has
// received.
void TScrollingWinControl::PeerCreated(TPeer& peer) {
  const TControlScrollBar* bars[2] = {&FHorzScrollBar, &FVertScrollBar};
  for (int i = 0; i < 2; ++i) {
    FPushed[i] = bars[i]->Info();
    peer.SetScrollBar(bars[i]->FKind, FPushed[i]);
  }
}

// The base class places the children first, because the automatic range is measured from their
// bounds. During the control's own size change the bars are left to SizeSettled.
void TScrollingWinControl::AlignControls(TControl* control) {
  if (FScrolling || Aligning()) return;
  TLifeGuard alive(this);
  TWinControl::AlignControls(control);
  if (!alive || FSizing) return;
  UpdateScrollBars();
}

void TScrollingWinControl::SizeChanged() {
  FSizing = true;
  TLifeGuard alive(this);
  TWinControl::SizeChanged();
  if (alive) FSizing = false;
}

void TScrollingWinControl::SizeSettled() { UpdateScrollBars(); }

bool TScrollingWinControl::MouseWheel(TShiftState shift, int delta, TPoint pos) {
  TLifeGuard alive(this);
  if (TWinControl::MouseWheel(shift, delta, pos)) return true;
  if (!alive || !FVertScrollBar.FShown) return false;
  // A turn towards an end the control is at moves nothing: the parent's to use.
  if ((delta > 0 && FVertScrollBar.FPosition <= 0) ||
      (delta < 0 && FVertScrollBar.FPosition >= FVertScrollBar.MaxPosition())) {
    FWheelRemainder = 0;
    return false;
  }
  // Pixels = delta * step / 120, with the remainder kept for the next turn so
  // that fine-grained wheels (touchpads) add up to the same distance.
  const std::int64_t units = std::int64_t{FWheelRemainder} + std::int64_t{delta} * kWheelScrollStep;
  const std::int64_t pixels = units / 120;
  FWheelRemainder = static_cast<int>(units - pixels * 120);
  const std::int64_t target = std::int64_t{FVertScrollBar.FPosition} - pixels;
  const int clamped =
      static_cast<int>(std::clamp<std::int64_t>(target, 0, FVertScrollBar.MaxPosition()));
  if (clamped != static_cast<int>(std::clamp<std::int64_t>(target, INT32_MIN, INT32_MAX)))
    FWheelRemainder = 0;  // at an end: nothing left to carry
  FVertScrollBar.SetPosition(clamped);
  // Also true when the turn was too small to move a pixel: it is held in the remainder, so the
  // parent must not use it as well.
  return true;
}

// Positions from the window system take the same path as the program's, so they are clamped and
// move the children too.
void TScrollingWinControl::PeerNotify(TPeerNotification what, int value) {
  if (what == TPeerNotification::VertScrolled)
    FVertScrollBar.SetPosition(value);
  else if (what == TPeerNotification::HorzScrolled)
    FHorzScrollBar.SetPosition(value);
  else
    TWinControl::PeerNotify(what, value);
}

}  // namespace kyplat
