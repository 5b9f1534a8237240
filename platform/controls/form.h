#pragma once
// TForm: a top-level window. Left and Top are its position on screen, Width
// and Height its outer size; the client area, where the children live, is the
// outer size less the frame: 8 pixels wide and 34 high (a 587 x 435 client area
// has a 595 x 469 window). Colour clBtnFace, font "MS Sans Serif" -11
// clWindowText. OnCreate is raised once the form is built and owned (the
// factories call AfterConstruction; Application.CreateForm sets the caller's
// pointer first). A form starts hidden; Show() or Application.Run shows it.
// Closing the main form ends the program (Application.Terminate).

#include "platform/controls/scrollingwincontrol.h"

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
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnClose;
};

}  // namespace kyplat
