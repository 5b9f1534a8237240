// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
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

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bar_object.h"
#include "header_action.h"
#include "item.h"
#include "types.h"
#include "../platform/controls/timer.h"
#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/color.h"
#include "../platform/graphics/font_style.h"
#include "../platform/graphics/geometry.h"
#include "kybar_export.h"

namespace kybar {

struct TGroupGeometryMemo;
struct TGroupMeasureMemo;
struct TGroupPaintInputs;
struct TGroupMeasureInputs;
struct TMemoCanvas;

class KYBAR_EXPORT TKyGroup : public TKyBarObject {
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
  // frees it. Does not repaint. Drops the pictures SetBackgroundSizes gave.
  void SetBackground(const kyplat::TBitmap* picture);
  // The same watermark drawn by the program for dense screens (copied): at a
  // factor f the group takes the one that is exactly Scaled(width) x
  // Scaled(height) of the watermark, as it is; without one it resamples the
  // watermark. Pictures of other sizes are kept for other factors. Does not
  // repaint.
  void SetBackgroundSizes(const std::vector<const kyplat::TBitmap*>& pictures);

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

  // ---- Informative headers (header_action.h; header_extras.cpp) ----
  // The badge text (a count, a short summary; empty: none, the default).
  // Shown at once, as a caption change is.
  const std::string& Badge() const { return FBadge; }
  void SetBadge(std::string badge);
  // The attention state (off by default).
  bool Attention() const { return FAttention; }
  void SetAttention(bool attention);
  // Appends an action button (at most kMaxHeaderActions: a fourth raises
  // std::length_error and changes nothing) and returns it; Id is what
  // OnHeaderAction reports, ImageIndex an index into the bar's ItemIcons
  // (-1: none), Hint the button's hint and its accessible name. Shown at
  // once.
  TKyHeaderAction* AddHeaderAction(int Id, int ImageIndex, const std::string& Hint);
  // Frees the action at Index (0 .. HeaderActionCount() - 1;
  // std::out_of_range otherwise, nothing changed), or every one.
  void DeleteHeaderAction(int Index);
  void ClearHeaderActions();
  int HeaderActionCount() const { return static_cast<int>(FActions.size()); }
  // nullptr outside 0 .. HeaderActionCount() - 1.
  TKyHeaderAction* HeaderAction(int Index) const;
  // The position of the action among the group's, or -1.
  int IndexOfHeaderAction(const TKyHeaderAction* action) const;
  // Where the last paint put the badge's frame (empty without a badge).
  const kyplat::TRect& BadgeRect() const { return FBadgeRect; }

  // ---- Changing the content (group_edit.cpp) ----
  // Content that follows the program's state (an explorer pane's details
  // follow the selection) changes through these. Unlike the add operations
  // above, each shows its change at once: outside an update it marks the
  // bar's layout dirty and repaints the bar (which lays out first); inside an
  // update it only marks the layout dirty, so nothing is measured or painted
  // and EndUpdate lays the new content out (the next Repaint shows it, as
  // after building content with the add operations).
  //
  // Indexes are zero-based. An index out of range raises std::out_of_range
  // naming the index and the item count, and changes nothing. An insert
  // takes 0 .. ItemCount() (ItemCount() appends); a delete 0 .. ItemCount() - 1.
  //
  // Removing the bar's hot object (a hot item, or every item with Clear)
  // lets go of it first: the bar has no hot object, no hint shows and the
  // pointer is the default one until the pointer moves again; a button held
  // over the removed item ends in no click. An item may be removed from its
  // own OnMenuItemClick handler. The pointer is not hit-tested again: an
  // item that moved under a pointer standing still becomes hot with the next
  // move, as after any change of layout.
  //
  // Each insert creates the item as its add operation does and returns it.
  // Like AddItem, InsertItem creates nothing on a bar without ItemIcons and
  // returns nullptr (the index is checked all the same).
  TKyMenuItem* InsertItem(int Index, const std::string& Caption, const std::string& Hint, int Id,
                          int ImageIndex);
  TKyCheckBox* InsertCheckBox(int Index, const std::string& Caption, const std::string& Hint,
                              int Id, bool Checked, bool Enabled, bool Flat);
  TKyBmp* InsertPicture(int Index, const kyplat::TBitmap* Graphic);
  TKyLine* InsertLine(int Index, const std::string& Text, kyplat::TColor Color,
                      kyplat::TFontStyles FontStyle, bool WordWrap);
  TKyProgressBar* InsertProgressBar(int Index, int Minimum, int Maximum, int Position,
                                    int BarHeight, kyplat::TColor FrameColor,
                                    kyplat::TColor BarColor);
  // Any item made by the caller (a TKyCustomItem of the caller's own kind,
  // created for this group); returns it. A null item or one made for another
  // group raises std::invalid_argument.
  TKyCustomItem* InsertCustomItem(int Index, std::unique_ptr<TKyCustomItem> item);
  // Frees the item at Index.
  void DeleteItem(int Index);
  // Frees every item; the group stays, with an empty body.
  void Clear();
  // The position of the item in this group's list, or -1.
  int IndexOfItem(const TKyCustomItem* item) const;

