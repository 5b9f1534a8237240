// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Alignment, client sizes, scroll bars, the re-entrant size notification and
// the wheel.

#include <climits>

#include "test_controls_fixture.h"

namespace kyplat::testing {
namespace {

using LayoutTest = ControlsTest;

TEST_F(LayoutTest, BarAlignedAfterSplitterEndsUpLeftOfIt) {
  // The demonstration window: splitter (left, 3 wide) and panel (client) come
  // from the stored form; the bar is created later at Left 0 and aligned left.
  TForm& f = MakeForm(587, 435);
  auto* splitter = Child<TGraphicControl>(&f, Bounds(0, 0, 3, 435));
  splitter->SetAlign(alLeft);
  auto* panel = Child<TWinControl>(&f, Bounds(3, 0, 584, 435));
  panel->SetAlign(alClient);
  auto* bar = Child<TScrollingWinControl>(&f, Bounds(0, 0, 218, 300));
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 218, 300));  // not aligned yet
  bar->SetAlign(alLeft);

  EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 218, 435));
  EXPECT_EQ(splitter->BoundsRect(), Bounds(218, 0, 3, 435));
  EXPECT_EQ(panel->BoundsRect(), Bounds(221, 0, 366, 435));

  // Narrowing the bar (as a splitter drag does) moves the rest along.
  bar->SetWidth(100);
  EXPECT_EQ(splitter->BoundsRect(), Bounds(100, 0, 3, 435));
  EXPECT_EQ(panel->BoundsRect(), Bounds(103, 0, 484, 435));

  // A window resize keeps the order and follows the height.
  f.SetClientSize(400, 200);
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 100, 200));
  EXPECT_EQ(splitter->BoundsRect(), Bounds(100, 0, 3, 200));
  EXPECT_EQ(panel->BoundsRect(), Bounds(103, 0, 297, 200));

  // Hiding the bar closes the gap; showing it puts it back first.
  bar->Hide();
  EXPECT_EQ(splitter->BoundsRect(), Bounds(0, 0, 3, 200));
  EXPECT_EQ(panel->BoundsRect(), Bounds(3, 0, 397, 200));
  bar->Show();
  EXPECT_EQ(bar->Left(), 0);
  EXPECT_EQ(splitter->Left(), 100);
  EXPECT_EQ(panel->Left(), 103);

  // Snapped to 0 pixels, the bar stays left of the splitter through later
  // passes (here a window resize), so the splitter can find it again.
  bar->SetWidth(0);
  f.SetClientSize(500, 300);
  EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, 0, 300));
  EXPECT_EQ(splitter->BoundsRect(), Bounds(0, 0, 3, 300));
  EXPECT_EQ(f.IndexOfControl(bar), 2);  // although it came last in z-order
}

// A client size at the ends of the int range: the outer size is held at
// the range (no overflow), and a client aligned to it follows.
TEST_F(LayoutTest, ClientSizesAtTheEndsOfTheIntRange) {
  TForm& f = MakeForm(100, 80);
  auto* client = Child<TWinControl>(&f, Bounds(0, 0, 1, 1));
  client->SetAlign(alClient);
  f.SetClientSize(INT_MAX, INT_MAX);
  EXPECT_EQ(f.Width(), INT_MAX);
  EXPECT_EQ(f.Height(), INT_MAX);
  EXPECT_EQ(f.ClientWidth(), INT_MAX - kFormFrameWidth);
  EXPECT_EQ(f.ClientHeight(), INT_MAX - kFormFrameHeight);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, INT_MAX - kFormFrameWidth, INT_MAX - kFormFrameHeight));
  f.SetClientSize(INT_MAX - kFormFrameWidth, 20);
  EXPECT_EQ(f.Width(), INT_MAX);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, INT_MAX - kFormFrameWidth, 20));
  f.SetClientSize(300, 200);
  EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, 300, 200));
}

TEST_F(LayoutTest, AlignOrderTopBottomLeftRightClient) {
  TForm& f = MakeForm(100, 80);
  auto* client = Child<TWinControl>(&f, Bounds(0, 0, 1, 1));
  client->SetAlign(alClient);
  auto* right = Child<TWinControl>(&f, Bounds(0, 0, 7, 1));
  right->SetAlign(alRight);
  auto* left = Child<TWinControl>(&f, Bounds(0, 0, 5, 1));
  left->SetAlign(alLeft);
  auto* bottom = Child<TWinControl>(&f, Bounds(0, 0, 1, 20));
  bottom->SetAlign(alBottom);
  auto* top = Child<TWinControl>(&f, Bounds(0, 0, 1, 10));
  top->SetAlign(alTop);
  EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 100, 10));
  EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 60, 100, 20));
  EXPECT_EQ(left->BoundsRect(), Bounds(0, 10, 5, 50));
  EXPECT_EQ(right->BoundsRect(), Bounds(93, 10, 7, 50));
  EXPECT_EQ(client->BoundsRect(), Bounds(5, 10, 88, 50));
}

