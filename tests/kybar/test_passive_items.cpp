// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Picture, text line and progress bar items, and what every item kind leaves
// on the shared canvas.

#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "items_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;

// Two colours, so that a probe tells which half of the picture a pixel came from. The tests also
// need both to differ from kPaper, because they find a picture's edges by the change to the
// paper's colour.
constexpr TColor kLeftRGB = kyplat::FromHex(0xE01010);
constexpr TColor kRightRGB = kyplat::FromHex(0x1010E0);

// 200 x 132, left half kLeftRGB, right half kRightRGB.
std::unique_ptr<TBitmap> Photo(int width = 200, int height = 132) {
  // The whole bitmap is filled with the left colour first, then the columns from width / 2 on are
  // overwritten. With an odd width the middle column goes to the right half.
  auto bmp = Filled(width, height, kLeftRGB);
  for (int y = 0; y < height; ++y)
    for (int x = width / 2; x < width; ++x) Put(*bmp, x, y, kRightRGB);
  return bmp;
}

// Adds typed access to the newest item on top of the shared items fixture. Most tests here add an
// item through the group, fetch it with Last, then paint and measure it on the fixture's paper.
class PassiveItemsTest : public ItemsTest {
 protected:
  // Gives the group's newest item as a T, or null when the newest item is of another kind. The
  // group must hold at least one item, because back() on an empty list is undefined. The group
  // goes on owning the item, so the pointer must not outlive it. Call this before adding a
  // neighbour, or it finds the neighbour instead.
  template <class T>
  T* Last(TKyGroup* g) {
    return dynamic_cast<T*>(g->Items().back().get());
  }
};

// ---------------------------------------------------------------------------
// Picture
// ---------------------------------------------------------------------------

TEST_F(PassiveItemsTest, PictureIsStoredAsOwnCopy153Wide) {
  // The default 200 x 132 does not scale to a whole number of rows, so the expected height of 100
  // also shows that the fraction is cut off and not rounded up to 101.
  auto photo = Photo();
  group->AddPicture(photo.get());
  TKyBmp* item = Last<TKyBmp>(group);
  ASSERT_NE(item->Bitmap(), nullptr);
  EXPECT_EQ(item->Bitmap()->Width(), 153);
  EXPECT_EQ(item->Bitmap()->Height(), 100);  // 132 * 153 / 200 = 100.98
  EXPECT_EQ(At(*item->Bitmap(), 0, 0), kLeftRGB);
  EXPECT_EQ(At(*item->Bitmap(), 152, 99), kRightRGB);
  // The assignment destroys the first bitmap. An item that had kept the caller's pointer would now
  // read freed memory; the unchanged left colour below shows that it reads its own pixels.
  photo = Filled(200, 132, kPaper);  // the caller's picture may go
  EXPECT_EQ(At(*item->Bitmap(), 0, 0), kLeftRGB);

  // The stored height is height * 153 / width with the fraction dropped: 50 * 153 / 100 = 76.5
  // gives 76, and 1 * 153 / 306 = 0.5 gives 0. A result of 0 rows still leaves a bitmap in the
  // item, unlike a source 0 pixels wide, which removes it.
  struct {
    int width, height, stored;
  } const sizes[] = {{100, 50, 76}, {1, 1, 153}, {153, 7, 7}, {306, 1, 0}, {200, 0, 0}};
  for (const auto& s : sizes) {
    const auto picture = Filled(s.width, s.height, kLeftRGB);
    item->SetPicture(picture.get());
    ASSERT_NE(item->Bitmap(), nullptr);
    EXPECT_EQ(item->Bitmap()->Width(), 153);
    EXPECT_EQ(item->Bitmap()->Height(), s.stored) << s.width << "x" << s.height;
  }
}

// One bar width with the room the picture should take and the rectangle it should cover. The
// advance is the drawn height plus a gap of 8, and the rectangle's right and bottom edges are
// exclusive.
struct PlaceCase {
  int barWidth;
  int advance;
  kyplat::TRect drawn;  // at x = 12, y = 20; empty: nothing drawn
};

