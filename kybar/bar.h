// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyBar: the explorer-style task pane. A vertical, scrollable control whose
// whole client area is covered by one child, a TFlickerFreePaintBox as wide as
// the bar and as high as the laid-out content; the bar renders every group into
// the paint box's buffer and draws nothing on its own window but its
// background (the bar's colour, always equal to BackColor()).
//
// Passes:
//   UpdateLayout  measures every group from (12, 8), sizes the paint box to the
//                 content (ContentHeight) and calls Resize;
//   RenderBuffer  fills the buffer with BackColor and paints every group;
//   Repaint       the one entry point for a new picture: lays out first when
//                 the layout is dirty, then has the paint box render and show.
//
// Update lock: BeginUpdate sets one flag (not a counter); EndUpdate clears it
// and runs a layout pass. While it is set nothing measures, renders or
// repaints.
//
// Resize and UpdateLayout call each other; the scroll bar rule makes the
// nested call find nothing to change:
//   client height >= content height and the bar permitted -> hide it;
//   client height <  content height and the bar hidden    -> permit it.
// A change of that, or of the bar's full width, re-measures every group for
// the client width less 24, lays out and repaints.
//
// Content taller than a buffer can hold (MaxContentHeight) is cut there: no
// pass raises an error for a size, and the paint box, ContentHeight and the
// scroll range always agree.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>
#include <string>

#include "bar_object.h"
#include "group_policy.h"
#include "change.h"
#include "paint_box.h"
#include "scale.h"
#include "skin.h"
#include "types.h"
#include "../platform/controls/accessible.h"
#include "../platform/controls/scrollingwincontrol.h"
#include "../platform/controls/timer.h"
#include "../platform/graphics/bitmap.h"
#include "../platform/graphics/canvas.h"
#include "../platform/graphics/image_list.h"
#include "kybar_export.h"

namespace kybar {

class TKyAccessibleTree;

class KYBAR_EXPORT TKyBar : public kyplat::TScrollingWinControl, public kyplat::TAccessibleProvider {
 public:
  // 218 x 300, animations on, layout dirty, no image lists, no hot object, no
  // skin (the default scheme), both scroll bars hidden, an empty group list and
  // a paint box of 218 x 1. Runs the component's start-up if nobody did.
  explicit TKyBar(kyplat::TComponent* owner);
  // Frees the paint box, the groups (and their items), the show timer and the
  // skin copy, in this order.
  ~TKyBar() override;

  // ---- Groups ----
  TKyGroups& Groups() { return *FGroups; }
  const TKyGroups& Groups() const { return *FGroups; }

  // ---- Update lock and passes ----
  void BeginUpdate();
  void EndUpdate();
  void UpdateLayout();
  void Repaint() override;
  void Resize() override;
  // The paint box's render request (installed as its OnPaintBuffer).
  void RenderBuffer(kyplat::TObject* Sender, kyplat::TBitmap* Bitmap);

  // ---- Colour scheme and skin ----
  // With a picture: the bar keeps its own copy (one bitmap, reused), takes the
  // seven scheme colours from the swatch pixels (1, 1), (1, 7) ... (1, 37) and
  // its colour from the first. With nullptr: no skin, the default scheme, the
  // colour clWhite. Neither lays out nor repaints the groups.
  void SetSkin(const kyplat::TBitmap* Graphic);
  // The same strip drawn by the program for dense screens (copied): at a
  // factor f the bar takes the one that is exactly Scaled(268) x Scaled(49),
  // its pieces at the scaled rectangles (ScaleRect), as it is; without one it
  // resamples the strip, its arrow buttons with the arrows drawn sharp for
  // the scale. The colours still come from the 1x strip's swatches. Like
  // SetSkin, neither lays out nor repaints the groups.
  void SetSkinSizes(const std::vector<const kyplat::TBitmap*>& strips);
  // SetSkin with the strip in a PNG or BMP file, checked first (LoadSkin in
  // skin.h): a file that cannot be read, or a picture that is not 268 x 49,
  // raises kyplat::EInvalidGraphic and leaves the bar as it was. Like
  // SetSkin it does not repaint the groups; call Repaint on a visible bar.
  void LoadSkinFromFile(const std::string& path);
  // The background of the plain look: clWhite unless set (a program that
  // follows the desktop's colours may give a system colour such as clWindow).
  // An unskinned bar takes it at once as BackColor and as its colour; a
  // skinned one at the next SetSkin(nullptr). Neither lays out nor repaints.
  kyplat::TColor PlainBackColor() const { return FPlainBackColor; }
  void SetPlainBackColor(kyplat::TColor color);

