// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyCustomItem: the abstract item of a group's body. It belongs to one group,
// can be hidden, and paints and measures itself with the item protocol:
//
//   Paint(bitmap, x, y, width) / Measure(bitmap, x, y, width)
//     x      the group's left edge, read only
//     y      the running position: the item's top on entry, the top of what
//            follows (the item's gap included) on return
//     width  the group's drawing width, read only
//
// Measure advances y exactly as Paint does for the same canvas font, so a
// group's body holds what it paints. Hidden items (Visible() false) are
// skipped by the group and take no room.
//
// Canvas state: the items of a group paint in list order on one canvas and
// share its pen, brush and font; each sets only what it needs and leaves the
// canvas so. The group starts them with the brush solid in the bar's
// BodyColor and the pen solid in its BorderColor. Left behind: menu item and
// check box a clear brush; progress bar a solid brush in its BarColor; this
// placeholder a clear brush and a dotted pen; picture and text line nothing.

#include <cstddef>
#include <string>
#include <typeinfo>

#include "bar_object.h"
#include "change.h"
#include "types.h"
#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/geometry.h"
#include "kybar_export.h"

namespace kybar {

// What an item's measure and paint follow of its own state (TKyCustomItem::
// MemoKey): a state that changes its size or where it draws (a check box's
// bold caption when checked) and a picture that sets its size. Compared
// whole; a kind fills what it has.
struct KYBAR_EXPORT TKyItemKey {
  int State = 0;
  int PictureWidth = -1;  // -1: no picture
  int PictureHeight = -1;
  friend bool operator==(const TKyItemKey&, const TKyItemKey&) = default;
};

// What an item's paint records besides its painted row (TKyCustomItem::
// PaintRecord): a rectangle (a menu item's ItemRect) and two numbers of the
// kind's own (a check box's text indent and box height).
struct KYBAR_EXPORT TKyItemRecord {
  kyplat::TRect Rect{};
  int A = 0;
  int B = 0;
  friend bool operator==(const TKyItemRecord&, const TKyItemRecord&) = default;
};

class KYBAR_EXPORT TKyCustomItem : public TKyBarObject {
 public:
  // Belongs to the group, visible. Does not repaint.
  explicit TKyCustomItem(TKyGroup* group);
  // Leaves the bar without a hot object if this item was it.
  ~TKyCustomItem() override;

  // A placeholder: a dotted clBtnText rectangle (x + 12, y + 2) to
  // (x + width - 12, y + 18), clear brush; y advances by 20. The pen stays
  // dotted and the brush clear.
  virtual void Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width);
  // y advances by 20.
  virtual void Measure(kyplat::TBitmap& bitmap, int& x, int& y, int& width);

  // Shown: the program's SetVisible, and not hidden by a filter
  // (pane_filter.h).
  bool Visible() const { return FVisible && !FFilteredOut; }
  // The program's SetVisible alone, whatever a filter hides.
  bool VisibleSet() const { return FVisible; }
  // The owner hides or shows an item directly and then ends an update so that
  // the layout is recomputed; nothing is repainted here.
  void SetVisible(bool value);
  TKyGroup* Group() const { return FGroup; }
  // The row the group's last paint gave the item: the group's width, from
  // the item's top to where the next item starts; empty before.
  const kyplat::TRect& PaintedRect() const { return FPaintedRect; }

  // The part of the caption a filter matched, as a byte range (empty: none).
  std::size_t MatchBegin() const { return FMatchBegin; }
  std::size_t MatchEnd() const { return FMatchEnd; }

  // The bar's scale factor changed: drop what was made for the old one.
  virtual void ScaleChanged() {}

  // ---- What the bar's repaint policy and memos ask of a kind ----
  // (docs/architecture.md.) A kind that does not answer is still drawn
  // right, only with more work: the defaults are the safe answers. A
  // library kind answers for its exact type only (IsExactly): a kind derived
  // from it answers for itself, or gets the defaults.
  //
  // Every pixel Paint draws lies in the item's own rows (the group's width,
  // from the item's top to where y ends), whatever its state and whatever
  // the hot object: a change of its look, or a hover on it, paints only those
  // rows.
  virtual bool DrawsInOwnRows() const { return false; }
  // The item's memo key: what its Measure and Paint follow besides the
  // group's and the bar's inputs (the group's width and place, the scale,
  // the icon lists, colours, text engine and encoding, the entry canvas) and
  // its visibility. False (the default): the kind's measure and paint are
  // not known to follow only these, and its group is measured and painted
  // in full every time.
  virtual bool MemoKey(TKyItemKey& /*key*/) const { return IsExactly<TKyCustomItem>(); }
  // What Paint records besides PaintedRect, and the same put back moved by
  // dy rows (a remembered paint replayed elsewhere). Only asked of a kind
  // that gives a memo key.
  virtual TKyItemRecord PaintRecord() const { return {}; }
  virtual void ApplyPaintRecord(const TKyItemRecord& /*record*/, int /*dy*/) {}
  // PaintGeometry is this kind's Paint without its pixels (below): the
  // group calls it instead of Paint when none of the item's rows is drawn.
  virtual bool HasPaintGeometry() const { return IsExactly<TKyCustomItem>(); }
  // What Paint does apart from drawing: y advanced, the canvas's pen, brush,
  // font and pen position left, and what the item records, all as Paint
  // does them. Every pixel such a kind's Paint draws lies in the rows from
  // the item's top to where y ends. (The placeholder's here.)
  virtual void PaintGeometry(kyplat::TBitmap& bitmap, int& x, int& y, int& width);
  // The name assistive technology reads, where the kind keeps it (no copy
  // for a sync to compare); nullptr: AccessibleName answers.
  virtual const std::string* AccessibleNameInPlace() const { return nullptr; }

  // The group's layout records the row it gave the item (PaintedRect).
  void RecordPaintedRect(const kyplat::TRect& rect) { FPaintedRect = rect; }

 protected:
  // The object is of exactly the kind K, not of a kind derived from it: how
  // a library kind answers for itself only.
  template <class K>
  bool IsExactly() const {
    return typeid(*this) == typeid(K);
  }
  // An empty name that lives as long as the program (AccessibleNameInPlace
  // of a kind without a name).
  static const std::string* NoName();

 public:
  // Assistive technology: hidden, or in a group that is closed, the item is
  // invisible (item_protocol.cpp).
  TKyAccessibleState AccessibleState() const override;

  // Makes an object the bar's hot object without repainting, as hover
  // tracking does, so that tests can paint the hot look without a pointer.
  static void SetHotForTests(TKyBar& bar, kyplat::TObject* object);

 protected:
  TKyBar* Bar() const;
  // A documented length at the bar's scale (n itself without a bar).
  int Scaled(int n) const;

 private:
  friend class TKyBar;

  // The bar's filter (pane_filter.cpp): hidden by it, and the caption's match.
  bool FilteredOut() const { return FFilteredOut; }
  void SetFilteredOut(bool out) { FFilteredOut = out; }
  void SetMatch(std::size_t begin, std::size_t end) {
    FMatchBegin = begin;
    FMatchEnd = end;
  }

  bool FVisible = true;
  bool FFilteredOut = false;
  std::size_t FMatchBegin = 0;
  std::size_t FMatchEnd = 0;
  TKyGroup* FGroup;
  kyplat::TRect FPaintedRect{};
};

}  // namespace kybar