// With W as the group's width (the bar's less 24), the expected size is d = W - 41, held at 153 at
// most. From W = 194 up, the picture has its natural size; below that it is stretched from x + m
// to x + W - m. As 41 is odd, m = 41 / 2 = 20 loses a half on both sides, and the stretched
// picture is d + 1 columns wide: for W = 193, 152 + 1 = 153.
TEST_F(PassiveItemsTest, PictureShrinksOnNarrowBars) {
  const PlaceCase cases[] = {
      // Natural size, centred: 12 + (194 - 153) / 2.
      {218, 108, Rect(32, 20, 185, 120)},
      {300, 108, Rect(12 + 61, 20, 12 + 61 + 153, 120)},
      // d = 152, h = 100 * 152 / 153 = 99, m = (193 - 152) / 2 = 20.
      {217, 107, Rect(32, 20, 12 + 193 - 20, 119)},
      // d = 135, h = 88, m = (176 - 135) / 2 = 20: x + 20 to x + 156.
      {200, 96, Rect(32, 20, 12 + 156, 108)},
      // d = 35, h = 22, m = (76 - 35) / 2 = 20.
      {100, 30, Rect(32, 20, 68, 42)},
      // d = 1 gives h = 0; at 65 and below the picture shrinks to nothing.
      {66, 8, {}},
      {65, 8, {}},
      {40, 8, {}},
  };
  auto photo = Photo();
  group->AddPicture(photo.get());
  TKyBmp* item = Last<TKyBmp>(group);
  for (const PlaceCase& c : cases) {
    // The same item serves all the widths, so the fit has to be worked out again from the group's
    // current width and not remembered from an earlier paint. The stored bitmap stays 153 wide
    // throughout.
    bar->SetWidth(c.barWidth);
    // The expected numbers rest on the group being 24 narrower than the bar. If that changes, the
    // test stops here instead of failing on pixels that are hard to explain.
    ASSERT_EQ(group->Width(), c.barWidth - 24);
    // Fresh paper for each width, or the pixels of a larger picture drawn before would spoil the
    // checks for bare paper around a smaller one.
    paper = Filled(300, 200, kPaper);
    const TAdvance a = Advance(*item, 12, 20);
    EXPECT_EQ(a.painted, c.advance) << c.barWidth;
    EXPECT_EQ(a.measured, c.advance) << c.barWidth;
    const kyplat::TRect& r = c.drawn;
    // An empty rectangle has no corners to probe, so the whole paper is searched for a stray pixel
    // and the probes below are skipped. The gap of 8 is still advanced, which the checks above
    // have covered.
    if (r.IsEmpty()) {
      EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 300, 200), kPaper), "") << c.barWidth;
      continue;
    }
    // Two opposite corners inside the rectangle and one pixel just beyond each of its four sides
    // fix its place exactly: a picture one pixel too large, too small or shifted fails at least
    // one probe. The two corner colours also show that the picture is not mirrored.
    EXPECT_EQ(At(*paper, r.Left, r.Top), kLeftRGB) << c.barWidth;
    EXPECT_EQ(At(*paper, r.Right - 1, r.Bottom - 1), kRightRGB) << c.barWidth;
    EXPECT_EQ(At(*paper, r.Left - 1, r.Top), kPaper) << c.barWidth;
    EXPECT_EQ(At(*paper, r.Right, r.Top), kPaper) << c.barWidth;
    EXPECT_EQ(At(*paper, r.Left, r.Bottom), kPaper) << c.barWidth;
    EXPECT_EQ(At(*paper, r.Left, r.Top - 1), kPaper) << c.barWidth;
  }
}

TEST_F(PassiveItemsTest, PictureItemWithoutPictureTakesNoRoom) {
  // The counter is read through a pointer, so the value seen is the current one at each check. It
  // has to be set up before the first call whose repaint is to be counted.
  const int* renders = CountRenders(*bar);
  group->AddPicture(nullptr);
  EXPECT_EQ(*renders, 0) << "no constructor repaint without a picture";
  TKyBmp* item = Last<TKyBmp>(group);
  EXPECT_EQ(item->Bitmap(), nullptr);
  // Without a bitmap the gap of 8 goes too. That differs from a picture shrunk to 0 rows, which
  // still advances by 8.
  const TAdvance a = Advance(*item);
  EXPECT_EQ(a.painted, 0);
  EXPECT_EQ(a.measured, 0);
  EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 300, 200), kPaper), "");
  // SetPicture(nullptr) on it changes nothing but repaints.
  item->SetPicture(nullptr);
  EXPECT_EQ(item->Bitmap(), nullptr);
  EXPECT_EQ(*renders, 1);
}

TEST_F(PassiveItemsTest, SetPictureRepaintsOutsideAnUpdateOnly) {
  const int* renders = CountRenders(*bar);
  auto photo = Photo();
  // Inside the update neither adding a picture nor removing it may render, although both do so
  // outside one.
  bar->BeginUpdate();
  group->AddPicture(photo.get());
  TKyBmp* item = Last<TKyBmp>(group);
  item->SetPicture(nullptr);
  EXPECT_EQ(*renders, 0);
  bar->EndUpdate();
  // The count is taken after EndUpdate, so whatever EndUpdate itself renders does not enter the
  // differences checked below.
  const int before = *renders;
  group->AddPicture(photo.get());  // CreatePicture: SetPicture repaints
  EXPECT_EQ(*renders, before + 1);
  // item is still the first picture, not the one just added. The group holds its items through
  // smart pointers, so adding another does not move the object that item points to.
  item->SetPicture(photo.get());
  EXPECT_EQ(*renders, before + 2);
  ASSERT_NE(item->Bitmap(), nullptr);
  // A picture no pixel wide cannot be scaled: it removes the picture.
  const TBitmap empty(0, 10);
  // The stored height is found by dividing by the source's width, which is 0 here. This takes the
  // same way out as a null picture, with the repaint included.
  item->SetPicture(&empty);
  EXPECT_EQ(item->Bitmap(), nullptr);
  EXPECT_EQ(*renders, before + 3);
}

