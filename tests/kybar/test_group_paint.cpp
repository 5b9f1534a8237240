// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// How a group paints itself: the two header painters, the header (icon,
// caption, clip), the body (fill, watermark, frame, shifted and faded content)
// and the rectangles and running y it leaves behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "group_test.h"
#include "kybar/header_paint_p.h"
#include "platform/graphics/image_list.h"
#include "platform/text/font_engine.h"

namespace kybar::testing {
namespace {

using kyplat::ColorToRGB;
using kyplat::FromHex;
using kyplat::Rect;
using kyplat::RGB;

// The canvas that groups are painted on, in a colour no group uses.
inline constexpr TColor kPaper = FromHex(0x10A020);

// The two arrow glyphs, top row first ('#' a glyph pixel).
constexpr const char* kUpGlyph[8] = {"....#...", "...###..", "..##.##.", ".##...##",
                                     "....#...", "...###..", "..##.##.", ".##...##"};
constexpr const char* kDownGlyph[8] = {".##...##", "..##.##.", "...###..", "....#...",
                                       ".##...##", "..##.##.", "...###..", "....#..."};

// A strip whose every pixel tells where it came from: red the column's low
// byte, green the row, blue 0x80 plus the column's high byte.
TColor StripPixel(int sx, int sy) {
  return RGB(static_cast<std::uint8_t>(sx & 0xFF), static_cast<std::uint8_t>(sy),
             static_cast<std::uint8_t>(0x80 | (sx >> 8)));
}
std::unique_ptr<TBitmap> CoordinateStrip() {
  auto strip = std::make_unique<TBitmap>(kSkinWidth, kSkinHeight, kyplat::TPixelFormat::pf24bit);
  for (int y = 0; y < kSkinHeight; ++y)
    for (int x = 0; x < kSkinWidth; ++x) Put(*strip, x, y, StripPixel(x, y));
  return strip;
}
// The same with seven swatches of the given colours (the header pieces do
// not reach the swatch column).
std::unique_ptr<TBitmap> CoordinateSkin(const std::array<std::uint32_t, 7>& swatches) {
  auto strip = CoordinateStrip();
  for (std::size_t i = 0; i < swatches.size(); ++i)
    for (int y = kSwatchTop[i]; y < kSwatchTop[i] + 5; ++y)
      for (int x = 1; x <= 5; ++x) Put(*strip, x, y, FromHex(swatches[i]));
  return strip;
}
// Seven colours that all differ: back, body, border, text, hot text, special
// text, special hot text.
inline constexpr std::array<std::uint32_t, 7> kDistinct{0x7AA0E6, 0xEDF2FF, 0xFFFFFF, 0x215DC6,
                                                        0x428EFF, 0xF0F0A0, 0xA00000};

// (1 - f) * c + f * b per channel, rounded half to even: the fade of a body.
TColor Faded(TColor c, TColor b, long double f) {
  const auto channel = [f](std::uint8_t from, std::uint8_t to) {
    return static_cast<std::uint8_t>(
        std::lrint((1.0L - f) * static_cast<long double>(from) + f * static_cast<long double>(to)));
  };
  return RGB(channel(kyplat::GetRValue(c), kyplat::GetRValue(b)),
             channel(kyplat::GetGValue(c), kyplat::GetGValue(b)),
             channel(kyplat::GetBValue(c), kyplat::GetBValue(b)));
}

// A face whose text height is chosen by the test: 6 pixels a byte, full
// coverage in columns 1 to 4 of every row of a byte's cell.
class TTallFace : public kyplat::TFontEngine {
 public:
  explicit TTallFace(int height) : FHeight(height) {}
  int TextWidth(const kyplat::TFontSpec&, std::string_view text) override {
    return 6 * static_cast<int>(text.size());
  }
  int TextHeight(const kyplat::TFontSpec&, std::string_view) override { return FHeight; }
  kyplat::TTextMask Render(const kyplat::TFontSpec& font, std::string_view text) override {
    kyplat::TTextMask mask;
    mask.Width = TextWidth(font, text);
    mask.Height = FHeight;
    mask.Coverage.assign(static_cast<std::size_t>(mask.Width * mask.Height), 0);
    for (int y = 0; y < mask.Height; ++y)
      for (int x = 0; x < mask.Width; ++x)
        if (text[static_cast<std::size_t>(x / 6)] != ' ' && x % 6 >= 1 && x % 6 <= 4)
          mask.Coverage[static_cast<std::size_t>(y * mask.Width + x)] = 255;
    return mask;
  }