  // ---- Unfold animation ----
  // Starts (or restarts) the unfold animation: nine frames 30 ms apart in
  // which the picture grows from the top and fades in, then the plain picture.
  // Does nothing during an update, with animations off or with reduced
  // motion (Animating()).
  void ShowAnimated();
  // The show timer's tick: the next frame.
  void ShowTimerTick(kyplat::TObject* Sender);

  // ---- Pointer (pointer.cpp) ----
  // The group whose header band holds the point, or the first visible menu
  // item (check boxes included) whose item rectangle holds it inside a
  // group's body rectangle; nullptr otherwise. Groups are tried in list
  // order; a point in a body but on no item goes on to the next group.
  // Reads the rectangles of the last paint only.
  kyplat::TObject* ObjectAt(int X, int Y) const;
  // The paint box's mouse handlers and the mouse-leave notification. A move
  // (with nothing held) makes the object under the pointer hot, sets the
  // hint, repaints the groups it leaves and enters into the buffer and shows
  // it; a release over the hot object clicks it and re-renders the bar; the
  // leave clears the hot object and is not passed on to the parent.
  //
  // A press hit-tests where it lands, as a move there would (the content may
  // have moved under a pointer that stood still, or the pointer came back
  // from a modal box without a move): the release then goes to what is drawn
  // under the pointer.
  void BoxMouseMove(kyplat::TObject* Sender, kyplat::TShiftState Shift, int X, int Y);
  void BoxMouseDown(kyplat::TObject* Sender, kyplat::TMouseButton Button, kyplat::TShiftState Shift,
                    int X, int Y);
  void BoxMouseUp(kyplat::TObject* Sender, kyplat::TMouseButton Button, kyplat::TShiftState Shift,
                  int X, int Y);
  void HandleMouseLeave();
  void MouseLeave() override { HandleMouseLeave(); }
  // The content moved under a pointer that stands still (a layout pass, a
  // scroll, a scroll bar that came or went, a re-wrap): the object now under
  // the pointer's last place becomes the hot one, with its look, hint and
  // cursor, as a move there would make it. Nothing while a button is held,
  // or once the pointer left the bar.
  void PointerStill();
  // The focused object's hint, shown as a hover's after a keyboard move
  // (with the focus drawn); it goes with the next key or when the bar loses
  // the focus.
  void ShowFocusHint();
  // The wheel scrolls as the scrolling control does, and the hot object
  // follows the content; false (the wheel goes on to the parent) when the
  // bar could not scroll.
  bool MouseWheel(kyplat::TShiftState shift, int delta, kyplat::TPoint pos) override;
  // Content is about to be removed: when the object (a group or an item) is
  // the hot object, or is the group of the hot item, the bar lets go of it
  // as a leave would, without painting: no hot object, the hint switched off
  // and its text cleared, the paint box's default cursor. A press on it then
  // ends in no click. Anything else is left alone.
  void ForgetObject(const kyplat::TObject* object);
  // What a release over the hot object does, without the pointer: a menu
  // item raises OnMenuItemClick with its number, an enabled check box
  // toggles and then raises it (a disabled one does nothing), a group
  // toggles; then the bar is rendered again. The handler may free the bar.
  void ActivateObject(kyplat::TObject* object);

  // ---- Keyboard (keyboard.cpp) ----
  // The bar is a tab stop; a click on it or Tab gives it the input focus.
  // Inside, one object has the keyboard focus (FocusObject): a header or an
  // item that can act, in the focus order FocusOrder. The dotted focus frame
  // is drawn around its caption or text while the bar has the input focus and
  // the window shows focus cues (a key went down in it). Keys: Up/Down,
  // Home/End, PageUp/PageDown move; Enter/Space activate; Left/- and Right/+
  // close and open the focused group (keyboard.cpp has the details).
  std::vector<TKyBarObject*> FocusOrder() const;
  // Gives the focus to an object of the focus order (nothing for others),
  // repaints and scrolls it into view; nullptr takes it away.
  void SetFocusObject(TKyBarObject* object);
  // The focus frame shows now.
  bool FocusDrawn() const;
  // Scrolls the bar so that the object (from its last paint) is in view.
  void ScrollIntoView(const TKyBarObject* object);

