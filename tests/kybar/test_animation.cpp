// The bar's unfold animation and a group's opening and closing, on the
// headless backend's virtual clock.

#include <gtest/gtest.h>

#include <vector>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;

class AnimationTest : public KyBarTest {
 protected:
  // A blue-skinned bar whose content is 95 pixels high: one group (8 + 32 +
  // 16 + 31 + 8) with a body on rows 40 .. 86.
  TKyBar& MakeContentBar() {
    TKyBar& bar = MakeBar();
    bar.BeginUpdate();
    strip = SkinStrip(kBlue);
    bar.SetSkin(strip.get());
    AddHeightItem(bar.Groups().Add("Tasks", false), 31);
    bar.EndUpdate();
    return bar;
  }
  std::unique_ptr<TBitmap> strip;
};

TEST_F(AnimationTest, NothingHappensWithAnimationsOffOrDuringAnUpdate) {
  TKyBar& bar = MakeContentBar();
  bar.Repaint();
  int* renders = CountRenders(bar);
  const int presents = backend.PresentCount(*bar.PaintBox());
  bar.SetAnimate(false);
  bar.ShowAnimated();
  bar.SetAnimate(true);
  bar.BeginUpdate();
  bar.ShowAnimated();
  bar.EndUpdate();
  EXPECT_EQ(bar.ShowStep(), 0);
  EXPECT_FALSE(bar.ShowTimer()->Enabled());
  EXPECT_FALSE(bar.PaintBox()->Effect());
  EXPECT_EQ(*renders, 0);
  EXPECT_EQ(backend.PresentCount(*bar.PaintBox()), presents);
}

TEST_F(AnimationTest, NineFramesGrowAndFadeInThenThePlainPictureShows) {
  TKyBar& bar = MakeContentBar();
  ASSERT_TRUE(bar.LayoutDirty());
  bar.ShowAnimated();
  // The pending layout ran before the first frame.
  EXPECT_FALSE(bar.LayoutDirty());
  EXPECT_EQ(bar.PaintBox()->Height(), 95);
  EXPECT_EQ(bar.ShowStep(), 1);
  EXPECT_TRUE(bar.ShowTimer()->Enabled());
  EXPECT_EQ(bar.PaintBox()->ScaleY(), 1.0L / 10.0L);
  EXPECT_EQ(bar.PaintBox()->Opacity(), (1.0L / 10.0L) * (1.0L / 10.0L));

  for (int k = 2; k <= 5; ++k) backend.Advance(30);
  ASSERT_EQ(bar.ShowStep(), 5);
  EXPECT_EQ(bar.PaintBox()->ScaleX(), 1.0L);
  EXPECT_EQ(bar.PaintBox()->Opacity(), (5.0L / 10.0L) * (5.0L / 10.0L));
  {
    // 95 x 0.5 = 47.5 -> 48 rows of picture, faded to a quarter.
    const TBitmap& shown = *backend.Presented(*bar.PaintBox());
    const TColor back = kyplat::FromHex(kBlue[0]);
    EXPECT_EQ(FirstOther(shown, Rect(0, 48, 218, 95), back), "");
    // The body, 0.25 x #EDF2FF + 0.75 x #7AA0E6: 150.75, 180.5, 236.25.
    EXPECT_EQ(At(shown, 100, 30), kyplat::RGB(151, 180, 236));
    EXPECT_EQ(At(shown, 5, 30), back);
  }

  for (int k = 6; k <= 9; ++k) backend.Advance(30);
  EXPECT_EQ(bar.ShowStep(), 9);
  EXPECT_TRUE(bar.PaintBox()->Effect());
  backend.Advance(30);
  EXPECT_EQ(bar.ShowStep(), 10);
  EXPECT_FALSE(bar.ShowTimer()->Enabled());
  EXPECT_FALSE(bar.PaintBox()->Effect());
  const TBitmap& shown = *backend.Presented(*bar.PaintBox());
  EXPECT_EQ(At(shown, 100, 60), kyplat::FromHex(kBlue[1]));
  EXPECT_EQ(At(shown, 100, 94), kyplat::FromHex(kBlue[0]));

  backend.Advance(300);
  EXPECT_EQ(bar.ShowStep(), 10);
}

