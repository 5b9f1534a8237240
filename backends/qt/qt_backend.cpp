// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/qt_backend.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include "backends/qt/qt_accessible_p.h"
#include "backends/qt/qt_convert_p.h"
#include "backends/qt/qt_desktop_p.h"
#include "backends/qt/qt_hint_p.h"
#include "backends/qt/qt_input_p.h"
#include "backends/qt/qt_peer_p.h"
#include "platform/controls/application.h"
#include "platform/controls/form.h"

namespace kyqt {

using namespace kyplat;

namespace {

TQtPeer* QtPeerOf(const TControl& control) { return dynamic_cast<TQtPeer*>(control.Peer()); }

// Qt's tooltip taken off the screen now: QToolTip::hideText lets it stay
// for another 300 ms, over whatever the pointer went on to. The window is
// hidden; Qt makes a new one for the next tooltip and deletes this one then.
void HideTipNow() {
  if (!QToolTip::isVisible()) return;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("qtooltip_label") && top->isVisible()) top->hide();
  if (QToolTip::isVisible()) QToolTip::hideText();
}

}  // namespace

std::optional<QPoint> HintPlace(const QRect& tip, const QRect& clear, const QRect& screen) {
  if (clear.isEmpty() || !tip.intersects(clear)) return std::nullopt;
  QRect placed = tip;
  if (clear.bottom() + tip.height() <= screen.bottom()) {
    placed.moveTop(clear.bottom() + 1);
  } else if (clear.top() - tip.height() >= screen.top()) {
    placed.moveBottom(clear.top() - 1);
  } else {
    return std::nullopt;  // no room above or below: where Qt put it
  }
  return placed.topLeft();
}

namespace {

// The backends that still hold widgets, timers and filters of the running
// QApplication. Its destructor runs the post routine first, while Qt still
// works: each of them lets go then, whatever else the program destroys
// later (a backend or a form kept in a static, a pane left to the program's
// end).
std::vector<TQtBackend*>& AttachedBackends() {
  static std::vector<TQtBackend*> backends;
  return backends;
}

void ApplicationGoing() {
  const std::vector<TQtBackend*> backends = AttachedBackends();
  for (TQtBackend* backend : backends) backend->LetGoOfQt();
}

}  // namespace

// The hint the model asked for, and what the desktop's timing needs to know.
struct TQtBackend::THint {
  QTimer Wait;                // single shot: the pointer's rest before it shows
  QPointer<QWidget> Widget;  // the form's widget
  QPoint Pos;                 // the pointer, in the widget's coordinates
  QRect Clear;                // what it is about, in the widget's coordinates
  std::string Text;           // made a QString only when it shows
  bool Up = false;            // shown, and not hidden since
  QElapsedTimer SinceUp;      // since a hint that was up went
};

// ---- Life ----

TQtBackend::TQtBackend()
    : FTimerOwner(std::make_unique<QObject>()),
      FInputFilter(std::make_unique<TQtInputFilter>(*this)) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::logic_error("TQtBackend: a QApplication must exist first");
  // The model decides when the program ends (closing the main form ends
  // Application.Run), so its windows take no part in Qt's last-window rule
  // (Qt::WA_QuitOnClose off on each); the rule itself, an application-wide
  // setting, stays as the host program has it.
  qApp->installEventFilter(FInputFilter.get());
  FAccessibility = std::make_unique<TQtAccessibility>(*this);
  FHint = std::make_unique<THint>();
  FHint->Wait.setSingleShot(true);
  FHint->Wait.setTimerType(Qt::PreciseTimer);  // never before the delay
  QObject::connect(&FHint->Wait, &QTimer::timeout, [this] { ShowPendingHint(); });
  // The desktop's wish for less motion (qt_desktop_p.h); the program may
  // still set its own afterwards.
  if (const auto reduced = DesktopReducedMotion()) Application.SetReducedMotion(*reduced);
  // The application's layout direction is the program's (a right-to-left
  // translation or -reverse), and so are its changes.
  if (QGuiApplication::isRightToLeft()) Application.SetRightToLeft(true);
  QObject::connect(qApp, &QGuiApplication::layoutDirectionChanged, FTimerOwner.get(),
                   [this](Qt::LayoutDirection direction) {
                     Guarded("layout direction",
                             [&] { Application.SetRightToLeft(direction == Qt::RightToLeft); });
                   });
  if (AttachedBackends().empty()) qAddPostRoutine(&ApplicationGoing);
  AttachedBackends().push_back(this);
}

