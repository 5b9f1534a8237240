// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/form.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/controls/application.h"
#include "platform/controls/model_p.h"

namespace kyplat {

TForm::TForm(TComponent* owner) : TScrollingWinControl(owner) {
  SetControlStyle(ControlStyle() + csAcceptsControls);
  SetVisible(false);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetParentFont(false);
  SetParentShowHint(false);
  SetBounds(0, 0, 320 + kFormFrameWidth, 240 + kFormFrameHeight);
}

TForm::~TForm() = default;

TRect TForm::ClientRect() const {
  const int w =
      Width() - kFormFrameWidth - (VertScrollBar().IsScrollBarVisible() ? kScrollBarSize : 0);
  const int h =
      Height() - kFormFrameHeight - (HorzScrollBar().IsScrollBarVisible() ? kScrollBarSize : 0);
  return Rect(0, 0, std::max(0, w), std::max(0, h));
}

void TForm::SetClientSize(int clientWidth, int clientHeight) {
  // From the frame and the shown scroll bars, not from ClientWidth, which is
  // clamped at 0 while the form is smaller than its frame.
  const int bars = VertScrollBar().IsScrollBarVisible() ? kScrollBarSize : 0;
  const int barsBelow = HorzScrollBar().IsScrollBarVisible() ? kScrollBarSize : 0;
  // Held at the int range: a client size near it has no room for the frame.
  const auto outer = [](int client, int frame) {
    return static_cast<int>(
        std::clamp<std::int64_t>(std::int64_t{client} + frame, INT32_MIN, INT32_MAX));
  };
  SetBounds(Left(), Top(), outer(clientWidth, kFormFrameWidth + bars),
            outer(clientHeight, kFormFrameHeight + barsBelow));
}

void TForm::AfterConstruction() {
  CreatePeerTree();
  DoCreate();
}

void TForm::DoCreate() {
  TNotifyEvent handler = OnCreate();
  if (handler) handler(this);
}

void TForm::Close() {
  TLifeGuard alive(this);
  TNotifyEvent handler = FOnClose;
  if (handler) handler(this);
  if (!alive) return;
  Hide();
  if (Application.MainForm() == this) Application.Terminate();
}

namespace {

// The windowed controls from `control` up to, not including, the form.
std::vector<TWinControl*> Chain(TWinControl* control, const TForm& form) {
  std::vector<TWinControl*> chain;
  for (TWinControl* c = control; c && c != &form; c = c->Parent()) chain.push_back(c);
  return chain;
}

}  // namespace

void TForm::SetActiveControl(TWinControl* control) {
  TWinControl* old = ActiveControl();
  if (control == old) return;
  if (control && (control->ParentForm() != this || !control->CanFocus()))
    throw std::invalid_argument("Cannot focus a disabled or invisible window");
  // The focus leaves the old control and each of its parents that does not
  // hold the new one (OnExit, innermost first), then enters each parent of
  // the new control that did not hold the old one and the control itself
  // (OnEnter, outermost first). The new control is active while these run,
  // as the desktop library has it.
  std::vector<TWinControl*> exits = Chain(old, *this);
  std::vector<TWinControl*> enters = Chain(control, *this);
  while (!exits.empty() && !enters.empty() && exits.back() == enters.back()) {
    exits.pop_back();
    enters.pop_back();
  }
  std::vector<TLifeGuard> exitsAlive(exits.begin(), exits.end());
  std::vector<TLifeGuard> entersAlive(enters.begin(), enters.end());
  FActiveControl = control;
  FActiveAlive = TLifeGuard(control);
  // The window system's focus follows (the form's own window for none).
  if (TPeer* peer = control ? control->Peer() : Peer()) peer->SetFocus();
  TLifeGuard alive(this);
  for (std::size_t i = 0; i < exits.size(); ++i) {
    if (!exitsAlive[i]) continue;
    TControlAccess::Exit(*exits[i]);
    if (!alive || ActiveControl() != control) return;
  }
  for (std::size_t i = enters.size(); i-- > 0;) {
    if (!entersAlive[i]) return;
    TControlAccess::Enter(*enters[i]);
    if (!alive || ActiveControl() != control) return;
  }
}

namespace {

// Sort key of a child in its parent's tab order: numbered ones by number, a
// later-set one first among equals; unnumbered ones after them in z-order.
struct TTabKey {
  int Order;
  std::uint64_t Stamp;
};

void AddTabOrder(const TWinControl& parent, std::vector<TWinControl*>& out) {
  std::vector<TWinControl*> children;
  for (int i = 0; i < parent.ControlCount(); ++i)
    if (auto* w = dynamic_cast<TWinControl*>(parent.Controls(i))) children.push_back(w);
  auto key = [](const TWinControl* w) {
    const int order = w->TabOrder();
    return TTabKey{order < 0 ? INT_MAX : order, TControlAccess::TabOrderStamp(*w)};
  };
  std::stable_sort(children.begin(), children.end(), [&](TWinControl* a, TWinControl* b) {
    const TTabKey ka = key(a), kb = key(b);
    if (ka.Order != kb.Order) return ka.Order < kb.Order;
    if (ka.Order == INT_MAX) return false;  // unnumbered: z-order
    return ka.Stamp > kb.Stamp;
  });
  for (TWinControl* w : children) {
    out.push_back(w);
    AddTabOrder(*w, out);
  }
}

}  // namespace

std::vector<TWinControl*> TForm::TabOrderList() const {
  std::vector<TWinControl*> list;
  AddTabOrder(*this, list);
  return list;
}

TWinControl* TForm::FindNextControl(TWinControl* current, bool goForward,
                                    bool checkTabStop) const {
  const std::vector<TWinControl*> list = TabOrderList();
  const auto n = static_cast<std::ptrdiff_t>(list.size());
  if (n == 0) return nullptr;
  std::ptrdiff_t at = -1;
  for (std::ptrdiff_t i = 0; i < n; ++i)
    if (list[static_cast<std::size_t>(i)] == current) at = i;
  // Without a current control, start just outside the end we come from.
  if (at < 0) at = goForward ? n - 1 : 0;
  for (std::ptrdiff_t step = 1; step <= n; ++step) {
    const std::ptrdiff_t i = ((at + (goForward ? step : -step)) % n + n) % n;
    TWinControl* c = list[static_cast<std::size_t>(i)];
    if ((!checkTabStop || c->TabStop()) && c->CanFocus()) return c;
  }
  return nullptr;
}

void TForm::SelectNext(TWinControl* current, bool goForward, bool checkTabStop) {
  if (TWinControl* next = FindNextControl(current, goForward, checkTabStop))
    SetActiveControl(next);
}

void TControlAccess::ControlRemoved(TForm& form, const TControl* control) {
  for (const TControl* c = form.ActiveControl(); c; c = c->Parent())
    if (c == control) {
      form.FActiveControl = nullptr;
      form.FActiveAlive = TLifeGuard(nullptr);
      return;
    }
}

}  // namespace kyplat
