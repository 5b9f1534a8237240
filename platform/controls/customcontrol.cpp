// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/customcontrol.h"

#include "platform/controls/graphiccontrol.h"

namespace kyplat {

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) { EnableSurface(); }

TCustomControl::~TCustomControl() = default;

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) { EnableSurface(); }

}  // namespace kyplat
