// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The answers of groups and items to the pointer, the keyboard and assistive
// technology (bar_object.h).

#include "kybar/bar.h"
#include "kybar/check_box.h"
#include "kybar/group.h"
#include "kybar/int_math_p.h"
#include "kybar/menu_item.h"
#include "kybar/metrics_p.h"

namespace kybar {

namespace {

// The dotted frame lies kFocusPadding outside the text on every side.
// (Scaled on a scaled bar: `padding`.)
kyplat::TRect AroundText(const kyplat::TRect& text, int padding) {
  if (text.IsEmpty()) return {};
  return kyplat::Rect(AddSat(text.Left, -padding), AddSat(text.Top, -padding),
                      AddSat(text.Right, padding), AddSat(text.Bottom, padding));
}

bool IsFocusOf(const TKyBar* bar, const TKyBarObject* object) {
  return bar != nullptr && bar->FocusObject() == object;
}

bool IsHotOf(const TKyBar* bar, const TKyBarObject* object) {
  return bar != nullptr && bar->Hot() == object;
}

}  // namespace

// ---------------------------------------------------------------------------
// The group's header
// ---------------------------------------------------------------------------

kyplat::TRect TKyGroup::FocusRect() const {
  // Around the caption as far as it shows, inside the header band.
  const kyplat::TRect frame = AroundText(FCaptionRect, FBar->Scaled(kFocusPadding));
  return frame.IsEmpty() ? frame : kyplat::Intersect(frame, FHeaderRect);
}

TKyActivation TKyGroup::Activate() {
  Toggle();
  return {};
}

TKyAccessibleState TKyGroup::AccessibleState() const {
  TKyAccessibleState state;
  state.Focusable = true;
  state.Focused = IsFocusOf(FBar, this);
  state.Hot = IsHotOf(FBar, this);
  state.Expandable = true;
  state.Expanded = IsOpen();
  return state;
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

TKyAccessibleState TKyCustomItem::AccessibleState() const {
  TKyAccessibleState state;
  state.Invisible = !FVisible || FGroup == nullptr || !FGroup->IsOpen();
  state.Focusable = CanFocus();
  const TKyBar* bar = Bar();
  state.Focused = IsFocusOf(bar, this);
  state.Hot = IsHotOf(bar, this);
  return state;
}

std::optional<kyplat::TCursor> TKyMenuItem::HotCursor() const { return kyplat::crHand; }

bool TKyMenuItem::DrawsInOwnRows() const { return IsExactly<TKyMenuItem>(); }

namespace {
kyplat::TRect MovedRows(kyplat::TRect r, int dy) {
  r.Top += dy;
  r.Bottom += dy;
  return r;
}
}  // namespace

void TKyMenuItem::GlyphKey(TKyItemKey& key) const {
  if (FGlyph == nullptr) return;
  key.PictureWidth = FGlyph->Width();
  key.PictureHeight = FGlyph->Height();
}

bool TKyMenuItem::MemoKey(TKyItemKey& key) const {
  if (!IsExactly<TKyMenuItem>()) return false;
  GlyphKey(key);
  return true;
}

void TKyMenuItem::ApplyPaintRecord(const TKyItemRecord& record, int dy) {
  FItemRect = MovedRows(record.Rect, dy);
}

const std::string* TKyMenuItem::AccessibleNameInPlace() const {
  return IsExactly<TKyMenuItem>() ? &FCaption : nullptr;
}

bool TKyCheckBox::MemoKey(TKyItemKey& key) const {
  if (!IsExactly<TKyCheckBox>()) return false;
  // A checked caption is bold, and may wrap otherwise.
  key.State = FChecked ? 1 : 0;
  GlyphKey(key);
  return true;
}

void TKyCheckBox::ApplyPaintRecord(const TKyItemRecord& record, int dy) {
  FItemRect = MovedRows(record.Rect, dy);
  FTextIndent = record.A;
  FBoxHeight = record.B;
}

const std::string* TKyCheckBox::AccessibleNameInPlace() const {
  return IsExactly<TKyCheckBox>() ? &FCaption : nullptr;
}

int TKyMenuItem::CaptionIndent() const {
  // No drawing target: only the indent of the icon that Paint would draw.
  return IconBox(nullptr, 0, 0).Indent;
}

kyplat::TRect TKyMenuItem::FocusRect() const {
  if (FItemRect.IsEmpty()) return {};
  // The item rectangle starts at the icon (x + 12); the text at x + indent.
  const int textLeft = AddSat(FItemRect.Left, std::int64_t{CaptionIndent()} - Scaled(kItemLeft));
  if (textLeft >= FItemRect.Right) return {};  // an empty caption
  return kyplat::Rect(AddSat(textLeft, -Scaled(kFocusPadding)), FItemRect.Top,
                      AddSat(FItemRect.Right, Scaled(kFocusPadding)), FItemRect.Bottom);
}

TKyActivation TKyMenuItem::Activate() { return {true, FId}; }

TKyAccessibleState TKyMenuItem::AccessibleState() const {
  return TKyCustomItem::AccessibleState();
}

std::optional<kyplat::TCursor> TKyCheckBox::HotCursor() const {
  if (!FEnabled) return std::nullopt;
  return kyplat::crHand;
}

int TKyCheckBox::CaptionIndent() const { return Scaled(kCheckTextIndent); }

TKyActivation TKyCheckBox::Activate() {
  if (!FEnabled) return {};
  // The handler sees the new state. The number is taken first: the toggle's
  // repaint can lay out and raise OnResize, whose handler may remove the
  // check box; nothing of it is touched after SetChecked.
  const int id = FId;
  SetChecked(!FChecked);
  return {true, id};
}

TKyAccessibleState TKyCheckBox::AccessibleState() const {
  TKyAccessibleState state = TKyMenuItem::AccessibleState();
  state.Checkable = true;
  state.Checked = FChecked;
  state.Disabled = !FEnabled;
  return state;
}

}  // namespace kybar