  // ---- Group policies, bulk commands and their events (group_policy.h) ----
  TKyGroupPolicy GroupPolicy() const { return FGroupPolicy; }
  void SetGroupPolicy(TKyGroupPolicy policy) { FGroupPolicy = policy; }
  void ExpandAll();
  void CollapseAll();
  // Closes every open group but `group` (which may be nullptr: all of them).
  void CollapseOthers(TKyGroup* group);
  const TGroupTogglingEvent& OnGroupToggling() const { return FOnGroupToggling; }
  void SetOnGroupToggling(TGroupTogglingEvent handler) { FOnGroupToggling = std::move(handler); }
  const TGroupToggledEvent& OnGroupToggled() const { return FOnGroupToggled; }
  void SetOnGroupToggled(TGroupToggledEvent handler) { FOnGroupToggled = std::move(handler); }
  // After any change a saved state would record (pane_state.h): a group
  // came to rest in the other state, the scroll position or the focused
  // object changed, a state was restored.
  const TPaneNotifyEvent& OnStateChanged() const { return FOnStateChanged; }
  void SetOnStateChanged(TPaneNotifyEvent handler) { FOnStateChanged = std::move(handler); }

  // The remembered state (pane_state.h): the open groups by key, the
  // scroll position and the focused object as a small versioned byte
  // string; RestoreState raises EKyPaneState for a string it cannot take
  // and then changes nothing. OnStateChanged may come from inside a pass
  // (a scroll position clamped by a layout): its handler reads the bar
  // (SaveState) and leaves changing it for later.
  std::string SaveState() const;
  void RestoreState(const std::string& state);

  // Find in the pane (pane_filter.h).
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& text);
  int FilterMatches() const { return FFilterMatches; }
  // What the bar tells assistive technology as its description: the
  // filter's count while a filter is on, else nothing.
  const std::string& AccessibleStatus() const { return FAccessibleStatus; }

  // Following an opening group (follow_opening.cpp), off by default:
  //   - a group that opens by the keyboard, an assistive action, a policy
  //     or the program has its body scrolled into view as it grows, as far
  //     as its header stays in view (the scroll position only moves down);
  //   - a header clicked with the pointer stays where it is on the screen
  //     while the groups move (others closing above it under the exclusive
  //     policy): the scroll position follows it, as far as the content
  //     allows; its own body is not scrolled after it.
  bool FollowOpening() const { return FFollowOpening; }
  void SetFollowOpening(bool value) { FFollowOpening = value; }

  // The header menu (header_menu.cpp): the bulk commands for one header as
  // a context menu, at a point of the bar's client area. With HeaderMenu on
  // (off by default) a right click on a header opens it instead of toggling
  // the group; the menu key and Shift+F10 open it for the focused header
  // either way.
  bool HeaderMenu() const { return FHeaderMenu; }
  void SetHeaderMenu(bool value) { FHeaderMenu = value; }
  void ShowHeaderMenu(TKyGroup* group, kyplat::TPoint clientPos);

  // ---- Informative headers (header_action.h) ----
  // A header's action button was activated (a click, Enter or Space on it,
  // or an assistive Press): the group and the action's number. The handler
  // may change the content or free the bar.
  using THeaderActionEvent = std::function<void(kyplat::TObject* Sender, TKyGroup* Group, int Id)>;
  const THeaderActionEvent& OnHeaderAction() const { return FOnHeaderAction; }
  void SetOnHeaderAction(THeaderActionEvent handler) { FOnHeaderAction = std::move(handler); }
  // The colour of a group under attention: the skin's eighth swatch when
  // it carries one, else #C42B1C; SetAttentionColor sets it until the next
  // SetSkin, ResetAttentionColor goes back to the scheme's.
  kyplat::TColor AttentionColor() const { return FAttentionColor; }
  void SetAttentionColor(kyplat::TColor color);
  void ResetAttentionColor();
  // The action button the pointer's button is held on, or nullptr.
  const TKyHeaderAction* PressedAction() const;

  // ---- Reduced motion ----
  // With reduced motion groups open and close at once and ShowAnimated shows
  // nothing, whatever Animate says. Unless set here, the bar follows the
  // application's setting (Application.ReducedMotion, which a backend may
  // take from the desktop); off by default.
  bool ReducedMotion() const;
  void SetReducedMotion(bool value) { FReducedMotion = value; }
  // Back to the application's setting.
  void FollowApplicationReducedMotion() { FReducedMotion.reset(); }
  // Animations run: Animate and no reduced motion.
  bool Animating() const { return FAnimate && !ReducedMotion(); }

  // An item's look changed (a check box's state, a progress bar's position):
  // the picture a full repaint would give. When the bar's picture is the
  // render of its current state apart from this item, and the item's group
  // still lays out as it was painted, only the group is painted again (as a
  // hover does) and its rows shown; otherwise the bar repaints (Repaint).
  // Nothing during an update.
  void ShowItemChange(TKyCustomItem* item);

