// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The standard controls on the headless backend: the splitter's drag and snap,
// the change events of the check box, the drop-down list and the track bar,
// the image's automatic size, and what each control mirrors to its peer.

#include "platform/controls/stdctrls.h"

#include "platform/graphics/bitmap.h"
#include "platform/text/font_engine.h"
#include "test_controls_fixture.h"

namespace kyplat::testing {
namespace {

// A sender-checking event counter.
struct TCounter {
  int Count = 0;
  TObject* Sender = nullptr;
  TNotifyEvent Event() {
    return [this](TObject* s) {
      ++Count;
      Sender = s;
    };
  }
};

// ---- Splitter ----

// The demonstration window: a splitter and a client panel from the stored
// form, then a 218 pixel bar aligned left, which puts it left of the splitter.
// Client width 587: bar 0..218, splitter 218..221, panel 221..587.
class SplitterTest : public ControlsTest {
 protected:
  SplitterTest() {
    MakeForm(587, 435);
    splitter = Child<TSplitter>(form.get(), Bounds(0, 0, 3, 435));
    splitter->SetResizeStyle(rsUpdate);
    panel = Child<TPanel>(form.get(), Bounds(3, 0, 584, 435));
    panel->SetAlign(alClient);
    bar = Child<TProbe>(form.get(), Bounds(0, 0, 218, 300), "bar", nullptr);
    bar->SetAlign(alLeft);
    bar->SetOnResize([this](TObject*) { widths.push_back(bar->Width()); });
  }

  // The arrangement after the bar took the given width.
  void ExpectBarWidth(int w) {
    const int cw = form->ClientWidth(), ch = form->ClientHeight();
    EXPECT_EQ(bar->BoundsRect(), Bounds(0, 0, w, ch));
    EXPECT_EQ(splitter->BoundsRect(), Bounds(w, 0, 3, ch));
    EXPECT_EQ(panel->BoundsRect(), Bounds(w + 3, 0, cw - w - 3, ch));
  }

