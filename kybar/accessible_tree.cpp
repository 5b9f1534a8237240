// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's accessible tree (accessible_tree_p.h).

#include "kybar/accessible_tree_p.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <typeinfo>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "kybar/progress_item.h"
#include "platform/controls/component.h"

namespace kybar {

using kyplat::TAccessibleAction;
using kyplat::TAccessibleChange;
using kyplat::TAccessibleRole;
using kyplat::TAccessibleState;
using kyplat::TRect;

namespace {

// A passive item's row keeps the body's 12 pixels of margin on each side, as
// its text, picture and frame do.
constexpr int kPassiveMargin = 12;

bool IsOpen(const TKyGroup& group) {
  return group.State() == gsExpanded || group.State() == gsExpanding;
}

// The keyboard is in the bar (on the bar or on its paint box).
bool HasFocus(const TKyBar& bar) {
  return bar.Focused() || (bar.PaintBox() != nullptr && bar.PaintBox()->Focused());
}

void Raise(TAccessibleChange what, kyplat::TAccessibleNode* node,
           const TAccessibleState& changed = {}) {
  kyplat::TAccessibleEvent event;
  event.What = what;
  event.Node = node;
  event.Changed = changed;
  kyplat::RaiseAccessibleEvent(event);
}

}  // namespace

// ---------------------------------------------------------------------------
// Nodes
// ---------------------------------------------------------------------------

class TKyAccessibleNode final : public kyplat::TAccessibleNode {
 public:
  enum class TKind : std::uint8_t { Bar, Group, Header, Item, Action };

  TKyAccessibleNode(TKyAccessibleTree& tree, TKind kind, TKyAccessibleNode* parent,
                    TKyGroup* group, TKyCustomItem* item, TKyHeaderAction* action = nullptr)
      : FTree(tree), FKind(kind), FParent(parent), FGroup(group), FItem(item), FAction(action) {
    FRole = LiveRole();
    FToldName = LiveName();
    if (FKind == TKind::Header) FToldDescription = FGroup->Badge();
  }

  kyplat::TControl& Control() const override { return FTree.FBar; }
  kyplat::TAccessibleNode* Parent() const override { return FParent; }
  int ChildCount() const override { return FDying ? 0 : static_cast<int>(Live().size()); }
  kyplat::TAccessibleNode* Child(int index) const override {
    if (FDying || index < 0) return nullptr;
    // The bar's children are its groups, one for one.
    if (FKind == TKind::Bar && FTree.FForgetting == nullptr) {
      if (index >= FTree.FBar.Groups().Count()) return nullptr;
      return FTree.GroupNode(FTree.FBar.Groups().Items(index));
    }
    const std::vector<TKyAccessibleNode*>& live = Live();
    if (static_cast<std::size_t>(index) >= live.size()) return nullptr;
    return live[static_cast<std::size_t>(index)];
  }

  TAccessibleRole Role() const override { return FRole; }
  std::string Name() const override { return FDying ? FToldName : LiveName(); }
  std::string Description() const override;
  TAccessibleState State() const override;
  TRect Bounds() const override;
  std::vector<TAccessibleAction> Actions() const override;
  bool DoAction(TAccessibleAction action) override;
  bool Value(int& minimum, int& maximum, int& value) const override;
  // A grouping is named by its header, its first child.
  kyplat::TAccessibleNode* LabelledBy() const override {
    if (FKind != TKind::Group || FDying) return nullptr;
    auto* first = static_cast<TKyAccessibleNode*>(Child(0));
    return first != nullptr && first->FKind == TKind::Header ? first : nullptr;
  }

  TKind Kind() const { return FKind; }
  TKyGroup* Group() const { return FGroup; }
  TKyCustomItem* Item() const { return FItem; }
  TKyHeaderAction* Action() const { return FAction; }
  // The name where the library's own kinds keep it (their AccessibleName
  // is that string): no copy for a sync to compare. nullptr for anything
  // else, a program's own kind included; Name() answers then.
  const std::string* NameInPlace() const;
  // What a sync tells of the state: State() without the states only read
  // when asked, hot and offscreen (they change under the pointer and with
  // the scroll position, which run no pass, so they are never announced),
  // and without working out the bounds for them.
  TAccessibleState AnnouncedState() const;
  // The object whose node this is, as the keyboard knows it: a group for its
  // header, an item for its own; nullptr for the bar and a grouping.
  const kyplat::TObject* FocusTarget() const {
    if (FKind == TKind::Header) return FGroup;
    if (FKind == TKind::Item) return FItem;
    if (FKind == TKind::Action) return FAction;
    return nullptr;
  }

