// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/panel.h"

#include "platform/controls/stdlook_p.h"

namespace kyplat {

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {
  EnableSurface();
  SetControlStyle(ControlStyle() + csAcceptsControls);
  SetColor(clBtnFace);
  SetParentColor(false);
  SetBounds(0, 0, 185, 41);
}

// A client rectangle of (0, 0, 185, 41) gives (1, 1, 184, 40).
TRect TPanel::AlignRect() const {
  const TRect r = ClientRect();
  return Rect(r.Left + kPanelBevelWidth, r.Top + kPanelBevelWidth, r.Right - kPanelBevelWidth,
              r.Bottom - kPanelBevelWidth);
}

void TPanel::Paint() {
  TCanvas& canvas = SurfaceCanvas();
  const TRect r = ClientRect();
  stdlook::Frame3D(canvas, r, clBtnHighlight, clBtnShadow);
  canvas.Font().Assign(Font());
  stdlook::CentredText(canvas, AlignRect(), Caption());
}

}  // namespace kyplat