  TSplitter* splitter = nullptr;
  TPanel* panel = nullptr;
  TProbe* bar = nullptr;
  std::vector<int> widths;  // every width the bar's Resize saw
};

TEST_F(SplitterTest, DefaultsAndCursor) {
  EXPECT_EQ(splitter->Align(), alLeft);
  EXPECT_EQ(splitter->Width(), 3);
  EXPECT_EQ(splitter->MinSize(), 30);
  EXPECT_TRUE(splitter->AutoSnap());
  EXPECT_EQ(CreateUnowned<TSplitter>()->ResizeStyle(), rsPattern);
  ExpectBarWidth(218);
  backend.MouseMove(219, 50);
  EXPECT_EQ(backend.Cursor(), TCursorShape::HSplit);
}

// Pressed one pixel into the splitter (x0 = 1), the bar's width is the
// pointer's x - 1, clamped to 31 .. 554 with everything of 30 or less
// snapping to 0: 554 = 587 - 30 (MinSize left for the panel) - 218 - 3 + 218.
TEST_F(SplitterTest, DragResizesLiveSnapsShutAndOpensAgain) {
  backend.MouseDown(mbLeft, 219, 100);
  struct TStep {
    int PointerX;
    int Width;
  };
  const TStep steps[] = {
      {150, 149}, {100, 99}, {32, 31},  // follows the pointer
      {31, 0},    {20, 0},   {1, 0},    // 30 or less: snapped shut
      {-40, 0},                         // beyond the window's edge
      {32, 31},   {120, 119},           // dragged back: open again
      {555, 554}, {600, 554},           // the panel keeps MinSize (30)
      {300, 299},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE("pointer at " + std::to_string(s.PointerX));
    backend.MouseMove(s.PointerX, 120);
    ExpectBarWidth(s.Width);  // live: before the button is released
  }
  EXPECT_EQ(widths, (std::vector<int>{149, 99, 31, 0, 31, 119, 554, 299}));
  backend.MouseUp(mbLeft, 300, 120);
  ExpectBarWidth(299);

  // Moving without the button held does nothing.
  backend.MouseMove(100, 120);
  ExpectBarWidth(299);
}

TEST_F(SplitterTest, ABarSnappedShutIsDraggedOpenInALaterDrag) {
  backend.MouseDown(mbLeft, 219, 100);
  backend.MouseMove(10, 100);
  backend.MouseUp(mbLeft, 10, 100);
  ExpectBarWidth(0);
  // A window resize realigns everything; the shut bar stays left of the
  // splitter (both start at 0).
  model::FormResized(*form, 500, 400);
  ExpectBarWidth(0);

  // The splitter now lies at 0..3; the zero-wide bar left of it is still found.
  backend.MouseDown(mbLeft, 2, 100);  // x0 = 2
  backend.MouseMove(2, 100);
  ExpectBarWidth(0);  // a press without a move changes nothing
  backend.MouseMove(80, 100);
  ExpectBarWidth(78);
  backend.MouseUp(mbLeft, 80, 100);
  ExpectBarWidth(78);
}

// The bar's constraints (100 .. 300) hold during the drag: the splitter asks
// for the pointer's x - 1 as before, and a snap leaves the bar at its
// minimum; the splitter stays beside the bar.
TEST_F(SplitterTest, AConstrainedBarStopsAtItsLimits) {
  bar->Constraints().SetMinWidth(100);
  bar->Constraints().SetMaxWidth(300);
  backend.MouseDown(mbLeft, 219, 100);
  struct TStep {
    int PointerX;
    int Width;
  };
  const TStep steps[] = {{151, 150}, {51, 100}, {20, 100}, {401, 300}, {250, 249}};
  for (const TStep& s : steps) {
    SCOPED_TRACE("pointer at " + std::to_string(s.PointerX));
    backend.MouseMove(s.PointerX, 120);
    ExpectBarWidth(s.Width);
  }
  backend.MouseUp(mbLeft, 250, 120);
  ExpectBarWidth(249);
  EXPECT_EQ(widths, (std::vector<int>{150, 100, 300, 249}));
}

TEST_F(SplitterTest, DeferredStylesApplyOnRelease) {
  splitter->SetResizeStyle(rsPattern);
  backend.MouseDown(mbLeft, 219, 100);
  backend.MouseMove(150, 100);
  backend.MouseMove(120, 100);
  ExpectBarWidth(218);
  backend.MouseUp(mbLeft, 120, 100);
  ExpectBarWidth(119);
}

TEST_F(SplitterTest, WithoutAutoSnapTheBarStopsAtMinSize) {
  splitter->SetAutoSnap(false);
  backend.MouseDown(mbLeft, 219, 100);
  backend.MouseMove(5, 100);
  ExpectBarWidth(30);
  backend.MouseUp(mbLeft, 5, 100);
}

TEST_F(SplitterTest, ABarFreedFromItsResizeDuringADragEndsTheDrag) {
  bar->SetOnResize([this](TObject*) { bar->Free(); });
  backend.MouseDown(mbLeft, 219, 100);
  backend.MouseMove(150, 100);
  EXPECT_EQ(form->ControlCount(), 2);
  EXPECT_EQ(splitter->Left(), 0);
  backend.MouseMove(100, 100);
  backend.MouseUp(mbLeft, 100, 100);
  EXPECT_EQ(panel->BoundsRect(), Bounds(3, 0, 584, 435));
}

// The mirror image at the right edge: a pane aligned right with its splitter
// left of it. Snapped shut, the pane and the splitter both end at the right
// edge; a later pass must keep the pane outside the splitter, or the splitter
// no longer finds it.
TEST_F(ControlsTest, APaneSnappedShutAtTheRightEdgeIsDraggedOpenAgain) {
  MakeForm(587, 435);
  auto* pane = Child<TProbe>(form.get(), Bounds(487, 0, 100, 435), "pane", nullptr);
  pane->SetAlign(alRight);
  auto* splitter = Child<TSplitter>(form.get(), Bounds(484, 0, 3, 435));
  splitter->SetAlign(alRight);
  splitter->SetResizeStyle(rsUpdate);
  auto* client = Child<TPanel>(form.get(), Bounds(0, 0, 10, 10));
  client->SetAlign(alClient);
  auto expect = [&](int paneWidth) {
    const int cw = form->ClientWidth(), ch = form->ClientHeight();
    EXPECT_EQ(pane->BoundsRect(), Bounds(cw - paneWidth, 0, paneWidth, ch));
    EXPECT_EQ(splitter->BoundsRect(), Bounds(cw - paneWidth - 3, 0, 3, ch));
    EXPECT_EQ(client->BoundsRect(), Bounds(0, 0, cw - paneWidth - 3, ch));
  };
  expect(100);

  // Pressed at splitter-local x 1 and moved 85 right: 100 - 85 = 15 <= 30.
  backend.MouseDown(mbLeft, 485, 100);
  backend.MouseMove(570, 100);
  backend.MouseUp(mbLeft, 570, 100);
  expect(0);
  model::FormResized(*form, 500, 400);
  expect(0);

  // The splitter lies at 497..500; pressed at local x 1 and moved to 400
  // (local -97): the pane grows by 98.
  backend.MouseDown(mbLeft, 498, 100);
  backend.MouseMove(400, 100);
  backend.MouseUp(mbLeft, 400, 100);
  expect(98);
}

// ---- Button and check box ----

TEST_F(ControlsTest, ButtonClicksByPointerAndByItsNativeWidget) {
  MakeForm(200, 100);
  auto* button = Child<TButton>(form.get(), Bounds(8, 8, 97, 25));
  TCounter clicks;
  button->SetOnClick(clicks.Event());
  backend.Click(20, 20);
  EXPECT_EQ(clicks.Count, 1);
  EXPECT_EQ(clicks.Sender, button);
  backend.MouseDown(mbLeft, 20, 20);
  backend.MouseUp(mbLeft, 150, 20);  // released outside: no click
  EXPECT_EQ(clicks.Count, 1);
  backend.Notify(*button, TPeerNotification::Clicked, 0);
  EXPECT_EQ(clicks.Count, 2);
}

TEST_F(ControlsTest, CheckBoxRaisesOnClickForEveryChangeOfChecked) {
  MakeForm(200, 100);
  auto* box = Child<TCheckBox>(form.get(), Bounds(8, 48, 97, 17));
  TCounter clicks;
  box->SetOnClick(clicks.Event());
  const THeadlessPeer* peer = backend.PeerOf(*box);
  ASSERT_NE(peer, nullptr);

  struct TStep {
    const char* What;
    std::function<void()> Act;
    bool Checked;
    int Clicks;
  };
  const TStep steps[] = {
      {"set in code", [&] { box->SetChecked(true); }, true, 1},
      {"set to the same value", [&] { box->SetChecked(true); }, true, 1},
      {"pointer click toggles", [&] { backend.Click(12, 56); }, false, 2},
      {"click on the caption", [&] { backend.Click(80, 56); }, true, 3},
      {"native widget unchecked", [&] { backend.Notify(*box, TPeerNotification::Checked, 0); },
       false, 4},
      {"native widget, same state", [&] { backend.Notify(*box, TPeerNotification::Checked, 0); },
       false, 4},
      {"cleared in code", [&] { box->SetChecked(false); }, false, 4},
  };
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.What);
    s.Act();
    EXPECT_EQ(box->Checked(), s.Checked);
    EXPECT_EQ(peer->Checked(), s.Checked);
    EXPECT_EQ(clicks.Count, s.Clicks);
  }
  EXPECT_EQ(clicks.Sender, box);
}