  // Measures the body (FullHeight) and advances y past the group. Does
  // nothing during an update.
  void Measure(kyplat::TBitmap& bitmap, int& x, int& y);
  // Measures the group alone with the paint box's buffer from (0, 0).
  void UpdateHeight();
  // The bar's client width changed, and a layout pass follows: the group
  // takes the bar's GroupWidth. A group whose measure is not remembered
  // (group_memo_p.h) also measures itself alone from the content's left
  // edge at once; the layout pass measures every group.
  void WidthChanged();
  // The body's height (paddings and visible items) that an open group would
  // have at another drawing width, measured from the content's left edge;
  // the group is left as it was.
  int BodyHeightForWidth(kyplat::TBitmap& bitmap, int width);
  // The bar's scale changed: the scaled watermark is made again at the next
  // paint, and every item is told (TKyCustomItem::ScaleChanged).
  void ScaleChanged();
  // The body's height (padding and items) as Measure would find it now,
  // measured from where the last paint put the body; changes nothing of the
  // group.
  int MeasureBody(kyplat::TBitmap& bitmap);
  // The same height as the last Paint of an open or animating body found it
  // (items and padding); -1 before the first such paint.
  int PaintedBodyHeight() const { return FPaintedBody; }
  // Paints header and body, records HeaderRect and BodyRect and advances y.
  // Leaves no clip region on the canvas. Does nothing during an update.
  void Paint(kyplat::TBitmap& bitmap, int& x, int& y);
  // Paint restricted to the bitmap's rows [bandTop, bandBottom): those rows
  // become what Paint gives there, every other row is left as it is, and
  // everything else Paint does happens as it does (the rectangles recorded,
  // the items' painted rows, y's advance, the canvas's pen, brush and font
  // as Paint leaves them). An empty band draws nothing and records the
  // geometry alone.
  void PaintRows(kyplat::TBitmap& bitmap, int& x, int& y, int bandTop, int bandBottom);

  // Opens, closes or reverses; the timer's tick steps the animation. Asks
  // the bar's OnGroupToggling first and follows its policy; OnGroupToggled
  // when the group comes to rest in the other state (group_policy.h).
  void Toggle();
  void AnimationTick(kyplat::TObject* Sender);

  int Speed() const { return FSpeed; }
  int MaxSpeed() const { return FMaxSpeed; }
  int TargetHeight() const { return FTargetHeight; }
  int VisibleHeight() const { return FVisibleHeight; }
  const kyplat::TBitmap* Background() const { return FBackground.get(); }
  // The watermark as painted: the group's copy at the bar's scale 1, else
  // the program's picture for the scale (SetBackgroundSizes) or that copy
  // resampled to the scale (made at the first paint after a change).
  const kyplat::TBitmap* BackgroundForScale() const;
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
  // Where the last paint put the caption's text (clipped to the header).
  const kyplat::TRect& CaptionRect() const { return FCaptionRect; }
  // Open or opening: the body's items are shown.
  bool IsOpen() const { return FState == gsExpanded || FState == gsExpanding; }

  // The protocol (bar_object.h; item_protocol.cpp): the header is hit, takes
  // the focus and toggles the group.
  kyplat::TRect HitRect() const override { return FHeaderRect; }
  TKyGroup* LookGroup() const override { return const_cast<TKyGroup*>(this); }
  std::optional<kyplat::TCursor> HotCursor() const override { return kyplat::crHand; }
  bool CanFocus() const override { return true; }
  kyplat::TRect FocusRect() const override;
  TKyActivation Activate() override;
  TKyRole AccessibleRole() const override { return TKyRole::Grouping; }
  std::string AccessibleName() const override { return FCaption; }
  TKyAccessibleState AccessibleState() const override;

