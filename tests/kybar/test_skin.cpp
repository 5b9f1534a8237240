// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The colour scheme: defaults, the swatches of a skin strip, SetSkin with a
// picture and with nil, when the picture shows the new colours, the hot look
// of the default scheme, and pictures of other sizes than a strip's.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "items_test.h"

namespace kybar::testing {
namespace {

using kyplat::ColorToRGB;
using kyplat::Rect;

class SkinTest : public KyBarTest {
 protected:
  ~SkinTest() override { form.reset(); }  // before the image list goes

  kyplat::TImageList icons{16, 16};
};

// A copy of a picture, to compare a later state of the same bitmap with.
std::unique_ptr<TBitmap> Snapshot(const TBitmap& bmp) {
  auto copy = std::make_unique<TBitmap>();
  copy->Assign(bmp);
  return copy;
}

// Every pixel, row by row, where two pictures of one size differ.
std::vector<std::pair<int, int>> Differences(const TBitmap& a, const TBitmap& b) {
  std::vector<std::pair<int, int>> out;
  EXPECT_EQ(a.Width(), b.Width());
  EXPECT_EQ(a.Height(), b.Height());
  for (int y = 0; y < a.Height() && y < b.Height(); ++y)
    for (int x = 0; x < a.Width() && x < b.Width(); ++x)
      if (At(a, x, y) != At(b, x, y)) out.emplace_back(x, y);
  return out;
}

struct TScheme {
  TColor back, body, border, text, hotText, specialText, specialHotText;
};

TScheme SchemeOf(const TKyBar& bar) {
  return {bar.BackColor(),        bar.BodyColor(),        bar.BorderColor(),
          bar.TextColor(),        bar.HotTextColor(),     bar.SpecialTextColor(),
          bar.SpecialHotTextColor()};
}

void ExpectScheme(const TKyBar& bar, const std::array<std::uint32_t, 7>& hex, const char* name) {
  const TScheme s = SchemeOf(bar);
  const TColor got[7] = {s.back, s.body, s.border, s.text, s.hotText, s.specialText, s.specialHotText};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(got[i], kyplat::FromHex(hex[i])) << name << " swatch " << i + 1;
  EXPECT_EQ(bar.Color(), kyplat::FromHex(hex[0])) << name;
  EXPECT_EQ(bar.PaintBox()->Color(), kyplat::FromHex(hex[0])) << name;
}

void ExpectDefaults(const TKyBar& bar) {
  EXPECT_EQ(bar.Skin(), nullptr);
  EXPECT_EQ(bar.BackColor(), kyplat::clWhite);
  EXPECT_EQ(bar.BodyColor(), kyplat::clWindow);
  EXPECT_EQ(bar.BorderColor(), kyplat::clBtnFace);
  EXPECT_EQ(bar.TextColor(), kyplat::clBtnText);
  EXPECT_EQ(bar.HotTextColor(), kyplat::clBtnText);
  EXPECT_EQ(bar.SpecialTextColor(), kyplat::clCaptionText);
  EXPECT_EQ(bar.SpecialHotTextColor(), kyplat::clCaptionText);
  EXPECT_EQ(bar.Color(), kyplat::clWhite);
}

TEST_F(SkinTest, NewBarHasTheDefaultScheme) { ExpectDefaults(MakeBar()); }

TEST_F(SkinTest, EachDemonstrationStripGivesItsSevenSwatches) {
  TKyBar& bar = MakeBar();
  const struct {
    const char* name;
    const std::array<std::uint32_t, 7>* hex;
  } skins[] = {{"blue", &kBlue}, {"olive", &kOlive}, {"silver", &kSilver}};
  const TBitmap* copy = nullptr;
  for (const auto& skin : skins) {
    auto strip = SkinStrip(*skin.hex);
    bar.SetSkin(strip.get());
    ExpectScheme(bar, *skin.hex, skin.name);
    ASSERT_NE(bar.Skin(), nullptr);
    if (copy != nullptr) {
      EXPECT_EQ(bar.Skin(), copy) << "one skin bitmap, reused";
    }
    copy = bar.Skin();
    EXPECT_EQ(bar.Skin()->Width(), kSkinWidth);
    EXPECT_EQ(bar.Skin()->Height(), kSkinHeight);
  }
}

TEST_F(SkinTest, SwatchesAreReadFromTheirTopLeftPixelsOnly) {
  TKyBar& bar = MakeBar();
  auto strip = SkinStrip(kBlue);
  // Spoil every swatch pixel but the top-left one of each square.
  for (const int top : kSwatchTop)
    for (int y = top; y < top + 5; ++y)
      for (int x = 1; x <= 5; ++x)
        if (x != 1 || y != top) Put(*strip, x, y, kyplat::RGB(1, 2, 3));
  bar.SetSkin(strip.get());
  ExpectScheme(bar, kBlue, "blue");
}

TEST_F(SkinTest, AnEightBitStripIsReadThroughItsPalette) {
  // Swatches of the halftone cube convert to 8 bits exactly; read through the
  // canvas they give their colours, not their palette indices.
  const std::array<std::uint32_t, 7> cube{0x3366CC, 0xFFFFCC, 0x000000, 0x993300,
                                          0xCC0066, 0x00FF99, 0x666666};
  TKyBar& bar = MakeBar();
  auto strip = SkinStrip(cube);
  strip->SetPixelFormat(kyplat::TPixelFormat::pf8bit);
  bar.SetSkin(strip.get());
  ExpectScheme(bar, cube, "8-bit");
}

TEST_F(SkinTest, TheBarKeepsItsOwnCopyOfThePicture) {
  TKyBar& bar = MakeBar();
  auto strip = SkinStrip(kSilver);
  bar.SetSkin(strip.get());
  Put(*strip, 1, 1, kyplat::RGB(9, 9, 9));
  EXPECT_EQ(At(*bar.Skin(), 1, 1), kyplat::FromHex(kSilver[0]));
  strip.reset();
  ExpectScheme(bar, kSilver, "silver");
  EXPECT_EQ(At(*bar.Skin(), 1, 37), kyplat::FromHex(kSilver[6]));

  bar.SetSkin(bar.Skin());  // its own copy again: nothing changes
  ExpectScheme(bar, kSilver, "silver");
}

TEST_F(SkinTest, NilReturnsToTheDefaultsSkinnedOrNot) {
  TKyBar& bar = MakeBar();
  bar.SetSkin(nullptr);
  ExpectDefaults(bar);
  auto strip = SkinStrip(kOlive);
  bar.SetSkin(strip.get());
  bar.SetSkin(nullptr);
  ExpectDefaults(bar);
  EXPECT_EQ(bar.PaintBox()->Color(), kyplat::clWhite);
}

// The plain look's background: clWhite unless set; an unskinned bar takes a
// new one at once, a skinned one keeps its swatch until SetSkin(nil); a
// system colour resolves through the system palette when the buffer fills.
TEST_F(SkinTest, PlainBackColorIsTheBackgroundOfTheDefaultScheme) {
  TKyBar& bar = MakeBar();
  EXPECT_EQ(bar.PlainBackColor(), kyplat::clWhite);
  auto strip = SkinStrip(kOlive);
  bar.SetSkin(strip.get());
  bar.SetPlainBackColor(kyplat::clBtnShadow);
  EXPECT_EQ(bar.BackColor(), kyplat::FromHex(kOlive[0]));
  EXPECT_EQ(bar.Color(), kyplat::FromHex(kOlive[0]));
  bar.SetSkin(nullptr);
  EXPECT_EQ(bar.BackColor(), kyplat::clBtnShadow);
  EXPECT_EQ(bar.Color(), kyplat::clBtnShadow);
  EXPECT_EQ(bar.BodyColor(), kyplat::clWindow);  // the rest of the scheme as documented

  bar.SetPlainBackColor(kyplat::clWindow);
  EXPECT_EQ(bar.BackColor(), kyplat::clWindow);
  EXPECT_EQ(bar.Color(), kyplat::clWindow);
  bar.Repaint();
  EXPECT_EQ(At(*bar.PaintBox()->Buffer(), 0, 0), ColorToRGB(kyplat::clWindow));
}

TEST_F(SkinTest, TheBufferKeepsTheOldColoursUntilTheNextRepaint) {
  TKyBar& bar = MakeBar();
  bar.Groups().Add("Tasks", false);
  bar.Repaint();
  const TBitmap& buffer = *bar.PaintBox()->Buffer();
  ASSERT_EQ(At(buffer, 0, 0), kyplat::clWhite);

  auto strip = SkinStrip(kBlue);
  bar.SetSkin(strip.get());
  const TColor blue = kyplat::FromHex(kBlue[0]);
  EXPECT_EQ(At(*bar.PaintBox()->Buffer(), 0, 0), kyplat::clWhite);
  EXPECT_EQ(At(*backend.Presented(*bar.PaintBox()), 0, 0), kyplat::clWhite);
  // The part of the bar below the content shows the new colour at once.
  auto before = backend.Screen(*form);
  EXPECT_EQ(At(*before, 0, 0), kyplat::clWhite);
  EXPECT_EQ(At(*before, 0, 299), blue);

  bar.Repaint();
  const TBitmap& fresh = *bar.PaintBox()->Buffer();
  EXPECT_EQ(At(fresh, 0, 0), blue);
  // Body of the group: the body colour; its frame: the border colour.
  EXPECT_EQ(At(fresh, 100, 50), kyplat::FromHex(kBlue[1]));
  EXPECT_EQ(At(fresh, 12, 45), kyplat::FromHex(kBlue[2]));
  auto after = backend.Screen(*form);
  EXPECT_EQ(FirstOther(*after, Rect(0, 0, 218, 17), blue), "");
}

// Without a skin the hot colours are the normal ones (clBtnText, and
// clCaptionText for special groups): a hot header is drawn pixel for pixel
// like a normal one, and a hot menu item or check box adds only the underline
// of its caption.
TEST_F(SkinTest, WithoutASkinHotHeadersLookNormalAndHotItemsAddOnlyTheUnderline) {
  TKyBar& bar = MakeBar();
  bar.SetWidth(224);  // groups 200 wide
  auto icon = Filled(16, 16, kIconRGB);
  icons.Add(*icon);
  bar.SetItemIcons(&icons);
  bar.BeginUpdate();
  TKyGroup* normal = bar.Groups().Add("Tasks", false);
  normal->AddItem("Alpha", "Alpha hint", 1, 0);
  normal->AddCheckBox("Check", "Check hint", 2, false, true, true);
  TKyGroup* special = bar.Groups().Add("Special", true);
  bar.EndUpdate();
  bar.Repaint();
  ASSERT_EQ(normal->Width(), 200);
  const TBitmap& buffer = *bar.PaintBox()->Buffer();
  const auto plain = Snapshot(buffer);

  // Group from y 8: caption "Tasks" in bold at (20, 21); items from y 48,
  // each with its text at x 12 + 34, one row below the item's top: "Alpha"
  // from (46, 49), after its 20 rows the check box's "Check" from (46, 69).
  const TColor ink = ColorToRGB(kyplat::clBtnText);
  const TColor body = ColorToRGB(kyplat::clWindow);
  ASSERT_EQ(At(buffer, 21, 21 + kGlyphRow), ink);
  ASSERT_EQ(At(buffer, 100, 30), ColorToRGB(kyplat::clBtnFace));
  ASSERT_EQ(At(buffer, 47, 49 + kGlyphRow), ink);
  ASSERT_EQ(At(buffer, 47, 69 + kGlyphRow), ink);
  ASSERT_EQ(At(buffer, 46, 49 + kUnderlineRow), body);

  backend.MouseMove(100, normal->HeaderRect().Top + 5);
  ASSERT_EQ(bar.Hot(), normal);
  EXPECT_EQ(Differences(*plain, buffer), (std::vector<std::pair<int, int>>{})) << "normal header";

  backend.MouseMove(100, special->HeaderRect().Top + 5);
  ASSERT_EQ(bar.Hot(), special);
  EXPECT_EQ(Differences(*plain, buffer), (std::vector<std::pair<int, int>>{})) << "special header";

  // Five characters of 6 pixels: the underline row across 46 .. 75.
  const struct {
    const char* name;
    std::size_t index;
    int pointerY;
    int textTop;
  } items[] = {{"menu item", 0, 55, 49}, {"check box", 1, 75, 69}};
  for (const auto& item : items) {
    backend.MouseMove(30, item.pointerY);
    ASSERT_EQ(bar.Hot(), normal->Items()[item.index].get()) << item.name;
    std::vector<std::pair<int, int>> underline;
    for (int x = 46; x < 46 + 5 * 6; ++x) underline.emplace_back(x, item.textTop + kUnderlineRow);
    EXPECT_EQ(Differences(*plain, buffer), underline) << item.name;
    EXPECT_EQ(FirstOther(buffer, Rect(46, item.textTop + kUnderlineRow, 76,
                                      item.textTop + kUnderlineRow + 1),
                         ink),
              "")
        << item.name;
  }
}

// Pictures of other sizes than the strip's: the swatch pixels and header
// pieces that lie outside give whatever the platform reports, but the bar
// keeps its copy, its colour follows the back colour, and a render pass still
// fills, frames and writes with the colours it read.
struct OddStrip {
  const char* name;
  int width;
  int height;
  bool eightBit;
};

class OddStripTest : public SkinTest, public ::testing::WithParamInterface<OddStrip> {};

TEST_P(OddStripTest, SetSkinAndHeaderPaintingStayDefined) {
  const OddStrip c = GetParam();
  // Halftone-cube colours, exact in 8 bits; (1, 1) is swatch 1 when it exists.
  const TColor fill = kyplat::FromHex(0x3366CC);
  const TColor back = kyplat::FromHex(0xCC0066);
  auto strip = Filled(c.width, c.height, fill);
  const bool hasBack = c.width > 1 && c.height > 1;
  if (hasBack) Put(*strip, 1, 1, back);
  if (c.eightBit) strip->SetPixelFormat(kyplat::TPixelFormat::pf8bit);

  TKyBar& bar = MakeBar();
  bar.SetWidth(224);
  bar.SetAnimate(false);
  bar.BeginUpdate();
  TKyGroup* normal = bar.Groups().Add("Group", false);
  AddHeightItem(normal, 20);
  TKyGroup* special = bar.Groups().Add("Group", true);
  bar.EndUpdate();
  special->Toggle();  // closes at once
  ASSERT_EQ(special->State(), gsCollapsed);

  bar.SetSkin(strip.get());
  ASSERT_NE(bar.Skin(), nullptr);
  EXPECT_EQ(bar.Skin()->Width(), c.width);
  EXPECT_EQ(bar.Skin()->Height(), c.height);
  EXPECT_EQ(bar.Color(), bar.BackColor());
  EXPECT_EQ(bar.PaintBox()->Color(), bar.BackColor());
  if (hasBack) {
    EXPECT_EQ(bar.BackColor(), back);
  }

  TKyCustomItem::SetHotForTests(bar, special);
  bar.Repaint();
  // Group 0 from y 8 with a body of 16 + 20 rows (40 .. 75); group 1 from
  // 8 + 32 + 36 + 8 = 84, closed, so the content ends at 84 + 40 = 124.
  const TBitmap& buffer = *bar.PaintBox()->Buffer();
  ASSERT_EQ(buffer.Height(), 124);
  const TColor backRGB = ColorToRGB(bar.BackColor());
  EXPECT_EQ(FirstOther(buffer, Rect(0, 0, 224, 17), backRGB), "");
  EXPECT_EQ(FirstOther(buffer, Rect(0, 0, 12, 124), backRGB), "");
  EXPECT_EQ(FirstOther(buffer, Rect(0, 116, 224, 124), backRGB), "");
  EXPECT_EQ(FirstOther(buffer, Rect(13, 40, 211, 75), ColorToRGB(bar.BodyColor())), "");
  EXPECT_EQ(FirstOther(buffer, Rect(12, 40, 13, 75), ColorToRGB(bar.BorderColor())), "");
  // Captions from x 20, 13 rows below the group's top.
  EXPECT_EQ(At(buffer, 21, 21 + kGlyphRow), ColorToRGB(bar.TextColor()));
  EXPECT_EQ(At(buffer, 21, 97 + kGlyphRow), ColorToRGB(bar.SpecialHotTextColor()));
  EXPECT_EQ(special->HeaderRect(), Rect(12, 93, 212, 116));

  // The same copy takes a real strip afterwards, at its size.
  const TBitmap* copy = bar.Skin();
  auto blue = SkinStrip(kBlue);
  bar.SetSkin(blue.get());
  EXPECT_EQ(bar.Skin(), copy);
  EXPECT_EQ(bar.Skin()->Width(), kSkinWidth);
  EXPECT_EQ(bar.Skin()->Height(), kSkinHeight);
  ExpectScheme(bar, kBlue, "blue");
  TKyCustomItem::SetHotForTests(bar, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, OddStripTest,
    ::testing::Values(OddStrip{"Empty", 0, 0, false}, OddStrip{"OnePixel", 1, 1, false},
                      OddStrip{"OneColumn", 1, 38, false}, OddStrip{"OneRow", 268, 1, false},
                      OddStrip{"EightBit3x3", 3, 3, true}),
    [](const ::testing::TestParamInfo<OddStrip>& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace kybar::testing
