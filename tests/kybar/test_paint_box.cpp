// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The flicker-free paint box: rendering on demand, the plain copy, the effect
// frame, and the guard against a resize while it draws. What reaches the
// screen is read from the headless backend's presented pictures.

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

using kyplat::RGB;
using kyplat::Rect;

// A paint box that can stand inside Paint, as a size change arriving while
// the buffer is drawn would find it.
class TProbeBox : public TFlickerFreePaintBox {
 public:
  using TFlickerFreePaintBox::TFlickerFreePaintBox;
  using TFlickerFreePaintBox::SetPainting;
};

class PaintBoxTest : public KyBarTest {
 protected:
  // A paint box on a form coloured `color` (the paint box follows it).
  TProbeBox& MakeBox(int width, int height, TColor color = RGB(10, 200, 40)) {
    kyplat::TForm& f = MakeForm(300, 200);
    f.SetColor(color);
    TProbeBox* box = kyplat::Create<TProbeBox>(&f);
    box->SetParent(&f);
    box->SetBounds(0, 0, width, height);
    box->SetOnPaintBuffer([this](kyplat::TObject* sender, TBitmap* bitmap) {
      ++renders;
      EXPECT_EQ(sender, form->Components(0));
      if (painter) painter(*bitmap);
    });
    return *box;
  }

  const TBitmap& Shown(const TFlickerFreePaintBox& box) {
    const TBitmap* shown = backend.Presented(box);
    EXPECT_NE(shown, nullptr);
    static TBitmap empty;
    return shown ? *shown : empty;
  }

  int renders = 0;
  std::function<void(TBitmap&)> painter;
};

// Column x gets blue x, green 255 - x, red 3x (low bytes): every channel and
// every column differ, and rows are all alike.
TColor Pattern(int x) {
  return RGB(static_cast<std::uint8_t>(3 * x), static_cast<std::uint8_t>(255 - x),
             static_cast<std::uint8_t>(x));
}
void PaintPattern(TBitmap& bmp) {
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) Put(bmp, x, y, Pattern(x));
}

// Rows and columns both show: red x, green 4y (low byte), blue 0 above row 64
// and 200 from it. Faded at 0.25 towards green 200 every row keeps its own
// green (y + 150) and blue, so a shown row tells which buffer row it came from.
TColor Grid(int x, int y) {
  return RGB(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(4 * y),
             static_cast<std::uint8_t>(y < 64 ? 0 : 200));
}
void PaintGrid(TBitmap& bmp) {
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) Put(bmp, x, y, Grid(x, y));
}

// opacity x picture + (1 - opacity) x back per channel, to nearest, halves to
// even (exact in double for the units used here).
TColor Faded(TColor picture, TColor back, double opacity) {
  auto channel = [opacity](int p, int b) {
    return static_cast<std::uint8_t>(std::nearbyint(opacity * p + (1 - opacity) * b));
  };
  return RGB(channel(kyplat::GetRValue(picture), kyplat::GetRValue(back)),
             channel(kyplat::GetGValue(picture), kyplat::GetGValue(back)),
             channel(kyplat::GetBValue(picture), kyplat::GetBValue(back)));
}

