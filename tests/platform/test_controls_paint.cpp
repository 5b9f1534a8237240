// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Custom-drawn controls: the paint message (erase, Paint, present), Repaint,
// drawing outside Paint reaching the screen before the next event, surfaces
// that follow the size; and the headless backend's picture of a form.

#include "test_controls_fixture.h"

namespace kyplat::testing {
namespace {

using PaintTest = ControlsTest;

constexpr TColor kClassicBlueButtonFace = FromHex(0xECE9D8);
constexpr TColor kScrollTrack = FromHex(0xF3F1EC);
constexpr TColor kScrollButtonFace = FromHex(0xC3D3FD);

TEST_F(PaintTest, PaintMessageErasesInColorThenPaintsThenPresents) {
  TForm& f = MakeForm(100, 100);
  auto* box = Child<TProbe>(&f, Bounds(0, 0, 4, 3), "box", nullptr);
  box->SetColor(clRed);
  box->Painter = [](TCanvas& c) { c.SetPixel(1, 1, clBlue); };
  const TBitmap* shown = backend.Presented(*box);  // flushes: the first paint
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(box->Paints, 1);
  EXPECT_EQ(shown->Width(), 4);
  EXPECT_EQ(shown->Height(), 3);
  EXPECT_EQ(shown->Canvas().Pixel(0, 0), clRed);
  EXPECT_EQ(shown->Canvas().Pixel(1, 1), clBlue);

  // With the erase handled the surface keeps what was there.
  box->HandlesErase = true;
  box->Painter = [](TCanvas& c) { c.SetPixel(2, 2, clLime); };
  box->Repaint();
  shown = backend.PeerOf(*box)->Presented();  // no flush: Repaint presents at once
  EXPECT_EQ(box->Paints, 2);
  EXPECT_EQ(shown->Canvas().Pixel(1, 1), clBlue);
  EXPECT_EQ(shown->Canvas().Pixel(2, 2), clLime);
}

TEST_F(PaintTest, InvalidatePaintsOnceAfterTheEventUpdatePaintsAtOnce) {
  TForm& f = MakeForm(100, 100);
  auto* box = Child<TProbe>(&f, Bounds(0, 0, 10, 10), "box", nullptr);
  model::Flush();
  EXPECT_EQ(box->Paints, 1);
  box->Invalidate();
  box->Invalidate();
  EXPECT_EQ(box->Paints, 1);
  model::Flush();
  EXPECT_EQ(box->Paints, 2);
  box->Invalidate();
  box->Update();
  EXPECT_EQ(box->Paints, 3);
  box->Update();  // nothing invalid any more
  EXPECT_EQ(box->Paints, 3);
}

TEST_F(PaintTest, DrawingOutsidePaintReachesTheScreenBeforeTheNextEvent) {
  TForm& f = MakeForm(100, 100);
  auto* box = Child<TProbe>(&f, Bounds(0, 0, 10, 10), "box", nullptr);
  model::Flush();
  THeadlessPeer* peer = backend.PeerOf(*box);
  const int presents = peer->PresentCount();
  box->Canvas().SetPixel(3, 3, clYellow);
  EXPECT_EQ(peer->PresentCount(), presents);  // not yet
  backend.MouseMove(50, 50);                  // any event ends with a flush
  EXPECT_EQ(peer->PresentCount(), presents + 1);
  EXPECT_EQ(peer->Presented()->Canvas().Pixel(3, 3), clYellow);
}

TEST_F(PaintTest, HistoryKeepsEveryPresentedFrame) {
  TForm& f = MakeForm(100, 100);
  backend.SetKeepPresentHistory(true);
  auto* box = Child<TProbe>(&f, Bounds(0, 0, 2, 1), "box", nullptr);
  auto timer = CreateUnowned<TTimer>();
  timer->SetInterval(30);
  std::uint8_t frame = 0;
  timer->SetOnTimer([&](TObject*) {
    ++frame;
    box->Canvas().SetPixel(0, 0, RGB(frame, 0, 0));
  });
  model::Flush();  // the first paint message (drawing before it would be erased)
  const auto& history = backend.PeerOf(*box)->PresentHistory();
  const std::size_t before = history.size();
  backend.Advance(90);
  ASSERT_EQ(history.size(), before + 3);  // one frame a tick
  for (std::uint8_t k = 1; k <= 3; ++k)
    EXPECT_EQ(history[before + k - 1]->Canvas().Pixel(0, 0), RGB(k, 0, 0));
}

TEST_F(PaintTest, SurfaceFollowsTheSizeAndIsRepainted) {
  TForm& f = MakeForm(100, 100);
  auto* box = Child<TProbe>(&f, Bounds(0, 0, 10, 10), "box", nullptr);
  model::Flush();
  box->SetBounds(5, 5, 30, 20);
  EXPECT_EQ(box->Surface()->Width(), 30);
  EXPECT_EQ(box->Surface()->Height(), 20);
  EXPECT_EQ(box->Surface()->PixelFormat(), TPixelFormat::pf24bit);
  const TBitmap* shown = backend.Presented(*box);
  EXPECT_EQ(box->Paints, 2);
  EXPECT_EQ(shown->Width(), 30);
  EXPECT_EQ(shown->Canvas().Pixel(29, 19), ColorToRGB(clBtnFace));
}

TEST_F(PaintTest, ScreenShowsWhatAUserWouldSee) {
  // form 300 x 200 (button face)
  //   panel (10, 10) 100 x 100 red, with a blue custom control at (10, 10) 20 x 20
  //   bar (150, 10) 100 x 100, content 100 x 300 yellow with a black row at 250
  TForm& f = MakeForm(300, 200);
  auto* panel = Child<TWinControl>(&f, Bounds(10, 10, 100, 100));
  panel->SetColor(clRed);
  auto* blue = Child<TProbe>(panel, Bounds(10, 10, 20, 20), "blue", nullptr);
  blue->SetColor(clBlue);
  auto* bar = Child<TScrollingWinControl>(&f, Bounds(150, 10, 100, 100));
  bar->HorzScrollBar().SetVisible(false);
  auto* content = Child<TProbe>(bar, Bounds(0, 0, 100, 300), "content", nullptr);
  content->SetColor(clYellow);
  content->Painter = [](TCanvas& c) {
    c.Pen().SetColor(clBlack);
    c.MoveTo(0, 250);
    c.LineTo(100, 250);
  };

  auto screen = backend.Screen(f);
  ASSERT_EQ(screen->Width(), 300);
  ASSERT_EQ(screen->Height(), 200);
  const TCanvas& s = screen->Canvas();
  EXPECT_EQ(s.Pixel(5, 5), kClassicBlueButtonFace);
  EXPECT_EQ(s.Pixel(15, 15), clRed);
  EXPECT_EQ(s.Pixel(25, 25), clBlue);
  EXPECT_EQ(s.Pixel(150 + 50, 10 + 50), clYellow);
  // The strip: x 233 .. 249. Range 300, page 100: buttons 17, track 66,
  // thumb 66 * 100 / 300 = 22 long, at position 0 from 17 to 39.
  EXPECT_EQ(s.Pixel(150 + 91, 10 + 60), kScrollTrack);
  EXPECT_EQ(s.Pixel(150 + 85, 10 + 20), kScrollButtonFace);

  // Scrolled to the end (200): the black row 250 is at 50 in the bar; the
  // thumb moves to (66 - 22) * 200 / 200 + 17 = 61 .. 83.
  bar->VertScrollBar().SetPosition(1000);
  screen = backend.Screen(f);
  EXPECT_EQ(screen->Canvas().Pixel(160, 10 + 50), clBlack);
  EXPECT_EQ(screen->Canvas().Pixel(150 + 85, 10 + 64), kScrollButtonFace);
  EXPECT_EQ(screen->Canvas().Pixel(150 + 85, 10 + 30), kScrollTrack);

  // Hidden controls are not drawn; a handled erase leaves the parent's colour.
  panel->Hide();
  screen = backend.Screen(f);
  EXPECT_EQ(screen->Canvas().Pixel(25, 25), kClassicBlueButtonFace);
}

class TNoErase : public TWinControl {
 public:
  using TWinControl::TWinControl;
  bool EraseBackground() override { return true; }
};

TEST_F(PaintTest, WindowWithHandledEraseShowsWhatLiesBeneath) {
  TForm& f = MakeForm(100, 100);
  auto* under = Child<TWinControl>(&f, Bounds(0, 0, 50, 50));
  under->SetColor(clGreen);
  auto* over = Child<TNoErase>(&f, Bounds(0, 0, 50, 50));
  over->SetColor(clRed);
  auto screen = backend.Screen(f);
  EXPECT_EQ(screen->Canvas().Pixel(20, 20), clGreen);
}

}  // namespace
}  // namespace kyplat::testing
