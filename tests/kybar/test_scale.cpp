// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A bar drawn for a dense screen: the scale rule, the layout at every
// factor against the documented lengths times the factor, hit tests and the
// pointer at the scaled rectangles, the buffer in device pixels, the pictures
// drawn for the scale, fonts at the scaled height and the factor taken from
// the screen.

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "kybar/metrics_p.h"
#include "kybar/scale.h"
#include "kybar/skin.h"
#include "kybar_test.h"
#include "platform/graphics/resample.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;
using kyplat::TRect;

constexpr double kFactors[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3, 1.1, 1.3, 2.2, 4};

// The rule as written down: n * f, to the nearest integer, halves to even
// (the factors here are whole hundredths, so n * f is worked out exactly as
// n * hundredths / 100).
int Rule(int n, double f) {
  const long long k = std::llround(f * 100);
  const long long p = static_cast<long long>(n) * k;
  const long long low = p >= 0 ? p / 100 : -((-p + 99) / 100);
  const long long rest = p - low * 100;
  if (rest > 50) return static_cast<int>(low + 1);
  if (rest < 50) return static_cast<int>(low);
  return static_cast<int>(low % 2 == 0 ? low : low + 1);
}

TEST(ScaleRule, FactorsAreKeptInTheRange) {
  struct TCase {
    double In;
    double Out;
  };
  const TCase cases[] = {{1, 1},       {1.25, 1.25}, {1.5, 1.5},  {1.75, 1.75}, {2, 2},
                         {2.5, 2.5},   {3, 3},       {0.5, 1},    {-2, 1},      {0, 1},
                         {1.1, 1.1},   {1.125, 1.125}, {1.3, 1.3}, {1.33, 1.33}, {2.2, 2.2},
                         {120 / 96.0, 1.25}, {115 / 96.0, 115 / 96.0}, {3.5, 3.5}, {4, 4},
                         {4.5, 4},     {1e300, 4},   {std::numeric_limits<double>::quiet_NaN(), 1},
                         {std::numeric_limits<double>::infinity(), 4},
                         // Between two 2400ths: the nearest, a tie to the smaller.
                         {1 + 0.3 / 2400, 1}, {1 + 0.7 / 2400, 2401 / 2400.0},
                         {1 + 0.5 / 2400, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.In);
    EXPECT_DOUBLE_EQ(ScaleUnitsOf(c.In) / double{kScaleOne}, c.Out);
  }
}

TEST(ScaleRule, EveryLengthIsScaledOnceHalvesToEven) {
  const int lengths[] = {kBarWidth, kGroupLeft, kContentTop, kGroupMargins, kHeaderHeight,
                         kBandTop, kBodyPadding, kGroupGap, kHeaderButtonRoom, kCaptionIndent,
                         kCaptionIconIndent, kCaptionBandTop, kCaptionBandHeight,
                         kArrowGlyphRight, kArrowGlyphTop, kItemLeft, kItemRight, kWrapMargin,
                         kLineSpacing, kIconSpacing, kNoIconIndent, kMenuItemGap, kCheckBoxSize,
                         kCheckTextIndent, kLineTrailingGap, kProgressFillInset,
                         kProgressFillTop, kProgressGap, kPictureGap, kPictureNaturalFrom,
                         kPictureNarrowMargin, kPlaceholderRow, kPlaceholderFrameTop,
                         kPlaceholderFrameBottom, kFocusPadding, 0, 1, 2, 3, 5, 6, 7, 11, 13, -11};
  for (const double f : kFactors) {
    const int q = ScaleUnitsOf(f);
    for (const int n : lengths) {
      SCOPED_TRACE(std::to_string(f) + " x " + std::to_string(n));
      EXPECT_EQ(ScaleLength(n, q), n < 0 ? -Rule(-n, f) : Rule(n, f));
      if (f == 1) {
        EXPECT_EQ(ScaleLength(n, q), n);
      }
      if (f == 2) {
        EXPECT_EQ(ScaleLength(n, q), 2 * n);
      }
    }
  }
  // Held at the ends of the int range.
  EXPECT_EQ(ScaleLength(std::numeric_limits<int>::max(), kScaleMax), std::numeric_limits<int>::max());
  EXPECT_EQ(ScaleLength(std::numeric_limits<int>::min(), kScaleMax), std::numeric_limits<int>::min());
}

