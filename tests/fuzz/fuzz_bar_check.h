// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The bar's invariants, checked by the fuzz targets after each call that
// leaves the bar out of an update:
//   0 <= content height <= what a buffer of the paint box's width holds;
//   the paint box covers the content at the scale (or stops at the limit),
//   at least that while a group collapses; its buffer is its size at the
//   scale;
//   the scroll range is the paint box's height, the position inside it;
//   every group's visible height within 0 .. its full height, its timer
//   running exactly while it opens or closes;
//   the hot object nil or one of the bar's live objects.

#include <algorithm>
#include <vector>

#include "fuzz_check.h"
#include "kybar/kybar.h"
#include "kybar/scale.h"

inline void CheckBar(kybar::TKyBar& bar) {
  std::vector<const kyplat::TObject*> live;
  bool collapsing = false;
  for (int i = 0; i < bar.Groups().Count(); ++i) {
    const kybar::TKyGroup* g = bar.Groups().Items(i);
    live.push_back(g);
    for (const auto& item : g->Items()) live.push_back(item.get());
    FUZZ_CHECK(g->VisibleHeight() >= 0 && g->VisibleHeight() <= g->FullHeight());
    const bool animating = g->State() == kybar::gsExpanding || g->State() == kybar::gsCollapsing;
    FUZZ_CHECK(g->Timer()->Enabled() == animating);
    if (g->State() == kybar::gsCollapsing) collapsing = true;
  }
  const kybar::TFlickerFreePaintBox* box = bar.PaintBox();
  const int units = bar.ScaleUnits();
  const int held = kybar::TKyBar::MaxContentHeight(box->BufferWidth());
  const int content = bar.ContentHeight();
  FUZZ_CHECK(content >= 0 && content <= held);
  if (!bar.LayoutDirty()) {
    int cover = kybar::LogicalCover(content, units);
    if (kybar::ScaleLength(cover, units) > held) cover = kybar::LogicalWithin(held, units);
    if (collapsing)
      FUZZ_CHECK(box->Height() >= cover);
    else
      FUZZ_CHECK(box->Height() == cover);
  }
  FUZZ_CHECK(box->Buffer()->Width() == kybar::ScaleLength(box->Width(), units));
  FUZZ_CHECK(box->Buffer()->Height() == kybar::ScaleLength(box->Height(), units));
  kyplat::TControlScrollBar& vert = bar.VertScrollBar();
  FUZZ_CHECK(vert.Range() == box->Height());
  FUZZ_CHECK(vert.Position() >= 0 && vert.Position() <= std::max(vert.MaxPosition(), 0));
  const kyplat::TObject* hot = bar.Hot();
  FUZZ_CHECK(hot == nullptr || std::find(live.begin(), live.end(), hot) != live.end());
}
