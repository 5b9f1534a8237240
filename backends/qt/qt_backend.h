// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The Qt 6 Widgets backend: every windowed control of the model is mirrored by
// a QWidget, input and timers come from Qt's event loop.
//
//   int main(int argc, char** argv) {
//     auto backend = kyqt::InstallQtBackend(argc, argv);
//     kyplat::Application.Initialize();
//     kyplat::Application.CreateForm(&Form1);
//     kyplat::Application.Run();
//   }
//
// Mirroring (see platform/backend.h for what the model promises):
//   - a form is a top-level QWidget at the form's Left/Top whose size is the
//     form's client area (outer size less the frame) and whose title is the
//     caption; the user's moves, resizes and close requests go to the model;
//   - panels, scrolling controls, custom-drawn controls, splitters and images
//     are plain widgets erased in the control's colour that show the last
//     picture the control presented (a QImage over the bitmap's 24-bit rows,
//     no copy); a present is an update of the part that changed, painted
//     when the model is done with the event (PresentsDone), so a hover
//     paints the rows of its groups and nothing beside them (the scroll bars
//     included); a scrolling control's shown bars are QScrollBar children,
//     kScrollBarSize thick, along its right and bottom edges;
//   - buttons, check boxes, drop-down lists, labels and track bars are
//     QPushButton, QCheckBox, QComboBox, QLabel and QSlider; what the user does
//     with them comes back as TPeerNotification;
//   - the pointer cursor is set on the form's widget (children inherit it), a
//     popup menu is a QMenu at the pointer;
//   - the hint is a QToolTip at the pointer that comes as the desktop's
//     tooltips do: once the pointer has rested for the style's wake-up delay
//     (QStyle::SH_ToolTip_WakeUpDelay; every move over the form starts the
//     wait again), and after kHintFollowMs while a hint is up or within the
//     style's fall-asleep delay (SH_ToolTip_FallAsleepDelay) after one went,
//     so that moving from item to item shows each hint at once. The model's
//     hint (what it asked for) is unaffected; a hidden hint goes at once.
//
// Input. An application-wide event filter hands Qt's mouse events on the
// peers' widgets to the model in the form's client coordinates; the model does
// all the routing. Native widgets still get their events afterwards (clicks,
// hover, the combo box's list), but the model sees every move over them.
//
// Nothing thrown in a callback from Qt crosses into Qt's event loop: it is
// reported on stderr and the program goes on. Peers that die while Qt is inside
// one of their widget's event handlers hide their widget at once and delete it
// when control is back in the event loop.
//
// Nothing here depends on the platform plugin: the tests run on
// QT_QPA_PLATFORM=offscreen, the program on xcb (tried under Xvfb) or wayland
// (where a window cannot place itself, so Left and Top only follow).

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "../../platform/backend.h"
#include "kybar_export.h"

class QApplication;
class QObject;
class QTimer;
class QWidget;

namespace kyqt {

class TQtPeer;
class TQtInputFilter;
class TQtAccessibility;

class KYBAR_EXPORT TQtBackend final : public kyplat::TBackend {
 public:
  // Needs a running QApplication (InstallQtBackend makes one).
  TQtBackend();
  ~TQtBackend() override;
  TQtBackend(const TQtBackend&) = delete;
  TQtBackend& operator=(const TQtBackend&) = delete;

  // ---- TBackend ----
  std::unique_ptr<kyplat::TPeer> CreatePeer(kyplat::TControl& control, kyplat::TPeerKind kind,
                                            kyplat::TPeer* parent) override;
  bool NativeStandardControls() const override { return true; }
  kyplat::TTimerId StartTimer(int intervalMs) override;
  void StopTimer(kyplat::TTimerId id) override;
  void SetPointerCursor(kyplat::TForm& form, kyplat::TCursorShape shape) override;
  void ShowHint(kyplat::TForm& form, kyplat::TPoint clientPos, const std::string& text) override;
  // Qt's tooltip, moved below (or above) keepClear where Qt's own place
  // covers it (HintPlace, qt_hint_p.h).
  void ShowHintClearOf(kyplat::TForm& form, kyplat::TPoint clientPos, const std::string& text,
                       const kyplat::TRect& keepClear) override;
  void HideHint() override;
  // Paints the parts that presents marked, now.
  void PresentsDone() override;
  void RunMessageLoop() override;
  void QuitMessageLoop() override;
  void ProcessMessages() override;
  int MessageBox(const std::string& text, const std::string& caption) override;
  int PopupMenu(kyplat::TForm& form, kyplat::TPoint clientPos,
                const std::vector<std::string>& items) override;
  // Assistive technology (qt_accessible_p.h).
  void AccessibleEvent(const kyplat::TAccessibleEvent& event) override;

