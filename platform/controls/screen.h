// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TScreen (the global Screen): the cursor table. Screen.Cursors[slot] is the
// cursor handle of a TCursor slot; the standard (negative) slots and crDefault
// are filled at start, positive slots by programs:
//
//   Screen.Cursors[crHand] = LoadCursor(nullptr, IDC_HAND);
//
// An empty slot shows the arrow. The model shows the cursor of the control
// under the pointer: the first Cursor other than crDefault up the parent chain
// (as a child window lets its parent decide), the arrow if none.

#include <map>

#include "cursor.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TCursorTable {
 public:
  TCursorTable();
  HCURSOR& operator[](TCursor slot) { return FSlots[slot]; }
  // The handle of a slot; an empty or unknown slot gives the arrow.
  HCURSOR Get(TCursor slot) const;
  TCursorShape ShapeOf(TCursor slot) const;
  // Back to the standard table (positive slots emptied), for tests.
  void Reset();

 private:
  std::map<TCursor, HCURSOR> FSlots;
};

class KYBAR_EXPORT TScreen {
 public:
  TCursorTable Cursors;
};

// An inline variable, so that it is constructed before any object defined
// after this header in a unit that includes it: the component's start-up runs
// at program start and fills a slot.
inline KYBAR_EXPORT TScreen Screen;

}  // namespace kyplat
