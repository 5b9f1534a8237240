// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyLine: a line of text in its own colour and font style at x + 12, either
// word-wrapped (TakeLine, limit: the group's width - 24) or cut to one line
// with an ellipsis (FitText, same limit). Every line advances the text height
// + 1. A word-wrapped text adds 7 after its last line; a single line adds 7
// only when its group's list holds a next item that is not a text line
// (visible or not). Paint and Measure advance equally.
//
// The line sets only the font's style and colour: its text is drawn on an
// opaque background in the brush colour while the canvas's brush is solid
// (after a progress bar, or as the group's first item) and transparently
// while it is clear (after a menu item or a check box).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "item.h"
#include "text_fit.h"
#include "../platform/graphics/color.h"
#include "../platform/graphics/font_style.h"
#include "kybar_export.h"

namespace kybar {

class KYBAR_EXPORT TKyLine : public TKyCustomItem {
 public:
  // "a line" in clBtnText, no style, single line; no repaint.
  explicit TKyLine(TKyGroup* group);
  // The given text, colour, style and wrapping; no repaint.
  TKyLine(TKyGroup* group, std::string text, kyplat::TColor color, kyplat::TFontStyles fontStyle,
          bool wordWrap);
  // The value constructor as the group's AddLine calls it.
  static std::unique_ptr<TKyLine> CreateLine(TKyGroup* group, std::string text,
                                             kyplat::TColor color, kyplat::TFontStyles fontStyle,
                                             bool wordWrap);

  void Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;
  void Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;

  // The performance protocol (item.h): its layout follows its text and
  // style, which a line keeps from its making.
  bool MemoKey(TKyItemKey& /*key*/) const override { return IsExactly<TKyLine>(); }
  bool HasPaintGeometry() const override { return IsExactly<TKyLine>(); }
  const std::string* AccessibleNameInPlace() const override {
    return IsExactly<TKyLine>() ? &FText : nullptr;
  }

  const std::string& Text() const { return FText; }
  kyplat::TColor Color() const { return FColor; }
  kyplat::TFontStyles FontStyle() const { return FFontStyle; }
  bool WordWrap() const { return FWordWrap; }

  // Static text to assistive technology, named by its text.
  TKyRole AccessibleRole() const override { return TKyRole::StaticText; }
  std::string AccessibleName() const override { return FText; }

 private:
  // Draws (draw set) or only counts the lines; returns how far y advances.
  // With draw set and ink clear, the pen is left where drawing leaves it but
  // nothing is drawn.
  int Lines(kyplat::TCanvas& canvas, int x, int y, bool draw, bool ink = true) const;
  void PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;
  // Draws, or does all that but put pixels, the line through canvas; width
  // is the line's TextWidth.
  void Show(kyplat::TCanvas& canvas, int left, int y, std::string_view line, int width,
            bool ink) const;
  // The group's list holds an item after this one that is not a text line.
  bool FollowedByOtherKind() const;

  std::string FText = "a line";
  kyplat::TColor FColor = kyplat::clBtnText;
  kyplat::TFontStyles FFontStyle;
  bool FWordWrap = false;
  // Where the text's wraps were found last.
  mutable TWrapMemo FWrapMemo;
  // Where FollowedByOtherKind found this line in its group's list last.
  mutable std::size_t FIndexHint = 0;
};

}  // namespace kybar
