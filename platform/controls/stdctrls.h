#pragma once
// The standard controls of the desktop library that programs place on their
// forms: push button, check box, drop-down list, label, panel, splitter,
// image and track bar.

#include "platform/controls/button.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/panel.h"
#include "platform/controls/splitter.h"
#include "platform/controls/trackbar.h"