  // Some of it lies in the bar's client area (it is showing); what the
  // Offscreen state tells.
  bool InView() const;

  // What assistive technology was last told.
  std::vector<TKyAccessibleNode*> FChildren;
  TAccessibleState FToldState;
  int FToldValue = 0;
  std::string FToldName;
  bool FToldShowing = false;
  std::string FToldDescription;  // a header's: its badge
  // The node is being dropped, its object maybe half destroyed: it answers
  // from what it was last told and reads nothing of the object.
  bool FDying = false;

 private:
  // The paint box's rectangle in the bar's client coordinates; empty stays
  // empty.
  TRect OnScreen(const TRect& r) const;
  TRect HeaderBox() const;
  // The thing the node stands for, as the pointer knows it: a group (for its
  // header) or an item.
  kyplat::TObject* Target() const;

  TAccessibleRole LiveRole() const;
  std::string LiveName() const;
  // The live children, kept while nothing that could change them happened
  // (the tree's stamp moves with every item list change, visibility change,
  // destruction and pass; an insert changes the count; the group's state is
  // read each time), so that a walk by index costs one listing, not one a
  // child.
  const std::vector<TKyAccessibleNode*>& Live() const;

  mutable std::vector<TKyAccessibleNode*> FLive;
  mutable std::uint64_t FLiveStamp = 0;  // 0: not listed
  mutable std::size_t FLiveItems = 0;
  mutable bool FLiveOpen = false;

