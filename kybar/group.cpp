// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The group model and the bar's group list.

#include "kybar/group.h"

#include <stdexcept>
#include <string>

#include "kybar/bar.h"
#include "platform/graphics/resample.h"
#include "kybar/metrics_p.h"

namespace kybar {

namespace {
// Milliseconds between ticks. Each tick moves the body by FSpeed pixels, so this sets the pace of
// the animation and not its number of steps.
constexpr int kAnimationInterval = 30;
}  // namespace

// ---------------------------------------------------------------------------
// TKyGroup
// ---------------------------------------------------------------------------

TKyGroup::TKyGroup(TKyBar* bar) : FBar(bar) {
  FItems.clear();
  FState = gsExpanded;
  FTimer = kyplat::CreateUnowned<kyplat::TTimer>();
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kAnimationInterval);
  // Capturing this holds because the group owns the timer and stays at one address: TKyGroups
  // moves only the pointer to it.
  FTimer->SetOnTimer([this](kyplat::TObject* sender) { AnimationTick(sender); });
  FFullHeight = kPlaceholderHeight;
  FTargetHeight = kPlaceholderHeight;
  FVisibleHeight = FFullHeight;
  FWidth = FBar->GroupWidth();
  FImageIndex = -1;
  FBackground.reset();
}

TKyGroup::~TKyGroup() {
  *FLife = false;
  FBar->ForgetHot(this);
  FItems.clear();  // each item forgets itself as the hot object
  FActions.clear();  // so does each action (and hands its focus to the group)
  FBar->ForgetFocus(this);  // a focused item handed the focus to this group
  FTimer.reset();
  FBackground.reset();
}

// The header's look: the bar repaints (its memos follow these fields).
void TKyGroup::SetCaption(std::string caption) {
  const TKyChange change(FBar, TKyWhat::Look, TKyShow::Now, this);
  FCaption = std::move(caption);
}

void TKyGroup::SetSpecial(bool special) {
  const TKyChange change(FBar, TKyWhat::Look, TKyShow::Now, this);
  FSpecial = special;
}

void TKyGroup::SetImageIndex(int index) {
  const TKyChange change(FBar, TKyWhat::Look, TKyShow::Now, this);
  FImageIndex = index;
}

void TKyGroup::SetBackground(const kyplat::TBitmap* picture) {
  const TKyChange change(FBar, TKyWhat::Resource, TKyShow::Later, this);
  if (picture != nullptr) {
    if (FBackground == nullptr) FBackground = std::make_unique<kyplat::TBitmap>();
    FBackground->Assign(*picture);
  } else {
    FBackground.reset();
  }
  FScaledBackground.reset();
  FBackgroundSizes.clear();
}

void TKyGroup::SetBackgroundSizes(const std::vector<const kyplat::TBitmap*>& pictures) {
  const TKyChange change(FBar, TKyWhat::Resource, TKyShow::Later, this);
  FBackgroundSizes.clear();
  for (const kyplat::TBitmap* picture : pictures) {
    if (picture == nullptr || picture->Empty()) continue;
    auto copy = std::make_unique<kyplat::TBitmap>();
    copy->Assign(*picture);
    FBackgroundSizes.push_back(std::move(copy));
  }
  FScaledBackground.reset();
}

void TKyGroup::ScaleChanged() {
  FScaledBackground.reset();
  for (const auto& item : FItems) item->ScaleChanged();
}

const kyplat::TBitmap* TKyGroup::BackgroundForScale() const {
  if (FBackground == nullptr || FBar->ScaleUnits() == kScaleOne) return FBackground.get();
  const int width = FBar->Scaled(FBackground->Width());
  const int height = FBar->Scaled(FBackground->Height());
  for (const auto& picture : FBackgroundSizes)
    if (picture->Width() == width && picture->Height() == height) return picture.get();
  if (FScaledBackground == nullptr) {
    FScaledBackground = std::make_unique<kyplat::TBitmap>();
    kyplat::Resample(*FBackground, FBar->Scaled(FBackground->Width()),
                     FBar->Scaled(FBackground->Height()), *FScaledBackground);
  }
  return FScaledBackground.get();
}

void TKyGroup::AppendItem(std::unique_ptr<TKyCustomItem> item) {
  if (!item) return;
  // The item shows with the next layout pass and render: rows a pass left
  // pending are drawn without it, and a change elsewhere renders everything.
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::AfterLayout, this);
  FItems.push_back(std::move(item));
}

// ---------------------------------------------------------------------------
// TKyGroups
// ---------------------------------------------------------------------------

TKyGroups::TKyGroups(TKyBar* bar) : FBar(bar) {}

TKyGroups::~TKyGroups() {
  // Groups go in list order, each while the others still exist.
  for (auto& group : FList) group.reset();
  FList.clear();
}

TKyGroup* TKyGroups::Add(const std::string& Caption, bool Special) {
  auto group = std::make_unique<TKyGroup>(FBar);
  group->SetCaption(Caption);
  group->SetSpecial(Special);
  TKyGroup* raw = group.get();
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Later);
  FList.push_back(std::move(group));
  return raw;
}

TKyGroup* TKyGroups::Items(int Index) const {
  // Checked while signed: -1 cast to size_t would become a huge index. An empty list rejects every
  // index.
  if (Index < 0 || Index >= Count()) {
    throw std::out_of_range("TKyGroups::Items: index " + std::to_string(Index) +
                            " is outside 0 .. " + std::to_string(Count() - 1));
  }
  return FList[static_cast<std::size_t>(Index)].get();
}

}  // namespace kybar
