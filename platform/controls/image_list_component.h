// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TImageListComponent: an image list that is a component, so that a form
// owns it like its other non-visual parts: it has a name, is found with
// FindComponent and is freed with the form, after everything created later
// (a bar that draws from it included). It is used wherever a TImageList is.

#include "component.h"
#include "../graphics/image_list.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TImageListComponent : public TComponent, public TImageList {
 public:
  TImageListComponent(TComponent* owner, int width, int height)
      : TComponent(owner), TImageList(width, height) {}
};

}  // namespace kyplat
