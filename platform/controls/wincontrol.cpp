// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/wincontrol.h"

#include <algorithm>
#include <stdexcept>

#include "platform/controls/form.h"
#include "platform/controls/model_p.h"

namespace kyplat {

namespace {

// Whether c1 goes before c2 among the controls of one alignment (the control
// that asked for the pass is put first before this ordering is applied).
// Controls nearer the edge they align to go first, as in the desktop library.
// On a tie at that edge the control that ends first goes first, at every
// edge alike (the desktop library lets a tied right- or bottom-aligned
// control go first, which can put a zero-wide pane inside its splitter):
// after a pass that left a control 0 pixels wide (a snapped splitter
// neighbour), the next pass keeps it where it was instead of moving it
// behind the control that follows it. The tie-break never puts a control
// before the one that asked for the pass.
bool InsertBefore(const TControl* c1, const TControl* c2, TAlign align, const TControl* asking) {
  const bool tieBreak = c2 != asking;
  const TRect r1 = c1->BoundsRect();
  const TRect r2 = c2->BoundsRect();
  switch (align) {
    case alTop: return r1.Top < r2.Top || (tieBreak && r1.Top == r2.Top && r1.Bottom < r2.Bottom);
    case alBottom:
      return r1.Bottom > r2.Bottom || (tieBreak && r1.Bottom == r2.Bottom && r1.Top > r2.Top);
    case alLeft: return r1.Left < r2.Left || (tieBreak && r1.Left == r2.Left && r1.Right < r2.Right);
    case alRight:
      return r1.Right > r2.Right || (tieBreak && r1.Right == r2.Right && r1.Left > r2.Left);
    default: return false;
  }
}

}  // namespace

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
  // Nothing is raised on a control that is going: the form forgets it (or the
  // child of it that was active) silently.
  if (TForm* form = ParentForm()) TControlAccess::ControlRemoved(*form, this);
  // The children live on (their owners free them); they only lose their parent.
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) (*it)->ParentDestroyed();
  FControls.clear();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw std::out_of_range("Controls: index out of range");
  return FControls[static_cast<std::size_t>(index)];
}

int TWinControl::IndexOfControl(const TControl* control) const {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  return it == FControls.end() ? -1 : static_cast<int>(it - FControls.begin());
}

TControl* TWinControl::ControlAtPos(TPoint p, bool allowDisabled) const {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
    TControl* c = *it;
    if (c->Visible() && (allowDisabled || c->Enabled()) && c->BoundsRect().Contains(p)) return c;
  }
  return nullptr;
}

void TWinControl::InsertControl(TControl* control) { FControls.push_back(control); }

void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  if (it == FControls.end()) return;
  FControls.erase(it);
  PushZOrder();
  RequestAlign(nullptr);
}

void TWinControl::PushZOrder() {
  for (std::size_t i = 0; i < FControls.size(); ++i)
    if (TPeer* peer = FControls[i]->Peer()) peer->SetZOrder(static_cast<int>(i));
}

void TWinControl::NotifyChildren(void (TControl::*what)()) {
  const std::vector<TControl*> children = FControls;
  for (TControl* c : children) (c->*what)();
}

// ---- Focus ----

bool TWinControl::CanFocus() const {
  const TForm* form = ParentForm();
  if (!form || form == this) return false;
  for (const TControl* c = this; c != form; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

bool TWinControl::Focused() const {
  const TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

void TWinControl::DoEnter() {
  TNotifyEvent handler = FOnEnter;
  if (handler) handler(this);
}

void TWinControl::DoExit() {
  TNotifyEvent handler = FOnExit;
  if (handler) handler(this);
}

void TWinControl::SetFocus() {
  TForm* form = ParentForm();
  if (!form || form == this || !CanFocus())
    throw std::invalid_argument("Cannot focus a disabled or invisible window");
  form->SetActiveControl(this);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  TKeyEvent handler = FOnKeyDown;
  if (handler) handler(this, Key, Shift);
}

void TWinControl::KeyUp(Word& Key, TShiftState Shift) {
  TKeyEvent handler = FOnKeyUp;
  if (handler) handler(this, Key, Shift);
}

void TWinControl::KeyPress(char& Key) {
  TKeyPressEvent handler = FOnKeyPress;
  if (handler) handler(this, Key);
}

// ---- Alignment ----

void TWinControl::RequestAlign(TControl* control) {
  if (Destroying() || FAligning) return;
  if (FAlignDisabled > 0) {
    FAlignPending = true;
    return;
  }
  AlignControls(control);
}

void TWinControl::Realign() {
  if (Destroying()) return;
  AlignControls(nullptr);
}

void TWinControl::DisableAlign() { ++FAlignDisabled; }

void TWinControl::EnableAlign() {
  if (FAlignDisabled == 0) return;
  if (--FAlignDisabled == 0 && FAlignPending) {
    FAlignPending = false;
    RequestAlign(nullptr);
  }
}

void TWinControl::SizeChanged() {
  TControl::SizeChanged();
  RequestAlign(nullptr);
}

void TWinControl::AlignControls(TControl* control) {
  if (FAligning) return;
  TLifeGuard alive(this);
  FAligning = true;
  struct TReset {
    TWinControl* Self;
    TLifeGuard& Alive;
    ~TReset() {
      if (Alive) Self->FAligning = false;
    }
  } reset{this, alive};
  TRect rect = AlignRect();
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    AlignGroup(control, align, rect);
    if (!alive) return;
  }
}

void TWinControl::AlignGroup(TControl* control, TAlign align, TRect& rect) {
  std::vector<TControl*> list;
  if (control && control->Align() == align && control->Visible() && control->Parent() == this)
    list.push_back(control);
  for (TControl* c : FControls) {
    if (c == control || c->Align() != align || !c->Visible()) continue;
    std::size_t j = 0;
    while (j < list.size() && !InsertBefore(c, list[j], align, control)) ++j;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(j), c);
  }
  TLifeGuard alive(this);
  for (TControl* c : list) {
    if (c->Parent() != this) continue;  // moved away by an earlier child's Resize
    const int w = std::max(0, rect.Width());
    const int h = std::max(0, rect.Height());
    TLifeGuard child(c);
    switch (align) {
      case alTop:
        c->SetBounds(rect.Left, rect.Top, w, c->Height());
        if (child) rect.Top += c->Height();
        break;
      case alBottom:
        c->SetBounds(rect.Left, rect.Bottom - c->Height(), w, c->Height());
        if (child) rect.Bottom -= c->Height();
        break;
      case alLeft:
        c->SetBounds(rect.Left, rect.Top, c->Width(), h);
        if (child) rect.Left += c->Width();
        break;
      case alRight:
        c->SetBounds(rect.Right - c->Width(), rect.Top, c->Width(), h);
        if (child) rect.Right -= c->Width();
        break;
      case alClient: c->SetBounds(rect.Left, rect.Top, w, h); break;
      case alNone: break;
    }
    if (!alive) return;
  }
}

// ---- Peers ----

void TWinControl::CreatePeerTree() {
  TControl::CreatePeerTree();
  if (!Peer()) return;
  const std::vector<TControl*> children = FControls;
  for (TControl* c : children) c->CreatePeerTree();
}

void TWinControl::DestroyPeerTree() {
  for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) (*it)->DestroyPeerTree();
  TControl::DestroyPeerTree();
}

}  // namespace kyplat