  // ---- Assistive technology (accessible_tree_p.h) ----
  // The bar's accessible tree, made at the first call; nullptr once the bar
  // is being destroyed.
  kyplat::TAccessibleNode* AccessibleRoot() override;
  // The tree, nullptr until somebody asked for it.
  TKyAccessibleTree* AccessibleTree() const { return FAccessible.get(); }

  // ---- Right to left (right_to_left.cpp) ----
  // A right-to-left bar is the left-to-right one mirrored, as the desktop
  // platform mirrors a right-to-left window: the groups lay out and record
  // their rectangles as always (HeaderRect, BodyRect, ItemRect, HitRect,
  // FocusRect ... are layout rectangles, left to right), and the paint box's
  // canvas is mirrored (canvas.h), so layout column x is buffer column
  // BufferWidth - 1 - x. Icons and check boxes come out on the right with the
  // text right-aligned beside them, the arrow buttons on the left, the
  // watermark at the body's bottom-left, the skin's pieces mirrored; icons,
  // pictures and text keep their own orientation, and each text keeps its
  // own direction. Every line of a caption is aligned to the right (its
  // start side in this bar). The vertical scroll bar moves to the bar's left
  // edge; Left and Right swap on the keyboard. Off by default, which is the
  // documented bar pixel for pixel. Setting it repaints.
  //
  // Until the program sets it the bar follows the program's direction
  // (Application.RightToLeft(), which a backend may take from the desktop):
  // a bar made then starts mirrored, and a change mirrors it.
  // FollowApplicationDirection goes back to following it.
  bool RightToLeft() const { return FRightToLeft; }
  void SetRightToLeft(bool value);
  void FollowApplicationDirection();
  bool DirectionFromApplication() const { return FDirectionFromApplication; }
  // A layout rectangle in the paint box's buffer (what shows on screen), and
  // back: the same rectangle when left to right, mirrored in the buffer's
  // width (x' = width - x - w) when right to left. VisualX does the same for
  // a column (x' = width - 1 - x). ObjectAt takes buffer coordinates.
  kyplat::TRect VisualRect(const kyplat::TRect& layout) const;
  int VisualX(int x) const;

  // ---- Scale (dense screens; scale.h) ----
  // The bar draws in device pixels: its paint box's buffer is the box's size
  // times the factor, every length of metrics_p.h is Scaled(n), fonts have the
  // scaled pixel height, the check box and the arrows are drawn for the
  // scale, and the skin, the watermarks and the image lists are resampled.
  // The bar's own bounds, the paint box's and the scroll position stay in
  // the window's pixels; every rectangle the bar records (HeaderRect,
  // BodyRect, item rectangles, ObjectAt, ContentHeight, accessible and focus
  // rectangles) is in buffer pixels. The mouse handlers take the paint box's
  // pixels and map them with DevicePosition.
  //
  // The factor follows the screen the bar's window is on (the peer's device
  // pixel ratio, also when the window moves to another screen) until the
  // program sets one with SetScale; FollowScreenScale goes back to the
  // screen's. Any factor from 1 to 4, held as the nearest 2400th (scale.h).
  // A change lays out and repaints the bar.
  double Scale() const { return ScaleFactor(FScaleUnits); }
  void SetScale(double factor);
  void FollowScreenScale();
  bool ScaleFromScreen() const { return FScaleFromScreen; }
  int ScaleUnits() const { return FScaleUnits; }
  // A documented length at the bar's scale (the one rule of scale.h).
  int Scaled(int n) const { return ScaleLength(n, FScaleUnits); }
  // A group's drawing width: the client width in buffer pixels less the
  // scaled margins (at 1: ClientWidth() - 24).
  int GroupWidth() const;
  // The skin strip as the header painters read it: the bar's copy at 1, else
  // that copy resampled to the scale (Scaled(268) x Scaled(49)).
  const kyplat::TBitmap* SkinForScale() const { return FScaledSkin ? FScaledSkin.get() : FSkin.get(); }
  // The image lists as drawn: at 1 the lists themselves, else copies whose
  // icons are resampled to Scaled(width) x Scaled(height), made again when
  // the list, its size or its count changes.
  const kyplat::TImageList* GroupIconsForScale() const { return ScaledIcons(FGroupIcons, 0); }
  const kyplat::TImageList* ItemIconsForScale() const { return ScaledIcons(FItemIcons, 1); }
  // The same icons drawn at larger sizes, for dense screens (the program
  // keeps the lists; same images in the same order as GroupIcons or
  // ItemIcons). At a factor f the bar draws from the smallest list of these
  // and the base list at least Scaled(base width) wide: as it is when it has
  // exactly that size, else resampled from it; when none is that large, from
  // the largest. The base list's size still sets the layout (times f).
  // Neither lays out nor repaints; the next render draws from them.
  void SetGroupIconSizes(std::vector<kyplat::TImageList*> lists);
  void SetItemIconSizes(std::vector<kyplat::TImageList*> lists);
  void PeerNotify(kyplat::TPeerNotification what, int value) override;

