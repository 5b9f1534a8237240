// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The raw graphics calls: clip regions, BitBlt and StretchBlt, the check-box
// frame control and the check-box sheet.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/gdi.h"
#include "raster_test.h"

namespace kyplat {
namespace {

using test::At;
using test::Filled;
using test::Lines;
using test::Show;
using test::Source;

// The region's rectangle is half-open, so (1, 1, 5, 3) admits columns 1 to 4 and rows 1 and 2.
// That is the block of '#' expected below.
TEST(Gdi, ClipRegionIsACopyThatOutlivesTheRegion) {
  auto bmp = Filled(6, 4, clWhite);
  TCanvas& k = bmp->Canvas();
  HRGN region = CreateRectRgn(5, 3, 1, 1);  // corners put in order: (1, 1, 5, 3)
  EXPECT_EQ(region->Rect, Rect(1, 1, 5, 3));
  SelectClipRgn(k.Handle(), region);
  // Deleting the region before the clip is first used is the point of the test: the clip must
  // still hold afterwards, so the canvas cannot depend on the caller's object.
  DeleteObject(region);
  EXPECT_EQ(k.ClipRect(), Rect(1, 1, 5, 3));
  k.Brush().SetColor(clRed);
  k.FillRect(k.ClipRect());
  // This fill covers the whole bitmap, yet the border must stay white, which shows that drawing
  // obeys the clip and not just that ClipRect reports it.
  k.FillRect(Rect(0, 0, 6, 4));
  EXPECT_EQ(Show(*bmp), Lines({"......", ".####.", ".####.", "......"}));
  // A null region removes the clip: ClipRegion becomes empty, while ClipRect falls back to the
  // full bitmap.
  SelectClipRgn(k.Handle(), nullptr);
  EXPECT_EQ(k.ClipRegion(), std::nullopt);
  EXPECT_EQ(k.ClipRect(), Rect(0, 0, 6, 4));
  // These two calls have no result to compare; they only have to return without crashing on null.
  DeleteObject(nullptr);
  SelectClipRgn(nullptr, nullptr);
}

TEST(Gdi, BitBltAndStretchBltNearestNeighbour) {
  // The table below keeps raw pointers to these bitmaps, so they must stay alive until the loop
  // has ended.
  const auto abc = Source({"abc", "def"});
  const auto abcd = Source({"abcd"});
  const auto six = Source({"abcdef"});
  struct TCase {
    const char* Name;
    int Width;
    int Height;
    const TBitmap* From;
    std::function<bool(HDC, HDC)> Blit;
    std::string Expected;
  };
  // Worked by the column rule given below: 3 to 7 takes floor((2 i + 1) * 3 / 14) = 0 0 1 1 1 2 2,
  // hence "aabbbcc", and 6 to 4 takes floor((2 i + 1) * 6 / 8) = 0 2 3 5, hence "acdf". For the
  // negative position, target (0, 0) is source (2, 1), the 'f'.
  const TCase cases[] = {
      {"BitBlt", 5, 3, abc.get(), [](HDC d, HDC s) { return BitBlt(d, 1, 1, 3, 2, s, 0, 0); },
       Lines({".....", ".abc.", ".def."})},
      {"BitBlt from a source offset, part outside the source", 4, 1, abc.get(),
       [](HDC d, HDC s) { return BitBlt(d, 0, 0, 4, 1, s, 1, 1); }, Lines({"ef.."})},
      {"BitBlt to a negative position", 3, 2, abc.get(),
       [](HDC d, HDC s) { return BitBlt(d, -2, -1, 3, 2, s, 0, 0); }, Lines({"f..", "..."})},
      {"BitBlt near INT_MAX", 3, 1, abc.get(),
       [](HDC d, HDC s) { return BitBlt(d, INT_MAX - 1, 0, 3, 1, s, 0, 0); }, Lines({"..."})},
      // Column i takes source floor((2 i + 1) * sw / (2 w)).
      {"StretchBlt 3 to 7", 7, 1, abc.get(),
       [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 7, 1, s, 0, 0, 3, 1); },
       Lines({"aabbbcc"})},
      {"StretchBlt 6 to 4", 4, 1, six.get(),
       [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 4, 1, s, 0, 0, 6, 1); }, Lines({"acdf"})},
      {"StretchBlt 1 row to 3", 1, 3, abc.get(),
       [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 1, 3, s, 2, 1, 1, 1); },
       Lines({"f", "f", "f"})},
      {"StretchBlt negative source width mirrors", 4, 1, abcd.get(),
       [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 4, 1, s, 4, 0, -4, 1); }, Lines({"dcba"})},
      {"StretchBlt negative destination width mirrors", 4, 1, abcd.get(),
       [](HDC d, HDC s) { return StretchBlt(d, 4, 0, -4, 1, s, 0, 0, 4, 1); }, Lines({"dcba"})},
      {"StretchBlt both negative does not mirror", 4, 1, abcd.get(),
       [](HDC d, HDC s) { return StretchBlt(d, 4, 0, -4, 1, s, 4, 0, -4, 1); }, Lines({"abcd"})},
      {"StretchBlt zero size", 4, 1, abcd.get(),
       [](HDC d, HDC s) { return StretchBlt(d, 0, 0, 4, 1, s, 0, 0, 0, 1); }, Lines({"...."})},
  };
  for (const TCase& c : cases) {
    // Each case starts on white, so a '.' in the expected picture is a target pixel the blit left
    // alone, for instance where the source had no pixel to give.
    auto bmp = Filled(c.Width, c.Height, clWhite);
    SetStretchBltMode(bmp->Canvas().Handle(), COLORONCOLOR);
    // Success is expected even when nothing is drawn, as with the zero size or the position near
    // INT_MAX. The cast is there because a drawing handle is needed from a source held as const.
    EXPECT_TRUE(c.Blit(bmp->Canvas().Handle(), const_cast<TBitmap*>(c.From)->Canvas().Handle()))
        << c.Name;
    EXPECT_EQ(Show(*bmp), c.Expected) << c.Name;
  }
}