 private:
  int FHeight;
};

class GroupPaintTest : public KyBarTest {
 protected:
  // A bar whose groups are 200 wide, one group in it (laid out), and paper.
  TKyGroup* MakeGroup(const std::string& caption = "G", bool special = false) {
    TKyBar& b = MakeBar();
    bar = &b;
    bar->SetWidth(224);
    TKyGroup* group = bar->Groups().Add(caption, special);
    bar->Repaint();
    paper = Filled(450, 200, kPaper);
    return group;
  }
  // Paints the group on the paper at (x, y); returns the y it left.
  int PaintAt(TKyGroup* group, int x, int y) {
    group->Paint(*paper, x, y);
    return y;
  }
  // Collapses the group at once, so that only its header is painted.
  void Collapse(TKyGroup* group) {
    const bool animate = bar->Animate();
    bar->SetAnimate(false);
    group->Toggle();
    bar->SetAnimate(animate);
  }
  // The first column in row y from `from` to `to` (exclusive) that has the
  // colour, or -1.
  int FirstColumn(int y, int from, int to, TColor rgb) const {
    for (int x = from; x < to; ++x)
      if (At(*paper, x, y) == rgb) return x;
    return -1;
  }
  int LastColumn(int y, int from, int to, TColor rgb) const {
    for (int x = to - 1; x >= from; --x)
      if (At(*paper, x, y) == rgb) return x;
    return -1;
  }
  int FirstRow(int x, int from, int to, TColor rgb) const {
    for (int y = from; y < to; ++y)
      if (At(*paper, x, y) == rgb) return y;
    return -1;
  }

