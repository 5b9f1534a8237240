// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The header menu: the bulk commands of group_policy.h for one header, as a
// context menu.
//
//   item              shown                      does
//   Expand all        not under Exclusive        ExpandAll()
//   Collapse all      always                     CollapseAll()
//   Collapse others   always                     CollapseOthers(group)
//
// It opens with the menu key or Shift+F10 on the focused header (on a focused
// item: its group's header), below the header's band at its caption's left;
// and, with HeaderMenu on, at the pointer after a right click on a header
// (such a release then does not toggle the group). Without HeaderMenu every
// button's release still toggles as before, and a right click goes to the
// program's OnContextPopup and PopupMenu.

#include <memory>
#include <string>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/scale.h"
#include "platform/controls/component.h"
#include "platform/controls/form.h"
#include "platform/controls/popupmenu.h"

namespace kybar {

void TKyBar::ShowHeaderMenu(TKyGroup* group, kyplat::TPoint clientPos) {
  kyplat::TForm* form = ParentForm();
  if (group == nullptr || form == nullptr || FGroups == nullptr || FGroups->IndexOf(group) < 0)
    return;
  const std::shared_ptr<const bool> groupAlive = group->LifeToken();
  std::unique_ptr<kyplat::TPopupMenu> menu = kyplat::CreateUnowned<kyplat::TPopupMenu>();
  // Each command checks that the bar and the group are still there: a timer
  // runs while the menu is open.
  kyplat::TLifeGuard barAlive(this);
  if (FGroupPolicy != TKyGroupPolicy::Exclusive) {
    menu->Add("Expand all", [this, barAlive](kyplat::TObject*) {
      if (barAlive) ExpandAll();
    });
  }
  menu->Add("Collapse all", [this, barAlive](kyplat::TObject*) {
    if (barAlive) CollapseAll();
  });
  menu->Add("Collapse others", [this, barAlive, group, groupAlive](kyplat::TObject*) {
    if (barAlive && *groupAlive) CollapseOthers(group);
  });
  menu->Popup(*form, ClientToForm(clientPos));
}

void TKyBar::ShowFocusHeaderMenu() {
  TKyGroup* group = dynamic_cast<TKyGroup*>(FFocus);
  if (auto* action = dynamic_cast<TKyHeaderAction*>(FFocus)) group = action->Group();
  if (group == nullptr) {
    auto* item = dynamic_cast<TKyCustomItem*>(FFocus);
    group = item != nullptr ? item->Group() : nullptr;
  }
  if (group == nullptr || FPaintBox == nullptr) return;
  // Buffer pixels to the bar's client pixels: the caption's left, the
  // band's bottom.
  const int left = VisualRect(group->CaptionRect().IsEmpty() ? group->HeaderRect()
                                                             : group->CaptionRect())
                       .Left;
  const int x = LogicalWithin(left, FScaleUnits);
  const int y = LogicalWithin(group->HeaderRect().Bottom, FScaleUnits);
  ShowHeaderMenu(group, kyplat::TPoint{FPaintBox->Left() + x, FPaintBox->Top() + y});
}

bool TKyBar::ContextPopup(kyplat::TPoint pos) {
  const kyplat::TLifeGuard alive(this);
  if (TScrollingWinControl::ContextPopup(pos)) return true;
  if (!alive || !FHeaderMenu || FPaintBox == nullptr) return false;
  const int x = DevicePosition(pos.X - FPaintBox->Left(), FScaleUnits);
  const int y = DevicePosition(pos.Y - FPaintBox->Top(), FScaleUnits);
  auto* group = dynamic_cast<TKyGroup*>(ObjectAt(x, y));
  if (group == nullptr) return false;
  ShowHeaderMenu(group, pos);
  return true;
}

}  // namespace kybar
