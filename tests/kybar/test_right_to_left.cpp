// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The right-to-left bar: the documented layout mirrored in the buffer's
// width, pictures and text the right way round, the pointer and the keyboard
// following the screen, the scroll bar on the left; left to right untouched.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "items_test.h"

namespace kybar::testing {
namespace {

using kyplat::Rect;
using kyplat::TRect;

// The content, with the fixed face (6 pixels a byte, text height 13), 16 x 16
// item icons, a 32 x 32 group icon and groups 200 wide at x = 12 in a bar
// 224 wide (no scroll bar). Layout rectangles, left to right:
//
// group 0 "Group" (icon 0) from y 8: slot (12, 8, 212, 40), band
//   (12, 17, 212, 40); icon (12, 8, 44, 40); caption at x + 40 = 52, top
//   8 + 8 + (24 - 13) / 2 = 21, 30 wide: (52, 21, 82, 34); arrow button
//   25 x 23 at (x + W - 25, y + 9): (187, 17, 212, 40).
//   A "Alpha" (icon 0): ItemRect (24, 48, 76, 64), icon (24, 48, 40, 64),
//     text at x + 34 = 46, one row down (16 - 13) / 2: (46, 49, 76, 62).
//   C check box "Check": box (24, 68, 40, 84), image cell inside it
//     (25, 69, 38, 82), ItemRect (24, 68, 76, 84).
//   body (12, 40, 212, 96): 8 + 20 + 20 + 8.
// group 1 "More" (no icon) from y 104: band (12, 113, 212, 136).
//
// Mirrored in the buffer's width 224: x' = 224 - x - w.
constexpr int kWidth = 224;
constexpr TRect Mirror(const TRect& r) { return {kWidth - r.Right, r.Top, kWidth - r.Left, r.Bottom}; }

constexpr TRect kBand0{12, 17, 212, 40};
constexpr TRect kGroupIcon{12, 8, 44, 40};
constexpr TRect kCaption0{52, 21, 82, 34};
constexpr TRect kButton0{187, 17, 212, 40};
constexpr TRect kItemA{24, 48, 76, 64};
constexpr TRect kIconA{24, 48, 40, 64};
constexpr TRect kTextA{46, 49, 76, 62};
constexpr TRect kItemC{24, 68, 76, 84};
constexpr TRect kCellC{25, 69, 38, 82};
constexpr TRect kBody0{12, 40, 212, 96};
constexpr TRect kBand1{12, 113, 212, 136};

constexpr kyplat::TColor kGroupIconRGB = kyplat::FromHex(0x2040C0);

class RightToLeftTest : public ItemsTest {
 protected:
  RightToLeftTest() {
    bar->SetHeight(400);
    groupIcon = Filled(32, 32, kGroupIconRGB);
    // One corner of its own, so that a picture drawn the wrong way round shows.
    Put(*groupIcon, 0, 0, kyplat::FromHex(0xFFFF00));
    groupIcons.Add(*groupIcon);
    Put(*icon, 0, 5, kyplat::FromHex(0x00FFFF));
    icons.Clear();
    icons.Add(*icon);
    bar->SetGroupIcons(&groupIcons);
    bar->BeginUpdate();
    g0 = group;
    g0->SetImageIndex(0);
    g0->AddItem("Alpha", "Alpha hint", 1, 0);
    g0->AddCheckBox("Check", "Check hint", 3, true, true, true);
    g1 = bar->Groups().Add("More", false);
    g1->AddItem("Echo", "Echo hint", 5, 0);
    bar->EndUpdate();
    bar->Repaint();
    bar->SetOnMenuItemClick([this](kyplat::TObject*, int id) { clicks.push_back(id); });
  }
  ~RightToLeftTest() override { form.reset(); }  // before the image lists go

  TKyMenuItem* A() const { return dynamic_cast<TKyMenuItem*>(g0->Items()[0].get()); }
  TKyCheckBox* C() const { return dynamic_cast<TKyCheckBox*>(g0->Items()[1].get()); }

  std::unique_ptr<TBitmap> Buffer() const {
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*bar->PaintBox()->Buffer());
    return copy;
  }

  std::unique_ptr<TBitmap> groupIcon;
  kyplat::TImageList groupIcons{32, 32};
  TKyGroup* g0 = nullptr;
  TKyGroup* g1 = nullptr;
  std::vector<int> clicks;
};

// The first pixel of `r` in `mirrored` that is not the pixel of `layout` in
// `plain` at the same place counted from the left (`flipped`: from the right).
std::string FirstUnlike(const TBitmap& mirrored, const TRect& r, const TBitmap& plain,
                        const TRect& layout, bool flipped) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int i = 0; i < r.Width(); ++i) {
      const int from = flipped ? layout.Right - 1 - i : layout.Left + i;
      if (At(mirrored, r.Left + i, y) != At(plain, from, y))
        return std::to_string(r.Left + i) + "," + std::to_string(y);
    }
  return "";
}

