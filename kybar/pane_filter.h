// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Find in the pane (TKyBar::SetFilter).
//
// A filter text narrows the bar to what matches it. An item matches when its
// name or its description holds the text (a menu item's or check box's
// caption or hint, a text line's text; pictures and progress bars have
// neither), compared without case and accents (text_fold_p.h: Latin,
// Greek and Cyrillic letters). A group's caption matching counts as a match
// of all its items. Then:
//   - every group with a match is shown open (at once, without animation
//     and without the toggle events: the filter changes the view, not the
//     groups' own state);
//   - a group without any match is hidden: it takes no room, is never hit,
//     leaves the focus order and is invisible to assistive technology;
//   - an item that does not match is hidden the same way (the program's own
//     SetVisible is kept apart and still counts);
//   - the matched part of a menu item's or check box's caption is drawn in
//     the bar's hot text colour and underlined (the rest as before), on
//     every line it spans (not on a line cut with an ellipsis, nor in a
//     right-to-left paragraph);
//   - the bar's accessible description becomes "N matches" ("1 match",
//     "No matches"), and assistive technology is told it changed.
// FilterMatches() is the number of items that match.
//
// Clearing the filter (the empty text) shows everything again and gives
// every group the open or closed state it had before the filter came on.
// While a filter is on, a group can still be toggled; SaveState records the
// groups' states from before the filter. Content added while a filter is on
// (items and groups, inserted or appended, and items shown with SetVisible)
// is filtered as it comes: when the change that brought it ends, the filter
// is applied again, a group that comes into view is shown open, and groups
// already in view keep the state they have (one closed by the user stays
// closed). A new group's own state is the one it gets back when the filter
// is cleared. A caption or hint changed in place is matched again at the
// next SetFilter.
