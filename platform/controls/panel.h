// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TPanel: a container for other controls, in clBtnFace with a raised bevel
// one pixel wide (white at the top and left, clBtnShadow at the bottom and
// right) and an optional caption centred in its Font. Aligned children share
// the area inside the bevel.
//
// A native backend shows a raised panel frame of one pixel and erases the
// panel in its colour; the model paints the same picture for the others.
// Defaults: 185 x 41, Color clBtnFace (not the parent's).

#include "wincontrol.h"
#include "kybar_export.h"

namespace kyplat {

// The width of the panel's bevel.
inline constexpr int kPanelBevelWidth = 1;

class KYBAR_EXPORT TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);

  TPeerKind PeerKind() const override { return TPeerKind::Panel; }

 protected:
  TRect AlignRect() const override;
  void Paint() override;
};

}  // namespace kyplat
