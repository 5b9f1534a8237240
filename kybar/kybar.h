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

#include "kybar/bar.h"
#include "kybar/check_box.h"
#include "kybar/group.h"
#include "kybar/header_paint.h"
#include "kybar/item.h"
#include "kybar/line_item.h"
#include "kybar/menu_item.h"
#include "kybar/paint_box.h"
#include "kybar/picture_item.h"
#include "kybar/progress_item.h"
#include "kybar/raster.h"
#include "kybar/select.h"
#include "kybar/skin.h"
#include "kybar/startup.h"
#include "kybar/text_fit.h"
#include "kybar/types.h"
