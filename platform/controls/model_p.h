// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Internal bookkeeping of the control model, shared by the control classes and
// the dispatcher (input.cpp): the paint and present queues, the pointer state,
// the timer registry and the peer count. Not part of the public interface.

#include "../backend.h"
#include "control.h"
#include "wincontrol.h"

namespace kyplat {

class TForm;
class TTimer;

// The dispatcher's way into the protected event methods of a control.
struct TControlAccess {
  static void MouseMove(TControl& c, TShiftState s, TPoint p) { c.MouseMove(s, p.X, p.Y); }
  static void MouseDown(TControl& c, TMouseButton b, TShiftState s, TPoint p) {
    c.MouseDown(b, s, p.X, p.Y);
  }
  static void MouseUp(TControl& c, TMouseButton b, TShiftState s, TPoint p) {
    c.MouseUp(b, s, p.X, p.Y);
  }
  static void Click(TControl& c) { c.Click(); }
  static void DblClick(TControl& c) { c.DblClick(); }
  static bool ContextMenu(TControl& c, TPoint formPos) { return c.ContextMenu(formPos); }
  static void ConstraintsChanged(TControl& c) { c.ConstraintsChanged(); }
  static void Enter(TWinControl& c) { c.DoEnter(); }
  static void Exit(TWinControl& c) { c.DoExit(); }
  static void KeyDown(TWinControl& c, Word& key, TShiftState s) { c.KeyDown(key, s); }
  static void KeyUp(TWinControl& c, Word& key, TShiftState s) { c.KeyUp(key, s); }
  static void KeyPress(TWinControl& c, char& key) { c.KeyPress(key); }
  static std::uint64_t TabOrderStamp(const TControl& c) { return c.FTabOrderStamp; }
  // The control (and its children) leaves the form: it is no longer active.
  static void ControlRemoved(TForm& form, const TControl* control);
  static bool MouseWheel(TControl& c, TShiftState s, int delta, TPoint p) {
    return c.MouseWheel(s, delta, p);
  }
  static void PeerNotify(TControl& c, TPeerNotification what, int value) {
    c.PeerNotify(what, value);
  }
  static bool Invalid(const TControl& c) { return c.FInvalid; }
  static void PaintMessage(TControl& c) { c.PaintMessage(); }
  static bool SurfaceChanged(const TControl& c) { return c.FSurfaceChanged; }
  static void Present(TControl& c);
};

namespace detail {

// ~TControl: the model forgets every reference to the control.
void ForgetControl(TControl* control);
// The control waits for its paint message / its surface changed.
void QueuePaint(TControl* control);
void QueuePresent(TControl* control);
// A property that decides the cursor or the hint changed.
void PointerPropertiesChanged();

void PeerCreated();
void PeerDestroyed();
int LivePeerCount();

void RegisterTimer(TTimerId id, TTimer* timer);
void UnregisterTimer(TTimerId id);
int RunningTimerCount();

// A modal loop starts / ends (pointer capture is dropped at the start).
void BeginModal();
void EndModal();

}  // namespace detail
}  // namespace kyplat