TEST_F(AnimationTest, RestartShowsTheFirstFrameAtOnceAndRunsToTheEnd) {
  TKyBar& bar = MakeContentBar();
  bar.ShowAnimated();
  for (int i = 0; i < 5; ++i) backend.Advance(30);
  ASSERT_EQ(bar.ShowStep(), 6);
  bar.ShowAnimated();
  EXPECT_EQ(bar.ShowStep(), 1);
  EXPECT_EQ(bar.PaintBox()->ScaleY(), 1.0L / 10.0L);
  std::vector<int> steps;
  for (int i = 0; i < 10; ++i) {
    backend.Advance(30);
    steps.push_back(bar.ShowStep());
  }
  EXPECT_EQ(steps, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 10}));
  EXPECT_FALSE(bar.PaintBox()->Effect());
}

TEST_F(AnimationTest, EveryFrameHasItsScaleAndOpacityAndTheRowsBelowTheBackground) {
  TKyBar& bar = MakeContentBar();
  const TColor back = kyplat::FromHex(kBlue[0]);
  // Frame k: k / 10 in extended precision, the opacity its square; the
  // picture takes 95 x k / 10 rows rounded half to even.
  struct Frame {
    int k;
    int rows;
  };
  const Frame frames[] = {{1, 10}, {2, 19}, {3, 28}, {4, 38}, {5, 48},
                          {6, 57}, {7, 66}, {8, 76}, {9, 86}};
  bar.ShowAnimated();
  for (const Frame& f : frames) {
    if (f.k > 1) backend.Advance(30);
    ASSERT_EQ(bar.ShowStep(), f.k);
    const long double q = static_cast<long double>(f.k) / 10.0L;
    EXPECT_EQ(bar.PaintBox()->ScaleX(), 1.0L) << f.k;
    EXPECT_EQ(bar.PaintBox()->ScaleY(), q) << f.k;
    EXPECT_EQ(bar.PaintBox()->Opacity(), q * q) << f.k;
    EXPECT_TRUE(bar.ShowTimer()->Enabled());
    const TBitmap& shown = *backend.Presented(*bar.PaintBox());
    EXPECT_EQ(FirstOther(shown, Rect(0, f.rows, 218, 95), back), "") << f.k;
    EXPECT_NE(FirstOther(shown, Rect(0, 0, 218, f.rows), back), "") << f.k;
  }
}

TEST_F(AnimationTest, TheLastFrameStopsTheTimerBeforeTheEffectGoes) {
  TKyBar& bar = MakeContentBar();
  bar.ShowAnimated();
  for (int k = 2; k <= 9; ++k) backend.Advance(30);
  ASSERT_EQ(bar.ShowStep(), 9);
  // A dirty paint box renders on the next paint, which is StopEffect's.
  bool timerAtRender = true;
  bool effectAtRender = true;
  int renders = 0;
  TFlickerFreePaintBox* box = bar.PaintBox();
  const TPaintBufferEvent inner = box->OnPaintBuffer();
  box->SetOnPaintBuffer([&, inner](kyplat::TObject* sender, TBitmap* bitmap) {
    ++renders;
    timerAtRender = bar.ShowTimer()->Enabled();
    effectAtRender = box->Effect();
    inner(sender, bitmap);
  });
  box->Resize();
  ASSERT_TRUE(box->Dirty());
  backend.Advance(30);
  EXPECT_EQ(renders, 1);
  EXPECT_FALSE(timerAtRender);
  EXPECT_FALSE(effectAtRender);
}

TEST_F(AnimationTest, RestartKeepsTheTimersRhythm) {
  TKyBar& bar = MakeContentBar();
  bar.ShowAnimated();  // t = 0; ticks at 30, 60 ...
  backend.Advance(150);
  ASSERT_EQ(bar.ShowStep(), 6);
  backend.Advance(10);
  bar.ShowAnimated();  // t = 160
  EXPECT_EQ(bar.ShowStep(), 1);
  backend.Advance(19);
  EXPECT_EQ(bar.ShowStep(), 1);
  backend.Advance(1);  // t = 180, the old rhythm
  EXPECT_EQ(bar.ShowStep(), 2);
}

TEST_F(AnimationTest, NeitherAnimateOffNorAnUpdateStopsARunningAnimation) {
  for (const bool update : {false, true}) {
    TKyBar& bar = MakeContentBar();
    bar.ShowAnimated();
    backend.Advance(60);
    ASSERT_EQ(bar.ShowStep(), 3);
    if (update) {
      bar.BeginUpdate();
    } else {
      bar.SetAnimate(false);
    }
    for (int k = 4; k <= 9; ++k) backend.Advance(30);
    EXPECT_EQ(bar.ShowStep(), 9) << update;
    EXPECT_TRUE(bar.PaintBox()->Effect());
    EXPECT_EQ(bar.PaintBox()->ScaleY(), 9.0L / 10.0L);
    backend.Advance(30);
    EXPECT_EQ(bar.ShowStep(), 10);
    EXPECT_FALSE(bar.ShowTimer()->Enabled());
    EXPECT_FALSE(bar.PaintBox()->Effect());
    if (update) bar.EndUpdate();
    form.reset();
  }
}

