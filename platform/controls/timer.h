// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TTimer: raises OnTimer every Interval milliseconds while Enabled, from the
// backend's timers (a virtual clock under the headless backend). It runs while
// Enabled, Interval > 0 and OnTimer is assigned; changing Interval or OnTimer
// restarts it. Disabling or freeing the timer from inside its own OnTimer is
// safe. A timer may be owned (Create<TTimer>(owner)) or not
// (CreateUnowned<TTimer>()).

#include "../backend.h"
#include "component.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  int Interval() const { return FInterval; }
  void SetInterval(int ms);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent handler);
  // True while the backend runs the timer.
  bool Running() const { return FId != 0; }

 private:
  friend struct TTimerAccess;
  void UpdateTimer();

  bool FEnabled = true;
  int FInterval = 1000;
  TNotifyEvent FOnTimer;
  TTimerId FId = 0;
};

}  // namespace kyplat
