#include "platform/controls/form.h"

#include <algorithm>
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
  SetBounds(Left(), Top(), clientWidth + kFormFrameWidth + bars,
            clientHeight + kFormFrameHeight + barsBelow);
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

void TControlAccess::ControlRemoved(TForm& form, const TControl* control) {
  for (const TControl* c = form.ActiveControl(); c; c = c->Parent())
    if (c == control) {
      form.FActiveControl = nullptr;
      form.FActiveAlive = TLifeGuard(nullptr);
      return;
    }
}

}  // namespace kyplat