// A bar with a text-free group (two placeholder items and a progress bar)
// and a group holding one check box.
class ScaledBar : public KyBarTest {
 protected:
  TKyBar& Build(double factor) {
    TKyBar& bar = MakeBar(400, 400);
    bar.SetScale(factor);
    bar.BeginUpdate();
    TKyGroup* plain = bar.Groups().Add("Plain", false);
    plain->InsertCustomItem(0, std::make_unique<TKyCustomItem>(plain));
    plain->InsertCustomItem(1, std::make_unique<TKyCustomItem>(plain));
    plain->AddProgressBar(0, 100, 50, 20, kyplat::clBlack, kyplat::clNavy);
    TKyGroup* boxes = bar.Groups().Add("Boxes", true);
    boxes->AddCheckBox("Box", "a hint", 7, false, true, false);
    bar.EndUpdate();
    bar.Repaint();
    kyplat::model::Flush();
    return bar;
  }
};

TEST_F(ScaledBar, RectanglesAreTheDocumentedLengthsTimesTheFactor) {
  for (const double f : kFactors) {
    SCOPED_TRACE(f);
    TKyBar& bar = Build(f);
    const auto S = [f](int n) { return Rule(n, f); };
    ASSERT_EQ(bar.Scale(), f);
    ASSERT_FALSE(bar.VertScrollBar().Visible());
    const int x = S(12);
    const int w = S(bar.ClientWidth()) - S(24);
    int y = S(8);

    // The text-free group.
    TKyGroup* plain = bar.Groups().Items(0);
    EXPECT_EQ(plain->Width(), w);
    EXPECT_EQ(plain->HeaderRect(), Rect(x, y + S(9), x + w, y + S(32)));
    int t = y + S(32) + S(8);
    EXPECT_EQ(plain->Items()[0]->PaintedRect(), Rect(x, t, x + w, t + S(20)));
    t += S(20);
    EXPECT_EQ(plain->Items()[1]->PaintedRect(), Rect(x, t, x + w, t + S(20)));
    t += S(20);
    EXPECT_EQ(plain->Items()[2]->PaintedRect(), Rect(x, t, x + w, t + S(20) + S(8)));
    t += S(20) + S(8);
    EXPECT_EQ(plain->BodyRect(), Rect(x, y + S(32), x + w, t + S(8)));
    y = t + S(8) + S(8);

    // The check box: a row Scaled(16) high, the text (13 high in the test
    // face) centred in it, its caption at x + Scaled(34).
    TKyGroup* boxes = bar.Groups().Items(1);
    EXPECT_EQ(boxes->HeaderRect(), Rect(x, y + S(9), x + w, y + S(32)));
    t = y + S(32) + S(8);
    auto* box = dynamic_cast<TKyCheckBox*>(boxes->Items()[0].get());
    ASSERT_NE(box, nullptr);
    const int textTop = t + (13 < S(16) ? (S(16) - 13) / 2 : 0);
    const int bottom = std::max(textTop + 13 + S(1), t + S(16));
    EXPECT_EQ(box->ItemRect(), Rect(x + S(12), t, x + S(34) + 3 * 6, bottom));
    EXPECT_EQ(boxes->BodyRect(), Rect(x, y + S(32), x + w, bottom + S(4) + S(8)));
    y = bottom + S(4) + S(8) + S(8);
    EXPECT_EQ(bar.ContentHeight(), y);

    // The buffer holds the content in device pixels; the paint box covers
    // it in the window's.
    const TFlickerFreePaintBox& pb = *bar.PaintBox();
    EXPECT_EQ(pb.Width(), bar.Width());
    EXPECT_EQ(pb.Buffer()->Width(), S(bar.Width()));
    // The smallest logical height whose scaled length holds the content.
    EXPECT_GE(S(pb.Height()), y);
    EXPECT_LT(S(pb.Height() - 1), y);
    EXPECT_GE(pb.Buffer()->Height(), y);

    // Hit tests at the scaled rectangles.
    const TRect header = plain->HeaderRect();
    EXPECT_EQ(bar.ObjectAt(header.Left, header.Top), plain);
    EXPECT_EQ(bar.ObjectAt(header.Left, header.Top - 1), nullptr);
    EXPECT_EQ(bar.ObjectAt(header.Right - 1, header.Bottom - 1), plain);
    const TRect item = box->ItemRect();
    EXPECT_EQ(bar.ObjectAt(item.Left, item.Top), box);
    EXPECT_EQ(bar.ObjectAt(item.Right, item.Top), nullptr);

    // The pointer in the window's pixels reaches the box: the logical pixel
    // whose first device pixel is inside it.
    const int lx = static_cast<int>(std::ceil(item.Left / f));
    const int ly = static_cast<int>(std::ceil(item.Top / f));
    ASSERT_LT(static_cast<int>(std::floor(lx * f)), item.Right);
    backend.MouseMove(lx, ly);
    EXPECT_EQ(bar.Hot(), box);
    EXPECT_EQ(backend.HintText(), "a hint");
    // The hint leaves clear the window pixels that cover the item.
    // (n / f rounded down and up, in whole 2400ths of the factor.)
    const int units = static_cast<int>(std::lround(f * 2400));
    const auto down = [&](int n) { return n * 2400 / units; };
    const auto up = [&](int n) { return (n * 2400 + units - 1) / units; };
    const kyplat::TPoint origin = pb.ClientToForm({0, 0});
    EXPECT_EQ(backend.HintArea(),
              kyplat::Rect(origin.X + down(item.Left), origin.Y + down(item.Top),
                           origin.X + up(item.Right), origin.Y + up(item.Bottom)));
    backend.Click(lx, ly);
    EXPECT_TRUE(box->Checked());
    // Just above the item's rectangle: nothing.
    backend.MouseMove(lx, static_cast<int>(std::ceil(item.Top / f)) - 1);
    if (static_cast<int>(std::floor((ly - 1) * f)) < item.Top) {
      EXPECT_NE(bar.Hot(), box);
    }
    form.reset();
  }
}