  // A stable name for the group in a saved state (pane_state.h), given by
  // the program; empty (the default) leaves the group out of saved states.
  const std::string& Key() const { return FKey; }
  void SetKey(std::string key) { FKey = std::move(key); }
  // Hidden by the bar's filter (pane_filter.h): no room, no hit, no focus.
  bool FilteredOut() const { return FFilteredOut; }
  // The state the group last came to rest in: open (expanded) or not.
  bool RestOpen() const { return FRestOpen; }
  // A token that turns false when the group is destroyed, for code that
  // raises a handler and must not touch a group the handler removed.
  std::shared_ptr<const bool> LifeToken() const { return FLife; }

  // Drops what the group remembers of its last measure and paint
  // (group_memo_p.h): the next ones lay every item out. The library calls it
  // when the item list changes; nothing else needs to.
  void ForgetGeometry();

  // What a memo compares to know that nothing it holds of the items and the
  // caption changed since it last held (the bar's and this group's change
  // stamps, bar.h).
  struct TChangeStamp {
    std::uint64_t Bar = 0;
    std::uint64_t Group = 0;
    friend bool operator==(const TChangeStamp&, const TChangeStamp&) = default;
  };
  TChangeStamp ChangeStamp() const;

 private:
  friend class TKyBar;

  // A change of the group or one of its items opens or closes.
  void StampChange() { ++FChangeStamp; }

  // Toggle after the policy and the events: the table of group_anim.cpp.
  void Move();
  // A group in motion comes to rest at once where it was heading (a state
  // being restored); nothing for a group at rest.
  void Settle();
  // Shows the group at rest, open or closed, at once and without telling
  // anyone (the filter's own opening, group_anim.cpp).
  void ShowAtRest(bool open);
  // The bar's bookkeeping of the group: the filter (pane_filter.cpp), the
  // body kept in view as it opens (follow_opening.cpp) and the toggling
  // handler running (group_policy.cpp).
  void SetFilteredOut(bool out) { FFilteredOut = out; }
  bool FollowsBody() const { return FFollowBody; }
  void SetFollowBody(bool follow) { FFollowBody = follow; }
  void SetAsking(bool asking) { FAsking = asking; }
  // Measures the body again as it is now (a handler filled it before it opens).
  void RemeasureBody(kyplat::TBitmap& bitmap) { FFullHeight = MeasureBody(bitmap); }
  // The end of every step of Move and of the ticks: lays out and repaints,
  // then reports a new resting state.
  void FinishStep();
  // The end of Toggle and of every tick: the bar's UpdateLayout, then its
  // Repaint.
  void LayOutAndRepaint();
  // The body height the animation's ramp runs on: FFullHeight in the
  // window's pixels (group_anim.cpp).
  int RampHeight() const;
  // Checks an index against the item count (the insert range when
  // forInsert); std::out_of_range naming the operation, index and count.
  void CheckItemIndex(const char* operation, int index, bool forInsert) const;
  // Puts the item at the index and shows the change.
  template <class T>
  T* InsertAt(int index, std::unique_ptr<T> item);
  // The header colour by the special flag and the hot state (the
  // attention colour under attention).
  kyplat::TColor HeaderColor(bool hot) const;
  // header_extras.cpp: the places of the badge and the actions for a
  // header painted at (x, y), the caption clip's right edge with them (the
  // canvas's font as it is on entry, its state left as it was).
  struct THeaderPlaces;
  THeaderPlaces PlaceHeaderExtras(kyplat::TCanvas& canvas, int x, int y) const;
  // Draws the badge and the actions where PlaceHeaderExtras put them and
  // records their rectangles; the canvas's state is left as it was.
  void PaintHeaderExtras(kyplat::TBitmap& bitmap, const THeaderPlaces& places, kyplat::TColor colour);
  // Records the rectangles alone (a header left undrawn).
  void RecordHeaderExtras(const THeaderPlaces& places);
  bool HasHeaderExtras() const { return !FBadge.empty() || !FActions.empty(); }
  // PaintRows without the memo.
  void PaintRowsDrawn(kyplat::TBitmap& bitmap, int& x, int& y, int bandTop, int bandBottom);
  // The remembered paint was made with the inputs a paint at (x, y) on the
  // canvas has now.
  bool MemoHolds(TGroupGeometryMemo& memo, const TGroupPaintInputs& inputs,
                 const kyplat::TCanvas& canvas, int y) const;
  // Remembers the paint just made from (x, y0) to y, which started on a
  // canvas in the state entry (group_memo_p.h); forgets when the group
  // cannot be remembered (a kind of the program's own, positions near the
  // ends of the int range).
  void RememberPaint(const kyplat::TCanvas& canvas, const TMemoCanvas& entry, int x, int y0, int y);
  // Everything a paint from x or a measure of the items from x reads of the
  // bar and of the group (group_memo_p.h): the one place each is gathered.
  TGroupPaintInputs PaintInputs(int x) const;
  TGroupMeasureInputs MeasureInputs(const kyplat::TCanvas& canvas, int x) const;
  // The remembered paint's results moved to y.
  void ApplyMemo(kyplat::TCanvas& canvas, int& y);
  // Measures the visible items from the body's top (running, paddings
  // included) on the canvas, or takes the remembered measure when its inputs
  // hold (group_memo_p.h); x as the items leave it.
  int MeasureItems(kyplat::TBitmap& bitmap, int& x, int top);
  // The bar's hot object when it is this group or one of its items, else
  // nullptr: the hot look this group's paint follows.
  const kyplat::TObject* HotHere() const;