// ---- Combo box ----

class ComboBoxTest : public ControlsTest {
 protected:
  ComboBoxTest() {
    MakeForm(200, 150);
    combo = Child<TComboBox>(form.get(), Bounds(8, 96, 121, 21));
    combo->SetStyle(csDropDownList);
    combo->SetItemHeight(13);
    for (const char* item : {"Default (blue)", "Olive green", "Silver", "None"})
      combo->Items().Add(item);
    combo->SetOnChange(changes.Event());
  }
  void Choose(int index) { backend.Notify(*combo, TPeerNotification::SelectionChanged, index); }

  TComboBox* combo = nullptr;
  TCounter changes;
};

TEST_F(ComboBoxTest, ItemIndexInCodeRaisesNoChange) {
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), "");
  const THeadlessPeer* peer = backend.PeerOf(*combo);
  ASSERT_NE(peer, nullptr);
  EXPECT_EQ(peer->Items(), combo->Items().Strings());

  struct TCase {
    int Set;
    int Expected;
  };
  for (const TCase c : {TCase{0, 0}, {3, 3}, {4, -1}, {2, 2}, {-5, -1}, {1, 1}}) {
    combo->SetItemIndex(c.Set);
    EXPECT_EQ(combo->ItemIndex(), c.Expected) << "set " << c.Set;
    EXPECT_EQ(peer->ItemIndex(), c.Expected) << "set " << c.Set;
  }
  EXPECT_EQ(combo->Text(), "Olive green");
  EXPECT_EQ(changes.Count, 0);

  combo->Items().Clear();
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_TRUE(peer->Items().empty());
  EXPECT_EQ(changes.Count, 0);
}