TEST(Gdi, BlitsHonourTheClipAndRefuseWhatTheyCannotDo) {
  const auto abc = Source({"abc"});
  auto bmp = Filled(4, 1, clWhite);
  HDC dc = bmp->Canvas().Handle();
  EXPECT_EQ(bmp->Canvas().StretchMode(), TStretchMode::BlackOnWhite);
  SetStretchBltMode(dc, COLORONCOLOR);
  EXPECT_EQ(bmp->Canvas().StretchMode(), TStretchMode::ColorOnColor);
  // The clip admits columns 1 and 2 only, so of "abc" copied to column 0 the 'a' is lost and
  // ".bc." remains.
  HRGN region = CreateRectRgn(1, 0, 3, 1);
  SelectClipRgn(dc, region);
  DeleteObject(region);
  EXPECT_TRUE(BitBlt(dc, 0, 0, 3, 1, abc->Canvas().Handle(), 0, 0));
  EXPECT_EQ(Show(*bmp), Lines({".bc."}));
  // An explicit raster operation differing from the default is refused with false, as is a null
  // handle on either the target or the source side.
  EXPECT_FALSE(BitBlt(dc, 0, 0, 3, 1, abc->Canvas().Handle(), 0, 0, 0x00EE0086u));
  EXPECT_FALSE(BitBlt(nullptr, 0, 0, 3, 1, dc, 0, 0));
  EXPECT_FALSE(StretchBlt(dc, 0, 0, 3, 1, nullptr, 0, 0, 1, 1));
}

// ---------------------------------------------------------------------------
// Check boxes
// ---------------------------------------------------------------------------

// The 13 x 13 box: S clBtnShadow, W white (clBtnHighlight and clWindow), D
// cl3DDkShadow, L cl3DLight, F clBtnFace, K clWindowText. In the template,
// 'w' is the well and 'm' the check mark, both filled in per look.
const char* const kBoxTemplate[13] = {
    "SSSSSSSSSSSSW", "SDDDDDDDDDDLW", "SDwwwwwwwwwLW", "SDwwwwwwwmwLW", "SDwwwwwwmmwLW",
    "SDwmwwwmmmwLW", "SDwmmwmmmwwLW", "SDwmmmmmwwwLW", "SDwwmmmwwwwLW", "SDwwwmwwwwwLW",
    "SDwwwwwwwwwLW", "SLLLLLLLLLLLW", "WWWWWWWWWWWWW",
};

// Builds the expected picture in the same form as ShowBox, one newline-ended line per row. Passing
// the same letter for well and mark makes the check mark vanish, which is how the unmarked looks
// are written.
std::string Box(char well, char mark) {
  std::string out;
  for (const char* row : kBoxTemplate) {
    for (const char* p = row; *p; ++p) out += *p == 'w' ? well : *p == 'm' ? mark : *p;
    out += '\n';
  }
  return out;
}

// The letters must agree with those in kBoxTemplate, since the tests compare the two strings
// whole.
std::string ShowBox(const TBitmap& bmp) {
  return test::Picture(bmp, {{FromHex(0xACA899), 'S'}, {clWhite, 'W'}, {FromHex(0x716F64), 'D'},
                             {FromHex(0xF1EFE2), 'L'}, {FromHex(0xECE9D8), 'F'}, {clBlack, 'K'}});
}

TEST(Gdi, CheckBoxLooks) {
  struct TCase {
    const char* Name;
    unsigned State;
    char Well;
    char Mark;
  };
  // A checked three-state box looks the same as an inactive checked one, while the three-state
  // flag without DFCS_CHECKED leaves the plain unchecked look.
  const TCase cases[] = {
      {"unchecked", DFCS_BUTTONCHECK, 'W', 'W'},
      {"checked", DFCS_BUTTONCHECK | DFCS_CHECKED, 'W', 'K'},
      {"inactive checked", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, 'F', 'S'},
      {"three-state", DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_BUTTON3STATE, 'F', 'S'},
      {"inactive unchecked", DFCS_BUTTONCHECK | DFCS_INACTIVE, 'F', 'F'},
      {"three-state unchecked", DFCS_BUTTON3STATE, 'W', 'W'},
      {"pushed", DFCS_BUTTONCHECK | DFCS_PUSHED, 'F', 'F'},
  };
  for (const TCase& c : cases) {
    // The bitmap is not filled first because the control has to paint all 13 x 13 pixels, and the
    // comparison covers every one.
    TBitmap bmp(13, 13);
    EXPECT_TRUE(DrawFrameControl(bmp.Canvas().Handle(), Rect(0, 0, 13, 13), DFC_BUTTON, c.State));
    EXPECT_EQ(ShowBox(bmp), Box(c.Well, c.Mark)) << c.Name;
  }
}

