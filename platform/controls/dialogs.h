// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The modal message box: one OK button, the application's title as caption. It
// runs the backend's modal loop; timers keep ticking while it is open, pointer
// input to the forms is ignored, and a mouse-leave still reaches them.

#include <string>
#include "kybar_export.h"

namespace kyplat {

KYBAR_EXPORT void ShowMessage(const std::string& text);

}  // namespace kyplat