TEST_F(ComboBoxTest, AUsersChoiceRaisesOnChange) {
  combo->SetItemIndex(0);
  Choose(2);
  EXPECT_EQ(changes.Count, 1);
  EXPECT_EQ(changes.Sender, combo);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "Silver");
  Choose(2);  // the same item again is still the user's choice
  EXPECT_EQ(changes.Count, 2);
  Choose(4);  // not an item: ignored
  Choose(-1);
  EXPECT_EQ(changes.Count, 2);
  EXPECT_EQ(combo->ItemIndex(), 2);
}

// ---- Track bar ----

TEST_F(ControlsTest, TrackBarClampsItsPositionAndRaisesOnChange) {
  MakeForm(200, 200);
  auto* track = Child<TTrackBar>(form.get(), Bounds(8, 136, 150, 45));
  TCounter changes;
  track->SetOnChange(changes.Event());
  track->SetMax(100);
  track->SetFrequency(5);
  EXPECT_EQ(changes.Count, 0);

  struct TStep {
    const char* What;
    std::function<void()> Act;
    int Min, Max, Position, Changes;
  };
  const TStep steps[] = {
      {"below Min", [&] { track->SetPosition(-5); }, 0, 100, 0, 0},
      {"inside", [&] { track->SetPosition(50); }, 0, 100, 50, 1},
      {"above Max", [&] { track->SetPosition(150); }, 0, 100, 100, 2},
      {"again at Max", [&] { track->SetPosition(100); }, 0, 100, 100, 2},
      {"Min above Max: ignored", [&] { track->SetMin(120); }, 0, 100, 100, 2},
      {"Max below Min: ignored", [&] { track->SetMax(-1); }, 0, 100, 100, 2},
      {"Max under Position", [&] { track->SetMax(80); }, 0, 80, 80, 3},
      {"Min over Position", [&] { track->SetMin(80); }, 80, 80, 80, 3},
      {"Min lowered", [&] { track->SetMin(0); }, 0, 80, 80, 3},
      {"user's move",
       [&] { backend.Notify(*track, TPeerNotification::PositionChanged, 73); }, 0, 80, 73, 4},
      {"user's move past Max",
       [&] { backend.Notify(*track, TPeerNotification::PositionChanged, 500); }, 0, 80, 80, 5},
  };
  const THeadlessPeer* peer = backend.PeerOf(*track);
  ASSERT_NE(peer, nullptr);
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.What);
    s.Act();
    EXPECT_EQ(track->Min(), s.Min);
    EXPECT_EQ(track->Max(), s.Max);
    EXPECT_EQ(track->Position(), s.Position);
    EXPECT_EQ(changes.Count, s.Changes);
    EXPECT_EQ(peer->TrackMin(), s.Min);
    EXPECT_EQ(peer->TrackMax(), s.Max);
    EXPECT_EQ(peer->TrackPosition(), s.Position);
  }
  EXPECT_EQ(peer->TrackFrequency(), 5);
  EXPECT_EQ(changes.Sender, track);
}

// ---- Image ----

// A picture whose every pixel tells its position: red = x, green = y.
std::unique_ptr<TBitmap> Gradient(int w, int h) {
  auto b = std::make_unique<TBitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = b->ScanLine(y) + 3 * x;
      p[0] = 0x40;
      p[1] = static_cast<std::uint8_t>(y);
      p[2] = static_cast<std::uint8_t>(x);
    }
  return b;
}

