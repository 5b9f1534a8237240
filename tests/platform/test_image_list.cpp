// TImageList: sizes, masks, drawing by index, the disabled look.

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/image_list.h"
#include "raster_test.h"

namespace kyplat {
namespace {

using test::At;
using test::Filled;
using test::Lines;
using test::Show;
using test::Source;

TEST(ImageList, AddChecksSizes) {
  TImageList list(3, 2);
  EXPECT_EQ(list.Width(), 3);
  EXPECT_EQ(list.Height(), 2);
  EXPECT_EQ(list.Count(), 0);
  const auto good = Source({"abc", "def"});
  const auto wrong = Source({"ab", "de"});
  EXPECT_EQ(list.Add(*good), 0);
  EXPECT_EQ(list.Add(*good, good.get()), 1);
  EXPECT_THROW(list.Add(*wrong), std::invalid_argument);
  EXPECT_THROW(list.Add(*good, wrong.get()), std::invalid_argument);
  EXPECT_THROW(list.AddMasked(*wrong, clWhite), std::invalid_argument);
  EXPECT_EQ(list.Count(), 2);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(TImageList(-4, -1).Width(), 0);
}

TEST(ImageList, DrawsByIndexWithMasks) {
  const auto image = Source({"abc", "def"});
  auto mask = Filled(3, 2, clWhite);  // black = opaque
  mask->Canvas().SetPixel(0, 0, clBlack);
  mask->Canvas().SetPixel(1, 1, clBlack);
  auto keyed = Source({"abc", "def"});
  keyed->Canvas().SetPixel(2, 0, clLime);
  keyed->Canvas().SetPixel(0, 1, clLime);
  TImageList list(3, 2);
  list.Add(*image);
  list.Add(*image, mask.get());
  list.AddMasked(*keyed, clLime);
  struct TCase {
    const char* Name;
    int X;
    int Y;
    int Index;
    std::string Expected;
  };
  const TCase cases[] = {
      {"opaque", 1, 0, 0, Lines({".abc.", ".def.", "....."})},
      {"mask", 1, 1, 1, Lines({".....", ".a...", "..e.."})},
      {"mask colour", 0, 0, 2, Lines({"ab...", ".ef..", "....."})},
      {"negative position", -2, -1, 0, Lines({"f....", ".....", "....."})},
      {"index past the end", 0, 0, 3, Lines({".....", ".....", "....."})},
      {"negative index", 0, 0, -1, Lines({".....", ".....", "....."})},
      {"far away", INT_MAX, INT_MIN, 0, Lines({".....", ".....", "....."})},
  };
  for (const TCase& c : cases) {
    auto bmp = Filled(5, 3, clWhite);
    list.Draw(bmp->Canvas(), c.X, c.Y, c.Index);
    EXPECT_EQ(Show(*bmp), c.Expected) << c.Name;
  }
  // The image list keeps its own copy.
  image->Canvas().SetPixel(0, 0, clBlack);
  auto bmp = Filled(3, 2, clWhite);
  bmp->Canvas().SetClipRegion(Rect(0, 0, 1, 1));
  list.Draw(bmp->Canvas(), 0, 0, 0);
  EXPECT_EQ(Show(*bmp), Lines({"a..", "..."}));
}

TEST(ImageList, DisabledLookIsLuminanceHalfWayToButtonFace) {
  // clBtnFace is (236, 233, 216). Y = (77 R + 150 G + 29 B + 128) / 256, then
  // each channel (128 Y + 127 face + 127) / 255.
  struct TCase {
    TColor In;
    TColor Out;
  };
  const TCase cases[] = {
      {clBlack, RGB(118, 116, 108)},       // Y 0
      {clWhite, RGB(246, 244, 236)},       // Y 255
      {RGB(255, 0, 0), RGB(156, 155, 146)},  // Y 77
      {RGB(0, 0, 255), RGB(132, 131, 122)},  // Y 29
  };
  for (const TCase& c : cases) {
    auto image = Filled(2, 1, c.In);
    auto mask = Filled(2, 1, clBlack);
    mask->Canvas().SetPixel(1, 0, clWhite);
    TImageList list(2, 1);
    list.Add(*image, mask.get());
    auto bmp = Filled(2, 1, clRed);
    list.Draw(bmp->Canvas(), 0, 0, 0, false);
    EXPECT_EQ(At(*bmp, 0, 0), c.Out) << std::hex << c.In;
    EXPECT_EQ(At(*bmp, 1, 0), clRed);  // transparent stays transparent
  }
}

}  // namespace
}  // namespace kyplat
