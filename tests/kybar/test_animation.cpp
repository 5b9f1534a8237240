// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The bar's unfold animation and a group's opening and closing, on the
// headless backend's virtual clock.

#include <gtest/gtest.h>

#include <vector>

#include "kybar_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;

// Fixture for the unfold tests, driven by the backend's virtual clock, which moves when Advance is
// called. ShowAnimated shows step 1 itself and starts the 30 ms timer; each tick then adds one to
// ShowStep. Nine ticks, 270 ms, therefore lead from step 1 to step 10, where the timer stops and
// the paint box drops its scale and opacity.
class AnimationTest : public KyBarTest {
 protected:
  // A blue-skinned bar whose content is 95 pixels high: one group (8 + 32 +
  // 16 + 31 + 8) with a body on rows 40 .. 86.
  TKyBar& MakeContentBar() {
    TKyBar& bar = MakeBar();
    bar.BeginUpdate();
    // SetSkin takes a raw pointer, so the fixture keeps the bitmap alive after this method
    // returns. A second call replaces the strip, which is why a test that builds two bars resets
    // the form in between.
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
  // Counting starts after the first Repaint, so the expected 0 covers just the two refused calls
  // below.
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

TEST_F(AnimationTest, RefusedRestartLeavesAFinishedAnimationAndAPendingLayoutAlone) {
  TKyBar& bar = MakeContentBar();
  bar.ShowAnimated();
  backend.Advance(270);
  ASSERT_EQ(bar.ShowStep(), 10);
  // Adding a group outside an update marks the layout dirty but does not run it: the paint box
  // keeps its old height. A refused ShowAnimated that laid out anyway would show up as a changed
  // height.
  bar.Groups().Add("Later", false);  // layout pending
  ASSERT_TRUE(bar.LayoutDirty());
  const int height = bar.PaintBox()->Height();
  const int presents = backend.PresentCount(*bar.PaintBox());
  bar.SetAnimate(false);
  bar.ShowAnimated();
  bar.SetAnimate(true);
  // The update stays open until after the checks, because EndUpdate itself runs a layout pass and
  // would change the height being compared.
  bar.BeginUpdate();
  bar.ShowAnimated();
  EXPECT_EQ(bar.ShowStep(), 10);
  EXPECT_TRUE(bar.LayoutDirty());
  EXPECT_EQ(bar.PaintBox()->Height(), height);
  EXPECT_FALSE(bar.ShowTimer()->Enabled());
  EXPECT_FALSE(bar.PaintBox()->Effect());
  EXPECT_EQ(backend.PresentCount(*bar.PaintBox()), presents);
  bar.EndUpdate();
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
  // The comparison is exact, so the expected value repeats the arithmetic: the rounded quotient
  // times itself. A literal 0.01L could differ in the last bit.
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
    // Column 5 lies left of the group, where the picture already has the background colour;
    // blending a colour with itself changes nothing at any opacity.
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
  // Row 60 is inside the body at full size. The unmixed body colour shows that the fade is gone,
  // since frame 9 still blends at 0.81.
  EXPECT_EQ(At(shown, 100, 60), kyplat::FromHex(kBlue[1]));
  EXPECT_EQ(At(shown, 100, 94), kyplat::FromHex(kBlue[0]));

  // Ten more intervals pass; with the timer stopped the step must stay at 10.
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
  // One tick more than the nine that reach step 10, so the repeated 10 at the end of the list
  // shows that the restarted run stops too.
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
  // The odd frames land on a half row and pin the rounding: 9.5 gives 10, 28.5 gives 28, 47.5
  // gives 48, 66.5 gives 66 and 85.5 gives 86. Rounding halves up would fail at frames 3 and 7.
  const Frame frames[] = {{1, 10}, {2, 19}, {3, 28}, {4, 38}, {5, 48},
                          {6, 57}, {7, 66}, {8, 76}, {9, 86}};
  bar.ShowAnimated();
  for (const Frame& f : frames) {
    // Frame 1 is already on screen when ShowAnimated returns, so the clock moves from the second
    // frame on.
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
  // Both flags start at true, the failing value, so the test cannot pass on flags that the handler
  // did not write.
  bool effectAtRender = true;
  int renders = 0;
  TFlickerFreePaintBox* box = bar.PaintBox();
  const TPaintBufferEvent inner = box->OnPaintBuffer();
  // The wrapper holds its own copy of the previous handler. Asking the box for OnPaintBuffer at
  // this point would return the wrapper itself and recurse.
  box->SetOnPaintBuffer([&, inner](kyplat::TObject* sender, TBitmap* bitmap) {
    ++renders;
    timerAtRender = bar.ShowTimer()->Enabled();
    effectAtRender = box->Effect();
    inner(sender, bitmap);
  });
  // Resize marks the buffer dirty. Without that, the last tick could present the existing buffer
  // without calling the handler, and there would be nothing to observe.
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
  // t = 179. A timer restarted at 160 would tick at 190; the one still running ticks at 180. The
  // checks on both sides of 180 tell the two apart.
  backend.Advance(19);
  EXPECT_EQ(bar.ShowStep(), 1);
  backend.Advance(1);  // t = 180, the old rhythm
  EXPECT_EQ(bar.ShowStep(), 2);
}

TEST_F(AnimationTest, NeitherAnimateOffNorAnUpdateStopsARunningAnimation) {
  // Animate and the update lock are examined when an animation is started, not by its ticks: both
  // runs go from step 3 to the end as if nothing had changed.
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
    // Destroys the bar along with its form, so that the next round builds a new one.
    form.reset();
  }
}

TEST_F(AnimationTest, ATickAfterTheEndCountsOnAndKeepsTheEffectOff) {
  TKyBar& bar = MakeContentBar();
  bar.ShowAnimated();
  backend.Advance(270);
  ASSERT_EQ(bar.ShowStep(), 10);
  // The timer is off by now, so the handler is called directly. The step goes on to 11, which
  // means that code reading ShowStep must not take 10 for its highest value.
  bar.ShowTimerTick(bar.ShowTimer());
  EXPECT_EQ(bar.ShowStep(), 11);
  EXPECT_FALSE(bar.ShowTimer()->Enabled());
  EXPECT_FALSE(bar.PaintBox()->Effect());
  EXPECT_EQ(backend.RunningTimerCount(), 0);
}

// The limit is what r holds when a walk from a to b ends: r starts at 1, each move covers r, then
// r grows by the step. For 0 to 16 the moves 1 + 2 + 3 + 4 + 5 = 15 fall short, the 6 passes the
// end, and r is left at 7. Equal bounds need no move and give 1. The distance between the 32-bit
// extremes does not fit in an int, hence the last check.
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

// With a negative step the walk can turn back before it reaches b, and the result is then 1
// instead of an endless loop. A distance of 1 is still covered by the first move, so step -1 gives
// 1 - 1 = 0 there, but 1 for a distance of 2.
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
    // The cap of 100 ticks turns an animation that does not stop into a failed comparison instead
    // of a hanging test.
    while (group->Timer()->Enabled() && heights.size() < 100) {
      backend.Advance(30);
      heights.push_back(group->VisibleHeight());
    }
    return heights;
  }
  // The steps that the ticks apply (the step before each tick), as Run goes.
  std::vector<int> RunSteps(TKyGroup* group, std::vector<int>& heights) {
    std::vector<int> steps;
    while (group->Timer()->Enabled() && steps.size() < 100) {
      // Read before the clock moves, because the tick applies the current step and then changes it
      // for the next one. Heights are appended to the caller's vector, which has to be empty
      // beforehand.
      steps.push_back(group->Speed());
      backend.Advance(30);
      heights.push_back(group->VisibleHeight());
    }
    return steps;
  }
  // A laid-out bar with one expanded group whose body measures `full`.
  TKyGroup* GroupOf(int full) {
    TKyBar& bar = MakeBar();
    bar.BeginUpdate();
    TKyGroup* group = bar.Groups().Add("Tasks", false);
    // An empty body already measures 16, so the item supplies the rest and a body of 16 gets no
    // item.
    if (full > 16) AddHeightItem(group, full - 16);
    bar.EndUpdate();
    // EndUpdate has measured the group but leaves the layout marked dirty; the Repaint clears
    // that, so each test starts from a settled bar.
    bar.Repaint();
    return group;
  }
  // n ticks.
  void Ticks(int n) { backend.Advance(30 * n); }
};

