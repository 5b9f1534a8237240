// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TSplitter: a handle between aligned controls that the user drags to resize
// the control beside it. The mouse handling lives here, in the model: a
// backend only forwards pointer events, so dragging works the same under
// every backend.
//
// Defaults: aligned left, 3 x 100, Cursor crHSplit, MinSize 30, AutoSnap on,
// ResizeStyle rsPattern.
//
// The resized control. When the left button goes down, the splitter looks for
// the visible, enabled sibling with the same alignment that touches it on the
// side it is aligned to: for a left-aligned splitter the control covering the
// point (Left - 1, Top). A control of width 0 counts as one pixel wider on
// that side, so a control snapped shut can be dragged open again.
//
// Dragging (for a left-aligned splitter; the other alignments mirror it). With
// the press at x0 (splitter coordinates), the old width w and the pointer now
// at x, the proposed width is s = w + (x - x0). It is clamped to
// MinSize .. MaxSize, where MaxSize = ClientWidth of the parent - MinSize -
// the widths of every visible left- or right-aligned sibling (the splitter
// included) + w, so a client-aligned control on the other side keeps at least
// MinSize. With AutoSnap, a result of MinSize or less becomes 0. Since the
// aligned splitter moves with the control, x0 stays under the pointer: the
// width simply follows the pointer, snaps shut near the edge and opens again
// when the pointer comes back.
//
// ResizeStyle rsUpdate applies every new width while the pointer moves (live
// resizing); the other styles apply the last one when the button is released
// (no drag line is drawn for them).

#include "graphiccontrol.h"
#include "kybar_export.h"

namespace kyplat {

enum class TResizeStyle : std::uint8_t { rsNone, rsLine, rsUpdate, rsPattern };
inline constexpr TResizeStyle rsNone = TResizeStyle::rsNone;
inline constexpr TResizeStyle rsLine = TResizeStyle::rsLine;
inline constexpr TResizeStyle rsUpdate = TResizeStyle::rsUpdate;
inline constexpr TResizeStyle rsPattern = TResizeStyle::rsPattern;

class KYBAR_EXPORT TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* owner);

  int MinSize() const { return FMinSize; }
  // At least 1.
  void SetMinSize(int size);
  bool AutoSnap() const { return FAutoSnap; }
  void SetAutoSnap(bool value) { FAutoSnap = value; }
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle style) { FResizeStyle = style; }

  TPeerKind PeerKind() const override { return TPeerKind::Splitter; }

 protected:
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  bool Vertical() const;  // resizes heights (aligned top or bottom)
  bool Leading() const;   // the control lies left of or above the splitter
  int SizeOf(const TControl& control) const;
  TControl* FindControl() const;
  // The resized control, if it is still there and still beside the splitter.
  TControl* Sizing() const;
  int NewSize(int x, int y) const;
  void ApplySize(int size);

  int FMinSize = 30;
  bool FAutoSnap = true;
  TResizeStyle FResizeStyle = rsPattern;
  // The drag in progress.
  TControl* FControl = nullptr;
  TLifeGuard FControlAlive{nullptr};
  TPoint FDownPos;
  int FMaxSize = 0;
  int FNewSize = 0;
};

}  // namespace kyplat
