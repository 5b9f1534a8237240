// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TWinControl: a control that holds child controls. Children are kept in
// z-order (insertion order, the last on top); the parent does not own them, it
// only places them. Destroying a parent detaches its children.
//
// Alignment. Aligned children are placed in the client area in the order top,
// bottom, left, right, client. Within one alignment they are ordered by
// position (left-aligned by Left, top-aligned by Top ...), and the control whose
// alignment change, move or resize caused the pass goes first among those at
// the same place: a control aligned left after a splitter that also sits at
// Left 0 ends up left of the splitter. The pass reruns when the client size
// changes and when a child's bounds, visibility, alignment or parent change.
//
// Focus. The form keeps one windowed control as its ActiveControl (see
// form.h); OnExit is raised when a control stops being it, OnEnter when one
// becomes it.
//
// Keys go to the form's ActiveControl (or to the form when there is none),
// the form first when its KeyPreview is on; see form.h. KeyDown, KeyUp and
// KeyPress raise the events; a control that acts on keys overrides them,
// calls the inherited one first and leaves alone a key a handler set to 0.

#include <vector>

#include "control.h"
#include "keys.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* owner);
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(FControls.size()); }
  // Index 0 is the bottom of the z-order. Index must be in range.
  TControl* Controls(int index) const;
  int IndexOfControl(const TControl* control) const;
  // The topmost visible child whose bounds hold the point (client
  // coordinates), or nullptr. Disabled children count only when allowDisabled.
  TControl* ControlAtPos(TPoint p, bool allowDisabled = false) const;

  // Runs the alignment pass now (also when nothing asked for it).
  void Realign();
  // While disabled (counted), alignment requests are remembered, and one pass
  // runs when the last EnableAlign comes.
  void DisableAlign();
  void EnableAlign();

  // The control is in a form and it and its parents below the form are
  // visible and enabled: it can become the form's ActiveControl.
  bool CanFocus() const;
  // The form's ActiveControl is this control.
  bool Focused() const;

  const TNotifyEvent& OnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent e) { FOnEnter = std::move(e); }
  const TNotifyEvent& OnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent e) { FOnExit = std::move(e); }

  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent e) { FOnKeyDown = std::move(e); }
  const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent e) { FOnKeyUp = std::move(e); }
  const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent e) { FOnKeyPress = std::move(e); }

  // Makes this control the form's ActiveControl (form.h); std::invalid_argument
  // when it cannot take the focus.
  void SetFocus();

  TPeerKind PeerKind() const override { return TPeerKind::Container; }

 protected:
  // The alignment pass. control is the child that asked for it (goes first
  // among equals), or nullptr. Scrolling controls extend it to follow the
  // children's extent.
  virtual void AlignControls(TControl* control);
  // The rectangle the aligned children share: ClientRect() by default.
  virtual TRect AlignRect() const { return ClientRect(); }

  // True while the alignment pass places the children.
  bool Aligning() const { return FAligning; }

  // Raise OnEnter / OnExit.
  virtual void DoEnter();
  virtual void DoExit();
  // Raise OnKeyDown / OnKeyUp / OnKeyPress.
  virtual void KeyDown(Word& Key, TShiftState Shift);
  virtual void KeyUp(Word& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);

  void SizeChanged() override;
  void CreatePeerTree() override;
  void DestroyPeerTree() override;

 private:
  friend class TControl;
  friend struct TControlAccess;

  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  // A child changed something that matters for the layout.
  void RequestAlign(TControl* control);
  void AlignGroup(TControl* control, TAlign align, TRect& rect);
  void PushZOrder();
  void NotifyChildren(void (TControl::*what)());

  std::vector<TControl*> FControls;
  TNotifyEvent FOnEnter;
  TNotifyEvent FOnExit;
  TKeyEvent FOnKeyDown;
  TKeyEvent FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
  int FAlignDisabled = 0;
  bool FAlignPending = false;
  bool FAligning = false;
};

}  // namespace kyplat
