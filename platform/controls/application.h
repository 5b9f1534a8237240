// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TApplication (the global Application): creates the forms, runs the message
// loop, shows message boxes and reports exceptions that escape event handlers.
//
//   Application.Initialize();
//   Application.CreateForm<TForm1>(&Form1);  // builds the form, sets Form1,
//                                           // then raises its OnCreate
//   Application.Run();                      // until the main form closes
//
// The first form created this way is the main form. The application owns the
// forms it created; Run destroys them when the loop ends, newest first.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "component.h"
#include "form.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  void Initialize();
  template <class T>
  void CreateForm(T** reference);
  TForm* MainForm() const { return FMainForm; }

  // Shows the main form and runs the backend's message loop until the main form
  // closes or Terminate is called; then destroys the forms.
  void Run();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  void ProcessMessages();

  const std::string& Title() const { return FTitle; }
  void SetTitle(std::string title) { FTitle = std::move(title); }
  // Motion on screen kept to what is needed: controls that animate show the
  // end at once. Off by default; a backend may set it from the desktop's
  // setting when it is installed, and the program may set it any time.
  bool ReducedMotion() const { return FReducedMotion; }
  void SetReducedMotion(bool value) { FReducedMotion = value; }
  // The program's layout direction: right to left for a program in a
  // language written that way. Off by default; a backend may set it from
  // the desktop's (the Qt backend from QGuiApplication's layoutDirection,
  // following its changes), and the program may set it any time. Controls
  // that follow it (a bar that was given no direction of its own) hear of a
  // change through WatchRightToLeft: each watch is called once per change,
  // in the order they were made; Unwatch (with the number Watch gave) ends
  // one, and a watch may end itself or others while it is called.
  bool RightToLeft() const { return FRightToLeft; }
  void SetRightToLeft(bool value);
  int WatchRightToLeft(std::function<void()> changed);
  void UnwatchRightToLeft(int watch);

  // A modal message box with one OK button; timers keep running while it is
  // open. An empty caption means the title. Returns IDOK.
  int MessageBox(const std::string& text, const std::string& caption = {});
  // A hint that does not follow the pointer (the keyboard's object, say):
  // shown beside the point of the control (its client coordinates) after
  // the desktop's usual wait, as a hover's hint; CancelHint takes it away
  // again (nothing when none was shown this way). The pointer's own hints
  // go on as before: the next one replaces it.
  void ActivateHint(const TControl& control, TPoint clientPos, const std::string& text);
  // The same, placed so that it does not cover keepClear (the control's
  // client coordinates: the object the hint is about) where the screen
  // leaves room.
  void ActivateHint(const TControl& control, TPoint clientPos, const std::string& text,
                    const TRect& keepClear);
  void CancelHint();

  // Reports an exception that escaped an event handler: OnException if set,
  // otherwise a line on stderr. The program goes on.
  void HandleException(const std::exception& error);
  void SetOnException(std::function<void(const std::exception&)> handler) {
    FOnException = std::move(handler);
  }

  // Destroys every form the application owns and forgets the main form; the
  // application can be used again (tests).
  void DestroyForms();

 private:
  TForm* FMainForm = nullptr;
  bool FHintActivated = false;  // ActivateHint showed one, not cancelled since
  bool FTerminated = false;
  bool FReducedMotion = false;
  bool FRightToLeft = false;
  int FLastWatch = 0;
  std::vector<std::pair<int, std::function<void()>>> FDirectionWatches;
  std::string FTitle = "Project1";
  std::function<void(const std::exception&)> FOnException;
};

extern KYBAR_EXPORT TApplication Application;

template <class T>
void TApplication::CreateForm(T** reference) {
  auto form = std::make_unique<T>(this);
  T* raw = form.get();
  InsertComponent(std::move(form));
  if (reference) *reference = raw;
  if (FMainForm == nullptr) FMainForm = raw;
  raw->AfterConstruction();
}

}  // namespace kyplat