TEST_F(RightToLeftTest, RectanglesAreTheDocumentedOnesMirroredInTheBuffersWidth) {
  // Off by default: the documented rectangles are where things show.
  EXPECT_FALSE(bar->RightToLeft());
  EXPECT_EQ(bar->VisualRect(kItemA), kItemA);
  const auto plain = Buffer();

  bar->SetRightToLeft(true);
  EXPECT_TRUE(bar->RightToLeft());
  EXPECT_EQ(bar->PaintBox()->Buffer()->Width(), kWidth);
  // The layout itself is the documented one ...
  EXPECT_EQ(g0->HeaderRect(), kBand0);
  EXPECT_EQ(g0->BodyRect(), kBody0);
  EXPECT_EQ(g0->CaptionRect(), kCaption0);
  EXPECT_EQ(A()->ItemRect(), kItemA);
  EXPECT_EQ(C()->ItemRect(), kItemC);
  EXPECT_EQ(g1->HeaderRect(), kBand1);
  // ... and shows mirrored.
  const struct {
    TRect layout;
    TRect shown;
  } rects[] = {
      {kBand0, {12, 17, 212, 40}},   {kCaption0, {142, 21, 172, 34}}, {kItemA, {148, 48, 200, 64}},
      {kItemC, {148, 68, 200, 84}},  {kBody0, {12, 40, 212, 96}},     {kBand1, {12, 113, 212, 136}},
      {kButton0, {12, 17, 37, 40}},  {kIconA, {184, 48, 200, 64}},    {kCellC, {186, 69, 199, 82}},
      {kGroupIcon, {180, 8, 212, 40}},
  };
  for (const auto& r : rects) {
    EXPECT_EQ(bar->VisualRect(r.layout), r.shown);
    EXPECT_EQ(Mirror(r.layout), r.shown);
  }

  // Pictures and text keep their orientation at their mirrored places; the
  // skin's arrow button is mirrored with the layout.
  const auto mirrored = Buffer();
  const struct {
    const char* what;
    TRect layout;
    bool flipped;
  } parts[] = {
      {"group icon", kGroupIcon, false}, {"header caption", kCaption0, false},
      {"item icon", kIconA, false},      {"item text", kTextA, false},
      {"check image", kCellC, false},    {"arrow button", kButton0, true},
  };
  for (const auto& p : parts)
    EXPECT_EQ(FirstUnlike(*mirrored, Mirror(p.layout), *plain, p.layout, p.flipped), "") << p.what;
  // The icon's marked corner is at its left on screen too.
  EXPECT_EQ(At(*mirrored, 184, 53), kyplat::FromHex(0x00FFFF));
  EXPECT_EQ(At(*mirrored, 180, 8), kyplat::FromHex(0xFFFF00));
  // Where the layout had them there is body or band now.
  EXPECT_EQ(At(*mirrored, 30, 55), kBodyRGB);
}

TEST_F(RightToLeftTest, EverythingButPicturesAndTextIsTheLeftToRightPictureFlipped) {
  const auto plain = Buffer();
  bar->SetRightToLeft(true);
  const auto mirrored = Buffer();
  ASSERT_EQ(mirrored->Width(), plain->Width());
  ASSERT_EQ(mirrored->Height(), plain->Height());
  // The parts with an orientation of their own, at either place.
  // Group 1's caption "More" is at x + 8 = 20, top 104 + 13 = 117; its item
  // "Echo" from 144.
  const std::vector<TRect> own = {kGroupIcon, kCaption0, kItemA, kItemC, Rect(20, 117, 44, 130),
                                  Rect(24, 144, 70, 160)};
  const auto ownPixel = [&](int x, int y) {
    for (const TRect& r : own)
      if (r.Contains({x, y}) || Mirror(r).Contains({x, y})) return true;
    return false;
  };
  int compared = 0;
  for (int y = 0; y < plain->Height(); ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (ownPixel(x, y)) continue;
      ++compared;
      ASSERT_EQ(At(*mirrored, x, y), At(*plain, kWidth - 1 - x, y)) << x << "," << y;
    }
  EXPECT_GT(compared, kWidth * plain->Height() / 2);
}

