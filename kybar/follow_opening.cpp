// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Following an opening group with the scroll position (TKyBar::FollowOpening).
//
// The layout is in buffer pixels and the scroll position in the window's;
// a buffer row is taken to the window's with LogicalWithin (scale.h).

#include <algorithm>
#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/metrics_p.h"
#include "kybar/scale.h"

namespace kybar {

namespace {

// Where the paint puts the group's header slot: below every shown group
// above it, each with its header, the part of its body that shows (an
// animating one's too) and the gap. (The layout counts a closing body as
// gone at once; the picture does not.)
int ShownTop(const TKyBar& bar, const TKyGroup& target) {
  std::int64_t y = bar.Scaled(kContentTop);
  for (int i = 0; i < bar.Groups().Count(); ++i) {
    const TKyGroup* g = bar.Groups().Items(i);
    if (g == &target) break;
    if (g->FilteredOut()) continue;
    y += bar.Scaled(kHeaderHeight) + bar.Scaled(kGroupGap);
    if (g->State() != gsCollapsed) y += g->VisibleHeight();
  }
  return static_cast<int>(std::clamp<std::int64_t>(y, 0, INT32_MAX));
}

}  // namespace

void TKyBar::FollowStart(TKyGroup& group, bool opening) {
  group.SetFollowBody(false);
  if (!FFollowOpening) return;
  if (FPointerActivation && FHot == &group) {
    // The clicked header: where it is on the screen now.
    FAnchor = &group;
    FAnchorAlive = group.LifeToken();
    FAnchorViewTop = LogicalWithin(ShownTop(*this, group), FScaleUnits) - VertScrollBar().Position();
    return;
  }
  if (!FPointerActivation) group.SetFollowBody(opening);
}

void TKyBar::FollowMotion() {
  if (!FFollowOpening || FGroups == nullptr || FUpdating) return;
  kyplat::TControlScrollBar& scroll = VertScrollBar();
  bool moving = false;
  for (int i = 0; i < FGroups->Count(); ++i) {
    const TKyGroup* g = FGroups->Items(i);
    if (g->State() == gsExpanding || g->State() == gsCollapsing) moving = true;
  }
  if (FAnchor != nullptr && FAnchorAlive != nullptr && *FAnchorAlive &&
      FGroups->IndexOf(FAnchor) >= 0 && !FAnchor->FilteredOut()) {
    scroll.SetPosition(LogicalWithin(ShownTop(*this, *FAnchor), FScaleUnits) - FAnchorViewTop);
  } else {
    for (int i = 0; i < FGroups->Count(); ++i) {
      TKyGroup* g = FGroups->Items(i);
      if (!g->FollowsBody()) continue;
      if (g->State() != gsExpanding && g->State() != gsExpanded) {
        g->SetFollowBody(false);
        continue;
      }
      const int shownTop = ShownTop(*this, *g);
      const int top = LogicalWithin(shownTop, FScaleUnits);
      const std::int64_t bottomDevice =
          std::int64_t{shownTop} + Scaled(kHeaderHeight) + g->VisibleHeight();
      const int bottom = LogicalCover(static_cast<int>(std::min<std::int64_t>(bottomDevice, INT32_MAX)),
                                      FScaleUnits);
      const int position = scroll.Position();
      const int height = ClientHeight();
      if (bottom > position + height) {
        const int wanted = std::min(top, bottom - height);
        if (wanted > position) scroll.SetPosition(wanted);
      }
      if (g->State() == gsExpanded) g->SetFollowBody(false);
    }
  }
  if (!moving) {
    FAnchor = nullptr;
    FAnchorAlive.reset();
  }
}

}  // namespace kybar
