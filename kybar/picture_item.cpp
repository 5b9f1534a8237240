// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The picture item and the group's AddPicture.

#include "kybar/picture_item.h"

#include <algorithm>
#include <cstdint>

#include "kybar/bar.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "kybar/metrics_p.h"
#include "platform/graphics/resample.h"
#include "platform/graphics/canvas.h"

namespace kybar {

TKyBmp::TKyBmp(TKyGroup* group) : TKyCustomItem(group) {}

std::unique_ptr<TKyBmp> TKyBmp::CreatePicture(TKyGroup* group, const kyplat::TBitmap* graphic) {
  auto item = std::make_unique<TKyBmp>(group);
  if (graphic != nullptr) item->SetPicture(graphic);
  return item;
}

TKyBmp::~TKyBmp() = default;

void TKyBmp::SetPicture(const kyplat::TBitmap* graphic) {
  // The whole bar repaints unless it is in an update (the layout pass is
  // the program's, as after the add operations); named by its group, whose
  // memos see the new size.
  const TKyChange change(Bar(), TKyWhat::Look, TKyShow::Now, Group());
  if (graphic != nullptr && graphic->Width() != 0) {
    // Height * 153 stays far inside 64 bits; the quotient is checked by the
    // bitmap's size limits, which throw before anything is replaced.
    const std::int64_t height = std::int64_t{graphic->Height()} * kStoredWidth / graphic->Width();
    auto scaled = std::make_unique<kyplat::TBitmap>();
    scaled->SetWidth(kStoredWidth);
    scaled->SetHeight(static_cast<int>(std::min<std::int64_t>(height, kyplat::kMaxBitmapSide + 1)));
    scaled->Canvas().StretchDraw(kyplat::Rect(0, 0, kStoredWidth, scaled->Height()), *graphic);
    std::unique_ptr<kyplat::TBitmap> source;
    if (graphic->Width() > kStoredWidth) {
      source = std::make_unique<kyplat::TBitmap>();
      source->Assign(*graphic);
    }
    FBitmap = std::move(scaled);
    FSource = std::move(source);
  } else {
    FBitmap.reset();
    FSource.reset();
  }
  FScaled.reset();
}

bool TKyBmp::MemoKey(TKyItemKey& key) const {
  if (!IsExactly<TKyBmp>()) return false;
  if (const kyplat::TBitmap* picture = BitmapForScale()) {
    key.PictureWidth = picture->Width();
    key.PictureHeight = picture->Height();
  }
  return true;
}

// x, y and the width come from callers: the halvings and the corners are
// worked out in 64 bits and held at the ends of the int range. The picture's
// own sizes are bounded by the bitmap limits.
const kyplat::TBitmap* TKyBmp::BitmapForScale() const {
  const TKyBar* bar = Bar();
  if (FBitmap == nullptr || bar == nullptr || bar->ScaleUnits() == kScaleOne) return FBitmap.get();
  if (FScaled == nullptr) {
    FScaled = std::make_unique<kyplat::TBitmap>();
    kyplat::Resample(FSource ? *FSource : *FBitmap, bar->Scaled(FBitmap->Width()),
                     bar->Scaled(FBitmap->Height()), *FScaled);
  }
  return FScaled.get();
}

TKyBmp::TPlacement TKyBmp::Place(int x, int y, int width) const {
  const TKyBar* bar = Bar();
  const kyplat::TBitmap& picture = *BitmapForScale();
  const int w = picture.Width();
  const int h = picture.Height();
  // The bar's width in the buffer's pixels against the scaled rule.
  const int barWidth = bar->Scaled(bar->Width());
  const int gap = bar->Scaled(kPictureGap);
  if (barWidth >= bar->Scaled(kPictureNaturalFrom)) {
    const int left = ClampToInt(x + (std::int64_t{width} - w) / 2);
    return {false, kyplat::Rect(left, y, AddSat(left, w), AddSat(y, h)), h + gap};
  }
  if (w == 0) return {true, kyplat::Rect(x, y, x, y), gap};
  // Below 65 pixels the target would be negative: shrink to nothing instead.
  const int d = std::max(AddSat(barWidth, -bar->Scaled(kPictureNarrowMargin)), 0);
  const auto dh = static_cast<int>(std::int64_t{h} * d / w);  // d < 153, so dh <= h
  const std::int64_t m = (std::int64_t{width} - d) / 2;
  return {true,
          kyplat::Rect(ClampToInt(x + m), y, ClampToInt(std::int64_t{x} + width - m),
                       AddSat(y, dh)),
          dh + gap};
}

void TKyBmp::Paint(kyplat::TBitmap& bitmap, int& x, int& y, int& width) {
  if (FBitmap == nullptr) return;
  const TPlacement place = Place(x, y, width);
  if (place.Stretch) {
    if (place.Dest.Height() > 0) bitmap.Canvas().StretchDraw(place.Dest, *BitmapForScale());
  } else {
    bitmap.Canvas().Draw(place.Dest.Left, place.Dest.Top, *BitmapForScale());
  }
  y = AddSat(y, place.Advance);
}

void TKyBmp::Measure(kyplat::TBitmap& /*bitmap*/, int& x, int& y, int& width) {
  if (FBitmap == nullptr) return;
  y = AddSat(y, Place(x, y, width).Advance);
}

// ---------------------------------------------------------------------------
// TKyGroup::AddPicture
// ---------------------------------------------------------------------------

void TKyGroup::AddPicture(const kyplat::TBitmap* Graphic) {
  AppendItem(TKyBmp::CreatePicture(this, Graphic));
}

}  // namespace kybar