  TKyAccessibleTree& FTree;
  TKind FKind;
  TAccessibleRole FRole = TAccessibleRole::Unknown;  // a kind never changes
  TKyAccessibleNode* FParent;
  TKyGroup* FGroup;
  TKyCustomItem* FItem;
  TKyHeaderAction* FAction;
};

const std::vector<TKyAccessibleNode*>& TKyAccessibleNode::Live() const {
  const bool open = FKind == TKind::Group && IsOpen(*FGroup);
  const std::size_t items = FKind == TKind::Group   ? FGroup->Items().size() +
                                                        static_cast<std::size_t>(FGroup->HeaderActionCount())
                            : FKind == TKind::Bar ? static_cast<std::size_t>(FTree.FBar.Groups().Count())
                                                  : 0;
  if (FTree.FForgetting != nullptr || FLiveStamp != FTree.FListStamp || FLiveOpen != open ||
      FLiveItems != items) {
    FLive = FTree.LiveChildren(*this);
    FLiveStamp = FTree.FForgetting != nullptr ? 0 : FTree.FListStamp;
    FLiveOpen = open;
    FLiveItems = items;
  }
  return FLive;
}

kyplat::TObject* TKyAccessibleNode::Target() const {
  if (FAction != nullptr) return FAction;
  if (FItem != nullptr) return FItem;
  return FGroup;
}

TAccessibleRole TKyAccessibleNode::LiveRole() const {
  switch (FKind) {
    case TKind::Bar: return TAccessibleRole::Pane;
    case TKind::Group: return TAccessibleRole::Grouping;
    case TKind::Header: return TAccessibleRole::Heading;
    case TKind::Action: return TAccessibleRole::Button;
    case TKind::Item: break;
  }
  switch (FItem->AccessibleRole()) {
    case TKyRole::Pane: return TAccessibleRole::Pane;
    case TKyRole::Grouping: return TAccessibleRole::Grouping;
    case TKyRole::Link: return TAccessibleRole::Link;
    case TKyRole::CheckBox: return TAccessibleRole::CheckBox;
    case TKyRole::StaticText: return TAccessibleRole::StaticText;
    case TKyRole::Graphic: return TAccessibleRole::Graphic;
    case TKyRole::ProgressBar: return TAccessibleRole::ProgressBar;
    case TKyRole::Button: return TAccessibleRole::Button;
    case TKyRole::Unknown: break;
  }
  return TAccessibleRole::Unknown;
}

std::string TKyAccessibleNode::LiveName() const {
  switch (FKind) {
    case TKind::Bar: return FTree.FBar.Name();
    case TKind::Group:
    case TKind::Header: return FGroup->AccessibleName();
    case TKind::Item: return FItem->AccessibleName();
    case TKind::Action: return FAction->AccessibleName();
  }
  return {};
}

const std::string* TKyAccessibleNode::NameInPlace() const {
  if (FDying) return nullptr;
  // Where the kind keeps its name (the item protocol, item.h); a kind that
  // does not say answers through Name().
  switch (FKind) {
    case TKind::Bar: return nullptr;
    case TKind::Group:
    case TKind::Header: return &FGroup->Caption();
    case TKind::Action: return &FAction->Hint();
    case TKind::Item: break;
  }
  return FItem->AccessibleNameInPlace();
}

std::string TKyAccessibleNode::Description() const {
  if (FDying) return {};
  // The bar's: what a filter found (pane_filter.h).
  if (FKind == TKind::Bar) return FTree.FBar.AccessibleStatus();
  // A header's: its badge (a count, a summary: header_action.h).
  if (FKind == TKind::Header) return FGroup->Badge();
  if (FItem == nullptr) return {};
  return FItem->AccessibleDescription();
}

TAccessibleState TKyAccessibleNode::AnnouncedState() const {
  TAccessibleState s;
  if (FDying) return FToldState;  // told in announced form
  switch (FKind) {
    case TKind::Bar: return s;
    case TKind::Group:
      // The grouping opens and closes; its heading takes the focus.
      s.Expandable = true;
      s.Expanded = IsOpen(*FGroup);
      s.Collapsed = !s.Expanded;
      break;
    case TKind::Header:
    case TKind::Item: {
      const TKyAccessibleState k =
          FItem != nullptr ? FItem->AccessibleState() : FGroup->AccessibleState();
      s.Focusable = k.Focusable;
      s.Focused = k.Focused && HasFocus(FTree.FBar);
      s.Disabled = k.Disabled;
      s.Checkable = k.Checkable;
      s.Checked = k.Checked;
      s.Expandable = k.Expandable;
      s.Expanded = k.Expandable && k.Expanded;
      s.Collapsed = k.Expandable && !k.Expanded;
      // A text line is text to read, never to edit.
      s.ReadOnly = FItem != nullptr && FItem->AccessibleRole() == TKyRole::StaticText;
      break;
    }
    case TKind::Action: {
      const TKyAccessibleState k = FAction->AccessibleState();
      s.Focusable = k.Focusable;
      s.Focused = k.Focused && HasFocus(FTree.FBar);
      break;
    }
  }
  return s;
}

TAccessibleState TKyAccessibleNode::State() const {
  if (FDying) return FToldState;
  TAccessibleState s = AnnouncedState();
  switch (FKind) {
    case TKind::Bar: return s;
    case TKind::Group: break;
    case TKind::Header:
    case TKind::Item:
      s.HotTracked = (FItem != nullptr ? FItem->AccessibleState() : FGroup->AccessibleState()).Hot;
      break;
    case TKind::Action: s.HotTracked = FAction->AccessibleState().Hot; break;
  }
  s.Offscreen = !InView();
  return s;
}

bool TKyAccessibleNode::InView() const {
  if (FDying) return FToldShowing;
  const TKyBar& bar = FTree.FBar;
  const TRect client = kyplat::Rect(0, 0, bar.ClientWidth(), bar.ClientHeight());
  return !kyplat::Intersect(Bounds(), client).IsEmpty();
}

TRect TKyAccessibleNode::OnScreen(const TRect& layout) const {
  const TFlickerFreePaintBox* box = FTree.FBar.PaintBox();
  if (layout.IsEmpty() || box == nullptr) return {};
  // Where it shows: mirrored in a right-to-left bar.
  const TRect r = FTree.FBar.VisualRect(layout);
  // The rectangles are in the buffer's pixels; the bar's client area in the
  // window's: a scaled bar's rectangle goes to the logical pixels that cover it.
  const int q = FTree.FBar.ScaleUnits();
  const auto down = [q](int n) { return LogicalFloor(n, q); };
  const auto up = [q](int n) { return LogicalCeil(n, q); };
  return kyplat::Rect(AddSat(down(r.Left), box->Left()), AddSat(down(r.Top), box->Top()),
                      AddSat(up(r.Right), box->Left()), AddSat(up(r.Bottom), box->Top()));
}

TRect TKyAccessibleNode::HeaderBox() const {
  // The header band, and above it the rows of the slot that the group's icon
  // rises into when the group shows one.
  TRect r = FGroup->HeaderRect();
  if (r.IsEmpty()) return r;
  if (FGroup->ImageIndex() != -1 && FTree.FBar.GroupIcons() != nullptr) {
    r.Top = AddSat(r.Top, -FTree.FBar.Scaled(kBandTop));
  }
  return r;
}

TRect TKyAccessibleNode::Bounds() const {
  if (FDying) return {};
  switch (FKind) {
    case TKind::Bar: return kyplat::Rect(0, 0, FTree.FBar.ClientWidth(), FTree.FBar.ClientHeight());
    case TKind::Header: return OnScreen(HeaderBox());
    case TKind::Action: return OnScreen(FAction->ButtonRect());
    case TKind::Group: {
      const TRect h = HeaderBox();
      const TRect& b = FGroup->BodyRect();
      if (h.IsEmpty()) return {};
      return OnScreen(kyplat::Rect(h.Left, h.Top, h.Right, std::max(h.Bottom, b.Bottom)));
    }
    case TKind::Item: break;
  }
  // What the pointer hits; a passive item's row, as far as the body shows it.
  if (const TRect hit = FItem->HitRect(); !hit.IsEmpty() || FItem->CanFocus()) return OnScreen(hit);
  const TRect& row = FItem->PaintedRect();
  const int margin = FTree.FBar.Scaled(kPassiveMargin);
  int bottom = row.Bottom;
  // A progress bar's row holds its frame and the gap below it: the box is the
  // frame, BarHeight high from the row's top.
  if (const auto* progress = dynamic_cast<const TKyProgressBar*>(FItem);
      progress != nullptr && typeid(*FItem) == typeid(TKyProgressBar) && !row.IsEmpty()) {
    bottom = std::min(row.Bottom,
                      AddSat(row.Top, std::max(0, FTree.FBar.Scaled(progress->BarHeight()))));
  }
  const TRect inner = kyplat::Rect(AddSat(row.Left, margin), row.Top,
                                   AddSat(row.Right, -margin), bottom);
  return OnScreen(kyplat::Intersect(inner, FGroup->BodyRect()));
}

std::vector<TAccessibleAction> TKyAccessibleNode::Actions() const {
  if (FDying) return {};
  switch (FKind) {
    case TKind::Bar: return {};
    case TKind::Group:
    case TKind::Header:
      return {TAccessibleAction::Press, TAccessibleAction::Expand, TAccessibleAction::Collapse};
    case TKind::Action: return {TAccessibleAction::Press};
    case TKind::Item: break;
  }
  // A disabled item does nothing: it offers nothing to do.
  if (FItem->AccessibleState().Disabled) return {};
  switch (FItem->AccessibleRole()) {
    case TKyRole::CheckBox: return {TAccessibleAction::Toggle};
    case TKyRole::Link: return {TAccessibleAction::Press};
    default: return {};
  }
}

bool TKyAccessibleNode::DoAction(TAccessibleAction action) {
  const auto actions = Actions();
  if (std::find(actions.begin(), actions.end(), action) == actions.end()) return false;
  TKyBar& bar = FTree.FBar;
  kyplat::TObject* target = Target();
  // Expand and Collapse are a click on the header when the group is the
  // other way, and nothing otherwise.
  if (FGroup != nullptr && FItem == nullptr && FAction == nullptr) {
    if (action == TAccessibleAction::Expand && IsOpen(*FGroup)) return true;
    if (action == TAccessibleAction::Collapse && !IsOpen(*FGroup)) return true;
  }
  // From here on the node may go: the handler can change the content or
  // free the bar.
  bar.ActivateObject(target);
  return true;
}

bool TKyAccessibleNode::Value(int& minimum, int& maximum, int& value) const {
  if (FDying || FItem == nullptr) return false;
  return FItem->AccessibleValue(minimum, maximum, value);
}

// ---------------------------------------------------------------------------
// The tree
// ---------------------------------------------------------------------------

TKyAccessibleTree::TKyAccessibleTree(TKyBar& bar) : FBar(bar) {}

TKyAccessibleTree::~TKyAccessibleTree() {
  if (FRoot == nullptr) return;
  Drop(FRoot.get());
}

kyplat::TAccessibleNode& TKyAccessibleTree::Root() {
  if (FRoot == nullptr) {
    FRoot = std::make_unique<TKyAccessibleNode>(*this, TKyAccessibleNode::TKind::Bar, nullptr,
                                                nullptr, nullptr);
    // Everything there is now is known without an event.
    FShown.clear();
    KnowNode(*FRoot);
    // The first sync looks at what changed since only.
    FBehind = false;
    FTouched.clear();
  }
  return *FRoot;
}

TKyAccessibleNode* TKyAccessibleTree::GroupNode(TKyGroup* group) {
  auto& slot = FNodes[group];
  if (slot == nullptr) {
    slot = std::make_unique<TKyAccessibleNode>(*this, TKyAccessibleNode::TKind::Group,
                                               FRoot.get(), group, nullptr);
  }
  return slot.get();
}

TKyAccessibleNode* TKyAccessibleTree::HeaderNode(TKyGroup* group) {
  auto& slot = FHeaders[group];
  if (slot == nullptr) {
    slot = std::make_unique<TKyAccessibleNode>(*this, TKyAccessibleNode::TKind::Header,
                                               GroupNode(group), group, nullptr);
  }
  return slot.get();
}

TKyAccessibleNode* TKyAccessibleTree::ActionNode(TKyHeaderAction* action, TKyGroup* group) {
  auto& slot = FNodes[action];
  if (slot == nullptr) {
    slot = std::make_unique<TKyAccessibleNode>(*this, TKyAccessibleNode::TKind::Action,
                                               GroupNode(group), group, nullptr, action);
  }
  return slot.get();
}

TKyAccessibleNode* TKyAccessibleTree::ItemNode(TKyCustomItem* item, TKyGroup* group) {
  auto& slot = FNodes[item];
  if (slot == nullptr) {
    slot = std::make_unique<TKyAccessibleNode>(*this, TKyAccessibleNode::TKind::Item,
                                               GroupNode(group), group, item);
  }
  return slot.get();
}

std::vector<TKyAccessibleNode*> TKyAccessibleTree::LiveChildren(const TKyAccessibleNode& node) {
  std::vector<TKyAccessibleNode*> live;
  switch (node.Kind()) {
    case TKyAccessibleNode::TKind::Bar:
      for (int i = 0; i < FBar.Groups().Count(); ++i) {
        TKyGroup* group = FBar.Groups().Items(i);
        if (group != FForgetting && !group->FilteredOut()) live.push_back(GroupNode(group));
      }
      break;
    case TKyAccessibleNode::TKind::Group: {
      TKyGroup* group = node.Group();
      if (group == FForgetting) break;
      live.push_back(HeaderNode(group));
      // The header's buttons show whether the group is open or not.
      for (int k = 0; k < group->HeaderActionCount(); ++k) {
        TKyHeaderAction* action = group->HeaderAction(k);
        if (action != FForgetting) live.push_back(ActionNode(action, group));
      }
      if (!IsOpen(*group)) break;
      for (const auto& item : group->Items())
        if (item->Visible() && item.get() != FForgetting)
          live.push_back(ItemNode(item.get(), group));
      break;
    }
    case TKyAccessibleNode::TKind::Header:
    case TKyAccessibleNode::TKind::Action:
    case TKyAccessibleNode::TKind::Item: break;
  }
  FListed += live.size();
  return live;
}

kyplat::TAccessibleNode* TKyAccessibleTree::NodeOf(const kyplat::TObject* object) {
  if (object == nullptr) return nullptr;
  Root();
  // Only what a walk from the root reaches now.
  for (TKyAccessibleNode* group : LiveChildren(*FRoot)) {
    if (group->Group() == object) return group;
    for (TKyAccessibleNode* child : LiveChildren(*group))
      if (child->Item() == object || (child->Action() != nullptr && child->Action() == object))
        return child;
  }
  return nullptr;
}

kyplat::TAccessibleNode* TKyAccessibleTree::HeaderNodeOf(const TKyGroup* group) {
  auto* node = dynamic_cast<TKyAccessibleNode*>(NodeOf(group));
  return node != nullptr ? HeaderNode(node->Group()) : nullptr;
}

void TKyAccessibleTree::Drop(TKyAccessibleNode* node) {
  // Those under it first; for a group also the nodes of items that are not
  // listed now (hidden, or made by an ask since the last Sync).
  std::vector<TKyAccessibleNode*> under;
  if (node->Kind() == TKyAccessibleNode::TKind::Bar) {
    for (auto& [object, n] : FNodes)
      if (n->Kind() == TKyAccessibleNode::TKind::Group) under.push_back(n.get());
  } else if (node->Kind() == TKyAccessibleNode::TKind::Group) {
    if (auto it = FHeaders.find(node->Group()); it != FHeaders.end()) under.push_back(it->second.get());
    for (auto& [object, n] : FNodes)
      if ((n->Kind() == TKyAccessibleNode::TKind::Item ||
           n->Kind() == TKyAccessibleNode::TKind::Action) &&
          n->Group() == node->Group())
        under.push_back(n.get());
  }
  // In the order the tree lists them, the rest after.
  std::stable_sort(under.begin(), under.end(), [&](TKyAccessibleNode* a, TKyAccessibleNode* b) {
    const auto ia = std::find(node->FChildren.begin(), node->FChildren.end(), a);
    const auto ib = std::find(node->FChildren.begin(), node->FChildren.end(), b);
    return ia < ib;
  });
  for (TKyAccessibleNode* n : under) Drop(n);

  if (auto* parent = dynamic_cast<TKyAccessibleNode*>(node->Parent())) {
    auto& siblings = parent->FChildren;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  }
  if (node->FToldShowing) FShown.erase(std::remove(FShown.begin(), FShown.end(), node), FShown.end());
  if (FFocus == node) FFocus = nullptr;
  node->FDying = true;
  Raise(TAccessibleChange::Destroyed, node);
  switch (node->Kind()) {
    case TKyAccessibleNode::TKind::Bar: FRoot.reset(); break;
    case TKyAccessibleNode::TKind::Header: FHeaders.erase(node->Group()); break;
    case TKyAccessibleNode::TKind::Group: FNodes.erase(node->Group()); break;
    case TKyAccessibleNode::TKind::Item: FNodes.erase(node->Item()); break;
    case TKyAccessibleNode::TKind::Action: FNodes.erase(node->Action()); break;
  }
}

void TKyAccessibleTree::Forget(const kyplat::TObject* object) {
  ++FListStamp;
  if (FRoot == nullptr || object == nullptr) return;
  auto it = FNodes.find(object);
  if (it == FNodes.end()) return;
  // The object is half gone: whoever asks the tree while it drops the nodes
  // (a backend handling the events) no longer finds it.
  const kyplat::TObject* outer = FForgetting;
  FForgetting = object;
  Drop(it->second.get());
  FForgetting = outer;
}

void TKyAccessibleTree::SyncNode(TKyAccessibleNode& node) {
  ++FCompared;
  if (const std::string* kept = node.NameInPlace(); kept != nullptr) {
    if (*kept != node.FToldName) {
      node.FToldName = *kept;
      Raise(TAccessibleChange::Name, &node);
    }
  } else if (std::string name = node.Name(); name != node.FToldName) {
    node.FToldName = std::move(name);
    Raise(TAccessibleChange::Name, &node);
  }
  if (node.Kind() == TKyAccessibleNode::TKind::Header && !node.FDying &&
      node.Group()->Badge() != node.FToldDescription) {
    node.FToldDescription = node.Group()->Badge();
    Raise(TAccessibleChange::Description, &node);
  }
  const TAccessibleState now = node.AnnouncedState();
  if (now != node.FToldState) {
    const TAccessibleState changed = kyplat::ChangedStates(node.FToldState, now);
    node.FToldState = now;
    Raise(TAccessibleChange::State, &node, changed);
  }
  int lo = 0;
  int hi = 0;
  int value = 0;
  if (node.Value(lo, hi, value) && value != node.FToldValue) {
    node.FToldValue = value;
    Raise(TAccessibleChange::Value, &node);
  }
}

bool TKyAccessibleTree::ListsAsTold(const TKyAccessibleNode& node) const {
  // The walk of LiveChildren, compared as it goes, without making a node.
  const std::vector<TKyAccessibleNode*>& told = node.FChildren;
  std::size_t at = 0;
  switch (node.Kind()) {
    case TKyAccessibleNode::TKind::Bar:
      for (int i = 0; i < FBar.Groups().Count(); ++i) {
        const TKyGroup* group = FBar.Groups().Items(i);
        if (group == FForgetting || group->FilteredOut()) continue;
        if (at == told.size() || told[at]->Kind() != TKyAccessibleNode::TKind::Group ||
            told[at]->Group() != group)
          return false;
        ++at;
      }
      break;
    case TKyAccessibleNode::TKind::Group: {
      const TKyGroup* group = node.Group();
      if (group == FForgetting) break;
      if (told.empty() || told[0]->Kind() != TKyAccessibleNode::TKind::Header) return false;
      at = 1;
      for (int k = 0; k < group->HeaderActionCount(); ++k) {
        const TKyHeaderAction* action = group->HeaderAction(k);
        if (action == FForgetting) continue;
        if (at == told.size() || told[at]->Action() != action) return false;
        ++at;
      }
      if (!IsOpen(*group)) break;
      for (const auto& item : group->Items()) {
        if (!item->Visible() || item.get() == FForgetting) continue;
        if (at == told.size() || told[at]->Item() != item.get()) return false;
        ++at;
      }
      break;
    }
    case TKyAccessibleNode::TKind::Header:
    case TKyAccessibleNode::TKind::Action:
    case TKyAccessibleNode::TKind::Item: break;
  }
  return at == told.size();
}

TKyAccessibleNode* TKyAccessibleTree::FocusNode() {
  TKyBarObject* object = FBar.FocusObject();
  if (object == nullptr || !HasFocus(FBar)) return nullptr;
  // The node told last, while it stands for the same object: a node that
  // left the tree went with its Drop, and the tree lists what it told.
  if (auto* told = dynamic_cast<TKyAccessibleNode*>(FFocus);
      told != nullptr && told->FocusTarget() == object)
    return told;
  auto* group = dynamic_cast<TKyGroup*>(object);
  return dynamic_cast<TKyAccessibleNode*>(group != nullptr ? HeaderNodeOf(group) : NodeOf(object));
}

void TKyAccessibleTree::SyncFocus() {
  TKyAccessibleNode* focus = FocusNode();
  if (focus != FFocus) {
    FFocus = focus;
    if (focus != nullptr) Raise(TAccessibleChange::Focus, focus);
  }
}

void TKyAccessibleTree::SyncGroup(TKyAccessibleNode& group) {
  SyncNode(group);
  // By place: a handler of the events may not change the lists, but the
  // walk reads nothing it could have freed.
  for (std::size_t i = 0; i < group.FChildren.size(); ++i) SyncNode(*group.FChildren[i]);
}

void TKyAccessibleTree::KnowNode(TKyAccessibleNode& node) {
  // Depth first, in the tree's order (FShown keeps it).
  node.FChildren = LiveChildren(node);
  node.FToldState = node.AnnouncedState();
  int lo = 0;
  int hi = 0;
  node.Value(lo, hi, node.FToldValue);
  node.FToldShowing = node.Kind() != TKyAccessibleNode::TKind::Bar && node.InView();
  if (node.FToldShowing) FShown.push_back(&node);
  for (TKyAccessibleNode* child : node.FChildren) KnowNode(*child);
}

void TKyAccessibleTree::SyncChildren(TKyAccessibleNode& parent,
                                     std::vector<TKyAccessibleNode*>* more) {
  if (ListsAsTold(parent)) {
    if (more != nullptr) {
      for (TKyAccessibleNode* child : parent.FChildren)
        if (child->Kind() == TKyAccessibleNode::TKind::Group) more->push_back(child);
    }
    return;
  }
  const std::vector<TKyAccessibleNode*> live = LiveChildren(parent);
  const std::vector<TKyAccessibleNode*> told = parent.FChildren;
  for (TKyAccessibleNode* child : told)
    if (std::find(live.begin(), live.end(), child) == live.end()) Drop(child);
  parent.FChildren = live;
  for (TKyAccessibleNode* child : live) {
    if (std::find(told.begin(), told.end(), child) != told.end()) {
      if (more != nullptr && child->Kind() == TKyAccessibleNode::TKind::Group)
        more->push_back(child);
      continue;
    }
    // A new group's header and items come with it.
    KnowNode(*child);
    Raise(TAccessibleChange::ChildAdded, child);
  }
}

bool TKyAccessibleTree::Listed(const TKyAccessibleNode& group) const {
  const auto& groups = FRoot->FChildren;
  return group.Parent() == FRoot.get() && !group.FDying &&
         std::find(groups.begin(), groups.end(), &group) != groups.end();
}

void TKyAccessibleTree::Touched(const TKyGroup* group) {
  ++FListStamp;
  if (FRoot == nullptr) return;
  if (group == nullptr) {
    FBehind = true;
  } else if (std::find(FTouched.begin(), FTouched.end(), group) == FTouched.end()) {
    FTouched.push_back(group);
  }
}

void TKyAccessibleTree::Sync(bool showing) {
  ++FListStamp;
  if (FRoot == nullptr) return;
  if (FSyncing || FBar.Updating()) {
    FBehind = true;
    return;
  }
  FSyncing = true;
  const bool whole = FBehind;
  FBehind = false;
  std::vector<const TKyGroup*> touched;
  touched.swap(FTouched);
  // The groupings to compare, in the tree's order.
  std::vector<TKyAccessibleNode*> groups;
  if (whole) {
    // Children first, top-down: what went, then what came.
    SyncChildren(*FRoot, &groups);
    for (TKyAccessibleNode* group : groups) SyncChildren(*group, nullptr);
  } else {
    for (const TKyGroup* g : touched) {
      auto it = FNodes.find(g);
      if (it != FNodes.end() && Listed(*it->second)) groups.push_back(it->second.get());
    }
    std::sort(groups.begin(), groups.end(), [&](TKyAccessibleNode* a, TKyAccessibleNode* b) {
      return FBar.Groups().IndexOf(a->Group()) < FBar.Groups().IndexOf(b->Group());
    });
    for (TKyAccessibleNode* group : groups) SyncChildren(*group, nullptr);
  }
  // The keyboard's object, when the keyboard is in the bar: a group's
  // header, or an item.
  TKyAccessibleNode* focus = FocusNode();
  // Then states and values, in the tree's order.
  SyncNode(*FRoot);
  if (FBar.AccessibleStatus() != FToldStatus) {
    FToldStatus = FBar.AccessibleStatus();
    Raise(TAccessibleChange::Description, FRoot.get());
  }
  // By place: a handler of the events may not change the lists, but the
  // walk reads nothing it could have freed.
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (!whole && !Listed(*groups[i])) continue;
    SyncGroup(*groups[i]);
  }
  if (!whole) {
    // The focus left one object and reached another, maybe in a group no
    // change touched.
    if (FFocus != nullptr && FFocus != focus) SyncNode(*static_cast<TKyAccessibleNode*>(FFocus));
    if (focus != nullptr) SyncNode(*focus);
  }
  if (focus != FFocus) {
    FFocus = focus;
    if (focus != nullptr) Raise(TAccessibleChange::Focus, focus);
  }
  if (showing) CompareShowing();
  FSyncing = false;
}

