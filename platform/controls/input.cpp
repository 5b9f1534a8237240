// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The dispatcher: routes the pointer input a backend reports to the controls,
// fires timers, delivers paint messages, presents changed surfaces, and keeps
// the cursor and the hint in step with the control under the pointer. All of
// it is deterministic and shared by every backend.
//
// Pointer routing, for a position in the form's client coordinates:
//   - the target is the capturing control if there is one, otherwise the
//     deepest visible, enabled control under the point (children searched in
//     reverse z-order, and only inside their parent's client area, so a
//     scroll bar strip belongs to its control);
//   - when the target differs from the control the pointer was over, the old
//     one gets the mouse-leave notification (which passes up the parents until
//     one handles it) and the new one MouseEnter; while the pointer is
//     captured the control it is over does not change;
//   - a press first makes the target, or its nearest parent that can be, the
//     form's ActiveControl (OnExit, OnEnter); see form.h;
//   - a press captures the pointer for csCaptureMouse controls until every
//     button is up; a left press and release on the same csClickEvents control,
//     released inside it, make a Click() before the release's MouseUp (native
//     widgets under a native backend click on their own);
//   - the second press of a double click, on a csDoubleClicks control, is a
//     MouseDown with ssDouble, preceded for the left button on a
//     csClickEvents control by DblClick(); it starts no click, so a double
//     click gives down, click, up, dblclick, down (ssDouble), up. On a control
//     without csDoubleClicks it is an ordinary press;
//   - after the release of the right button, the control under the pointer
//     gets the context menu request (OnContextPopup, then its PopupMenu),
//     which passes up the parents until one handles it;
//   - the wheel goes to the target and up its parents until one handles it
//     (OnMouseWheel, then OnMouseWheelDown or OnMouseWheelUp).
//
// Key routing (form.h): the form first with KeyPreview, then its
// ActiveControl (or the form when none is); a key set to 0 goes no further.
// Tab and Shift+Tab are the form's: they move the focus in the tab order,
// and the tab character they make is dropped.
// After every event: paint messages, presents, cursor, hint.

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/backend.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"
#include "platform/controls/model_p.h"
#include "platform/controls/screen.h"
#include "platform/controls/timer.h"