TEST_F(PassiveItemsTest, PictureTooTallToScaleKeepsTheOldOne) {
  // The temporary bitmap lives until the end of this statement, which is long enough because the
  // item stores its own scaled copy.
  group->AddPicture(Photo().get());
  TKyBmp* item = Last<TKyBmp>(group);
  const TBitmap* old = item->Bitmap();
  // The scaled height would be 8000 * 153 / 1 = 1224000 rows.
  const TBitmap sliver(1, 8000);  // 8000 * 153 rows are beyond the bitmap limits
  EXPECT_THROW(item->SetPicture(&sliver), kyplat::EInvalidGraphic);
  // Both the pointer and the height are compared: the replacement must be complete before the old
  // bitmap is let go, so that an exception on the way leaves the item as it was.
  EXPECT_EQ(item->Bitmap(), old);
  EXPECT_EQ(item->Bitmap()->Height(), 100);
}

// ---------------------------------------------------------------------------
// Text line
// ---------------------------------------------------------------------------

enum class TNext { None, Line, ProgressBar, HiddenCheckBox, EmptyPicture };

// One text line and what follows it in its group. The follower matters because a single line's
// advance depends on it.
struct LineCase {
  const char* name;
  bool wordWrap;
  std::string text;
  TNext next;
  int advance;
};

// A wrapped text of n lines advances 14 * n + 7, whatever follows: 21 for one line, 35 for two. A
// single line takes 14, and 7 more when an item other than a text line comes next. The follower's
// kind decides, not its size: a hidden check box and a picture item without a picture bring the 7
// as well. The last item of a group gets no such addition.
TEST_F(PassiveItemsTest, TextLineAdvances) {
  // At 6 pixels a character the whole text needs 41 * 6 = 246 pixels, beyond the limit, while each
  // half needs 120. It therefore breaks once, at the space.
  const std::string twoLines = std::string(20, 'a') + " " + std::string(20, 'b');  // limit 176
  const LineCase cases[] = {
      {"wrapped, one line", true, "a line", TNext::None, 13 + 8},
      {"wrapped, empty", true, "", TNext::None, 13 + 8},
      {"wrapped, two lines", true, twoLines, TNext::None, 2 * 14 + 7},
      {"wrapped, a line follows", true, "a line", TNext::Line, 13 + 8},
      {"single, last", false, "a line", TNext::None, 14},
      {"single, a line follows", false, "a line", TNext::Line, 14},
      {"single, a progress bar follows", false, "a line", TNext::ProgressBar, 14 + 7},
      {"single, a hidden check box follows", false, "a line", TNext::HiddenCheckBox, 14 + 7},
      {"single, an empty picture follows", false, "a line", TNext::EmptyPicture, 14 + 7},
      {"single, too long", false, std::string(40, 'a'), TNext::None, 14},
  };
  for (const LineCase& c : cases) {
    // A group of its own for each case, so that the line has exactly the follower named in the
    // table, or none.
    TKyGroup* g = bar->Groups().Add(c.name, false);
    g->AddLine(c.text, kyplat::clRed, {}, c.wordWrap);
    // Fetched before the follower is added, as Last would return the follower afterwards.
    TKyLine* line = Last<TKyLine>(g);
    switch (c.next) {
      case TNext::None:
        break;
      case TNext::Line:
        g->AddLine("next", kyplat::clRed, {}, false);
        break;
      case TNext::ProgressBar:
        g->AddProgressBar(0, 100, 50, 20, kyplat::clRed, kyplat::clBlue);
        break;
      case TNext::HiddenCheckBox:
        g->AddCheckBox("Hidden", "hint", 1, false, true, true);
        g->Items().back()->SetVisible(false);
        break;
      case TNext::EmptyPicture:
        g->AddPicture(nullptr);
        break;
    }
    // The measured advance has to equal the painted one: a layout made from measured heights would
    // otherwise not match where the items are drawn.
    const TAdvance a = Advance(*line);
    EXPECT_EQ(a.painted, c.advance) << c.name;
    EXPECT_EQ(a.measured, c.advance) << c.name;
  }
}

TEST_F(PassiveItemsTest, SingleLineIsFittedWithAnEllipsis) {
  // Limit 200 - 24 = 176: 26 characters and "..." are 174 pixels.
  group->AddLine(std::string(40, 'a'), kyplat::FromHex(0x804000), {kyplat::fsBold}, false);
  TKyLine* line = Last<TKyLine>(group);
  // With a clear brush the text's cells leave the paper visible between the strokes, which the
  // transparency probe below depends on.
  Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  Advance(*line, 12, 50);
  // The text starts 12 pixels inside the item's x. The 26 letters and three full stops fill 29
  // cells of 6 pixels, from left to left + 174; the last full stop is in cell 28, which starts at
  // left + 168, and left + 175 is already past the marker.
  const int left = 12 + 12;
  const int row = 50 + kGlyphRow;
  EXPECT_EQ(At(*paper, left + 1, row), kyplat::FromHex(0x804000));
  EXPECT_EQ(At(*paper, left + 5, row), kyplat::FromHex(0x804000)) << "bold";
  EXPECT_EQ(At(*paper, left, row), kPaper) << "transparent while the brush is clear";
  EXPECT_EQ(At(*paper, left + 28 * 6 + 4, row), kyplat::FromHex(0x804000)) << "the last full stop";
  EXPECT_EQ(At(*paper, left + 29 * 6 + 1, row), kPaper) << "nothing after the marker";
}

