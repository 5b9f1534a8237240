// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyMenuItem: the clickable item. An optional icon (its own glyph, or an icon
// of the bar's ItemIcons) and a word-wrapped caption, underlined in the hot
// text colour while it is the bar's hot object; a hint and a number that the
// bar reports on a click.
//
// Geometry of an item painted at (x, y0) in a group of width W, with the
// icon's width and height iw, ih (0 and 0 without an icon, indent 12):
//   icon             top-left at (x + 12, y0)
//   indent           iw + 18
//   text             left x + indent; first line moved down by
//                    (ih - text height) div 2 when the icon is taller;
//                    wrap limit W + x - indent - 24; each line advances
//                    text height + 1
//   ItemRect()       (x + 12, y0) to (x + indent + widest line, bottom)
//   bottom           below the last line, at least y0 + ih
//   gap below        4
// Measure advances y exactly as Paint does, hot or not. Paint leaves the
// canvas's brush clear.

#include <memory>
#include <string>

#include "item.h"
#include "text_fit.h"
#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/canvas.h"
#include "../platform/graphics/geometry.h"
#include "kybar_export.h"

namespace kybar {

class KYBAR_EXPORT TKyMenuItem : public TKyCustomItem {
 public:
  // Caption and hint "MenuItem", no glyph, no icon, number -1, an empty item
  // rectangle; then repaints the bar unless it is in an update (the item is
  // not in its group's list yet, so that picture does not show it).
  explicit TKyMenuItem(TKyGroup* group);
  // The given caption, hint, number and icon index, no glyph, an empty item
  // rectangle; then the same repaint as above.
  TKyMenuItem(TKyGroup* group, std::string caption, std::string hint, int id, int imageIndex);
  // The value constructor as the group's AddItem calls it.
  static std::unique_ptr<TKyMenuItem> CreateItem(TKyGroup* group, std::string caption,
                                                 std::string hint, int id, int imageIndex);
  // The base destructor leaves the bar without a hot object if this item
  // was it; the glyph goes with the item.
  ~TKyMenuItem() override;

  void Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;
  void Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;

  const std::string& Caption() const { return FCaption; }
  const std::string& Hint() const { return FHint; }
  const kyplat::TBitmap* Glyph() const { return FGlyph.get(); }
  // Drawn at its natural size instead of an image-list icon; nullptr removes
  // it. Nothing is repainted: it shows with the next layout pass and render.
  void SetGlyph(std::unique_ptr<kyplat::TBitmap> glyph) {
    const TKyChange change(Bar(), TKyWhat::Layout, TKyShow::AfterLayout, this);
    FGlyph = std::move(glyph);
  }
  int ImageIndex() const { return FImageIndex; }
  int Id() const { return FId; }
  // What the last Paint covered with icon and text; (-1, -1, -1, -1) before.
  const kyplat::TRect& ItemRect() const { return FItemRect; }
  // The bar's hot object is this item.
  bool IsHot() const;

  // The pointer and keyboard protocol (bar_object.h; item_protocol.cpp).
  kyplat::TRect HitRect() const override { return FItemRect; }
  // The performance protocol (item.h; item_protocol.cpp).
  bool DrawsInOwnRows() const override;
  bool MemoKey(TKyItemKey& key) const override;
  TKyItemRecord PaintRecord() const override { return {FItemRect, 0, 0}; }
  void ApplyPaintRecord(const TKyItemRecord& record, int dy) override;
  bool HasPaintGeometry() const override { return IsExactly<TKyMenuItem>(); }
  const std::string* AccessibleNameInPlace() const override;
  TKyGroup* LookGroup() const override { return Group(); }
  std::string HintText() const override { return FHint; }
  std::optional<kyplat::TCursor> HotCursor() const override;
  bool CanFocus() const override { return true; }
  kyplat::TRect FocusRect() const override;
  TKyActivation Activate() override;
  TKyRole AccessibleRole() const override { return TKyRole::Link; }
  std::string AccessibleName() const override { return FCaption; }
  std::string AccessibleDescription() const override { return FHint; }
  TKyAccessibleState AccessibleState() const override;

 protected:
  // The repaint rule of both constructors: the bar repaints unless it is in
  // an update.
  void RepaintBar() const;
  // The width the caption wraps to: groupWidth + x - indent - 24, held at
  // the ends of the int range (the check box shares it).
  static int WrapLimit(int groupWidth, int x, int indent, int margin = 24);
  // The caption's left edge from the group's left edge, as Paint puts it.
  virtual int CaptionIndent() const;
  // Lays the caption out beside an icon or box of the given indent and row
  // height, from the running y: the first line moved down by
  // (rowHeight - text height) div 2 when the text is lower, the lines
  // wrapped at WrapLimit and each advancing text height + 1, the item at
  // least rowHeight tall, then the gap of 4. With draw set it draws the lines
  // transparently at x + indent (the brush left clear) and records
  // ItemRect(); otherwise it only advances y. With draw set and ink clear it
  // does all that but put pixels: the brush, the pen position and ItemRect()
  // are left as drawing leaves them. The caller sets the font.
  void LayOutCaption(kyplat::TCanvas& canvas, int x, int& y, int indent, int rowHeight, bool draw,
                     bool ink = true);

  std::string FCaption = "MenuItem";
  std::string FHint = "MenuItem";
  std::unique_ptr<kyplat::TBitmap> FGlyph;
  int FImageIndex = -1;
  int FId = -1;
  kyplat::TRect FItemRect{-1, -1, -1, -1};
  // The glyph's size into a memo key.
  void GlyphKey(TKyItemKey& key) const;

 private:
  // Where the caption's wraps were found last.
  TWrapMemo FWrapMemo;
  struct TIconBox {
    int Indent;
    int Height;
  };
  // The icon's indent and height; draws it when painting.
  TIconBox IconBox(kyplat::TBitmap* target, int x, int y) const;
  // Paint (draw set) and Measure after the font is set: the icon, then the
  // caption.
  void LayOut(kyplat::TBitmap& bitmap, int x, int& y, bool draw, bool ink = true);
  void PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& width) override;
  // The font of Paint.
  void SetPaintFont(kyplat::TCanvas& canvas) const;
};

}  // namespace kybar