TQtBackend::~TQtBackend() {
  LetGoOfQt();
  FOwnedApplication.reset();
}

void TQtBackend::LetGoOfQt() {
  UninstallBackend(*this);
  auto& attached = AttachedBackends();
  const auto it = std::find(attached.begin(), attached.end(), this);
  if (it == attached.end()) return;  // done before
  attached.erase(it);
  if (attached.empty()) qRemovePostRoutine(&ApplicationGoing);
  if (qApp) qApp->removeEventFilter(FInputFilter.get());
  FHint.reset();
  QToolTip::hideText();
  // Controls that outlive the backend keep their peers, but the widgets go
  // now, while Qt is still there.
  std::vector<TQtPeer*> peers;
  peers.reserve(FPeerOfControl.size());
  for (const auto& entry : FPeerOfControl) peers.push_back(entry.second);
  for (TQtPeer* peer : peers) peer->BackendGone();
  FPeerOfControl.clear();
  FPeerOfWidget.clear();
  FAccessibility.reset();
  FTimers.clear();
  FTimerOwner.reset();  // deletes the QTimers
  FInputFilter.reset();
}

std::unique_ptr<TQtBackend> InstallQtBackend(int& argc, char** argv) {
  std::unique_ptr<QApplication> application;
  if (!QCoreApplication::instance()) application = std::make_unique<QApplication>(argc, argv);
  auto backend = std::make_unique<TQtBackend>();
  backend->FOwnedApplication = std::move(application);
  InstallBackend(backend.get());
  return backend;
}

void TQtBackend::Report(const char* where, const char* what) noexcept {
  std::fprintf(stderr, "%s: Qt backend: exception in %s: %s\n", Application.Title().c_str(), where,
               what);
}

// ---- Peers ----

std::unique_ptr<TPeer> TQtBackend::CreatePeer(TControl& control, TPeerKind kind, TPeer* parent) {
  return std::make_unique<TQtPeer>(*this, control, kind, dynamic_cast<TQtPeer*>(parent));
}

void TQtBackend::Register(TQtPeer* peer, QWidget* widget) {
  FPeerOfWidget[widget] = peer;
  FPeerOfControl[&peer->Control()] = peer;
  if (FAccessibility) FAccessibility->WidgetRegistered(widget, peer->Control());
}

void TQtBackend::AccessibleEvent(const kyplat::TAccessibleEvent& event) {
  if (FAccessibility) FAccessibility->Handle(event);
}

void TQtBackend::Unregister(TQtPeer* peer) {
  if (QWidget* widget = peer->Widget()) {
    auto it = FPeerOfWidget.find(widget);
    if (it != FPeerOfWidget.end() && it->second == peer) FPeerOfWidget.erase(it);
  }
  auto it = FPeerOfControl.find(&peer->Control());
  if (it != FPeerOfControl.end() && it->second == peer) FPeerOfControl.erase(it);
}

TQtPeer* TQtBackend::PeerAt(const QWidget* widget) const {
  // Up to the window and no further: a popup (a combo box's list) is a child
  // of its widget but no part of the form.
  for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    auto it = FPeerOfWidget.find(w);
    if (it != FPeerOfWidget.end()) return it->second;
  }
  return nullptr;
}

void TQtBackend::EmbedForm(TForm& form, QWidget* host) {
  TQtPeer* peer = QtPeerOf(form);
  if (!peer || peer->Kind() != TPeerKind::Form || !host)
    throw std::invalid_argument("EmbedForm: a form with a Qt peer and a host widget are needed");
  peer->Embed(host);
}

void TQtBackend::SetEmbeddedFormTop(TForm& form, int top) {
  if (TQtPeer* peer = QtPeerOf(form); peer && peer->Kind() == TPeerKind::Form) peer->SetEmbedTop(top);
}

QWidget* TQtBackend::WidgetOf(const TControl& control) const {
  auto it = FPeerOfControl.find(&control);
  return it == FPeerOfControl.end() ? nullptr : it->second->Widget();
}

// ---- Timers ----