// Both directions of the ramp: FullHeight div 150 + 1 per tick, the limit from
// RampLimit (0, FullHeight, that increment).
struct RampCase {
  int full;
  int maxSpeed;
  std::vector<int> opening;  // FVisibleHeight after each tick
  std::vector<int> closing;
};

TEST_F(GroupAnimationTest, OpeningAndClosingFollowTheRampToTheirEnds) {
  const RampCase cases[] = {
      {16, 7, {6, 11, 15, 16, 16, 16, 16}, {16, 15, 13, 10, 6, 1, 0}},
      {56, 12, {11, 21, 30, 38, 45, 51, 56, 56, 56, 56, 56, 56},
       {56, 55, 53, 50, 46, 41, 35, 28, 20, 11, 1, 0}},
      {100, 15, {14, 27, 39, 50, 60, 69, 77, 84, 90, 95, 99, 100, 100, 100, 100},
       {100, 99, 97, 94, 90, 85, 79, 72, 64, 55, 45, 34, 22, 9, 0}},
      // Increment 2: steps 26, 24 .. 0 opening, 0, 2 .. 26 closing.
      {150, 27, {26, 50, 72, 92, 110, 126, 140, 150, 150, 150, 150, 150, 150, 150},
       {150, 148, 144, 138, 130, 120, 108, 94, 78, 60, 40, 18, 0, 0}},
  };
  for (const RampCase& c : cases) {
    SCOPED_TRACE(c.full);
    TKyGroup* group = GroupOf(c.full);
    TKyBar& bar = *group->Bar();
    ASSERT_EQ(group->FullHeight(), c.full);
    // Bodies below 150 pixels change their step by 1 per tick, those from 150 to 299 by 2.
    const int d = c.full / 150 + 1;
    int* renders = CountRenders(bar);

    group->Toggle();
    EXPECT_EQ(group->State(), gsCollapsing);
    EXPECT_EQ(group->TargetHeight(), 0);
    EXPECT_EQ(group->VisibleHeight(), c.full);
    EXPECT_EQ(group->MaxSpeed(), c.maxSpeed);
    EXPECT_TRUE(group->Timer()->Enabled());
    std::vector<int> heights;
    std::vector<int> steps = RunSteps(group, heights);
    EXPECT_EQ(heights, c.closing);
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], static_cast<int>(i) * d);
    EXPECT_EQ(group->State(), gsCollapsed);
    EXPECT_EQ(group->VisibleHeight(), 0);
    // At least, not exactly, the limit: for 150 the steps run 0, 2 .. 26 and the next one, 28,
    // skips over 27. The closing ends once the step has reached the limit, even if the height was
    // 0 a tick earlier.
    EXPECT_GE(group->Speed(), c.maxSpeed);
    // One layout pass and one render for the Toggle and for every tick.
    EXPECT_EQ(*renders, 1 + static_cast<int>(c.closing.size()));

    group->Toggle();
    EXPECT_EQ(group->State(), gsExpanding);
    EXPECT_EQ(group->TargetHeight(), c.full);
    EXPECT_EQ(group->VisibleHeight(), 0);
    EXPECT_EQ(group->MaxSpeed(), c.maxSpeed);
    // Opening runs the ramp backwards from limit - 1 and ends when the step falls below 0. For 16
    // the steps 6, 5, 4 give 6, 11, 15; the 3 is cut off at 16, and 2, 1 and 0 still take a tick
    // each.
    EXPECT_EQ(group->Speed(), c.maxSpeed - 1);
    heights.clear();
    steps = RunSteps(group, heights);
    EXPECT_EQ(heights, c.opening);
    for (std::size_t i = 0; i < steps.size(); ++i)
      EXPECT_EQ(steps[i], c.maxSpeed - 1 - static_cast<int>(i) * d);
    EXPECT_EQ(group->State(), gsExpanded);
    EXPECT_EQ(group->VisibleHeight(), c.full);
    EXPECT_LT(group->Speed(), 0);
    EXPECT_FALSE(group->Timer()->Enabled());
    form.reset();
  }
}