TEST(Gdi, CheckBoxPlacementClipAndRefusals) {
  // A 15 x 13 rectangle: the 13 x 13 square is centred, one column in.
  auto wide = Filled(17, 13, clRed);
  // The rectangle spans columns 1 to 15; the two spare columns are split evenly, so the box
  // occupies columns 2 to 14 and columns 1 and 15 stay red.
  DrawFrameControl(wide->Canvas().Handle(), Rect(1, 0, 16, 13), DFC_BUTTON, DFCS_BUTTONCHECK);
  EXPECT_EQ(At(*wide, 1, 0), clRed);
  EXPECT_EQ(At(*wide, 2, 0), FromHex(0xACA899));
  EXPECT_EQ(At(*wide, 14, 12), clWhite);
  EXPECT_EQ(At(*wide, 15, 12), clRed);

  auto clipped = Filled(13, 13, clRed);
  // Only columns 0 to 2 of rows 0 and 1 may change. Pixel (2, 1) is the last one inside; its right
  // and lower neighbours must stay red.
  clipped->Canvas().SetClipRegion(Rect(0, 0, 3, 2));
  DrawFrameControl(clipped->Canvas().Handle(), Rect(0, 0, 13, 13), DFC_BUTTON, DFCS_CHECKED);
  EXPECT_EQ(At(*clipped, 2, 1), FromHex(0x716F64));
  EXPECT_EQ(At(*clipped, 3, 1), clRed);
  EXPECT_EQ(At(*clipped, 2, 2), clRed);

  auto untouched = Filled(13, 13, clRed);
  HDC dc = untouched->Canvas().Handle();
  EXPECT_FALSE(DrawFrameControl(dc, Rect(0, 0, 13, 13), 3 /* DFC_SCROLL */, 0));
  EXPECT_FALSE(DrawFrameControl(dc, Rect(0, 0, 13, 13), DFC_BUTTON, 0x0004 /* radio */));
  EXPECT_FALSE(DrawFrameControl(nullptr, Rect(0, 0, 13, 13), DFC_BUTTON, 0));
  EXPECT_TRUE(DrawFrameControl(dc, Rect(5, 5, 5, 9), DFC_BUTTON, 0));  // empty: nothing
  // The width, INT_MAX + 20, and the height, 20 - INT_MIN, both exceed the range of int, so plain
  // int subtraction would overflow. The call must still succeed, and pixel (0, 0) must stay red
  // although the rectangle covers it.
  EXPECT_TRUE(DrawFrameControl(dc, Rect(-20, INT_MIN, INT_MAX, 20), DFC_BUTTON, DFCS_CHECKED));
  EXPECT_EQ(At(*untouched, 0, 0), clRed);
}

TEST(Gdi, CheckBoxSheet) {
  EXPECT_EQ(LoadBitmap(nullptr, 12345), nullptr);
  const auto sheet = LoadBitmap(nullptr, OBM_CHECKBOXES);
  // A fatal check, because the lines after it dereference the sheet.
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->Width(), 52);
  EXPECT_EQ(sheet->Height(), 39);
  // A cell's size follows from dividing the sheet into 4 columns and 3 rows, so the sheet can have
  // no margins or gaps.
  EXPECT_EQ(sheet->Width() / 4, 13);
  EXPECT_EQ(sheet->Height() / 3, 13);
  // Each cell is exactly the frame control of its row and column.
  const unsigned rows[3] = {0, DFCS_INACTIVE, DFCS_BUTTON3STATE};
  // Column order is part of the contract: a cell is found by position alone. Row 1, column 3, for
  // example, is cut at (39, 13) and must equal the control drawn with DFCS_INACTIVE | DFCS_PUSHED
  // | DFCS_CHECKED.
  const unsigned columns[4] = {0, DFCS_CHECKED, DFCS_PUSHED, DFCS_PUSHED | DFCS_CHECKED};
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) {
      TBitmap cell(13, 13);
      DrawFrameControl(cell.Canvas().Handle(), Rect(0, 0, 13, 13), DFC_BUTTON,
                       rows[r] | columns[c]);
      TBitmap cut(13, 13);
      BitBlt(cut.Canvas().Handle(), 0, 0, 13, 13, sheet->Canvas().Handle(), 13 * c, 13 * r);
      EXPECT_EQ(ShowBox(cut), ShowBox(cell)) << "row " << r << " column " << c;
    }
  }
  EXPECT_EQ(ShowBox(*sheet).find('?'), std::string::npos);
}

}  // namespace
}  // namespace kyplat
