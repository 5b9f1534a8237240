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
//     its header    Heading      caption   badge        the same, focusable,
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
// progress bar's value, children that come (ChildAdded) and go (Destroyed),
// what comes into view or leaves it (a State event with Offscreen changed).
// The bar calls it at the end of its layout and render passes, SyncItem when
// one item changed in place (ShowItemChange paints only its group),
// SyncShowing when it scrolled; an object that is destroyed goes at once
// (Forget).
//
// Only what changed is looked at: the change vocabulary (change.h) and a
// group's Toggle name the groups they touched (Touched), and a sync compares
// those groups' nodes, the keyboard's object and the nodes in view. A change
// of the bar's own lists (groups added, a filter), a change during an update
// and the first sync after the tree is made compare everything.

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
  // Raises what changed since the last call; with showing, also what came
  // into view or left it (the rectangles of the last paint must hold: not
  // between a layout pass and its render).
  void Sync(bool showing = true);
  // What came into view or left it since the last call (the bar scrolled):
  // the nodes told in view and those in view now, not the whole tree.
  void SyncShowing();
  // A change touched the group's nodes (nullptr: the bar's own lists, or
  // anything): the next sync compares them.
  void Touched(const TKyGroup* group);
  // One item changed in place (a check box's state, a progress bar's
  // value): its group touched, then Sync without what is in view (nothing
  // moved).
  void SyncItem(const TKyCustomItem* item);
  // Entries the tree listed as live children so far (what a walk costs).
  std::uint64_t ListedChildren() const { return FListed; }
  // Nodes a sync compared so far (what keeping in step costs).
  std::uint64_t ComparedNodes() const { return FCompared; }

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
  // The node's children as they are now: those that went are dropped, those
  // that came told (with theirs); the groupings among those that stayed are
  // added to `more` when given.
  void SyncChildren(TKyAccessibleNode& parent, std::vector<TKyAccessibleNode*>* more);
  // Tells the new node's condition as it is now, without an event.
  void KnowNode(TKyAccessibleNode& node);
  void CompareShowing();
  // The bar's lists as told are the bar's (a touched group is one of them).
  bool Listed(const TKyAccessibleNode& group) const;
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
  bool FBehind = true;  // the next sync compares everything
  // The groups touched since the last sync.
  std::vector<const TKyGroup*> FTouched;
  // The nodes last told in view, in the tree's order.
  std::vector<TKyAccessibleNode*> FShown;
  std::uint64_t FCompared = 0;
  // Moves with everything that may change a node's live children (the
  // nodes' kept lists are good while it stays); starts at 1.
  std::uint64_t FListStamp = 1;
  std::uint64_t FListed = 0;
  const kyplat::TObject* FForgetting = nullptr;  // being destroyed (Forget)
  kyplat::TAccessibleNode* FFocus = nullptr;  // the node last told to have the focus
  std::string FToldStatus;  // the bar's accessible status last told
};

}  // namespace kybar
