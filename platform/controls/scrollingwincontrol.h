// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TScrollingWinControl: a windowed control whose children can be taller (or
// wider) than its client area, with a vertical and a horizontal scroll bar.
//
// Range. With AutoScroll on (the default) a bar's Range is the children's
// extent: for the vertical bar the largest bottom of a visible child in
// unscrolled coordinates (Top + Height + Position), for the horizontal bar the
// largest right. It follows every change of a child's bounds or visibility.
//
// Shown state. The vertical bar is shown while it is Visible and Range exceeds
// the client height (content exactly as tall shows no bar); while shown it
// takes kScrollBarSize (17) pixels of the client width. The horizontal bar
// likewise takes 17 pixels of the client height. A change of shown state
// changes the client area, realigns the children and delivers Resize()
// synchronously, from inside whatever caused it; Resize may re-enter (and may
// change the range or the bars again).
//
// Position is kept in 0 .. max(0, Range - client extent); a hidden bar has
// position 0. Scrolling moves the children (their Top or Left shifts by the
// difference). The wheel over the control or any of its children scrolls by
// kWheelScrollStep pixels a notch (120 units), clamped; children that handle
// the wheel themselves come first.
//
// The bars are mirrored to the peer (TPeer::SetScrollBar); a position the user
// sets in the window system comes back as SetPosition.

#include "wincontrol.h"
#include "kybar_export.h"

namespace kyplat {

class TScrollingWinControl;

// Three lines of 16 pixels a wheel notch.
inline constexpr int kWheelScrollStep = 48;

class KYBAR_EXPORT TControlScrollBar {
 public:
  TControlScrollBar(TScrollingWinControl& control, TScrollBarKind kind);

  TScrollBarKind Kind() const { return FKind; }
  // The permission to show the bar (default true).
  bool Visible() const { return FVisible; }
  void SetVisible(bool visible);
  // Whether the bar is on screen now (Visible and Range > client extent).
  bool IsScrollBarVisible() const { return FShown; }
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool value);
  bool Tracking() const { return FTracking; }
  void SetTracking(bool value);
  int ButtonSize() const { return FButtonSize; }
  void SetButtonSize(int value);
  int Range() const { return FRange; }
  // Sets the range by hand; only meaningful with AutoScroll off (the
  // automatic range replaces it otherwise).
  void SetRange(int range);
  int Position() const { return FPosition; }
  // Clamped; scrolls the children.
  void SetPosition(int position);
  // The largest position: max(0, Range - client extent) while shown, else 0.
  int MaxPosition() const;
  TScrollBarInfo Info() const;

 private:
  friend class TScrollingWinControl;

  TScrollingWinControl& FControl;
  TScrollBarKind FKind;
  bool FVisible = true;
  bool FShown = false;
  bool FSmooth = false;
  bool FTracking = false;
  int FButtonSize = 0;
  int FRange = 0;
  int FPosition = 0;
};

class KYBAR_EXPORT TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* owner);
  ~TScrollingWinControl() override;

  TControlScrollBar& VertScrollBar() { return FVertScrollBar; }
  const TControlScrollBar& VertScrollBar() const { return FVertScrollBar; }
  TControlScrollBar& HorzScrollBar() { return FHorzScrollBar; }
  const TControlScrollBar& HorzScrollBar() const { return FHorzScrollBar; }
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value);

  // The vertical bar along the left edge instead of the right, where the
  // desktop platform puts a right-to-left control's: while it is shown the
  // client area starts kScrollBarSize pixels in. Off by default. The peer
  // gets it with the bar's state (TScrollBarInfo::Left).
  bool LeftScrollBar() const { return FLeftScrollBar; }
  void SetLeftScrollBar(bool value);

  // The control less its shown bars.
  TRect ClientRect() const override;
  // Moves every child by (dx, dy) without touching the bars.
  void ScrollBy(int dx, int dy);

  TPeerKind PeerKind() const override { return TPeerKind::Scrolling; }

 protected:
  void AlignControls(TControl* control) override;
  void SizeChanged() override;
  void SizeSettled() override;
  // The client area moved by the scroll positions, so aligned children
  // scroll with the rest.
  TRect AlignRect() const override;
  bool MouseWheel(TShiftState shift, int delta, TPoint pos) override;
  void PeerNotify(TPeerNotification what, int value) override;
  void PeerCreated(TPeer& peer) override;

  // A bar's position changed (by the user, the program or a clamp), after
  // the children moved.
  virtual void ScrollPositionChanged(TScrollBarKind /*kind*/) {}

  // Recomputes ranges, shown states and positions, mirrors them, and
  // delivers Resize() when a shown state changed.
  void UpdateScrollBars();

 private:
  friend class TControlScrollBar;

  void CalcAutoRange();
  void ApplyPosition(TControlScrollBar& bar, int position);
  void PushScrollBars();

  TControlScrollBar FVertScrollBar;
  TControlScrollBar FHorzScrollBar;
  bool FAutoScroll = true;
  bool FLeftScrollBar = false;
  bool FScrolling = false;    // children are being moved by a scroll
  bool FSizing = false;       // own size change: bars wait for SizeSettled
  int FUpdateDepth = 0;       // nesting of UpdateScrollBars
  int FWheelRemainder = 0;    // wheel units not yet turned into pixels
  TScrollBarInfo FPushed[2];  // what the peer last got
};

}  // namespace kyplat
