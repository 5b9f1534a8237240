// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A bar whose content scrolls in a short window draws only the rows on
// screen at each pass (a tick, a width change, a full render) and the others
// when they are needed. The oracle is a twin bar on a window of its own, the
// same in every way but that it cannot leave rows pending (no completion
// handler), so that each of its passes draws everything, as a bar always did.
// Given the same steps, at every scroll position of every animation frame,
// after width changes and after changes that show only at the next render,
// the screen shows what the twin's shows, the buffer is the twin's, and no row
// on screen is left undrawn.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "items_test.h"

namespace kybar::testing {
namespace {

constexpr int kBarHeight = 150;
// Pending rows are filled with this before anything reads them: a row that
// is shown or read without being drawn shows it.
constexpr TColor kUndrawn = kyplat::FromHex(0xFF00FF);

// The first pixel of the rectangle (0, 0, width, height) where two pictures
// differ, as "x,y", or "".
std::string FirstDifference(const TBitmap& a, const TBitmap& b, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (At(a, x, y) != At(b, x, y)) return std::to_string(x) + "," + std::to_string(y);
  return "";
}

class VisibleRenderTest : public ItemsTest, public ::testing::WithParamInterface<double> {
 public:
  VisibleRenderTest() {
    twinForm = kyplat::CreateUnowned<kyplat::TForm>();
    twinForm->SetClientSize(form->ClientWidth(), form->ClientHeight());
    twinForm->Show();
    twin = kyplat::Create<TKyBar>(twinForm.get());
    twin->SetParent(twinForm.get());
    twin->PaintBox()->SetOnCompleteRows(nullptr);
    twin->SetWidth(bar->Width());
    twin->SetSkin(skin.get());
    twin->SetItemIcons(&icons);
    twin->Groups().Add("Group", false);
    photo = Filled(153, 30, kyplat::FromHex(0x336699));
    mark = Filled(40, 20, kyplat::FromHex(0x884422));
    Both([this](TKyBar& b) {
      b.SetHeight(kBarHeight);
      b.SetScale(GetParam());
      b.SetGroupIcons(&icons);
      Fill(b);
      b.Repaint();
    });
    box = bar->PaintBox();
    // Every pass of the bar leaves its pending rows in kUndrawn.
    const TPaintBufferEvent inner = box->OnPaintBuffer();
    box->SetOnPaintBuffer([this, inner](kyplat::TObject* sender, TBitmap* bitmap) {
      inner(sender, bitmap);
      MarkUndrawn();
    });
    box->SetHandlerFillsBuffer(true);
    EXPECT_GT(bar->ContentHeight(), 3 * bar->Scaled(kBarHeight));
  }
  ~VisibleRenderTest() override { twinForm.reset(); }  // before the image list goes

  // Groups of every kind of item; the same for both bars.
  void Fill(TKyBar& b) {
    b.BeginUpdate();
    for (int copy = 0; copy < 4; ++copy) {
      TKyGroup* g = copy == 0 ? b.Groups().Items(0) : b.Groups().Add("Group " + std::to_string(copy), copy == 2);
      if (copy == 1) g->SetImageIndex(1);
      if (copy == 3) g->SetBackground(mark.get());
      g->AddItem("Open the folder", "hint", 10 * copy + 1, 0);
      g->AddCheckBox("Show hidden files", "", 10 * copy + 2, copy % 2 == 0, true, true);
      g->AddCheckBox("Unflat, disabled", "", 10 * copy + 3, true, copy != 1, false);
      g->AddLine("A line long enough to wrap onto a second row", kyplat::clBtnText, {}, true);
      g->AddPicture(photo.get());
      g->AddProgressBar(0, 100, 30 * copy + 10, 12, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
      g->InsertCustomItem(g->ItemCount(), std::make_unique<TKyCustomItem>(g));
      g->AddItem("Another task", "", 10 * copy + 4, 1);
    }
    b.EndUpdate();
  }

  // Runs a step on both bars.
  void Both(const std::function<void(TKyBar&)>& step) {
    step(*bar);
    step(*twin);
  }
  void ScrollBoth(int position) {
    Both([position](TKyBar& b) { b.VertScrollBar().SetPosition(position); });
  }

  // Paints the rows the bar left pending in kUndrawn (after every pass, and
  // again before the first read).
  void MarkUndrawn() {
    TBitmap& buffer = *box->DrawingBuffer();
    for (const auto& [top, bottom] : box->PendingRows())
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < buffer.Width(); ++x) Put(buffer, x, y, kUndrawn);
  }

