#pragma once
// TKyGroup: one collapsible group of the bar: a header (caption, optional icon
// from the bar's GroupIcons, arrow button) over a body of items. TKyGroups:
// the bar's owning list of groups, top to bottom.
//
// Geometry of a group painted at (x, y), W = Width(), T = y + 32 (the body's
// top), V = VisibleHeight():
//   header slot, header clip       (x, y, x + W, y + 32)
//   header band, HeaderRect()      (x, y + 9, x + W, y + 32)
//   icon                           top-left at (x, y)
//   caption                        left x + 40 with an icon, x + 8 without;
//                                  top y + 8 + (24 - text height) div 2,
//                                  clipped to (x, y, x + W - 25, y + 32)
//   body clip                      (x, T, x + W, T + V)
//   first item                     T + 8, moved up by FullHeight - V while
//                                  animating
//   gap below the group            8
// Measure advances the layout by 32 + FullHeight + 8 for an expanded or
// expanding group and by 40 for a collapsed or collapsing one.

#include <memory>
#include <string>
#include <vector>

#include "item.h"
#include "types.h"
#include "../platform/controls/timer.h"
#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/color.h"
#include "../platform/graphics/font_style.h"
#include "../platform/graphics/geometry.h"

namespace kybar {

class TKyGroup : public kyplat::TObject {
 public:
  using TItemList = std::vector<std::unique_ptr<TKyCustomItem>>;

  // Made only by TKyGroups::Add. Expanded; heights 25 until the first
  // measure; width = the bar's client width - 24; no icon, no watermark; a
  // disabled 30 ms timer.
  explicit TKyGroup(TKyBar* bar);
  // Clears the bar's hot object if it is this group, then frees the items,
  // the timer and the watermark, in this order.
  ~TKyGroup() override;

  // Each sets its field and repaints the bar unless it is in an update.
  void SetCaption(std::string caption);
  void SetSpecial(bool special);
  void SetImageIndex(int index);
  // The group keeps its own copy of the picture (one bitmap, reused); nullptr
  // frees it. Does not repaint.
  void SetBackground(const kyplat::TBitmap* picture);

  // Appends an item (the add operations of the item kinds end here). Neither
  // lays out nor repaints.
  void AppendItem(std::unique_ptr<TKyCustomItem> item);

  // The add operations of the item kinds: each creates one item with its
  // kind's value constructor and appends it; none lays out or repaints (some
  // constructors repaint the bar before the item is in the list). New content
  // shows after the next layout pass and repaint.
  //
  // A menu item (menu_item.h); only on a bar with ItemIcons, else nothing.
  void AddItem(const std::string& Caption, const std::string& Hint, int Id, int ImageIndex);
  // A check box (check_box.h), with or without ItemIcons.
  void AddCheckBox(const std::string& Caption, const std::string& Hint, int Id, bool Checked,
                   bool Enabled, bool Flat);
  // A picture item with a 153-wide copy of the graphic (picture_item.h);
  // nullptr gives one without a picture. The caller keeps the graphic.
  void AddPicture(const kyplat::TBitmap* Graphic);
  // A text line (line_item.h).
  void AddLine(const std::string& Text, kyplat::TColor Color, kyplat::TFontStyles FontStyle,
               bool WordWrap);
  // A progress bar (progress_item.h).
  void AddProgressBar(int Minimum, int Maximum, int Position, int BarHeight,
                      kyplat::TColor FrameColor, kyplat::TColor BarColor);

  // Measures the body (FullHeight) and advances y past the group. Does
  // nothing during an update.
  void Measure(kyplat::TBitmap& bitmap, int& x, int& y);
  // Measures the group alone with the paint box's buffer from (0, 0).
  void UpdateHeight();
  // Paints header and body, records HeaderRect and BodyRect and advances y.
  // Leaves no clip region on the canvas. Does nothing during an update.
  void Paint(kyplat::TBitmap& bitmap, int& x, int& y);

  // Opens, closes or reverses; the timer's tick steps the animation.
  void Toggle();
  void AnimationTick(kyplat::TObject* Sender);

  int Speed() const { return FSpeed; }
  int MaxSpeed() const { return FMaxSpeed; }
  int TargetHeight() const { return FTargetHeight; }
  int VisibleHeight() const { return FVisibleHeight; }
  const kyplat::TBitmap* Background() const { return FBackground.get(); }
  TKyBar* Bar() const { return FBar; }
  int ImageIndex() const { return FImageIndex; }
  const TItemList& Items() const { return FItems; }
  int ItemCount() const { return static_cast<int>(FItems.size()); }
  bool Special() const { return FSpecial; }
  TKyGroupState State() const { return FState; }
  kyplat::TTimer* Timer() const { return FTimer.get(); }
  const std::string& Caption() const { return FCaption; }
  const kyplat::TRect& HeaderRect() const { return FHeaderRect; }
  const kyplat::TRect& BodyRect() const { return FBodyRect; }
  int FullHeight() const { return FFullHeight; }
  int Width() const { return FWidth; }

 private:
  friend class TKyBar;

  // Repaints the bar unless it is in an update.
  void RepaintBar();
  // The header colour by the special flag and the hot state.
  kyplat::TColor HeaderColor(bool hot) const;

  int FSpeed = 0;
  int FMaxSpeed = 0;
  int FTargetHeight = 25;
  int FVisibleHeight = 25;
  std::unique_ptr<kyplat::TBitmap> FBackground;
  TKyBar* FBar;
  int FImageIndex = -1;
  TItemList FItems;
  bool FSpecial = false;
  TKyGroupState FState = gsExpanded;
  std::unique_ptr<kyplat::TTimer> FTimer;
  std::string FCaption;
  kyplat::TRect FHeaderRect{};
  kyplat::TRect FBodyRect{};
  int FFullHeight = 25;
  int FWidth = 0;
};

// The bar's groups, owned, in top-to-bottom order.
class TKyGroups : public kyplat::TObject {
 public:
  explicit TKyGroups(TKyBar* bar);
  ~TKyGroups() override;

  // Creates a group for the bar, sets its caption and special flag (each of
  // which repaints the bar unless it is in an update), appends it, marks the
  // bar's layout dirty and returns it.
  TKyGroup* Add(const std::string& Caption, bool Special);
  // The group at a zero-based index; std::out_of_range outside 0 .. Count - 1.
  TKyGroup* Items(int Index) const;
  int Count() const { return static_cast<int>(FList.size()); }
  TKyBar* Bar() const { return FBar; }

 private:
  std::vector<std::unique_ptr<TKyGroup>> FList;
  TKyBar* FBar;
};

// Step limit of an animation: 1 + n * step, where n is the smallest number of
// steps 1, 1 + step, 1 + 2 step ... whose sum reaches |b - a|.
int RampLimit(int a, int b, int step);

}  // namespace kybar
