// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Where a header's badge and action buttons go (header_action.h has the
// arithmetic), worked out once by TKyGroup::PlaceHeaderExtras for the paint
// and the hit tests.

#include <array>

#include "kybar/group.h"
#include "kybar/header_action.h"
#include "platform/graphics/geometry.h"

namespace kybar {

struct TKyGroup::THeaderPlaces {
  // The badge's frame (empty without a badge) and where its text starts.
  kyplat::TRect Badge{};
  int BadgeTextLeft = 0;
  int BadgeTextTop = 0;
  // The action buttons' squares, in the order of the group's actions.
  std::array<kyplat::TRect, kMaxHeaderActions> Actions{};
  int ActionCount = 0;
  // The caption clip's right edge.
  int CaptionRight = 0;
};

}  // namespace kybar