TEST_F(LayoutTest, FormOuterSizeIsClientPlusFrame) {
  TForm& f = MakeForm(587, 435);
  EXPECT_EQ(f.Width(), 595);
  EXPECT_EQ(f.Height(), 469);
  f.SetBounds(326, 180, 595, 469);
  EXPECT_EQ(f.ClientRect(), Rect(0, 0, 587, 435));
  EXPECT_EQ(backend.PeerOf(f)->BoundsRect(), Bounds(326, 180, 595, 469));
}

struct TScrollCase {
  const char* Name;
  bool Permit;
  int ContentHeight;
  bool Shown;
  int ClientWidth;
};

TEST_F(LayoutTest, VerticalBarShownWhileRangeExceedsClientHeight) {
  const TScrollCase cases[] = {
      {"short content", true, 299, false, 218},
      {"exactly as tall", true, 300, false, 218},
      {"one pixel more", true, 301, true, 201},
      {"much taller", true, 1000, true, 201},
      {"taller but not permitted", false, 1000, false, 218},
  };
  for (const TScrollCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm& f = MakeForm(400, 400);
    auto* bar = Child<TScrollingWinControl>(&f, Bounds(0, 0, 218, 300));
    bar->HorzScrollBar().SetVisible(false);  // the children are as wide as the bar
    bar->VertScrollBar().SetVisible(c.Permit);
    auto* box = Child<TWinControl>(bar, Bounds(0, 0, 218, c.ContentHeight));
    (void)box;
    EXPECT_EQ(bar->VertScrollBar().Range(), c.ContentHeight);
    EXPECT_EQ(bar->VertScrollBar().IsScrollBarVisible(), c.Shown);
    EXPECT_EQ(bar->ClientWidth(), c.ClientWidth);
    EXPECT_EQ(bar->ClientHeight(), 300);
    const TScrollBarInfo& mirrored = backend.PeerOf(*bar)->ScrollBar(TScrollBarKind::sbVertical);
    EXPECT_EQ(mirrored.Shown, c.Shown);
    EXPECT_EQ(mirrored.Range, c.ContentHeight);
    EXPECT_EQ(mirrored.PageSize, 300);
  }
}

// Shows its bar when the content is taller than the client area, from inside
// Resize, as the component's bar does, and records every Resize with its
// nesting depth and the client width it saw.
class TReentrantBar : public TScrollingWinControl {
 public:
  explicit TReentrantBar(TComponent* owner) : TScrollingWinControl(owner) {
    VertScrollBar().SetVisible(false);
    HorzScrollBar().SetVisible(false);
  }
  int Content = 0;
  int Depth = 0;
  std::vector<std::pair<int, int>> Calls;

 protected:
  void Resize() override {
    ++Depth;
    Calls.emplace_back(Depth, ClientWidth());
    const bool want = ClientHeight() < Content;
    if (want != VertScrollBar().Visible()) VertScrollBar().SetVisible(want);
    --Depth;
  }
};

TEST_F(LayoutTest, ShownStateChangeDeliversResizeSynchronouslyAndReentrant) {
  TForm& f = MakeForm(400, 600);
  auto* bar = Child<TReentrantBar>(&f, Bounds(0, 0, 218, 500));
  auto* box = Child<TWinControl>(bar, Bounds(0, 0, 218, 400));
  bar->Content = 400;
  bar->Calls.clear();

  bar->SetHeight(300);  // the outer Resize shows the bar; the inner one sees 201
  using Calls = std::vector<std::pair<int, int>>;
  EXPECT_EQ(bar->Calls, (Calls{{1, 218}, {2, 201}}));
  EXPECT_TRUE(bar->VertScrollBar().IsScrollBarVisible());

  bar->Calls.clear();
  bar->SetHeight(500);  // and the other way round
  EXPECT_EQ(bar->Calls, (Calls{{1, 201}, {2, 218}}));
  EXPECT_FALSE(bar->VertScrollBar().IsScrollBarVisible());

  // A child's size change alone flips the shown state: Resize comes from
  // inside the child's SetHeight.
  bar->VertScrollBar().SetVisible(true);
  bar->Calls.clear();
  bar->Content = 501;
  box->SetHeight(501);
  EXPECT_EQ(bar->Calls, (Calls{{1, 201}}));
  bar->Content = 500;
  box->SetHeight(500);
  EXPECT_EQ(bar->Calls, (Calls{{1, 201}, {1, 218}}));
}

