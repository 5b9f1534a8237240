// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The one owner of change (change.h): what a setter's change does, the update
// lock, and the repaint policy, that is which rows a change or a hover paints
// again and when the whole bar renders instead.
//
// The picture holds the layout (PictureHoldsLayout) when it is the render of
// the bar's state apart from the looks of objects that changed since (a hot
// object, an item's state): the layout was not changed since the last layout
// pass, nothing was marked stale since the last render, the focus frame is
// where that render drew it and the paint box has no render owing. Then
// painting again the rows of what changed gives the picture a full render
// would; otherwise the groups concerned are painted whole, or the bar
// repaints.

#include "kybar/change.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <exception>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/item.h"
#include "kybar/metrics_p.h"
#include "kybar/scale.h"

namespace kybar {

namespace {

TKyGroup* GroupOfObject(TKyBarObject* object) {
  if (object == nullptr) return nullptr;
  if (auto* item = dynamic_cast<TKyCustomItem*>(object)) return item->Group();
  if (auto* action = dynamic_cast<TKyHeaderAction*>(object)) return action->Group();
  return dynamic_cast<TKyGroup*>(object);
}

}  // namespace

// ---------------------------------------------------------------------------
// TKyChange
// ---------------------------------------------------------------------------

TKyChange::TKyChange(TKyBar* bar, TGroupList)
    : FBar(bar),
      FWhat(TKyWhat::Items),
      FShow(TKyShow::Now),
      FObject(nullptr),
      FGroupList(true),
      FExceptions(std::uncaught_exceptions()) {
  // As an Items change shown Now opens, with no stamp moved: the groups
  // that stay and their items are as they were.
  if (FBar != nullptr) ++FBar->FPending.Depth;
}

TKyChange::TKyChange(TKyBar* bar, TKyWhat what, TKyShow show, TKyBarObject* object)
    : FBar(bar), FWhat(what), FShow(show), FObject(object), FExceptions(std::uncaught_exceptions()) {
  if (FBar == nullptr) return;
  // 1. Rows the last render left pending are drawn with the state it drew,
  // before anything they show changes. A look shown at once needs none: its
  // rows are painted again, and rows drawn later show it as a render would.
  FGroup = GroupOfObject(FObject);
  FBar->StampChange(FGroup, false);
  if (FShow != TKyShow::Now || FWhat == TKyWhat::Resource) FBar->PictureChanging();
  ++FBar->FPending.Depth;
}

TKyChange::~TKyChange() noexcept(false) {
  if (FBar == nullptr) return;
  FBar->CloseChange(FWhat, FShow, FObject, FGroup, FGroupList,
                    std::uncaught_exceptions() > FExceptions);
}

void TKyBar::StampChange(TKyGroup* group, bool groupList) {
  if (group != nullptr) {
    group->StampChange();
  } else if (!groupList) {
    ++FChangeStamp;
  }
}

void TKyBar::CloseChange(TKyWhat what, TKyShow show, TKyBarObject* object, TKyGroup* group,
                         bool groupList, bool unwinding) {
  TKyPendingChanges& p = FPending;
  assert(p.Depth > 0 && "a change closed that was never opened");
  // The fields were written: no memo they concern holds its items unseen.
  StampChange(group, groupList);
  // 3. What this change's own object needs, at once.
  const bool layout = what == TKyWhat::Layout || what == TKyWhat::Items;
  if (layout) {
    if (group != nullptr) group->ForgetGeometry();
    p.Current = false;
    if (show != TKyShow::AfterLayout) p.Layout = true;
  }
  if (what == TKyWhat::Items) {
    ++FListChanges;
    // Content that comes while a filter is on is filtered as it comes.
    if (!FFilter.empty() && !FFiltering) FRefilter = true;
  }
  // Assistive technology looks at what the change touched: the group's
  // nodes; a change of the bar's own lists or layout, at everything.
  if (FAccessible != nullptr && what != TKyWhat::Resource) {
    if (group != nullptr || (object == nullptr && what != TKyWhat::Look)) AccessibleTouched(group);
  }
  if (show != TKyShow::Now || what == TKyWhat::Resource) p.Stale = true;
  if (show == TKyShow::Now) {
    auto* item = what == TKyWhat::Look ? dynamic_cast<TKyCustomItem*>(object) : nullptr;
    if (item == nullptr) {
      p.Repaint = true;
    } else if (std::find(p.Looks.begin(), p.Looks.end(), item) == p.Looks.end()) {
      p.Looks.push_back(item);
    }
  }
  if (p.Depth == 1 && FRefilter && !unwinding) {
    FRefilter = false;
    if (!FFilter.empty()) {
      ApplyFilter(FFilter, true);
      if (show == TKyShow::Now) p.Repaint = true;
    }
  }
  if (--p.Depth > 0) return;
  assert(p.Depth == 0);

  // 4. The outermost change: marks, then the one repaint.
  const bool markLayout = p.Layout;
  const bool current = p.Current;
  const bool stale = p.Stale;
  const bool repaint = p.Repaint || p.Looks.size() > 1;
  TKyCustomItem* look = p.Looks.size() == 1 ? p.Looks.front() : nullptr;
  p.Layout = p.Stale = p.Repaint = false;
  p.Current = true;
  p.Looks.clear();
  if (markLayout) FLayoutDirty = true;
  if (!current) FLayoutCurrent = false;
  if (stale) PictureStale();
  if (!repaint && look == nullptr) return;
  if (unwinding) {
    // Whatever was written shows with the next render.
    PictureStale();
    return;
  }
  // During an update nothing shows: EndUpdate lays out, a render shows it.
  if (FUpdating) return;
  if (repaint) {
    Repaint();
  } else {
    ShowItemChange(look);
  }
}

void TKyBar::ForgetPendingLook(const kyplat::TObject* object) {
  auto& looks = FPending.Looks;
  looks.erase(std::remove(looks.begin(), looks.end(), object), looks.end());
}

// ---------------------------------------------------------------------------
// Update lock
// ---------------------------------------------------------------------------

void TKyBar::BeginUpdate() {
  // What changes during the update shows only after it.
  PictureChanging();
  FUpdating = true;
}

void TKyBar::EndUpdate() {
  FUpdating = false;
  // What changed during the update shows only with the next render.
  PictureStale();
  UpdateLayout();
}

// ---------------------------------------------------------------------------
// The repaint policy
// ---------------------------------------------------------------------------

bool TKyBar::PictureHoldsLayout() const {
  // The layout is current when no change touched it since the last layout
  // pass; the documented LayoutDirty flag (cleared by Repaint only) does not
  // say so: after EndUpdate it stays set while the layout is current.
  return FPaintBox != nullptr && FGroups != nullptr && FLayoutCurrent && !FPictureStale &&
         (FocusDrawn() ? FFocus : nullptr) == FRenderedFocus && !FPaintBox->Dirty();
}

void TKyBar::RepaintGroup(TKyGroup* group) {
  if (group == nullptr || FPaintBox == nullptr) return;
  // Paint advances its position; these are scratch copies.
  int x = group->HeaderRect().Left;
  // The header band lies kBandTop rows below the top of the header slot that
  // the group is painted from (the rows a 32-pixel icon rises above it).
  const int top = group->HeaderRect().Top - Scaled(kBandTop);
  int y = top;
  kyplat::TBitmap& buffer = *FPaintBox->DrawingBuffer();
  // Rows of the group that the last pass left pending stay so: they are
  // drawn, with the state this paint shows, when they are needed.
  group->Paint(buffer, x, y);
  // The group draws inside its header slot and its visible body only: that
  // is all the next Paint has to show.
  const std::int64_t bodyEnd = std::int64_t{group->BodyRect().Top} + group->VisibleHeight();
  const std::int64_t bottom = std::max<std::int64_t>(
      {std::int64_t{top} + Scaled(kHeaderHeight), bodyEnd, group->BodyRect().Bottom});
  // Its columns too: the part of the paint box under the scroll bar is not
  // touched.
  const kyplat::TRect& band = group->HeaderRect();
  FPaintBox->BufferChanged(kyplat::Intersect(
      kyplat::Rect(std::min(band.Left, band.Right), std::max(top, 0),
                   std::max(band.Left, band.Right),
                   static_cast<int>(std::clamp<std::int64_t>(bottom, 0, buffer.Height()))),
      kyplat::Rect(0, 0, buffer.Width(), buffer.Height())));
  ++FShows;
}

void TKyBar::RepaintGroupRows(TKyGroup* group, int top, int bottom) {
  // Rows are painted again alone only over a picture that is the render of
  // the layout (else the rest of the group would not match them).
  assert(PictureHoldsLayout() && top <= bottom && "rows repainted over a stale picture");
  int x = group->HeaderRect().Left;
  int y = group->HeaderRect().Top - Scaled(kBandTop);
  kyplat::TBitmap& buffer = *FPaintBox->DrawingBuffer();
  group->PaintRows(buffer, x, y, top, bottom);
  const kyplat::TRect& band = group->HeaderRect();
  FPaintBox->BufferChanged(kyplat::Intersect(
      kyplat::Rect(std::min(band.Left, band.Right), top, std::max(band.Left, band.Right), bottom),
      kyplat::Rect(0, 0, buffer.Width(), buffer.Height())));
  ++FShows;
}

bool TKyBar::HotRows(kyplat::TObject* object, TKyGroup*& group, int& top, int& bottom) const {
  return HotRows(object, dynamic_cast<TKyBarObject*>(object), group, top, bottom);
}

bool TKyBar::HotRows(kyplat::TObject* object, TKyBarObject* o, TKyGroup*& group, int& top,
                     int& bottom) const {
  group = o != nullptr ? o->LookGroup() : nullptr;
  if (group == nullptr || FGroups->IndexOf(group) < 0 || group->State() == gsExpanding ||
      group->State() == gsCollapsing)
    return false;
  const auto* item = object != group ? dynamic_cast<const TKyCustomItem*>(o) : nullptr;
  if (item != nullptr) return item->Group() == group && ItemRows(*item, top, bottom);
  // A header, or one of its action buttons: the header slot.
  if (object == group || dynamic_cast<const TKyHeaderAction*>(o) != nullptr) {
    top = group->HeaderRect().Top - Scaled(kBandTop);
    bottom = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{top} + Scaled(kHeaderHeight), INT32_MAX));
    return true;
  }
  return false;
}