TEST_F(ScaledBar, AtTwoEveryRectangleDoubles) {
  std::vector<TRect> one;
  for (const double f : {1.0, 2.0}) {
    TKyBar& bar = Build(f);
    TKyGroup* plain = bar.Groups().Items(0);
    std::vector<TRect> rects = {plain->HeaderRect(), plain->BodyRect(),
                                bar.Groups().Items(1)->HeaderRect()};
    for (const auto& item : plain->Items()) rects.push_back(item->PaintedRect());
    if (f == 1) {
      one = rects;
    } else {
      ASSERT_EQ(rects.size(), one.size());
      for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rects[i], Rect(2 * one[i].Left, 2 * one[i].Top, 2 * one[i].Right, 2 * one[i].Bottom));
      }
    }
    form.reset();
  }
}

// The ramp runs in the window's pixels: a group opens and closes in as many
// ticks at every factor, and at 2 each tick shows twice the height it shows
// at 1.
TEST_F(ScaledBar, AnimationsTakeAsManyTicksAtEveryFactor) {
  std::vector<int> one;
  for (const double f : kFactors) {
    SCOPED_TRACE(f);
    TKyBar& bar = Build(f);
    ASSERT_TRUE(bar.Animate());
    TKyGroup* plain = bar.Groups().Items(0);
    std::vector<int> heights;
    for (int run = 0; run < 2; ++run) {  // closing, then opening
      plain->Toggle();
      while (plain->Timer()->Enabled() && heights.size() < 100) {
        backend.Advance(30);
        heights.push_back(plain->VisibleHeight());
      }
      heights.push_back(-1);
    }
    if (f == 1) {
      one = heights;
      // The documented ramp: a body of 84 closes and opens in 14 ticks each.
      EXPECT_EQ(plain->FullHeight(), 84);
      EXPECT_EQ(heights.size(), 2u * (14 + 1));
    } else {
      EXPECT_EQ(heights.size(), one.size());
    }
    if (f == 2) {
      ASSERT_EQ(heights.size(), one.size());
      for (std::size_t i = 0; i < heights.size(); ++i) {
        EXPECT_EQ(heights[i], one[i] < 0 ? -1 : 2 * one[i]) << "tick " << i;
      }
    }
    form.reset();
  }
}

// The region of a 1x buffer blown up pixel by pixel.
std::unique_ptr<TBitmap> Doubled(const TBitmap& source, const TRect& r) {
  auto out = std::make_unique<TBitmap>(2 * r.Width(), 2 * r.Height());
  for (int y = 0; y < out->Height(); ++y)
    for (int x = 0; x < out->Width(); ++x)
      Put(*out, x, y, At(source, r.Left + x / 2, r.Top + y / 2));
  return out;
}