TEST_F(GroupAnimationTest, AReversalKeepsTheStepUnderTheOtherDirectionsRule) {
  {
    TKyGroup* group = GroupOf(100);
    // Collapsing with animations off reaches the collapsed state without any ticks, so the next
    // Toggle starts a fresh opening: 14 + 13 + 12 + 11 = 50 after four ticks.
    group->Bar()->SetAnimate(false);
    group->Toggle();
    group->Bar()->SetAnimate(true);
    group->Toggle();  // opening
    Ticks(4);
    ASSERT_EQ(group->VisibleHeight(), 50);
    ASSERT_EQ(group->Speed(), 10);
    group->Toggle();
    EXPECT_EQ(group->State(), gsCollapsing);
    EXPECT_EQ(group->TargetHeight(), 0);
    EXPECT_EQ(group->Speed(), 10);
    EXPECT_EQ(group->MaxSpeed(), 15);
    // The kept step 10 now grows: 50 - 10 = 40, then 11, 12 and 13 lead to 4, and 14 is cut off at
    // 0. The step is then 15, the limit, and the closing ends.
    EXPECT_EQ(Run(group), (std::vector<int>{40, 29, 17, 4, 0}));
    EXPECT_EQ(group->State(), gsCollapsed);
    form.reset();
  }
  {
    TKyGroup* group = GroupOf(100);
    group->Toggle();  // closing
    Ticks(4);
    ASSERT_EQ(group->VisibleHeight(), 94);
    ASSERT_EQ(group->Speed(), 4);
    group->Toggle();
    EXPECT_EQ(group->State(), gsExpanding);
    EXPECT_EQ(group->TargetHeight(), 100);
    EXPECT_EQ(group->Speed(), 4);
    // The kept step 4 now shrinks: 94 + 4 = 98, then 3 is cut off at 100. The ticks for 2, 1 and 0
    // add nothing but must run before the step is negative.
    EXPECT_EQ(Run(group), (std::vector<int>{98, 100, 100, 100, 100}));
    EXPECT_EQ(group->State(), gsExpanded);
  }
}

