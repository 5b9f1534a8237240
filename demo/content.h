// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The demonstration's sample content: four groups that show every item kind.
// The window's handlers find what they change by position (group 0 and its
// first three items, item 6 of group 1), so the order here is fixed.

namespace demo {

class TForm1;

// Adds the four groups to the window's bar, which is in its update and
// already has its image lists: FormCreate's step between the click handler
// and EndUpdate.
void AddSampleContent(TForm1& form);

}  // namespace demo