TEST_F(PassiveItemsTest, TextLineIsOpaqueInTheBrushColourWhileTheBrushIsSolid) {
  group->AddLine("ab", kyplat::clBlack, {}, true);
  TKyLine* line = Last<TKyLine>(group);
  Canvas().Brush().SetColor(kyplat::clLime);
  Advance(*line, 12, 50);
  // The two cells cover x 24 to 36 and y 50 to 63, both ends exclusive. These probes take the
  // first and last pixel of that block, and the two on bare paper below lie just outside it, so
  // the background reaches neither the item's full width nor its indent.
  EXPECT_EQ(At(*paper, 24, 50), kyplat::ColorToRGB(kyplat::clLime));
  EXPECT_EQ(At(*paper, 24 + 11, 50 + 12), kyplat::ColorToRGB(kyplat::clLime));
  EXPECT_EQ(At(*paper, 24 + 1, 50 + kGlyphRow), kyplat::ColorToRGB(kyplat::clBlack));
  EXPECT_EQ(At(*paper, 24 + 12, 50), kPaper) << "the cells of 'ab' only";
  EXPECT_EQ(At(*paper, 23, 50), kPaper);
}

TEST_F(PassiveItemsTest, PlainTextLineHasTheDefaults) {
  // Built directly from a group instead of through AddLine, so that the constructor's own values
  // are seen.
  const TKyLine line(group);
  EXPECT_EQ(line.Text(), "a line");
  EXPECT_EQ(line.Color(), kyplat::clBtnText);
  EXPECT_TRUE(line.FontStyle().Empty());
  EXPECT_FALSE(line.WordWrap());
}

// ---------------------------------------------------------------------------
// Pictures and text lines at the ends of the int range
// ---------------------------------------------------------------------------

enum class TPassive { WrappedLine, SingleLine, Picture };

// A kind of item with the bar width that brings it to the wanted size. The advance is the usual
// one, from which the test works out where y should end.
struct PassiveEndCase {
  const char* name;
  TPassive kind;
  int barWidth;  // the group is 24 narrower
  int advance;   // at a normal position
};

// Pictures and text lines placed at the ends of the int range, or given a
// width argument of INT_MIN: every sum that would pass an end is held there,
// so y stops at INT_MAX, the advance is otherwise the usual one, and nothing
// lands on the paper. Text lines read the group's width, not the argument.
TEST_F(PassiveItemsTest, PicturesAndTextLinesAtTheEndsOfTheIntRangeAreHeldThere) {
  const PassiveEndCase kinds[] = {
      {"wrapped line", TPassive::WrappedLine, 224, 13 + 8},
      {"single line", TPassive::SingleLine, 224, 13 + 1},
      {"picture at its natural size", TPassive::Picture, 224, 100 + 8},
      // d = 135, h = 100 * 135 / 153 = 88.
      {"stretched picture", TPassive::Picture, 200, 88 + 8},
  };
  struct Position {
    int x, y;
    bool widthIntMin;
  };
  // The first position is the normal one, for comparison. In the second the advance passes
  // INT_MAX, in the third x plus the insets or the width does, and the fourth gives a width from
  // which nothing more can be subtracted without passing INT_MIN.
  const Position positions[] = {
      {12, 50, false}, {12, INT_MAX - 5, false}, {INT_MAX - 20, 50, false}, {12, 50, true}};
  auto photo = Photo();
  for (const PassiveEndCase& k : kinds) {
    bar->SetWidth(k.barWidth);
    TKyGroup* g = bar->Groups().Add(k.name, false);
    if (k.kind == TPassive::Picture) {
      g->AddPicture(photo.get());
    } else {
      g->AddLine("a line", kyplat::clRed, {}, k.kind == TPassive::WrappedLine);
    }
    TKyCustomItem& item = *g->Items().back();
    for (const Position& p : positions) {
      SCOPED_TRACE(::testing::Message() << k.name << " at " << p.x << "," << p.y
                                        << (p.widthIntMin ? " width INT_MIN" : ""));
      // An advance is expected to stop at INT_MAX only where y starts close to it: INT_MAX - 5
      // plus 14 would pass the end by 9. An extreme x or width must not change the advance, so the
      // stretched picture still ends at 50 + 96 with a width argument of INT_MIN.
      const int end = p.y == 50 ? 50 + k.advance : INT_MAX;
      paper = Filled(300, 200, kPaper);
      int x = p.x, y = p.y, w = p.widthIntMin ? INT_MIN : g->Width();
      item.Paint(*paper, x, y, w);
      EXPECT_EQ(y, end);
      // Paint has moved y on in place, so it goes back to the start before Measure; otherwise the
      // second advance would be added to the first.
      y = p.y;
      item.Measure(*paper, x, y, w);
      EXPECT_EQ(y, end);
      // Drawn as in the tests above; a line ignores the width argument.
      const bool drawn =
          p.x == 12 && p.y == 50 && (k.kind != TPassive::Picture || !p.widthIntMin);
      // Where the item is visible there is no bare paper to check. In the other positions the
      // search covers both calls, Paint and Measure.
      if (drawn) continue;
      EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 300, 200), kPaper), "");
    }
  }
}

