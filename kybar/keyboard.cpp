// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's keyboard: the focused object, the keys that move and act on it,
// and scrolling it into view.
//
// The focus order is the screen order: each group's header, then, while the
// group is open or opening, its visible items that can take the focus (menu
// items, enabled check boxes). A focused item that leaves the order (hidden,
// disabled, its group closing) hands the focus to its group's header; a
// removed group hands it to nobody, and the next key starts at the first
// header again.
//
// Keys (a handler of OnKeyDown that sets Key to 0 keeps them from the bar):
//   Up, Down         the previous or next object in the order (no wrap)
//   Home, End        the first or last object
//   PageUp, PageDown the object about a client height above or below
//   Enter, Space     activate: a menu item reports OnMenuItemClick, an enabled
//                    check box toggles and reports, a header toggles its group
//   Left, -          close the focused group (an item's group: the focus
//                    moves to its header)
//   Right, +         open the focused group
//   Right            on an open group's header with action buttons: the
//                    first of them; on an action: the next one
//   Left             on an action: the previous one, from the first the
//                    header (header_action.h)
//   (in a right-to-left bar Left and Right swap everywhere above: the keys
//   follow the screen, as in the desktop's mirrored tree views)
//   * (keypad)       expand all groups (ExpandAll)
//   / (keypad)       collapse all groups (CollapseAll)
//   menu key,        the header menu of the focused group (header_menu.cpp)
//   Shift+F10
// Tab and Shift+Tab are the form's: the bar is one stop in the window's tab
// order, and its objects are reached with the arrows, as in the desktop's
// tree and list views.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/header_action.h"
#include "kybar/int_math_p.h"
#include "kybar/item.h"
#include "kybar/metrics_p.h"
#include "kybar/scale.h"
#include "platform/controls/application.h"
#include "platform/controls/component.h"
#include "platform/controls/form.h"

