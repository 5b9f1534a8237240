// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyBarObject: what the pointer, the keyboard and assistive technology ask of
// the things in a bar: a group (its header) and every item. Each kind answers
// for itself, so the bar never asks which class an object is.
//
//   question             group (header)        menu item           check box
//   HitRect              HeaderRect            ItemRect            ItemRect
//   LookGroup            itself                its group           its group
//   HintText             none                  Hint                Hint
//   HotCursor            crHand                crHand              crHand if enabled,
//                                                                  else unchanged
//   CanFocus             yes                   yes                 if enabled
//   FocusRect            around the caption    around the text     around the text
//   Activate             Toggle                report Id           enabled: toggle,
//                                                                  report Id
//   AccessibleRole       Grouping              Link                CheckBox
//
// A header's action button (header_action.h) answers as a small button: hit
// in its square, the group's look, its hint, crHand, focusable, its square
// as the focus frame, OnHeaderAction on activation, the role Button.
//
// The other items (picture, text line, progress bar, the placeholder) keep the
// defaults: never hit, no hot look, no hint, the cursor unchanged, no focus,
// nothing on activation; they are still named to assistive technology.

#include <cstdint>
#include <optional>
#include <string>

#include "types.h"
#include "../platform/controls/cursor.h"
#include "../platform/graphics/geometry.h"
#include "kybar_export.h"

namespace kybar {

// What an object is to assistive technology.
enum class TKyRole : std::uint8_t {
  Pane,         // the bar
  Grouping,     // a group; its header is its heading
  Link,         // a menu item
  CheckBox,     // a check box item
  StaticText,   // a text line
  Graphic,      // a picture
  ProgressBar,  // a progress bar
  Unknown,      // an item kind that does not say
  Button,       // a header's action button (header_action.h)
};

// The states assistive technology reads.
struct KYBAR_EXPORT TKyAccessibleState {
  bool Focusable = false;
  bool Focused = false;
  bool Hot = false;          // under the pointer
  bool Disabled = false;
  bool Checkable = false;
  bool Checked = false;
  bool Expandable = false;
  bool Expanded = false;
  bool Invisible = false;    // hidden, or in a closed group
  friend bool operator==(const TKyAccessibleState&, const TKyAccessibleState&) = default;
};

// What activation did, for the bar to report.
struct KYBAR_EXPORT TKyActivation {
  bool Report = false;  // raise OnMenuItemClick with Id
  int Id = 0;
};

class KYBAR_EXPORT TKyBarObject : public kyplat::TObject {
 public:
  // Where the pointer hits the object, from the last paint; an empty
  // rectangle is never hit.
  virtual kyplat::TRect HitRect() const { return {}; }
  // The group that repaints when the object becomes or stops being hot (its
  // look depends on it); nullptr when the object has no hot look.
  virtual TKyGroup* LookGroup() const { return nullptr; }
  // The hint shown while the object is hot; empty switches the hint off.
  virtual std::string HintText() const { return {}; }
  // The paint box's cursor while the object is hot; nothing leaves it as it
  // is.
  virtual std::optional<kyplat::TCursor> HotCursor() const { return std::nullopt; }
  // The pointer over the object makes it the hot object (its hover look,
  // hint and cursor). An object that answers false (a disabled link) is
  // passed over: over it nothing is hot, as over empty room.
  virtual bool CanBeHot() const { return true; }
  // The keyboard can put the focus on the object (visibility aside).
  virtual bool CanFocus() const { return false; }
  // The dotted focus frame's rectangle, from the last paint.
  virtual kyplat::TRect FocusRect() const { return {}; }
  // A click or Enter/Space: what it does to the object; whether the bar then
  // reports it, and with which number.
  virtual TKyActivation Activate() { return {}; }

  // ---- Assistive technology ----
  virtual TKyRole AccessibleRole() const { return TKyRole::Unknown; }
  virtual std::string AccessibleName() const { return {}; }
  virtual std::string AccessibleDescription() const { return {}; }
  virtual TKyAccessibleState AccessibleState() const { return {}; }
  // A progress bar's range and value; false for other objects.
  virtual bool AccessibleValue(int& /*minimum*/, int& /*maximum*/, int& /*value*/) const {
    return false;
  }
};

}  // namespace kybar