// ---------------------------------------------------------------------------
// Progress bar
// ---------------------------------------------------------------------------

struct FillCase {
  // The arguments of ProgressFill and its expected result. The width is the group's, not the
  // frame's.
  int width, min, max, position, fill;
};

// The fill is (width - 28) * (position - min) / (max - min). The 28 is the frame's inset of 12 on
// both sides and 2 more on both sides between the frame's outer edge and the fill. Halves go to
// the even neighbour, so 41.5 gives 42 but 124.5 gives 124. The result is not limited to the
// frame: positions out of range give fills that are negative or too long.
TEST_F(PassiveItemsTest, ProgressFillRoundsHalvesToEven) {
  const FillCase cases[] = {
      {194, 0, 100, 50, 83},   // 166 * 50 / 100
      {194, 0, 100, 25, 42},   // 41.5
      {194, 0, 100, 75, 124},  // 124.5
      {194, 0, 100, 1, 2},     // 1.66
      {194, 0, 100, 0, 0},     {194, 0, 100, 100, 166},
      {194, 0, 100, 150, 249},  // above the range: past the frame
      {194, 0, 100, -10, -17},  // below it: -16.6
      {194, 100, 0, 25, 124},   // a reversed range: -12450 / -100
      {29, 0, 2, 1, 0},         // 0.5
      {29, 0, 2, 3, 2},         // 1.5
      {33, 0, 2, 1, 2},         // 2.5
      {29, 0, 2, -1, 0},        // -0.5
      {31, 0, 2, -1, -2},       // -1.5
      {28, 0, 100, 50, 0},      // no room inside the frame
      {20, 0, 100, 50, -4},     // a group narrower than the frame's insets
  };
  for (const FillCase& c : cases) {
    EXPECT_EQ(ProgressFill(c.width, c.min, c.max, c.position), c.fill)
        << c.width << " " << c.min << ".." << c.max << " @" << c.position;
  }
}

TEST_F(PassiveItemsTest, ProgressFillIsSafeWhereThe32BitFormulaIsNot) {
  // The distance from INT_MIN to INT_MAX is 2^32 - 1, so the differences alone pass 32 bits before
  // anything is multiplied. The empty ranges would divide by zero without a case of their own,
  // even when the position lies outside them, as 7 does for 5 .. 5.
  const FillCase cases[] = {
      // An empty range fills nothing.
      {194, 0, 0, 0, 0},
      {194, 5, 5, 7, 0},
      // Products beyond 32 bits keep their exact value.
      {194, 0, INT_MAX, INT_MAX, 166},
      {194, INT_MIN, INT_MAX, INT_MAX, 166},
      {194, INT_MIN, INT_MAX, INT_MIN, 0},
      {194, INT_MAX, INT_MIN, INT_MIN, 166},
      {194, 0, INT_MAX, INT_MAX / 2, 83},  // 82.99999996
      // Fills beyond the int range are held at its ends.
      {INT_MAX, 0, 1, INT_MAX, INT_MAX},
      {INT_MIN, 0, 1, INT_MAX, INT_MIN},
  };
  for (const FillCase& c : cases) {
    EXPECT_EQ(ProgressFill(c.width, c.min, c.max, c.position), c.fill)
        << c.width << " " << c.min << ".." << c.max << " @" << c.position;
  }
}

TEST_F(PassiveItemsTest, ProgressFillRoundsToNearestEvenWhateverTheRoundingMode) {
  // Rows that a conversion following the current mode would get wrong: rounding down makes 1.66
  // into 1 and 0.553 into 0, rounding up makes 124.5 into 125 and -16.6 into -16, and cutting off
  // makes 41.5 into 41.
  const FillCase cases[] = {
      {194, 0, 100, 25, 42},    // 41.5
      {194, 0, 100, 75, 124},   // 124.5
      {194, 0, 100, 1, 2},      // 1.66
      {194, 0, 300, 1, 1},      // 0.553
      {194, 0, 100, -10, -17},  // -16.6
      {29, 0, 2, 1, 0},         // 0.5
      {33, 0, 2, 1, 2},         // 2.5
      {29, 0, 2, -1, 0},        // -0.5
      {31, 0, 2, -1, -2},       // -1.5
  };
  for (const int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
    int fills[std::size(cases)];
    {
      // The inner block ends the scope object's life before the results are compared, so only the
      // calculation runs under it and not the test library's own output. That is why the fills are
      // kept in an array first.
      const TRoundingScope scope(mode);
      for (std::size_t i = 0; i < std::size(cases); ++i)
        fills[i] = ProgressFill(cases[i].width, cases[i].min, cases[i].max, cases[i].position);
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const FillCase& c = cases[i];
      EXPECT_EQ(fills[i], c.fill) << "mode " << mode << ": " << c.width << " " << c.min << ".."
                                  << c.max << " @" << c.position;
    }
  }
}