namespace kybar {

std::vector<TKyBarObject*> TKyBar::FocusOrder() const {
  std::vector<TKyBarObject*> order;
  if (FGroups == nullptr) return order;
  for (int i = 0; i < FGroups->Count(); ++i) {
    TKyGroup* group = FGroups->Items(i);
    if (group->FilteredOut()) continue;
    order.push_back(group);
    if (!group->IsOpen()) continue;
    for (const auto& item : group->Items())
      if (item->Visible() && item->CanFocus()) order.push_back(item.get());
  }
  return order;
}

namespace {

TKyHeaderAction* AsAction(TKyBarObject* object) { return dynamic_cast<TKyHeaderAction*>(object); }

// The object of the focus order the keyboard goes on from: an action's
// header, else the object itself.
TKyBarObject* RowOf(TKyBarObject* object) {
  if (TKyHeaderAction* action = AsAction(object)) return action->Group();
  return object;
}

bool InOrder(const std::vector<TKyBarObject*>& order, const TKyBarObject* object) {
  return std::find(order.begin(), order.end(), object) != order.end();
}

}  // namespace

// The focused object is always one of the bar's own (a group or an item
// going away hands the focus on first, ForgetFocus), so its place in the
// focus order follows from its own state: no walk of the order.
bool TKyBar::InFocusOrder(const TKyBarObject* object) const {
  if (const auto* group = dynamic_cast<const TKyGroup*>(object)) return !group->FilteredOut();
  const auto* item = dynamic_cast<const TKyCustomItem*>(object);
  if (item == nullptr || item->Group() == nullptr) return false;
  const TKyGroup& group = *item->Group();
  return !group.FilteredOut() && group.IsOpen() && item->Visible() && item->CanFocus();
}

void TKyBar::ValidateFocus() {
  if (FFocus == nullptr) return;
  if (TKyHeaderAction* action = AsAction(FFocus)) {
    // An action keeps the focus while its header is in the order.
    if (!InFocusOrder(action->Group())) FFocus = nullptr;
    return;
  }
  if (InFocusOrder(FFocus)) return;
  // An item that left the order: its group's header takes over.
  auto* item = dynamic_cast<TKyCustomItem*>(FFocus);
  TKyGroup* group = item != nullptr ? item->Group() : nullptr;
  FFocus = group != nullptr && InFocusOrder(group) ? static_cast<TKyBarObject*>(group) : nullptr;
}

void TKyBar::ForgetFocus(const kyplat::TObject* object) {
  if (FFocus == nullptr || object == nullptr) return;
  if (static_cast<const kyplat::TObject*>(FFocus) != object) return;
  if (const auto* action = dynamic_cast<const TKyHeaderAction*>(object)) {
    FFocus = action->Group();
    return;
  }
  auto* item = dynamic_cast<const TKyCustomItem*>(object);
  // The group outlives its items; a group going takes the focus with it.
  FFocus = item != nullptr ? item->Group() : nullptr;
}

bool TKyBar::FocusDrawn() const {
  if (FFocus == nullptr) return false;
  // Focused() with the form looked up once: the bar is its active control.
  const kyplat::TForm* form = ParentForm();
  return form != nullptr && form->ActiveControl() == this && form->FocusCuesShown();
}

void TKyBar::SetFocusObject(TKyBarObject* object) {
  if (object != nullptr) {
    const std::vector<TKyBarObject*> order = FocusOrder();
    // An action button of a header in the order takes it too.
    if (!InOrder(order, RowOf(object))) return;
    if (TKyHeaderAction* action = AsAction(object);
        action != nullptr && action->Group()->IndexOfHeaderAction(action) < 0)
      return;
  }
  if (object == FFocus) return;
  MoveFocus(object);
}

void TKyBar::ScrollIntoView(const TKyBarObject* object) {
  if (object == nullptr || FPaintBox == nullptr || FUpdating) return;
  kyplat::TRect r = object->HitRect();
  if (const auto* group = dynamic_cast<const TKyGroup*>(object)) {
    // The whole header slot, with the icon rising above the band, and the
    // gap above it (the first group's is the content's top margin).
    r = group->HeaderRect();
    r.Top = std::max(0, AddSat(r.Top, -std::int64_t{Scaled(kBandTop)} - Scaled(kGroupGap)));
  }
  if (r.IsEmpty()) return;
  kyplat::TControlScrollBar& bar = VertScrollBar();
  const int top = bar.Position();
  const int height = ClientHeight();
  if (r.Top < top) {
    bar.SetPosition(r.Top);
  } else if (r.Bottom > AddSat(top, height)) {
    // Taller than the client area: its top shows.
    bar.SetPosition(std::min(r.Top, AddSat(r.Bottom, -height)));
  }
  if (bar.Position() != top) PointerStill();
}

void TKyBar::DoEnter() {
  TScrollingWinControl::DoEnter();
  ValidateFocus();
  if (FFocus == nullptr) {
    const std::vector<TKyBarObject*> order = FocusOrder();
    if (!order.empty()) FFocus = order.front();
  }
  // Only a picture with the focus drawn changes; assistive technology hears
  // of the focus either way.
  if (FocusDrawn()) {
    Repaint();
    ScrollIntoView(FFocus);
  } else {
    SyncAccessible();
  }
  NoteFocus();
}

void TKyBar::DoExit() {
  TScrollingWinControl::DoExit();
  kyplat::Application.CancelHint();
  const kyplat::TForm* form = ParentForm();
  if (FFocus != nullptr && form != nullptr && form->FocusCuesShown())
    Repaint();
  else
    SyncAccessible();
}

namespace {

// The object about a page away from `from` in the order: the farthest one
// whose top lies within `page` rows, and at least the neighbour.
TKyBarObject* PageStep(const std::vector<TKyBarObject*>& order, std::size_t from, int page,
                       bool down) {
  auto topOf = [](const TKyBarObject* o) { return o->HitRect().Top; };
  const std::int64_t start = topOf(order[from]);
  std::size_t at = from;
  if (down) {
    while (at + 1 < order.size() && topOf(order[at + 1]) - start <= page) ++at;
    if (at == from && from + 1 < order.size()) ++at;
  } else {
    while (at > 0 && start - topOf(order[at - 1]) <= page) --at;
    if (at == from && from > 0) --at;
  }
  return order[at];
}

}  // namespace

void TKyBar::KeyDown(kyplat::Word& Key, kyplat::TShiftState Shift) {
  // The focused object's hint goes with the next key.
  kyplat::Application.CancelHint();
  TScrollingWinControl::KeyDown(Key, Shift);
  if (Key == 0 || FGroups == nullptr) return;
  // Keys with Ctrl or Alt are the program's.
  if (Shift.Contains(kyplat::ssCtrl) || Shift.Contains(kyplat::ssAlt)) return;
  kyplat::Word key = Key;
  // Left and Right follow the screen: mirrored in a right-to-left bar.
  if (FRightToLeft && key == kyplat::VK_LEFT) {
    key = kyplat::VK_RIGHT;
  } else if (FRightToLeft && key == kyplat::VK_RIGHT) {
    key = kyplat::VK_LEFT;
  }
  if (key == kyplat::VK_APPS || (key == kyplat::VK_F1 + 9 && Shift.Contains(kyplat::ssShift))) {
    Key = 0;
    ValidateFocus();
    ShowFocusHeaderMenu();
    return;
  }
  switch (key) {
    case kyplat::VK_UP: case kyplat::VK_DOWN: case kyplat::VK_HOME: case kyplat::VK_END:
    case kyplat::VK_PRIOR: case kyplat::VK_NEXT: case kyplat::VK_RETURN: case kyplat::VK_SPACE:
    case kyplat::VK_LEFT: case kyplat::VK_SUBTRACT: case kyplat::VK_OEM_MINUS:
    case kyplat::VK_RIGHT: case kyplat::VK_ADD: case kyplat::VK_OEM_PLUS: break;
    case kyplat::VK_MULTIPLY:
    case kyplat::VK_DIVIDE: {
      Key = 0;
      const kyplat::TLifeGuard barAlive(this);
      if (key == kyplat::VK_MULTIPLY)
        ExpandAll();
      else
        CollapseAll();
      if (!barAlive) return;
      ValidateFocus();
      ScrollIntoView(FFocus);
      return;
    }
    default: return;
  }
  Key = 0;
  ValidateFocus();
  const std::vector<TKyBarObject*> order = FocusOrder();
  if (order.empty()) return;
  // From an action, the keys go on from its header.
  TKyHeaderAction* action = AsAction(FFocus);
  if (action != nullptr && (key == kyplat::VK_RIGHT || key == kyplat::VK_LEFT)) {
    TKyGroup* group = action->Group();
    const int k = group->IndexOfHeaderAction(action);
    if (key == kyplat::VK_LEFT) {
      MoveFocus(k > 0 ? static_cast<TKyBarObject*>(group->HeaderAction(k - 1)) : group);
    } else if (k + 1 < group->HeaderActionCount()) {
      MoveFocus(group->HeaderAction(k + 1));
    }
    return;
  }
  if (auto* group = dynamic_cast<TKyGroup*>(FFocus);
      group != nullptr && key == kyplat::VK_RIGHT && group->IsOpen() &&
      group->HeaderActionCount() > 0) {
    MoveFocus(group->HeaderAction(0));
    return;
  }
  const auto at = std::find(order.begin(), order.end(), RowOf(FFocus));
  if (at == order.end()) {
    // Nothing focused yet: any of these keys starts at the first header.
    MoveFocus(order.front());
    return;
  }
  const auto index = static_cast<std::size_t>(at - order.begin());
  switch (key) {
    case kyplat::VK_UP: MoveFocus(order[index == 0 ? 0 : index - 1]); break;
    case kyplat::VK_DOWN: MoveFocus(order[std::min(index + 1, order.size() - 1)]); break;
    case kyplat::VK_HOME: MoveFocus(order.front()); break;
    case kyplat::VK_END: MoveFocus(order.back()); break;
    case kyplat::VK_PRIOR:
    case kyplat::VK_NEXT:
      MoveFocus(PageStep(order, index, std::max(1, ClientHeight()), key == kyplat::VK_NEXT));
      break;
    case kyplat::VK_RETURN:
    case kyplat::VK_SPACE: ActivateFocus(); break;
    case kyplat::VK_LEFT:
    case kyplat::VK_SUBTRACT:
    case kyplat::VK_OEM_MINUS: OpenFocusGroup(false); break;
    default: OpenFocusGroup(true); break;
  }
}

void TKyBar::MoveFocus(TKyBarObject* target) {
  // The picture changes when the frame moves, or shows for the first time.
  FFocus = target;
  const kyplat::TLifeGuard barAlive(this);
  Repaint();
  ScrollIntoView(FFocus);
  if (barAlive) NoteFocus();
  if (barAlive) ShowFocusHint();
}

void TKyBar::ShowFocusHint() {
  // As a hover shows it, after the same wait: below the frame, so that it
  // covers neither the object nor the pointer's place on it.
  if (!FocusDrawn() || FPaintBox == nullptr) return;
  const std::string text = FFocus->HintText();
  if (text.empty()) return;
  const kyplat::TRect r = VisualRect(FFocus->FocusRect());
  // The backend places a hint a pointer's height (16) below its point, and
  // clear of the object's frame.
  const int x = LogicalFloor(r.Left, FScaleUnits);
  const int y = LogicalCeil(r.Bottom, FScaleUnits) - 16 + 2;
  const kyplat::TRect frame{LogicalFloor(r.Left, FScaleUnits), LogicalFloor(r.Top, FScaleUnits),
                            LogicalCeil(r.Right, FScaleUnits), LogicalCeil(r.Bottom, FScaleUnits)};
  kyplat::Application.ActivateHint(*FPaintBox, {x, y}, text, frame);
}

void TKyBar::ActivateFocus() {
  if (FFocus == nullptr) return;
  // As a click does; the handler may free the bar, run a modal loop or
  // change the content, and the object may go with it (ForgetFocus).
  const kyplat::TLifeGuard barAlive(this);
  ActivateObject(FFocus);
  if (!barAlive) return;
  ValidateFocus();
  ScrollIntoView(FFocus);
  NoteFocus();
}

void TKyBar::OpenFocusGroup(bool open) {
  TKyGroup* group = dynamic_cast<TKyGroup*>(RowOf(FFocus));
  if (group == nullptr) {
    auto* item = dynamic_cast<TKyCustomItem*>(FFocus);
    group = item != nullptr ? item->Group() : nullptr;
  }
  if (group == nullptr) return;
  // Closing from an item: the header keeps the focus.
  if (!open) FFocus = group;
  const kyplat::TLifeGuard barAlive(this);
  const std::uint64_t shows = FShows;
  if (group->IsOpen() != open) group->Toggle();  // may remove the group
  if (!barAlive) return;
  ValidateFocus();
  // The toggle's own render is the key's one paint.
  ShowActivation(shows);
  ScrollIntoView(FFocus);
  NoteFocus();
}

}  // namespace kybar
