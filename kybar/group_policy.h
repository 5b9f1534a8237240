// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// How the bar's groups open and close together, and the events that tell a
// program about it.
//
// Every change of a group's open state goes through TKyGroup::Toggle,
// whatever asked for it: a click on the header, a key, an assistive action,
// a policy, a bulk command or the program itself. Toggle first raises
//   OnGroupToggling(bar, group, opening, allow)
// with allow set to true. A handler that clears it refuses the change and
// everything stays as it was. A handler may fill the group (the usual way of
// filling a group lazily, when it first opens): the body is measured again
// before the motion starts, so the new items open with it. A Toggle of the
// same group from inside its own OnGroupToggling does nothing.
//
// When the group comes to rest in the other state (at once without
// animation, at the motion's last step with it),
//   OnGroupToggled(bar, group, opened)
// is raised once. A Toggle during the motion reverses it: OnGroupToggling is
// asked again for the new direction, and when the reversed motion ends where
// the group rested before it began, no OnGroupToggled follows (the group
// never was in the other state). So a program sees one OnGroupToggled per
// change of a group's resting state, and one OnGroupToggling per request
// that reached the group.
//
// Policies (TKyBar::SetGroupPolicy):
//   Free       (the default) each group opens and closes on its own.
//   Exclusive  at most one group open: when a group is about to open (its
//              OnGroupToggling allowed it), every other open or opening
//              group closes, each through its own Toggle (and so its own
//              events, which may refuse), and then the group opens; all of
//              them move in the same ticks. The open group can still close,
//              leaving none open. Choosing the policy changes no group.
//
// Bulk commands, each a Toggle of every group it changes, in list order:
//   ExpandAll          opens every closed or closing group (under the
//                      exclusive policy: nothing, it would open more than one)
//   CollapseAll        closes every open or opening group
//   CollapseOthers(g)  closes every open or opening group but g
// The keyboard has them too: * on the numeric keypad expands all, / on it
// collapses all (as in tree views).

#include <cstdint>
#include <functional>

#include "types.h"

namespace kybar {

enum class TKyGroupPolicy : std::uint8_t { Free, Exclusive };

using TGroupTogglingEvent =
    std::function<void(kyplat::TObject* Sender, TKyGroup* Group, bool Opening, bool& Allow)>;
using TGroupToggledEvent = std::function<void(kyplat::TObject* Sender, TKyGroup* Group, bool Opened)>;
// Something a saved state records changed (pane_state.h).
using TPaneNotifyEvent = std::function<void(kyplat::TObject* Sender)>;

}  // namespace kybar
