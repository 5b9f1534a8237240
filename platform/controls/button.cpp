// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/button.h"

#include "platform/controls/stdlook_p.h"

namespace kyplat {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  EnableSurface();
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
}

void TButton::PeerNotify(TPeerNotification what, int /*value*/) {
  if (what == TPeerNotification::Clicked) Click();
}

// A dark outline, a white inner edge at the top and left, a shadow at the
// bottom and right, the caption centred on the face.
void TButton::Paint() {
  TCanvas& canvas = SurfaceCanvas();
  const TRect r = ClientRect();
  stdlook::Outline(canvas, r, stdlook::kButtonBorder);
  stdlook::Frame3D(canvas, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1), clWhite,
                   clBtnShadow);
  canvas.Font().Assign(Font());
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  stdlook::CentredText(canvas, Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2), Caption());
}

void TButton::KeyUp(Word& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Key != VK_SPACE || CurrentBackend().NativeStandardControls()) return;
  Key = 0;
  Click();
}

}  // namespace kyplat