TEST_F(PassiveItemsTest, ProgressBarFrameAndFill) {
  const TColor frame = kyplat::ColorToRGB(kyplat::clRed);
  const TColor fill = kyplat::ColorToRGB(kyplat::clBlue);
  const TColor lime = kyplat::ColorToRGB(kyplat::clLime);
  // The bar draws its frame's inside with the brush it finds, so it is painted once with a clear
  // brush and once with a solid one. The frame and the fill have to come out the same both times.
  for (const bool clearBrush : {true, false}) {
    paper = Filled(300, 200, kPaper);
    TKyProgressBar bar50(group, 0, 100, 50, 20, kyplat::clRed, kyplat::clBlue);
    if (clearBrush) {
      Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
    } else {
      Canvas().Brush().SetColor(kyplat::clLime);
    }
    int x = 12, y = 50, w = 194;
    bar50.Paint(*paper, x, y, w);
    // The bar's height of 20 and the gap of 8.
    EXPECT_EQ(y, 50 + 28);
    const TColor inside = clearBrush ? kPaper : lime;
    // Frame (24, 50) to (194, 70), exclusive.
    EXPECT_EQ(At(*paper, 24, 50), frame);
    EXPECT_EQ(At(*paper, 193, 69), frame);
    EXPECT_EQ(At(*paper, 194, 50), kPaper);
    EXPECT_EQ(At(*paper, 24, 70), kPaper);
    // Fill (26, 52) to (26 + 83, 68).
    EXPECT_EQ(FirstOther(*paper, Rect(26, 52, 109, 68), fill), "");
    // The four probes lie in the ring between frame and fill: just right of the fill at 26 + 83 =
    // 109, the ring's top left corner, just below the fill, and the ring's bottom right corner.
    EXPECT_EQ(At(*paper, 109, 52), inside) << clearBrush;
    EXPECT_EQ(At(*paper, 25, 51), inside) << clearBrush;
    EXPECT_EQ(At(*paper, 26, 68), inside) << clearBrush;
    EXPECT_EQ(At(*paper, 192, 68), inside) << clearBrush;
    // The brush stays solid in the fill colour, the pen in the frame colour.
    EXPECT_EQ(Canvas().Brush().Style(), kyplat::TBrushStyle::bsSolid);
    EXPECT_EQ(Canvas().Brush().Color(), kyplat::clBlue);
    EXPECT_EQ(Canvas().Pen().Color(), kyplat::clRed);
  }
}

TEST_F(PassiveItemsTest, ProgressBarOutsideItsRange) {
  const TColor fill = kyplat::ColorToRGB(kyplat::clBlue);
  // The fill runs from 26 to 26 + 332 = 358, past the paper's edge at 300, so it also covers the
  // frame's right side at x = 193.
  TKyProgressBar over(group, 0, 100, 200, 20, kyplat::clRed, kyplat::clBlue);  // f = 332
  Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  int x = 12, y = 50, w = 194;
  over.Paint(*paper, x, y, w);
  EXPECT_EQ(FirstOther(*paper, Rect(26, 52, 300, 68), fill), "") << "past the frame";

  paper = Filled(300, 200, kPaper);
  TKyProgressBar under(group, 0, 100, -10, 20, kyplat::clRed, kyplat::clBlue);  // f = -17
  // A solid brush would paint the frame's inside, and the check for bare paper there would then
  // fail for a reason other than the fill.
  Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  y = 50;
  under.Paint(*paper, x, y, w);
  // A negative fill must not be drawn as a rectangle turned round: from 26 back to 26 - 17 = 9 it
  // would show to the left of the frame, in the strip searched here.
  EXPECT_EQ(FirstOther(*paper, Rect(0, 52, 24, 68), kPaper), "");
  EXPECT_EQ(FirstOther(*paper, Rect(25, 51, 193, 69), kPaper), "") << "nothing filled";

  // The plain constructor's empty range 0 .. 0 paints a frame, no fill.
  paper = Filled(300, 200, kPaper);
  TKyProgressBar plain(group);
  EXPECT_EQ(plain.Min(), 0);
  EXPECT_EQ(plain.Max(), 0);
  EXPECT_EQ(plain.Position(), 0);
  EXPECT_EQ(plain.BarHeight(), 20);
  EXPECT_EQ(plain.FrameColor(), kyplat::cl3DDkShadow);
  EXPECT_EQ(plain.BarColor(), kyplat::clBtnShadow);
  Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
  const TAdvance a = Advance(plain, 12, 50);
  EXPECT_EQ(a.painted, 28);
  EXPECT_EQ(a.measured, 28);
  EXPECT_EQ(At(*paper, 24, 50), kyplat::ColorToRGB(kyplat::cl3DDkShadow));
  EXPECT_EQ(FirstOther(*paper, Rect(25, 51, 199, 69), kPaper), "");
}

