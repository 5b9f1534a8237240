// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What the screen shows of a bar whose content scrolls, at every scroll
// position (in steps) and every animation frame, against the whole picture:
// the buffer (a full render) outside the unfold, and a frame worked out whole
// from that buffer during it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "items_test.h"

namespace kybar::testing {
namespace {

constexpr int kBarHeight = 150;

class ScreenFramesTest : public ItemsTest {
 public:
  ScreenFramesTest() {
    bar->SetHeight(kBarHeight);
    bar->BeginUpdate();
    photo = Filled(153, 30, kyplat::FromHex(0x336699));
    for (int copy = 0; copy < 3; ++copy) {
      TKyGroup* g = copy == 0 ? group : bar->Groups().Add("Group " + std::to_string(copy), copy == 1);
      g->AddItem("Open the folder", "", 1, 0);
      g->AddCheckBox("Show hidden files", "", 2, copy == 2, true, true);
      g->AddLine("A line long enough to wrap onto a second row", kyplat::clBtnText, {}, true);
      g->AddPicture(photo.get());
      g->AddProgressBar(0, 100, 30 * copy + 10, 12, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
    }
    bar->EndUpdate();
    bar->Repaint();
    box = bar->PaintBox();
  }

  // The first pixel of the bar's client area on screen, scrolled to s, that
  // differs from the picture's row s + y, as "x,y", or "".
  std::string ScreenAgainst(const TBitmap& picture, int s) {
    const auto screen = backend.Screen(*form);
    for (int y = 0; y < bar->ClientHeight(); ++y)
      for (int x = 0; x < bar->ClientWidth(); ++x)
        if (At(*screen, x, y) != At(picture, x, s + y))
          return std::to_string(x) + "," + std::to_string(y);
    return "";
  }

  // Every scroll position in steps of 7, the last one included, then back to
  // the top; fn(position) at each.
  template <class F>
  void EachScrollPosition(F fn) {
    kyplat::TControlScrollBar& vert = bar->VertScrollBar();
    const int last = bar->ContentHeight() - bar->ClientHeight();
    ASSERT_GT(last, 100) << "the content must scroll";
    for (int s = 0;; s = std::min(s + 7, last)) {
      vert.SetPosition(s);
      EXPECT_EQ(box->Top(), -s);
      fn(s);
      if (s == last) break;
    }
    vert.SetPosition(0);
  }

  std::unique_ptr<TBitmap> photo;
  TFlickerFreePaintBox* box = nullptr;
};

TEST_F(ScreenFramesTest, EveryScrollPositionOfEveryGroupFrameShowsTheFullRender) {
  TKyGroup* middle = bar->Groups().Items(1);
  int frames = 0;
  const auto checkFrame = [&] {
    SCOPED_TRACE("frame " + std::to_string(frames));
    // The buffer is the full render of the state.
    TBitmap buffer;
    buffer.Assign(*box->Buffer());
    box->Repaint();
    for (int y = 0; y < buffer.Height(); ++y)
      for (int x = 0; x < buffer.Width(); ++x)
        ASSERT_EQ(At(buffer, x, y), At(*box->Buffer(), x, y)) << x << "," << y;
    EachScrollPosition([&](int s) { EXPECT_EQ(ScreenAgainst(buffer, s), "") << "at " << s; });
    ++frames;
  };
  checkFrame();
  for (const bool open : {false, true}) {
    middle->Toggle();
    ASSERT_EQ(middle->State(), open ? gsExpanding : gsCollapsing);
    while (middle->State() == gsExpanding || middle->State() == gsCollapsing) {
      checkFrame();
      backend.Advance(30);
    }
    checkFrame();
  }
  EXPECT_GT(frames, 6);
}

TEST_F(ScreenFramesTest, EveryScrollPositionOfEveryUnfoldFrameShowsTheFrameWorkedOutWhole) {
  // The reference: a paint box fully on screen that shows the bar's buffer
  // with the bar's effect parameters.
  kyplat::TForm* other = kyplat::Create<kyplat::TForm>(form.get());
  other->SetClientSize(300, box->Height() + 10);
  other->Show();
  TFlickerFreePaintBox* whole = kyplat::Create<TFlickerFreePaintBox>(other);
  whole->SetParent(other);
  whole->SetBounds(0, 0, box->Width(), box->Height());
  whole->SetColor(box->Color());
  whole->SetOnPaintBuffer([this](kyplat::TObject*, TBitmap* bitmap) {
    bitmap->Canvas().Draw(0, 0, *box->Buffer());
  });
  whole->Repaint();

  bar->ShowAnimated();
  for (int k = 1; k <= 9; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    if (k > 1) backend.Advance(30);
    ASSERT_TRUE(box->Effect());
    ASSERT_EQ(bar->ShowStep(), k);
    whole->SetEffect(box->ScaleX(), box->ScaleY(), box->Opacity());
    kyplat::model::Flush();
    const TBitmap& reference = *backend.Presented(*whole);
    ASSERT_EQ(reference.Height(), box->Height());
    EachScrollPosition([&](int s) { EXPECT_EQ(ScreenAgainst(reference, s), "") << "at " << s; });
  }
  backend.Advance(30);
  EXPECT_FALSE(box->Effect());
  EachScrollPosition([&](int s) { EXPECT_EQ(ScreenAgainst(*box->Buffer(), s), "") << "at " << s; });
}

}  // namespace
}  // namespace kybar::testing