  // Shows the form inside a host widget instead of as a window of its own:
  // its widget becomes a child of host at (0, 0), as large as the form's
  // client area; the form's Left and Top are not used. The host sizes the
  // form (model::FormResized) and deletes nothing of it: the form's peer
  // keeps its widget. The form must have its Qt peer (std::invalid_argument
  // otherwise).
  void EmbedForm(kyplat::TForm& form, QWidget* host);
  // An embedded form's widget placed top pixels below the host's top (0 at
  // first), room above it for the host's own widgets.
  void SetEmbeddedFormTop(kyplat::TForm& form, int top);

  // Qt moved its focus out of an embedded form to a widget of the host (a
  // click or Tab elsewhere): the form has no active control any more (OnExit,
  // the bar's focus frame goes), and Qt's focus stays where it went.
  void FocusLeftForm(kyplat::TForm& form);
  // A host widget passed the focus Qt gave it on to the widget of an
  // embedded form's control: Qt's own focus event for the host comes after
  // the control's, so the focused object inside it (a bar's header or item)
  // is told again from the event loop, last.
  void HostPassedFocus(QWidget* widget);

  // ---- For tests and tools ----
  // The widget that mirrors the control, nullptr if it has none.
  QWidget* WidgetOf(const kyplat::TControl& control) const;
  int RunningTimerCount() const { return static_cast<int>(FTimers.size()); }
  // True while the model handles a call that came from Qt.
  bool InCallback() const { return FCallbackDepth > 0; }
  // The wait before a hint shows while one is up or has just gone.
  static constexpr int kHintFollowMs = 20;
  // The wait (milliseconds) of the hint the model asked for that is not
  // shown yet, -1 when none waits.
  int HintWait() const;
  // Hides the tooltip, drops a hint that waits, and forgets that one was up
  // (the next one waits the whole wake-up delay). A modal box or a menu
  // that opens does this; so does a test that starts afresh.
  void DropHint();

  // Lets go of everything of Qt's (widgets, timers, the event filter, the
  // accessibility factory) and uninstalls itself; controls keep their peers,
  // which no longer reach the backend. The destructor does it, and so does
  // the QApplication's destructor, first, for a backend still alive then.
  void LetGoOfQt();

  // Runs a call from Qt into the model: nothing thrown gets past it.
  template <class F>
  void Guarded(const char* where, F&& body) noexcept;

 private:
  // While FocusLeftForm runs: the peers' SetFocus leaves Qt's focus alone.
  bool FFocusLeaving = false;
  // While a peer's SetFocus moves Qt's focus for the model (which tells
  // assistive technology of the focus itself, after it).
  bool FModelFocusing = false;
  friend class TQtPeer;
  friend class TQtInputFilter;
  friend class TQtAccessibility;

  struct THint;

  void Register(TQtPeer* peer, QWidget* widget);
  void Unregister(TQtPeer* peer);
  // The peer whose widget is the given one or one of its ancestors within the
  // same window.
  TQtPeer* PeerAt(const QWidget* widget) const;
  static void Report(const char* where, const char* what) noexcept;
  // The pointer moved over a form's widget (in its client coordinates): a
  // hint that waits to show waits again, to show where the pointer rests.
  void HintPointerMoved(const QWidget* formWidget, kyplat::TPoint clientPos);
  // The hint's wait is over.
  void ShowPendingHint();
  // A modal box or a menu closed: once back in the event loop, the model
  // hears of the pointer where it is now (PointerBack).
  void PointerBackLater();
  void PointerBack();

  std::unordered_map<const QWidget*, TQtPeer*> FPeerOfWidget;
  std::unordered_map<const kyplat::TControl*, TQtPeer*> FPeerOfControl;
  std::unique_ptr<QObject> FTimerOwner;  // parent of the QTimers
  std::map<kyplat::TTimerId, QTimer*> FTimers;
  kyplat::TTimerId FNextTimerId = 1;
  std::unique_ptr<TQtInputFilter> FInputFilter;
  std::unique_ptr<TQtAccessibility> FAccessibility;
  std::unique_ptr<THint> FHint;
  int FCallbackDepth = 0;
  bool FPresentsPending = false;  // updates that presents asked for, not yet painted
  int FLoopDepth = 0;
  std::unique_ptr<QApplication> FOwnedApplication;  // set by InstallQtBackend

  friend std::unique_ptr<TQtBackend> InstallQtBackend(int& argc, char** argv);
};

// Creates the QApplication if there is none yet (argc and argv must outlive
// it, as Qt requires), creates the backend and installs it. Keep the result
// alive while forms exist; destroying it uninstalls the backend and deletes
// the QApplication it created.
KYBAR_EXPORT std::unique_ptr<TQtBackend> InstallQtBackend(int& argc, char** argv);

template <class F>
void TQtBackend::Guarded(const char* where, F&& body) noexcept {
  ++FCallbackDepth;
  try {
    body();
  } catch (const std::exception& e) {
    Report(where, e.what());
  } catch (...) {
    Report(where, "unknown exception");
  }
  --FCallbackDepth;
}

}  // namespace kyqt