  TKyBar* bar = nullptr;
  std::unique_ptr<TBitmap> paper;
  std::unique_ptr<TBitmap> skin;
};

// ---------------------------------------------------------------------------
// Header painters
// ---------------------------------------------------------------------------

TEST_F(GroupPaintTest, PlainHeaderFillsTheBandAndPutsTheGlyphAtWidthLess12WhateverX) {
  struct Case {
    int x;
    bool special;
    bool collapsed;
  };
  const TColor colour = RGB(1, 2, 3);
  for (const Case c : {Case{12, false, false}, Case{12, false, true}, Case{12, true, false},
                       Case{40, true, true}, Case{40, false, false}}) {
    SCOPED_TRACE(::testing::Message() << c.x << " " << c.special << " " << c.collapsed);
    auto bmp = Filled(300, 60, kPaper);
    const int y = 8;
    DrawPlainHeader(*bmp, c.x, y, 200, c.special, c.collapsed, colour);
    const TColor band = ColorToRGB(c.special ? kyplat::clActiveCaption : kyplat::clBtnFace);
    const char* const* glyph = c.collapsed ? kDownGlyph : kUpGlyph;
    for (int py = 0; py < 60; ++py) {
      for (int px = 0; px < 300; ++px) {
        TColor expected = kPaper;
        if (px >= c.x && px < c.x + 200 && py >= y + 9 && py < y + 32) expected = band;
        const int gc = px - 188;
        const int gr = py - (y + 16);
        if (gc >= 0 && gc < 8 && gr >= 0 && gr < 8 && glyph[gr][gc] == '#') expected = colour;
        ASSERT_EQ(At(*bmp, px, py), expected) << px << "," << py;
      }
    }
  }
}

// Where a pixel of a skinned header band comes from, by the strip's table.
kyplat::TPoint SkinSource(int px, int py, int x, int y, int width, bool special, TSkinPiece button) {
  const int j = py - (y + 9);
  if (px < x + 5) {
    const kyplat::TRect& cap = HeaderSource(special, TSkinPiece::LeftCap);
    return {cap.Left + px - x, cap.Top + j};
  }
  if (px < x + width - 25) {
    // The middle's 150 columns stretched over width - 30, each destination
    // column taking the source column under its centre.
    const kyplat::TRect& middle = HeaderSource(special, TSkinPiece::Middle);
    const int i = px - (x + 5);
    return {middle.Left + (2 * i + 1) * 150 / (2 * (width - 30)), middle.Top + j};
  }
  const kyplat::TRect& piece = HeaderSource(special, button);
  return {piece.Left + px - (x + width - 25), piece.Top + j};
}

TEST_F(GroupPaintTest, SkinnedHeaderCopiesCapStretchedMiddleAndTheButtonOfItsFlags) {
  struct Case {
    bool special, collapsed, hot;
    TSkinPiece button;
  };
  const Case cases[] = {
      {false, false, false, TSkinPiece::ExpandedButton},
      {false, false, true, TSkinPiece::HotExpandedButton},
      {false, true, false, TSkinPiece::CollapsedButton},
      {false, true, true, TSkinPiece::HotCollapsedButton},
      {true, false, false, TSkinPiece::ExpandedButton},
      {true, false, true, TSkinPiece::HotExpandedButton},
      {true, true, false, TSkinPiece::CollapsedButton},
      {true, true, true, TSkinPiece::HotCollapsedButton},
  };
  auto strip = CoordinateStrip();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.special << c.collapsed << c.hot);
    auto bmp = Filled(260, 50, kPaper);
    const int x = 12;
    const int y = 8;
    DrawSkinnedHeader(*bmp, *strip, x, y, 200, c.special, c.collapsed, c.hot);
    EXPECT_EQ(bmp->Canvas().StretchMode(), kyplat::TStretchMode::ColorOnColor);
    for (int py = 0; py < 50; ++py) {
      for (int px = 0; px < 260; ++px) {
        TColor expected = kPaper;
        if (px >= x && px < x + 200 && py >= y + 9 && py < y + 32) {
          const kyplat::TPoint s = SkinSource(px, py, x, y, 200, c.special, c.button);
          expected = StripPixel(s.X, s.Y);
        }
        ASSERT_EQ(At(*bmp, px, py), expected) << px << "," << py;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Header
// ---------------------------------------------------------------------------

TEST_F(GroupPaintTest, HeaderGeometryAtTheBarsStart) {
  // 40 bytes of caption reach far past the button; the fixed face draws a
  // bold byte in columns 1 to 5 and rows 3 to 9 of its 6 x 13 cell.
  TKyGroup* group = MakeGroup(std::string(40, 'W'));
  Collapse(group);
  const int y = PaintAt(group, 12, 8);
  EXPECT_EQ(group->HeaderRect(), Rect(12, 17, 212, 40));
  EXPECT_EQ(group->BodyRect(), Rect(12, 40, 212, 40));
  EXPECT_EQ(y, 48);

  const TColor band = ColorToRGB(kyplat::clBtnFace);
  const TColor text = ColorToRGB(kyplat::clBtnText);
  // Caption left x + 8, top y + 8 + (24 - 13) div 2 = y + 13: text rows 24 to 30.
  EXPECT_EQ(FirstColumn(27, 12, 212, text), 21);
  EXPECT_EQ(FirstRow(21, 8, 48, text), 24);
  EXPECT_EQ(At(*paper, 21, 31), band);
  // Cut at the caption clip's right edge x + W - 25 = 187, no ellipsis.
  EXPECT_EQ(LastColumn(27, 12, 188, text), 186);
  EXPECT_EQ(At(*paper, 187, 27), band);
  // The band, and nothing of the header above it or below the slot.
  EXPECT_EQ(FirstOther(*paper, Rect(12, 17, 212, 24), band), "");
  EXPECT_EQ(FirstOther(*paper, Rect(196, 17, 212, 40), band), "");
  EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 450, 17), kPaper), "");
  EXPECT_EQ(FirstOther(*paper, Rect(0, 40, 450, 200), kPaper), "");
  EXPECT_EQ(FirstOther(*paper, Rect(212, 0, 450, 200), kPaper), "");
  EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 12, 200), kPaper), "");
}

