#include "platform/controls/form.h"

#include <algorithm>

#include <stdexcept>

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

void TForm::SetActiveControl(TWinControl* control) {
  TWinControl* old = ActiveControl();
  if (control == old) return;
  if (control && (control->ParentForm() != this || !control->CanFocus()))
    throw std::invalid_argument("Cannot focus a disabled or invisible window");
  // The new control is active while OnExit runs, as the desktop library has it.
  FActiveControl = control;
  FActiveAlive = TLifeGuard(control);
  TLifeGuard alive(this);
  TLifeGuard next(control);
  if (old) TControlAccess::Exit(*old);
  if (!alive || !next || ActiveControl() != control) return;
  if (control) TControlAccess::Enter(*control);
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
