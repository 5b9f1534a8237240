// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's pointer handling: hit testing, hover tracking with the hot object,
// the hint and the cursor, clicks, and the mouse-leave notification.
//
// Every test reads the rectangles that the last paint recorded, in the paint
// box's coordinates (which are the buffer's); nothing here measures or lays
// out. The hot object FHot is a group (pointer over its header band), a menu
// item (pointer over its item rectangle; check boxes included) or nullptr;
// an object that cannot be hot (CanBeHot false: a disabled link) counts as
// empty room.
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
//   a header's action button      crHand (it is hit before its header)
//
// A move paints at most two groups into the buffer and shows it once (which
// rows: the repaint policy of change.cpp); a release renders the whole bar
// unless its activation showed its change in place (one paint per click).

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "kybar/bar.h"
#include "kybar/bar_object.h"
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

// object: the hot object as one of the bar's, when it is one.
void ApplyCursorRule(kyplat::TObject* hot, const TKyBarObject* object, kyplat::TControl* target) {
  if (target == nullptr) return;
  if (hot == nullptr) {
    target->SetCursor(kyplat::crDefault);
  } else if (object != nullptr) {
    if (const auto cursor = object->HotCursor()) target->SetCursor(*cursor);
  }
}

void ApplyCursorRule(kyplat::TObject* hot, kyplat::TControl* target) {
  ApplyCursorRule(hot, AsBarObject(hot), target);
}

}  // namespace

TKyGroup* TKyBar::HotLookGroup() const {
  if (FHot != FHotLookOf) {
    const TKyBarObject* object = FHot != nullptr ? dynamic_cast<const TKyBarObject*>(FHot) : nullptr;
    FHotLook = object != nullptr ? object->LookGroup() : nullptr;
    FHotLookOf = FHot;
  }
  return FHotLook;
}

kyplat::TObject* TKyBar::ObjectAt(int X, int Y) const {
  if (FGroups == nullptr) return nullptr;
  // The buffer's column to the layout's (right_to_left.cpp).
  const kyplat::TPoint p{VisualX(X), Y};
  for (int i = 0; i < FGroups->Count(); ++i) {
    TKyGroup* group = FGroups->Items(i);
    if (group->HeaderRect().Contains(p)) {
      // The header's action buttons lie inside its band.
      for (int k = 0; k < group->HeaderActionCount(); ++k) {
        TKyHeaderAction* action = group->HeaderAction(k);
        if (action->HitRect().Contains(p)) return action;
      }
      return group;
    }
    if (!group->BodyRect().Contains(p)) continue;
    // Pictures, text lines and progress bars are never hit (empty HitRect).
    for (const auto& item : group->Items()) {
      if (item->Visible() && item->HitRect().Contains(p)) return item.get();
    }
  }
  return nullptr;
}

void TKyBar::BoxMouseMove(kyplat::TObject* Sender, kyplat::TShiftState Shift, int X, int Y) {
  if (FPaintBox != nullptr) {
    FPointerAt = {X + FPaintBox->Left(), Y + FPaintBox->Top()};
    FPointerIn = true;
  }
  // Hover tracking pauses while a modifier key or a mouse button is held.
  if (!Shift.Empty()) return;
  HoverAt(Sender, X, Y);
}

void TKyBar::BoxMouseDown(kyplat::TObject* Sender, kyplat::TMouseButton /*Button*/,
                          kyplat::TShiftState /*Shift*/, int X, int Y) {
  if (FPaintBox != nullptr) {
    FPointerAt = {X + FPaintBox->Left(), Y + FPaintBox->Top()};
    FPointerIn = true;
  }
  HoverAt(Sender, X, Y);
  FButtonHeld = true;
  // An action button shows itself pressed while the button is held on it.
  if (auto* action = dynamic_cast<TKyHeaderAction*>(FHot); action != nullptr && FPaintBox != nullptr) {
    RepaintHotChange(action);
    FPaintBox->Paint();
  }
}

void TKyBar::PointerStill() {
  if (!FPointerIn || FButtonHeld || FPaintBox == nullptr || FUpdating || FDestroying) return;
  const kyplat::TPoint p{FPointerAt.X - FPaintBox->Left(), FPointerAt.Y - FPaintBox->Top()};
  // A place the paint box no longer covers (the bar shrank) is on nothing.
  if (!kyplat::Rect(0, 0, FPaintBox->Width(), FPaintBox->Height()).Contains(p) ||
      !ClientRect().Contains(FPointerAt)) {
    if (FHot != nullptr) HandleMouseLeave();
    return;
  }
  HoverAt(FPaintBox, p.X, p.Y);
}