TEST_F(GroupPaintTest, CaptionTopTruncatesTowardZero) {
  struct Case {
    int height;
    int offset;
  };
  for (const Case c : {Case{13, 13}, Case{16, 12}, Case{24, 8}, Case{27, 7}}) {
    SCOPED_TRACE(c.height);
    TKyGroup* group = MakeGroup("A");
    Collapse(group);
    kyplat::InstallFontEngine(std::make_unique<TTallFace>(c.height));
    PaintAt(group, 12, 8);
    const TColor text = ColorToRGB(kyplat::clBtnText);
    EXPECT_EQ(FirstRow(21, 0, 200, text), 8 + c.offset);
    // The caption clip and the header slot end at y + 32.
    const int last = std::min(8 + c.offset + c.height, 40) - 1;
    EXPECT_EQ(At(*paper, 21, last), text);
    EXPECT_EQ(At(*paper, 21, 40), kPaper);
    form.reset();
  }
  kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
}

TEST_F(GroupPaintTest, IconAndCaptionLeftByImageIndexAndImageList) {
  const TColor iconRGB = FromHex(0x902030);
  auto icon = Filled(32, 32, iconRGB);
  kyplat::TImageList icons(32, 32);
  for (int i = 0; i < 3; ++i) icons.Add(*icon);
  struct Case {
    int index;
    bool list;
    bool drawn;
    int captionLeft;  // from x
  };
  const Case cases[] = {
      {2, false, false, 8}, {2, true, true, 40}, {5, true, false, 40},
      {-1, true, false, 8}, {0, true, true, 40},
  };
  const TColor text = ColorToRGB(kyplat::clBtnText);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.index << " " << c.list);
    TKyGroup* group = MakeGroup("A");
    Collapse(group);
    bar->BeginUpdate();
    group->SetImageIndex(c.index);
    bar->SetGroupIcons(c.list ? &icons : nullptr);
    bar->EndUpdate();
    PaintAt(group, 30, 50);
    // Icon at (x, y), rising 9 rows above the band.
    EXPECT_EQ(At(*paper, 30, 50) == iconRGB, c.drawn);
    EXPECT_EQ(At(*paper, 61, 81) == iconRGB, c.drawn);
    EXPECT_NE(At(*paper, 62, 81), iconRGB);
    // The caption's first text column: left + 1.
    EXPECT_EQ(FirstColumn(50 + 16, 30, 230, text), 30 + c.captionLeft + 1);
    bar->SetGroupIcons(nullptr);
    form.reset();
  }
}

TEST_F(GroupPaintTest, HeaderColourBySpecialAndHotAndOnlyTheGroupItselfMakesItHot) {
  struct Case {
    bool special;
    int hot;  // 0 none, 1 the group, 2 an item of the group
    int swatch;
  };
  const Case cases[] = {{false, 0, 3}, {false, 1, 4}, {true, 0, 5}, {true, 1, 6}, {false, 2, 3},
                        {true, 2, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.special << " " << c.hot);
    TKyGroup* group = MakeGroup("A", c.special);
    THeightItem* item = AddHeightItem(group, 20);
    skin = CoordinateSkin(kDistinct);
    bar->SetSkin(skin.get());
    bar->Repaint();
    if (c.hot == 1) TKyCustomItem::SetHotForTests(*bar, group);
    if (c.hot == 2) TKyCustomItem::SetHotForTests(*bar, item);
    Collapse(group);
    PaintAt(group, 12, 8);
    // The caption in the header colour; the button by collapsed and hot.
    EXPECT_EQ(At(*paper, 21, 27), FromHex(kDistinct[static_cast<std::size_t>(c.swatch)]));
    const TSkinPiece button = c.hot == 1 ? TSkinPiece::HotCollapsedButton : TSkinPiece::CollapsedButton;
    const kyplat::TRect& piece = HeaderSource(c.special, button);
    EXPECT_EQ(At(*paper, 212 - 25, 17), StripPixel(piece.Left, piece.Top));
    TKyCustomItem::SetHotForTests(*bar, nullptr);
    form.reset();
  }
}

