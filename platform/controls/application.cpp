// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/application.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/model_p.h"

namespace kyplat {

TApplication Application;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() { DestroyForms(); }

void TApplication::Initialize() { FTerminated = false; }

void TApplication::Run() {
  if (FMainForm && !FTerminated) {
    FMainForm->Show();
    model::Flush();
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
    auto handler = FOnException;
    handler(error);
    return;
  }
  std::fprintf(stderr, "%s: unhandled exception in an event handler: %s\n", FTitle.c_str(),
               error.what());
}

void TApplication::DestroyForms() {
  FMainForm = nullptr;
  while (ComponentCount() > 0) Components(ComponentCount() - 1)->Free();
  FTerminated = false;
}

void ShowMessage(const std::string& text) { Application.MessageBox(text); }

}  // namespace kyplat
