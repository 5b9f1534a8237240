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

#include "scrollingwincontrol.h"

namespace kyplat {

inline constexpr int kFormFrameWidth = 8;
inline constexpr int kFormFrameHeight = 34;

class TForm : public TScrollingWinControl {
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
};

}  // namespace kyplat
