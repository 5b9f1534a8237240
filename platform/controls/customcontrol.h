// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TCustomControl: a windowed control that draws itself. It owns a 24-bit
// surface as large as the control (resized with it, and then repainted), and
// Canvas() draws on it. The paint message fills the surface with Color unless
// EraseBackground() is handled, calls Paint(), and presents the surface; any
// other drawing on Canvas() is presented before the next event is handled.
// Repaint() is Invalidate() followed by Update(), which delivers the paint
// message at once.

#include "wincontrol.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

  TCanvas& Canvas() { return SurfaceCanvas(); }
  void Paint() override {}
  TPeerKind PeerKind() const override { return TPeerKind::CustomDrawn; }
};

}  // namespace kyplat
