// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/checkbox.h"

#include "platform/controls/stdlook_p.h"
#include "platform/graphics/gdi.h"

namespace kyplat {

namespace {
constexpr int kBoxSize = 13;
// The caption starts at 13 + 4 = 17 pixels, which leaves a gap of 4 after the box.
constexpr int kCaptionLeft = kBoxSize + 4;
}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  EnableSurface();
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool checked) {
  if (checked == FChecked) return;
  // Stored before the peer is told: a peer that reports the same state back is then stopped by the
  // test above, and OnClick is not raised twice.
  FChecked = checked;
  if (TPeer* peer = Peer()) peer->SetChecked(checked);
  Invalidate();
  // The qualified call is needed: this class's own Click toggles through SetChecked and would
  // recurse. It comes last because the handler may free the control.
  TControl::Click();  // raises OnClick
}

void TCheckBox::Click() { SetChecked(!FChecked); }

void TCheckBox::PeerNotify(TPeerNotification what, int value) {
  // Checked carries the widget's new state, while Clicked carries none and so toggles.
  if (what == TPeerNotification::Checked)
    SetChecked(value != 0);
  else if (what == TPeerNotification::Clicked)
    SetChecked(!FChecked);
}

// Hands over a state set before the peer existed, without raising OnClick.
void TCheckBox::PeerCreated(TPeer& peer) { peer.SetChecked(FChecked); }

// The box at the left, centred vertically; the caption after it.
void TCheckBox::Paint() {
  TCanvas& canvas = SurfaceCanvas();
  const TRect r = ClientRect();
  // At the default height of 17 this gives (17 - 13) / 2 = 2.
  const int boxTop = (r.Height() - kBoxSize) / 2;
  unsigned state = DFCS_BUTTONCHECK;
  if (FChecked) state |= DFCS_CHECKED;
  if (!Enabled()) state |= DFCS_INACTIVE;
  DrawFrameControl(canvas.Handle(), Bounds(0, boxTop, kBoxSize, kBoxSize), DFC_BUTTON, state);
  canvas.Font().Assign(Font());
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  const int textTop = (r.Height() - canvas.TextHeight(Caption())) / 2;
  stdlook::Text(canvas, Rect(kCaptionLeft, 0, r.Right, r.Bottom), kCaptionLeft, textTop,
                Caption());
}

void TCheckBox::KeyUp(Word& Key, TShiftState Shift) {
  TWinControl::KeyUp(Key, Shift);
  if (Key != VK_SPACE || CurrentBackend().NativeStandardControls()) return;
  // Marks the key as used, and does so before Click, whose handler may free the control.
  Key = 0;
  Click();
}

}  // namespace kyplat