TTimerId TQtBackend::StartTimer(int intervalMs) {
  const TTimerId id = FNextTimerId++;
  auto* timer = new QTimer(FTimerOwner.get());
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(std::max(1, intervalMs));
  QObject::connect(timer, &QTimer::timeout, [this, id] {
    Guarded("timer", [id] { model::TimerFired(id); });
  });
  FTimers[id] = timer;
  timer->start();
  return id;
}

void TQtBackend::StopTimer(TTimerId id) {
  auto it = FTimers.find(id);
  if (it == FTimers.end()) return;
  QTimer* timer = it->second;
  FTimers.erase(it);
  timer->stop();
  // A timer stopped from inside its own tick is still emitting.
  if (InCallback())
    timer->deleteLater();
  else
    delete timer;
}

// ---- Focus ----

void TQtBackend::HostPassedFocus(QWidget* widget) {
  if (FAccessibility != nullptr && widget != nullptr) FAccessibility->WidgetFocused(widget);
}

void TQtBackend::FocusLeftForm(TForm& form) {
  if (form.ActiveControl() == nullptr) return;
  const bool was = FFocusLeaving;
  FFocusLeaving = true;
  Guarded("focus leaves", [&] {
    form.SetActiveControl(nullptr);
    model::Flush();
  });
  FFocusLeaving = was;
}

// ---- Cursor, hint ----

void TQtBackend::SetPointerCursor(TForm& form, TCursorShape shape) {
  // The children inherit the form's cursor; none of them sets its own.
  if (TQtPeer* peer = QtPeerOf(form))
    if (QWidget* widget = peer->Widget()) widget->setCursor(ToQtCursor(shape));
}

void TQtBackend::ShowHint(TForm& form, TPoint clientPos, const std::string& text) {
  ShowHintClearOf(form, clientPos, text, TRect{});
}

void TQtBackend::ShowHintClearOf(TForm& form, TPoint clientPos, const std::string& text,
                                 const TRect& keepClear) {
  TQtPeer* peer = QtPeerOf(form);
  QWidget* widget = peer ? peer->Widget() : nullptr;
  if (!widget) return;
  THint& hint = *FHint;
  hint.Widget = widget;
  hint.Pos = QPoint(clientPos.X, clientPos.Y);
  hint.Clear = keepClear.IsEmpty() ? QRect()
                                   : QRect(keepClear.Left, keepClear.Top, keepClear.Width(),
                                           keepClear.Height());
  hint.Text = text;
  const QStyle* style = widget->style();
  const bool awake =
      (hint.Up && QToolTip::isVisible()) ||
      (hint.SinceUp.isValid() &&
       hint.SinceUp.elapsed() <
           style->styleHint(QStyle::SH_ToolTip_FallAsleepDelay, nullptr, widget));
  hint.Wait.start(awake ? kHintFollowMs
                        : style->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, widget));
}

void TQtBackend::HideHint() {
  THint& hint = *FHint;
  hint.Wait.stop();
  hint.Widget = nullptr;
  if (hint.Up) {
    hint.Up = false;
    hint.SinceUp.start();
  }
  HideTipNow();
}

int TQtBackend::HintWait() const {
  return FHint && FHint->Wait.isActive() ? FHint->Wait.interval() : -1;
}

void TQtBackend::HintPointerMoved(const QWidget* formWidget, TPoint clientPos) {
  THint& hint = *FHint;
  if (!hint.Wait.isActive() || hint.Widget.data() != formWidget) return;
  hint.Pos = QPoint(clientPos.X, clientPos.Y);
  hint.Wait.start();
}

void TQtBackend::ShowPendingHint() {
  THint& hint = *FHint;
  QWidget* widget = hint.Widget.data();
  if (!widget || !widget->isVisible()) return;
  const QPoint at = widget->mapToGlobal(hint.Pos);
  QToolTip::showText(at, ToQString(hint.Text), widget);
  hint.Up = true;
  const QRect clear =
      hint.Clear.isEmpty() ? QRect() : QRect(widget->mapToGlobal(hint.Clear.topLeft()), hint.Clear.size());
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() != QLatin1String("qtooltip_label") || !top->isVisible()) continue;
    // Qt puts the hint a pointer's height below the pointer, and left of it
    // at the screen's right edge; where that covers the object the hint is
    // about, it goes just below the object, or just above it when the
    // screen has no room below.
    const QScreen* screen = QGuiApplication::screenAt(at);
    if (screen == nullptr) screen = top->screen();
    if (screen != nullptr)
      if (const auto place = HintPlace(top->frameGeometry(), clear, screen->geometry()))
        top->move(*place);
    // The hint window lets the pointer through: a move onto it is a move over
    // what it covers (the bar's next item, which the hint then leaves for), and
    // a press on it reaches the window beneath.
    if (QWindow* window = top->windowHandle();
        window != nullptr && !window->flags().testFlag(Qt::WindowTransparentForInput))
      window->setFlag(Qt::WindowTransparentForInput, true);
  }
}

