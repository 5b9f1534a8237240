// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/accessible.h"

#include "platform/backend.h"

namespace kyplat {

// A flag set here tells that the two readings differ, not that the state is now on: Checked going
// from true to false gives c.Checked true, as does false to true.
TAccessibleState ChangedStates(const TAccessibleState& before, const TAccessibleState& after) {
  TAccessibleState c;
  c.Focusable = before.Focusable != after.Focusable;
  c.Focused = before.Focused != after.Focused;
  c.HotTracked = before.HotTracked != after.HotTracked;
  c.Disabled = before.Disabled != after.Disabled;
  c.Checkable = before.Checkable != after.Checkable;
  c.Checked = before.Checked != after.Checked;
  c.Expandable = before.Expandable != after.Expandable;
  c.Expanded = before.Expanded != after.Expanded;
  c.Collapsed = before.Collapsed != after.Collapsed;
  c.Offscreen = before.Offscreen != after.Offscreen;
  return c;
}

int TAccessibleNode::IndexInParent() const {
  const TAccessibleNode* parent = Parent();
  if (parent == nullptr) return -1;
  // The parent's list is read afresh on each call, so the index follows nodes that come and go.
  const int n = parent->ChildCount();
  for (int i = 0; i < n; ++i)
    if (parent->Child(i) == this) return i;
  return -1;
}

void RaiseAccessibleEvent(const TAccessibleEvent& event) {
  // An event without a node, such as a default-built one, is dropped before the backend is looked
  // up.
  if (event.Node != nullptr) CurrentBackend().AccessibleEvent(event);
}

}  // namespace kyplat