namespace kyplat {

namespace {

struct TState {
  // Pointer.
  TForm* Form = nullptr;  // the form the pointer is over
  TControl* Over = nullptr;
  TControl* Capture = nullptr;
  TControl* ClickCandidate = nullptr;
  TPoint Pos;
  bool Inside = false;
  // What the backend shows.
  TForm* CursorForm = nullptr;
  TCursorShape Cursor = TCursorShape::Arrow;
  bool CursorPushed = false;
  TForm* HintForm = nullptr;
  std::string Hint;  // empty: no hint shows
  TRect HintArea;    // the part of the form it leaves clear
  // Queues.
  std::vector<TControl*> PaintQueue;
  std::vector<TControl*> PresentQueue;
  bool Flushing = false;
  // Bookkeeping.
  int DispatchDepth = 0;
  int ModalDepth = 0;
  int LivePeers = 0;
  std::map<TTimerId, TTimer*> Timers;
  // Keys: the character of the Tab that just moved the focus is dropped.
  bool DropTab = false;
};

TState& State() {
  static TState state;
  return state;
}

void Erase(std::vector<TControl*>& list, TControl* c) {
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

void Report(const std::exception& e) {
  try {
    Application.HandleException(e);
  } catch (...) {
    std::fprintf(stderr, "exception while reporting an exception\n");
  }
}

// The deepest visible, enabled control under a point of the form.
TControl* HitTest(TForm& form, TPoint p) {
  if (!form.ClientRect().Contains(p)) return nullptr;
  TControl* target = &form;
  TPoint local = p;
  while (auto* w = dynamic_cast<TWinControl*>(target)) {
    if (target != &form && !w->ClientRect().Contains(local)) break;
    TControl* child = w->ControlAtPos(local);
    if (!child) break;
    local = {local.X - child->Left(), local.Y - child->Top()};
    target = child;
  }
  return target;
}

bool Usable(const TControl* c) { return c && c->Showing() && c->Enabled(); }

void SetOver(TControl* control) {
  TState& s = State();
  if (control == s.Over) return;
  TControl* old = s.Over;
  s.Over = control;
  if (old) old->MouseLeave();
  if (control && s.Over == control) control->MouseEnter();
}

void UpdateCursor() {
  TState& s = State();
  if (!s.Form || !s.Inside) return;
  const TControl* c = s.Capture ? s.Capture : s.Over;
  TCursor cursor = crDefault;
  for (; c; c = c->Parent())
    if (c->Cursor() != crDefault) {
      cursor = c->Cursor();
      break;
    }
  const TCursorShape shape = Screen.Cursors.ShapeOf(cursor);
  if (s.CursorPushed && s.CursorForm == s.Form && s.Cursor == shape) return;
  s.CursorPushed = true;
  s.CursorForm = s.Form;
  s.Cursor = shape;
  CurrentBackend().SetPointerCursor(*s.Form, shape);
}

void UpdateHint() {
  TState& s = State();
  std::string text;
  TRect area;
  const TControl* c = s.Inside ? s.Over : nullptr;
  if (c && c->ShowHint())
    for (const TControl* h = c; h; h = h->Parent())
      if (!h->Hint().empty()) {
        text = h->Hint();
        if (const TRect& a = h->HintArea(); !a.IsEmpty()) {
          const TPoint tl = h->ClientToForm({a.Left, a.Top});
          area = {tl.X, tl.Y, tl.X + a.Width(), tl.Y + a.Height()};
        }
        break;
      }
  // The same text about another part (the next of two items with one hint)
  // is another hint: the old one goes and the new one is placed afresh.
  if (text == s.Hint && (text.empty() || (s.HintForm == s.Form && area == s.HintArea))) return;
  if (!s.Hint.empty()) CurrentBackend().HideHint();
  s.Hint = text;
  s.HintArea = area;
  s.HintForm = s.Form;
  if (!text.empty() && s.Form) CurrentBackend().ShowHintClearOf(*s.Form, s.Pos, text, area);
}

// Runs one event completely: handler exceptions are reported, then painting,
// presenting, cursor and hint follow.
template <class F>
void Dispatch(F&& body) {
  TState& s = State();
  ++s.DispatchDepth;
  try {
    body();
  } catch (const std::exception& e) {
    Report(e);
  } catch (...) {
    Report(std::runtime_error("unknown exception"));
  }
  --s.DispatchDepth;
  model::Flush();
}

// The capture ends when its control can no longer take input.
void ValidateCapture() {
  TState& s = State();
  if (s.Capture && !Usable(s.Capture)) s.Capture = nullptr;
}

}  // namespace

// ---- detail ----

namespace detail {

void ForgetControl(TControl* control) {
  TState& s = State();
  if (s.Over == control) s.Over = nullptr;
  if (s.Capture == control) s.Capture = nullptr;
  if (s.ClickCandidate == control) s.ClickCandidate = nullptr;
  if (s.Form == control) {
    s.Form = nullptr;
    s.Inside = false;
  }
  if (s.CursorForm == control) {
    s.CursorForm = nullptr;
    s.CursorPushed = false;
  }
  if (s.HintForm == control) {
    if (!s.Hint.empty()) CurrentBackend().HideHint();
    s.Hint.clear();
    s.HintForm = nullptr;
  }
  Erase(s.PaintQueue, control);
  Erase(s.PresentQueue, control);
}

void QueuePaint(TControl* control) {
  auto& q = State().PaintQueue;
  if (std::find(q.begin(), q.end(), control) == q.end()) q.push_back(control);
}

void QueuePresent(TControl* control) {
  auto& q = State().PresentQueue;
  if (std::find(q.begin(), q.end(), control) == q.end()) q.push_back(control);
}

void PointerPropertiesChanged() {
  // Inside an event the dispatcher looks again when the event is done.
  if (State().DispatchDepth > 0 || State().Flushing) return;
  try {
    UpdateCursor();
    UpdateHint();
  } catch (const std::exception& e) {
    Report(e);
  }
}

void PeerCreated() { ++State().LivePeers; }
void PeerDestroyed() { --State().LivePeers; }
int LivePeerCount() { return State().LivePeers; }

void RegisterTimer(TTimerId id, TTimer* timer) { State().Timers[id] = timer; }
void UnregisterTimer(TTimerId id) { State().Timers.erase(id); }
int RunningTimerCount() { return static_cast<int>(State().Timers.size()); }

void BeginModal() {
  TState& s = State();
  ++s.ModalDepth;
  s.Capture = nullptr;
  s.ClickCandidate = nullptr;
}

void EndModal() { --State().ModalDepth; }

}  // namespace detail

// ---- model ----

namespace model {

bool InModalLoop() { return State().ModalDepth > 0; }

void Flush() {
  TState& s = State();
  if (s.Flushing) return;
  s.Flushing = true;
  try {
    // Paint messages (a Paint may invalidate again; a few rounds settle it).
    for (int round = 0; round < 8 && !s.PaintQueue.empty(); ++round) {
      std::vector<TControl*> queue;
      queue.swap(s.PaintQueue);
      std::vector<TLifeGuard> guards;
      guards.reserve(queue.size());
      for (TControl* c : queue) guards.emplace_back(c);
      for (std::size_t i = 0; i < queue.size(); ++i)
        if (guards[i] && TControlAccess::Invalid(*queue[i]))
          TControlAccess::PaintMessage(*queue[i]);
    }
    std::vector<TControl*> queue;
    queue.swap(s.PresentQueue);
    for (TControl* c : queue)
      if (TControlAccess::SurfaceChanged(*c)) TControlAccess::Present(*c);
    CurrentBackend().PresentsDone();
    UpdateCursor();
    UpdateHint();
  } catch (const std::exception& e) {
    Report(e);
  }
  s.Flushing = false;
}

namespace {

// The pointer event's target: the captured control, or else the one under
// the point, which becomes the control the pointer is over (sending the
// leave notifications). Null when there is none or it died meanwhile.
TControl* EnterPointer(TForm& form, TPoint pos) {
  TState& s = State();
  s.Form = &form;
  s.Pos = pos;
  s.Inside = true;
  ValidateCapture();
  TControl* target = s.Capture ? s.Capture : HitTest(form, pos);
  TLifeGuard alive(target);
  if (!s.Capture) SetOver(target);
  return alive ? target : nullptr;
}

// A press moves the focus to the pressed control or its nearest parent that
// can take it. False when the press is to go no further: OnExit or OnEnter
// moved the focus elsewhere or took the control away (the desktop library
// drops a press whose window did not get the focus).
bool FocusOnPress(TForm& form, TControl& target) {
  for (TControl* c = &target; c && c != &form; c = c->Parent()) {
    auto* w = dynamic_cast<TWinControl*>(c);
    if (!w || !w->TabStop() || !w->CanFocus()) continue;
    if (form.ActiveControl() == w) return true;
    TLifeGuard formAlive(&form), alive(&target);
    form.SetActiveControl(w);
    return formAlive && alive && form.ActiveControl() == w && target.ParentForm() == &form;
  }
  return true;
}

// A press, or the second press of a double click.
void Press(TForm& form, TMouseButton button, TPoint pos, TShiftState shift, bool second) {
  TState& s = State();
  TLifeGuard formAlive(&form);
  TControl* target = EnterPointer(form, pos);
  if (!target) return;
  TLifeGuard alive(target);
  if (!FocusOnPress(form, *target) || !alive || !formAlive || InModalLoop()) return;
  const bool doubled = second && target->ControlStyle().Contains(csDoubleClicks);
  const bool native = target->NativeInput() && CurrentBackend().NativeStandardControls();
  const bool clicks = target->ControlStyle().Contains(csClickEvents) && !native;
  ValidateCapture();
  if (!s.Capture && target->ControlStyle().Contains(csCaptureMouse)) s.Capture = target;
  if (button == mbLeft) s.ClickCandidate = clicks && !doubled ? target : nullptr;
  if (doubled) {
    shift.Include(ssDouble);
    if (button == mbLeft && clicks) {
      TControlAccess::DblClick(*target);
      if (!alive) return;
    }
  } else if (second) {
    shift.Exclude(ssDouble);  // an ordinary press for this control
  }
  TControlAccess::MouseDown(*target, button, shift, target->FormToClient(pos));
}

// The context menu request after a release of the right button: the control
// under the pointer, then up its parents until one handles it.
void ContextMenuRequest(TForm& form, TPoint pos) {
  TControl* c = HitTest(form, pos);
  while (c) {
    TWinControl* parent = c->Parent();
    TLifeGuard parentAlive(parent);
    if (TControlAccess::ContextMenu(*c, pos)) break;
    if (!parent || !parentAlive) break;
    c = parent;
  }
}

}  // namespace

void MouseMove(TForm& form, TPoint pos, TShiftState shift) {
  if (InModalLoop()) return;
  Dispatch([&] {
    TControl* target = EnterPointer(form, pos);
    if (target) TControlAccess::MouseMove(*target, shift, target->FormToClient(pos));
  });
}

void MouseDown(TForm& form, TMouseButton button, TPoint pos, TShiftState shift) {
  if (InModalLoop()) return;
  Dispatch([&] { Press(form, button, pos, shift, false); });
}

void MouseDoubleClick(TForm& form, TMouseButton button, TPoint pos, TShiftState shift) {
  if (InModalLoop()) return;
  Dispatch([&] { Press(form, button, pos, shift, true); });
}

void MouseUp(TForm& form, TMouseButton button, TPoint pos, TShiftState shift) {
  if (InModalLoop()) return;
  Dispatch([&] {
    TState& s = State();
    TControl* target = EnterPointer(form, pos);
    const bool allUp = (shift * kButtonShift).Empty();
    const bool wasCaptured = s.Capture != nullptr;
    if (allUp) s.Capture = nullptr;
    bool click = false;
    if (button == mbLeft) {
      click = target && s.ClickCandidate == target &&
              target->ClientRect().Contains(target->FormToClient(pos));
      s.ClickCandidate = nullptr;
    }
    TLifeGuard formAlive(&form);
    if (target) {
      TLifeGuard alive(target);
      const TPoint local = target->FormToClient(pos);
      if (click) TControlAccess::Click(*target);
      if (alive) TControlAccess::MouseUp(*target, button, shift, local);
    }
    // The capture is over: the pointer may be over another control by now.
    if (wasCaptured && !s.Capture && s.Form && s.Inside && !InModalLoop())
      SetOver(HitTest(*s.Form, s.Pos));
    if (button == mbRight && formAlive && form.Showing() && !InModalLoop())
      ContextMenuRequest(form, pos);
  });
}

bool MouseWheel(TForm& form, int delta, TPoint pos, TShiftState shift) {
  if (InModalLoop()) return true;
  bool used = false;
  Dispatch([&] {
    TState& s = State();
    s.Form = &form;
    s.Pos = pos;
    s.Inside = true;
    ValidateCapture();
    TControl* c = s.Capture ? s.Capture : HitTest(form, pos);
    while (c) {
      TWinControl* parent = c->Parent();
      TLifeGuard parentAlive(parent);
      if (TControlAccess::MouseWheel(*c, shift, delta, c->FormToClient(pos))) {
        used = true;
        break;
      }
      if (!parent || !parentAlive) break;
      c = parent;
    }
  });
  return used;
}

void MouseLeave(TForm& form) {
  Dispatch([&] {
    TState& s = State();
    if (s.Form != &form || s.Capture) return;
    s.Inside = false;
    SetOver(nullptr);
  });
}

void TimerFired(TTimerId id) {
  Dispatch([&] {
    auto& timers = State().Timers;
    auto it = timers.find(id);
    if (it == timers.end()) return;
    TTimer* timer = it->second;
    TNotifyEvent handler = timer->OnTimer();  // a copy: the timer may die in it
    if (handler) handler(timer);
  });
}

namespace {

// The control that hears a form's keys.
TWinControl& KeyTarget(TForm& form) {
  TWinControl* active = form.ActiveControl();
  return active ? *active : form;
}

bool IsModifier(Word key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

// The form first when it previews keys, then the target. raise returns
// false when the key was consumed; the target hears nothing then, nor when
// the form went away.
template <class Raise>
void RouteKey(TForm& form, Raise&& raise) {
  TLifeGuard formAlive(&form);
  if (form.KeyPreview() && form.ActiveControl()) {
    if (!raise(static_cast<TWinControl&>(form)) || !formAlive) return;
  }
  raise(KeyTarget(form));
}

}  // namespace

bool KeyDown(TForm& form, Word key, TShiftState shift) {
  if (InModalLoop()) return false;
  bool used = false;
  Dispatch([&] {
    TState& s = State();
    s.DropTab = false;
    shift = shift - kButtonShift - ssDouble;
    if (!IsModifier(key) && !form.FocusCuesShown()) {
      form.SetFocusCuesShown(true);
      // The focused control shows its focus from now on.
      if (TWinControl* active = form.ActiveControl()) active->Invalidate();
    }
    if (key == VK_TAB && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt)) {
      s.DropTab = true;
      used = true;
      form.SelectNext(form.ActiveControl(), !shift.Contains(ssShift), true);
      return;
    }
    Word k = key;
    RouteKey(form, [&](TWinControl& c) {
      TControlAccess::KeyDown(c, k, shift);
      return k != 0;
    });
    used = k == 0;
  });
  return used;
}

bool KeyUp(TForm& form, Word key, TShiftState shift) {
  if (InModalLoop()) return false;
  bool used = false;
  Dispatch([&] {
    shift = shift - kButtonShift - ssDouble;
    Word k = key;
    RouteKey(form, [&](TWinControl& c) {
      TControlAccess::KeyUp(c, k, shift);
      return k != 0;
    });
    used = k == 0;
  });
  return used;
}

bool KeyPress(TForm& form, char key) {
  if (InModalLoop()) return false;
  bool used = false;
  Dispatch([&] {
    TState& s = State();
    const bool drop = s.DropTab && key == '\t';
    s.DropTab = false;
    if (drop) {
      used = true;
      return;
    }
    char k = key;
    RouteKey(form, [&](TWinControl& c) {
      TControlAccess::KeyPress(c, k);
      return k != 0;
    });
    used = k == 0;
  });
  return used;
}

void FocusIn(TControl& control) {
  Dispatch([&] {
    auto* w = dynamic_cast<TWinControl*>(&control);
    TForm* form = control.ParentForm();
    if (!w || !form || w == form || form->ActiveControl() == w) return;
    if (w->TabStop() && w->CanFocus()) form->SetActiveControl(w);
  });
}

void PeerNotify(TControl& control, TPeerNotification what, int value) {
  Dispatch([&] { TControlAccess::PeerNotify(control, what, value); });
}

void CloseRequested(TForm& form) {
  Dispatch([&] { form.Close(); });
}

void FormMoved(TForm& form, int left, int top) {
  Dispatch([&] { form.SetBounds(left, top, form.Width(), form.Height()); });
}

void FormResized(TForm& form, int clientWidth, int clientHeight) {
  Dispatch([&] { form.SetClientSize(clientWidth, clientHeight); });
}

}  // namespace model
}  // namespace kyplat
