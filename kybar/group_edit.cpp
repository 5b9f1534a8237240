// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Changing the content of a bar that is already built: inserting items and
// groups at a position, deleting them, clearing a group or the whole bar.
//
// The add operations build content for a bar that is not shown yet and
// leave the picture alone; these serve content that follows the program
// (details that follow a selection) and show their change at once:
//
//   outside an update   layout dirty, then the bar's Repaint (which lays out
//                       first): one layout pass and one render per change
//   inside an update    layout dirty only; EndUpdate lays out
//
// Each is one change of the item list (change.h): the constructor's own
// repaint request joins it, so an insert shows once.
//
// Removal order, so that nothing can reach a freed object: the bar first
// lets go of the hot object if it is going (ForgetObject: no hot object, no
// hint, default cursor), then the object leaves its list, then it is freed
// (its timer, and a running animation with it), then the bar repaints. Only
// the repaint can run the program's code again (the bar's OnResize), and by
// then the list is consistent.

#include <stdexcept>
#include <string>
#include <utility>

#include "kybar/bar.h"
#include "kybar/check_box.h"
#include "kybar/group.h"
#include "kybar/line_item.h"
#include "kybar/menu_item.h"
#include "kybar/picture_item.h"
#include "kybar/progress_item.h"

namespace kybar {

namespace {

// The message of a bad index: what was asked, the index and the count, and
// the range that would have been accepted.
[[noreturn]] void ThrowIndex(const std::string& operation, int index, int count,
                             const char* what, bool forInsert) {
  const int last = forInsert ? count : count - 1;
  std::string message = operation + ": index " + std::to_string(index) + " is out of range (" +
                        std::to_string(count) + " " + what;
  message += last < 0 ? ", nothing to remove)" : ", valid 0 .. " + std::to_string(last) + ")";
  throw std::out_of_range(message);
}

}  // namespace


// ---------------------------------------------------------------------------
// TKyGroup
// ---------------------------------------------------------------------------

void TKyGroup::CheckItemIndex(const char* operation, int index, bool forInsert) const {
  const int count = ItemCount();
  if (index < 0 || index > count || (!forInsert && index == count))
    ThrowIndex(std::string("TKyGroup::") + operation, index, count, "items", forInsert);
}

template <class T>
T* TKyGroup::InsertAt(int index, std::unique_ptr<T> item) {
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  T* raw = item.get();
  FItems.insert(FItems.begin() + index, std::move(item));
  return raw;
}


TKyMenuItem* TKyGroup::InsertItem(int Index, const std::string& Caption, const std::string& Hint,
                                  int Id, int ImageIndex) {
  CheckItemIndex("InsertItem", Index, true);
  // As AddItem: menu items exist only on a bar with an item image list.
  if (FBar->ItemIcons() == nullptr) return nullptr;
  // The constructor's repaint joins the insert's: the bar shows once.
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  return InsertAt(Index, TKyMenuItem::CreateItem(this, Caption, Hint, Id, ImageIndex));
}

TKyCheckBox* TKyGroup::InsertCheckBox(int Index, const std::string& Caption,
                                      const std::string& Hint, int Id, bool Checked, bool Enabled,
                                      bool Flat) {
  CheckItemIndex("InsertCheckBox", Index, true);
  // The constructor's repaint joins the insert's: the bar shows once.
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  return InsertAt(Index, TKyCheckBox::CreateCheckBox(this, Caption, Id, Hint, Checked, Enabled, Flat));
}

TKyBmp* TKyGroup::InsertPicture(int Index, const kyplat::TBitmap* Graphic) {
  CheckItemIndex("InsertPicture", Index, true);
  // The constructor's repaint joins the insert's: the bar shows once.
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  return InsertAt(Index, TKyBmp::CreatePicture(this, Graphic));
}

TKyLine* TKyGroup::InsertLine(int Index, const std::string& Text, kyplat::TColor Color,
                              kyplat::TFontStyles FontStyle, bool WordWrap) {
  CheckItemIndex("InsertLine", Index, true);
  return InsertAt(Index, TKyLine::CreateLine(this, Text, Color, FontStyle, WordWrap));
}

TKyProgressBar* TKyGroup::InsertProgressBar(int Index, int Minimum, int Maximum, int Position,
                                            int BarHeight, kyplat::TColor FrameColor,
                                            kyplat::TColor BarColor) {
  CheckItemIndex("InsertProgressBar", Index, true);
  return InsertAt(Index, TKyProgressBar::CreateProgressBar(this, Minimum, Maximum, Position,
                                                           BarHeight, FrameColor, BarColor));
}

TKyCustomItem* TKyGroup::InsertCustomItem(int Index, std::unique_ptr<TKyCustomItem> item) {
  CheckItemIndex("InsertCustomItem", Index, true);
  if (item == nullptr) throw std::invalid_argument("TKyGroup::InsertCustomItem: no item");
  if (item->Group() != this)
    throw std::invalid_argument("TKyGroup::InsertCustomItem: the item was made for another group");
  return InsertAt(Index, std::move(item));
}

void TKyGroup::DeleteItem(int Index) {
  CheckItemIndex("DeleteItem", Index, false);
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  const auto at = FItems.begin() + Index;
  FBar->ForgetObject(at->get());
  std::unique_ptr<TKyCustomItem> doomed = std::move(*at);
  FItems.erase(at);
  doomed.reset();
}

void TKyGroup::Clear() {
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now, this);
  // Every item goes, so the group's hot item does too.
  FBar->ForgetObject(this);
  TItemList doomed;
  doomed.swap(FItems);
  doomed.clear();
}

int TKyGroup::IndexOfItem(const TKyCustomItem* item) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == item) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------------------
// TKyGroups
// ---------------------------------------------------------------------------

TKyGroup* TKyGroups::Insert(int Index, const std::string& Caption, bool Special) {
  if (Index < 0 || Index > Count())
    ThrowIndex("TKyGroups::Insert", Index, Count(), "groups", true);
  // The setters' repaints join the insert's: the bar shows once the group
  // is in.
  const TKyChange change(FBar, TKyChange::TGroupList{});
  auto group = std::make_unique<TKyGroup>(FBar);
  group->SetCaption(Caption);
  group->SetSpecial(Special);
  TKyGroup* raw = group.get();
  FList.insert(FList.begin() + Index, std::move(group));
  return raw;
}

void TKyGroups::Delete(int Index) {
  if (Index < 0 || Index >= Count())
    ThrowIndex("TKyGroups::Delete", Index, Count(), "groups", false);
  const TKyChange change(FBar, TKyChange::TGroupList{});
  const auto at = FList.begin() + Index;
  FBar->ForgetObject(at->get());
  std::unique_ptr<TKyGroup> doomed = std::move(*at);
  FList.erase(at);
  doomed.reset();
}

void TKyGroups::Clear() {
  const TKyChange change(FBar, TKyWhat::Items, TKyShow::Now);
  for (const auto& group : FList) FBar->ForgetObject(group.get());
  std::vector<std::unique_ptr<TKyGroup>> doomed;
  doomed.swap(FList);
  // In list order, as the bar's own teardown frees them.
  for (auto& group : doomed) group.reset();
  doomed.clear();
}

int TKyGroups::IndexOf(const TKyGroup* group) const {
  for (std::size_t i = 0; i < FList.size(); ++i)
    if (FList[i].get() == group) return static_cast<int>(i);
  return -1;
}

}  // namespace kybar
