// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Opening and closing a group.
//
//   from          event   condition      to            also
//   gsExpanded    Toggle  Animate        gsCollapsing  target 0, visible := full,
//                                                      step 0, limit, timer on
//   gsExpanded    Toggle  not Animate    gsCollapsed
//   gsCollapsed   Toggle  Animate        gsExpanding   target := full, visible 0,
//                                                      step := limit - 1, timer on
//   gsCollapsed   Toggle  not Animate    gsExpanded
//   gsExpanding   Toggle  Animate        gsCollapsing  target 0
//   gsCollapsing  Toggle  Animate        gsExpanding   target := full
//   animating     Toggle  not Animate    unchanged
//   gsExpanding   tick    step < 0       gsExpanded    visible := target, timer off
//   gsCollapsing  tick    step >= limit  gsCollapsed   visible := target, timer off
//
// "Animate" is the bar's Animating(): Animate on and no reduced motion.
// Every row ends with the bar's UpdateLayout and Repaint. Toggle asks the
// bar's OnGroupToggling and applies its policy first (group_policy.h); a
// row that ends at rest in the other state then raises OnGroupToggled. The step increment
// is FullHeight div 150 + 1, taken afresh each time.
//
// On a scaled bar the ramp runs in the window's (logical) pixels, so an
// animation takes as many ticks at every factor: the limit, the step and its
// increment come from the logical body height (the smallest whose scaled
// length covers FullHeight), and a tick moves the shown height by the step
// scaled. At 1 this is the documented ramp itself.

#include <algorithm>
#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/group_policy.h"

namespace kybar {

int RampLimit(int a, int b, int step) {
  // 64-bit running values: the sum can pass the int range before it stops.
  std::int64_t lo = std::min(a, b);
  const std::int64_t hi = std::max(a, b);
  // A step of 0 keeps r at 1 whatever the distance; no need to walk it.
  if (step == 0) return 1;
  std::int64_t r = 1;
  while (lo < hi) {
    // Only a negative step gets here: r shrinks from now on and lo never
    // reaches hi, so there is no ramp to count.
    if (r <= 0) return 1;
    lo += r;
    r += step;
  }
  return static_cast<int>(std::min<std::int64_t>(r, INT32_MAX));
}

namespace {
int StepIncrement(int fullHeight) { return fullHeight / 150 + 1; }
}  // namespace

int TKyGroup::RampHeight() const { return LogicalCover(FFullHeight, FBar->ScaleUnits()); }

void TKyGroup::Toggle() {
  if (FAsking) return;
  const bool opening = !IsOpen();
  const std::shared_ptr<const bool> alive = FLife;
  TKyBar* bar = FBar;
  // The handlers may change anything, this group included (group_policy.cpp).
  if (!bar->AskToggle(*this, opening) || !*alive) return;
  if (opening && bar->GroupPolicy() == TKyGroupPolicy::Exclusive) {
    bar->CloseAllBut(this);
    if (!*alive) return;
  }
  Move();
}

void TKyGroup::Move() {
  // Open or closed changes what the group lists to assistive technology.
  FBar->AccessibleTouched(this);
  // Reduced motion counts as animations off; so does a restored state.
  if (FBar->Animating() && !FBar->FInstantMotion) {
    bool started = false;
    switch (FState) {
      case gsExpanded:
        FTargetHeight = 0;
        FVisibleHeight = FFullHeight;
        FState = gsCollapsing;
        FTimer->SetEnabled(true);
        started = true;
        break;
      case gsCollapsed:
        FTargetHeight = FFullHeight;
        FVisibleHeight = 0;
        FState = gsExpanding;
        FTimer->SetEnabled(true);
        started = true;
        break;
      case gsExpanding:
        FTargetHeight = 0;
        FState = gsCollapsing;
        break;
      case gsCollapsing:
        FTargetHeight = FFullHeight;
        FState = gsExpanding;
        break;
    }
    if (FVisibleHeight > FFullHeight) FVisibleHeight = FFullHeight;
    if (started) {
      FMaxSpeed = RampLimit(0, RampHeight(), StepIncrement(RampHeight()));
      FSpeed = FState == gsExpanding ? FMaxSpeed - 1 : 0;
    }
  } else if (FState == gsExpanded) {
    FState = gsCollapsed;
  } else if (FState == gsCollapsed) {
    FState = gsExpanded;
  }
  FinishStep();
}

void TKyGroup::AnimationTick(kyplat::TObject* /*Sender*/) {
  const int d = StepIncrement(RampHeight());
  const std::int64_t step = FBar->Scaled(FSpeed);
  if (FState == gsExpanding) {
    // In 64 bits: a body close to the int limit must not overflow the sum.
    FVisibleHeight = static_cast<int>(
        std::min<std::int64_t>(std::int64_t{FVisibleHeight} + step, FFullHeight));
    FSpeed -= d;
  } else if (FState == gsCollapsing) {
    FVisibleHeight = static_cast<int>(std::max<std::int64_t>(std::int64_t{FVisibleHeight} - step, 0));
    FSpeed += d;
  }
  if (FSpeed >= FMaxSpeed || FSpeed < 0) {
    FVisibleHeight = FTargetHeight;
    FTimer->SetEnabled(false);
    FState = FVisibleHeight == 0 ? gsCollapsed : gsExpanded;
  }
  FinishStep();
}

void TKyGroup::Settle() {
  if (FState != gsExpanding && FState != gsCollapsing) return;
  FTimer->SetEnabled(false);
  FState = FState == gsExpanding ? gsExpanded : gsCollapsed;
  FVisibleHeight = FState == gsExpanded ? FFullHeight : 0;
  FTargetHeight = FVisibleHeight;
  FinishStep();
}

void TKyGroup::ShowAtRest(bool open) {
  FTimer->SetEnabled(false);
  FState = open ? gsExpanded : gsCollapsed;
  if (open) FVisibleHeight = FFullHeight;
  FTargetHeight = open ? FFullHeight : 0;
  FRestOpen = open;
}

void TKyGroup::FinishStep() {
  const bool atRest = FState == gsExpanded || FState == gsCollapsed;
  const bool report = atRest && (FState == gsExpanded) != FRestOpen;
  if (report) FRestOpen = FState == gsExpanded;
  const std::shared_ptr<const bool> alive = FLife;
  TKyBar* bar = FBar;
  const bool opened = FRestOpen;
  LayOutAndRepaint();
  if (report && *alive) bar->GroupToggled(*this, opened);
}

void TKyGroup::LayOutAndRepaint() {
  // The layout pass raises the bar's OnResize, whose handler may delete this
  // group (content that follows the bar's size): nothing of the group is
  // touched after it.
  TKyBar* bar = FBar;
  bar->UpdateLayout();
  bar->FollowMotion();
  bar->Repaint();
}

}  // namespace kybar
