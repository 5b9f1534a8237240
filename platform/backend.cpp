// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/backend.h"

#include <stdexcept>

#include "platform/controls/model_p.h"

namespace kyplat {

namespace {

// Keeps the one pointer through which the model reaches its window system, and answers with a
// do-nothing backend while that pointer is null. CurrentBackend picks between the two on each
// call, so installing or removing a backend takes effect at the next call.
class TNullPeer final : public TPeer {
 public:
  void SetBounds(const TRect&) override {}
  void SetVisible(bool) override {}
  void SetEnabled(bool) override {}
  void SetZOrder(int) override {}
  void SetCaption(const std::string&) override {}
  void SetColor(TColor) override {}
  void SetFont(const TFont&) override {}
  void SetScrollBar(TScrollBarKind, const TScrollBarInfo&) override {}
  void Present(const TBitmap&) override {}
  void Invalidate() override {}
};

// Stands in while no backend is installed: peers mirror nothing, timers never
// fire, the message loop returns at once, message boxes close at once.
class TNullBackend final : public TBackend {
 public:
  std::unique_ptr<TPeer> CreatePeer(TControl&, TPeerKind, TPeer*) override {
    return std::make_unique<TNullPeer>();
  }
  bool NativeStandardControls() const override { return false; }
  // Counts up before returning, so the first id is 1 and 0 keeps meaning no timer.
  TTimerId StartTimer(int) override { return ++FNextTimer; }
  void StopTimer(TTimerId) override {}
  void SetPointerCursor(TForm&, TCursorShape) override {}
  void ShowHint(TForm&, TPoint, const std::string&) override {}
  void HideHint() override {}
  void RunMessageLoop() override {}
  void QuitMessageLoop() override {}
  void ProcessMessages() override { model::Flush(); }
  int MessageBox(const std::string&, const std::string&) override { return IDOK; }

 private:
  TTimerId FNextTimer = 0;
};

// Built on first call, so it is ready even during another file's static initialisation.
TNullBackend& NullBackend() {
  static TNullBackend backend;
  return backend;
}

TBackend* gBackend = nullptr;

}  // namespace

void InstallBackend(TBackend* backend) {
  if (backend == gBackend) return;
  // Peers and timer ids belong to the backend that made them, hence no swap while some exist.
  // Reinstalling the current backend has already returned above and never throws.
  if (detail::LivePeerCount() > 0 || detail::RunningTimerCount() > 0)
    throw std::logic_error("InstallBackend: controls with peers or running timers still exist");
  gBackend = backend;
}

void UninstallBackend(TBackend& backend) {
  // A backend that was already replaced leaves its successor installed.
  if (gBackend == &backend) gBackend = nullptr;
}

TBackend& CurrentBackend() { return gBackend ? *gBackend : NullBackend(); }

}  // namespace kyplat
