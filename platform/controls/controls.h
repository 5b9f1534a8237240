#pragma once
// The whole control model in one include: components, controls, windowed and
// custom-drawn controls, scrolling controls, timers, forms, the application,
// the screen's cursor table, the message box and popup menus.

#include "platform/controls/application.h"
#include "platform/controls/component.h"
#include "platform/controls/control.h"
#include "platform/controls/cursor.h"
#include "platform/controls/customcontrol.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/form.h"
#include "platform/controls/graphiccontrol.h"
#include "platform/controls/popupmenu.h"
#include "platform/controls/screen.h"
#include "platform/controls/scrollingwincontrol.h"
#include "platform/controls/sizeconstraints.h"
#include "platform/controls/timer.h"
#include "platform/controls/types.h"
#include "platform/controls/wincontrol.h"