  // ---- Properties ----
  bool Animate() const { return FAnimate; }
  void SetAnimate(bool value) { FAnimate = value; }
  kyplat::TImageList* GroupIcons() const { return FGroupIcons; }
  void SetGroupIcons(kyplat::TImageList* value) { AssignGroupIcons(value); }
  void AssignGroupIcons(kyplat::TImageList* value) {
    const TKyChange change(this, TKyWhat::Resource, TKyShow::Later);
    FGroupIcons = value;
  }
  kyplat::TImageList* ItemIcons() const { return FItemIcons; }
  void SetItemIcons(kyplat::TImageList* value) { AssignItemIcons(value); }
  void AssignItemIcons(kyplat::TImageList* value) {
    const TKyChange change(this, TKyWhat::Resource, TKyShow::Later);
    FItemIcons = value;
  }
  const TMenuItemClickEvent& OnMenuItemClick() const { return FOnMenuItemClick; }
  void SetOnMenuItemClick(TMenuItemClickEvent handler) { FOnMenuItemClick = std::move(handler); }
  // While OnMenuItemClick runs: the object whose activation raised it (the
  // menu item or check box that was clicked, or activated by a key or by
  // assistive technology); nullptr at any other time.
  TKyBarObject* Activating() const { return FActivating; }
  // Raised from the destructor of every group and item of the bar (the
  // object is still whole but leaving), for a program that keeps objects of
  // its own beside the bar's. The handler must not change the bar.
  using TObjectFreedEvent = std::function<void(const kyplat::TObject* object)>;
  void SetOnObjectFreed(TObjectFreedEvent handler) { FOnObjectFreed = std::move(handler); }
  // A count that moves on with every change of a group's item list or of
  // the bar's group list (an add, insert, delete or clear; a show or hide):
  // a program that keeps objects of its own beside the bar's looks again
  // only when it moved.
  std::uint64_t ListChanges() const { return FListChanges; }

  // ---- State, read-only ----
  int ShowStep() const { return FShowStep; }
  bool Updating() const { return FUpdating; }
  kyplat::TColor BackColor() const { return FBackColor; }
  kyplat::TColor BorderColor() const { return FBorderColor; }
  kyplat::TColor BodyColor() const { return FBodyColor; }
  kyplat::TColor SpecialTextColor() const { return FSpecialTextColor; }
  kyplat::TColor SpecialHotTextColor() const { return FSpecialHotTextColor; }
  kyplat::TColor TextColor() const { return FTextColor; }
  kyplat::TColor HotTextColor() const { return FHotTextColor; }
  // The object under the pointer: a TKyGroup, a TKyMenuItem or nullptr.
  kyplat::TObject* Hot() const { return FHot; }
  // The object that has the keyboard focus inside the bar: a group (its
  // header) or an item that can act; nullptr for none.
  TKyBarObject* FocusObject() const { return FFocus; }
  bool LayoutDirty() const { return FLayoutDirty; }
  TFlickerFreePaintBox* PaintBox() const { return FPaintBox; }
  const kyplat::TBitmap* Skin() const { return FSkin.get(); }
  kyplat::TTimer* ShowTimer() const { return FShowTimer.get(); }
  int LastWidth() const { return FLastWidth; }
  // The laid-out content's height, 0 .. MaxContentHeight(paint box width).
  int ContentHeight() const { return FContentHeight; }

  // The tallest content a paint box buffer of this width can hold: the
  // bitmap limits allow kMaxBitmapSide rows and kMaxBitmapBytes of rows
  // (1048576 rows up to 341 pixels wide, 178956 at 2000). Content below that
  // is laid out but not shown: the paint box, the content height and the
  // scroll range stop there. The paint box is at most kMaxBitmapSide wide.
  static int MaxContentHeight(int width);
  // The content height (as ContentHeight) that a layout pass would give
  // with a client width of clientWidth pixels and no scroll bar, at the
  // bar's scale and in the groups' current states; measured without
  // changing the bar (a widget's height for a width).
  int ContentHeightFor(int clientWidth);

 private:
  friend class TKyGroups;
  friend class TKyGroup;
  friend class TKyCustomItem;
  friend class TKyHeaderAction;
  friend class TKyChange;