TEST_F(GroupPaintTest, AClosingGroupShowsTheCollapsedLookAndAnOpeningOneTheExpanded) {
  struct Case {
    TKyGroupState state;
    bool collapsed;
  };
  const Case cases[] = {{gsExpanded, false}, {gsCollapsed, true}, {gsExpanding, false},
                        {gsCollapsing, true}};
  for (const bool skinned : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << skinned << " " << static_cast<int>(c.state));
      TKyGroup* group = MakeGroup("A");
      AddHeightItem(group, 20);
      bar->UpdateLayout();
      if (skinned) {
        skin = CoordinateSkin(kDistinct);
        bar->SetSkin(skin.get());
      }
      bar->Repaint();
      if (c.state == gsCollapsed || c.state == gsExpanding) Collapse(group);
      if (c.state == gsExpanding || c.state == gsCollapsing) group->Toggle();
      ASSERT_EQ(group->State(), c.state);
      PaintAt(group, 12, 8);
      if (skinned) {
        const kyplat::TRect& piece = HeaderSource(
            false, c.collapsed ? TSkinPiece::CollapsedButton : TSkinPiece::ExpandedButton);
        EXPECT_EQ(At(*paper, 187, 17), StripPixel(piece.Left, piece.Top));
      } else {
        // Row 0 of the up glyph has column 4; the down glyph's has 1, 2, 6, 7.
        const TColor text = ColorToRGB(kyplat::clBtnText);
        EXPECT_EQ(At(*paper, 192, 24) == text, !c.collapsed);
        EXPECT_EQ(At(*paper, 189, 24) == text, c.collapsed);
      }
      form.reset();
    }
  }
}

TEST_F(GroupPaintTest, TheHeaderClipIsTheSlot) {
  // A 40 x 40 icon and a glyph left of the header: clipped by (x, y, x + W, y + 32).
  const TColor iconRGB = FromHex(0x902030);
  auto icon = Filled(40, 40, iconRGB);
  kyplat::TImageList icons(40, 40);
  icons.Add(*icon);
  TKyGroup* group = MakeGroup("A");
  Collapse(group);
  bar->SetGroupIcons(&icons);
  group->SetImageIndex(0);
  PaintAt(group, 200, 8);
  EXPECT_EQ(At(*paper, 239, 39), iconRGB);
  EXPECT_EQ(FirstOther(*paper, Rect(0, 40, 450, 200), kPaper), "");
  // The glyph's columns 188 .. 195 lie left of x = 200.
  EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 200, 200), kPaper), "");
  bar->SetGroupIcons(nullptr);
}

// ---------------------------------------------------------------------------
// Body
// ---------------------------------------------------------------------------

TEST_F(GroupPaintTest, ExpandedBodyFillFrameItemsAndRectangles) {
  TKyGroup* group = MakeGroup("A");
  TRecordItem* item = AddRecordItem(group, 84);
  bar->UpdateLayout();
  ASSERT_EQ(group->FullHeight(), 100);
  ASSERT_EQ(group->VisibleHeight(), 100);
  item->Painted.clear();
  const int y = PaintAt(group, 12, 8);
  const int t = 40;
  EXPECT_EQ(group->BodyRect(), Rect(12, t, 212, t + 100));
  EXPECT_EQ(y, t + 100 + 8);
  ASSERT_EQ(item->Painted.size(), 1u);
  EXPECT_EQ(item->Painted[0].x, 12);
  EXPECT_EQ(item->Painted[0].y, t + 8);
  EXPECT_EQ(item->Painted[0].width, 200);
  // The items find the body clip, a solid brush in the body colour and a
  // solid pen in the border colour.
  EXPECT_EQ(item->Painted[0].clip, Rect(12, t, 212, t + 100));
  EXPECT_EQ(item->Painted[0].brush, kyplat::clWindow);
  EXPECT_EQ(item->Painted[0].brushStyle, kyplat::TBrushStyle::bsSolid);
  EXPECT_EQ(item->Painted[0].pen, kyplat::clBtnFace);
  EXPECT_EQ(item->Painted[0].penStyle, kyplat::TPenStyle::psSolid);

  const TColor body = ColorToRGB(kyplat::clWindow);
  const TColor border = ColorToRGB(kyplat::clBtnFace);
  // Frame: left column rows T .. T + V - 2, bottom row columns x .. x + W - 2,
  // right column rows T + V - 1 up to T + 1; no top line.
  EXPECT_EQ(FirstOther(*paper, Rect(12, t, 13, t + 99), border), "");
  EXPECT_EQ(FirstOther(*paper, Rect(12, t + 99, 211, t + 100), border), "");
  EXPECT_EQ(FirstOther(*paper, Rect(211, t + 1, 212, t + 100), border), "");
  EXPECT_EQ(At(*paper, 211, t), body);
  EXPECT_EQ(FirstOther(*paper, Rect(13, t, 211, t + 99), body), "");
  // Nothing outside the body.
  EXPECT_EQ(FirstOther(*paper, Rect(0, t + 100, 450, 200), kPaper), "");
  EXPECT_EQ(FirstOther(*paper, Rect(212, 0, 450, 200), kPaper), "");
  EXPECT_EQ(paper->Canvas().ClipRegion(), std::nullopt);
}