bool TKyBar::ItemRows(const TKyCustomItem& item, int& top, int& bottom) const {
  const TKyGroup* group = item.Group();
  if (group == nullptr || group->State() != gsExpanded || !item.Visible() ||
      !item.DrawsInOwnRows())
    return false;
  top = item.PaintedRect().Top;
  bottom = item.PaintedRect().Bottom;
  return true;
}

void TKyBar::RepaintHotChange(kyplat::TObject* old) {
  RepaintHotChange(old, dynamic_cast<TKyBarObject*>(old), dynamic_cast<TKyBarObject*>(FHot));
}

void TKyBar::RepaintHotChange(kyplat::TObject* old, TKyBarObject* oldObject,
                              TKyBarObject* hotObject) {
  TKyGroup* oldGroup = nullptr;
  TKyGroup* newGroup = nullptr;
  int oldTop = 0, oldBottom = 0, newTop = 0, newBottom = 0;
  const bool rows = FPaintBox != nullptr && PictureHoldsLayout() &&
                    (old == nullptr || HotRows(old, oldObject, oldGroup, oldTop, oldBottom)) &&
                    (FHot == nullptr || HotRows(FHot, hotObject, newGroup, newTop, newBottom));
  if (!rows) {
    // Old group first, then the new one; one group may be painted twice,
    // and the second paint shows the final state.
    if (TKyGroup* g = oldObject != nullptr ? oldObject->LookGroup() : nullptr) RepaintGroup(g);
    if (TKyGroup* g = hotObject != nullptr ? hotObject->LookGroup() : nullptr) RepaintGroup(g);
    return;
  }
  if (oldGroup != nullptr) RepaintGroupRows(oldGroup, oldTop, oldBottom);
  if (newGroup != nullptr) RepaintGroupRows(newGroup, newTop, newBottom);
}