  // A pending row that the bar's window shows, or "".
  std::string PendingOnScreen() const {
    int top = 0;
    int bottom = 0;
    box->ShownRows(top, bottom);
    for (const auto& [from, to] : box->PendingRows())
      if (from < bottom && to > top)
        return std::to_string(from) + ".." + std::to_string(to) + " on " + std::to_string(top) +
               ".." + std::to_string(bottom);
    return "";
  }

  std::string ScreenAgainstTwin() {
    const auto screen = backend.Screen(*form);
    const auto other = backend.Screen(*twinForm);
    return FirstDifference(*screen, *other, screen->Width(), screen->Height());
  }

  // The buffer as the program reads it: through Buffer(), or the paint
  // box's surface or canvas (each draws every pending row first).
  enum class TAccessor { Buffer, Surface, Canvas };
  std::string BufferAgainstTwin(TAccessor accessor = TAccessor::Buffer) {
    const TBitmap& a = accessor == TAccessor::Buffer    ? *box->Buffer()
                       : accessor == TAccessor::Surface ? *box->Surface()
                                                        : box->Canvas().Bitmap();
    const TBitmap& b = *twin->PaintBox()->Buffer();
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "size";
    return FirstDifference(a, b, a.Width(), a.Height());
  }

  int LastPosition() { return bar->VertScrollBar().MaxPosition(); }

  // The rows on screen as the buffer holds them now (nothing drawn for the
  // read) against the twin's.
  std::string ShownRowsAgainstTwin() const {
    int top = 0;
    int bottom = 0;
    box->ShownRows(top, bottom);
    const TBitmap& a = *box->DrawingBuffer();
    const TBitmap& b = *twin->PaintBox()->DrawingBuffer();
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "size";
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (At(a, x, y) != At(b, x, y)) return std::to_string(x) + "," + std::to_string(y);
    return "";
  }

  // Every scroll position in steps of 6, the last one included: nothing on
  // screen pending and the rows on screen as the twin's, as the buffer holds
  // them (nothing drawn for the read); then the screen itself against the
  // twin's (at another scale, where the screen is resampled, which takes
  // long, at every twelfth position). Ends at `rest`.
  void CheckEveryScrollPosition(int rest) {
    const int last = LastPosition();
    ASSERT_GT(last, 100) << "the content must scroll";
    for (const bool screen : {false, true}) {
      for (int s = 0, n = 0;; s = std::min(s + 6, last), ++n) {
        ScrollBoth(s);
        ASSERT_EQ(box->Top(), -s);
        if (!screen) {
          EXPECT_EQ(PendingOnScreen(), "") << "at " << s;
          EXPECT_EQ(ShownRowsAgainstTwin(), "") << "at " << s;
        } else if (GetParam() == 1.0 || n % 12 == 0 || s == last) {
          EXPECT_EQ(ScreenAgainstTwin(), "") << "at " << s;
        }
        if (s == last) break;
      }
    }
    ScrollBoth(rest);
  }

  // The ways a pass's pending rows get drawn.
  enum class TFirstRead { Buffer, Scrolling, Screen };

  // Checks after a pass made at the current scroll position, first read as
  // given: the buffer (every pending row drawn on that read), scrolling (the
  // rows drawn as they come into view) or the screen (a backend reading the
  // whole surface).
  void CheckPass(TFirstRead first) {
    const int at = bar->VertScrollBar().Position();
    EXPECT_EQ(PendingOnScreen(), "");
    EXPECT_EQ(ShownRowsAgainstTwin(), "") << "where the pass was made";
    MarkUndrawn();
    if (first == TFirstRead::Buffer) {
      EXPECT_EQ(BufferAgainstTwin(static_cast<TAccessor>(at % 3)), "");
      EXPECT_FALSE(box->HasPendingRows());
    } else if (first == TFirstRead::Screen) {
      EXPECT_EQ(ScreenAgainstTwin(), "") << "where the pass was made";
      EXPECT_FALSE(box->HasPendingRows());
    }
    CheckEveryScrollPosition(at);
    EXPECT_EQ(BufferAgainstTwin(), "");
  }
  void CheckPass(int step) { CheckPass(static_cast<TFirstRead>(step % 3)); }