TEST_F(PaintBoxTest, NewPaintBoxIsDirtyWithoutEffectAndItsBufferFollowsTheControl) {
  kyplat::TForm& f = MakeForm();
  f.SetColor(RGB(1, 2, 3));
  TFlickerFreePaintBox* box = kyplat::Create<TFlickerFreePaintBox>(&f);
  EXPECT_TRUE(box->Dirty());
  EXPECT_FALSE(box->Painting());
  EXPECT_FALSE(box->Effect());
  EXPECT_FALSE(box->TabStop());
  EXPECT_EQ(box->ScaleX(), 0.0L);
  EXPECT_EQ(box->Opacity(), 0.0L);
  ASSERT_NE(box->Buffer(), nullptr);
  EXPECT_EQ(box->Buffer()->Width(), box->Width());
  EXPECT_EQ(box->Buffer()->Height(), box->Height());
  EXPECT_EQ(box->Buffer()->PixelFormat(), kyplat::TPixelFormat::pf24bit);
  EXPECT_EQ(box->Buffer()->Canvas().Brush().Color(), box->Color());
  EXPECT_EQ(box->HandleEraseBackground(), 1);

  box->SetParent(&f);  // takes the form's colour
  int resizeEvents = 0;
  box->SetOnResize([&resizeEvents](kyplat::TObject*) { ++resizeEvents; });
  box->SetBounds(0, 0, 30, 20);
  EXPECT_EQ(box->Buffer()->Width(), 30);
  EXPECT_EQ(box->Buffer()->Height(), 20);
  EXPECT_EQ(box->Buffer()->Canvas().Brush().Color(), RGB(1, 2, 3));
  EXPECT_TRUE(box->Dirty());
  EXPECT_EQ(resizeEvents, 0);  // the size notification replaces the platform's
  box->SetOnResize(nullptr);
}

