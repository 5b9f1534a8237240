// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TPopupMenu: a context menu, a list of commands (TMenuItem) that a control
// shows at the pointer when the right button is released over it and its
// OnContextPopup leaves the request unhandled (TControl::SetPopupMenu).
//
// The items are components owned by the menu, in the order they were added;
// freeing one (Free) takes it out of the menu. Popup hands the captions to the
// backend, which shows them and reports the item the user chose (or none);
// that item's OnClick is raised. While the menu is open, pointer input to the
// forms is ignored, as for a modal message box; timers keep running, and an
// item or the menu freed meanwhile is simply not clicked.

#include <string>

#include "component.h"
#include "../graphics/geometry.h"
#include "kybar_export.h"

namespace kyplat {

class TForm;

class KYBAR_EXPORT TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner) : TComponent(owner) {}

  const std::string& Caption() const { return FCaption; }
  void SetCaption(std::string caption) { FCaption = std::move(caption); }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(TNotifyEvent e) { FOnClick = std::move(e); }

  // The user chose the item: raises OnClick.
  virtual void Click();

 private:
  std::string FCaption;
  TNotifyEvent FOnClick;
};

class KYBAR_EXPORT TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}

  int Count() const;
  // Index 0 is the first item; it must be in range.
  TMenuItem* Items(int index) const;
  // A new item at the end.
  TMenuItem* Add(std::string caption, TNotifyEvent onClick = {});

  // Shows the menu at a point of the form's client area and waits for the
  // user's choice. An empty menu shows nothing.
  void Popup(TForm& form, TPoint clientPos);
};

}  // namespace kyplat
