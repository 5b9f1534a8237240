// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyCheckBox: a menu item with the system check-box picture in place of the
// icon. The caption is bold while checked and enabled; the hot look
// (underline, hot text colour) shows only while enabled. A disabled check box
// draws its picture inactive and ignores clicks.
//
// Paint and Measure lay the row out alike: a 16 x 16 box, the text at x + 34,
// bold exactly when checked and enabled, so a group's body is as tall as what
// it paints. With a 13 pixel font a one-line check box advances 20.
//
// Painted at (x, y0):
//   box              (x + 12, y0, x + 28, y0 + 16)
//   picture cell     CheckCellWidth x CheckCellHeight centred in the box,
//                    halvings truncated: (x + 13, y0 + 1, x + 26, y0 + 14)
//   flat frame       one pixel inside the cell, clBtnShadow:
//                    (x + 14, y0 + 2) to (x + 25, y0 + 13)
//   text             left x + 34, wrap limit W + x - 34 - 24
//   ItemRect()       (x + 12, y0) to (x + 34 + widest line, bottom)
// Paint leaves the canvas's brush clear.

#include <cstdint>
#include <memory>
#include <string>

#include "menu_item.h"
#include "../platform/graphics/canvas.h"
#include "../platform/graphics/geometry.h"
#include "kybar_export.h"

namespace kybar {

enum class TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };
inline constexpr TCheckBoxState cbUnchecked = TCheckBoxState::cbUnchecked;
inline constexpr TCheckBoxState cbChecked = TCheckBoxState::cbChecked;
inline constexpr TCheckBoxState cbGrayed = TCheckBoxState::cbGrayed;

class KYBAR_EXPORT TKyCheckBox : public TKyMenuItem {
 public:
  // The performance protocol (item.h; item_protocol.cpp).
  bool DrawsInOwnRows() const override { return IsExactly<TKyCheckBox>(); }
  bool MemoKey(TKyItemKey& key) const override;
  TKyItemRecord PaintRecord() const override { return {FItemRect, FTextIndent, FBoxHeight}; }
  void ApplyPaintRecord(const TKyItemRecord& record, int dy) override;
  bool HasPaintGeometry() const override { return IsExactly<TKyCheckBox>(); }
  const std::string* AccessibleNameInPlace() const override;
  // The menu item's defaults and repaint, then flat, unchecked and enabled.
  explicit TKyCheckBox(TKyGroup* group);
  // The menu item's defaults and repaint (before any of these values is set
  // and before the group holds the item), then hint, caption, flat, number,
  // checked and enabled in this order. The group's AddCheckBox uses it; note
  // that the number comes before the hint.
  static std::unique_ptr<TKyCheckBox> CreateCheckBox(TKyGroup* group, std::string caption, int id,
                                                     std::string hint, bool checked, bool enabled,
                                                     bool flat);

  void Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;
  void Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;

  // Sets the state and repaints the bar unless it is in an update (only the
  // group while it lays out as it was painted: TKyBar::ShowItemChange).
  void SetChecked(bool value);
  // The system check-box picture centred in the rectangle, with the flat
  // frame over its sunken edge when Flat(). Restores the canvas's brush style,
  // brush colour and pen colour in this order after the frame; restoring the
  // colour leaves the brush solid, as setting a brush colour always does.
  void PaintCheckImage(kyplat::TCanvas& canvas, const kyplat::TRect& rect, TCheckBoxState state,
                       bool enabled) const;

  // The protocol (bar_object.h): a disabled check box keeps the cursor as it
  // is, cannot take the keyboard focus and does nothing when activated.
  std::optional<kyplat::TCursor> HotCursor() const override;
  bool CanFocus() const override { return FEnabled; }
  TKyActivation Activate() override;
  TKyRole AccessibleRole() const override { return TKyRole::CheckBox; }
  TKyAccessibleState AccessibleState() const override;

  bool Checked() const { return FChecked; }
  bool Enabled() const { return FEnabled; }
  bool Flat() const { return FFlat; }
  // The row height and text indent of the last Paint (16 and 34); 0 before.
  int BoxHeight() const { return FBoxHeight; }
  int TextIndent() const { return FTextIndent; }

 protected:
  int CaptionIndent() const override;

 private:
  // Paint (draw set) and Measure: the font, the box (drawn only), the caption.
  // With draw set and ink clear, all that but the box's and the text's pixels.
  void LayOut(kyplat::TBitmap& bitmap, int x, int& y, bool draw, bool ink = true);
  void PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;

  bool FChecked = false;
  bool FEnabled = true;
  bool FFlat = true;
  int FBoxHeight = 0;
  int FTextIndent = 0;
};

// The DrawFrameControl flags of a check-box picture: DFCS_BUTTONCHECK, plus
// DFCS_CHECKED when checked, DFCS_CHECKED | DFCS_BUTTON3STATE when greyed, and
// DFCS_INACTIVE when not enabled.
KYBAR_EXPORT unsigned CheckImageFlags(TCheckBoxState state, bool enabled);

}  // namespace kybar
