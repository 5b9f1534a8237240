// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/sizeconstraints.h"

#include <algorithm>

#include "platform/controls/model_p.h"

namespace kyplat {

namespace {

// A new minimum; the maximum follows when it would be crossed.
bool SetMin(int& min, int& max, int value) {
  value = std::max(0, value);
  if (value == min) return false;
  min = value;
  if (max > 0 && min > max) max = min;
  return true;
}

// A new maximum; the minimum follows when it would be crossed.
bool SetMax(int& min, int& max, int value) {
  value = std::max(0, value);
  if (value == max) return false;
  max = value;
  if (max > 0 && min > max) min = max;
  return true;
}

}  // namespace

void TSizeConstraints::SetMinWidth(int value) {
  if (SetMin(FMinWidth, FMaxWidth, value)) Change();
}

void TSizeConstraints::SetMinHeight(int value) {
  if (SetMin(FMinHeight, FMaxHeight, value)) Change();
}

void TSizeConstraints::SetMaxWidth(int value) {
  if (SetMax(FMinWidth, FMaxWidth, value)) Change();
}

void TSizeConstraints::SetMaxHeight(int value) {
  if (SetMax(FMinHeight, FMaxHeight, value)) Change();
}

int TSizeConstraints::Clamp(int size, int min, int max) {
  if (max > 0 && size > max) return max;
  if (min > 0 && size < min) return min;
  return size;
}

void TSizeConstraints::Change() { TControlAccess::ConstraintsChanged(FControl); }

}  // namespace kyplat