  int FSpeed = 0;
  int FMaxSpeed = 0;
  int FTargetHeight = 25;
  int FVisibleHeight = 25;
  std::unique_ptr<kyplat::TBitmap> FBackground;
  mutable std::unique_ptr<kyplat::TBitmap> FScaledBackground;
  std::vector<std::unique_ptr<kyplat::TBitmap>> FBackgroundSizes;
  TKyBar* FBar;
  int FImageIndex = -1;
  TItemList FItems;
  bool FSpecial = false;
  TKyGroupState FState = gsExpanded;
  std::unique_ptr<kyplat::TTimer> FTimer;
  std::string FCaption;
  kyplat::TRect FHeaderRect{};
  kyplat::TRect FBodyRect{};
  kyplat::TRect FCaptionRect{};
  int FFullHeight = 25;
  int FWidth = 0;
  int FPaintedBody = -1;
  // The last paint's results with their inputs (group_memo_p.h), and the
  // one before at another width (a width that goes back and forth finds
  // both remembered).
  std::shared_ptr<TGroupGeometryMemo> FMemo;
  std::shared_ptr<TGroupGeometryMemo> FMemoOtherWidth;
  // The last measure of the items with its inputs, and the one before at
  // another width.
  std::shared_ptr<TGroupMeasureMemo> FMeasureMemo;
  std::shared_ptr<TGroupMeasureMemo> FMeasureMemoOtherWidth;
  // Moves as a change of the group or of one of its items opens and closes.
  std::uint64_t FChangeStamp = 1;
  // The group's y when its items' recorded rectangles and records were
  // last made or put back from FMemo (a paint remembered there, or the memo
  // applied there); kNotRecorded when anything else may have written them.
  static constexpr std::int64_t kNotRecorded = INT64_MIN;
  std::int64_t FRecordedAt = kNotRecorded;
  std::string FKey;
  std::string FBadge;
  bool FAttention = false;
  std::vector<std::unique_ptr<TKyHeaderAction>> FActions;
  kyplat::TRect FBadgeRect{};
  bool FRestOpen = true;
  bool FFilteredOut = false;
  // The bar keeps the body in view as it opens (TKyBar::FollowOpening).
  bool FFollowBody = false;
  // OnGroupToggling of this group is running.
  bool FAsking = false;
  std::shared_ptr<bool> FLife = std::make_shared<bool>(true);
};

// The bar's groups, owned, in top-to-bottom order.
class KYBAR_EXPORT TKyGroups : public kyplat::TObject {
 public:
  explicit TKyGroups(TKyBar* bar);
  ~TKyGroups() override;

  // Creates a group for the bar, sets its caption and special flag (each of
  // which repaints the bar unless it is in an update), appends it, marks the
  // bar's layout dirty and returns it.
  TKyGroup* Add(const std::string& Caption, bool Special);
  // Changing the list (group_edit.cpp). As with the group's own insert and
  // delete operations: outside an update the bar's layout is marked dirty and
  // the bar repaints, so the change shows at once; inside an update only the
  // layout is marked dirty. A bad index raises std::out_of_range naming the
  // index and the count, and changes nothing.
  //
  // A new group at Index (0 .. Count(); Count() appends) with the caption
  // and special flag; returns it.
  TKyGroup* Insert(int Index, const std::string& Caption, bool Special);
  // Frees the group at Index (0 .. Count() - 1) with its items. A running
  // animation stops with its timer. When the group or one of its items is
  // the hot object, the bar lets go of it first (no hot object, no hint, the
  // default pointer). Safe from a click handler of one of its items.
  void Delete(int Index);
  // Frees every group: the bar is empty. Safe from a click handler.
  void Clear();
  // The position of the group in the list, or -1.
  int IndexOf(const TKyGroup* group) const;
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
KYBAR_EXPORT int RampLimit(int a, int b, int step);

}  // namespace kybar