TEST_F(PaintBoxTest, PaintAfterAResizeRendersOnceAndShowsTheBufferPixelForPixel) {
  TProbeBox& box = MakeBox(40, 20);
  painter = PaintPattern;
  box.Paint();
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(box.Dirty());
  box.Paint();
  EXPECT_EQ(renders, 1);  // clean: shows what the buffer holds

  // Drawn into the buffer since the last render: shown by the next Paint.
  Put(*box.Buffer(), 5, 5, RGB(1, 1, 1));
  box.Paint();
  EXPECT_EQ(renders, 1);
  const TBitmap& shown = Shown(box);
  ASSERT_EQ(shown.Width(), 40);
  ASSERT_EQ(shown.Height(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(At(shown, x, y), x == 5 && y == 5 ? RGB(1, 1, 1) : Pattern(x)) << x << "," << y;

  box.SetBounds(0, 0, 41, 20);
  EXPECT_TRUE(box.Dirty());
  // The paint message after the resize renders and shows the new picture:
  // 41 columns, the new column 40 drawn, the mark of the old buffer gone.
  const TBitmap& resized = Shown(box);
  EXPECT_EQ(renders, 2);
  ASSERT_EQ(resized.Width(), 41);
  ASSERT_EQ(resized.Height(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 41; ++x) ASSERT_EQ(At(resized, x, y), Pattern(x)) << x << "," << y;
  box.Paint();
  EXPECT_EQ(renders, 2);
}

TEST_F(PaintBoxTest, RepaintAlwaysRendersFromTheBrushItFindsAndNeverErases) {
  TProbeBox& box = MakeBox(10, 10, RGB(7, 7, 7));
  box.Repaint();
  box.Repaint();
  EXPECT_EQ(renders, 2);
  // Without a handler the buffer is filled with its brush, Color after a resize.
  box.SetOnPaintBuffer(nullptr);
  box.SetBounds(0, 0, 12, 10);
  box.Repaint();
  EXPECT_EQ(FirstOther(Shown(box), Rect(0, 0, 12, 10), RGB(7, 7, 7)), "");
  // The next fill uses whatever brush the last drawing left.
  box.Buffer()->Canvas().Brush().SetColor(RGB(9, 9, 9));
  box.Repaint();
  EXPECT_EQ(FirstOther(Shown(box), Rect(0, 0, 12, 10), RGB(9, 9, 9)), "");
  // The control is never erased in its colour before the buffer is drawn.
  auto screen = backend.Screen(*form);
  EXPECT_EQ(FirstOther(*screen, Rect(0, 0, 12, 10), RGB(9, 9, 9)), "");
}

TEST_F(PaintBoxTest, EffectFrameSqueezesFadesAndFillsTheRestWithColor) {
  const TColor back = RGB(10, 200, 40);
  TProbeBox& box = MakeBox(200, 97, back);
  painter = PaintPattern;
  box.Paint();
  box.SetEffect(1.0L, 0.5L, 0.25L);
  EXPECT_TRUE(box.Effect());
  EXPECT_EQ(box.ScaleY(), 0.5L);
  const TBitmap& shown = Shown(box);
  ASSERT_EQ(shown.Height(), 97);
  // 97 x 0.5 = 48.5 rounds to the even 48: rows 0 .. 47 hold the picture.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 200; ++x) {
      const TColor p = Pattern(x);
      const TColor expected = RGB(
          static_cast<std::uint8_t>(std::nearbyint(0.25 * kyplat::GetRValue(p) + 0.75 * 10)),
          static_cast<std::uint8_t>(std::nearbyint(0.25 * kyplat::GetGValue(p) + 0.75 * 200)),
          static_cast<std::uint8_t>(std::nearbyint(0.25 * kyplat::GetBValue(p) + 0.75 * 40)));
      ASSERT_EQ(At(shown, x, y), expected) << x << "," << y;
    }
  // Rows 48 .. 96 in Color, the rightmost column and the bottom row included.
  EXPECT_EQ(FirstOther(shown, Rect(0, 48, 200, 97), back), "");
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(box.Painting());

  // The effect stays on for every Paint; the buffer itself is untouched.
  box.Paint();
  EXPECT_EQ(At(Shown(box), 0, 60), back);
  EXPECT_EQ(At(*box.Buffer(), 0, 60), Pattern(0));

  box.StopEffect();
  EXPECT_FALSE(box.Effect());
  EXPECT_EQ(box.ScaleY(), 0.5L);  // the parameters keep their last values
  EXPECT_EQ(At(Shown(box), 7, 96), Pattern(7));
}

TEST_F(PaintBoxTest, EffectFrameTakesEachShownRowFromTheBufferRowUnderItsCentre) {
  // 97 rows squeezed into 48 by the canvas's nearest-neighbour copy: shown
  // row r takes buffer row floor((2r + 1) * 97 / 96), so row 0 shows buffer
  // row 1 and row 47 shows buffer row 95; columns map one to one.
  const TColor back = RGB(10, 200, 40);
  TProbeBox& box = MakeBox(200, 97, back);
  painter = PaintGrid;
  box.Paint();
  box.SetEffect(1.0L, 0.5L, 0.25L);
  const TBitmap& shown = Shown(box);
  ASSERT_EQ(shown.Height(), 97);
  for (int r = 0; r < 48; ++r) {
    const int source = (2 * r + 1) * 97 / 96;
    for (int x = 0; x < 200; ++x)
      ASSERT_EQ(At(shown, x, r), Faded(Grid(x, source), back, 0.25)) << x << "," << r;
  }
  EXPECT_EQ(FirstOther(shown, Rect(0, 48, 200, 97), back), "");
}

TEST_F(PaintBoxTest, EffectFrameOverAnEightBitBufferBlendsItAndTurnsItBackToTwentyFourBits) {
  // Someone turned the clean buffer into 8 bits: the frame blends the
  // palette colours it holds, and the buffer stays in 24 bits afterwards.
  const TColor back = RGB(10, 200, 40);
  TProbeBox& box = MakeBox(16, 8, back);
  painter = [](TBitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        Put(b, x, y, y < 4 ? (x < 8 ? kyplat::clRed : kyplat::clWhite)
                           : (x < 8 ? kyplat::clBlue : kyplat::clBlack));
  };
  box.Paint();
  box.Buffer()->SetPixelFormat(kyplat::TPixelFormat::pf8bit);
  std::vector<TColor> before;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) before.push_back(At(*box.Buffer(), x, y));
  box.SetEffect(1.0L, 1.0L, 0.5L);
  EXPECT_EQ(renders, 1);
  EXPECT_EQ(box.Buffer()->PixelFormat(), kyplat::TPixelFormat::pf24bit);
  const TBitmap& shown = Shown(box);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const TColor picture = before[static_cast<std::size_t>(y * 16 + x)];
      ASSERT_EQ(At(*box.Buffer(), x, y), picture) << x << "," << y;
      // Red 255 over red 10 at 0.5: 132.5, stored as 132.
      ASSERT_EQ(At(shown, x, y), Faded(picture, back, 0.5)) << x << "," << y;
    }
  EXPECT_EQ(At(shown, 0, 0), RGB(132, 100, 20));
}

