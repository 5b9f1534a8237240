// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TForm: a top-level window. Left and Top are its position on screen, Width
// and Height its outer size; the client area, where the children live, is the
// outer size less the frame: 8 pixels wide and 34 high (a 587 x 435 client area
// has a 595 x 469 window). Colour clBtnFace, font "MS Sans Serif" -11
// clWindowText. OnCreate is raised once the form is built and owned (the
// factories call AfterConstruction; Application.CreateForm sets the caller's
// pointer first). A form starts hidden; Show() or Application.Run shows it.
// Closing the main form ends the program (Application.Terminate).
//
// Focus. ActiveControl is the windowed control that has the input focus in
// the form, or nullptr. A press of any mouse button makes the control under
// the pointer active, or else its nearest parent that can be: a windowed
// control with TabStop that CanFocus (the form itself never is). The change
// raises OnExit on the old control and on its parents that do not hold the
// new one, then OnEnter on the new one's parents that did not hold the old
// one and on the new one, before the press's own events; when those handlers
// move the focus elsewhere or take the control away, the press goes no
// further. A control that leaves the form (freed, or taken out of it with
// SetParent) stops being active without any event; one that is hidden or
// disabled loses the focus with OnExit.
//
// Keys. A key goes to the ActiveControl, or to the form itself when there is
// none; with KeyPreview on the form hears it first (OnKeyDown, OnKeyUp,
// OnKeyPress with the form as Sender), and a key it sets to 0 goes no
// further. Tab and Shift+Tab (without Ctrl or Alt) are the form's own: they
// move the focus to the next or previous control in the tab order and reach
// no OnKeyDown, and the tab character they make reaches no OnKeyPress.
//
// Tab order: the windowed controls of the form, depth first, each container
// before its children and siblings by TabOrder (control.h); the ones that
// take part have TabStop on and CanFocus. It wraps around at both ends;
// with no ActiveControl, Tab goes to the first and Shift+Tab to the last.
//
// Focus cues. The focus is drawn (a dotted frame, say) only once a key went
// down in the form, as the desktop shows focus cues only after the keyboard
// was used; FocusCuesShown says so, and then stays on.

#include <vector>

#include "scrollingwincontrol.h"
#include "kybar_export.h"

namespace kyplat {

inline constexpr int kFormFrameWidth = 8;
inline constexpr int kFormFrameHeight = 34;

class KYBAR_EXPORT TForm : public TScrollingWinControl {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  TRect ClientRect() const override;
  // Sets Width and Height from a client size.
  void SetClientSize(int clientWidth, int clientHeight);

  // Hides the form and raises OnClose; closing the main form terminates the
  // application.
  void Close();

  TWinControl* ActiveControl() const { return FActiveAlive ? FActiveControl : nullptr; }
  // Makes the control active (nullptr: none), raising OnExit on the old one
  // (and the parents it leaves) and OnEnter on the new one (and the parents
  // it enters); nothing when it already is. The control must
  // be in this form and CanFocus: std::invalid_argument otherwise. OnExit
  // may free controls or make another control active; then OnEnter is not
  // raised here.
  void SetActiveControl(TWinControl* control);

  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  // The control after (forward) or before `current` in the tab order,
  // wrapping; with checkTabStop off, controls without TabStop count too.
  // nullptr when none can take the focus. `current` may be nullptr.
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop) const;
  // Makes FindNextControl's answer active (nothing when there is none).
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  // Every windowed control of the form in tab order, whether it can take
  // the focus or not.
  std::vector<TWinControl*> TabOrderList() const;

  bool FocusCuesShown() const { return FFocusCuesShown; }
  void SetFocusCuesShown(bool value) { FFocusCuesShown = value; }

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent e) { FOnCreate = std::move(e); }
  const TNotifyEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TNotifyEvent e) { FOnClose = std::move(e); }

  void AfterConstruction() override;
  TPeerKind PeerKind() const override { return TPeerKind::Form; }

 protected:
  // Raises OnCreate.
  virtual void DoCreate();

 private:
  friend struct TControlAccess;

  TNotifyEvent FOnCreate;
  TNotifyEvent FOnClose;
  TWinControl* FActiveControl = nullptr;
  TLifeGuard FActiveAlive{nullptr};
  bool FKeyPreview = false;
  bool FFocusCuesShown = false;
};

}  // namespace kyplat