TEST_F(AnimationTest, ATickAfterTheEndCountsOnAndKeepsTheEffectOff) {
  TKyBar& bar = MakeContentBar();
  bar.ShowAnimated();
  backend.Advance(270);
  ASSERT_EQ(bar.ShowStep(), 10);
  bar.ShowTimerTick(bar.ShowTimer());
  EXPECT_EQ(bar.ShowStep(), 11);
  EXPECT_FALSE(bar.ShowTimer()->Enabled());
  EXPECT_FALSE(bar.PaintBox()->Effect());
  EXPECT_EQ(backend.RunningTimerCount(), 0);
}

TEST(RampLimit, DocumentedExamplesAndSymmetry) {
  struct Case {
    int a, b, step, expected;
  };
  for (const Case c : {Case{0, 100, 1, 15}, Case{0, 16, 1, 7}, Case{0, 56, 1, 12},
                       Case{0, 150, 2, 27}, Case{100, 0, 1, 15}, Case{5, 5, 3, 1}}) {
    EXPECT_EQ(RampLimit(c.a, c.b, c.step), c.expected) << c.a << " " << c.b << " " << c.step;
    EXPECT_EQ(RampLimit(c.b, c.a, c.step), c.expected);
  }
  // Far bounds end without overflow.
  EXPECT_GT(RampLimit(INT32_MIN, INT32_MAX, 1), 1);
}

TEST(RampLimit, StepsOfZeroOrBelowEndWhereTheLoopEnds) {
  struct Case {
    int a, b, step, expected;
  };
  for (const Case c : {
           Case{0, 10, 0, 1},   // every step 1: r stays 1
           Case{0, 1, -5, -4},  // one step of 1, then r := 1 - 5
           Case{0, 1, -1, 0},
           Case{0, 5, -2, 1},   // 1, -1, ...: never reaches 5; no ramp
           Case{0, 2, -1, 1},   // 1, 0, -1, ...: likewise
           Case{7, 7, -3, 1},
       }) {
    EXPECT_EQ(RampLimit(c.a, c.b, c.step), c.expected) << c.a << " " << c.b << " " << c.step;
  }
}

class GroupAnimationTest : public KyBarTest {
 protected:
  // The visible heights after each tick until the group comes to rest.
  std::vector<int> Run(TKyGroup* group) {
    std::vector<int> heights;
    while (group->Timer()->Enabled() && heights.size() < 100) {
      backend.Advance(30);
      heights.push_back(group->VisibleHeight());
    }
    return heights;
  }
};

TEST_F(GroupAnimationTest, SixteenPixelBodyOpensAndClosesInSevenTicks) {
  TKyBar& bar = MakeBar();
  TKyGroup* group = bar.Groups().Add("Tasks", false);
  bar.Repaint();
  ASSERT_EQ(group->FullHeight(), 16);

  group->Toggle();
  EXPECT_EQ(group->State(), gsCollapsing);
  EXPECT_EQ(group->MaxSpeed(), 7);
  EXPECT_EQ(group->Speed(), 0);
  EXPECT_EQ(Run(group), (std::vector<int>{16, 15, 13, 10, 6, 1, 0}));
  EXPECT_EQ(group->State(), gsCollapsed);

  group->Toggle();
  EXPECT_EQ(group->State(), gsExpanding);
  EXPECT_EQ(group->Speed(), 6);
  EXPECT_EQ(Run(group), (std::vector<int>{6, 11, 15, 16, 16, 16, 16}));
  EXPECT_EQ(group->State(), gsExpanded);
  EXPECT_EQ(bar.ContentHeight(), 64);
}

TEST_F(GroupAnimationTest, WithoutAnimationsToggleSwitchesAtOnce) {
  TKyBar& bar = MakeBar();
  TKyGroup* group = bar.Groups().Add("Tasks", false);
  bar.Repaint();
  bar.SetAnimate(false);
  group->Toggle();
  EXPECT_EQ(group->State(), gsCollapsed);
  EXPECT_EQ(group->VisibleHeight(), 16);
  EXPECT_FALSE(group->Timer()->Enabled());
  EXPECT_EQ(bar.ContentHeight(), 48);
  group->Toggle();
  EXPECT_EQ(group->State(), gsExpanded);
  EXPECT_EQ(bar.ContentHeight(), 64);
}

}  // namespace
}  // namespace kybar::testing