  std::unique_ptr<kyplat::TForm> twinForm;
  TKyBar* twin = nullptr;
  TFlickerFreePaintBox* box = nullptr;
  std::unique_ptr<TBitmap> photo;
  std::unique_ptr<TBitmap> mark;
  std::unique_ptr<TBitmap> otherSkin;
};

TEST_P(VisibleRenderTest, EveryFrameOfAGroupOpeningAndClosingShowsAtEveryScrollPositionWhatAFullRenderShows) {
  int frames = 0;
  const auto pass = [&] {
    SCOPED_TRACE("frame " + std::to_string(frames));
    // Each pass is made at another scroll position.
    const int at = (frames * 97) % (LastPosition() + 1);
    ++frames;
    return at;
  };
  ScrollBoth(pass());
  Both([](TKyBar& b) { b.Repaint(); });
  EXPECT_TRUE(box->HasPendingRows()) << "a pass draws only the rows on screen";
  EXPECT_FALSE(twin->PaintBox()->HasPendingRows());
  CheckPass(TFirstRead::Scrolling);
  for (const bool open : {false, true}) {
    Both([](TKyBar& b) { b.Groups().Items(1)->Toggle(); });
    ASSERT_EQ(bar->Groups().Items(1)->State(), open ? gsExpanding : gsCollapsing);
    while (bar->Groups().Items(1)->State() == gsExpanding ||
           bar->Groups().Items(1)->State() == gsCollapsing) {
      ASSERT_EQ(twin->Groups().Items(1)->VisibleHeight(), bar->Groups().Items(1)->VisibleHeight());
      ScrollBoth(pass());
      // One tick of both (their timers fall due together).
      backend.Advance(30);
      CheckPass(frames);
    }
  }
  EXPECT_EQ(bar->Groups().Items(1)->State(), gsExpanded);
  EXPECT_GT(frames, 8);
}

TEST_P(VisibleRenderTest, AWidthChangeShowsAtEveryScrollPositionWhatAFullRenderShows) {
  int step = 0;
  for (const int width : {260, 190, 300, 224}) {
    SCOPED_TRACE("width " + std::to_string(width));
    ScrollBoth((++step * 131) % (LastPosition() + 1));
    Both([width](TKyBar& b) { b.SetWidth(width); });
    ASSERT_EQ(twin->ContentHeight(), bar->ContentHeight());
    CheckPass(step);
  }
}

// A change between the pass and a read: rows left pending show the state the
// pass drew (a change that shows only at the next render does not reach them),
// and an item or hover change shows as it does on a bar that drew everything.
struct TStateChange {
  const char* name;
  std::function<void(VisibleRenderTest&, TKyBar&)> change;
};

TEST_P(VisibleRenderTest, AChangeBetweenThePassAndAReadShowsWhatAFullRenderShows) {
  const auto item = [](TKyBar& b, int g, int index) {
    return b.Groups().Items(g)->Items()[static_cast<std::size_t>(index)].get();
  };
  // The centre of an item's hit rectangle, in the paint box's pixels.
  const auto hover = [item](TKyBar& b, int g, int index) {
    const kyplat::TRect r = item(b, g, index)->HitRect();
    const double f = b.Scale();
    b.BoxMouseMove(b.PaintBox(), {}, static_cast<int>((r.Left + r.Right) / 2 / f),
                   static_cast<int>((r.Top + r.Bottom) / 2 / f));
  };
  const TStateChange cases[] = {
      {"hover in a group off screen", [&](VisibleRenderTest&, TKyBar& b) { hover(b, 3, 0); }},
      {"hover elsewhere", [&](VisibleRenderTest&, TKyBar& b) {
         hover(b, 3, 0);
         hover(b, 0, 7);
       }},
      {"hover off an item", [&](VisibleRenderTest&, TKyBar& b) {
         hover(b, 2, 1);
         b.HandleMouseLeave();
       }},
      {"check box toggled", [&](VisibleRenderTest&, TKyBar& b) {
         auto* check = dynamic_cast<TKyCheckBox*>(item(b, 3, 1));
         check->SetChecked(!check->Checked());
       }},
      {"progress moved", [&](VisibleRenderTest&, TKyBar& b) {
         dynamic_cast<TKyProgressBar*>(item(b, 0, 5))->SetPosition(77);
       }},
      {"skin changed unshown",
       [&](VisibleRenderTest& t, TKyBar& b) {
         t.otherSkin = SkinStrip(kOlive);
         b.SetSkin(t.otherSkin.get());
       }},
      {"plain look unshown", [&](VisibleRenderTest&, TKyBar& b) { b.SetSkin(nullptr); }},
      {"watermark unshown", [&](VisibleRenderTest& t, TKyBar& b) {
         b.Groups().Items(2)->SetBackground(t.photo.get());
       }},
      {"item hidden unshown", [&](VisibleRenderTest&, TKyBar& b) { item(b, 3, 3)->SetVisible(false); }},
      {"hot object set unshown",
       [&](VisibleRenderTest&, TKyBar& b) { TKyCustomItem::SetHotForTests(b, item(b, 3, 7)); }},
      {"icons gone unshown", [&](VisibleRenderTest&, TKyBar& b) { b.SetGroupIcons(nullptr); }},
      {"an update", [&](VisibleRenderTest&, TKyBar& b) {
         b.BeginUpdate();
         b.Groups().Items(3)->SetCaption("Renamed");
         dynamic_cast<TKyCheckBox*>(item(b, 2, 1))->SetChecked(false);
       }},
  };
  int step = 0;
  for (const TStateChange& c : cases) {
    SCOPED_TRACE(c.name);
    // A pass at some scroll position leaves rows pending.
    ScrollBoth((++step * 113) % (LastPosition() + 1));
    Both([](TKyBar& b) { b.Repaint(); });
    ASSERT_TRUE(box->HasPendingRows());
    MarkUndrawn();
    Both([&](TKyBar& b) { c.change(*this, b); });
    CheckPass(step);
    if (bar->Updating()) Both([](TKyBar& b) { b.EndUpdate(); });
    // And the next render of the new state.
    Both([](TKyBar& b) { b.Repaint(); });
    CheckPass(step + 1);
  }
}

TEST_P(VisibleRenderTest, EveryUnfoldFrameAfterAPassShowsAtEveryScrollPositionWhatAFullRenderShows) {
  ScrollBoth(LastPosition() / 2);
  Both([](TKyBar& b) { b.Repaint(); });
  ASSERT_TRUE(box->HasPendingRows());
  MarkUndrawn();
  Both([](TKyBar& b) { b.ShowAnimated(); });
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    if (k > 1) backend.Advance(30);
    ASSERT_EQ(bar->ShowStep(), k);
    ASSERT_EQ(box->Effect(), k < 10);
    EXPECT_EQ(ScreenAgainstTwin(), "") << "where the pass was made";
    CheckEveryScrollPosition(LastPosition() / 2);
    // The next frame after a pass that leaves rows pending.
    Both([](TKyBar& b) { b.PaintBox()->Repaint(); });
    EXPECT_EQ(ScreenAgainstTwin(), "") << "after a pass";
  }
  EXPECT_EQ(BufferAgainstTwin(), "");
}

// An unfold frame costs what it shows: it holds the rows down to the bottom
// of the window (a scaled one the rows the filter reads for them as well),
// not a second picture of the whole content.
TEST_P(VisibleRenderTest, AnUnfoldFrameHoldsTheRowsOnScreenNotTheWholeContent) {
  ScrollBoth(LastPosition() / 3);
  Both([](TKyBar& b) { b.ShowAnimated(); });
  for (int k = 1; k < 10; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    if (k > 1) backend.Advance(30);
    ASSERT_TRUE(box->Effect());
    kyplat::model::Flush();
    const TBitmap* frame = backend.Presented(*box);
    ASSERT_NE(frame, nullptr);
    int top = 0;
    int bottom = 0;
    box->ShownRows(top, bottom);
    EXPECT_EQ(frame->Width(), box->DrawingBuffer()->Width());
    EXPECT_LE(frame->Height(), bottom + (GetParam() == 1.0 ? 0 : 2));
    EXPECT_LT(frame->Height(), box->DrawingBuffer()->Height() / 2);
    EXPECT_EQ(ScreenAgainstTwin(), "");
  }
}

// Headers with a badge, attention and buttons draw only their rows too; a
// group left undrawn has its badge and buttons where a full paint puts them.
TEST_P(VisibleRenderTest, HeadersWithBadgesAndButtonsShowAtEveryScrollPositionWhatAFullRenderShows) {
  Both([](TKyBar& b) {
    for (int i = 0; i < b.Groups().Count(); ++i) {
      TKyGroup* g = b.Groups().Items(i);
      g->SetBadge(std::to_string(i + 1) + " new");
      g->SetAttention(i == 2);
      for (int k = 0; k <= i % 3; ++k) g->AddHeaderAction(k, k % 2, "Act");
    }
  });
  int step = 0;
  for (const int width : {260, 190, 224}) {
    SCOPED_TRACE("width " + std::to_string(width));
    ScrollBoth((++step * 131) % (LastPosition() + 1));
    Both([width](TKyBar& b) { b.SetWidth(width); });
    CheckPass(step);
    for (int i = 0; i < bar->Groups().Count(); ++i) {
      const TKyGroup* mine = bar->Groups().Items(i);
      const TKyGroup* full = twin->Groups().Items(i);
      EXPECT_EQ(mine->BadgeRect(), full->BadgeRect()) << i;
      for (int k = 0; k < mine->HeaderActionCount(); ++k)
        EXPECT_EQ(mine->HeaderAction(k)->ButtonRect(), full->HeaderAction(k)->ButtonRect()) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, VisibleRenderTest, ::testing::Values(1.0, 1.5),
                         [](const ::testing::TestParamInfo<double>& param) {
                           return param.param == 1.0 ? std::string("AtOne") : std::string("AtOneAndAHalf");
                         });

}  // namespace
}  // namespace kybar::testing