TEST_F(GroupAnimationTest, TwoTogglesBetweenTicks) {
  // During an opening: direction, target and step as they were.
  {
    TKyGroup* group = GroupOf(100);
    group->Bar()->SetAnimate(false);
    group->Toggle();
    group->Bar()->SetAnimate(true);
    group->Toggle();
    Ticks(4);
    group->Toggle();
    group->Toggle();
    EXPECT_EQ(group->State(), gsExpanding);
    EXPECT_EQ(group->TargetHeight(), 100);
    EXPECT_EQ(group->Speed(), 10);
    EXPECT_EQ(group->VisibleHeight(), 50);
    EXPECT_EQ(Run(group), (std::vector<int>{60, 69, 77, 84, 90, 95, 99, 100, 100, 100, 100}));
    form.reset();
  }
  // From rest, expanded: an opening with step 0 that the next tick ends.
  {
    TKyGroup* group = GroupOf(100);
    group->Toggle();
    group->Toggle();
    EXPECT_EQ(group->State(), gsExpanding);
    EXPECT_EQ(group->TargetHeight(), 100);
    EXPECT_EQ(group->Speed(), 0);
    EXPECT_EQ(group->MaxSpeed(), 15);
    // The first Toggle set the step to 0 for a closing and the second kept it. One tick adds 0,
    // takes the step to -1 and so ends the opening.
    EXPECT_EQ(Run(group), (std::vector<int>{100}));
    EXPECT_EQ(group->State(), gsExpanded);
    EXPECT_EQ(group->Speed(), -1);
    form.reset();
  }
  // From rest, collapsed: a closing with step limit - 1 that the next tick ends.
  {
    TKyGroup* group = GroupOf(100);
    group->Bar()->SetAnimate(false);
    group->Toggle();
    group->Bar()->SetAnimate(true);
    group->Toggle();
    group->Toggle();
    EXPECT_EQ(group->State(), gsCollapsing);
    EXPECT_EQ(group->TargetHeight(), 0);
    EXPECT_EQ(group->Speed(), 14);
    // The kept step 14 is cut off at height 0 and then becomes 15, the limit, which ends the
    // closing after a single tick.
    EXPECT_EQ(Run(group), (std::vector<int>{0}));
    EXPECT_EQ(group->State(), gsCollapsed);
    EXPECT_EQ(group->Speed(), 15);
  }
}

