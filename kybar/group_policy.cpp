// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Group policies, the bulk commands and the toggle events (group_policy.h).

#include "kybar/group_policy.h"

#include <memory>
#include <vector>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "platform/controls/component.h"

namespace kybar {

namespace {

// The groups as they are now, each with its life token: a handler raised
// for one of them may remove any of the others.
struct TGroupRef {
  TKyGroup* Group;
  std::shared_ptr<const bool> Alive;
};

std::vector<TGroupRef> Snapshot(const TKyGroups& groups) {
  std::vector<TGroupRef> list;
  list.reserve(static_cast<std::size_t>(groups.Count()));
  for (int i = 0; i < groups.Count(); ++i) {
    TKyGroup* g = groups.Items(i);
    list.push_back({g, g->LifeToken()});
  }
  return list;
}

}  // namespace

bool TKyBar::AskToggle(TKyGroup& group, bool opening) {
  FollowStart(group, opening);
  if (!FOnGroupToggling) return true;
  // A copy: the handler may replace the event or free the bar (and the
  // group with it).
  const TGroupTogglingEvent handler = FOnGroupToggling;
  const std::shared_ptr<const bool> alive = group.LifeToken();
  bool allow = true;
  group.SetAsking(true);
  handler(this, &group, opening, allow);
  if (!*alive) return false;
  group.SetAsking(false);
  if (!allow) return false;
  // The handler may have filled the group: the motion opens the body as it
  // is now.
  if (opening && !FUpdating && FPaintBox != nullptr && group.State() == gsCollapsed &&
      group.PaintedBodyHeight() >= 0) {
    group.RemeasureBody(*FPaintBox->DrawingBuffer());
  } else if (opening && !FUpdating && group.State() == gsCollapsed) {
    group.UpdateHeight();
  }
  return true;
}

void TKyBar::GroupToggled(TKyGroup& group, bool opened) {
  const kyplat::TLifeGuard barAlive(this);
  if (FOnGroupToggled) {
    const TGroupToggledEvent handler = FOnGroupToggled;
    handler(this, &group, opened);
    if (!barAlive) return;
  }
  StateChanged();
}

void TKyBar::StateChanged() {
  if (FRestoring) {
    FStateChangedPending = true;
    return;
  }
  if (!FOnStateChanged || FDestroying) return;
  const TPaneNotifyEvent handler = FOnStateChanged;
  handler(this);
}

void TKyBar::NoteFocus() {
  if (FFocus == FReportedFocus) return;
  FReportedFocus = FFocus;
  StateChanged();
}

void TKyBar::ScrollPositionChanged(kyplat::TScrollBarKind kind) {
  TScrollingWinControl::ScrollPositionChanged(kind);
  AccessibleScrolled();
  if (kind == kyplat::TScrollBarKind::sbVertical) StateChanged();
}

void TKyBar::CloseAllBut(const TKyGroup* keep) {
  if (FGroups == nullptr) return;
  const kyplat::TLifeGuard barAlive(this);
  for (const TGroupRef& ref : Snapshot(*FGroups)) {
    if (!barAlive) return;
    if (!*ref.Alive || ref.Group == keep || !ref.Group->IsOpen()) continue;
    ref.Group->Toggle();
  }
}

void TKyBar::ExpandAll() {
  if (FGroups == nullptr || FGroupPolicy == TKyGroupPolicy::Exclusive) return;
  const kyplat::TLifeGuard barAlive(this);
  for (const TGroupRef& ref : Snapshot(*FGroups)) {
    if (!barAlive) return;
    if (!*ref.Alive || ref.Group->IsOpen()) continue;
    ref.Group->Toggle();
  }
}

void TKyBar::CollapseAll() { CloseAllBut(nullptr); }

void TKyBar::CollapseOthers(TKyGroup* group) { CloseAllBut(group); }

}  // namespace kybar
