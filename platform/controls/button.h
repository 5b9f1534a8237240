// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TButton: a push button with a caption. A click on it raises OnClick: under
// a backend with native widgets the widget's own click (reported as
// TPeerNotification::Clicked), otherwise a press and release of the left
// button on it, which the model turns into a click.
//
// Defaults: 75 x 25, TabStop on. The model paints a simple raised face with
// the caption centred for backends without native widgets.

#include "wincontrol.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TButton : public TWinControl {
 public:
  explicit TButton(TComponent* owner);

  TPeerKind PeerKind() const override { return TPeerKind::Button; }
  bool NativeInput() const override { return true; }

 protected:
  // Space, released, clicks it as the desktop's does, unless the backend's
  // native widget has the keys of its own.
  void KeyUp(Word& Key, TShiftState Shift) override;
  void Paint() override;
  void PeerNotify(TPeerNotification what, int value) override;
};

}  // namespace kyplat
