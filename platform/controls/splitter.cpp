// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/splitter.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/controls/wincontrol.h"

namespace kyplat {

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetCursor(crHSplit);
}

void TSplitter::SetMinSize(int size) { FMinSize = std::max(1, size); }

bool TSplitter::Vertical() const { return Align() == alTop || Align() == alBottom; }

bool TSplitter::Leading() const { return Align() == alLeft || Align() == alTop; }

int TSplitter::SizeOf(const TControl& control) const {
  return Vertical() ? control.Height() : control.Width();
}

// Probes one pixel beyond the splitter's edge on its aligned side: a left-aligned splitter at
// (100, 0) looks for the sibling containing (99, 0). Without a parent or a side to align to there
// is nothing to resize.
TControl* TSplitter::FindControl() const {
  const TWinControl* parent = Parent();
  if (!parent || Align() == alNone || Align() == alClient) return nullptr;
  TPoint p = Point(Left(), Top());
  switch (Align()) {
    case alLeft: --p.X; break;
    case alRight: p.X += Width(); break;
    case alTop: --p.Y; break;
    case alBottom: p.Y += Height(); break;
    default: break;
  }
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == this || !c->Visible() || !c->Enabled() || c->Align() != Align()) continue;
    TRect r = c->BoundsRect();
    // A collapsed sibling contains no point, so it is widened towards the probe. With Left at 100
    // and width 0 it becomes 99..100 and is found at 99.
    if (r.Width() == 0) {
      if (Leading())
        --r.Left;
      else
        ++r.Right;
    }
    if (r.Height() == 0) {
      if (Leading())
        --r.Top;
      else
        ++r.Bottom;
    }
    if (r.Contains(p)) return c;
  }
  return nullptr;
}

TControl* TSplitter::Sizing() const {
  // The guard is tested before FControl is dereferenced, since the sibling may have been destroyed
  // during the drag.
  if (!FControl || !FControlAlive || FControl->Parent() != Parent()) return nullptr;
  return FControl;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TLifeGuard alive(this);
  TGraphicControl::MouseDown(button, shift, x, y);
  if (!alive || button != mbLeft || !Parent()) return;
  FControl = FindControl();
  FControlAlive = TLifeGuard(FControl);
  FDownPos = Point(x, y);
  if (!FControl) return;
  const TWinControl& parent = *Parent();
  // The loop below also subtracts the resized control, so its size is added here first. With a
  // client width of 400, MinSize 30, a control of 100 and a splitter of 3, this is 470 - 100 - 3 =
  // 367, leaving 30 free.
  std::int64_t max = std::int64_t{Vertical() ? parent.ClientHeight() : parent.ClientWidth()} -
                     FMinSize + SizeOf(*FControl);
  for (int i = 0; i < parent.ControlCount(); ++i) {
    const TControl* c = parent.Controls(i);
    if (!c->Visible()) continue;
    const bool across = Vertical() ? (c->Align() == alTop || c->Align() == alBottom)
                                   : (c->Align() == alLeft || c->Align() == alRight);
    if (across) max -= SizeOf(*c);
  }
  FMaxSize = static_cast<int>(std::clamp<std::int64_t>(max, 0, std::numeric_limits<int>::max()));
  // Starting from the current size makes a click without movement change nothing on release.
  FNewSize = SizeOf(*FControl);
}

// The size the control would get for the pointer at (x, y), clamped and
// snapped; see the header.
int TSplitter::NewSize(int x, int y) const {
  const std::int64_t split =
      Vertical() ? std::int64_t{y} - FDownPos.Y : std::int64_t{x} - FDownPos.X;
  // Coordinates are relative to the splitter, so the offset is added to the control's current
  // size, not its size at the press. For a right-aligned splitter, 10 pixels to the left turns 100
  // into 110.
  const std::int64_t proposed = SizeOf(*FControl) + (Leading() ? split : -split);
  std::int64_t size = proposed;
  if (proposed < FMinSize)
    size = FMinSize;
  else if (proposed > FMaxSize)
    size = FMaxSize;
  // With MinSize 30 a result of 30 snaps to 0, while 31 stays.
  if (FAutoSnap && size <= FMinSize) size = 0;
  return static_cast<int>(size);
}

// For a right-aligned control at Left 200 and width 100, a size of 120 gives Left 180, so its
// right edge stays at 300.
void TSplitter::ApplySize(int size) {
  TControl* c = Sizing();
  if (!c || size == SizeOf(*c)) return;
  switch (Align()) {
    case alLeft: c->SetWidth(size); break;
    case alTop: c->SetHeight(size); break;
    // The far edge stays and the control grows towards the splitter, in one
    // SetBounds, so the alignment pass runs once, on the final bounds.
    case alRight: c->SetBounds(c->Left() + c->Width() - size, c->Top(), size, c->Height()); break;
    case alBottom: c->SetBounds(c->Left(), c->Top() + c->Height() - size, c->Width(), size); break;
    default: break;
  }
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  TLifeGuard alive(this);
  TGraphicControl::MouseMove(shift, x, y);
  if (!alive || !shift.Contains(ssLeft) || !Sizing()) return;
  FNewSize = NewSize(x, y);
  if (FResizeStyle == rsUpdate) ApplySize(FNewSize);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TLifeGuard alive(this);
  TGraphicControl::MouseUp(button, shift, x, y);
  if (!alive || !FControl) return;
  // Under rsUpdate the size is usually in place already and ApplySize returns at once. Resizing
  // can run handlers that destroy the splitter, hence the check that follows.
  if (Sizing()) ApplySize(FNewSize);
  if (!alive) return;
  FControl = nullptr;
  FControlAlive = TLifeGuard(nullptr);
}

}  // namespace kyplat
