// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Informative headers: what a group's header can show besides its caption,
// icon and arrow button (header_extras.cpp). All of it is off by default: a
// header without a badge, attention or actions is drawn as before, pixel for
// pixel.
//
//   badge      a short text (a count, a summary) in a small frame at the
//              header's right, before the action buttons and the arrow
//              button (TKyGroup::SetBadge)
//   attention  the group asks to be looked at: its caption (and in the plain
//              look its arrow) takes the bar's attention colour, and so does
//              its badge's frame, filled with it (TKyGroup::SetAttention)
//   actions    up to three buttons, each an icon with a hint and a number,
//              shown at all times; a click, Enter or Space on one, or an
//              assistive Press, raises the bar's OnHeaderAction(bar, group,
//              id) (TKyGroup::AddHeaderAction)
//
// Geometry of a header painted at (x, y), W = the group's width, each length
// at the bar's scale (Scaled(n); written here at 1). P0 = x + W - 25, the
// arrow button's room as documented. With n actions (n >= 1), action k
// (0-based in the order added, the first one leftmost) is the square
//   left  P0 - 2 - (n - k) * 20 - (n - 1 - k) * 2,  right left + 20,
//   top   y + 10,                                   bottom y + 30
// so the last one ends 2 left of P0 and the buttons are 2 apart; their
// icon (16 x 16) lies 2 inside the square. A = P0 - n * 22 is the first
// button's left (A = P0 without actions). The badge, text width t in the
// header font without bold, is
//   right A - 4,  left right - (t + 12),
//   top and bottom one row outside the text's, the text centred in the
//   header's rows y + 8 .. y + 32 as the caption is
// and the caption's clip rectangle ends 4 left of the badge's left, or,
// without a badge, 4 left of A when there are actions, else at P0 (the
// documented x + W - 25). The buttons stay where they are when the badge
// changes; the caption gives way to both.
//
// The look, in the bar's scheme (the skin's swatches or the plain look's
// system colours): the badge's frame is the header colour, its fill the
// body colour and its text the items' text colour (TextColor, which reads
// on the body colour); under attention it is filled with the attention
// colour and written in the body colour. Its corners are left out, so it
// looks round. An action shows its icon only; hot (under
// the pointer) its square is faded halfway toward the body colour (FadeRect,
// factor 0.5) inside a frame of the hot text colour (the special one on a
// special header); pressed (the button held on it) faded toward the bar's
// background colour instead (factor 0.6), the icon one pixel down and
// right. With the keyboard's
// focus on it the dotted focus frame runs along its square.
//
// The attention colour: the skin's eighth swatch, the pixel (1, 43) of the
// strip's swatch column (the 5 x 5 square at x 1 .. 5, y 43 .. 47), when it
// is not the magenta (#FF00FF) of the guide lines that strips without it
// carry there; else, and in the plain look, #C42B1C (TKyBar::
// SetAttentionColor replaces it).
//
// The keyboard: Right on a header whose group is open moves the focus to
// its first action (on a closed one Right opens the group, as documented,
// and a second Right goes on to the actions); Right on an action moves to
// the next one, Left back to the previous one and from the first to the
// header. Up, Down and the other keys go on from the header of the
// action's group. Tab stays the form's.
//
// Assistive technology: the header's description is its badge (told when
// it changes); each action is a Button under its group, after the header
// and before the items (listed whether the group is open or not), named by
// its hint, with the Press action.

#include <memory>
#include <string>

#include "bar_object.h"
#include "types.h"
#include "../platform/graphics/geometry.h"
#include "../platform/graphics/image_list.h"
#include "kybar_export.h"

namespace kybar {

inline constexpr int kMaxHeaderActions = 3;

class KYBAR_EXPORT TKyHeaderAction : public TKyBarObject {
 public:
  // Made by TKyGroup::AddHeaderAction only.
  TKyHeaderAction(TKyGroup* group, int id, int imageIndex, std::string hint);
  ~TKyHeaderAction() override;
  TKyHeaderAction(const TKyHeaderAction&) = delete;
  TKyHeaderAction& operator=(const TKyHeaderAction&) = delete;

  TKyGroup* Group() const { return FGroup; }
  int Id() const { return FId; }
  // An index into the bar's ItemIcons (drawn at the bar's scale); -1 or an
  // index the list does not hold draws no icon.
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int index);
  const std::string& Hint() const { return FHint; }
  void SetHint(std::string hint);
  // An icon of the action's own, drawn instead of ImageIndex: the first
  // image of the list (with its mask), as it is, in the buffer's pixels
  // (make it Scaled(16) square), centred in the button. nullptr: none.
  const kyplat::TImageList* Icon() const { return FIcon.get(); }
  void SetIcon(std::unique_ptr<kyplat::TImageList> icon);
  // The button's square from the last paint (empty before it, or while its
  // group is hidden by a filter).
  const kyplat::TRect& ButtonRect() const { return FRect; }
  // Held down by the pointer's button now.
  bool Pressed() const;

  // The protocol (bar_object.h).
  kyplat::TRect HitRect() const override { return FRect; }
  TKyGroup* LookGroup() const override { return FGroup; }
  std::string HintText() const override { return FHint; }
  std::optional<kyplat::TCursor> HotCursor() const override { return kyplat::crHand; }
  bool CanFocus() const override { return true; }
  kyplat::TRect FocusRect() const override { return FRect; }
  // Raises the bar's OnHeaderAction; the handler may free the bar.
  TKyActivation Activate() override;
  TKyRole AccessibleRole() const override { return TKyRole::Button; }
  std::string AccessibleName() const override { return FHint; }
  TKyAccessibleState AccessibleState() const override;

 private:
  friend class TKyGroup;
  // The group places its buttons as it lays out and paints its header.
  void PlaceAt(const kyplat::TRect& rect) { FRect = rect; }

  TKyGroup* FGroup;
  int FId;
  int FImageIndex;
  std::string FHint;
  std::unique_ptr<kyplat::TImageList> FIcon;
  kyplat::TRect FRect{};
};

}  // namespace kybar