void TKyBar::ShowItemChange(TKyCustomItem* item) {
  if (FUpdating) return;
  TKyGroup* group = item != nullptr ? item->Group() : nullptr;
  const bool inPlace = group != nullptr && PictureHoldsLayout() && FGroups->IndexOf(group) >= 0 &&
                       group->PaintedBodyHeight() >= 0 &&
                       (group->State() == gsCollapsed ||
                        group->MeasureBody(*FPaintBox->DrawingBuffer()) == group->PaintedBodyHeight());
  if (!inPlace) {
    Repaint();
    return;
  }
  int top = 0, bottom = 0;
  bool rows = ItemRows(*item, top, bottom);
  if (rows) {
    // The item's rows hold its new look when its height stays as painted.
    int x = group->BodyRect().Left;
    int y = top;
    int width = group->Width();
    item->Measure(*FPaintBox->DrawingBuffer(), x, y, width);
    rows = y == bottom;
  }
  if (rows) {
    RepaintGroupRows(group, top, bottom);
  } else {
    RepaintGroup(group);
  }
  SyncAccessible(item);
  FPaintBox->Paint();
}

void TKyBar::ShowActivation(std::uint64_t showsBefore) {
  // The activation showed its own change in place (a check box's new state)
  // and nothing since made the picture stale: that paint was the one.
  if (FShows != showsBefore && PictureHoldsLayout()) return;
  Repaint();
}

}  // namespace kybar
