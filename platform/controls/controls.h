// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The whole control model in one include: components, controls, windowed and
// custom-drawn controls, scrolling controls, timers, forms, the application,
// the screen's cursor table, the message box and popup menus.

#include "accessible.h"
#include "application.h"
#include "component.h"
#include "control.h"
#include "cursor.h"
#include "customcontrol.h"
#include "dialogs.h"
#include "form.h"
#include "graphiccontrol.h"
#include "keys.h"
#include "popupmenu.h"
#include "screen.h"
#include "scrollingwincontrol.h"
#include "sizeconstraints.h"
#include "timer.h"
#include "types.h"
#include "wincontrol.h"
