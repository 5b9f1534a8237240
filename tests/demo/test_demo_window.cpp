// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The demonstration window built from its stored form, on the headless
// backend: arrangement, initial control states, the stored settings of every
// control and picture, the controls' events reaching their handlers, the two
// image lists, the bar's skin colours on screen, and the splitter resizing the
// bar live with its snap.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_test.h"
#include "platform/controls/application.h"
#include "platform/graphics/canvas.h"

namespace {

using namespace kyplat;

class DemoWindow : public demo::testing::DemoTest {
 protected:
  TColor ScreenPixel(int x, int y) {
    auto screen = FBackend.Screen(*FForm);
    return screen->Canvas().Pixel(x, y);
  }

};

TEST_F(DemoWindow, StoredFormArrangement) {
  EXPECT_EQ(FForm->Caption(), "Form1");
  EXPECT_EQ(FForm->Width(), 595);
  EXPECT_EQ(FForm->Height(), 469);
  EXPECT_EQ(FForm->ClientWidth(), 587);
  EXPECT_EQ(FForm->ClientHeight(), 435);
  EXPECT_EQ(FForm->Left(), 326);
  EXPECT_EQ(FForm->Top(), 180);

  // The bar was aligned after the splitter, yet it ends up left of it.
  ASSERT_NE(FForm->Bar, nullptr);
  EXPECT_EQ(FForm->Bar->BoundsRect(), Rect(0, 0, 218, 435));
  EXPECT_EQ(FForm->Splitter1->BoundsRect(), Rect(218, 0, 221, 435));
  EXPECT_EQ(FForm->Panel1->BoundsRect(), Rect(221, 0, 587, 435));
  EXPECT_EQ(FForm->Bar->Parent(), FForm);
}

TEST_F(DemoWindow, ControlsStartAsStored) {
  EXPECT_EQ(FForm->Button1->Caption(), "Show animate");
  EXPECT_EQ(FForm->Button1->BoundsRect(), Rect(8, 8, 105, 33));
  EXPECT_EQ(FForm->CheckBox1->Caption(), "use animations");
  EXPECT_TRUE(FForm->CheckBox1->Checked());
  EXPECT_EQ(FForm->Label1->Caption(), "Skin :");
  EXPECT_EQ(FForm->ComboBox1->ItemIndex(), 0);
  EXPECT_EQ(FForm->ComboBox1->Text(), "Default (blue)");
  EXPECT_EQ(FForm->ComboBox1->Items().Count(), 4);
  EXPECT_EQ(FForm->TrackBar1->Position(), 0);
  EXPECT_EQ(FForm->TrackBar1->Max(), 100);
  EXPECT_EQ(FForm->CheckBox2->Caption(), "Hide check boxes");
  EXPECT_FALSE(FForm->CheckBox2->Checked());

  // The picture holders carry pictures of the stored sizes and stay hidden.
  struct Holder {
    TImage* Image;
    int Width;
    int Height;
  };
  for (const Holder& h : {Holder{FForm->BlueImg, 268, 49}, Holder{FForm->OliveImg, 268, 49},
                          Holder{FForm->SilverImg, 268, 49}, Holder{FForm->BlueBgImg, 60, 60},
                          Holder{FForm->OliveBgImg, 60, 60}, Holder{FForm->SilverBgImg, 60, 60},
                          Holder{FForm->Image2, 200, 132}}) {
    EXPECT_FALSE(h.Image->Visible()) << h.Image->Name();
    EXPECT_EQ(h.Image->Picture().Width(), h.Width) << h.Image->Name();
    EXPECT_EQ(h.Image->Picture().Height(), h.Height) << h.Image->Name();
    EXPECT_EQ(h.Image->Width(), h.Width) << h.Image->Name();
  }
  EXPECT_EQ(FForm->Icons16->Count(), 13);
  EXPECT_EQ(FForm->Icons32->Count(), 4);
}

// The seventeen components of the stored form are the window's, found by
// name; the bar comes last, so it is freed before the image lists it draws
// from.
TEST_F(DemoWindow, TheWindowOwnsEveryStoredComponentAndTheBarLast) {
  const char* const names[] = {"Splitter1", "Panel1",      "BlueImg",    "Image2",    "SilverBgImg",
                               "Icons16",   "Icons32",     "Button1",    "SilverImg", "OliveImg",
                               "OliveBgImg", "BlueBgImg",  "ComboBox1",  "Label1",    "CheckBox1",
                               "TrackBar1", "CheckBox2"};
  for (const char* name : names) EXPECT_NE(FForm->FindComponent(name), nullptr) << name;
  EXPECT_EQ(FForm->FindComponent("Icons16"), FForm->Icons16);
  ASSERT_EQ(FForm->ComponentCount(), 18);
  EXPECT_EQ(FForm->Components(17), FForm->Bar);
  EXPECT_EQ(FForm->Bar->ItemIcons(), FForm->Icons16);
  EXPECT_EQ(FForm->Bar->GroupIcons(), FForm->Icons32);
}

// After the unfold the bar shows its content in the blue skin: the 12-pixel
// left margin in the background colour from top to bottom, the bodies in the
// body colour. With the test face (6 pixels a byte) and the scroll bar shown,
// groups are 201 - 24 = 177 wide and captions wrap at 177 + 12 - 34 - 24 =
// 131: the check boxes and menu items take 20 rows each, but "Set as desktop
// background" and "Publish this file on the web" two lines, 1 + 2 x 14 + 4 =
// 33; the progress bar 28. So the first group's body runs from row 40 to
// 48 + 3 x 20 + 3 x 20 + 33 + 8 = 209, the second's from 249 to
// 257 + 5 x 20 + 33 + 28 + 8 = 426, and column 20, left of the items at
// x + 12 = 24 and right of the frame at 12, is body fill in rows 45 and 300.
TEST_F(DemoWindow, BarShowsItsContentInTheBlueSkin) {
  FinishUnfold();
  const TColor blue = FromHex(0x7AA0E6);
  const TColor body = FromHex(0xEDF2FF);
  EXPECT_EQ(FForm->Bar->BackColor(), blue);
  EXPECT_EQ(FForm->Bar->Color(), blue);
  for (const int y : {0, 2, 217, 434}) {
    for (const int x : {0, 11}) EXPECT_EQ(ScreenPixel(x, y), blue) << x << "," << y;
  }
  EXPECT_EQ(ScreenPixel(20, 45), body);
  EXPECT_EQ(ScreenPixel(20, 300), body);
  EXPECT_NE(ScreenPixel(219, 100), blue);  // the splitter
  // The content is taller than the window: the scroll bar is shown.
  EXPECT_TRUE(FForm->Bar->VertScrollBar().IsScrollBarVisible());
  EXPECT_EQ(FForm->Bar->Groups().Items(0)->BodyRect(), Rect(12, 40, 189, 209));
  EXPECT_EQ(FForm->Bar->Groups().Items(1)->BodyRect(), Rect(12, 249, 189, 426));
}

// The window opens with the unfold's first frame: the whole picture squeezed
// into its top tenth at 1 % opacity, the background colour below; nine
// frames later the content shows in full.
TEST_F(DemoWindow, TheBarUnfoldsWhileTheWindowIsFirstShown) {
  kybar::TKyBar* bar = FForm->Bar;
  EXPECT_EQ(bar->ShowStep(), 1);
  EXPECT_TRUE(bar->ShowTimer()->Enabled());
  const TColor blue = FromHex(0x7AA0E6);
  EXPECT_EQ(ScreenPixel(20, 300), blue);
  FBackend.Advance(kUnfoldMs - 1);
  EXPECT_EQ(bar->ShowStep(), 9);
  EXPECT_TRUE(bar->ShowTimer()->Enabled());
  FBackend.Advance(1);
  EXPECT_EQ(bar->ShowStep(), 10);
  EXPECT_FALSE(bar->ShowTimer()->Enabled());
  EXPECT_EQ(ScreenPixel(20, 300), FromHex(0xEDF2FF));
}

TEST_F(DemoWindow, SplitterResizesTheBarLiveAndSnaps) {
  kybar::TKyBar* bar = FForm->Bar;
  FBackend.MouseMove(219, 200);
  FBackend.MouseDown(mbLeft, 219, 200);
  FBackend.MouseMove(180, 200);
  EXPECT_EQ(bar->Width(), 179);  // live, during the drag
  EXPECT_EQ(bar->LastWidth(), 179);
  FBackend.MouseMove(32, 200);  // would leave 31: still above the minimum
  EXPECT_EQ(bar->Width(), 31);
  FBackend.MouseMove(31, 200);  // would leave 30: snaps to nothing
  EXPECT_EQ(bar->Width(), 0);
  EXPECT_EQ(FForm->Splitter1->Left(), 0);
  FBackend.MouseMove(150, 200);  // dragging back restores it
  EXPECT_EQ(bar->Width(), 149);
  FBackend.MouseUp(mbLeft, 150, 200);
  EXPECT_EQ(FForm->Splitter1->Left(), 149);
  EXPECT_EQ(FForm->Panel1->Left(), 152);
}

// Every setting of the stored form, control by control, as the form stores it.
TEST_F(DemoWindow, StoredFormSettings) {
  EXPECT_EQ(FForm->Name(), "Form1");
  EXPECT_EQ(FForm->Color(), clBtnFace);
  EXPECT_EQ(FForm->Font().Name(), "MS Sans Serif");
  EXPECT_EQ(FForm->Font().Height(), -11);
  EXPECT_EQ(FForm->Font().Color(), clWindowText);
  EXPECT_EQ(FForm->Font().Style(), TFontStyles{});

  // The window's own children: the splitter, then the panel.
  ASSERT_GE(FForm->ControlCount(), 2);
  EXPECT_EQ(FForm->Controls(0), FForm->Splitter1);
  EXPECT_EQ(FForm->Controls(1), FForm->Panel1);
  TSplitter* splitter = FForm->Splitter1;
  EXPECT_EQ(splitter->Name(), "Splitter1");
  EXPECT_EQ(splitter->Parent(), FForm);
  EXPECT_EQ(splitter->Align(), TAlign::alLeft);
  EXPECT_EQ(splitter->ResizeStyle(), rsUpdate);
  EXPECT_EQ(splitter->MinSize(), 30);
  EXPECT_TRUE(splitter->AutoSnap());
  EXPECT_EQ(splitter->Top(), 0);
  EXPECT_EQ(splitter->Width(), 3);
  EXPECT_EQ(splitter->Height(), 435);
  TPanel* panel = FForm->Panel1;
  EXPECT_EQ(panel->Name(), "Panel1");
  EXPECT_EQ(panel->Parent(), FForm);
  EXPECT_EQ(panel->Align(), TAlign::alClient);
  EXPECT_EQ(panel->TabOrder(), 0);
  EXPECT_EQ(panel->Caption(), "");

  // The panel's children in stored order: the hidden picture holders, then
  // the visible controls.
  struct THolder {
    TImage* Image;
    const char* Name;
    int Left, Top;
  };
  const THolder holders[] = {
      {FForm->BlueImg, "BlueImg", 5, 200},          {FForm->Image2, "Image2", 169, 0},
      {FForm->SilverBgImg, "SilverBgImg", 277, 328}, {FForm->SilverImg, "SilverImg", 5, 328},
      {FForm->OliveImg, "OliveImg", 5, 264},         {FForm->OliveBgImg, "OliveBgImg", 277, 264},
      {FForm->BlueBgImg, "BlueBgImg", 277, 200},
  };
  struct TVisible {
    TControl* Control;
    const char* Name;
    TRect Bounds;
    const char* Caption;
    int TabOrder;  // -1: the control takes no focus
  };
  const TVisible visibles[] = {
      {FForm->Label1, "Label1", Bounds(8, 80, 27, 13), "Skin :", -1},
      {FForm->Button1, "Button1", Bounds(8, 8, 97, 25), "Show animate", 0},
      {FForm->ComboBox1, "ComboBox1", Bounds(8, 96, 121, 21), "", 1},
      {FForm->CheckBox1, "CheckBox1", Bounds(8, 48, 97, 17), "use animations", 2},
      {FForm->TrackBar1, "TrackBar1", Bounds(8, 136, 150, 45), "", 3},
      {FForm->CheckBox2, "CheckBox2", Bounds(8, 176, 97, 17), "Hide check boxes", 4},
  };
  ASSERT_EQ(panel->ControlCount(), 13);
  int index = 0;
  for (const THolder& h : holders) {
    SCOPED_TRACE(h.Name);
    EXPECT_EQ(panel->Controls(index++), h.Image);
    EXPECT_EQ(h.Image->Name(), h.Name);
    EXPECT_EQ(h.Image->Parent(), panel);
    EXPECT_EQ(h.Image->Left(), h.Left);
    EXPECT_EQ(h.Image->Top(), h.Top);
    EXPECT_TRUE(h.Image->AutoSize());
    EXPECT_FALSE(h.Image->Visible());
    ASSERT_NE(h.Image->Picture().Graphic(), nullptr);
    EXPECT_EQ(h.Image->Picture().Graphic()->PixelFormat(), pf24bit);
  }
  for (const TVisible& v : visibles) {
    SCOPED_TRACE(v.Name);
    EXPECT_EQ(panel->Controls(index++), v.Control);
    EXPECT_EQ(v.Control->Name(), v.Name);
    EXPECT_EQ(v.Control->Parent(), panel);
    EXPECT_TRUE(v.Control->Visible());
    EXPECT_EQ(v.Control->BoundsRect(), v.Bounds);
    EXPECT_EQ(v.Control->Caption(), v.Caption);
    if (v.TabOrder >= 0) {
      EXPECT_EQ(v.Control->TabOrder(), v.TabOrder);
    }
  }

  TComboBox* combo = FForm->ComboBox1;
  EXPECT_EQ(combo->Style(), csDropDownList);
  EXPECT_EQ(combo->ItemHeight(), 13);
  EXPECT_EQ(combo->Items().Strings(),
            (std::vector<std::string>{"Default (blue)", "Olive green", "Silver", "None"}));
  TTrackBar* track = FForm->TrackBar1;
  EXPECT_EQ(track->Min(), 0);
  EXPECT_EQ(track->Max(), 100);
  EXPECT_EQ(track->Position(), 0);
  EXPECT_EQ(track->Frequency(), 5);
  EXPECT_TRUE(FForm->CheckBox1->Checked());
  EXPECT_FALSE(FForm->CheckBox2->Checked());

  // Without the bar, the splitter and the panel lie where the form stores
  // them.
  FForm->Bar->Hide();
  EXPECT_EQ(splitter->BoundsRect(), Bounds(0, 0, 3, 435));
  EXPECT_EQ(panel->BoundsRect(), Bounds(3, 0, 584, 435));
}

// Each control's event reaches its handler when a user works the control.
TEST_F(DemoWindow, ControlEventsReachTheirHandlers) {
  kybar::TKyBar* bar = FForm->Bar;
  ASSERT_GE(bar->Groups().Count(), 2);
  kybar::TKyGroup* first = bar->Groups().Items(0);
  FBackend.Advance(1000);  // any unfold from the start is over
  auto clickPanel = [&](const TControl& control) {
    FBackend.Click(FForm->Panel1->Left() + control.Left() + 6,
                   control.Top() + control.Height() / 2);
  };

  // "Show animate" starts the unfold: its first frame at once, the timer on.
  ASSERT_FALSE(bar->ShowTimer()->Enabled());
  clickPanel(*FForm->Button1);
  EXPECT_EQ(bar->ShowStep(), 1);
  EXPECT_TRUE(bar->ShowTimer()->Enabled());
  FBackend.Advance(1000);
  EXPECT_FALSE(bar->ShowTimer()->Enabled());

  // A choice in the combo box applies that skin (silver's background swatch)
  // and the icon drawn for it.
  FBackend.Notify(*FForm->ComboBox1, TPeerNotification::SelectionChanged, 2);
  EXPECT_EQ(FForm->ComboBox1->ItemIndex(), 2);
  EXPECT_EQ(bar->BackColor(), FromHex(0xC3C7D3));
  EXPECT_EQ(first->ImageIndex(), 2);

  // "use animations" switches the bar's animations.
  clickPanel(*FForm->CheckBox1);
  EXPECT_FALSE(FForm->CheckBox1->Checked());
  EXPECT_FALSE(bar->Animate());
  clickPanel(*FForm->CheckBox1);
  EXPECT_TRUE(bar->Animate());

  // The track bar moves the progress bar.
  auto* progress = dynamic_cast<kybar::TKyProgressBar*>(bar->Groups().Items(1)->Items()[6].get());
  ASSERT_NE(progress, nullptr);
  FBackend.Notify(*FForm->TrackBar1, TPeerNotification::PositionChanged, 73);
  EXPECT_EQ(FForm->TrackBar1->Position(), 73);
  EXPECT_EQ(progress->Position(), 73);

  // "Hide check boxes" hides the first group's three check boxes and shows
  // them again.
  clickPanel(*FForm->CheckBox2);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(first->Items()[static_cast<std::size_t>(i)]->Visible());
  EXPECT_TRUE(first->Items()[3]->Visible());
  clickPanel(*FForm->CheckBox2);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(first->Items()[static_cast<std::size_t>(i)]->Visible());
}

// The item icons are 13 images of 16 x 16, the group icons 4 of 32 x 32.
// Group icons 0 to 2 cover their whole square; icon 3 lets the background
// through outside its frame, as a corner shows.
TEST_F(DemoWindow, ImageListsHoldTheStoredIcons) {
  EXPECT_EQ(FForm->Icons16->Width(), 16);
  EXPECT_EQ(FForm->Icons16->Height(), 16);
  EXPECT_EQ(FForm->Icons16->Count(), 13);
  const TImageList& icons = *FForm->Icons32;
  EXPECT_EQ(icons.Width(), 32);
  EXPECT_EQ(icons.Height(), 32);
  ASSERT_EQ(icons.Count(), 4);

  // Drawn over two different fills, an opaque pixel is the same on both.
  const TColor fills[] = {FromHex(0xFF00FF), FromHex(0x00FF00)};
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    TBitmap over[2] = {TBitmap(32, 32), TBitmap(32, 32)};
    for (int f = 0; f < 2; ++f) {
      over[f].Canvas().Brush().SetColor(fills[f]);
      over[f].Canvas().FillRect(Rect(0, 0, 32, 32));
      icons.Draw(over[f].Canvas(), 0, 0, index);
    }
    if (index < 3) {
      int differing = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          if (over[0].Canvas().Pixel(x, y) != over[1].Canvas().Pixel(x, y)) ++differing;
      EXPECT_EQ(differing, 0);
    } else {
      EXPECT_EQ(over[0].Canvas().Pixel(0, 0), fills[0]);
      EXPECT_EQ(over[1].Canvas().Pixel(0, 0), fills[1]);
    }
  }
}

}  // namespace