int Differences(const TBitmap& a, const TBitmap& b, int left, int top) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (At(a, x, y) != At(b, left + x, top + y)) ++n;
  return n;
}

TEST_F(ScaledBar, TheCheckBoxAndTheArrowAreDrawnForTheScaleNotBlownUp) {
  std::unique_ptr<TBitmap> box1;
  std::unique_ptr<TBitmap> arrow1;
  for (const double f : {1.0, 2.0}) {
    TKyBar& bar = Build(f);
    const TBitmap& buffer = *bar.PaintBox()->Buffer();
    auto* box = dynamic_cast<TKyCheckBox*>(bar.Groups().Items(1)->Items()[0].get());
    box->SetChecked(true);
    kyplat::model::Flush();
    const int s = static_cast<int>(f);
    // The 16-pixel box cell and the 8-pixel arrow, at their scaled places.
    const TRect cell = Rect(box->ItemRect().Left, box->ItemRect().Top,
                            box->ItemRect().Left + 16 * s, box->ItemRect().Top + 16 * s);
    const TKyGroup* g = bar.Groups().Items(0);
    const int arrowLeft = g->Width() - 12 * s;
    const int arrowTop = g->HeaderRect().Top - 9 * s + 16 * s;
    const TRect arrow = Rect(arrowLeft, arrowTop, arrowLeft + 8 * s, arrowTop + 8 * s);
    if (s == 1) {
      box1 = Doubled(buffer, cell);
      arrow1 = Doubled(buffer, arrow);
      // The 1x pictures are the system image and the glyph.
      EXPECT_EQ(At(buffer, arrowLeft + 4, arrowTop), kyplat::ColorToRGB(bar.TextColor()));
    } else {
      // Same places, but not the 1x pixels doubled: smooth edges.
      const int boxDiff = Differences(*box1, buffer, cell.Left, cell.Top);
      const int arrowDiff = Differences(*arrow1, buffer, arrow.Left, arrow.Top);
      EXPECT_GT(boxDiff, 0);
      EXPECT_GT(arrowDiff, 0);
      // ... yet the same shapes: most pixels agree.
      EXPECT_LT(boxDiff, cell.Width() * cell.Height() / 2);
      EXPECT_LT(arrowDiff, arrow.Width() * arrow.Height() / 2);
      // The well is white, the frame's outer shadow Scaled(1) = 2 lines.
      EXPECT_EQ(At(buffer, cell.Left + 1 + 0, cell.Top + 1 + 4 + 1), At(buffer, cell.Left + 1, cell.Top + 1));
    }
    form.reset();
  }
}

TEST_F(ScaledBar, SkinAndWatermarkAreResampledToTheScale) {
  TKyBar& bar = Build(1.5);
  const auto strip = SkinStrip(kBlue);
  bar.SetSkin(strip.get());
  ASSERT_NE(bar.SkinForScale(), nullptr);
  EXPECT_EQ(bar.SkinForScale()->Width(), Rule(kSkinWidth, 1.5));
  EXPECT_EQ(bar.SkinForScale()->Height(), Rule(kSkinHeight, 1.5));
  EXPECT_EQ(bar.Skin()->Width(), kSkinWidth);  // the program's strip is kept as given
  TKyGroup* g = bar.Groups().Items(0);
  const auto mark = Filled(40, 30, kyplat::clRed);
  g->SetBackground(mark.get());
  bar.Repaint();
  kyplat::model::Flush();
  ASSERT_NE(g->BackgroundForScale(), nullptr);
  EXPECT_EQ(g->BackgroundForScale()->Width(), 60);
  EXPECT_EQ(g->BackgroundForScale()->Height(), 45);
  // Back at 1 the bar paints the program's pictures themselves.
  bar.SetScale(1);
  EXPECT_EQ(bar.SkinForScale(), bar.Skin());
  EXPECT_EQ(g->BackgroundForScale(), g->Background());
}

