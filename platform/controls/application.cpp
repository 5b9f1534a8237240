// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/application.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/model_p.h"

namespace kyplat {

TApplication Application;

TApplication::TApplication() : TComponent(nullptr) {}

// The forms must go while the members still exist: left to ~TComponent, they would die after
// FDirectionWatches and FOnException were already destroyed.
TApplication::~TApplication() { DestroyForms(); }

void TApplication::Initialize() { FTerminated = false; }

void TApplication::Run() {
  if (FMainForm && !FTerminated) {
    FMainForm->Show();
    model::Flush();
    // Asked again because showing the form can run handlers that call Terminate; that quit request
    // came before the loop began, so the flag has to keep the loop from starting.
    if (!FTerminated) CurrentBackend().RunMessageLoop();
  }
  DestroyForms();
}

void TApplication::Terminate() {
  FTerminated = true;
  CurrentBackend().QuitMessageLoop();
}

void TApplication::ProcessMessages() {
  CurrentBackend().ProcessMessages();
  model::Flush();
}

int TApplication::MessageBox(const std::string& text, const std::string& caption) {
  model::Flush();
  detail::BeginModal();
  struct TEnd {
    // A destructor ends the modal state, so that EndModal pairs with BeginModal even when the
    // backend's call throws.
    ~TEnd() { detail::EndModal(); }
  } end;
  return CurrentBackend().MessageBox(text, caption.empty() ? FTitle : caption);
}

void TApplication::ActivateHint(const TControl& control, TPoint clientPos, const std::string& text) {
  ActivateHint(control, clientPos, text, TRect{});
}

void TApplication::ActivateHint(const TControl& control, TPoint clientPos, const std::string& text,
                                const TRect& keepClear) {
  TForm* form = control.ParentForm();
  if (form == nullptr || text.empty()) return;
  const TPoint at = control.ClientToForm(clientPos);
  TRect clear;
  if (!keepClear.IsEmpty()) {
    const TPoint tl = control.ClientToForm({keepClear.Left, keepClear.Top});
    // Only the corner is converted and the size is kept: {10, 20, 50, 40} in a control whose
    // client origin lies at (100, 30) of the form becomes {110, 50, 150, 70}. An empty keepClear
    // is not converted and stays the default rectangle.
    clear = {tl.X, tl.Y, tl.X + keepClear.Width(), tl.Y + keepClear.Height()};
  }
  CurrentBackend().ShowHintClearOf(*form, at, text, clear);
  FHintActivated = true;
}

void TApplication::CancelHint() {
  if (!FHintActivated) return;
  FHintActivated = false;
  CurrentBackend().HideHint();
}

void TApplication::HandleException(const std::exception& error) {
  if (FOnException) {
    // Called from a copy, since the handler may replace itself through SetOnException while it
    // runs.
    auto handler = FOnException;
    handler(error);
    return;
  }
  std::fprintf(stderr, "%s: unhandled exception in an event handler: %s\n", FTitle.c_str(),
               error.what());
}

void TApplication::SetRightToLeft(bool value) {
  if (value == FRightToLeft) return;
  // Stored before the watches are called, so that RightToLeft already gives them the new
  // direction.
  FRightToLeft = value;
  // By number, not by place: a watch may end itself or another, or start
  // one (which hears of the next change).
  std::vector<int> numbers;
  numbers.reserve(FDirectionWatches.size());
  for (const auto& watch : FDirectionWatches) numbers.push_back(watch.first);
  for (const int number : numbers) {
    // Looked up anew each time because a watch can change the vector. With watches 1, 2 and 3, if
    // 1 ends 2, the search for 2 fails and 3 is still called.
    const auto it = std::find_if(FDirectionWatches.begin(), FDirectionWatches.end(),
                                 [number](const auto& watch) { return watch.first == number; });
    if (it == FDirectionWatches.end()) continue;
    const std::function<void()> changed = it->second;  // survives its own end
    changed();
  }
}

int TApplication::WatchRightToLeft(std::function<void()> changed) {
  // Numbers start at 1 and are not handed out again after Unwatch, so an old number cannot end a
  // newer watch.
  FDirectionWatches.emplace_back(++FLastWatch, std::move(changed));
  return FLastWatch;
}

void TApplication::UnwatchRightToLeft(int watch) {
  const auto it = std::find_if(FDirectionWatches.begin(), FDirectionWatches.end(),
                               [watch](const auto& w) { return w.first == watch; });
  if (it != FDirectionWatches.end()) FDirectionWatches.erase(it);
}

void TApplication::DestroyForms() {
  // Cleared first, so that code run by a dying form does not get a dangling pointer from MainForm.
  FMainForm = nullptr;
  while (ComponentCount() > 0) Components(ComponentCount() - 1)->Free();
  // Lets a later Run start again; it also means that Terminated is false once Run has returned.
  FTerminated = false;
}

void ShowMessage(const std::string& text) { Application.MessageBox(text); }

}  // namespace kyplat
