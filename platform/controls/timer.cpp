// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/timer.h"

#include "platform/controls/model_p.h"

namespace kyplat {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

// The registration holds this object's pointer, so the backend timer and its entry must both go
// before the object does.
TTimer::~TTimer() {
  if (FId != 0) {
    CurrentBackend().StopTimer(FId);
    detail::UnregisterTimer(FId);
  }
}

void TTimer::SetEnabled(bool enabled) {
  if (enabled == FEnabled) return;
  FEnabled = enabled;
  UpdateTimer();
}

void TTimer::SetInterval(int ms) {
  if (ms == FInterval) return;
  FInterval = ms;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  FOnTimer = std::move(handler);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  // A running timer is dropped first, so one object never holds two ids.
  if (FId != 0) {
    CurrentBackend().StopTimer(FId);
    detail::UnregisterTimer(FId);
    FId = 0;
  }
  if (FEnabled && FInterval > 0 && FOnTimer) {
    FId = CurrentBackend().StartTimer(FInterval);
    // When StartTimer gives 0, nothing is registered and Running() stays false until a setter
    // comes through here again.
    if (FId != 0) detail::RegisterTimer(FId, this);
  }
}

}  // namespace kyplat
