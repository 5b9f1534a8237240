// The demonstration window built from its stored form, on the headless
// backend: arrangement, initial control states, the bar's skin colours on
// screen, and the splitter resizing the bar live with its snap.

#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "demo/unit1.h"
#include "kybar/startup.h"
#include "platform/controls/application.h"
#include "platform/graphics/canvas.h"
#include "platform/text/font_engine.h"

namespace {

using namespace kyplat;

class DemoWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFontEngine(CreateFixedTestEngine());
    InstallBackend(&FBackend);
    kybar::InitializeKyBar();
    Application.Initialize();
    Application.CreateForm(&demo::Form1);
    FForm = demo::Form1;
    FBackend.SetTargetForm(FForm);
    FForm->Show();
    model::Flush();
  }
  void TearDown() override {
    Application.DestroyForms();
    demo::Form1 = nullptr;
    InstallBackend(nullptr);
    InstallFontEngine(nullptr);
  }
  TColor ScreenPixel(int x, int y) {
    auto screen = FBackend.Screen(*FForm);
    return screen->Canvas().Pixel(x, y);
  }

  THeadlessBackend FBackend;
  demo::TForm1* FForm = nullptr;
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

TEST_F(DemoWindow, BarShowsTheBlueSkinBackground) {
  const TColor blue = FromHex(0x7AA0E6);
  EXPECT_EQ(FForm->Bar->BackColor(), blue);
  EXPECT_EQ(FForm->Bar->Color(), blue);
  // Inside the paint box (its buffer's fill) and below it (the bar's erased
  // background) the screen shows the skin's background colour.
  EXPECT_EQ(ScreenPixel(2, 2), blue);
  EXPECT_EQ(ScreenPixel(100, 300), blue);
  EXPECT_EQ(ScreenPixel(217, 434), blue);
  EXPECT_NE(ScreenPixel(219, 100), blue);  // the splitter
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

}  // namespace
