// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TComboBox: a drop-down list (csDropDownList): the user picks one of Items;
// there is no text of one's own to edit.
//
// ItemIndex is the chosen item, -1 for none. Setting it in code raises no
// change event; an index outside the items selects none (-1), as the
// window system's list does. Clearing the items selects none; adding keeps
// the choice.
//
// OnChange is raised for a user's choice only, also when the user picks the
// item that was already chosen: a native backend reports it as
// TPeerNotification::SelectionChanged with the item's index (a headless test
// sends the same notification through the backend). A reported index outside
// the items is ignored.
//
// Defaults: 145 x 21, ItemHeight 16, TabStop on. The model paints a white
// field with the chosen item and a drop-down button for backends without
// native widgets.

#include <string>
#include <vector>

#include "wincontrol.h"
#include "kybar_export.h"

namespace kyplat {

class TComboBox;

enum class TComboBoxStyle : std::uint8_t { csDropDownList };
inline constexpr TComboBoxStyle csDropDownList = TComboBoxStyle::csDropDownList;

// The combo box's list of item texts.
class KYBAR_EXPORT TComboItems {
 public:
  explicit TComboItems(TComboBox& combo) : FCombo(combo) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  // Index must lie in 0 .. Count() - 1 (std::out_of_range otherwise).
  const std::string& operator[](int index) const;
  const std::vector<std::string>& Strings() const { return FItems; }
  // Appends an item; returns its index.
  int Add(std::string item);
  void Clear();

 private:
  TComboBox& FCombo;
  std::vector<std::string> FItems;
};

class KYBAR_EXPORT TComboBox : public TWinControl {
 public:
  explicit TComboBox(TComponent* owner);

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle style) { FStyle = style; }
  // The height of one item of the list in pixels (mirrored for looks only).
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int height);

  TComboItems& Items() { return FItems; }
  const TComboItems& Items() const { return FItems; }
  int ItemIndex() const { return FItemIndex; }
  // Raises no change event.
  void SetItemIndex(int index);
  // The chosen item's text, empty while none is chosen.
  std::string Text() const;

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

  TPeerKind PeerKind() const override { return TPeerKind::ComboBox; }
  bool NativeInput() const override { return true; }

 protected:
  // Raises OnChange.
  virtual void Change();
  // Unless the backend's native widget has its own keys: Up/Left and
  // Down/Right choose the previous or next item, Home and End the first and
  // the last, each a user's choice (OnChange when it changed).
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Paint() override;
  void PeerNotify(TPeerNotification what, int value) override;
  void PeerCreated(TPeer& peer) override;

 private:
  friend class TComboItems;
  void ItemsChanged();

  TComboBoxStyle FStyle = csDropDownList;
  int FItemHeight = 16;
  TComboItems FItems{*this};
  int FItemIndex = -1;
  TNotifyEvent FOnChange;
};

}  // namespace kyplat
