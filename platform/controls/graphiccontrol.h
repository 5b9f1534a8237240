// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TGraphicControl: a custom-drawn control without children (a label, an
// image, a splitter handle). It owns a surface of its own size; Paint draws on
// Canvas(), and what it draws is what the window shows.

#include "control.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);

  // The surface's canvas.
  TCanvas& Canvas() { return SurfaceCanvas(); }
  void Paint() override {}
  TPeerKind PeerKind() const override { return TPeerKind::CustomDrawn; }
};

}  // namespace kyplat