TEST_F(PaintBoxTest, HalfRowsRoundToEvenInBothDirections) {
  // 95 x 0.5 = 47.5 -> 48 rows; 5 x 0.5 = 2.5 -> 2 columns.
  const TColor back = RGB(10, 200, 40);
  TProbeBox& box = MakeBox(5, 95, back);
  painter = [](TBitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) Put(b, x, y, kyplat::clBlack);
  };
  box.Paint();
  box.SetEffect(0.5L, 0.5L, 1.0L);
  const TBitmap& shown = Shown(box);
  EXPECT_EQ(FirstOther(shown, Rect(0, 0, 2, 48), kyplat::clBlack), "");
  EXPECT_EQ(FirstOther(shown, Rect(2, 0, 5, 95), back), "");
  EXPECT_EQ(FirstOther(shown, Rect(0, 48, 5, 95), back), "");
}

TEST_F(PaintBoxTest, PictureSizeRoundsToNearestEvenWhateverTheRoundingMode) {
  // A 9 x 95 buffer: at 0.5 the picture is 4 x 48 (4.5 and 47.5 to even), at
  // 0.125 it is 1 x 12 (1.125 and 11.875 to nearest).
  struct Case {
    long double scale;
    int w, h;
  };
  const TColor back = RGB(10, 200, 40);
  TProbeBox& box = MakeBox(9, 95, back);
  painter = [](TBitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) Put(b, x, y, kyplat::clBlack);
  };
  box.Paint();
  for (const int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    for (const Case c : {Case{0.5L, 4, 48}, Case{0.125L, 1, 12}}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << " scale " << double(c.scale));
      {
        const TRoundingScope scope(mode);
        box.SetEffect(c.scale, c.scale, 1.0L);
      }
      const TBitmap& shown = Shown(box);
      EXPECT_EQ(FirstOther(shown, Rect(0, 0, c.w, c.h), kyplat::clBlack), "");
      EXPECT_EQ(FirstOther(shown, Rect(c.w, 0, 9, 95), back), "");
      EXPECT_EQ(FirstOther(shown, Rect(0, c.h, 9, 95), back), "");
    }
  }
}

TEST_F(PaintBoxTest, FullEffectShowsTheBufferUnchanged) {
  TProbeBox& box = MakeBox(64, 30);
  painter = PaintPattern;
  box.SetEffect(1.0L, 1.0L, 1.0L);
  EXPECT_EQ(renders, 1);  // dirty: rendered first
  const TBitmap& shown = Shown(box);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(At(shown, x, y), Pattern(x)) << x << "," << y;
}

TEST_F(PaintBoxTest, EffectStripsRunToTheControlsSizeBeyondTheBuffer) {
  // A size change while Paint draws leaves a 20 x 10 buffer in a 30 x 16
  // control: the picture comes from the buffer's size, the strips reach the
  // control's edges.
  const TColor back = RGB(10, 200, 40);
  TProbeBox& box = MakeBox(20, 10, back);
  painter = PaintPattern;
  box.Paint();
  box.SetPainting(true);
  box.SetBounds(0, 0, 30, 16);
  box.SetPainting(false);
  ASSERT_EQ(box.Buffer()->Width(), 20);
  box.SetEffect(1.0L, 1.0L, 1.0L);
  EXPECT_EQ(renders, 1);
  auto screen = backend.Screen(*form);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(At(*screen, x, y), Pattern(x)) << x << "," << y;
  EXPECT_EQ(FirstOther(*screen, Rect(20, 0, 30, 16), back), "");
  EXPECT_EQ(FirstOther(*screen, Rect(0, 10, 30, 16), back), "");
}

