// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Shared set-up of the item tests: a bar 224 pixels wide (groups 200 wide)
// with the blue skin's scheme, so that text, hot text and body colours
// differ; an item image list of 16 x 16 icons in red; a group to add to; and
// a canvas to paint single items on, filled in a colour no item uses.

#include <memory>
#include <ostream>
#include <string>

#include "kybar_test.h"
#include "platform/graphics/image_list.h"

namespace kyplat {
inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}
}  // namespace kyplat

namespace kybar::testing {

// The blue scheme's text, hot text and body colours.
inline constexpr TColor kTextRGB = kyplat::FromHex(0x215DC6);
inline constexpr TColor kHotRGB = kyplat::FromHex(0x428EFF);
inline constexpr TColor kBodyRGB = kyplat::FromHex(0xEDF2FF);
// The paper of the single-item canvas.
inline constexpr TColor kPaper = kyplat::FromHex(0x10A020);
inline constexpr TColor kIconRGB = kyplat::FromHex(0xFF0000);

class ItemsTest : public KyBarTest {
 protected:
  ItemsTest() {
    TKyBar& b = MakeBar();
    bar = &b;
    bar->SetWidth(224);
    skin = SkinStrip(kBlue);
    bar->SetSkin(skin.get());
    icon = Filled(16, 16, kIconRGB);
    icons.Add(*icon);
    icons.Add(*icon);
    bar->SetItemIcons(&icons);
    group = bar->Groups().Add("Group", false);
    EXPECT_EQ(group->Width(), 200);
    paper = Filled(300, 200, kPaper);
  }
  ~ItemsTest() override { form.reset(); }  // before the image list goes

  kyplat::TCanvas& Canvas() { return paper->Canvas(); }

  // The item's advance when painted on the paper at (x, y) and when measured.
  struct TAdvance {
    int painted;
    int measured;
  };
  TAdvance Advance(TKyCustomItem& item, int x = 12, int y = 50) {
    int px = x, py = y, w = group->Width();
    item.Paint(*paper, px, py, w);
    int mx = x, my = y, mw = group->Width();
    item.Measure(*paper, mx, my, mw);
    return {py - y, my - y};
  }

  TKyBar* bar = nullptr;
  TKyGroup* group = nullptr;
  std::unique_ptr<TBitmap> skin;
  std::unique_ptr<TBitmap> icon;
  kyplat::TImageList icons{16, 16};
  std::unique_ptr<TBitmap> paper;
};

// The first pixel where two pictures differ, as "x,y", "size" when their
// sizes differ, or "" when none does.
inline std::string FirstDifference(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return "size";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (At(a, x, y) != At(b, x, y)) return std::to_string(x) + "," + std::to_string(y);
  return "";
}

// The glyph pattern of the fixed face: a byte other than the space covers
// columns 1 to 4 (1 to 5 bold) and rows 3 to 9 of its 6 x 13 cell; underline
// is row 11 across the cell.
inline constexpr int kGlyphRow = 5;
inline constexpr int kUnderlineRow = 11;

}  // namespace kybar::testing
