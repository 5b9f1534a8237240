// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's pointer handling: hit testing, hover tracking with the hot object,
// the hint and the cursor, clicks, and the mouse-leave notification.
//
// Every test reads the rectangles that the last paint recorded, in the paint
// box's coordinates (which are the buffer's); nothing here measures or lays
// out. The hot object FHot is a group (pointer over its header band), a menu
// item (pointer over its item rectangle; check boxes included) or nullptr.
// What an object does is its own answer to the questions of bar_object.h:
// HitRect, LookGroup, HintText, HotCursor and Activate.
//
// Cursor rule, applied to the paint box after a change of hot object and
// after every release (HotCursor):
//   FHot                          cursor
//   nullptr                       crDefault
//   enabled check box             crHand
//   disabled check box            unchanged
//   any other menu item           crHand
//   group                         crHand
//
// A move paints at most two groups into the buffer and shows it once; only a
// release renders the whole bar.

#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>

#include "kybar/bar.h"
#include "kybar/bar_object.h"
#include "kybar/check_box.h"
#include "kybar/group.h"
#include "kybar/item.h"
#include "kybar/metrics_p.h"
#include "kybar/progress_item.h"
#include "kybar/scale.h"
#include "platform/controls/component.h"
#include "platform/controls/control.h"
#include "platform/controls/cursor.h"

namespace kybar {

namespace {

TKyBarObject* AsBarObject(kyplat::TObject* object) { return dynamic_cast<TKyBarObject*>(object); }

// The group whose look depends on the object, or nullptr.
TKyGroup* GroupOf(kyplat::TObject* object) {
  TKyBarObject* o = AsBarObject(object);
  return o != nullptr ? o->LookGroup() : nullptr;
}

void ApplyCursorRule(kyplat::TObject* hot, kyplat::TControl* target) {
  if (target == nullptr) return;
  if (hot == nullptr) {
    target->SetCursor(kyplat::crDefault);
  } else if (TKyBarObject* o = AsBarObject(hot)) {
    if (const auto cursor = o->HotCursor()) target->SetCursor(*cursor);
  }
}

}  // namespace

kyplat::TObject* TKyBar::ObjectAt(int X, int Y) const {
  if (FGroups == nullptr) return nullptr;
  const kyplat::TPoint p{X, Y};
  for (int i = 0; i < FGroups->Count(); ++i) {
    TKyGroup* group = FGroups->Items(i);
    if (group->HeaderRect().Contains(p)) return group;
    if (!group->BodyRect().Contains(p)) continue;
    // Pictures, text lines and progress bars are never hit (empty HitRect).
    for (const auto& item : group->Items()) {
      if (item->Visible() && item->HitRect().Contains(p)) return item.get();
    }
  }
  return nullptr;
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
}

void TKyBar::RepaintGroupRows(TKyGroup* group, int top, int bottom) {
  int x = group->HeaderRect().Left;
  int y = group->HeaderRect().Top - Scaled(kBandTop);
  kyplat::TBitmap& buffer = *FPaintBox->DrawingBuffer();
  group->PaintRows(buffer, x, y, top, bottom);
  const kyplat::TRect& band = group->HeaderRect();
  FPaintBox->BufferChanged(kyplat::Intersect(
      kyplat::Rect(std::min(band.Left, band.Right), top, std::max(band.Left, band.Right), bottom),
      kyplat::Rect(0, 0, buffer.Width(), buffer.Height())));
}

bool TKyBar::PictureHoldsLayout() const {
  return FPaintBox != nullptr && FGroups != nullptr && !FLayoutDirty && !FPictureStale &&
         (FocusDrawn() ? FFocus : nullptr) == FRenderedFocus && !FPaintBox->Dirty();
}

namespace {

// Items whose look only their own rows show, whatever their state.
bool OwnRowsItem(const kyplat::TObject* object) {
  const std::type_info& kind = typeid(*object);
  return kind == typeid(TKyMenuItem) || kind == typeid(TKyCheckBox) || kind == typeid(TKyProgressBar);
}

}  // namespace

bool TKyBar::HotRows(kyplat::TObject* object, TKyGroup*& group, int& top, int& bottom) const {
  group = GroupOf(object);
  if (group == nullptr || FGroups->IndexOf(group) < 0 || group->State() == gsExpanding ||
      group->State() == gsCollapsing)
    return false;
  if (object == group) {
    top = group->HeaderRect().Top - Scaled(kBandTop);
    bottom = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{top} + Scaled(kHeaderHeight), INT32_MAX));
    return true;
  }
  const auto* item = dynamic_cast<const TKyCustomItem*>(object);
  return item != nullptr && item->Group() == group && ItemRows(*item, top, bottom);
}

bool TKyBar::ItemRows(const TKyCustomItem& item, int& top, int& bottom) const {
  const TKyGroup* group = item.Group();
  if (group == nullptr || group->State() != gsExpanded || !item.Visible() || !OwnRowsItem(&item))
    return false;
  top = item.PaintedRect().Top;
  bottom = item.PaintedRect().Bottom;
  return true;
}

