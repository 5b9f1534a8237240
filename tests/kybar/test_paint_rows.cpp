// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Painting a group restricted to a band of rows: the band's rows are those of
// a whole paint, every other row stays as it was, and everything else the
// paint does (rectangles recorded, the running position, the canvas's pen,
// brush and font) happens alike.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "items_test.h"

namespace kybar::testing {
namespace {

// Bitmaps are compared by bytes but rectangles as text, so each rectangle goes into the dump
// strings as four plain numbers and a failing comparison shows which edge moved.
void Print(std::ostream& os, const kyplat::TRect& r) {
  os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

// A picture of the size whose every pixel differs from its neighbours, so
// that a row painted where it should not be shows.
std::unique_ptr<TBitmap> Noise(int width, int height) {
  auto bmp = std::make_unique<TBitmap>(width, height, kyplat::TPixelFormat::pf24bit);
  // The casts keep only the low 8 bits, so the channels wrap: at x 7, y 0 red is 259, stored as 3.
  // One step right changes red by 37 and one step down by 11 (modulo 256), so side by side or
  // stacked pixels cannot be equal.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      Put(*bmp, x, y,
          kyplat::RGB(static_cast<std::uint8_t>(x * 37 + y * 11),
                      static_cast<std::uint8_t>(x * 5 + y * 71), static_cast<std::uint8_t>(x ^ y)));
  return bmp;
}

// A user's own item kind: it draws a diagonal line reaching beyond its rows
// and counts paints.
class TDiagonalItem : public TKyCustomItem {
 public:
  using TKyCustomItem::TKyCustomItem;
  // The line starts 6 rows above the item and ends at y + 25, past the 19 rows the item takes, so
  // a band that cuts the group must also cut drawing that strays into neighbouring items. The red
  // pen and the pen position stay behind on the canvas and show up in SideEffects.
  void Paint(TBitmap& bitmap, int& x, int& y, int& width) override {
    // Counted on every call, whatever the band: SideEffects prints the count, so PaintRows has to
    // call Paint as often as a whole paint does, even for an empty band.
    ++Paints;
    kyplat::TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetColor(kyplat::clRed);
    canvas.MoveTo(x + 3, y - 6);
    canvas.LineTo(x + width - 3, y + 25);
    y += 19;
  }
  // Must advance y by the same 19 as Paint, or the measured height and the painted height of the
  // group would disagree.
  void Measure(TBitmap& /*bitmap*/, int& /*x*/, int& y, int& /*width*/) override { y += 19; }
  int Paints = 0;
};

// A user's kind made from a menu item: it also marks the rows above it.
class TMarkedItem : public TKyMenuItem {
 public:
  TMarkedItem(TKyGroup* group) : TKyMenuItem(group, "Marked", "", 7, 0) {}
  void Paint(TBitmap& bitmap, int& x, int& y, int& width) override {
    bitmap.Canvas().Brush().SetColor(kyplat::clBlue);
    bitmap.Canvas().FillRect(kyplat::Rect(x + 2, y - 3, x + 9, y - 1));
    TKyMenuItem::Paint(bitmap, x, y, width);
  }
};

// Paints one group, made of many item kinds, first whole and then band by band onto the same
// noise, and compares both the pixels and the state left behind. The constructor builds the bar,
// Prepare sets up an equal canvas before each paint, SideEffects turns the recorded state into
// text, and ExpectBandsMatchAWholePaint ties them together. Both paints record into the same
// group, so the text of the first has to be taken before the next one starts.
class PaintRowsTest : public ItemsTest {
 public:
  PaintRowsTest() {
    bar->SetHeight(700);
    bar->BeginUpdate();
    group->AddItem("Alpha with a caption long enough to wrap", "Alpha hint", 1, 0);
    group->AddCheckBox("Checked", "", 2, true, true, true);
    group->AddCheckBox("Unflat", "", 3, false, true, false);
    group->AddCheckBox("Disabled", "", 4, true, false, true);
    // Held in a member, not a local, so the bitmap outlives the constructor; the second test also
    // reads it for a group of its own.
    photo = Noise(60, 30);
    group->AddPicture(photo.get());
    group->AddLine("A line long enough to wrap onto a second row", kyplat::clBtnText,
                   {kyplat::fsBold}, true);
    group->AddLine("One line", kyplat::clRed, {}, false);
    group->AddProgressBar(0, 100, 40, 12, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
    group->AppendItem(std::make_unique<TKyCustomItem>(group));
    auto diagonal = std::make_unique<TDiagonalItem>(group);
    // The raw pointer has to be taken before the move below, which leaves diagonal empty. The
    // group owns the item from then on.
    custom = diagonal.get();
    group->AppendItem(std::move(diagonal));
    spacer = AddHeightItem(group, 7);
    group->AppendItem(std::make_unique<TMarkedItem>(group));
    group->AddItem("Last", "", 5, 1);
    bar->Groups().Add("Other", true)->AddItem("Below", "", 6, 0);
    bar->EndUpdate();
    bar->Repaint();
  }

  // The group's animation played to its end, then opened or closed at once.
  void SettleOpen(bool open) {
    // An animation cut short by a look has to end first, because the comparison further down only
    // knows open from not open.
    while (group->State() == gsExpanding || group->State() == gsCollapsing)
      group->AnimationTick(nullptr);
    bar->SetAnimate(false);
    // Toggles only when the state is not yet the wanted one: collapsed with open true gives false
    // != true, so it toggles; expanded with open true does nothing.
    if ((group->State() == gsExpanded) != open) group->Toggle();
    // Left on whatever it was before. The looks that follow rely on it, as they expect Toggle to
    // lead to gsCollapsing and gsExpanding and not straight to the end state.
    bar->SetAnimate(true);
  }

  // Gives null when the item is of a kind not derived from TKyMenuItem. The index is not checked,
  // so it must be below the number of items.
  TKyMenuItem* Item(int index) const {
    return dynamic_cast<TKyMenuItem*>(group->Items()[static_cast<std::size_t>(index)].get());
  }

  // Everything a paint leaves behind besides the pixels.
  std::string SideEffects(const TBitmap& bitmap, int x, int y) const {
    std::ostringstream os;
    os << "x " << x << " y " << y << " header ";
    Print(os, group->HeaderRect());
    os << " body ";
    Print(os, group->BodyRect());
    os << " caption ";
    Print(os, group->CaptionRect());
    os << " painted body " << group->PaintedBodyHeight() << "\n";
    // The rectangles depend on where the group was painted, so two dumps are comparable only if
    // both paints started at the same x and y.
    for (const auto& item : group->Items()) {
      Print(os, item->PaintedRect());
      if (const auto* menu = dynamic_cast<const TKyMenuItem*>(item.get())) {
        os << " item ";
        Print(os, menu->ItemRect());
      }
      if (const auto* box = dynamic_cast<const TKyCheckBox*>(item.get()))
        os << " box " << box->TextIndent() << " " << box->BoxHeight();
      os << "\n";
    }
    // These are totals since the last reset, so the caller has to zero both counters before each
    // paint it wants to compare.
    os << "paints " << custom->Paints << " " << spacer->Paints << "\n";
    // The cast is there only to reach Canvas() from a const bitmap; the canvas is read and not
    // changed.
    const kyplat::TCanvas& c = const_cast<TBitmap&>(bitmap).Canvas();
    os << "pen " << c.Pen().Color() << " " << static_cast<int>(c.Pen().Style()) << " "
       << c.Pen().Width() << " at " << c.PenPos().X << "," << c.PenPos().Y << "\n";
    os << "brush " << c.Brush().Color() << " " << static_cast<int>(c.Brush().Style()) << "\n";
    os << "font " << c.Font().Name() << " " << c.Font().Height() << " "
       << c.Font().Style().Contains(kyplat::fsBold) << c.Font().Style().Contains(kyplat::fsUnderline)
       << " " << c.Font().Color() << "\n";
    // A clip region set for the band and not removed afterwards would show here as 1 against the
    // whole paint's 0.
    os << "stretch " << static_cast<int>(c.StretchMode()) << " clip "
       << c.ClipRegion().has_value() << " format " << static_cast<int>(bitmap.PixelFormat());
    return os.str();
  }

  // The noise with the canvas as the bar's render pass hands it over.
  void Prepare(TBitmap& target) const {
    // Needs noise to be set already. The full copy also wipes what an earlier band painted, so one
    // bitmap can serve all bands.
    target.Assign(*noise);
    target.Canvas().Reset();
    target.Canvas().Font().Assign(bar->PaintBox()->Buffer()->Canvas().Font());
    // Fuchsia, lime and the position 5,6 are recognisable starting values: if a whole paint
    // changes one of them and a banded paint skips that step, the old value turns up in the dump.
    target.Canvas().Brush().SetColor(kyplat::clFuchsia);
    target.Canvas().Pen().SetColor(kyplat::clLime);
    target.Canvas().MoveTo(5, 6);
  }

  // Paints the group whole and in many bands (and in none) at (x, top) on
  // the noise, and compares.
  void ExpectBandsMatchAWholePaint(const std::string& look) {
    SCOPED_TRACE(look);
    const int left = bar->Scaled(12);
    const int top = 3;
    // Room for the start offset, the header, the full body and a gap, plus 6 spare rows. At scale
    // 1 this is FullHeight + 49.
    const int height = top + bar->Scaled(32) + group->FullHeight() + bar->Scaled(8) + 6;
    noise = Noise(bar->PaintBox()->Buffer()->Width(), height);
    TBitmap whole;
    Prepare(whole);
    // Paint moves these two by reference, so each paint gets fresh copies of left and top, and
    // their end values are part of the comparison.
    int wx = left, wy = top;
    custom->Paints = spacer->Paints = 0;
    group->Paint(whole, wx, wy);
    const std::string expected = SideEffects(whole, wx, wy);

    // The odd cases first: empty at the top, wholly above, wholly below, larger than the bitmap on
    // both sides, empty in the middle, and reversed (41 to 40), which must paint nothing.
    std::vector<std::pair<int, int>> bands{{0, 0}, {-50, -10}, {height, height + 9},
                                           {-20, height + 20}, {40, 40}, {41, 40}};
    // Then each single row, and below it bands of 6 and 29 rows starting at every fifth row: a = 5
    // gives 5..11 and 5..34. Those near the bottom reach past the last row.
    for (int a = 0; a < height; ++a) bands.emplace_back(a, a + 1);
    for (int a = 0; a < height; a += 5)
      for (const int length : {6, 29}) bands.emplace_back(a, a + length);
    // Three bytes per pixel at 24 bits. Any padding at the end of a scan line is left out of the
    // comparison.
    const std::size_t rowBytes = static_cast<std::size_t>(whole.Width()) * 3;
    TBitmap banded;
    for (const auto& [from, to] : bands) {
      SCOPED_TRACE("band " + std::to_string(from) + ".." + std::to_string(to));
      Prepare(banded);
      int bx = left, by = top;
      custom->Paints = spacer->Paints = 0;
      group->PaintRows(banded, bx, by, from, to);
      EXPECT_EQ(SideEffects(banded, bx, by), expected);
      // The search stops at the first bad row, so a failure reports one row number in place of a
      // long list; -1 means that no row differed.
      int wrong = -1;
      for (int row = 0; row < height && wrong < 0; ++row) {
        // The band is half open: for 5..11, rows 5 to 10 must equal the whole paint, while row 11
        // and all others must still be noise. For 41..40 no row passes the test, so the whole
        // bitmap must be noise.
        const TBitmap& want = row >= from && row < to ? whole : *noise;
        if (std::memcmp(banded.ScanLine(row), want.ScanLine(row), rowBytes) != 0) wrong = row;
      }
      EXPECT_EQ(wrong, -1);
    }
    bar->Repaint();  // the recorded rectangles of the bar's own picture
  }

  std::unique_ptr<TBitmap> photo;
  // Null until ExpectBandsMatchAWholePaint makes one in the size of the current look; Prepare
  // copies from it.
  std::unique_ptr<TBitmap> noise;
  // This pointer and spacer do not own their items; they are kept to read and reset the paint
  // counts.
  TDiagonalItem* custom = nullptr;
  THeightItem* spacer = nullptr;
};

// The ten looks run in order and build on each other: the watermark, for example, is still set
// when the focus frame is tried. With two skin settings and two scales this makes 40 comparisons,
// so a look inserted or moved changes the starting point of the later ones.
TEST_F(PaintRowsTest, EveryBandOfEveryLookIsTheWholePaintsRowsWithTheSameSideEffects) {
  const std::function<void()> looks[] = {
      [] {},
      [this] { TKyCustomItem::SetHotForTests(*bar, group); },
      [this] { TKyCustomItem::SetHotForTests(*bar, Item(0)); },
      [this] { TKyCustomItem::SetHotForTests(*bar, Item(1)); },
      [this] {
        const auto mark = Noise(40, 25);
        group->SetBackground(mark.get());
      },
      [this] {
        // The focus frame on the header, then on an item.
        backend.MouseMove(30, 5);
        backend.Click(30, 5);
        backend.PressKey(kyplat::VK_HOME);
        // In a lambda a failed ASSERT returns from the lambda only, so the loop still goes on to
        // compare this look.
        ASSERT_TRUE(bar->FocusDrawn());
      },
      [this] { backend.PressKey(kyplat::VK_DOWN); },
      [this] {
        TKyCustomItem::SetHotForTests(*bar, nullptr);
        group->Toggle();  // closing
        // A single tick, to stop partway with the body partly shown.
        group->AnimationTick(nullptr);
        ASSERT_EQ(group->State(), gsCollapsing);
      },
      [this] {
        // Toggling during the closing turns it round, so this look depends on the one before
        // having left the group in gsCollapsing.
        group->Toggle();  // opening again
        group->AnimationTick(nullptr);
        ASSERT_EQ(group->State(), gsExpanding);
      },
      [this] {
        SettleOpen(false);
        ASSERT_EQ(group->State(), gsCollapsed);
      },
  };
  for (const bool skinned : {true, false}) {
    for (const double scale : {1.0, 1.5}) {
      SCOPED_TRACE(std::string(skinned ? "skin" : "plain") + " scale " + std::to_string(scale));
      bar->SetSkin(skinned ? skin.get() : nullptr);
      bar->SetScale(scale);
      // The last look of the previous pass leaves the group collapsed and with a watermark; both
      // are undone here, after the scale is set, so that each pass starts with an open group.
      SettleOpen(true);
      group->SetBackground(nullptr);
      bar->Repaint();
      int n = 0;
      for (const auto& look : looks) {
        look();
        bar->Repaint();
        ExpectBandsMatchAWholePaint("look " + std::to_string(n++));
      }
    }
  }
}

// A group of the library's own kinds painted outside the rows to draw, after
// every kind of change and moved up or down, leaves what a whole paint at its
// new place leaves.
TEST_F(PaintRowsTest, AGroupOutsideTheBandLeavesWhatAWholePaintLeavesAfterEveryChange) {
  // Painting outside the band may take a shorter way than a whole paint, so this test compares
  // only the state left behind, not pixels, after each of a long chain of changes.
  bar->BeginUpdate();
  TKyGroup* g = bar->Groups().Add("Library kinds", false);
  g->AddItem("Open the folder with a long caption", "", 11, 0);
  g->AddCheckBox("Show hidden files", "", 12, false, true, true);
  g->AddCheckBox("Disabled", "", 13, true, false, false);
  g->AddPicture(photo.get());
  g->AddLine("A line long enough to wrap onto a second row", kyplat::clBtnText, {}, true);
  g->AddProgressBar(0, 100, 30, 12, kyplat::cl3DDkShadow, kyplat::clBtnShadow);
  g->AppendItem(std::make_unique<TKyCustomItem>(g));
  g->AddItem("Last", "", 14, 1);
  bar->EndUpdate();
  bar->Repaint();
  // The indexes follow the order of the Add calls above. The items are held by pointer, so these
  // stay good when a line is later inserted before the check box.
  auto* menu = dynamic_cast<TKyMenuItem*>(g->Items()[0].get());
  auto* box = dynamic_cast<TKyCheckBox*>(g->Items()[1].get());
  auto* picture = dynamic_cast<TKyBmp*>(g->Items()[3].get());
  const auto otherPhoto = Noise(90, 20);
  kyplat::TImageList groupIcons{32, 32};
  groupIcons.Add(*Noise(32, 32));
  const auto mark = Noise(30, 20);

  // Everything the paint leaves, as text.
  const auto dump = [&](const TBitmap& bitmap, int x, int y) {
    std::ostringstream os;
    os << "x " << x << " y " << y << " header ";
    Print(os, g->HeaderRect());
    os << " body ";
    Print(os, g->BodyRect());
    os << " caption ";
    Print(os, g->CaptionRect());
    os << " painted body " << g->PaintedBodyHeight() << "\n";
    for (const auto& item : g->Items()) {
      Print(os, item->PaintedRect());
      if (const auto* m = dynamic_cast<const TKyMenuItem*>(item.get())) {
        os << " item ";
        Print(os, m->ItemRect());
      }
      if (const auto* b = dynamic_cast<const TKyCheckBox*>(item.get()))
        os << " box " << b->TextIndent() << " " << b->BoxHeight();
      os << "\n";
    }
    const kyplat::TCanvas& c = const_cast<TBitmap&>(bitmap).Canvas();
    os << "pen " << c.Pen().Color() << " " << static_cast<int>(c.Pen().Style()) << " at "
       << c.PenPos().X << "," << c.PenPos().Y << " brush " << c.Brush().Color() << " "
       << static_cast<int>(c.Brush().Style()) << " font " << c.Font().Name() << " "
       << c.Font().Height() << " " << c.Font().Style().Contains(kyplat::fsBold)
       << c.Font().Style().Contains(kyplat::fsUnderline) << " " << c.Font().Color()
       << " stretch " << static_cast<int>(c.StretchMode());
    return os.str();
  };
  // The lambdas capture this and y by reference, so a change in the table below can alter them and
  // the next check sees the new value.
  int fontHeight = 0;  // 0: the buffer's font
  int y = 40;
  // As the render pass hands the canvas over: the pen where the group above
  // left it, which moves with the group.
  const auto prepare = [&](TBitmap& target) {
    // The size hardly matters here, as no pixel is compared; recorded rectangles and pen positions
    // lie far outside 8 x 8 and are still checked.
    target.SetSize(8, 8);
    target.Canvas().Reset();
    target.Canvas().Font().Assign(bar->PaintBox()->Buffer()->Canvas().Font());
    if (fontHeight != 0) target.Canvas().Font().SetHeight(fontHeight);
    target.Canvas().MoveTo(3, y - 4);
  };
  // Outside the band, then a whole paint at the same place: the same.
  const auto expectSame = [&](const std::string& step) {
    SCOPED_TRACE(step);
    // The first round checks the change itself, the second a pure move with nothing else changed.
    // From y 40 the rounds run at 40 and 77 and leave y at 54, so each step drifts down by 14.
    for (int round = 0; round < 2; ++round) {
      TBitmap outside, whole;
      prepare(outside);
      prepare(whole);
      int ox = bar->Scaled(12), oy = y;
      // The painting outside the band comes first. After a whole paint at the same place the right
      // rectangles would already be recorded, and a PaintRows that left them stale would still
      // pass. y starts at 40 and stays at or above that, so the group's start is well below the
      // band.
      g->PaintRows(outside, ox, oy, -30, -20);
      const std::string left = dump(outside, ox, oy);
      int wx = bar->Scaled(12), wy = y;
      g->Paint(whole, wx, wy);
      EXPECT_EQ(left, dump(whole, wx, wy)) << "round " << round;
      y += round == 0 ? 37 : -23;  // and moved
    }
  };
  // The changes are cumulative and run in this order. Several come in pairs, such as hidden and
  // shown, where the second checks the way back from the state the first one left.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"moved only", [] {}},
      {"moved far", [&] { y += 5000; }},
      {"hot item", [&] { TKyCustomItem::SetHotForTests(*bar, menu); }},
      {"hot check box", [&] { TKyCustomItem::SetHotForTests(*bar, box); }},
      {"hot header", [&] { TKyCustomItem::SetHotForTests(*bar, g); }},
      {"hot last item", [&] { TKyCustomItem::SetHotForTests(*bar, g->Items().back().get()); }},
      {"hot elsewhere", [&] { TKyCustomItem::SetHotForTests(*bar, group); }},
      {"checked", [&] { box->SetChecked(true); }},
      {"glyph", [&] { menu->SetGlyph(Noise(20, 30)); }},
      {"glyph of another size", [&] { menu->SetGlyph(Noise(10, 8)); }},
      {"no glyph", [&] { menu->SetGlyph(nullptr); }},
      {"another picture", [&] { picture->SetPicture(otherPhoto.get()); }},
      {"no picture", [&] { picture->SetPicture(nullptr); }},
      {"hidden", [&] { box->SetVisible(false); }},
      {"shown", [&] { box->SetVisible(true); }},
      {"scale", [&] { bar->SetScale(1.5); }},
      {"scale back", [&] { bar->SetScale(1); }},
      {"plain", [&] { bar->SetSkin(nullptr); }},
      {"plain colour", [&] { bar->SetPlainBackColor(kyplat::clYellow); }},
      {"skin", [&] { bar->SetSkin(skin.get()); }},
      {"narrower", [&] { bar->SetWidth(170); }},
      {"wider", [&] { bar->SetWidth(260); }},
      {"caption", [&] { g->SetCaption("A caption much too long for the header of the group"); }},
      {"empty caption", [&] { g->SetCaption(""); }},
      {"special", [&] { g->SetSpecial(true); }},
      {"group icon", [&] {
         // The list is given to the bar before the group picks image 0 from it; the next step
         // takes the list away again but leaves the index set.
         bar->SetGroupIcons(&groupIcons);
         g->SetImageIndex(0);
       }},
      {"no group icons", [&] { bar->SetGroupIcons(nullptr); }},
      {"watermark", [&] { g->SetBackground(mark.get()); }},
      {"item icons of another list", [&] { bar->SetItemIcons(nullptr); }},
      {"item icons back", [&] { bar->SetItemIcons(&icons); }},
      {"another font", [&] { fontHeight = -17; }},
      {"the font back", [&] { fontHeight = 0; }},
      {"item inserted", [&] { g->InsertLine(1, "Inserted", kyplat::clRed, {}, false); }},
      {"item deleted", [&] { g->DeleteItem(1); }},
      {"closing", [&] {
         // Without animation Toggle would not stop halfway, and the two closing steps and the
         // opening one would have no partial body to check.
         bar->SetAnimate(true);
         g->Toggle();
         g->AnimationTick(nullptr);
       }},
      {"closing on", [&] { g->AnimationTick(nullptr); }},
      {"opening", [&] {
         g->Toggle();
         g->AnimationTick(nullptr);
       }},
      {"collapsed", [&] {
         while (g->State() == gsExpanding) g->AnimationTick(nullptr);
         // Off from here on, so this Toggle and the one in the next step reach their end state
         // without any ticks.
         bar->SetAnimate(false);
         g->Toggle();
       }},
      {"expanded", [&] { g->Toggle(); }},
      {"another font engine", [&] { kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine()); }},
  };
  // A first check with no change, so that a failure in a later step can be put down to that step's
  // change.
  expectSame("start");
  for (const auto& [name, change] : changes) {
    // Made in an update, so that nothing paints the group before the check.
    bar->BeginUpdate();
    change();
    bar->EndUpdate();
    expectSame(name);
  }
}

}  // namespace
}  // namespace kybar::testing
