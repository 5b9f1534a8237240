// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// THeadlessBackend: a deterministic backend for tests, benchmarks and tools.
//
// Clock. A virtual millisecond clock that only Advance moves. Advance(ms) fires
// every timer that falls due within the step, in due-time order (ties in the
// order the timers were started), setting Now() to each due time before the
// tick; then Now() is the end of the step. A timer started at t with interval
// i is due at t + i, t + 2i ...
//
// Input. Pointer events are injected in the client coordinates of the target
// form: the one set with SetTargetForm, or else the most recently created form
// that is visible. Buttons pressed with MouseDown are added to the shift state
// of every later event until their MouseUp, as a window system reports them.
//
// Keys are injected the same way: KeyDown, KeyPress and KeyUp one by one, or
// PressKey for all three as a keyboard makes them (the character from
// KeyCharacter, keys.h). Focused() is the control whose window has the
// keyboard focus, as the model last set it (nullptr: a form's own window, or
// none yet).
//
// Reading. The cursor the model pushed, the hint shown, each peer's mirrored
// state, every picture a custom-drawn control presented, and Screen(form): the
// form's client area as a user would see it (form colour; windowed controls
// erased in their colour unless their erase is handled; presented surfaces;
// scroll bars; simple pictures of the standard controls).
//
// Modal message box. MessageBox records text and caption and, while "open",
// calls the hook set with SetMessageBoxHook (which may Advance the clock, so
// timers tick); without a hook it closes at once.
//
// Popup menu. PopupMenu records the form, the point and the captions, and
// the hook set with SetPopupMenuHook picks the item (its result; -1 for
// none); without a hook the menu is dismissed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/backend.h"
#include "../../platform/controls/accessible.h"
#include "../../platform/graphics/bitmap.h"
#include "../../platform/graphics/canvas.h"
#include "kybar_export.h"

namespace kyplat {

class THeadlessBackend;

// The mirrored state of one control.
class KYBAR_EXPORT THeadlessPeer : public TPeer {
 public:
  THeadlessPeer(THeadlessBackend& backend, TControl& control, TPeerKind kind,
                THeadlessPeer* parent);
  ~THeadlessPeer() override;

  void SetBounds(const TRect& bounds) override { FBounds = bounds; }
  void SetVisible(bool visible) override { FVisible = visible; }
  void SetEnabled(bool enabled) override { FEnabled = enabled; }
  void SetZOrder(int index) override;
  void SetCaption(const std::string& text) override { FCaption = text; }
  void SetColor(TColor color) override { FColor = color; }
  void SetFont(const TFont& font) override { FFont = font; }
  void SetScrollBar(TScrollBarKind kind, const TScrollBarInfo& info) override;
  void Present(const TBitmap& surface) override;
  void PresentPart(const TBitmap& surface, const TRect& changed) override;
  void Invalidate() override { ++FInvalidateCount; }
  void SetChecked(bool checked) override { FChecked = checked; }
  void SetItems(const std::vector<std::string>& items) override { FItems = items; }
  void SetItemIndex(int index) override { FItemIndex = index; }
  void SetTrackBar(int min, int max, int position, int frequency) override;
  void SetFocus() override;
  void SetSurfaceScale(double scale) override { FSurfaceScale = scale; }
  double DevicePixelRatio() const override;
  // Device pixels per pixel of the surface the control presents (1 unless
  // the control draws for a dense screen).
  double SurfaceScale() const { return FSurfaceScale; }

  TControl& Control() const { return FControl; }
  TPeerKind Kind() const { return FKind; }
  THeadlessPeer* ParentPeer() const { return FParent; }
  const std::vector<THeadlessPeer*>& Children() const { return FChildren; }
  const TRect& BoundsRect() const { return FBounds; }
  bool Visible() const { return FVisible; }
  bool Enabled() const { return FEnabled; }
  const std::string& Caption() const { return FCaption; }
  TColor Color() const { return FColor; }
  const TFont& Font() const { return FFont; }
  const TScrollBarInfo& ScrollBar(TScrollBarKind kind) const;
  bool Checked() const { return FChecked; }
  const std::vector<std::string>& Items() const { return FItems; }
  int ItemIndex() const { return FItemIndex; }
  int TrackMin() const { return FTrackMin; }
  int TrackMax() const { return FTrackMax; }
  int TrackPosition() const { return FTrackPosition; }
  int TrackFrequency() const { return FTrackFrequency; }
  // The last presented picture (a copy), nullptr before the first present.
  // The copy is brought up to date when it is read: presenting costs nothing
  // until then.
  const TBitmap* Presented() const;
  int PresentCount() const { return FPresentCount; }
  // Every picture presented while the backend keeps a history, oldest first.
  const std::vector<std::unique_ptr<TBitmap>>& PresentHistory() const { return FHistory; }
  int InvalidateCount() const { return FInvalidateCount; }

