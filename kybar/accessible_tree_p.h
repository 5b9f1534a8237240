// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyAccessibleTree: what the bar tells assistive technology
// (platform/controls/accessible.h), made the first time a backend asks
// (TKyBar::AccessibleRoot) and kept by the bar.
//
//   node            role         name      description  states, actions
//   the bar         Pane
//   a group         Grouping     caption                expandable, expanded
//                                                       or collapsed; Press,
//                                                       Expand, Collapse
//     its header    Heading      caption                the same, focusable,
//                                                       hot
//     an action     Button       hint                   focusable, hot; Press
//                                                       (header_action.h)
//     menu item     Link         caption   hint         focusable, hot; Press
//     check box     CheckBox     caption   hint         checkable, checked,
//                                                       disabled; Toggle
//     text line     StaticText   text
//     picture       Graphic
//     progress bar  ProgressBar                         minimum, maximum and
//                                                       value
//
// A group lists its header, its header's action buttons (open or closed),
// then its visible items while it is open or
// opening; a hidden item, and every item of a closed or closing group, is
// not in the tree. Bounds are the rectangles of the last paint, moved by the
// paint box's place in the bar (the bar scrolls by moving it): the header's
// band, a menu item's or check box's item rectangle, a group's header and
// body, a passive item's row within the body. Whatever lies outside the
// bar's client area is offscreen.
//
// Actions do what the pointer's click does: a menu item raises
// OnMenuItemClick with its number; an enabled check box toggles, then raises
// it (a disabled one does nothing); a header (or its group) toggles the
// group, animated or not as Animate says. The bar is then rendered again.
//
// Sync compares the bar with what was last told and raises the differences:
// states (a toggle, a group that opens or closes, the keyboard focus), the
// progress bar's value, children that come (ChildAdded) and go (Destroyed).
// The bar calls it at the end of its layout and render passes, SyncItem when
// one item changed in place (ShowItemChange paints only its group); an object
// that is destroyed goes at once (Forget).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "types.h"
#include "header_action.h"
#include "../platform/controls/accessible.h"

namespace kybar {

class TKyAccessibleNode;

class TKyAccessibleTree {
 public:
  explicit TKyAccessibleTree(TKyBar& bar);
  // Every node goes, each with a Destroyed event, the root last.
  ~TKyAccessibleTree();
  TKyAccessibleTree(const TKyAccessibleTree&) = delete;
  TKyAccessibleTree& operator=(const TKyAccessibleTree&) = delete;

  kyplat::TAccessibleNode& Root();
  TKyBar& Bar() const { return FBar; }

  // The node of a group, of its header or of an item, made if needed;
  // nullptr when the object is not in the tree now.
  kyplat::TAccessibleNode* NodeOf(const kyplat::TObject* object);
  kyplat::TAccessibleNode* HeaderNodeOf(const TKyGroup* group);

  // The group or item is being destroyed: its nodes (a group's header and
  // items with it) go now.
  void Forget(const kyplat::TObject* object);
  // Raises what changed since the last call.
  void Sync();
  // One item changed in place (a check box's state, a progress bar's
  // value) and nothing else the tree tells of changed since the last call:
  // raises what Sync would (the item's group's nodes, the bar's, the focus)
  // without walking the whole tree. It is Sync when a call since the last
  // Sync could not tell (during an update), after ListsChanged, when the bar
  // lists other groups than were told or the item's group other children.
  void SyncItem(const TKyCustomItem* item);
  // A group's items changed with no pass (an item appended, hidden or
  // shown): the next SyncItem is a Sync.
  void ListsChanged() {
    FBehind = true;
    ++FListStamp;
  }
  // Entries the tree listed as live children so far (what a walk costs).
  std::uint64_t ListedChildren() const { return FListed; }

 private:
  friend class TKyAccessibleNode;

  // The live children of a node, made as needed.
  std::vector<TKyAccessibleNode*> LiveChildren(const TKyAccessibleNode& node);
  TKyAccessibleNode* GroupNode(TKyGroup* group);
  TKyAccessibleNode* HeaderNode(TKyGroup* group);
  TKyAccessibleNode* ItemNode(TKyCustomItem* item, TKyGroup* group);
  TKyAccessibleNode* ActionNode(TKyHeaderAction* action, TKyGroup* group);
  // Removes the node (and those under it) from the tree for good.
  void Drop(TKyAccessibleNode* node);
  void SyncNode(TKyAccessibleNode& node);
  // The grouping's node and its children's.
  void SyncGroup(TKyAccessibleNode& group);
  // The node lists the children it told (what LiveChildren would give).
  bool ListsAsTold(const TKyAccessibleNode& node) const;
  // The node of the keyboard's object while the keyboard is in the bar.
  TKyAccessibleNode* FocusNode();
  void SyncFocus();

  TKyBar& FBar;
  std::unique_ptr<TKyAccessibleNode> FRoot;
  std::unordered_map<const kyplat::TObject*, std::unique_ptr<TKyAccessibleNode>> FNodes;
  std::unordered_map<const TKyGroup*, std::unique_ptr<TKyAccessibleNode>> FHeaders;
  bool FSyncing = false;
  bool FBehind = false;  // the next SyncItem is a Sync
  // Moves with everything that may change a node's live children (the
  // nodes' kept lists are good while it stays); starts at 1.
  std::uint64_t FListStamp = 1;
  std::uint64_t FListed = 0;
  const kyplat::TObject* FForgetting = nullptr;  // being destroyed (Forget)
  kyplat::TAccessibleNode* FFocus = nullptr;  // the node last told to have the focus
  std::string FToldStatus;  // the bar's accessible status last told
};

}  // namespace kybar
