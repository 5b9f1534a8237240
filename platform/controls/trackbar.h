// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TTrackBar: a horizontal slider with tick marks below it.
//
// Min <= Position <= Max always. Setting Position clamps it to the range; a
// Min above Max (or a Max below Min) is ignored; narrowing the range moves
// Position into it. Every change of Position raises OnChange, whether it
// comes from code, from a change of the range, or from the user (a native
// backend reports the user's moves as TPeerNotification::PositionChanged).
// Frequency is the step between tick marks (none between the ends while it
// is 0 or less).
//
// Defaults: 150 x 45, Min 0, Max 10, Position 0, Frequency 1, TabStop on. The
// model paints a groove, the ticks and the thumb for backends without native
// widgets.

#include "wincontrol.h"
#include "kybar_export.h"

namespace kyplat {

// What Page Up and Page Down move a track bar by, as the desktop's default.
inline constexpr int kTrackBarPageSize = 2;

class KYBAR_EXPORT TTrackBar : public TWinControl {
 public:
  explicit TTrackBar(TComponent* owner);

  int Min() const { return FMin; }
  void SetMin(int value);
  int Max() const { return FMax; }
  void SetMax(int value);
  int Position() const { return FPosition; }
  void SetPosition(int value);
  int Frequency() const { return FFrequency; }
  void SetFrequency(int value);

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent e) { FOnChange = std::move(e); }

  TPeerKind PeerKind() const override { return TPeerKind::TrackBar; }
  bool NativeInput() const override { return true; }

 protected:
  // Raises OnChange.
  virtual void Changed();
  // Unless the backend's native widget has its own keys: Right/Down and
  // Left/Up move by one, Page Down and Page Up by kTrackBarPageSize, Home
  // and End to Min and Max (OnChange when it moved).
  void KeyDown(Word& Key, TShiftState Shift) override;
  void Paint() override;
  void PeerNotify(TPeerNotification what, int value) override;
  void PeerCreated(TPeer& peer) override;

 private:
  void SetParams(int position, int min, int max);
  void PushState();
  // The x of a value's tick (and of the thumb's centre) in the groove.
  int ValueX(long long value) const;

  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FFrequency = 1;
  TNotifyEvent FOnChange;
};

}  // namespace kyplat