TEST_F(LayoutTest, PositionIsClampedAndMovesTheChildren) {
  TForm& f = MakeForm(400, 400);
  auto* bar = Child<TScrollingWinControl>(&f, Bounds(0, 0, 218, 300));
  bar->HorzScrollBar().SetVisible(false);
  auto* box = Child<TWinControl>(bar, Bounds(0, 0, 218, 1000));
  auto& v = bar->VertScrollBar();

  v.SetPosition(5000);
  EXPECT_EQ(v.Position(), 700);  // Range 1000 - client height 300
  EXPECT_EQ(box->Top(), -700);
  EXPECT_EQ(v.Range(), 1000);  // unscrolled coordinates
  v.SetPosition(-5);
  EXPECT_EQ(v.Position(), 0);
  EXPECT_EQ(box->Top(), 0);

  v.SetPosition(650);
  box->SetHeight(800);  // the content shrinks under the view
  EXPECT_EQ(v.Position(), 500);
  EXPECT_EQ(box->Top(), -500);

  v.SetVisible(false);  // a hidden bar scrolls back to 0
  EXPECT_EQ(v.Position(), 0);
  EXPECT_EQ(box->Top(), 0);
}

TEST_F(LayoutTest, UserScrollingComesBackAsPosition) {
  TForm& f = MakeForm(400, 400);
  auto* bar = Child<TScrollingWinControl>(&f, Bounds(0, 0, 218, 300));
  bar->HorzScrollBar().SetVisible(false);
  auto* box = Child<TWinControl>(bar, Bounds(0, 0, 218, 1000));
  backend.Notify(*bar, TPeerNotification::VertScrolled, 120);
  EXPECT_EQ(bar->VertScrollBar().Position(), 120);
  EXPECT_EQ(box->Top(), -120);
  EXPECT_EQ(backend.PeerOf(*bar)->ScrollBar(TScrollBarKind::sbVertical).Position, 120);
  EXPECT_EQ(backend.PeerOf(*box)->BoundsRect(), Bounds(0, -120, 218, 1000));
  backend.Notify(*bar, TPeerNotification::VertScrolled, 9999);
  EXPECT_EQ(bar->VertScrollBar().Position(), 700);
}

TEST_F(LayoutTest, WheelScrollsByStepAndClamps) {
  TForm& f = MakeForm(400, 400);
  auto* bar = Child<TScrollingWinControl>(&f, Bounds(0, 0, 218, 300));
  bar->HorzScrollBar().SetVisible(false);
  auto* box = Child<TProbe>(bar, Bounds(0, 0, 218, 1000), "box", nullptr);
  auto& v = bar->VertScrollBar();
  struct TStep {
    int Delta;
    int Turns;
    int Position;
  };
  const TStep steps[] = {
      {-120, 1, kWheelScrollStep},      // one notch towards the user: down
      {-12, 10, 2 * kWheelScrollStep},  // ten fine steps add up to one notch
      {-120, 100, 700},                 // clamped at the end
      {120, 1, 700 - kWheelScrollStep},
      {120 * 1000, 1, 0},  // clamped at the start
  };
  for (const TStep& s : steps) {
    for (int i = 0; i < s.Turns; ++i) backend.Wheel(s.Delta, 50, 50);
    EXPECT_EQ(v.Position(), s.Position) << "delta " << s.Delta;
    EXPECT_EQ(box->Top(), -s.Position);
  }
  // A child that handles the wheel keeps it from the bar.
  box->SetOnMouseWheel([](TObject*, TShiftState, int, TPoint, bool& handled) { handled = true; });
  backend.Wheel(-120, 50, 50);
  EXPECT_EQ(v.Position(), 0);
}

TEST_F(LayoutTest, ColorAndFontFollowTheParent) {
  TForm& f = MakeForm(100, 100);
  auto* panel = Child<TWinControl>(&f, Bounds(0, 0, 50, 50));
  auto* inner = Child<TWinControl>(panel, Bounds(0, 0, 10, 10));
  auto* own = Child<TWinControl>(panel, Bounds(0, 0, 10, 10));
  own->SetColor(clRed);
  EXPECT_FALSE(own->ParentColor());
  EXPECT_EQ(inner->Color(), clBtnFace);

  f.SetColor(clWhite);  // passes down through the panel to inner, not to own
  EXPECT_EQ(panel->Color(), clWhite);
  EXPECT_EQ(inner->Color(), clWhite);
  EXPECT_EQ(own->Color(), clRed);
  EXPECT_EQ(backend.PeerOf(*inner)->Color(), clWhite);
  own->SetParentColor(true);
  EXPECT_EQ(own->Color(), clWhite);

  TFont font = f.Font();
  font.SetHeight(-20);
  f.SetFont(font);
  EXPECT_EQ(inner->Font().Height(), -20);
  EXPECT_EQ(f.Font().Name(), "MS Sans Serif");
}

TEST_F(LayoutTest, ClientSizeOfAFormSmallerThanItsFrame) {
  TForm& f = MakeForm(100, 80);
  f.SetBounds(0, 0, 0, 0);
  EXPECT_EQ(f.ClientWidth(), 0);
  f.SetClientSize(600, 400);
  EXPECT_EQ(f.ClientWidth(), 600);
  EXPECT_EQ(f.ClientHeight(), 400);
  EXPECT_EQ(f.Width(), 600 + kFormFrameWidth);
  EXPECT_EQ(f.Height(), 400 + kFormFrameHeight);
}

}  // namespace
}  // namespace kyplat::testing