void TKyAccessibleTree::SyncShowing() {
  if (FRoot == nullptr || FSyncing || FBar.Updating()) return;
  FSyncing = true;
  CompareShowing();
  FSyncing = false;
}

void TKyAccessibleTree::CompareShowing() {
  // The groupings lie top to bottom: those in view now follow the last one
  // above the client area's top (a grouping without a paint yet counts as
  // above).
  const int height = FBar.ClientHeight();
  const auto& groups = FRoot->FChildren;
  auto at = std::partition_point(groups.begin(), groups.end(), [](TKyAccessibleNode* g) {
    const TRect b = g->Bounds();
    return b.IsEmpty() || b.Bottom <= 0;
  });
  std::vector<TKyAccessibleNode*> shown;
  for (; at != groups.end(); ++at) {
    TKyAccessibleNode* group = *at;
    const TRect b = group->Bounds();
    if (b.IsEmpty()) continue;
    if (b.Top >= height) break;
    ++FCompared;
    if (group->InView()) shown.push_back(group);
    for (TKyAccessibleNode* child : group->FChildren) {
      ++FCompared;
      if (child->InView()) shown.push_back(child);
    }
  }
  // What left the view first, then what came into it.
  const std::vector<TKyAccessibleNode*> before = FShown;
  for (TKyAccessibleNode* node : before) node->FToldShowing = false;
  for (TKyAccessibleNode* node : shown) node->FToldShowing = true;
  TAccessibleState offscreen;
  offscreen.Offscreen = true;
  FShown = shown;
  for (TKyAccessibleNode* node : before)
    if (!node->FToldShowing) Raise(TAccessibleChange::State, node, offscreen);
  for (TKyAccessibleNode* node : shown)
    if (std::find(before.begin(), before.end(), node) == before.end())
      Raise(TAccessibleChange::State, node, offscreen);
}

