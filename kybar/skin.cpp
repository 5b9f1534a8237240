// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's colour scheme and skin.
//
// A skin is a 268 x 49 strip. Its left column holds seven 5 x 5 colour
// swatches whose top-left pixels (1, 1), (1, 7) ... (1, 37) give, in order,
// BackColor, BodyColor, BorderColor, TextColor, HotTextColor, SpecialTextColor
// and SpecialHotTextColor. Two rows of header pieces follow to the right:
// the normal row at y 1 .. 23, the special row at y 25 .. 47, each holding the
// left cap (x 7), the middle (x 13 .. 162, stretched) and the four buttons
// expanded, hot expanded, collapsed and hot collapsed (x 164, 190, 216, 242).
// skin.h has the table that the header painter copies from.

#include "kybar/bar.h"
#include "kybar/skin.h"
#include "platform/graphics/canvas.h"

namespace kybar {

using kyplat::TColor;

void TKyBar::ApplyDefaultScheme() {
  const TKyChange change(this, TKyWhat::Resource, TKyShow::Later);
  FBackColor = FPlainBackColor;
  FBodyColor = kyplat::clWindow;
  FBorderColor = kyplat::clBtnFace;
  FTextColor = kyplat::clBtnText;
  FHotTextColor = kyplat::clBtnText;
  FSpecialTextColor = kyplat::clCaptionText;
  FSpecialHotTextColor = kyplat::clCaptionText;
  SetColor(FBackColor);
}

void TKyBar::SetPlainBackColor(TColor color) {
  const TKyChange change(this, TKyWhat::Resource, TKyShow::Later);
  FPlainBackColor = color;
  if (FSkin != nullptr) return;
  FBackColor = color;
  SetColor(color);
}

void TKyBar::SetSkinSizes(const std::vector<const kyplat::TBitmap*>& strips) {
  const TKyChange change(this, TKyWhat::Resource, TKyShow::Later);
  FSkinSizes.clear();
  for (const kyplat::TBitmap* strip : strips)
    if (strip != nullptr) {
      FSkinSizes.push_back(std::make_unique<kyplat::TBitmap>());
      FSkinSizes.back()->Assign(*strip);
    }
  RescaleSkin();
}

void TKyBar::SetSkin(const kyplat::TBitmap* Graphic) {
  const TKyChange change(this, TKyWhat::Resource, TKyShow::Later);
  if (Graphic == nullptr) {
    FSkin.reset();
    RescaleSkin();
    ApplyDefaultScheme();
    FAttentionColor = kDefaultAttentionColor;
    return;
  }
  if (FSkin == nullptr) FSkin = std::make_unique<kyplat::TBitmap>();
  FSkin->Assign(*Graphic);  // a no-op when handed the bar's own copy
  RescaleSkin();

  const kyplat::TCanvas& canvas = FSkin->Canvas();
  const auto swatch = [&canvas](std::size_t index) -> TColor {
    return canvas.Pixel(kSwatchX, kSwatchTop[index]);
  };
  FBackColor = swatch(0);
  FBodyColor = swatch(1);
  FBorderColor = swatch(2);
  FTextColor = swatch(3);
  FHotTextColor = swatch(4);
  FSpecialTextColor = swatch(5);
  FSpecialHotTextColor = swatch(6);
  SetColor(FBackColor);
  FAttentionColor = SkinAttentionColor(*FSkin);
}

kyplat::TColor SkinAttentionColor(const kyplat::TBitmap& strip) {
  if (strip.Width() <= kSwatchX || strip.Height() <= kAttentionSwatchTop) return kDefaultAttentionColor;
  const TColor c = strip.Canvas().Pixel(kSwatchX, kAttentionSwatchTop);
  return c == kGuideColor ? kDefaultAttentionColor : c;
}

void TKyBar::SetAttentionColor(TColor color) {
  const TKyChange change(this, TKyWhat::Resource, TKyShow::Now);
  FAttentionColor = color;
}

void TKyBar::ResetAttentionColor() {
  const TKyChange change(this, TKyWhat::Resource, TKyShow::Now);
  FAttentionColor = FSkin != nullptr ? SkinAttentionColor(*FSkin) : kDefaultAttentionColor;
}

}  // namespace kybar