TEST_F(ControlsTest, ImageAutoSizeFollowsThePicture) {
  MakeForm(400, 300);
  auto* image = Child<TImage>(form.get(), Bounds(5, 200, 105, 105));
  const auto strip = Gradient(268, 49);
  image->Picture().Assign(*strip);
  EXPECT_EQ(image->BoundsRect(), Bounds(5, 200, 105, 105));  // AutoSize is off

  image->SetAutoSize(true);
  EXPECT_EQ(image->BoundsRect(), Bounds(5, 200, 268, 49));
  image->SetBounds(277, 264, 10, 10);
  EXPECT_EQ(image->BoundsRect(), Bounds(277, 264, 268, 49));
  image->Picture().Assign(*Gradient(60, 60));
  EXPECT_EQ(image->BoundsRect(), Bounds(277, 264, 60, 60));
  EXPECT_EQ(strip->Width(), 268);  // the caller's bitmap is copied, not taken

  // A picture edited in place is followed once Changed is called.
  image->Picture().Bitmap().SetSize(20, 30);
  image->Picture().Changed();
  EXPECT_EQ(image->BoundsRect(), Bounds(277, 264, 20, 30));

  // An empty picture keeps the size; an aligned image gives up the side its
  // alignment sets.
  image->Picture().Clear();
  EXPECT_EQ(image->BoundsRect(), Bounds(277, 264, 20, 30));
  image->Picture().Assign(*strip);
  image->SetAlign(alLeft);
  EXPECT_EQ(image->BoundsRect(), Bounds(0, 0, 268, 300));
}

TEST_F(ControlsTest, ImageDrawsItsPictureAtTheTopLeftOverItsParentsColour) {
  MakeForm(100, 100);
  form->SetColor(clNavy);
  auto* image = Child<TImage>(form.get(), Bounds(10, 20, 30, 30));
  image->Picture().Assign(*Gradient(20, 10));
  const auto screen = backend.Screen(*form);
  for (const TPoint p : {Point(0, 0), Point(19, 0), Point(0, 9), Point(19, 9), Point(7, 3)})
    EXPECT_EQ(screen->Canvas().Pixel(10 + p.X, 20 + p.Y), RGB(static_cast<std::uint8_t>(p.X),
                                                           static_cast<std::uint8_t>(p.Y), 0x40))
        << p.X << "," << p.Y;
  EXPECT_EQ(screen->Canvas().Pixel(10 + 20, 20), clNavy);
  EXPECT_EQ(screen->Canvas().Pixel(10, 20 + 10), clNavy);

  image->SetStretch(true);  // 20 x 10 onto 30 x 30: source x = (2i + 1) * 20 / 60
  const auto stretched = backend.Screen(*form);
  EXPECT_EQ(stretched->Canvas().Pixel(10 + 29, 20 + 29), RGB(19, 9, 0x40));
  EXPECT_EQ(stretched->Canvas().Pixel(10 + 2, 20 + 2), RGB(1, 0, 0x40));
}

// ---- Panel and label ----

TEST_F(ControlsTest, PanelBevelAndTheAreaItsAlignedChildrenShare) {
  MakeForm(200, 100);
  form->SetColor(clNavy);
  auto* panel = Child<TPanel>(form.get(), Bounds(10, 10, 50, 40));
  auto* inner = Child<TWinControl>(panel, Bounds(0, 0, 5, 5));
  inner->SetColor(clRed);
  inner->SetAlign(alClient);
  EXPECT_EQ(inner->BoundsRect(), Bounds(1, 1, 48, 38));
  EXPECT_EQ(panel->Color(), clBtnFace);

  const auto screen = backend.Screen(*form);
  const TColor face = FromHex(0xECE9D8), shadow = FromHex(0xACA899);
  const TCanvas& c = screen->Canvas();
  // Raised: highlight along the top and left, shadow along the bottom and
  // right, which also take the top-right and bottom-left corners.
  EXPECT_EQ(c.Pixel(10, 10), clWhite);
  EXPECT_EQ(c.Pixel(30, 10), clWhite);
  EXPECT_EQ(c.Pixel(10, 30), clWhite);
  EXPECT_EQ(c.Pixel(59, 10), shadow);
  EXPECT_EQ(c.Pixel(10, 49), shadow);
  EXPECT_EQ(c.Pixel(59, 49), shadow);
  EXPECT_EQ(c.Pixel(9, 9), clNavy);
  EXPECT_EQ(c.Pixel(11, 11), clRed);  // the child inside the bevel
  inner->Hide();
  EXPECT_EQ(backend.Screen(*form)->Canvas().Pixel(11, 11), face);
}