TEST_F(RightToLeftTest, ThePointerHitsWhatShowsUnderIt) {
  bar->SetRightToLeft(true);
  // The buffer's points: Alpha's text now at 148 .. 178.
  EXPECT_EQ(bar->ObjectAt(160, 55), A());
  EXPECT_EQ(bar->ObjectAt(40, 55), nullptr);  // where the layout has it
  EXPECT_EQ(bar->ObjectAt(20, 25), g0);
  // Screen readers get the rectangles that show.
  kyplat::TAccessibleNode* alpha = bar->AccessibleRoot()->Child(0)->Child(1);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->Bounds(), Mirror(kItemA));
  backend.MouseMove(160, 55);
  EXPECT_EQ(bar->Hot(), A());
  EXPECT_EQ(bar->Hint(), "Alpha hint");
  // The hint keeps clear of the item where it shows.
  EXPECT_EQ(bar->HintArea(), Mirror(kItemA));
  // The hot look (underline in the hot colour) is drawn at the mirrored place.
  const auto hot = Buffer();
  EXPECT_NE(FirstOther(*hot, Mirror(kTextA), kBodyRGB), "");
  bool hotText = false;
  for (int y = kTextA.Top; y < kTextA.Bottom + 2; ++y)
    for (int x = 148; x < 178; ++x) hotText = hotText || At(*hot, x, y) == kHotRGB;
  EXPECT_TRUE(hotText);

  backend.MouseMove(150, 75);
  EXPECT_EQ(bar->Hot(), C());
  backend.Click(150, 75);
  EXPECT_FALSE(C()->Checked());
  EXPECT_EQ(clicks, (std::vector<int>{3}));
  bar->SetAnimate(false);
  backend.MouseMove(20, 25);
  backend.Click(20, 25);
  EXPECT_EQ(g0->State(), gsCollapsed);
}

TEST_F(RightToLeftTest, LeftAndRightSwapAndTheFocusFrameIsMirrored) {
  bar->SetAnimate(false);
  backend.MouseMove(100, 5);
  backend.Click(100, 5);
  const auto before = Buffer();
  bar->SetRightToLeft(true);
  const auto plain = Buffer();
  backend.PressKey(kyplat::VK_HOME);
  ASSERT_EQ(bar->FocusObject(), g0);
  // The frame one pixel round the caption: (51, 20, 83, 35), shown at
  // (141, 20, 173, 35); nothing else changed.
  const TRect frame = Mirror(Rect(51, 20, 83, 35));
  const auto framed = Buffer();
  int changed = 0;
  for (int y = 0; y < plain->Height(); ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (At(*framed, x, y) == At(*plain, x, y)) continue;
      ++changed;
      const bool border = frame.Contains({x, y}) &&
                          (x == frame.Left || x == frame.Right - 1 || y == frame.Top || y == frame.Bottom - 1);
      EXPECT_TRUE(border) << x << "," << y;
    }
  EXPECT_GT(changed, 0);

  // Right closes, Left opens; + and - as always.
  backend.PressKey(kyplat::VK_RIGHT);
  EXPECT_EQ(g0->State(), gsCollapsed);
  backend.PressKey(kyplat::VK_RIGHT);
  EXPECT_EQ(g0->State(), gsCollapsed);
  backend.PressKey(kyplat::VK_LEFT);
  EXPECT_EQ(g0->State(), gsExpanded);
  backend.PressKey(kyplat::VK_SUBTRACT);
  EXPECT_EQ(g0->State(), gsCollapsed);
  backend.PressKey(kyplat::VK_ADD);
  EXPECT_EQ(g0->State(), gsExpanded);

  // Back to left to right: the keys and the picture as they were.
  form->SetActiveControl(nullptr);
  bar->SetRightToLeft(false);
  EXPECT_EQ(FirstDifference(*Buffer(), *before), "");
  form->SetActiveControl(bar);
  backend.PressKey(kyplat::VK_HOME);
  backend.PressKey(kyplat::VK_LEFT);
  EXPECT_EQ(g0->State(), gsCollapsed);
  backend.PressKey(kyplat::VK_RIGHT);
  EXPECT_EQ(g0->State(), gsExpanded);
}