void TQtBackend::DropHint() {
  if (!FHint) return;  // Qt is gone
  FHint->Wait.stop();
  FHint->Widget = nullptr;
  FHint->Up = false;
  FHint->SinceUp.invalidate();
  HideTipNow();
}

// ---- Loop, message box ----

void TQtBackend::PointerBackLater() {
  // Once the model's event that opened the box is done.
  QTimer::singleShot(0, FTimerOwner.get(), [this] { PointerBack(); });
}

void TQtBackend::PointerBack() {
  // While a box or a menu was open, Qt told the window beneath that the
  // pointer left; when it closes, the window system says nothing unless the
  // pointer moves. The model hears of the pointer where it stands, as a move
  // there: the hot object, the cursor and the hint follow at once.
  if (QApplication::activeModalWidget() != nullptr || QApplication::activePopupWidget() != nullptr)
    return;
  const QPoint global = QCursor::pos();
  TQtPeer* peer = PeerAt(QApplication::widgetAt(global));
  TQtPeer* formPeer = peer != nullptr ? peer->FormPeer() : nullptr;
  QWidget* formWidget = formPeer != nullptr ? formPeer->Widget() : nullptr;
  auto* form = formPeer != nullptr ? dynamic_cast<TForm*>(&formPeer->Control()) : nullptr;
  if (form == nullptr || formWidget == nullptr || !formWidget->isVisible()) return;
  const QPoint local = formWidget->mapFromGlobal(global);
  const TPoint pos{local.x(), local.y()};
  const TShiftState shift =
      ToShiftState(QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons());
  HintPointerMoved(formWidget, pos);
  Guarded("pointer back", [&] { model::MouseMove(*form, pos, shift); });
}

void TQtBackend::PresentsDone() {
  if (!FPresentsPending) return;
  FPresentsPending = false;
  // The windows' update requests, delivered now: each window paints the
  // region its updates gathered, and nothing else.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void TQtBackend::RunMessageLoop() {
  ++FLoopDepth;
  QApplication::exec();
  --FLoopDepth;
}

void TQtBackend::QuitMessageLoop() {
  // Also ends a message box's loop that is open at the time.
  if (FLoopDepth > 0) QCoreApplication::exit(0);
}

void TQtBackend::ProcessMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  model::Flush();
}

int TQtBackend::MessageBox(const std::string& text, const std::string& caption) {
  // No parent: a handler may free the form while the box is open, and the box
  // must not go with it. Application-modal, centred on the main form.
  QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(text), QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  box.setAttribute(Qt::WA_QuitOnClose, false);
  if (TForm* main = Application.MainForm()) {
    const QWidget* owner = WidgetOf(*main);
    if (owner && owner->isVisible()) {
      box.adjustSize();
      const QRect frame = owner->frameGeometry();
      box.move(frame.center() - QPoint(box.width() / 2, box.height() / 2));
    }
  }
  DropHint();
  box.exec();
  PointerBackLater();
  return IDOK;
}

int TQtBackend::PopupMenu(TForm& form, TPoint clientPos, const std::vector<std::string>& items) {
  const QWidget* window = WidgetOf(form);
  if (!window) return -1;
  // No parent, as for the message box: the form may go while the menu is open.
  QMenu menu;
  std::vector<QAction*> actions;
  actions.reserve(items.size());
  for (const std::string& item : items) actions.push_back(menu.addAction(ToQString(item)));
  DropHint();
  const QAction* chosen = menu.exec(window->mapToGlobal(QPoint(clientPos.X, clientPos.Y)));
  PointerBackLater();
  const auto it = std::find(actions.begin(), actions.end(), chosen);
  return chosen && it != actions.end() ? static_cast<int>(it - actions.begin()) : -1;
}

}  // namespace kyqt
