// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Assistive technology. A control whose inside is drawn rather than built
// from controls (the task pane's groups and items) describes that inside as a
// tree of TAccessibleNode, in terms that no window system owns; a backend
// maps the tree onto its own accessibility API (the Qt backend onto
// QAccessibleInterface, and through it AT-SPI on Linux) and hears of changes
// through TBackend::AccessibleEvent.
//
// The tree:
//   - its root stands for the control itself (TAccessibleProvider::
//     AccessibleRoot); every other node has a parent that never changes;
//   - a node is in the tree while its parent lists it; what the control does
//     not show (a hidden item, the items of a closed group) is not listed;
//   - a node lives until a Destroyed event names it; a backend drops every
//     reference to it then, and never asks it anything afterwards;
//   - bounds are in the client coordinates of the control, as the screen
//     shows them now (a scrolled inside has moved);
//   - DoAction does exactly what the pointer's click on the same thing does,
//     handlers included: it may run a modal loop, or free the control.
//
// Nothing here depends on a backend: the tree can be read and driven with
// none installed.

#include <cstdint>
#include <string>
#include <vector>

#include "../graphics/geometry.h"
#include "kybar_export.h"

namespace kyplat {

class TControl;

enum class TAccessibleRole : std::uint8_t {
  Pane,         // the control that holds the rest
  Grouping,     // a group of related objects
  Heading,      // the heading of a grouping
  Link,         // a text that acts when clicked
  Button,
  CheckBox,
  StaticText,
  Graphic,      // a picture
  ProgressBar,  // with a range and a value
  Unknown,
};

// What assistive technology reads of a node's condition.
struct KYBAR_EXPORT TAccessibleState {
  bool Focusable = false;
  bool Focused = false;
  bool HotTracked = false;  // under the pointer
  bool Disabled = false;
  bool Checkable = false;
  bool Checked = false;
  bool Expandable = false;
  bool Expanded = false;
  bool Collapsed = false;
  bool Offscreen = false;  // outside the control's visible part
  bool ReadOnly = false;   // text that can be read, not edited
  friend bool operator==(const TAccessibleState&, const TAccessibleState&) = default;
};

// The states that differ between two readings.
KYBAR_EXPORT TAccessibleState ChangedStates(const TAccessibleState& before, const TAccessibleState& after);

enum class TAccessibleAction : std::uint8_t {
  Press,     // what a click does
  Toggle,    // a check box's click
  Expand,    // open a closed grouping (nothing when open)
  Collapse,  // close an open grouping (nothing when closed)
};

class KYBAR_EXPORT TAccessibleNode {
 public:
  virtual ~TAccessibleNode() = default;

  // The control whose inside the tree describes.
  virtual TControl& Control() const = 0;
  // nullptr for the root.
  virtual TAccessibleNode* Parent() const = 0;
  virtual int ChildCount() const = 0;
  // nullptr outside 0 .. ChildCount() - 1.
  virtual TAccessibleNode* Child(int index) const = 0;
  // This node's index among its parent's children; -1 for the root or when
  // the parent does not list it.
  int IndexInParent() const;

  virtual TAccessibleRole Role() const = 0;
  // Texts in the program's encoding, like every string of the platform.
  virtual std::string Name() const { return {}; }
  virtual std::string Description() const { return {}; }
  virtual TAccessibleState State() const { return {}; }
  // In the control's client coordinates; empty where nothing shows.
  virtual TRect Bounds() const { return {}; }

  virtual std::vector<TAccessibleAction> Actions() const { return {}; }
  // False when the node has no such action.
  virtual bool DoAction(TAccessibleAction /*action*/) { return false; }
  // A node with a range and a value (a progress bar): true and the three.
  virtual bool Value(int& /*minimum*/, int& /*maximum*/, int& /*value*/) const { return false; }
  // The node whose text names this one (a region and its heading), or
  // nullptr. A backend with label relations relates the two and gives this
  // node no name of its own, so that the text is read once.
  virtual TAccessibleNode* LabelledBy() const { return nullptr; }
};

// A control that describes its inside to assistive technology. The backend
// asks for the root when assistive technology first looks at the control's
// window; the control keeps the tree and tells of its changes. nullptr: it
// has nothing to tell (it is being destroyed).
class KYBAR_EXPORT TAccessibleProvider {
 public:
  virtual TAccessibleNode* AccessibleRoot() = 0;

 protected:
  ~TAccessibleProvider() = default;
};

enum class TAccessibleChange : std::uint8_t {
  Focus,       // the node took the keyboard focus
  State,       // Changed holds the states that changed
  Value,       // the value changed
  Name,        // the name changed
  ChildAdded,  // the node appeared in its parent's list
  Destroyed,   // the node left the tree for good; drop it
  Description, // the description changed (a status to read out)
};

struct KYBAR_EXPORT TAccessibleEvent {
  TAccessibleChange What = TAccessibleChange::State;
  TAccessibleNode* Node = nullptr;
  TAccessibleState Changed;
};

// Hands the event to the installed backend.
KYBAR_EXPORT void RaiseAccessibleEvent(const TAccessibleEvent& event);

}  // namespace kyplat