TEST_F(RightToLeftTest, TheScrollBarIsOnTheLeftAndTheClientAreaBesideIt) {
  // Content 200 high in a bar 150 high: the scroll bar shows, the groups are
  // 224 - 17 - 24 = 183 wide, group 0's band (12, 17, 195, 40).
  bar->SetHeight(150);
  ASSERT_TRUE(bar->VertScrollBar().IsScrollBarVisible());
  EXPECT_EQ(g0->HeaderRect(), Rect(12, 17, 195, 40));
  const auto ltrScreen = backend.Screen(*form);
  EXPECT_FALSE(backend.PeerOf(*bar)->ScrollBar(kyplat::TScrollBarKind::sbVertical).Left);

  bar->SetRightToLeft(true);
  EXPECT_TRUE(bar->VertScrollBar().IsScrollBarVisible());
  EXPECT_TRUE(backend.PeerOf(*bar)->ScrollBar(kyplat::TScrollBarKind::sbVertical).Left);
  EXPECT_EQ(bar->ClientRect(), Rect(17, 0, 224, 150));
  EXPECT_EQ(bar->ClientWidth(), 207);
  EXPECT_EQ(g0->Width(), 183);
  EXPECT_EQ(bar->VisualRect(g0->HeaderRect()), Rect(29, 17, 212, 40));

  // On screen the bar's columns 0 .. 16 are the scroll bar's (as 207 .. 223
  // were), and the rest is the left-to-right picture mirrored in the
  // buffer's width: the band's left edge at 29, its right at 211.
  const auto screen = backend.Screen(*form);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 17; ++x)
      ASSERT_EQ(At(*screen, x, y), At(*ltrScreen, 207 + x, y)) << x << "," << y;
  EXPECT_EQ(At(*screen, 29, 30), At(*ltrScreen, 194, 30));  // the arrow button, mirrored
  EXPECT_EQ(At(*screen, 211, 60), At(*ltrScreen, 12, 60));  // the body's frame
  EXPECT_EQ(At(*screen, 28, 60), At(*ltrScreen, 195, 60));  // the bar's background
  // The pointer over the scroll bar is on no object.
  backend.MouseMove(5, 25);
  EXPECT_EQ(bar->Hot(), nullptr);
  backend.MouseMove(40, 25);
  EXPECT_EQ(bar->Hot(), g0);
}

TEST_F(RightToLeftTest, LeftToRightIsUnchangedAndComesBackExactly) {
  // A bar made afresh, and one that was right to left for a while, show the
  // same screen pixel for pixel.
  const auto first = backend.Screen(*form);
  bar->SetRightToLeft(true);
  const auto mirrored = backend.Screen(*form);
  EXPECT_NE(FirstDifference(*mirrored, *first), "");
  bar->SetRightToLeft(false);
  EXPECT_FALSE(bar->PaintBox()->Mirrored());
  EXPECT_EQ(FirstDifference(*backend.Screen(*form), *first), "");
  EXPECT_EQ(bar->ClientRect(), Rect(0, 0, 224, 400));
}

// On a dense screen the buffer is Scaled(224) = 448 device pixels wide and
// the layout mirrors in it; the pointer's window position goes to device
// pixels first (floor(p * 2)), then to the layout's column.
TEST_F(RightToLeftTest, AtTwoTheLayoutMirrorsInTheBuffersDevicePixels) {
  bar->SetScale(2);
  bar->Repaint();
  // Left Scaled(12) + 12 = 24 + 24, the text at 24 + 32 + Scaled(18) = 92,
  // 30 wide in the fixed face (which keeps its size).
  const TRect item = A()->ItemRect();
  ASSERT_EQ(item, Rect(48, 96, 122, 128));
  bar->SetRightToLeft(true);
  ASSERT_EQ(bar->PaintBox()->Buffer()->Width(), 448);
  EXPECT_EQ(bar->VisualRect(item), Rect(326, 96, 400, 128));
  // Window pixels 163 .. 199 show it: (326 .. 399) / 2.
  backend.MouseMove(170, 55);
  EXPECT_EQ(bar->Hot(), A());
  backend.MouseMove(30, 55);
  EXPECT_EQ(bar->Hot(), nullptr);
  backend.MouseMove(162, 55);
  EXPECT_EQ(bar->Hot(), nullptr);
  backend.MouseMove(199, 55);
  EXPECT_EQ(bar->Hot(), A());
  EXPECT_EQ(bar->HintArea(), Rect(163, 48, 200, 64));
}