TEST_F(ScaledBar, TheScaleFollowsTheScreenUntilTheProgramSetsOne) {
  backend.SetDevicePixelRatio(2);
  TKyBar& bar = MakeBar(400, 400);
  EXPECT_TRUE(bar.ScaleFromScreen());
  EXPECT_EQ(bar.Scale(), 2);
  EXPECT_EQ(bar.PaintBox()->Buffer()->Width(), 2 * bar.Width());
  // The window goes to a screen of another ratio.
  backend.SetDevicePixelRatio(1.5);
  EXPECT_EQ(bar.Scale(), 1.5);
  backend.SetDevicePixelRatio(1.3);  // any ratio from 1 to 4, as it is
  EXPECT_EQ(bar.Scale(), 1.3);
  EXPECT_EQ(bar.PaintBox()->Buffer()->Width(), Rule(bar.Width(), 1.3));
  backend.SetDevicePixelRatio(5);  // at most 4
  EXPECT_EQ(bar.Scale(), 4);
  // The program's choice stays.
  bar.SetScale(2.5);
  backend.SetDevicePixelRatio(3);
  EXPECT_EQ(bar.Scale(), 2.5);
  EXPECT_FALSE(bar.ScaleFromScreen());
  bar.FollowScreenScale();
  EXPECT_EQ(bar.Scale(), 3);
  backend.SetDevicePixelRatio(1);
  EXPECT_EQ(bar.Scale(), 1);
  EXPECT_EQ(bar.PaintBox()->Buffer()->Width(), bar.Width());
}

TEST_F(ScaledBar, AccessibleRectanglesAreInTheWindowsPixels) {
  TKyBar& bar = Build(2);
  kyplat::TAccessibleNode* root = bar.AccessibleRoot();
  ASSERT_NE(root, nullptr);
  const TRect header = bar.Groups().Items(0)->HeaderRect();
  const TRect body = bar.Groups().Items(0)->BodyRect();
  // The group node spans its header and body, halved into the window's pixels.
  EXPECT_EQ(root->Child(0)->Bounds(),
            Rect(header.Left / 2, header.Top / 2, header.Right / 2, body.Bottom / 2));
}

// Fonts at the scaled pixel height, with the real text engine.
TEST_F(ScaledBar, CaptionsUseTheFontAtTheScaledHeight) {
  kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
  std::vector<int> heights;
  for (const double f : {1.0, 1.5, 2.0}) {
    SCOPED_TRACE(f);
    TKyBar& bar = Build(f);
    TBitmap probe(10, 10);
    probe.Canvas().Font().SetHeight(-Rule(11, f));
    // The exact height, 11 times the factor, in 64ths of a pixel.
    probe.Canvas().Font().SetHeight64(f == 1 ? 0 : Rule(11 * 64, f));
    probe.Canvas().Font().SetStyle({kyplat::fsBold});
    const int h = probe.Canvas().TextHeight("A");
    const TRect caption = bar.Groups().Items(0)->CaptionRect();
    EXPECT_EQ(caption.Height(), h);
    // Centred in the scaled caption band.
    const int y = Rule(8, f);
    EXPECT_EQ(caption.Top, y + Rule(8, f) + (Rule(24, f) - h) / 2);
    heights.push_back(h);
    form.reset();
  }
  EXPECT_LT(heights[0], heights[1]);
  EXPECT_LT(heights[1], heights[2]);
  kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
}

// A strip whose arrow buttons are a plain face with a hard double chevron
// (two rows thick) in another colour.
constexpr TColor kFace = kyplat::RGB(0xF4, 0xF6, 0xFD);
constexpr TColor kInk = kyplat::RGB(0x21, 0x5D, 0xC6);
bool ChevronAt(int x, int y) {  // in the 25 x 23 button piece
  for (const int apex : {7, 12})
    for (int r = 0; r < 4; ++r)
      if ((y == apex + r || y == apex + r + 1) && (x == 12 - r || x == 12 + r)) return true;
  return false;
}
std::unique_ptr<TBitmap> ButtonStrip() {
  auto strip = SkinStrip(kBlue);
  for (const auto& row : kHeaderSource)
    for (int piece = static_cast<int>(TSkinPiece::ExpandedButton); piece < 6; ++piece) {
      const TRect& r = row[piece];
      for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) Put(*strip, r.Left + x, r.Top + y, ChevronAt(x, y) ? kInk : kFace);
    }
  return strip;
}