TEST_F(PaintBoxTest, AbsurdEffectParametersGiveDefinedFrames) {
  // Not-a-number sizes count as 0 and sizes beyond the int range are held at
  // its ends; an empty or mirrored-away picture leaves the whole control in
  // Color, a picture magnified past the control shows its top-left pixel.
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  struct Case {
    long double scaleX, scaleY, opacity;
    bool picture;  // top-left buffer pixel everywhere, else Color everywhere
  };
  const Case cases[] = {
      {nan, nan, nan, false},
      {-1.0L, -1.0L, 0.5L, false},
      {1e30L, 1e30L, 1.0L, true},
  };
  const TColor back = RGB(10, 200, 40);
  TProbeBox& box = MakeBox(20, 10, back);
  painter = PaintPattern;
  for (const Case& c : cases) {
    box.SetEffect(c.scaleX, c.scaleY, c.opacity);
    EXPECT_FALSE(box.Painting());
    auto screen = backend.Screen(*form);
    EXPECT_EQ(FirstOther(*screen, Rect(0, 0, 20, 10), c.picture ? Pattern(0) : back), "")
        << double(c.scaleX) << " " << double(c.scaleY) << " " << double(c.opacity);
  }
}

TEST_F(PaintBoxTest, ABufferReadAfterASizeChangeBeforeItsRenderHoldsTheNewBuffersFill) {
  // A buffer of a new size is not filled when it is made (it is drawn anew
  // before it shows): read before that, by the program or a backend, it
  // is the fill of a new buffer, never what its storage held.
  const TColor back = RGB(10, 200, 40);
  TProbeBox& box = MakeBox(20, 10, back);
  painter = PaintPattern;
  box.Paint();
  for (const bool backendFirst : {false, true}) {
    box.SetBounds(0, 0, backendFirst ? 31 : 24, 13);
    box.Resize();
    ASSERT_TRUE(box.Dirty());
    const int rendersBefore = renders;
    const kyplat::TRect whole = Rect(0, 0, box.Width(), 13);
    if (backendFirst) {
      // What the backend holds, read before the paint message comes.
      const TBitmap* shown = backend.PeerOf(box)->Presented();
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(FirstOther(*shown, whole, back), "");
    }
    EXPECT_EQ(FirstOther(*box.Buffer(), whole, back), "");
    EXPECT_EQ(renders, rendersBefore);
    box.Paint();
    EXPECT_EQ(renders, rendersBefore + 1);
    EXPECT_EQ(At(*box.Buffer(), 0, 0), Pattern(0));
  }
}

TEST_F(PaintBoxTest, ResizeWhilePaintingLeavesBufferAndDirtyMarkAlone) {
  TProbeBox& box = MakeBox(20, 10);
  box.Paint();
  ASSERT_FALSE(box.Dirty());
  const TBitmap* buffer = box.Buffer();
  box.SetPainting(true);
  box.SetBounds(0, 0, 25, 12);  // the platform's size notification
  box.Resize();                 // and the owner's own call
  EXPECT_EQ(box.Buffer(), buffer);
  EXPECT_EQ(box.Buffer()->Width(), 20);
  EXPECT_FALSE(box.Dirty());
  box.SetPainting(false);
  box.Resize();
  EXPECT_NE(box.Buffer(), nullptr);
  EXPECT_EQ(box.Buffer()->Width(), 25);
  EXPECT_EQ(box.Buffer()->Height(), 12);
  EXPECT_TRUE(box.Dirty());
}

TEST_F(PaintBoxTest, AFailingRenderPassesOnAndLeavesThePaintBoxUsable) {
  TProbeBox& box = MakeBox(20, 10);
  painter = [](TBitmap&) { throw std::runtime_error("render failed"); };
  EXPECT_THROW(box.Paint(), std::runtime_error);
  EXPECT_FALSE(box.Painting());
  EXPECT_TRUE(box.Dirty());
  painter = nullptr;
  box.SetEffect(1.0L, 0.5L, 0.5L);
  EXPECT_FALSE(box.Painting());
  EXPECT_FALSE(box.Dirty());
}

}  // namespace
}  // namespace kybar::testing