// A bar with a group whose body measures 100 but shows `visible` rows while it
// animates, with a second group below it.
struct AnimatingCase {
  const char* name;
  TKyGroupState state;
  int visible;
  long double fade;
};

class AnimatingBodyTest : public GroupPaintTest {
 protected:
  TKyGroup* MakeAnimating(const AnimatingCase& c) {
    TKyBar& b = MakeBar();
    bar = &b;
    bar->SetWidth(224);
    skin = SkinStrip(kBlue);
    bar->SetSkin(skin.get());
    paper = Filled(450, 200, kPaper);
    if (c.state == gsCollapsing) {
      // Closed before the first measure: the visible height is the
      // placeholder 25, which the measure of a closing group keeps.
      bar->BeginUpdate();
      TKyGroup* group = bar->Groups().Add("A", false);
      item = AddRecordItem(group, 84);
      group->Toggle();
      bar->Groups().Add("Below", false);
      bar->EndUpdate();
      return group;
    }
    bar->BeginUpdate();
    TKyGroup* group = bar->Groups().Add("A", false);
    item = AddRecordItem(group, 84);
    bar->Groups().Add("Below", false);
    bar->EndUpdate();
    Collapse(group);
    group->Toggle();
    backend.Advance(60);  // steps 14 and 13
    return group;
  }
  TRecordItem* item = nullptr;
};

TEST_F(AnimatingBodyTest, ClippedShiftedFadedAndTheNextGroupFollowsTheVisibleEdge) {
  const AnimatingCase cases[] = {
      {"closing", gsCollapsing, 25, 0.75L},
      {"opening", gsExpanding, 27, 1.0L - 27.0L / 100.0L},
  };
  const TColor back = FromHex(kBlue[0]);
  const TColor body = FromHex(kBlue[1]);
  const TColor border = FromHex(kBlue[2]);
  for (const AnimatingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TKyGroup* group = MakeAnimating(c);
    ASSERT_EQ(group->State(), c.state);
    ASSERT_EQ(group->FullHeight(), 100);
    ASSERT_EQ(group->VisibleHeight(), c.visible);
    item->Painted.clear();
    const int t = 40;
    const int v = c.visible;
    const int y = PaintAt(group, 12, 8);
    // The content keeps its full height, shifted up by 100 - V.
    ASSERT_EQ(item->Painted.size(), 1u);
    EXPECT_EQ(item->Painted[0].y, t + v - 100 + 8);
    EXPECT_EQ(item->Painted[0].clip, Rect(12, t, 212, t + v));
    EXPECT_EQ(group->BodyRect(), Rect(12, t, 212, t + v));
    EXPECT_EQ(y, t + v + 8);
    // Body and frame faded towards the background.
    const TColor fadedBody = Faded(body, back, c.fade);
    const TColor fadedBorder = Faded(border, back, c.fade);
    EXPECT_EQ(FirstOther(*paper, Rect(13, t, 211, t + v - 1), fadedBody), "");
    EXPECT_EQ(At(*paper, 211, t), fadedBody);
    EXPECT_EQ(FirstOther(*paper, Rect(12, t, 13, t + v - 1), fadedBorder), "");
    EXPECT_EQ(FirstOther(*paper, Rect(12, t + v - 1, 211, t + v), fadedBorder), "");
    EXPECT_EQ(FirstOther(*paper, Rect(211, t + 1, 212, t + v), fadedBorder), "");
    EXPECT_EQ(FirstOther(*paper, Rect(0, t + v, 450, 200), kPaper), "");
    EXPECT_EQ(paper->Canvas().ClipRegion(), std::nullopt);

    // In the bar's picture the next group starts at T + V + 8.
    bar->Repaint();
    EXPECT_EQ(bar->Groups().Items(1)->HeaderRect().Top, t + v + 8 + 9);
    // And so the user sees it: the faded body, the background below its edge,
    // then the next group's band.
    const auto screen = backend.Screen(*form);
    EXPECT_EQ(At(*screen, 100, t + v - 2), fadedBody);
    EXPECT_EQ(FirstOther(*screen, Rect(0, t + v, 218, t + v + 8 + 9), back), "");
    EXPECT_NE(At(*screen, 100, t + v + 8 + 9), back);
    form.reset();
  }
}

