// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The bar's remembered state: which groups are open, the scroll position and
// the focused object, as a small byte string a program keeps between runs
// (TKyBar::SaveState, TKyBar::RestoreState).
//
// Groups are named by their keys (TKyGroup::SetKey); a group without a key
// is left out, and of groups sharing a key only the first counts. The string,
// all numbers unsigned LEB128 (7 bits a byte, low first) unless said:
//   "KyPS"                 4 bytes, the mark of a saved pane state
//   version                1 byte, 1
//   group count            then per group: key length, key bytes, and one
//                          byte 1 (open) or 0 (closed); an opening group
//                          counts as open, a closing one as closed
//   scroll position        the vertical scroll bar's, in the window's pixels
//   focus                  1 byte: 0 none, 1 a header, 2 an item; then for
//                          1 and 2 the group's key (length, bytes), for 2
//                          the item's index in its group's list
//   check                  4 bytes, CRC-32 (IEEE) of everything before it,
//                          lowest byte first
//
// RestoreState reads the whole string first. A string without the mark,
// cut short, with bytes after its end or a check that does not match raises
// EKyPaneState naming what is wrong; one of a newer version raises it naming
// both versions; either way nothing changes. A valid string is applied
// without animation: every keyed group it names opens or closes at once
// (through Toggle: the toggle events are raised and a handler may refuse;
// a group in motion the other way first turns, then every group in motion
// comes to rest where it is heading), groups it
// does not name and keys it names that no group has are left alone, then
// the scroll position is set (clamped to the content) and the focus given
// when its group (and item) is still there and in the focus order. One
// OnStateChanged follows.

#include <stdexcept>
#include <string>
#include "kybar_export.h"

namespace kybar {

class KYBAR_EXPORT EKyPaneState : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The version SaveState writes and the newest RestoreState reads.
inline constexpr int kPaneStateVersion = 1;

}  // namespace kybar
