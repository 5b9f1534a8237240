// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once

#include "kybar_export.h"
// TSizeConstraints: the smallest and largest size a control may take. 0 means
// no limit; negative values count as 0. The limits stay consistent: a
// minimum set above the maximum raises the maximum with it, a maximum set
// below the minimum lowers the minimum. Every change applies the limits to
// the control's current size at once.
//
// The control applies them in SetBounds, after OnCanResize and with the
// limits OnConstrainedResize hands back: a width above a (positive) maximum
// becomes the maximum, otherwise a width below a (positive) minimum becomes
// the minimum, and the same for the height. So when a handler's limits cross,
// the maximum wins for sizes above it and the minimum for sizes below it.

namespace kyplat {

class TControl;

class KYBAR_EXPORT TSizeConstraints {
 public:
  explicit TSizeConstraints(TControl& control) : FControl(control) {}
  TSizeConstraints(const TSizeConstraints&) = delete;
  TSizeConstraints& operator=(const TSizeConstraints&) = delete;

  int MinWidth() const { return FMinWidth; }
  int MinHeight() const { return FMinHeight; }
  int MaxWidth() const { return FMaxWidth; }
  int MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int value);
  void SetMinHeight(int value);
  void SetMaxWidth(int value);
  void SetMaxHeight(int value);

  // A size clamped to the given limits, by the rule above.
  static int Clamp(int size, int min, int max);

 private:
  void Change();

  TControl& FControl;
  int FMinWidth = 0;
  int FMinHeight = 0;
  int FMaxWidth = 0;
  int FMaxHeight = 0;
};

}  // namespace kyplat