TEST_F(GroupPaintTest, TheWatermarkMeetsTheVisibleBodysBottomRightCorner) {
  auto mark = std::make_unique<TBitmap>(60, 60, kyplat::TPixelFormat::pf24bit);
  const auto markPixel = [](int i, int j) {
    return RGB(static_cast<std::uint8_t>(4 * i), static_cast<std::uint8_t>(4 * j), 0x33);
  };
  for (int j = 0; j < 60; ++j)
    for (int i = 0; i < 60; ++i) Put(*mark, i, j, markPixel(i, j));
  const TColor back = FromHex(kBlue[0]);
  const TColor body = FromHex(kBlue[1]);
  for (const bool closing : {false, true}) {
    SCOPED_TRACE(closing);
    TKyBar& b = MakeBar();
    bar = &b;
    bar->SetWidth(224);
    skin = SkinStrip(kBlue);
    bar->SetSkin(skin.get());
    paper = Filled(450, 200, kPaper);
    bar->BeginUpdate();
    TKyGroup* group = bar->Groups().Add("A", false);
    AddHeightItem(group, 84);
    group->SetBackground(mark.get());
    if (closing) group->Toggle();  // visible 25, as above
    bar->EndUpdate();
    const int v = closing ? 25 : 100;
    ASSERT_EQ(group->VisibleHeight(), v);
    const long double fade = closing ? 0.75L : 0.0L;
    PaintAt(group, 12, 8);
    const int t = 40;
    // Top-left at (x + W - 60, T + V - 60); the frame goes over its right
    // column and bottom row; above T the header clips it away.
    const int left = 12 + 200 - 60;
    const int top = t + v - 60;
    for (int py = std::max(t, top); py < t + v - 1; ++py) {
      for (int px = left; px < 211; ++px) {
        ASSERT_EQ(At(*paper, px, py), Faded(markPixel(px - left, py - top), back, fade))
            << px << "," << py;
      }
    }
    EXPECT_EQ(At(*paper, left - 1, t + v - 2), Faded(body, back, fade));
    EXPECT_EQ(At(*paper, left, std::max(t, top - 1)), closing ? Faded(markPixel(0, 35), back, fade)
                                                              : body);
    EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 450, 17), kPaper), "");
    form.reset();
  }
}

TEST_F(GroupPaintTest, NoClipRemainsAfterPaintInAnyState) {
  for (const TKyGroupState state : {gsExpanded, gsCollapsed, gsExpanding, gsCollapsing}) {
    SCOPED_TRACE(static_cast<int>(state));
    TKyGroup* group = MakeGroup("A");
    AddHeightItem(group, 30);
    bar->UpdateLayout();
    if (state == gsCollapsed || state == gsExpanding) Collapse(group);
    if (state == gsExpanding || state == gsCollapsing) group->Toggle();
    backend.Advance(30);
    ASSERT_EQ(group->State(), state);
    PaintAt(group, 12, 8);
    kyplat::TCanvas& canvas = paper->Canvas();
    EXPECT_EQ(canvas.ClipRegion(), std::nullopt);
    canvas.Brush().SetColor(kyplat::clRed);
    canvas.FillRect(canvas.ClipRect());
    EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 450, 200), ColorToRGB(kyplat::clRed)), "");
    form.reset();
  }
}

