// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/trackbar.h"

#include <algorithm>
#include <cstdint>

#include "platform/controls/stdlook_p.h"

namespace kyplat {

namespace {
// The look's geometry: the groove runs between the thumb's half widths.
constexpr int kMargin = 8;
// Odd, so the thumb has a middle column: 11 / 2 = 5 pixels lie on either side of the centre.
constexpr int kThumbWidth = 11;
constexpr int kThumbTop = 2;
constexpr int kThumbHeight = 19;
constexpr int kGrooveTop = 9;
constexpr int kGrooveHeight = 4;
constexpr int kTickTop = kThumbTop + kThumbHeight + 2;
constexpr int kTickHeight = 3;
}  // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner) {
  EnableSurface();
  SetTabStop(true);
  SetBounds(0, 0, 150, 45);
}

void TTrackBar::SetMin(int value) {
  // Refusing a Min above Max keeps the range ordered, which std::clamp in SetParams requires.
  // Equal ends are allowed.
  if (value <= FMax) SetParams(FPosition, value, FMax);
}

void TTrackBar::SetMax(int value) {
  if (value >= FMin) SetParams(FPosition, FMin, value);
}

void TTrackBar::SetPosition(int value) { SetParams(value, FMin, FMax); }

void TTrackBar::SetFrequency(int value) {
  if (value == FFrequency) return;
  FFrequency = value;
  PushState();
  Invalidate();
}

// Min, Max and Position all change here, so the clamp, the peer update, the repaint and OnChange
// stay in one order.
void TTrackBar::SetParams(int position, int min, int max) {
  position = std::clamp(position, min, max);
  // Compared after clamping: in 0 .. 10 at 10, setting 15 gives 10 again and raises nothing.
  const bool moved = position != FPosition;
  if (!moved && min == FMin && max == FMax) return;
  FMin = min;
  FMax = max;
  FPosition = position;
  PushState();
  Invalidate();
  // Last, so the handler sees the fields and the peer already updated.
  if (moved) Changed();
}

void TTrackBar::Changed() {
  // The copy keeps the running handler alive if it assigns a new OnChange.
  TNotifyEvent handler = FOnChange;
  if (handler) handler(this);
}

void TTrackBar::PeerNotify(TPeerNotification what, int value) {
  if (what == TPeerNotification::PositionChanged) SetPosition(value);
}

void TTrackBar::PeerCreated(TPeer& peer) { peer.SetTrackBar(FMin, FMax, FPosition, FFrequency); }

void TTrackBar::PushState() {
  if (TPeer* peer = Peer()) peer->SetTrackBar(FMin, FMax, FPosition, FFrequency);
}

// Scales in 64 bits, as Max - Min may exceed an int. At width 150 with range 0 .. 10, left is 13
// and span 124, so value 5 lands at 13 + 5 * 124 / 10 = 75.
int TTrackBar::ValueX(long long value) const {
  const long long left = kMargin + kThumbWidth / 2;
  const long long span = std::max(0LL, Width() - 2 * left);
  const long long range = static_cast<long long>(FMax) - FMin;
  // Min equal to Max would divide by zero; the thumb then rests at the left end.
  if (range <= 0) return static_cast<int>(left);
  return static_cast<int>(left + (value - FMin) * span / range);
}

// A sunken groove, a tick at every Frequency steps from Min (and at Max), and
// the thumb over the position.
void TTrackBar::Paint() {
  TCanvas& canvas = SurfaceCanvas();
  const int right = std::max(kMargin, Width() - kMargin);
  const TRect groove = Rect(kMargin, kGrooveTop, right, kGrooveTop + kGrooveHeight);
  stdlook::Fill(canvas, groove, clWindow);
  stdlook::Frame3D(canvas, groove, stdlook::kTrackChannel, clBtnHighlight);

  const TColor tickColor = Enabled() ? clBtnText : clGrayText;
  const long long range = static_cast<long long>(FMax) - FMin;
  const int span = ValueX(FMax) - ValueX(FMin);
  const auto tick = [&](int x) {
    stdlook::Fill(canvas, Rect(x, kTickTop, x + 1, kTickTop + kTickHeight), tickColor);
  };
  // Also bounds the loop below: 0 .. 1000 at Frequency 1 over 124 pixels is one fill, not 1000.
  if (FFrequency > 0 && range / FFrequency > span) {
    // More ticks than pixels: they merge into one band.
    stdlook::Fill(canvas, Rect(ValueX(FMin), kTickTop, ValueX(FMax) + 1, kTickTop + kTickHeight),
                  tickColor);
  } else {
    if (FFrequency > 0)
      for (long long v = FMin; v < FMax; v += FFrequency) tick(ValueX(v));
    tick(ValueX(FMin));
    // The steps can miss Max: 0 .. 10 by 3 ticks 0, 3, 6, 9, then 10 here.
    tick(ValueX(FMax));
  }

  const int centre = ValueX(FPosition);
  const TRect thumb = Bounds(centre - kThumbWidth / 2, kThumbTop, kThumbWidth, kThumbHeight);
  stdlook::Fill(canvas, thumb, Enabled() ? clBtnFace : clBtnShadow);
  stdlook::Outline(canvas, thumb, stdlook::kButtonBorder);
}

void TTrackBar::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // A native widget reports its own moves through PeerNotify, so stepping here as well would move
  // twice.
  if (Key == 0 || CurrentBackend().NativeStandardControls()) return;
  // In 64 bits: a position at an end of the int range steps without overflow.
  std::int64_t to = FPosition;
  switch (Key) {
    case VK_RIGHT:
    case VK_DOWN: to += 1; break;
    case VK_LEFT:
    case VK_UP: to -= 1; break;
    case VK_NEXT: to += kTrackBarPageSize; break;
    case VK_PRIOR: to -= kTrackBarPageSize; break;
    case VK_HOME: to = FMin; break;
    case VK_END: to = FMax; break;
    default: return;
  }
  // Consumed even when the position is already at an end; other keys returned above unchanged.
  Key = 0;
  const std::int64_t lo = std::min(FMin, FMax);
  const std::int64_t hi = std::max(FMin, FMax);
  // Clamped before the cast, so the value fits an int: Page Down from 9 in 0 .. 10 gives 11, then
  // 10.
  SetPosition(static_cast<int>(std::clamp(to, lo, hi)));
}

}  // namespace kyplat
