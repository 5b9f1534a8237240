// The colour scheme: defaults, the swatches of a skin strip, SetSkin with a
// picture and with nil, and when the picture shows the new colours.

#include <gtest/gtest.h>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;

class SkinTest : public KyBarTest {};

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

}  // namespace
}  // namespace kybar::testing
