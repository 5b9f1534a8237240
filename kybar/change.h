// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The change vocabulary: every setter of the bar, of its groups and of their
// items says what it changed, and one owner (TKyChange, change.cpp) does the
// rest, always in the same order. A setter opens a change, writes its
// fields, and the change is applied when the scope ends:
//
//   void TKySomething::SetFoo(int value) {
//     const TKyChange change(Bar(), TKyWhat::Look, TKyShow::Now, this);
//     FFoo = value;
//   }
//
// What changed (TKyWhat):
//   Look      the look of one object (an item, a group's header), its size
//             as laid out; shown in place when it can be
//   Layout    sizes or positions: the layout is marked dirty and the group's
//             memos are forgotten
//   Items     a group's item list or the bar's group list: as Layout, and
//             assistive technology lists the children again
//   Resource  something many groups draw from (the skin, the colours, an
//             image list or its sizes, a watermark): the picture is stale
//
// When it shows (TKyShow):
//   Now          at once outside an update: an item's look in its own rows
//                when the picture holds the layout, else the bar repaints
//                (laying out first); nothing during an update (EndUpdate lays
//                out, the next render shows it)
//   Later        with the next Repaint (resources, a new group, the scale):
//                the picture is marked stale, so that no in-place repaint can
//                mix the old look with the new, and a Layout or Items change
//                marks the layout dirty, so that Repaint lays out first
//   AfterLayout  with the program's next layout pass and render (the add
//                operations, SetVisible, SetGlyph): the picture is marked
//                stale, the layout is not marked dirty (the program runs the
//                pass, EndUpdate or UpdateLayout), but no row is repainted in
//                place until a layout pass ran
//
// The order, fixed by construction:
//   1. opening (the outermost change only): the rows the last render left
//      pending are drawn, with the state that render drew;
//   2. the caller writes its fields;
//   3. closing (every change): the group's memos are forgotten (Layout,
//      Items), assistive technology is told that lists changed (Items);
//   4. closing the outermost change: the layout is marked dirty (Layout,
//      Items, shown Now or Later) and no longer current (any Layout or Items
//      change), the picture stale (Later, AfterLayout, Resource), and then
//      the one repaint
//      of all the changes made inside it: in place for a single item's look,
//      else the bar's Repaint. Assistive technology hears of the change with
//      that repaint.
//
// Changes nest: an insert that makes an item (whose constructor asks for a
// repaint) and then puts it in the list shows once, when the insert's own
// change closes. A change closed by an exception marks what it must (dirty,
// stale) and repaints nothing.
//
// docs/architecture.md has the table of what each kind of change does and
// how a new item kind takes part.

#include <cstdint>
#include <vector>

#include "types.h"
#include "kybar_export.h"

namespace kybar {

class TKyBarObject;
class TKyGroup;

enum class TKyWhat : std::uint8_t { Look, Layout, Items, Resource };
enum class TKyShow : std::uint8_t { Now, Later, AfterLayout };

// What the changes open on a bar have asked for so far (the bar keeps one).
struct KYBAR_EXPORT TKyPendingChanges {
  int Depth = 0;          // changes open
  bool Layout = false;    // the layout is to be marked dirty
  bool Current = true;    // the layout stays current (no Layout or Items change)
  bool Stale = false;     // the picture is to be marked stale
  bool Repaint = false;   // the bar is to repaint (Now, not a single item's look)
  // The items whose look is to be shown in place (Now, Look of an item).
  std::vector<TKyCustomItem*> Looks;
};

class KYBAR_EXPORT TKyChange {
 public:
  // A change of the bar (nullptr: an item or group without a bar, nothing to
  // do). The object is the item or group that changed, or nullptr for the
  // bar itself; a Layout or Items change of an item or group forgets that
  // group's memos.
  TKyChange(TKyBar* bar, TKyWhat what, TKyShow show, TKyBarObject* object = nullptr);
  // A change of the bar's group list (an Items change shown Now): groups
  // come or go, and no other group or item changes.
  struct TGroupList {};
  TKyChange(TKyBar* bar, TGroupList);
  // Applies the change (see the order above). The repaint of the outermost
  // change can run the program's code (the bar's OnResize), which may throw.
  ~TKyChange() noexcept(false);
  TKyChange(const TKyChange&) = delete;
  TKyChange& operator=(const TKyChange&) = delete;

 private:
  TKyBar* FBar;
  TKyWhat FWhat;
  TKyShow FShow;
  TKyBarObject* FObject;
  // The group the object belongs to (or is), looked up once.
  TKyGroup* FGroup = nullptr;
  bool FGroupList = false;
  int FExceptions;
};

}  // namespace kybar
