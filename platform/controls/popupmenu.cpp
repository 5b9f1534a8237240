// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/popupmenu.h"

#include <stdexcept>
#include <vector>

#include "platform/backend.h"
#include "platform/controls/model_p.h"

namespace kyplat {

void TMenuItem::Click() {
  // Calls a copy, so a handler may replace OnClick or free the item while it runs.
  TNotifyEvent handler = FOnClick;
  if (handler) handler(this);
}

int TPopupMenu::Count() const {
  int count = 0;
  for (int i = 0; i < ComponentCount(); ++i)
    if (dynamic_cast<TMenuItem*>(Components(i))) ++count;
  return count;
}

TMenuItem* TPopupMenu::Items(int index) const {
  // Only menu items use up the index: with 1, the first item lowers it to 0 and the second
  // matches. A negative index never reaches 0 and ends in the throw.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* item = dynamic_cast<TMenuItem*>(Components(i)))
      if (index-- == 0) return item;
  throw std::out_of_range("Items: index out of range");
}

TMenuItem* TPopupMenu::Add(std::string caption, TNotifyEvent onClick) {
  auto* item = Create<TMenuItem>(this);
  item->SetCaption(std::move(caption));
  item->SetOnClick(std::move(onClick));
  return item;
}

void TPopupMenu::Popup(TForm& form, TPoint clientPos) {
  std::vector<TMenuItem*> items;
  std::vector<TLifeGuard> alive;
  std::vector<std::string> captions;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* item = dynamic_cast<TMenuItem*>(Components(i))) {
      items.push_back(item);
      alive.emplace_back(item);
      captions.push_back(item->Caption());
    }
  if (items.empty()) return;
  model::Flush();
  int chosen = -1;
  {
    detail::BeginModal();
    // The destructor ends the modal state even if the backend throws, and before Click runs the
    // handler.
    struct TEnd {
      ~TEnd() { detail::EndModal(); }
    } end;
    chosen = CurrentBackend().PopupMenu(form, clientPos, captions);
  }
  // `this` may be gone by now; only the chosen item is touched, if it lives.
  if (chosen < 0 || chosen >= static_cast<int>(items.size())) return;
  const auto index = static_cast<std::size_t>(chosen);
  if (alive[index]) items[index]->Click();
}

}  // namespace kyplat