TEST_F(GroupAnimationTest, ToggleWithoutAnimationsDuringAnAnimationOnlyLaysOutAndRepaints) {
  TKyGroup* group = GroupOf(100);
  TKyBar& bar = *group->Bar();
  group->Toggle();  // closing
  Ticks(4);
  int* renders = CountRenders(bar);
  bar.SetAnimate(false);
  // With Animate off, a Toggle of a moving group neither reverses it nor jumps to an end state;
  // state, target and step stay as they were.
  group->Toggle();
  EXPECT_EQ(*renders, 1);
  EXPECT_EQ(group->State(), gsCollapsing);
  EXPECT_EQ(group->TargetHeight(), 0);
  EXPECT_EQ(group->Speed(), 4);
  EXPECT_EQ(group->VisibleHeight(), 94);
  EXPECT_TRUE(group->Timer()->Enabled());
  // The ticks never look at Animate: the closing runs on to its end.
  EXPECT_EQ(Run(group), (std::vector<int>{90, 85, 79, 72, 64, 55, 45, 34, 22, 9, 0}));
  EXPECT_EQ(group->State(), gsCollapsed);
  // A collapsed group keeps its 32 header rows and the 8 below them; the first 8 are the bar's top
  // margin.
  EXPECT_EQ(bar.ContentHeight(), 8 + 40);
}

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
  // Switching at once changes the state and leaves the visible height alone. The content still
  // shrinks to 8 + 40 = 48, so the layout of a resting group goes by its state, not by this
  // height.
  EXPECT_EQ(group->VisibleHeight(), 16);
  EXPECT_FALSE(group->Timer()->Enabled());
  EXPECT_EQ(bar.ContentHeight(), 48);
  group->Toggle();
  EXPECT_EQ(group->State(), gsExpanded);
  EXPECT_EQ(bar.ContentHeight(), 64);

  // Closed by an animation the body shows 0 rows; switched open at once, the
  // layout pass of the Toggle gives it its full height again.
  bar.SetAnimate(true);
  group->Toggle();
  Run(group);
  ASSERT_EQ(group->VisibleHeight(), 0);
  bar.SetAnimate(false);
  group->Toggle();
  EXPECT_EQ(group->State(), gsExpanded);
  EXPECT_EQ(group->VisibleHeight(), 16);
  // Step, limit and target are left over from the finished closing, whose steps ran 0 .. 6 and
  // ended at 7. Switching at once does not reset them, so they mean something only while the timer
  // runs.
  EXPECT_EQ(group->Speed(), 7);
  EXPECT_EQ(group->MaxSpeed(), 7);
  EXPECT_EQ(group->TargetHeight(), 0);
  EXPECT_FALSE(group->Timer()->Enabled());
}

}  // namespace
}  // namespace kybar::testing
