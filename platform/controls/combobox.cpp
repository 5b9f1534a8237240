// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/combobox.h"

#include <algorithm>
#include <stdexcept>

#include "platform/controls/stdlook_p.h"

namespace kyplat {

// ---- TComboItems ----

const std::string& TComboItems::operator[](int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Items: index out of range");
  return FItems[static_cast<std::size_t>(index)];
}

int TComboItems::Add(std::string item) {
  FItems.push_back(std::move(item));
  FCombo.ItemsChanged();
  return Count() - 1;
}

void TComboItems::Clear() {
  FItems.clear();
  // Reset before ItemsChanged, which passes the index on to the peer; the old one would point into
  // an empty list. OnChange is not raised.
  FCombo.FItemIndex = -1;
  FCombo.ItemsChanged();
}

// ---- TComboBox ----

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
  EnableSurface();
  SetTabStop(true);
  SetBounds(0, 0, 145, 21);
}

void TComboBox::SetItemHeight(int height) {
  if (height <= 0 || height == FItemHeight) return;
  FItemHeight = height;
  Invalidate();
}

void TComboBox::SetItemIndex(int index) {
  // With three items, 3 and -5 both become -1, so FItemIndex is either -1 or a valid index.
  if (index < 0 || index >= FItems.Count()) index = -1;
  if (index == FItemIndex) return;
  FItemIndex = index;
  if (TPeer* peer = Peer()) peer->SetItemIndex(index);
  Invalidate();
}

// The index needs no further check: items are only appended or cleared, and clearing resets it to
// -1.
std::string TComboBox::Text() const { return FItemIndex < 0 ? std::string() : FItems[FItemIndex]; }

void TComboBox::Change() {
  // Raised from a copy, so that the handler may replace OnChange or free the combo box while it
  // runs.
  TNotifyEvent handler = FOnChange;
  if (handler) handler(this);
}

void TComboBox::PeerNotify(TPeerNotification what, int value) {
  if (what != TPeerNotification::SelectionChanged || value < 0 || value >= FItems.Count()) return;
  // Only the repaint depends on a new value; Change below is raised for a repeated choice too. The
  // peer is not told, as the choice came from it.
  if (value != FItemIndex) {
    FItemIndex = value;
    Invalidate();
  }
  Change();
}

void TComboBox::PeerCreated(TPeer& peer) {
  // The items go first, so that the index refers to a list the peer already has.
  peer.SetItems(FItems.Strings());
  peer.SetItemIndex(FItemIndex);
}

void TComboBox::ItemsChanged() {
  if (TPeer* peer = Peer()) {
    peer->SetItems(FItems.Strings());
    // The choice is sent again after the list is replaced, so that the peer agrees with FItemIndex
    // whatever its new list selects.
    peer->SetItemIndex(FItemIndex);
  }
  Invalidate();
}

// A white field in a thin frame with the chosen item's text, and the
// drop-down button at the right edge.
void TComboBox::Paint() {
  TCanvas& canvas = SurfaceCanvas();
  const TRect r = ClientRect();
  stdlook::Fill(canvas, r, Enabled() ? clWindow : clBtnFace);
  stdlook::Outline(canvas, r, stdlook::kFieldBorder);
  // The button gives way in a narrow control: a width of 10 leaves at most 8 inside the frame, and
  // a width of 1 gives 0 rather than -1.
  const int buttonWidth = std::min(kScrollBarSize, std::max(0, r.Width() - 2));
  const TRect button = Rect(r.Right - 1 - buttonWidth, r.Top + 1, r.Right - 1, r.Bottom - 1);
  stdlook::Fill(canvas, button, clBtnFace);
  stdlook::Frame3D(canvas, button, clWhite, clBtnShadow);
  stdlook::DownArrow(canvas, button.Left + button.Width() / 2, button.Top + button.Height() / 2 - 1,
                     3, Enabled() ? clBtnText : clGrayText);
  canvas.Font().Assign(Font());
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  const std::string text = Text();
  const TRect field = Rect(r.Left + 1, r.Top + 1, button.Left, r.Bottom - 1);
  stdlook::Text(canvas, field, field.Left + 3, (r.Height() - canvas.TextHeight(text)) / 2, text);
}

void TComboBox::KeyDown(Word& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // A Key of 0 means that the inherited call has already used it up.
  if (Key == 0 || CurrentBackend().NativeStandardControls() || FItems.Count() == 0) return;
  const int last = FItems.Count() - 1;
  int index = FItemIndex;
  switch (Key) {
    case VK_UP:
    // With nothing chosen (-1), Up gives max(0, -2) = 0 and Down gives min(last, 0) = 0, so either
    // picks the first item.
    case VK_LEFT: index = std::max(0, index - 1); break;
    case VK_DOWN:
    case VK_RIGHT: index = std::min(last, index + 1); break;
    case VK_HOME: index = 0; break;
    case VK_END: index = last; break;
    default: return;
  }
  // The key counts as used even at the end of the list, where the choice stays as it is.
  Key = 0;
  if (index == FItemIndex) return;
  SetItemIndex(index);
  // SetItemIndex is silent, so a choice made by key has to raise the event itself.
  Change();
}

}  // namespace kyplat
