// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Small types shared by the bar, its groups and its items.

#include <cstdint>
#include <functional>

#include "../platform/object.h"

namespace kybar {

// OnMenuItemClick: Sender is the bar, Id the clicked item's number.
using TMenuItemClickEvent = std::function<void(kyplat::TObject* Sender, int Id)>;

// The state of a group; stored in one byte.
enum class TKyGroupState : std::uint8_t { gsExpanded = 0, gsCollapsed = 1, gsExpanding = 2, gsCollapsing = 3 };
inline constexpr TKyGroupState gsExpanded = TKyGroupState::gsExpanded;
inline constexpr TKyGroupState gsCollapsed = TKyGroupState::gsCollapsed;
inline constexpr TKyGroupState gsExpanding = TKyGroupState::gsExpanding;
inline constexpr TKyGroupState gsCollapsing = TKyGroupState::gsCollapsing;

class TKyBar;
class TKyGroup;
class TKyGroups;
class TKyCustomItem;
class TKyMenuItem;
class TKyCheckBox;
class TKyBmp;
class TKyLine;
class TKyProgressBar;
class TKyBarObject;
class TKyHeaderAction;

}  // namespace kybar
