// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Find in the pane (pane_filter.h).

#include "kybar/pane_filter.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "kybar/bar.h"
#include "kybar/change.h"
#include "kybar/group.h"
#include "kybar/item.h"
#include "kybar/text_fold_p.h"

namespace kybar {

namespace {

std::string CountText(int n) {
  if (n == 0) return "No matches";
  if (n == 1) return "1 match";
  return std::to_string(n) + " matches";
}

bool Holds(const std::string& text, const std::u32string& needle, std::size_t& begin,
           std::size_t& end) {
  return FindFolded(FoldText(text), needle, begin, end);
}

}  // namespace

void TKyBar::ShowGroupAtRest(TKyGroup& group, bool open) {
  group.ShowAtRest(open);
}

void TKyBar::SetFilter(const std::string& text) {
  if (FGroups == nullptr) return;
  // This change's own close has nothing new to filter.
  struct TFiltering {
    bool& Flag;
    bool Was;
    explicit TFiltering(bool& flag) : Flag(flag), Was(flag) { Flag = true; }
    ~TFiltering() { Flag = Was; }
    TFiltering(const TFiltering&) = delete;
    TFiltering& operator=(const TFiltering&) = delete;
  } filtering(FFiltering);
  // Items shown and hidden, groups opened: the layout and the lists change.
  const TKyChange change(this, TKyWhat::Items, TKyShow::Now);
  ApplyFilter(text, false);
}

void TKyBar::ApplyFilter(const std::string& text, bool again) {
  if (FGroups == nullptr) return;
  // Groups that came since the filter came on: their own state is the one
  // to give back when it goes.
  std::vector<const TKyGroup*> fresh;
  if (again) {
    for (int i = 0; i < FGroups->Count(); ++i) {
      TKyGroup* g = FGroups->Items(i);
      bool open = false;
      if (FilterSavedOpen(*g, open)) continue;
      FFilterSaved.push_back({g, g->LifeToken(), g->IsOpen()});
      fresh.push_back(g);
    }
  }
  if (FFilter.empty() && !text.empty()) {
    FFilterSaved.clear();
    for (int i = 0; i < FGroups->Count(); ++i) {
      TKyGroup* g = FGroups->Items(i);
      FFilterSaved.push_back({g, g->LifeToken(), g->IsOpen()});
    }
  }
  FFilter = text;
  FFilterMatches = 0;
  const std::u32string needle = FoldText(text).Text;
  for (int i = 0; i < FGroups->Count(); ++i) {
    TKyGroup& g = *FGroups->Items(i);
    std::size_t begin = 0;
    std::size_t end = 0;
    const bool filtering = !text.empty();
    const bool captionHit = filtering && Holds(g.Caption(), needle, begin, end);
    int hits = captionHit ? 1 : 0;
    bool anyItem = false;
    for (const auto& item : g.Items()) {
      item->SetMatch(0, 0);
      bool hit = false;
      if (filtering) {
        if (Holds(item->AccessibleName(), needle, begin, end)) {
          hit = true;
          item->SetMatch(begin, end);
        } else {
          hit = Holds(item->AccessibleDescription(), needle, begin, end);
        }
      }
      item->SetFilteredOut(filtering && !hit && !captionHit);
      if (hit && item->VisibleSet()) {
        ++hits;
        anyItem = true;
      }
      if (item->FilteredOut()) ForgetObject(item.get());
    }
    const bool wasHidden = g.FilteredOut();
    g.SetFilteredOut(filtering && !captionHit && !anyItem);
    if (g.FilteredOut()) ForgetObject(&g);
    // Filtering again, a group already shown keeps the state the user gave
    // it since; one that comes into view is shown open.
    if (filtering && !g.FilteredOut() && (!again || wasHidden ||
                                               std::find(fresh.begin(), fresh.end(), &g) != fresh.end()))
      ShowGroupAtRest(g, true);
    FFilterMatches += hits;
    g.ForgetGeometry();
  }
  if (text.empty()) {
    for (const TFilterSaved& saved : FFilterSaved)
      if (*saved.Alive) ShowGroupAtRest(*saved.Group, saved.Open);
    FFilterSaved.clear();
  }
  FAccessibleStatus = text.empty() ? std::string() : CountText(FFilterMatches);
  ValidateFocus();
}

bool TKyBar::FilterSavedOpen(const TKyGroup& group, bool& open) const {
  if (FFilter.empty()) return false;
  for (const TFilterSaved& saved : FFilterSaved) {
    if (saved.Group == &group && *saved.Alive) {
      open = saved.Open;
      return true;
    }
  }
  return false;
}

}  // namespace kybar
