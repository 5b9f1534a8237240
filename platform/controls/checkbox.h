// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TCheckBox: a check box with a caption to the right of its box.
//
// Checked. Setting it to a new value raises OnClick, also from code, as the
// desktop library does (setting the value it already has raises nothing). A
// user's click toggles it, and so raises OnClick: under a native backend the
// widget reports its new state (TPeerNotification::Checked, value 0 or 1),
// otherwise the model's click (left press and release on the box) toggles.
//
// Defaults: 97 x 17, unchecked, TabStop on. The model paints the classic
// 13 x 13 box (DrawFrameControl) and the caption for backends without native
// widgets.

#include "wincontrol.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);

  bool Checked() const { return FChecked; }
  void SetChecked(bool checked);

  TPeerKind PeerKind() const override { return TPeerKind::CheckBox; }
  bool NativeInput() const override { return true; }

 protected:
  // Space, released, clicks it as the desktop's does, unless the backend's
  // native widget has the keys of its own.
  void KeyUp(Word& Key, TShiftState Shift) override;
  // The user's click: toggles Checked (which raises OnClick).
  void Click() override;
  void Paint() override;
  void PeerNotify(TPeerNotification what, int value) override;
  void PeerCreated(TPeer& peer) override;

 private:
  bool FChecked = false;
};

}  // namespace kyplat