// Advances and edges that would pass either end of the int range are held
// there: a bar of INT_MAX rows is framed and filled down to the paper's
// bottom, bars beyond the paper draw nothing on it.
TEST_F(PassiveItemsTest, ProgressBarsReachingPastTheIntRangeStopAtItsEnds) {
  struct Case {
    int barHeight, y, end;
  };
  // The second bar would end at INT_MAX + 58 with its gap. The third starts above the paper and
  // ends at -10 + 0 + 8 = -2.
  const Case cases[] = {
      {INT_MAX, 50, INT_MAX},
      {100, INT_MAX - 50, INT_MAX},
      // A negative height counts as 0: only the gap of 8 is advanced.
      {INT_MIN, -10, -2},
  };
  const TColor frame = kyplat::ColorToRGB(kyplat::clRed);
  const TColor fill = kyplat::ColorToRGB(kyplat::clBlue);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.barHeight << " at " << c.y);
    paper = Filled(300, 200, kPaper);
    TKyProgressBar item(group, 0, 100, 50, c.barHeight, kyplat::clRed, kyplat::clBlue);
    Canvas().Brush().SetStyle(kyplat::TBrushStyle::bsClear);
    int x = 12, y = c.y, w = 194;
    item.Paint(*paper, x, y, w);
    EXPECT_EQ(y, c.end);
    y = c.y;
    item.Measure(*paper, x, y, w);
    EXPECT_EQ(y, c.end);
    // The other two bars lie wholly off the paper, one far below it and one above, so bare paper
    // is all there is to check.
    if (c.y != 50) {
      EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 300, 200), kPaper), "");
      continue;
    }
    // Frame (24, 50) to (194, INT_MAX), fill (26, 52) to (26 + 83, INT_MAX).
    EXPECT_EQ(FirstOther(*paper, Rect(24, 50, 194, 51), frame), "");
    // The frame's bottom edge is far below the paper's 200 rows. The sides are therefore followed
    // to the last row, and no closing line may appear.
    EXPECT_EQ(FirstOther(*paper, Rect(24, 50, 25, 200), frame), "");
    EXPECT_EQ(FirstOther(*paper, Rect(193, 50, 194, 200), frame), "");
    EXPECT_EQ(FirstOther(*paper, Rect(26, 52, 109, 200), fill), "");
    // The inside around the fill keeps the paper (the brush was clear).
    EXPECT_EQ(FirstOther(*paper, Rect(25, 51, 193, 52), kPaper), "");
    EXPECT_EQ(FirstOther(*paper, Rect(25, 52, 26, 200), kPaper), "");
    EXPECT_EQ(FirstOther(*paper, Rect(109, 52, 193, 200), kPaper), "");
    EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 300, 50), kPaper), "");
    EXPECT_EQ(FirstOther(*paper, Rect(0, 0, 24, 200), kPaper), "");
    EXPECT_EQ(FirstOther(*paper, Rect(194, 0, 300, 200), kPaper), "");
  }
}

TEST_F(PassiveItemsTest, AddProgressBarAndSetPosition) {
  const int* renders = CountRenders(*bar);
  group->AddProgressBar(10, 90, 30, 12, kyplat::clRed, kyplat::clBlue);
  // Unlike AddPicture with a bitmap, which repaints when it is called outside an update.
  EXPECT_EQ(*renders, 0) << "add operations do not repaint";
  TKyProgressBar* item = Last<TKyProgressBar>(group);
  EXPECT_EQ(item->Min(), 10);
  EXPECT_EQ(item->Max(), 90);
  EXPECT_EQ(item->Position(), 30);
  EXPECT_EQ(item->BarHeight(), 12);
  EXPECT_EQ(item->FrameColor(), kyplat::clRed);
  EXPECT_EQ(item->BarColor(), kyplat::clBlue);
  const TAdvance a = Advance(*item);
  EXPECT_EQ(a.painted, 20);
  EXPECT_EQ(a.measured, 20);

  bar->BeginUpdate();
  // The position is stored as given. ProgressFill copes with values on either side of the range,
  // so the setter has no need to limit them.
  item->SetPosition(1000);
  EXPECT_EQ(item->Position(), 1000) << "not limited to the range";
  EXPECT_EQ(*renders, 0);
  bar->EndUpdate();
  const int before = *renders;
  item->SetPosition(-5);
  EXPECT_EQ(item->Position(), -5);
  EXPECT_EQ(*renders, before + 1);
}

// ---------------------------------------------------------------------------
// The shared canvas
// ---------------------------------------------------------------------------

struct StateCase {
  const char* name;
  std::function<std::unique_ptr<TKyCustomItem>(TKyGroup*)> make;
  kyplat::TBrushStyle brushStyle;
  TColor brushColor;
  kyplat::TPenStyle penStyle;
  TColor penColor;
};

