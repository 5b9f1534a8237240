// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The standard controls of the desktop library that programs place on their
// forms: push button, check box, drop-down list, label, panel, splitter,
// image and track bar.

#include "button.h"
#include "checkbox.h"
#include "combobox.h"
#include "image.h"
#include "label.h"
#include "panel.h"
#include "splitter.h"
#include "trackbar.h"