TEST_F(ControlsTest, LabelShowsItsParentsColourBehindTheText) {
  InstallFontEngine(CreateFixedTestEngine());
  MakeForm(200, 100);
  auto* panel = Child<TPanel>(form.get(), Bounds(0, 0, 200, 100));
  panel->SetColor(clTeal);
  TFont font = panel->Font();
  font.SetColor(clYellow);
  panel->SetFont(font);
  auto* label = Child<TLabel>(panel, Bounds(8, 80, 27, 13));
  label->SetCaption("Skin :");
  const auto screen = backend.Screen(*form);
  const TCanvas& c = screen->Canvas();
  // Fixed face: a 6 x 13 cell a byte, ink in columns 1..4 and rows 3..9.
  EXPECT_EQ(c.Pixel(8 + 1, 80 + 3), clYellow);   // 'S'
  EXPECT_EQ(c.Pixel(8 + 0, 80 + 3), clTeal);     // between the glyphs
  EXPECT_EQ(c.Pixel(8 + 19, 80 + 9), clYellow);  // 'n' (cell 3)
  EXPECT_EQ(c.Pixel(8 + 26, 80 + 5), clTeal);    // the space (cell 4)
  EXPECT_EQ(c.Pixel(8 + 31, 80 + 3), clTeal);    // ':' (cell 5) lies past the label's 27
  EXPECT_EQ(c.Pixel(8 + 2, 80 + 11), clTeal);    // below the ink
  InstallFontEngine(nullptr);
}

// ---- Peers and re-entrancy ----

TEST_F(ControlsTest, EveryStandardControlHasItsKindOfPeer) {
  MakeForm(300, 300);
  struct TCase {
    TControl* Control;
    TPeerKind Kind;
    bool NativeInput;
  };
  const TCase cases[] = {
      {Child<TButton>(form.get(), Bounds(0, 0, 10, 10)), TPeerKind::Button, true},
      {Child<TCheckBox>(form.get(), Bounds(0, 0, 10, 10)), TPeerKind::CheckBox, true},
      {Child<TComboBox>(form.get(), Bounds(0, 0, 10, 10)), TPeerKind::ComboBox, true},
      {Child<TTrackBar>(form.get(), Bounds(0, 0, 10, 10)), TPeerKind::TrackBar, true},
      {Child<TLabel>(form.get(), Bounds(0, 0, 10, 10)), TPeerKind::Label, false},
      {Child<TPanel>(form.get(), Bounds(0, 0, 10, 10)), TPeerKind::Panel, false},
      {Child<TSplitter>(form.get(), Bounds(0, 0, 10, 10)), TPeerKind::Splitter, false},
      {Child<TImage>(form.get(), Bounds(0, 0, 10, 10)), TPeerKind::Image, false},
  };
  model::Flush();
  for (const TCase& c : cases) {
    const THeadlessPeer* peer = backend.PeerOf(*c.Control);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->Kind(), c.Kind) << static_cast<int>(c.Kind);
    EXPECT_EQ(c.Control->NativeInput(), c.NativeInput) << static_cast<int>(c.Kind);
    // Each paints its own picture, which backends without native widgets show.
    EXPECT_NE(backend.Presented(*c.Control), nullptr) << static_cast<int>(c.Kind);
  }
}

TEST_F(ControlsTest, ControlsFreedFromTheirOwnChangeEvents) {
  MakeForm(300, 300);
  auto* box = Child<TCheckBox>(form.get(), Bounds(0, 0, 97, 17));
  auto* combo = Child<TComboBox>(form.get(), Bounds(0, 20, 121, 21));
  auto* track = Child<TTrackBar>(form.get(), Bounds(0, 50, 150, 45));
  combo->Items().Add("one");
  box->SetOnClick([box](TObject*) { box->Free(); });
  combo->SetOnChange([combo](TObject*) { combo->Free(); });
  track->SetOnChange([track](TObject*) { track->Free(); });
  backend.Click(5, 8);
  backend.Notify(*combo, TPeerNotification::SelectionChanged, 0);
  backend.Notify(*track, TPeerNotification::PositionChanged, 5);
  EXPECT_EQ(form->ControlCount(), 0);
}

}  // namespace
}  // namespace kyplat::testing