TEST_F(PassiveItemsTest, WhatEachKindLeavesOnTheCanvas) {
  using kyplat::TBrushStyle;
  using kyplat::TPenStyle;
  auto photo = Photo();
  // Compared with the lime solid brush and red solid pen set before each item, the picture and the
  // text line leave both alone, the menu item and the check box clear the brush but keep its
  // colour, the placeholder also changes the pen, and the progress bar replaces both colours. An
  // item painted later starts from what is left here.
  const StateCase cases[] = {
      {"placeholder", [](TKyGroup* g) { return std::make_unique<TKyCustomItem>(g); },
       TBrushStyle::bsClear, kyplat::clLime, TPenStyle::psDot, kyplat::clBtnText},
      {"menu item", [](TKyGroup* g) { return TKyMenuItem::CreateItem(g, "Rename", "hint", 1, 0); },
       TBrushStyle::bsClear, kyplat::clLime, TPenStyle::psSolid, kyplat::clRed},
      {"check box",
       [](TKyGroup* g) {
         return TKyCheckBox::CreateCheckBox(g, "Hide", 1, "hint", true, true, true);
       },
       TBrushStyle::bsClear, kyplat::clLime, TPenStyle::psSolid, kyplat::clRed},
      {"picture", [&](TKyGroup* g) { return TKyBmp::CreatePicture(g, photo.get()); },
       TBrushStyle::bsSolid, kyplat::clLime, TPenStyle::psSolid, kyplat::clRed},
      {"text line",
       [](TKyGroup* g) { return TKyLine::CreateLine(g, "a line", kyplat::clBlack, {}, true); },
       TBrushStyle::bsSolid, kyplat::clLime, TPenStyle::psSolid, kyplat::clRed},
      {"progress bar",
       [](TKyGroup* g) {
         return TKyProgressBar::CreateProgressBar(g, 0, 100, 50, 20, kyplat::clNavy,
                                                  kyplat::clBlue);
       },
       TBrushStyle::bsSolid, kyplat::clBlue, TPenStyle::psSolid, kyplat::clNavy},
  };
  for (const StateCase& c : cases) {
    const std::unique_ptr<TKyCustomItem> item = c.make(group);
    kyplat::TCanvas& canvas = Canvas();
    // Brush and pen are set anew for each row, as the one before may have changed them: the
    // placeholder leaves a dotted pen. The brush is given just a colour, and the picture row still
    // expects it solid although the check box row before it ends with a clear one.
    canvas.Brush().SetColor(kyplat::clLime);
    canvas.Pen().SetColor(kyplat::clRed);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
    Advance(*item);
    EXPECT_EQ(canvas.Brush().Style(), c.brushStyle) << c.name;
    EXPECT_EQ(canvas.Brush().Color(), c.brushColor) << c.name;
    EXPECT_EQ(canvas.Pen().Style(), c.penStyle) << c.name;
    EXPECT_EQ(canvas.Pen().Color(), c.penColor) << c.name;
  }
}

// In a painted group the items start from a solid brush in the body colour;
// a progress bar fills its inside with whatever brush the item before it left.
TEST_F(PassiveItemsTest, ProgressBarsInAGroupFillWithTheBrushTheirNeighbourLeft) {
  // Shows through wherever an item leaves its inside unfilled, which makes a clear brush
  // distinguishable from one in the body colour.
  const TColor watermark = kyplat::FromHex(0x30C0C0);
  const auto mark = Filled(200, 400, watermark);
  bar->BeginUpdate();
  TKyGroup* g = group;
  g->SetBackground(mark.get());
  // At position 0 the fill is empty, so the middle of each bar shows nothing but the brush it was
  // given. The y values add up from the advances: 48 + 28 = 76, + 20 = 96, + 28 = 124, + 28 = 152.
  // A change of order or height moves the probes below and changes the expected colours.
  g->AddProgressBar(0, 100, 0, 20, kyplat::clNavy, kyplat::clRed);   // y 48, first
  g->AddItem("Rename", "hint", 1, 0);                                // y 76, 20
  g->AddProgressBar(0, 100, 0, 20, kyplat::clNavy, kyplat::clBlue);  // y 96, after a menu item
  g->AddProgressBar(0, 100, 0, 20, kyplat::clNavy, kyplat::clRed);   // y 124, after a bar
  g->AddLine("ab", kyplat::clBlack, {}, false);                      // y 152, after a bar
  bar->EndUpdate();
  bar->Repaint();
  const TBitmap& buffer = *bar->PaintBox()->Buffer();
  // The probes are 10 rows into their bars and well inside the frames, away from the frame's line.
  EXPECT_EQ(At(buffer, 12 + 50, 48 + 10), kBodyRGB) << "first item: the body colour";
  EXPECT_EQ(At(buffer, 12 + 50, 96 + 10), watermark) << "after a menu item: not filled";
  EXPECT_EQ(At(buffer, 12 + 50, 124 + 10), kyplat::ColorToRGB(kyplat::clBlue))
      << "after a bar: its fill colour";
  // The top left pixel of the text's first cell, 12 pixels in from the item's x. It is background
  // and not stroke, so it has the colour of the brush left by the bar above.
  EXPECT_EQ(At(buffer, 12 + 12, 152), kyplat::ColorToRGB(kyplat::clRed))
      << "text after a bar: opaque in its fill colour";
}

}  // namespace
}  // namespace kybar::testing
