// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The content the bar widget's tests and teardown scenarios give a pane.

#include "backends/qt/kybar_widget.h"
#include "kybar/kybar.h"

namespace kyqt::testing {

// Two groups: items 1 ("Open") and 2 ("Print") in the special first, a long
// wrapping line in the second.
inline void Fill(TKyBarWidget& pane) {
  kybar::TKyBar& bar = pane.Bar();
  bar.BeginUpdate();
  kybar::TKyGroup* tasks = pane.addGroup("Tasks", true);
  pane.addItem(tasks, "Open", 1);
  pane.addItem(tasks, "Print", 2);
  kybar::TKyGroup* details = pane.addGroup("Details");
  pane.addLine(details, "one two three four five six seven eight nine ten eleven twelve");
  bar.EndUpdate();
}

}  // namespace kyqt::testing