 private:
  friend class THeadlessBackend;
  THeadlessBackend* FBackend;  // nullptr once the backend is gone
  TControl& FControl;
  TPeerKind FKind;
  THeadlessPeer* FParent;
  std::vector<THeadlessPeer*> FChildren;  // z-order, bottom first
  TRect FBounds;
  bool FVisible = false;
  bool FEnabled = true;
  std::string FCaption;
  TColor FColor = clBtnFace;
  TFont FFont;
  TScrollBarInfo FScrollBars[2];
  bool FChecked = false;
  std::vector<std::string> FItems;
  int FItemIndex = -1;
  int FTrackMin = 0, FTrackMax = 10, FTrackPosition = 0, FTrackFrequency = 1;
  // The picture last presented (valid until the next present, as the model
  // guarantees) and what of it the copy does not show yet.
  const TBitmap* FSource = nullptr;
  mutable bool FStaleAll = false;
  mutable TRect FStale{};
  mutable std::unique_ptr<TBitmap> FPresented;
  std::vector<std::unique_ptr<TBitmap>> FHistory;
  int FPresentCount = 0;
  int FInvalidateCount = 0;
  double FSurfaceScale = 1;
};

struct KYBAR_EXPORT TMessageBoxRecord {
  std::string Text;
  std::string Caption;
};

struct KYBAR_EXPORT TPopupMenuRecord {
  TForm* Form = nullptr;
  TPoint Pos;  // in the form's client coordinates
  std::vector<std::string> Items;
};

class KYBAR_EXPORT THeadlessBackend : public TBackend {
 public:
  THeadlessBackend();
  ~THeadlessBackend() override;

  // ---- TBackend ----
  std::unique_ptr<TPeer> CreatePeer(TControl& control, TPeerKind kind, TPeer* parent) override;
  bool NativeStandardControls() const override { return false; }
  TTimerId StartTimer(int intervalMs) override;
  void StopTimer(TTimerId id) override;
  void SetPointerCursor(TForm& form, TCursorShape shape) override;
  void ShowHint(TForm& form, TPoint clientPos, const std::string& text) override;
  void ShowHintClearOf(TForm& form, TPoint clientPos, const std::string& text,
                       const TRect& keepClear) override;
  void HideHint() override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override { FQuit = true; }
  void ProcessMessages() override;
  int MessageBox(const std::string& text, const std::string& caption) override;
  int PopupMenu(TForm& form, TPoint clientPos, const std::vector<std::string>& items) override;
  void AccessibleEvent(const TAccessibleEvent& event) override {
    if (FAccessibleHook) FAccessibleHook(event);
  }

  // ---- Clock ----
  void Advance(std::int64_t ms);
  std::int64_t Now() const { return FNow; }
  int RunningTimerCount() const { return static_cast<int>(FTimers.size()); }