// ---------------------------------------------------------------------------
// Positions at the end of the int range
// ---------------------------------------------------------------------------

// A group placed close to INT_MAX, below or right of it: every sum that would
// pass the end of the int range is held at INT_MAX, and nothing of the group
// lands on the paper.
TEST_F(GroupPaintTest, AGroupNearTheEndOfTheIntRangeHoldsItsEdgesAtIntMax) {
  struct Case {
    int x, y;
    int measuredY, fullHeight;
    kyplat::TRect header, body;
    int paintedY;
  };
  const int farX = INT_MAX - 100;
  const Case cases[] = {
      // The header alone reaches the end: the body has no room left.
      {12, INT_MAX - 20, INT_MAX, 0, Rect(12, INT_MAX - 11, 212, INT_MAX),
       Rect(12, INT_MAX, 212, INT_MAX), INT_MAX},
      // x + W would pass the end; y as in the bar.
      {farX, 8, 64, 16, Rect(farX, 17, INT_MAX, 40), Rect(farX, 40, INT_MAX, 56), 64},
  };
  for (const bool skinned : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << skinned << " " << c.x << "," << c.y);
      TKyGroup* group = MakeGroup("A");
      if (skinned) {
        skin = CoordinateSkin(kDistinct);
        bar->SetSkin(skin.get());
      }
      int x = c.x;
      int y = c.y;
      group->Measure(*paper, x, y);
      EXPECT_EQ(y, c.measuredY);
      EXPECT_EQ(group->FullHeight(), c.fullHeight);
      EXPECT_EQ(group->VisibleHeight(), c.fullHeight);
      EXPECT_EQ(PaintAt(group, c.x, c.y), c.paintedY);
      EXPECT_EQ(group->HeaderRect(), c.header);
      EXPECT_EQ(group->BodyRect(), c.body);
      // The plain arrow's column 188 lies left of x = INT_MAX - 100 and is
      // clipped away with the rest.
      EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 450, 200), kPaper), "");
      EXPECT_EQ(paper->Canvas().ClipRegion(), std::nullopt);
      form.reset();
    }
  }
}

// Items whose heights add up past INT_MAX: a custom item of nearly INT_MAX
// rows, alone (the group's own padding passes the end) or followed by a
// progress bar (the bar's advance passes it). The running y stops at INT_MAX,
// and the body is painted from T = 40 as far as the paper reaches.
TEST_F(GroupPaintTest, ItemsRunningPastTheEndOfTheIntRangeStopTheBodyAtIntMax) {
  for (const bool withBar : {false, true}) {
    SCOPED_TRACE(withBar);
    TKyGroup* group = MakeGroup("A");
    // From T + 8 = 48 to INT_MAX - 2, or to INT_MAX - 52 and a bar of 100 + 8.
    AddHeightItem(group, withBar ? INT_MAX - 100 : INT_MAX - 50);
    if (withBar) group->AddProgressBar(0, 100, 50, 100, kyplat::clRed, kyplat::clBlue);
    int x = 12;
    int y = 8;
    group->Measure(*paper, x, y);
    EXPECT_EQ(y, INT_MAX);
    EXPECT_EQ(group->FullHeight(), INT_MAX - 40);
    EXPECT_EQ(PaintAt(group, 12, 8), INT_MAX);
    EXPECT_EQ(group->HeaderRect(), Rect(12, 17, 212, 40));
    EXPECT_EQ(group->BodyRect(), Rect(12, 40, 212, INT_MAX));
    const TColor body = ColorToRGB(kyplat::clWindow);
    const TColor border = ColorToRGB(kyplat::clBtnFace);
    EXPECT_EQ(FirstOther(*paper, Rect(13, 40, 211, 200), body), "");
    EXPECT_EQ(FirstOther(*paper, Rect(12, 40, 13, 200), border), "");
    EXPECT_EQ(FirstOther(*paper, Rect(211, 41, 212, 200), border), "");
    EXPECT_EQ(FirstOther(*paper, Rect(212, 0, 450, 200), kPaper), "");
    EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 12, 200), kPaper), "");
    form.reset();
  }
}

}  // namespace
}  // namespace kybar::testing
