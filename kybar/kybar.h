// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// KyBar: an explorer-style task pane. The one header for programs that use it:
// the bar, its groups and items, the paint box they draw through, and the
// start-up of the component's shared resources.
//
//   kybar::TKyBar* bar = kyplat::Create<kybar::TKyBar>(form);
//   bar->BeginUpdate();
//   bar->SetSkin(&skinStrip);
//   kybar::TKyGroup* group = bar->Groups().Add("File and Folder Tasks", true);
//   ...
//   bar->EndUpdate();
//   bar->ShowAnimated();

#include "bar.h"
#include "bar_object.h"
#include "check_box.h"
#include "group.h"
#include "group_policy.h"
#include "header_action.h"
#include "item.h"
#include "line_item.h"
#include "menu_item.h"
#include "pane_filter.h"
#include "pane_state.h"
#include "paint_box.h"
#include "picture_item.h"
#include "progress_item.h"
#include "skin.h"
#include "startup.h"
#include "text_fit.h"
#include "types.h"
#include "version.h"