bool TKyBar::MouseWheel(kyplat::TShiftState shift, int delta, kyplat::TPoint pos) {
  const kyplat::TLifeGuard alive(this);
  const bool used = TScrollingWinControl::MouseWheel(shift, delta, pos);
  if (alive) PointerStill();
  return used;
}

void TKyBar::HoverAt(kyplat::TObject* Sender, int X, int Y) {
  // The paint box's pixels to the buffer's (the rectangles' own).
  X = DevicePosition(X, FScaleUnits);
  Y = DevicePosition(Y, FScaleUnits);
  // The rectangles are the layout's.
  const kyplat::TPoint p{VisualX(X), Y};
  // Still on the hot object: nothing changes (but a header's action
  // buttons lie inside its band), except that the object may have moved (a
  // scroll) and its hint follows.
  TKyBarObject* oldObject = AsBarObject(FHot);
  if (oldObject != nullptr && oldObject->HitRect().Contains(p)) {
    SetHintArea(ClientCover(oldObject->HitRect()));
    const auto* group = oldObject == HotLookGroup() ? static_cast<const TKyGroup*>(oldObject) : nullptr;
    if (group == nullptr || group->HeaderActionCount() == 0) return;
  }
  kyplat::TObject* hit = ObjectAt(X, Y);
  TKyBarObject* hotObject = AsBarObject(hit);
  if (hotObject != nullptr && !hotObject->CanBeHot()) hit = hotObject = nullptr;
  if (hit == FHot) return;

  kyplat::TObject* old = FHot;
  FHot = hit;
  FHotLookOf = FHot;
  FHotLook = hotObject != nullptr ? hotObject->LookGroup() : nullptr;

  // An empty hint switches the hint off; the bar's Hint keeps its text.
  if (std::string hint = hotObject != nullptr ? hotObject->HintText() : std::string();
      !hint.empty()) {
    SetShowHint(true);
    SetHint(std::move(hint));
    // The hint is placed so that it does not cover the object it is about.
    SetHintArea(ClientCover(hotObject->HitRect()));
  } else {
    SetShowHint(false);
  }

  RepaintHotChange(old, oldObject, hotObject);

  auto* target = Sender == FPaintBox ? FPaintBox : dynamic_cast<kyplat::TControl*>(Sender);
  ApplyCursorRule(FHot, hotObject, target != nullptr ? target : FPaintBox);
  if (FPaintBox != nullptr) FPaintBox->Paint();
}

kyplat::TRect TKyBar::ClientCover(const kyplat::TRect& layout) const {
  if (FPaintBox == nullptr || layout.IsEmpty()) return {};
  // Where it shows (mirrored in a right-to-left bar).
  const kyplat::TRect r = VisualRect(layout);
  const int dx = FPaintBox->Left();
  const int dy = FPaintBox->Top();
  return {LogicalFloor(r.Left, FScaleUnits) + dx, LogicalFloor(r.Top, FScaleUnits) + dy,
          LogicalCeil(r.Right, FScaleUnits) + dx, LogicalCeil(r.Bottom, FScaleUnits) + dy};
}

void TKyBar::BoxMouseUp(kyplat::TObject* Sender, kyplat::TMouseButton Button,
                        kyplat::TShiftState /*Shift*/, int X, int Y) {
  // Any button counts (but see HeaderMenu); the shift state is not consulted.
  FButtonHeld = false;
  if (FPaintBox != nullptr) {
    FPointerAt = {X + FPaintBox->Left(), Y + FPaintBox->Top()};
    FPointerIn = true;
  }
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
  const std::uint64_t shows = FShows;
  if (hit != nullptr && hit == FHot && !menuClick) {
    TKyBarObject* object = AsBarObject(hit);
    // The keyboard goes on from what the pointer clicked.
    if (object != nullptr && object->CanFocus()) FFocus = object;
    FPointerActivation = true;
    const TKyActivation done = object != nullptr ? object->Activate() : TKyActivation{};
    if (barAlive) FPointerActivation = false;
    if (done.Report && barAlive && FOnMenuItemClick) {
      // A copy: the handler may replace the event or free the bar.
      const TMenuItemClickEvent handler = FOnMenuItemClick;
      FActivating = object;
      handler(this, done.Id);
      if (barAlive) FActivating = nullptr;
    }
    if (!barAlive) return;
  }

  // Whatever the handler did, only the hot object as it is now counts.
  ApplyCursorRule(FHot, targetAlive ? target : nullptr);
  ShowActivation(shows);
  if (barAlive) NoteFocus();
}

void TKyBar::HandleMouseLeave() {
  // Handled here and not passed on to the parent.
  FPointerIn = false;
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
  if (!holds) {
    auto* action = dynamic_cast<TKyHeaderAction*>(FHot);
    holds = action != nullptr && action->Group() == object;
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