  // ---- The change owner (change.cpp) ----
  // Closes a change opened by TKyChange: its own steps, and at the outermost
  // change the marks and the one repaint.
  // group: the object's group (or the object itself), looked up as the
  // change opened.
  void CloseChange(TKyWhat what, TKyShow show, TKyBarObject* object, TKyGroup* group,
                   bool groupList, bool unwinding);
  // A change of the group (nullptr: of the bar) opens or closes: the stamps
  // it concerns move (FChangeStamp).
  void StampChange(TKyGroup* group, bool groupList);
  // An item going away is no longer shown by a change still open.
  void ForgetPendingLook(const kyplat::TObject* object);
  // The end of a click, key or assistive-technology action: the bar renders
  // again unless the activation showed its change in place since the count
  // of shows was showsBefore and the picture holds the layout.
  void ShowActivation(std::uint64_t showsBefore);

  void PeerCreated(kyplat::TPeer& peer) override;
  void ApplyScale(int units);
  void RescaleSkin();
  const kyplat::TImageList* ScaledIcons(const kyplat::TImageList* list, int which) const;
  struct TScaledIconsEntry {
    const kyplat::TImageList* Source = nullptr;
    int Count = 0;
    std::unique_ptr<kyplat::TImageList> List;
  };
  using TScaledIcons = std::unique_ptr<TScaledIconsEntry>;

  // The default scheme, the bar's colour PlainBackColor (clWhite).
  void ApplyDefaultScheme();
  // The background fill and every group, drawing only the buffer rows
  // [top, bottom) (the other groups lay out without drawing).
  void RenderRows(kyplat::TBitmap& bitmap, int top, int bottom);
  // The paint box's completion handler: the rows [top, bottom) that the
  // last render pass left pending, as that pass would have drawn them (from
  // the canvas state it started with).
  void CompleteRows(kyplat::TBitmap* bitmap, int top, int bottom);
  // Something a render draws is about to change without a render: the rows
  // the last pass left pending are drawn first, with the state it drew.
  void PictureChanging() {
    if (FPaintBox != nullptr) FPaintBox->CompletePending();
  }
  // Paints one group again into the paint box's buffer where the last paint
  // put it, with its current hot state; nothing reaches the screen.
  void RepaintGroup(TKyGroup* group);
  // Paints the rows [top, bottom) of the group again where the last paint
  // put it (PaintRows) and names them to the paint box; nothing reaches the
  // screen.
  void RepaintGroupRows(TKyGroup* group, int top, int bottom);
  // The picture is the render of the bar's state apart from the looks of
  // objects that changed since (a hot object, an item's state), so that
  // repainting the rows of those shows a full render's picture.
  bool PictureHoldsLayout() const;
  // The rows whose look follows the hot state of the object (a header slot
  // or a menu item's or check box's rows, from the last paint), when the
  // object is a group or item of the library's own kinds in a group that is
  // not animating; false otherwise (its group is to be painted whole).
  bool HotRows(kyplat::TObject* object, TKyGroup*& group, int& top, int& bottom) const;
  // The same with the object as one of the bar's already known (o, nullptr
  // for an object that is not one).
  bool HotRows(kyplat::TObject* object, TKyBarObject* o, TKyGroup*& group, int& top,
               int& bottom) const;
  // The hot object changed from old to the current one: only the rows of
  // the two are painted again when HotRows names them, else both groups
  // (RepaintGroup).
  void RepaintHotChange(kyplat::TObject* old);
  // The same with the old and the new hot object as the bar's objects
  // (nullptr for an object that is not one).
  void RepaintHotChange(kyplat::TObject* old, TKyBarObject* oldObject, TKyBarObject* hotObject);
  // The rows of the item from the last paint, when it is of a library kind
  // that draws only inside them and its group is open and not animating.
  bool ItemRows(const TKyCustomItem& item, int& top, int& bottom) const;
  // Something that shows only after the next render changed (the skin, a
  // colour, an icon list, a watermark, the hot object set without painting):
  // the picture is no longer the render of the state, so a change of one item
  // renders the whole bar again.
  void PictureStale() { FPictureStale = true; }
  // The group or item that the hot object is leaving is being destroyed.
  void ForgetHot(const kyplat::TObject* object) {
    if (FHotLookOf == object) {
      FHotLookOf = nullptr;
      FHotLook = nullptr;
    }
    ForgetPendingLook(object);
    if (FHot == object) {
      FHot = nullptr;
      PictureStale();
    }
    if (FRenderedFocus == object) PictureStale();
    if (FActivating == object) FActivating = nullptr;
    ForgetFocus(object);
    ForgetAccessible(object);
    if (FOnObjectFreed) FOnObjectFreed(object);
  }
  // The focused object is being destroyed: an item hands the focus to its
  // group, a group to nobody.
  void ForgetFocus(const kyplat::TObject* object);
  // A focused object that left the focus order hands the focus to its
  // group's header (or to nobody).
  void ValidateFocus();
  // The hot object's LookGroup (nullptr for none, or for an object that is
  // not one of the bar's).
  TKyGroup* HotLookGroup() const;
  // The object (the focused one, or its group) is in FocusOrder.
  bool InFocusOrder(const TKyBarObject* object) const;
  void MoveFocus(TKyBarObject* target);
  void ActivateFocus();
  void OpenFocusGroup(bool open);
  // group_policy.cpp: OnGroupToggling for the group (true: go on; false:
  // refused, or the handler removed the group); OnGroupToggled and
  // OnStateChanged; the exclusive policy's closing of the others.
  bool AskToggle(TKyGroup& group, bool opening);
  void GroupToggled(TKyGroup& group, bool opened);
  void CloseAllBut(const TKyGroup* keep);
  void StateChanged();
  void ShowFocusHeaderMenu();
  // follow_opening.cpp: after each layout of a motion, the scroll position
  // that FollowOpening asks for; the start of a group's motion.
  void FollowMotion();
  void FollowStart(TKyGroup& group, bool opening);
  // pane_filter.cpp: a group shown open or closed at once, its resting
  // state with it; the state a group had before the filter came on (false
  // when no filter is on or the group came later).
  void ShowGroupAtRest(TKyGroup& group, bool open);
  bool FilterSavedOpen(const TKyGroup& group, bool& open) const;
  // The filter applied to the groups and items as they are; `again`: the
  // same text once more for content that came since (groups already shown
  // keep their state).
  void ApplyFilter(const std::string& text, bool again);
  // OnStateChanged when the focused object is not the one last told.
  void NoteFocus();