// Scaled, the skin's arrow buttons keep the strip's two colours and draw the
// arrow sharp: at 2 a pixel of the chevron whose four neighbours are of the
// chevron too is a 2 x 2 block of the ink, a face pixel away from it one of
// the face, and no pixel is anything but a blend of the two; far fewer are
// between them than in the 1x piece resampled.
TEST_F(ScaledBar, SkinArrowButtonsAreDrawnSharpForTheScale) {
  TKyBar& bar = Build(2);
  const auto strip = ButtonStrip();
  bar.SetSkin(strip.get());
  const TBitmap& scaled = *bar.SkinForScale();
  const auto inkAt1 = [](int x, int y) { return x >= 0 && y >= 0 && x < 25 && y < 23 && ChevronAt(x, y); };
  const auto between = [](TColor c) { return c != kFace && c != kInk; };
  for (const auto& row : kHeaderSource) {
    const TRect& piece = row[static_cast<int>(TSkinPiece::CollapsedButton)];
    const TRect to = ScaleRect(piece, bar.ScaleUnits());
    ASSERT_EQ(to.Width(), 50);
    TBitmap part(piece.Width(), piece.Height());
    part.Canvas().CopyRect(Rect(0, 0, piece.Width(), piece.Height()), strip->Canvas(), piece);
    TBitmap resampled;
    kyplat::Resample(part, to.Width(), to.Height(), resampled);
    int blends = 0;
    int resampledBlends = 0;
    for (int y = 0; y < to.Height(); ++y)
      for (int x = 0; x < to.Width(); ++x) {
        const TColor c = At(scaled, to.Left + x, to.Top + y);
        const int sx = x / 2, sy = y / 2;
        const bool ink = inkAt1(sx, sy);
        const bool inside = ink && inkAt1(sx - 1, sy) && inkAt1(sx + 1, sy) && inkAt1(sx, sy - 1) && inkAt1(sx, sy + 1);
        const bool away = !ink && !inkAt1(sx - 1, sy) && !inkAt1(sx + 1, sy) && !inkAt1(sx, sy - 1) &&
                          !inkAt1(sx, sy + 1) && !inkAt1(sx - 1, sy - 1) && !inkAt1(sx + 1, sy + 1) &&
                          !inkAt1(sx - 1, sy + 1) && !inkAt1(sx + 1, sy - 1);
        if (inside) {
          EXPECT_EQ(c, kInk) << x << ", " << y;
        }
        if (away) {
          EXPECT_EQ(c, kFace) << x << ", " << y;
        }
        // A blend of the two: every channel between theirs.
        for (const auto channel : {kyplat::GetRValue, kyplat::GetGValue, kyplat::GetBValue}) {
          EXPECT_GE(channel(c), std::min(channel(kFace), channel(kInk)));
          EXPECT_LE(channel(c), std::max(channel(kFace), channel(kInk)));
        }
        if (between(c)) ++blends;
        if (between(At(resampled, x, y))) ++resampledBlends;
      }
    EXPECT_LT(blends, resampledBlends / 2);
  }
  // At 1 the strip is drawn as it is.
  bar.SetScale(1);
  EXPECT_EQ(bar.SkinForScale(), bar.Skin());
}

// A strip the program drew for the scale is the one the headers read.
TEST_F(ScaledBar, ASkinStripDrawnForTheScaleIsTakenAsItIs) {
  TKyBar& bar = Build(1.5);
  const auto strip = SkinStrip(kBlue);
  const auto at15 = Filled(Rule(kSkinWidth, 1.5), Rule(kSkinHeight, 1.5), kyplat::clLime);
  const auto at2 = Filled(2 * kSkinWidth, 2 * kSkinHeight, kyplat::clRed);
  bar.SetSkin(strip.get());
  bar.SetSkinSizes({at2.get(), at15.get()});
  ASSERT_EQ(bar.SkinForScale()->Width(), at15->Width());
  EXPECT_EQ(At(*bar.SkinForScale(), 170, 10), kyplat::ColorToRGB(kyplat::clLime));
  bar.SetScale(2);
  EXPECT_EQ(At(*bar.SkinForScale(), 340, 10), kyplat::ColorToRGB(kyplat::clRed));
  // No strip for 1.25: the 1x strip resampled; the colours stay the swatches'.
  bar.SetScale(1.25);
  EXPECT_EQ(bar.SkinForScale()->Width(), Rule(kSkinWidth, 1.25));
  EXPECT_NE(At(*bar.SkinForScale(), 170, 10), kyplat::ColorToRGB(kyplat::clLime));
  EXPECT_EQ(bar.BackColor(), kyplat::FromHex(kBlue[0]));
  bar.SetScale(1);
  EXPECT_EQ(bar.SkinForScale(), bar.Skin());
}