  // ---- Input ----
  void SetTargetForm(TForm* form) { FTargetForm = form; }
  TForm* TargetForm() const;
  void MouseMove(int x, int y, TShiftState shift = {});
  void MouseDown(TMouseButton button, int x, int y, TShiftState shift = {});
  void MouseUp(TMouseButton button, int x, int y, TShiftState shift = {});
  // Down and up at the same point.
  void Click(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
  // The second press of a double click (the window system reports it instead
  // of a MouseDown); MouseUp releases it.
  void MouseDoubleClick(TMouseButton button, int x, int y, TShiftState shift = {});
  // A whole double click at one point: Click, then MouseDoubleClick and
  // MouseUp.
  void DoubleClick(int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
  void Wheel(int delta, int x, int y, TShiftState shift = {});
  void Leave();
  // Keys (keys.h for the codes). The shift state holds ssShift, ssCtrl and
  // ssAlt as the keyboard has them.
  void KeyDown(std::uint16_t key, TShiftState shift = {});
  void KeyUp(std::uint16_t key, TShiftState shift = {});
  void KeyPress(char key);
  // KeyDown, the key's character (if it makes one) and KeyUp.
  void PressKey(std::uint16_t key, TShiftState shift = {});
  // A native control's report, as a user's action would send it.
  void Notify(TControl& control, TPeerNotification what, int value);

  // ---- Reading ----
  TCursorShape Cursor() const { return FCursor; }
  bool HintShown() const { return FHintShown; }
  // The shown hint's text, empty while none shows.
  const std::string& HintText() const { return FHintText; }
  TPoint HintPos() const { return FHintPos; }
  // The part of the form the shown hint leaves clear (empty: none given).
  TRect HintArea() const { return FHintArea; }
  int HintShowCount() const { return FHintShowCount; }
  // The control whose window has the keyboard focus; nullptr for a form's
  // own window or none.
  TControl* Focused() const { return FFocused; }
  int FocusChangeCount() const { return FFocusChanges; }
  // The peer of a control, nullptr if it has none.
  THeadlessPeer* PeerOf(const TControl& control) const;
  // The last picture the control presented (after a flush), nullptr if none.
  const TBitmap* Presented(const TControl& control);
  int PresentCount(const TControl& control);
  // Keep a copy of every presented picture (THeadlessPeer::PresentHistory),
  // e.g. to check the frames of an animation. Off by default.
  void SetKeepPresentHistory(bool keep) { FKeepHistory = keep; }
  // The form's client area as a user sees it (flushes first).
  std::unique_ptr<TBitmap> Screen(TForm& form);

  // ---- Message boxes ----
  void SetMessageBoxHook(std::function<void(const TMessageBoxRecord&)> hook) {
    FMessageBoxHook = std::move(hook);
  }
  const std::vector<TMessageBoxRecord>& MessageBoxes() const { return FMessageBoxes; }
  bool MessageBoxOpen() const { return FMessageBoxDepth > 0; }

  // ---- Popup menus ----
  void SetPopupMenuHook(std::function<int(const TPopupMenuRecord&)> hook) {
    FPopupMenuHook = std::move(hook);
  }
  const std::vector<TPopupMenuRecord>& PopupMenus() const { return FPopupMenus; }

  // ---- Assistive technology ----
  // Sees every accessible event the model raises, as it is raised (the node
  // of a Destroyed event is still there to read).
  void SetAccessibleEventHook(std::function<void(const TAccessibleEvent&)> hook) {
    FAccessibleHook = std::move(hook);
  }

  // ---- Message loop ----
  // Called over and over by RunMessageLoop until the loop is quit; without a
  // driver RunMessageLoop returns at once.
  void SetLoopDriver(std::function<void()> driver) { FLoopDriver = std::move(driver); }

  // The device pixel ratio of the virtual screen (1 unless set), as a dense
  // screen would have it: every peer reports it, and a change tells every
  // control (TPeerNotification::ScaleChanged, as a window moving to another
  // screen does). The composed screen stays in the window's pixels: a
  // surface of a larger scale is resampled into its control's bounds there;
  // Presented() gives its device pixels.
  void SetDevicePixelRatio(double ratio);
  // The desktop's layout direction, as a desktop in a language written right
  // to left has it: the program's direction (Application.SetRightToLeft),
  // which every bar that follows it takes at once, as the Qt backend passes
  // on QGuiApplication's. A right-to-left control's scroll bar is composed
  // along its left edge whatever this says (TScrollBarInfo::Left).
  void SetRightToLeft(bool rightToLeft);
  double DevicePixelRatio() const { return FDevicePixelRatio; }

 private:
  friend class THeadlessPeer;
  struct TTimerEntry {
    int Interval;
    std::int64_t Due;
    std::uint64_t Sequence;  // start order, for ties
  };
  void Forget(THeadlessPeer* peer);
  TShiftState WithButtons(TShiftState shift) const;
  void Compose(TBitmap& screen, const THeadlessPeer& peer, TPoint origin, const TRect& clip);

  std::map<const TControl*, THeadlessPeer*> FPeers;
  std::vector<THeadlessPeer*> FForms;  // form peers in creation order
  std::map<TTimerId, TTimerEntry> FTimers;
  TTimerId FNextTimerId = 1;
  std::uint64_t FNextSequence = 1;
  std::int64_t FNow = 0;
  TForm* FTargetForm = nullptr;
  TControl* FFocused = nullptr;
  int FFocusChanges = 0;
  TShiftState FHeldButtons;
  TCursorShape FCursor = TCursorShape::Arrow;
  bool FHintShown = false;
  std::string FHintText;
  TPoint FHintPos;
  TRect FHintArea;
  int FHintShowCount = 0;
  std::function<void(const TMessageBoxRecord&)> FMessageBoxHook;
  std::function<void(const TAccessibleEvent&)> FAccessibleHook;
  std::vector<TMessageBoxRecord> FMessageBoxes;
  int FMessageBoxDepth = 0;
  std::function<int(const TPopupMenuRecord&)> FPopupMenuHook;
  std::vector<TPopupMenuRecord> FPopupMenus;
  std::function<void()> FLoopDriver;
  bool FQuit = false;
  bool FKeepHistory = false;
  double FDevicePixelRatio = 1;
};

}  // namespace kyplat