void TKyBar::RepaintHotChange(kyplat::TObject* old) {
  TKyGroup* oldGroup = nullptr;
  TKyGroup* newGroup = nullptr;
  int oldTop = 0, oldBottom = 0, newTop = 0, newBottom = 0;
  const bool rows = FPaintBox != nullptr && PictureHoldsLayout() &&
                    (old == nullptr || HotRows(old, oldGroup, oldTop, oldBottom)) &&
                    (FHot == nullptr || HotRows(FHot, newGroup, newTop, newBottom));
  if (!rows) {
    // Old group first, then the new one; one group may be painted twice,
    // and the second paint shows the final state.
    if (TKyGroup* g = GroupOf(old)) RepaintGroup(g);
    if (TKyGroup* g = GroupOf(FHot)) RepaintGroup(g);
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

void TKyBar::BoxMouseMove(kyplat::TObject* Sender, kyplat::TShiftState Shift, int X, int Y) {
  // Hover tracking pauses while a modifier key or a mouse button is held.
  if (!Shift.Empty()) return;
  // The paint box's pixels to the buffer's (the rectangles' own).
  X = DevicePosition(X, FScaleUnits);
  Y = DevicePosition(Y, FScaleUnits);
  const kyplat::TPoint p{X, Y};
  if (TKyBarObject* hot = AsBarObject(FHot); hot != nullptr && hot->HitRect().Contains(p)) return;
  kyplat::TObject* hit = ObjectAt(X, Y);
  if (hit == FHot) return;

  kyplat::TObject* old = FHot;
  FHot = hit;

  // An empty hint switches the hint off; the bar's Hint keeps its text.
  TKyBarObject* hotObject = AsBarObject(FHot);
  if (std::string hint = hotObject != nullptr ? hotObject->HintText() : std::string();
      !hint.empty()) {
    SetShowHint(true);
    SetHint(std::move(hint));
  } else {
    SetShowHint(false);
  }

  RepaintHotChange(old);

  auto* target = dynamic_cast<kyplat::TControl*>(Sender);
  ApplyCursorRule(FHot, target != nullptr ? target : FPaintBox);
  if (FPaintBox != nullptr) FPaintBox->Paint();
}

void TKyBar::BoxMouseUp(kyplat::TObject* Sender, kyplat::TMouseButton Button,
                        kyplat::TShiftState /*Shift*/, int X, int Y) {
  // Any button counts (but see HeaderMenu); the shift state is not consulted.
  kyplat::TObject* hit = ObjectAt(DevicePosition(X, FScaleUnits), DevicePosition(Y, FScaleUnits));
  auto* target = dynamic_cast<kyplat::TControl*>(Sender);
  if (target == nullptr) target = FPaintBox;
  // The click handler may free the bar (or its window, and the bar with it),
  // run a modal loop or change the content.
  const kyplat::TLifeGuard barAlive(this);
  const kyplat::TLifeGuard targetAlive(target);

  // With the header menu on, a right click on a header opens the menu (the
  // context menu request after this release) instead of toggling.
  const bool menuClick =
      FHeaderMenu && Button == kyplat::mbRight && dynamic_cast<TKyGroup*>(hit) != nullptr;
  if (hit != nullptr && hit == FHot && !menuClick) {
    TKyBarObject* object = AsBarObject(hit);
    // The keyboard goes on from what the pointer clicked.
    if (object != nullptr && object->CanFocus()) FFocus = object;
    const TKyActivation done = object != nullptr ? object->Activate() : TKyActivation{};
    if (done.Report && barAlive && FOnMenuItemClick) {
      // A copy: the handler may replace the event or free the bar.
      const TMenuItemClickEvent handler = FOnMenuItemClick;
      handler(this, done.Id);
    }
    if (!barAlive) return;
  }

  // Whatever the handler did, only the hot object as it is now counts.
  ApplyCursorRule(FHot, targetAlive ? target : nullptr);
  Repaint();
}

void TKyBar::HandleMouseLeave() {
  // Handled here and not passed on to the parent.
  if (FHot == nullptr) return;
  kyplat::TObject* old = FHot;
  FHot = nullptr;
  SetShowHint(false);
  RepaintHotChange(old);
  if (FPaintBox != nullptr) {
    FPaintBox->SetCursor(kyplat::crDefault);
    FPaintBox->Paint();
  }
}

void TKyBar::ForgetObject(const kyplat::TObject* object) {
  if (FHot == nullptr || object == nullptr) return;
  bool holds = FHot == object;
  if (!holds) {
    auto* item = dynamic_cast<TKyCustomItem*>(FHot);
    holds = item != nullptr && item->Group() == object;
  }
  if (!holds) return;
  // As a leave, without painting: the object is going, and whoever removes
  // it shows the new picture. The hint text goes too, so nothing of the
  // removed item can show again.
  FHot = nullptr;
  PictureStale();
  SetShowHint(false);
  SetHint(std::string());
  if (FPaintBox != nullptr) FPaintBox->SetCursor(kyplat::crDefault);
}

}  // namespace kybar