// A header's badge and action buttons, mirrored with the rest. With two
// actions (P0 = x + W - 25 = 187): action k's square has its left at
// P0 - 2 - (2 - k) * 20 - (1 - k) * 2, rows y + 10 .. y + 30: (143, 18, 163,
// 38) and (165, 18, 185, 38), their icons 2 inside; the badge "3" (6 wide)
// ends 4 left of the first, 6 + 12 wide: columns 121 .. 138.
TEST_F(RightToLeftTest, AHeadersBadgeAndButtonsAreMirroredAndHitWhereTheyShow) {
  std::vector<int> reported;
  bar->SetOnHeaderAction([&](kyplat::TObject*, TKyGroup*, int id) { reported.push_back(id); });
  TKyHeaderAction* first = g0->AddHeaderAction(21, 0, "First");
  TKyHeaderAction* second = g0->AddHeaderAction(22, 0, "Second");
  g0->SetBadge("3");
  bar->Repaint();
  ASSERT_EQ(first->ButtonRect(), Rect(143, 18, 163, 38));
  ASSERT_EQ(second->ButtonRect(), Rect(165, 18, 185, 38));
  ASSERT_EQ(g0->BadgeRect().Left, 121);
  ASSERT_EQ(g0->BadgeRect().Right, 139);
  const auto plain = Buffer();

  bar->SetRightToLeft(true);
  EXPECT_EQ(bar->VisualRect(first->ButtonRect()), Rect(61, 18, 81, 38));
  EXPECT_EQ(bar->VisualRect(second->ButtonRect()), Rect(39, 18, 59, 38));
  const auto mirrored = Buffer();
  // The icons the right way round (the marked pixel at their left), and the
  // badge with its text as it was, at the mirrored places.
  EXPECT_EQ(FirstUnlike(*mirrored, Rect(63, 20, 79, 36), *plain, Rect(145, 20, 161, 36), false), "");
  EXPECT_EQ(At(*mirrored, 63, 25), kyplat::FromHex(0x00FFFF));
  const TRect badge = g0->BadgeRect();
  EXPECT_EQ(FirstUnlike(*mirrored, Mirror(badge), *plain, badge, false), "");

  backend.MouseMove(49, 28);
  EXPECT_EQ(bar->Hot(), second);
  backend.Click(49, 28);
  backend.MouseMove(71, 28);
  backend.Click(71, 28);
  EXPECT_EQ(reported, (std::vector<int>{22, 21}));

  // The keys follow the screen: from the header Left goes to the first
  // button (the nearest on screen), on to the second, and Right comes back.
  backend.MouseMove(100, 5);
  backend.Click(100, 5);
  backend.PressKey(kyplat::VK_HOME);
  backend.PressKey(kyplat::VK_LEFT);
  EXPECT_EQ(bar->FocusObject(), first);
  backend.PressKey(kyplat::VK_LEFT);
  EXPECT_EQ(bar->FocusObject(), second);
  backend.PressKey(kyplat::VK_RIGHT);
  backend.PressKey(kyplat::VK_RIGHT);
  EXPECT_EQ(bar->FocusObject(), g0);
  EXPECT_EQ(g0->State(), gsExpanded);
}

// The program's direction (as the headless desktop sets it): bars that were
// given none follow it, one made while it holds starts mirrored, and a bar
// whose program chose stays as chosen until it follows again.
TEST_F(RightToLeftTest, BarsFollowTheProgramsDirectionUntilGivenTheirOwn) {
  struct TRestore {
    ~TRestore() { kyplat::Application.SetRightToLeft(false); }
  } restore;
  const auto plain = Buffer();
  EXPECT_TRUE(bar->DirectionFromApplication());
  backend.SetRightToLeft(true);
  EXPECT_TRUE(kyplat::Application.RightToLeft());
  EXPECT_TRUE(bar->RightToLeft());
  EXPECT_EQ(bar->VisualRect(kItemA), Mirror(kItemA));
  EXPECT_EQ(bar->ObjectAt(160, 55), A());

  TKyBar* late = kyplat::Create<TKyBar>(form.get());
  late->SetParent(form.get());
  late->SetLeft(230);
  EXPECT_TRUE(late->RightToLeft());
  EXPECT_TRUE(late->PaintBox()->Mirrored());
  late->SetRightToLeft(false);
  EXPECT_FALSE(late->DirectionFromApplication());

  backend.SetRightToLeft(false);
  EXPECT_FALSE(bar->RightToLeft());
  EXPECT_EQ(FirstDifference(*Buffer(), *plain), "");
  backend.SetRightToLeft(true);
  EXPECT_TRUE(bar->RightToLeft());
  EXPECT_FALSE(late->RightToLeft());  // its own
  late->FollowApplicationDirection();
  EXPECT_TRUE(late->RightToLeft());
  // A bar that goes stops listening.
  late->Free();
  backend.SetRightToLeft(false);
  EXPECT_FALSE(bar->RightToLeft());
}

}  // namespace
}  // namespace kybar::testing
