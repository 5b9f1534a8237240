// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/headless/headless_backend.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/keys.h"

namespace kyplat {

// ---- THeadlessPeer ----

THeadlessPeer::THeadlessPeer(THeadlessBackend& backend, TControl& control, TPeerKind kind,
                             THeadlessPeer* parent)
    : FBackend(&backend), FControl(control), FKind(kind), FParent(parent) {
  // The new peer goes to the end of the parent's list, which is the top of the z-order. The list
  // holds plain pointers, so the destructor has to take this entry out again.
  if (FParent) FParent->FChildren.push_back(this);
}

// Unlinks the peer in every direction: out of its parent's list, out of its children's parent
// pointers and out of the backend's tables. The children are not deleted; they live on without a
// parent.
THeadlessPeer::~THeadlessPeer() {
  if (FParent) {
    auto& list = FParent->FChildren;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  for (THeadlessPeer* child : FChildren) child->FParent = nullptr;
  if (FBackend) FBackend->Forget(this);
}

// The index counts positions among the siblings without this peer, which is why it is erased
// before it is inserted. With children A, B, C, A.SetZOrder(1) leaves B, C and then gives B, A, C.
// A peer without a parent ignores the call.
void THeadlessPeer::SetZOrder(int index) {
  if (!FParent) return;
  auto& list = FParent->FChildren;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // Clamped against the shortened list, so an index past the end means the top: 99 with two
  // siblings left becomes 2, the end position.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void THeadlessPeer::SetScrollBar(TScrollBarKind kind, const TScrollBarInfo& info) {
  // The vertical bar has slot 1 and the other kind slot 0; ScrollBar() must use the same mapping.
  FScrollBars[kind == TScrollBarKind::sbVertical ? 1 : 0] = info;
}

const TScrollBarInfo& THeadlessPeer::ScrollBar(TScrollBarKind kind) const {
  return FScrollBars[kind == TScrollBarKind::sbVertical ? 1 : 0];
}

void THeadlessPeer::Present(const TBitmap& surface) {
  // Only the address is kept here; Presented() copies the pixels when somebody reads them. The
  // surface must therefore stay alive until the next present.
  FSource = &surface;
  FStaleAll = true;
  FStale = {};
  ++FPresentCount;
  // A history entry cannot wait for a read as the copy does, since the surface may hold other
  // pixels by then.
  if (FBackend && FBackend->FKeepHistory) {
    // The copy reads every pixel: the control draws what it left undrawn.
    FControl.CompleteShown(Rect(0, 0, surface.Width(), surface.Height()));
    FHistory.push_back(std::make_unique<TBitmap>());
    FHistory.back()->Assign(surface);
  }
}

void THeadlessPeer::PresentPart(const TBitmap& surface, const TRect& changed) {
  // A partial update makes sense only on top of a copy that already shows this same surface. With
  // another surface, or before the first read has made a copy, everything counts as changed.
  if (&surface != FSource || !FPresented) {
    Present(surface);
    return;
  }
  // Changes since the last read are gathered in one enclosing rectangle: (0,0,10,10) and
  // (20,5,30,15) give (0,0,30,15). It may cover unchanged pixels, which only costs some extra
  // copying. Once everything is stale, a part adds nothing.
  if (!FStaleAll && !changed.IsEmpty()) {
    FStale = FStale.IsEmpty() ? changed
                              : TRect{std::min(FStale.Left, changed.Left),
                                      std::min(FStale.Top, changed.Top),
                                      std::max(FStale.Right, changed.Right),
                                      std::max(FStale.Bottom, changed.Bottom)};
  }
  ++FPresentCount;
  if (FBackend && FBackend->FKeepHistory) {
    // The copy reads every pixel: the control draws what it left undrawn.
    FControl.CompleteShown(Rect(0, 0, surface.Width(), surface.Height()));
    FHistory.push_back(std::make_unique<TBitmap>());
    FHistory.back()->Assign(surface);
  }
}

// Brings the mutable copy up to date and returns it. The peer keeps ownership and later reads
// update the same bitmap, so a caller who wants to compare two states has to copy the first.
const TBitmap* THeadlessPeer::Presented() const {
  if (!FSource) return FPresented.get();
  if (!FPresented) {
    FPresented = std::make_unique<TBitmap>();
    FStaleAll = true;
  }
  const TBitmap& source = *FSource;
  // What the control left undrawn is drawn first; the copy takes it too.
  const TRect drawn = FControl.CompleteShown(Rect(0, 0, source.Width(), source.Height()));
  // Pixels the control has just drawn are in the source but were not marked by a present, so they
  // join the stale part.
  if (!FStaleAll && !drawn.IsEmpty()) {
    FStale = FStale.IsEmpty() ? drawn
                              : TRect{std::min(FStale.Left, drawn.Left), std::min(FStale.Top, drawn.Top),
                                      std::max(FStale.Right, drawn.Right),
                                      std::max(FStale.Bottom, drawn.Bottom)};
  }
  TBitmap& copy = *FPresented;
  // Copying single rows needs equal size, pixel format and palette in both bitmaps; otherwise the
  // whole picture is assigned anew.
  if (FStaleAll || copy.Width() != source.Width() || copy.Height() != source.Height() ||
      copy.PixelFormat() != source.PixelFormat() || copy.Palette() != source.Palette()) {
    copy.Assign(source);
  } else {
    // The stale rectangle comes from callers and may reach past the surface; unclipped, the row
    // copy would run outside the pixel rows.
    const TRect part = Intersect(FStale, Rect(0, 0, source.Width(), source.Height()));
    if (!part.IsEmpty()) {
      // For a part from x = 10 to 30 at 3 bytes per pixel, 60 bytes are copied in each row,
      // starting at byte 30.
      const std::size_t bytes =
          static_cast<std::size_t>(part.Right - part.Left) * static_cast<std::size_t>(source.BytesPerPixel());
      const std::size_t offset =
          static_cast<std::size_t>(part.Left) * static_cast<std::size_t>(source.BytesPerPixel());
      for (int y = part.Top; y < part.Bottom; ++y)
        std::memcpy(copy.ScanLine(y) + offset, source.ScanLine(y) + offset, bytes);
    }
  }
  FStaleAll = false;
  FStale = {};
  return FPresented.get();
}

void THeadlessPeer::SetTrackBar(int min, int max, int position, int frequency) {
  FTrackMin = min;
  FTrackMax = max;
  FTrackPosition = position;
  FTrackFrequency = frequency;
}

// ---- THeadlessBackend ----

THeadlessBackend::THeadlessBackend() = default;

THeadlessBackend::~THeadlessBackend() {
  // Peers that outlive the backend must not reach it any more.
  for (auto& [control, peer] : FPeers) peer->FBackend = nullptr;
  UninstallBackend(*this);
}

// The caller owns the peer; the backend keeps plain pointers that the peer's destructor removes
// through Forget. A null parent, or one that is not a THeadlessPeer, gives a peer without a
// parent.
std::unique_ptr<TPeer> THeadlessBackend::CreatePeer(TControl& control, TPeerKind kind,
                                                    TPeer* parent) {
  auto peer =
      std::make_unique<THeadlessPeer>(*this, control, kind, dynamic_cast<THeadlessPeer*>(parent));
  FPeers[&control] = peer.get();
  if (kind == TPeerKind::Form) FForms.push_back(peer.get());
  return peer;
}

// Focus on a form's own window is recorded as nullptr. The counter counts calls, so setting the
// same focus twice adds two.
void THeadlessPeer::SetFocus() {
  if (!FBackend) return;
  FBackend->FFocused = FKind == TPeerKind::Form ? nullptr : &FControl;
  ++FBackend->FFocusChanges;
}

void THeadlessBackend::Forget(THeadlessPeer* peer) {
  if (FFocused == &peer->Control()) FFocused = nullptr;
  auto it = FPeers.find(&peer->Control());
  // The entry is erased only if it still belongs to this peer: CreatePeer may have replaced it
  // with a newer peer of the same control.
  if (it != FPeers.end() && it->second == peer) FPeers.erase(it);
  FForms.erase(std::remove(FForms.begin(), FForms.end(), peer), FForms.end());
}

THeadlessPeer* THeadlessBackend::PeerOf(const TControl& control) const {
  auto it = FPeers.find(&control);
  return it == FPeers.end() ? nullptr : it->second;
}

// ---- Timers ----

TTimerId THeadlessBackend::StartTimer(int intervalMs) {
  const TTimerId id = FNextTimerId++;
  // At least 1 ms: with an interval of 0 the due time would never move past the target and Advance
  // would not end.
  const int interval = std::max(1, intervalMs);
  FTimers[id] = TTimerEntry{interval, FNow + interval, FNextSequence++};
  return id;
}

void THeadlessBackend::StopTimer(TTimerId id) { FTimers.erase(id); }

// With timers of 10 ms and 15 ms started in that order at 0, Advance(30) fires them at 10, 15, 20,
// 30 and 30, the 10 ms timer first in the tie. A negative step counts as 0.
void THeadlessBackend::Advance(std::int64_t ms) {
  const std::int64_t target = FNow + std::max<std::int64_t>(0, ms);
  for (;;) {
    // The search starts afresh after each tick, because a tick may start or stop timers. One
    // started in a tick still fires in this step if it falls due by the target.
    auto best = FTimers.end();
    for (auto it = FTimers.begin(); it != FTimers.end(); ++it) {
      if (it->second.Due > target) continue;
      if (best == FTimers.end() || it->second.Due < best->second.Due ||
          (it->second.Due == best->second.Due && it->second.Sequence < best->second.Sequence))
        best = it;
    }
    if (best == FTimers.end()) break;
    FNow = std::max(FNow, best->second.Due);
    // The next due time is set before the tick, since the handler may stop this timer and so
    // remove the entry, or call Advance itself. Counting from the old due time keeps the ticks
    // from drifting.
    best->second.Due += best->second.Interval;
    model::TimerFired(best->first);
  }
  // A tick that called Advance may have moved the clock past this target already; it must not go
  // back.
  FNow = std::max(FNow, target);
}

// ---- Input ----

TForm* THeadlessBackend::TargetForm() const {
  // The chosen form counts only while it has a peer, but it need not be visible. Otherwise the
  // search runs from the newest form to the oldest.
  if (FTargetForm && PeerOf(*FTargetForm)) return FTargetForm;
  for (auto it = FForms.rbegin(); it != FForms.rend(); ++it)
    if ((*it)->Visible()) return dynamic_cast<TForm*>(&(*it)->Control());
  return nullptr;
}

TShiftState THeadlessBackend::WithButtons(TShiftState shift) const { return shift + FHeldButtons; }

void THeadlessBackend::MouseMove(int x, int y, TShiftState shift) {
  if (TForm* form = TargetForm()) model::MouseMove(*form, {x, y}, WithButtons(shift));
}

void THeadlessBackend::MouseDown(TMouseButton button, int x, int y, TShiftState shift) {
  // Included before the event is sent, so the press itself already reports its button. The button
  // stays held even when no form takes the event.
  FHeldButtons.Include(ButtonShift(button));
  if (TForm* form = TargetForm()) model::MouseDown(*form, button, {x, y}, WithButtons(shift));
}

void THeadlessBackend::MouseUp(TMouseButton button, int x, int y, TShiftState shift) {
  // The release no longer reports its own button, even if the caller passed it in shift; other
  // held buttons remain.
  FHeldButtons.Exclude(ButtonShift(button));
  if (TForm* form = TargetForm())
    model::MouseUp(*form, button, {x, y}, WithButtons(shift) - ButtonShift(button));
}

void THeadlessBackend::Click(int x, int y, TMouseButton button, TShiftState shift) {
  MouseDown(button, x, y, shift);
  MouseUp(button, x, y, shift);
}

void THeadlessBackend::MouseDoubleClick(TMouseButton button, int x, int y, TShiftState shift) {
  FHeldButtons.Include(ButtonShift(button));
  if (TForm* form = TargetForm())
    model::MouseDoubleClick(*form, button, {x, y}, WithButtons(shift));
}

void THeadlessBackend::DoubleClick(int x, int y, TMouseButton button, TShiftState shift) {
  Click(x, y, button, shift);
  MouseDoubleClick(button, x, y, shift);
  MouseUp(button, x, y, shift);
}

void THeadlessBackend::Wheel(int delta, int x, int y, TShiftState shift) {
  if (TForm* form = TargetForm()) model::MouseWheel(*form, delta, {x, y}, WithButtons(shift));
}

void THeadlessBackend::Leave() {
  if (TForm* form = TargetForm()) model::MouseLeave(*form);
}

void THeadlessBackend::KeyDown(std::uint16_t key, TShiftState shift) {
  if (TForm* form = TargetForm()) model::KeyDown(*form, key, WithButtons(shift));
}

void THeadlessBackend::KeyUp(std::uint16_t key, TShiftState shift) {
  if (TForm* form = TargetForm()) model::KeyUp(*form, key, WithButtons(shift));
}

void THeadlessBackend::KeyPress(char key) {
  if (TForm* form = TargetForm()) model::KeyPress(*form, key);
}

void THeadlessBackend::PressKey(std::uint16_t key, TShiftState shift) {
  KeyDown(key, shift);
  // A key without a character gives 0 and sends no KeyPress.
  if (const char c = KeyCharacter(key, shift)) KeyPress(c);
  KeyUp(key, shift);
}

void THeadlessBackend::Notify(TControl& control, TPeerNotification what, int value) {
  model::PeerNotify(control, what, value);
}

double THeadlessPeer::DevicePixelRatio() const {
  return FBackend != nullptr ? FBackend->DevicePixelRatio() : 1.0;
}

void THeadlessBackend::SetDevicePixelRatio(double ratio) {
  // The new ratio is stored before anyone is told, so a control that asks its peer during the
  // notification gets the new value.
  if (ratio == FDevicePixelRatio) return;
  FDevicePixelRatio = ratio;
  // A notification may create or free controls: a snapshot of the controls,
  // each looked up again before it is told.
  std::vector<const TControl*> controls;
  for (const auto& entry : FPeers) controls.push_back(entry.first);
  // The ratio goes out in whole percent, rounded: 1.25 becomes 125.
  const int value = static_cast<int>(ratio * 100 + 0.5);
  for (const TControl* control : controls) {
    const auto found = FPeers.find(control);
    if (found != FPeers.end()) Notify(found->second->Control(), TPeerNotification::ScaleChanged, value);
  }
}

void THeadlessBackend::SetRightToLeft(bool rightToLeft) { Application.SetRightToLeft(rightToLeft); }

// ---- Cursor, hint ----

void THeadlessBackend::SetPointerCursor(TForm&, TCursorShape shape) { FCursor = shape; }

void THeadlessBackend::ShowHint(TForm& form, TPoint clientPos, const std::string& text) {
  ShowHintClearOf(form, clientPos, text, TRect{});
}

void THeadlessBackend::ShowHintClearOf(TForm&, TPoint clientPos, const std::string& text,
                                       const TRect& keepClear) {
  FHintShown = true;
  FHintText = text;
  FHintPos = clientPos;
  FHintArea = keepClear;
  ++FHintShowCount;
}

void THeadlessBackend::HideHint() {
  FHintShown = false;
  FHintText.clear();
  FHintArea = TRect{};
}

// ---- Loop, message box ----

void THeadlessBackend::RunMessageLoop() {
  // Cleared at the start, so a quit requested before the loop runs has no effect. After that only
  // QuitMessageLoop, called while the driver runs, ends the loop normally.
  FQuit = false;
  if (!FLoopDriver) return;
  while (!FQuit) {
    // Runs a copy, so the driver may replace itself through SetLoopDriver while it is being
    // called.
    auto driver = FLoopDriver;
    driver();
  }
}

void THeadlessBackend::ProcessMessages() { model::Flush(); }

int THeadlessBackend::MessageBox(const std::string& text, const std::string& caption) {
  FMessageBoxes.push_back({text, caption});
  // A copy, because the hook may open another message box, and the growing vector would invalidate
  // a reference into it.
  const TMessageBoxRecord record = FMessageBoxes.back();
  ++FMessageBoxDepth;
  // Lowers the depth on every way out, also when the hook throws. A depth rather than a flag keeps
  // MessageBoxOpen() true for the outer box after a nested one closes.
  struct TClose {
    int& Depth;
    ~TClose() { --Depth; }
  } close{FMessageBoxDepth};
  if (FMessageBoxHook) {
    auto hook = FMessageBoxHook;
    hook(record);
  }
  return IDOK;
}

int THeadlessBackend::PopupMenu(TForm& form, TPoint clientPos,
                                const std::vector<std::string>& items) {
  FPopupMenus.push_back({&form, clientPos, items});
  // Record and hook are copied for the same reasons as in MessageBox: the hook may open another
  // menu or set a new hook.
  const TPopupMenuRecord record = FPopupMenus.back();
  if (!FPopupMenuHook) return -1;
  auto hook = FPopupMenuHook;
  return hook(record);
}

// ---- Reading ----

const TBitmap* THeadlessBackend::Presented(const TControl& control) {
  // Flushed before the lookup, so that pending updates of the model reach the peer before it is
  // read.
  model::Flush();
  const THeadlessPeer* peer = PeerOf(control);
  return peer ? peer->Presented() : nullptr;
}

int THeadlessBackend::PresentCount(const TControl& control) {
  model::Flush();
  const THeadlessPeer* peer = PeerOf(control);
  return peer ? peer->PresentCount() : 0;
}

}  // namespace kyplat