void TKyAccessibleTree::SyncItem(const TKyCustomItem* item) {
  // Nothing moved: no other group, and nothing comes into view or leaves.
  Touched(item != nullptr ? item->Group() : nullptr);
  Sync(false);
}

// ---------------------------------------------------------------------------
// The bar's side
// ---------------------------------------------------------------------------

kyplat::TAccessibleNode* TKyBar::AccessibleRoot() {
  if (FDestroying) return nullptr;
  if (FAccessible == nullptr) FAccessible = std::make_unique<TKyAccessibleTree>(*this);
  return &FAccessible->Root();
}

void TKyBar::ForgetAccessible(const kyplat::TObject* object) {
  if (FAccessible != nullptr) FAccessible->Forget(object);
}

void TKyBar::SyncAccessible() {
  if (FAccessible != nullptr) FAccessible->Sync();
}

void TKyBar::SyncAccessible(const TKyCustomItem* changed) {
  if (FAccessible != nullptr) FAccessible->SyncItem(changed);
}

void TKyBar::SyncAccessibleLaidOut() {
  if (FAccessible != nullptr) FAccessible->Sync(false);
}

void TKyBar::AccessibleScrolled() {
  if (FAccessible != nullptr) FAccessible->SyncShowing();
}

void TKyBar::AccessibleTouched(const TKyGroup* group) {
  if (FAccessible != nullptr) FAccessible->Touched(group);
}

void TKyBar::ActivateObject(kyplat::TObject* object) {
  // As a release over the hot object does (pointer.cpp), without the pointer.
  const kyplat::TLifeGuard barAlive(this);
  const std::uint64_t shows = FShows;
  auto* target = dynamic_cast<TKyBarObject*>(object);
  const TKyActivation done = target != nullptr ? target->Activate() : TKyActivation{};
  if (done.Report && barAlive && FOnMenuItemClick) {
    // A copy: the handler may replace the event or free the bar.
    const TMenuItemClickEvent handler = FOnMenuItemClick;
    FActivating = target;
    handler(this, done.Id);
    if (barAlive) FActivating = nullptr;
  }
  if (barAlive) ShowActivation(shows);
}

}  // namespace kybar