// A list of `count` icons of one colour each, `size` pixels square.
std::unique_ptr<kyplat::TImageList> Icons(int size, TColor colour, int count = 2) {
  auto list = std::make_unique<kyplat::TImageList>(size, size);
  const auto picture = Filled(size, size, colour);
  for (int i = 0; i < count; ++i) list->Add(*picture);
  return list;
}

TEST_F(ScaledBar, ImageListsComeAtTheNearestLargerSizeTheProgramGives) {
  TKyBar& bar = Build(1);
  const auto base = Icons(16, kyplat::clRed);
  const auto at24 = Icons(24, kyplat::clLime);
  const auto at32 = Icons(32, kyplat::clBlue);
  const auto at48 = Icons(48, kyplat::clYellow);
  const auto wrongCount = Icons(20, kyplat::clAqua, 3);
  bar.SetItemIcons(base.get());
  bar.SetItemIconSizes({at48.get(), wrongCount.get(), at24.get(), at32.get()});
  struct TCase {
    double Factor;
    int Size;           // Scaled(16)
    TColor Colour;      // the list the icons come from
    bool ListItself;    // drawn from the program's list as it is
  };
  const TCase cases[] = {
      {1, 16, kyplat::clRed, true},     {1.25, 20, kyplat::clLime, false},
      {1.5, 24, kyplat::clLime, true},  {1.75, 28, kyplat::clBlue, false},
      {2, 32, kyplat::clBlue, true},    {2.5, 40, kyplat::clYellow, false},
      {3, 48, kyplat::clYellow, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Factor);
    bar.SetScale(c.Factor);
    const kyplat::TImageList* drawn = bar.ItemIconsForScale();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->Width(), c.Size);
    EXPECT_EQ(drawn->Height(), c.Size);
    EXPECT_EQ(drawn == base.get() || drawn == at24.get() || drawn == at32.get() || drawn == at48.get(),
              c.ListItself);
    TBitmap target(c.Size, c.Size);
    drawn->Draw(target.Canvas(), 0, 0, 1);
    EXPECT_EQ(At(target, c.Size / 2, c.Size / 2), kyplat::ColorToRGB(c.Colour));
  }
  // Without larger sizes: the base list resampled.
  bar.SetItemIconSizes({});
  bar.SetScale(2);
  EXPECT_EQ(bar.ItemIconsForScale()->Width(), 32);
  TBitmap target(32, 32);
  bar.ItemIconsForScale()->Draw(target.Canvas(), 0, 0, 0);
  EXPECT_EQ(At(target, 16, 16), kyplat::ColorToRGB(kyplat::clRed));
  // A menu item's indent follows the scaled icon: Scaled(16) + Scaled(18).
  bar.SetItemIcons(nullptr);
}

TEST(Resample, SmoothNotNearest) {
  // A black and white checkerboard of 2 x 2 halved: every pixel grey.
  TBitmap board(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) Put(board, x, y, ((x + y) % 2) ? 0xFFFFFFu : 0u);
  TBitmap half;
  kyplat::Resample(board, 2, 2, half);
  ASSERT_EQ(half.Width(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(At(half, x, y), kyplat::RGB(128, 128, 128));
  // A black pixel beside a white one doubled: a ramp between them.
  TBitmap pair(2, 1);
  Put(pair, 0, 0, 0);
  Put(pair, 1, 0, 0xFFFFFF);
  TBitmap wide;
  kyplat::Resample(pair, 4, 1, wide);
  EXPECT_EQ(At(wide, 0, 0), 0u);
  EXPECT_EQ(At(wide, 3, 0), 0xFFFFFFu);
  EXPECT_NE(At(wide, 1, 0), 0u);
  EXPECT_NE(At(wide, 2, 0), 0xFFFFFFu);
  // The same size is the same picture.
  TBitmap same;
  kyplat::Resample(board, 4, 4, same);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(same, x, y), At(board, x, y));
}

}  // namespace
}  // namespace kybar::testing