 protected:
  void KeyDown(kyplat::Word& Key, kyplat::TShiftState Shift) override;
  bool ContextPopup(kyplat::TPoint pos) override;
  void ScrollPositionChanged(kyplat::TScrollBarKind kind) override;
  void DoEnter() override;
  void DoExit() override;

 private:
  void ForgetAccessible(const kyplat::TObject* object);
  // Tells assistive technology what changed (the end of the passes).
  void SyncAccessible();
  // The same after one item changed in place and nothing else did
  // (ShowItemChange's group-only paint): only that item's group is looked at.
  void SyncAccessible(const TKyCustomItem* changed);
  // The same at the end of a layout pass, before its render: what is in
  // view is told after the render.
  void SyncAccessibleLaidOut();
  // The bar scrolled: what came into view or left it.
  void AccessibleScrolled();
  // A change touched the group (nullptr: the bar's lists, or anything): the
  // next sync looks at it.
  void AccessibleTouched(const TKyGroup* group);

  int FShowStep = 0;
  bool FUpdating = false;
  kyplat::TColor FBackColor = kyplat::clWhite;
  kyplat::TColor FBorderColor = kyplat::clBtnFace;
  kyplat::TColor FBodyColor = kyplat::clWindow;
  kyplat::TColor FSpecialTextColor = kyplat::clCaptionText;
  kyplat::TColor FSpecialHotTextColor = kyplat::clCaptionText;
  kyplat::TColor FTextColor = kyplat::clBtnText;
  kyplat::TColor FHotTextColor = kyplat::clBtnText;
  bool FAnimate = true;
  std::unique_ptr<TKyGroups> FGroups;
  kyplat::TImageList* FGroupIcons = nullptr;
  kyplat::TObject* FHot = nullptr;
  // The group whose look the hot object changes (its LookGroup), worked out
  // once for the hot object FHotLookOf; an object going away (ForgetHot)
  // drops it, so a new object at the same address is asked again.
  mutable const kyplat::TObject* FHotLookOf = nullptr;
  mutable TKyGroup* FHotLook = nullptr;
  // Where the pointer was last seen over the paint box, in the bar's client
  // pixels (the paint box moves when the bar scrolls), and whether it is
  // still there; whether a button went down on the paint box and is held.
  kyplat::TPoint FPointerAt{0, 0};
  bool FPointerIn = false;
  bool FButtonHeld = false;
  // A hover change at a point of the paint box (its own pixels).
  void HoverAt(kyplat::TObject* Sender, int X, int Y);
  // The bar's client pixels that cover a layout rectangle (an object's
  // HitRect or FocusRect) where it shows: what its hint leaves clear.
  kyplat::TRect ClientCover(const kyplat::TRect& r) const;
  TKyBarObject* FFocus = nullptr;
  kyplat::TImageList* FItemIcons = nullptr;
  bool FLayoutDirty = true;
  TMenuItemClickEvent FOnMenuItemClick;
  TKyBarObject* FActivating = nullptr;
  TObjectFreedEvent FOnObjectFreed;
  // Owned by the bar as a component of the owner tree; freed first.
  TFlickerFreePaintBox* FPaintBox = nullptr;
  std::unique_ptr<kyplat::TBitmap> FSkin;
  std::unique_ptr<kyplat::TTimer> FShowTimer;
  int FLastWidth = 0;
  int FContentHeight = 0;
  kyplat::TColor FPlainBackColor = kyplat::clWhite;
  std::unique_ptr<TKyAccessibleTree> FAccessible;
  bool FDestroying = false;
  int FScaleUnits = kScaleOne;
  bool FRightToLeft = false;
  bool FDirectionFromApplication = true;
  int FDirectionWatch = 0;
  void ApplyRightToLeft(bool value);
  void ApplicationDirectionChanged();
  bool FScaleFromScreen = true;
  std::unique_ptr<kyplat::TBitmap> FScaledSkin;
  std::vector<std::unique_ptr<kyplat::TBitmap>> FSkinSizes;
  mutable TScaledIcons FScaledIcons[2];
  std::optional<bool> FReducedMotion;
  // See PictureStale; cleared by a render pass.
  bool FPictureStale = true;
  // No change marked the layout since the last layout pass (LayoutDirty, as
  // documented, stays set until the next Repaint).
  bool FLayoutCurrent = false;
  // The last layout pass found a group collapsing.
  bool FCollapsing = false;
  // What the changes open now asked for (change.h).
  TKyPendingChanges FPending;
  std::uint64_t FListChanges = 0;
  // Moves whenever a change of the bar itself (no item or group named)
  // opens and when it closes; a change of an item or a group moves that
  // group's stamp instead (TKyGroup::ChangeStamp). Everything an item gives
  // a memo (its key, whether it shows) changes only inside a change, so a
  // memo whose items were found as remembered at the stamps of now holds
  // them still (group_memo_p.h).
  std::uint64_t FChangeStamp = 1;
  // Paints shown since the bar was made: renders and in-place repaints.
  std::uint64_t FShows = 0;
  // The object whose focus frame the last render pass drew, or nullptr.
  const TKyBarObject* FRenderedFocus = nullptr;
  // The buffer canvas's state when the last render pass started: its
  // pending rows are drawn from it.
  struct TCanvasState {
    kyplat::TPen Pen;
    kyplat::TBrush Brush;
    kyplat::TFont Font;
    kyplat::TPoint PenPos;
    kyplat::TStretchMode StretchMode = kyplat::TStretchMode::BlackOnWhite;
  };
  TCanvasState FPassCanvas;
  std::vector<kyplat::TImageList*> FIconSizes[2];
  TKyGroupPolicy FGroupPolicy = TKyGroupPolicy::Free;
  TGroupTogglingEvent FOnGroupToggling;
  TGroupToggledEvent FOnGroupToggled;
  TPaneNotifyEvent FOnStateChanged;
  THeaderActionEvent FOnHeaderAction;
  kyplat::TColor FAttentionColor = kDefaultAttentionColor;
  // Items came or went while a filter is on: the outermost change filters
  // them (pane_filter.cpp).
  bool FRefilter = false;
  bool FFiltering = false;  // SetFilter's own change is open
  // Groups move at once whatever Animate says (a state being restored).
  bool FInstantMotion = false;
  bool FHeaderMenu = false;
  bool FFollowOpening = false;
  // A release of the pointer is activating the hot object.
  bool FPointerActivation = false;
  // The header clicked, kept in place on the screen (FollowOpening).
  TKyGroup* FAnchor = nullptr;
  std::shared_ptr<const bool> FAnchorAlive;
  int FAnchorViewTop = 0;
  std::string FFilter;
  int FFilterMatches = 0;
  std::string FAccessibleStatus;
  // The groups' open states from before the filter came on.
  struct TFilterSaved {
    TKyGroup* Group;
    std::shared_ptr<const bool> Alive;
    bool Open;
  };
  std::vector<TFilterSaved> FFilterSaved;
  // A state is being restored: OnStateChanged waits for its end.
  bool FRestoring = false;
  bool FStateChangedPending = false;
  // The focused object OnStateChanged last told of (compared, never used).
  const void* FReportedFocus = nullptr;
};

}  // namespace kybar
