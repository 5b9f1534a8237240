// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "backends/qt/kybar_widget.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include "backends/qt/qt_backend.h"
#include "backends/qt/qt_palette.h"
#include "backends/qt/qt_text.h"
#include "kybar/metrics_p.h"
#include "platform/controls/image_list_component.h"
#include "platform/text/encoding.h"

namespace kyqt {

using namespace kyplat;

namespace {

// The backend the widgets installed themselves, and how many widgets (and
// forms waiting to be freed) still need it.
// (Never destroyed itself: a widget kept in a static may release it later.)
std::unique_ptr<TQtBackend>& gOwnedBackend = *new std::unique_ptr<TQtBackend>;
int gBackendUsers = 0;
// Every live widget, for repainting them all when the colours change. (Never
// destroyed: a widget kept in another static may outlive this file's.)
std::vector<TKyBarWidget*>& gWidgets = *new std::vector<TKyBarWidget*>;

void ApplicationGoing();

void AddUser() {
  if (gBackendUsers++ == 0) qAddPostRoutine(&ApplicationGoing);
}

TQtBackend& AcquireBackend() {
  if (auto* installed = dynamic_cast<TQtBackend*>(&CurrentBackend())) {
    AddUser();
    return *installed;
  }
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw std::logic_error("TKyBarWidget: a QApplication must exist first");
  auto backend = std::make_unique<TQtBackend>();
  InstallBackend(backend.get());  // throws while another backend has controls
  gOwnedBackend = std::move(backend);
  AddUser();
  return *gOwnedBackend;
}

void ReleaseBackend() {
  if (--gBackendUsers > 0) return;
  qRemovePostRoutine(&ApplicationGoing);
  gOwnedBackend.reset();  // uninstalls itself
}

TQtBackend* Backend() { return dynamic_cast<TQtBackend*>(&CurrentBackend()); }

}  // namespace

// What the QApplication's end (ApplicationGoing) does to a widget.
struct TKyBarWidgetAccess {
  static void LetGoOfModel(TKyBarWidget& widget) { widget.LetGoOfModel(); }
};

namespace {

// A form whose widget was deleted while the model was still handling one of
// its events: it goes when control is back in Qt's event loop.
class TLateForm final : public QObject {
 public:
  explicit TLateForm(std::unique_ptr<TForm> form) : FForm(std::move(form)) {
    All().push_back(this);
  }
  ~TLateForm() override {
    All().erase(std::remove(All().begin(), All().end(), this), All().end());
    FForm.reset();
    ReleaseBackend();
  }
  static std::vector<TLateForm*>& All() {
    static auto* forms = new std::vector<TLateForm*>;  // never destroyed, as gWidgets
    return *forms;
  }

 private:
  std::unique_ptr<TForm> FForm;
};

// The QApplication is being destroyed (its destructor runs this first, while
// Qt still works): a form still waiting for the event loop goes now, and so
// do the forms of widgets the program keeps beyond the QApplication (a pane
// in a static); such a widget is an empty shell afterwards, and the backend
// the widgets installed goes with the last of them.
void ApplicationGoing() {
  const std::vector<TLateForm*> late = TLateForm::All();
  for (TLateForm* form : late) delete form;
  const std::vector<TKyBarWidget*> widgets = gWidgets;
  for (TKyBarWidget* widget : widgets) TKyBarWidgetAccess::LetGoOfModel(*widget);
}

// Runs a call into the model the way the backend runs its own: nothing thrown
// gets out, and the backend knows a call is in progress.
template <class F>
void IntoModel(const char* where, F&& body) {
  if (TQtBackend* backend = Backend())
    backend->Guarded(where, std::forward<F>(body));
}

bool Expanded(const kybar::TKyGroup& group) {
  return group.State() == kybar::gsExpanded || group.State() == kybar::gsExpanding;
}

}  // namespace

TKyBarWidget::TKyBarWidget(QWidget* parent) : QWidget(parent) {
  TQtBackend& backend = AcquireBackend();
  try {
    if (!TextEncodingChosen()) SetTextEncoding(TTextEncoding::Utf8);
    if (!DesktopColorsChosen()) SetDesktopColors(true);
    RefreshDesktopColors();

    FForm = CreateUnowned<TForm>();
    FForm->SetColor(clWindow);
    backend.EmbedForm(*FForm, this);

    FBar = Create<kybar::TKyBar>(FForm.get());
    FBar->BeginUpdate();
    // Items need an item image list to be added at all; one without
    // pictures lets a program add items before it has icons.
    FBar->SetItemIcons(Create<TImageListComponent>(FForm.get(), 16, 16));
    // The plain look's background as a system colour: the classic blue
    // scheme's white, or the desktop's window colour.
    FBar->SetPlainBackColor(clWindow);
    FBar->SetParent(FForm.get());
    FBar->SetAlign(alClient);
    FBar->SetOnMenuItemClick([this](TObject*, int id) { Q_EMIT itemClicked(id); });
    FBar->PaintBox()->SetOnMouseUp(
        [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
          kybar::TKyBar* bar = FBar;
          // A header under the released pointer that is hot toggles; no
          // handler of the program runs in between.
          // (The paint box's pixels; the bar's rectangles are in its buffer's.)
          const int q = bar->ScaleUnits();
          auto* group = dynamic_cast<kybar::TKyGroup*>(
              bar->ObjectAt(kybar::DevicePosition(x, q), kybar::DevicePosition(y, q)));
          if (group != nullptr && group != bar->Hot()) group = nullptr;
          const bool before = group != nullptr && Expanded(*group);
          const TLifeGuard barAlive(bar);
          bar->BoxMouseUp(sender, button, shift, x, y);
          // A slot of barResized may have changed the content meanwhile: the
          // group is looked for before it is read.
          if (group == nullptr || !barAlive) return;
          const auto& groups = bar->Groups();
          for (int i = 0; i < groups.Count(); ++i)
            if (groups.Items(i) == group) {
              if (Expanded(*group) != before) Q_EMIT groupToggled(i, !before);
              return;
            }
        });
    FBar->SetOnResize([this](TObject*) {
      const int content = FBar->ContentHeight();
      if (content != FLastContentHeight) {
        FLastContentHeight = content;
        updateGeometry();
      }
      if (FBar->Width() != FLastWidth || FBar->Height() != FLastHeight) {
        FLastWidth = FBar->Width();
        FLastHeight = FBar->Height();
        ResizedSoon();
      }
    });
    // A widget made under a right-to-left application (or parent) starts
    // mirrored; later changes come as LayoutDirectionChange.
    FBar->SetRightToLeft(layoutDirection() == Qt::RightToLeft);
    FBar->EndUpdate();
    FForm->SetClientSize(std::max(0, width()), std::max(0, height()));
    FForm->Show();
  } catch (...) {
    FForm.reset();
    ReleaseBackend();
    throw;
  }
  gWidgets.push_back(this);
  setAttribute(Qt::WA_OpaquePaintEvent);  // the form's widget covers it all
  // The host's Tab chain reaches the bar through this widget; the model's
  // own widgets take no focus from Qt.
  setFocusPolicy(Qt::StrongFocus);
  FFocusTracking =
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        FFocusWithin = now != nullptr && now != this && isAncestorOf(now);
        // The focus went to another widget of the host's window (a click or
        // Tab elsewhere): the bar no longer has it and draws no focus frame.
        // A box or another window taking it, or the window going inactive,
        // leaves the bar's focus as it is, for when the window is back.
        if (FFocusWithin || now == nullptr || now == this || now->window() != window()) return;
        TQtBackend* qt = Backend();
        if (FForm && qt != nullptr && FForm->ActiveControl() != nullptr)
          qt->FocusLeftForm(*FForm);
      });
}

TKyBarWidget::~TKyBarWidget() {
  // QWidget's own destructor still moves the focus: this part is gone then.
  disconnect(FFocusTracking);
  ForgetFocusAbove();
  gWidgets.erase(std::remove(gWidgets.begin(), gWidgets.end(), this), gWidgets.end());
  if (!FForm) return;
  // Nothing the model does from now on reaches this object.
  FBar->SetOnMenuItemClick(nullptr);
  FBar->SetOnResize(nullptr);
  kybar::TKyBar* bar = FBar;
  FBar->PaintBox()->SetOnMouseUp(
      [bar](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        bar->BoxMouseUp(sender, button, shift, x, y);
      });
  TQtBackend* backend = Backend();
  if (backend != nullptr && backend->InCallback()) {
    // The model is inside one of the bar's events (a click whose slot
    // deletes this widget): its widgets must outlive this one, hidden.
    if (QWidget* formWidget = backend->WidgetOf(*FForm)) {
      formWidget->hide();
      formWidget->setParent(nullptr);
    }
    (new TLateForm(std::move(FForm)))->deleteLater();
    return;  // the late form releases the backend
  }
  FForm.reset();
  ReleaseBackend();
}

void TKyBarWidget::ResizedSoon() {
  // The size changes while Qt lays out, shows or resizes the widget (or a
  // window around it) and is still inside that: a slot that deletes the
  // widget or its window must run only once Qt is out of it again.
  if (FResizedPending) return;
  FResizedPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        FResizedPending = false;
        if (FBar == nullptr || (FLastWidth == FSentWidth && FLastHeight == FSentHeight)) return;
        FSentWidth = FLastWidth;
        FSentHeight = FLastHeight;
        Q_EMIT barResized(FSentWidth, FSentHeight);
      },
      Qt::QueuedConnection);
}

void TKyBarWidget::LetGoOfModel() {
  if (!FForm) return;
  ModelGoing();
  disconnect(FFocusTracking);
  FBar->SetOnMenuItemClick(nullptr);
  FBar->SetOnResize(nullptr);
  FBar->PaintBox()->SetOnMouseUp(nullptr);
  FForm.reset();
  FBar = nullptr;
  ReleaseBackend();
  // Qt cannot delete a window still on screen once its QApplication is
  // gone (~QWidget reads what ~QApplication freed). A pane that is its own
  // window and outlives the QApplication (a static) leaves the screen now,
  // while Qt still works, so that deleting it later is safe. (A window of
  // the program's that holds a pane is the program's to hide or delete in
  // time: a plain QWidget fails the same way.)
  if (isWindow() && !isHidden()) hide();
}

namespace {
[[noreturn]] void NoModel(const char* where) {
  throw std::logic_error(std::string("TKyBarWidget::") + where +
                         ": the QApplication has gone; the widget has no bar any more");
}
}  // namespace

kybar::TKyBar& TKyBarWidget::Bar() {
  if (FBar == nullptr) NoModel("Bar");
  FlushSoon();
  return *FBar;
}

const kybar::TKyBar& TKyBarWidget::Bar() const {
  if (FBar == nullptr) NoModel("Bar");
  return *FBar;
}

kyplat::TForm& TKyBarWidget::HostForm() {
  if (!FForm) NoModel("HostForm");
  return *FForm;
}

// ---- QString conveniences ----

std::string TKyBarWidget::BarText(const QString& text) { return ToKy(text); }

kybar::TKyGroup* TKyBarWidget::addGroup(const QString& caption, bool special) {
  return Bar().Groups().Add(BarText(caption), special);
}

void TKyBarWidget::addItem(kybar::TKyGroup* group, const QString& caption, int id, int imageIndex,
                           const QString& hint) {
  if (group == nullptr) throw std::invalid_argument("TKyBarWidget::addItem: no group");
  FlushSoon();
  group->AddItem(BarText(caption), BarText(hint), id, imageIndex);
}

void TKyBarWidget::addCheckBox(kybar::TKyGroup* group, const QString& caption, int id,
                               bool checked, const QString& hint) {
  if (group == nullptr) throw std::invalid_argument("TKyBarWidget::addCheckBox: no group");
  FlushSoon();
  group->AddCheckBox(BarText(caption), BarText(hint), id, checked, true, false);
}

void TKyBarWidget::addLine(kybar::TKyGroup* group, const QString& text, bool bold) {
  if (group == nullptr) throw std::invalid_argument("TKyBarWidget::addLine: no group");
  FlushSoon();
  TFontStyles style;
  if (bold) style = {fsBold};
  group->AddLine(BarText(text), clBtnText, style, true);
}

// ---- Size ----

QSize TKyBarWidget::sizeHint() const {
  if (FBar == nullptr) return QSize(kybar::kBarWidth, FBarTop + kybar::kBarHeight);
  // The content's height in the widget's pixels (a scaled bar counts it in
  // the screen's).
  const int content = kybar::LogicalCover(FBar->ContentHeight(), FBar->ScaleUnits());
  return QSize(kybar::kBarWidth,
               FBarTop + (content > kybar::kContentTop ? content : kybar::kBarHeight));
}

QSize TKyBarWidget::minimumSizeHint() const {
  return QSize(kybar::kGroupMargins + kybar::kHeaderButtonRoom + kybar::kScrollButtonSize,
               FBarTop + kybar::kContentTop + kybar::kHeaderHeight);
}

// ---- Events ----

bool TKyBarWidget::event(QEvent* event) {
  if (event->type() == QEvent::ParentAboutToChange) ForgetFocusAbove();
  return QWidget::event(event);
}

void TKyBarWidget::ForgetFocusAbove() {
  // Every widget up to the window remembers the last of its children that
  // was given the focus (QWidget::focusWidget()). Qt sets that only in the
  // hidden ones when a hidden widget is given the focus (this one by the
  // program, the bar's own by the model), so a window can still remember
  // one of the bar's widgets that Qt no longer finds from here; once this
  // widget is in another window or gone, the window would remember a freed
  // widget, and Qt reads it (its focus object) on the next resize or
  // activation. So before either, the widgets above forget ours.
  QList<QWidget*> ours = findChildren<QWidget*>();
  ours.append(this);
  for (QWidget* above = parentWidget(); above != nullptr; above = above->parentWidget()) {
    QWidget* remembered = above->focusWidget();
    // Compared, not followed: what another widget left there is not ours
    // to read.
    if (remembered != nullptr && ours.contains(remembered)) remembered->clearFocus();
    if (above->isWindow()) break;
  }
}

void TKyBarWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!FForm) return;
  const QSize size = event->size();
  IntoModel("bar widget resize", [&] {
    model::FormResized(*FForm, std::max(0, size.width()), std::max(0, size.height() - FBarTop));
  });
}

void TKyBarWidget::SetBarTop(int top) {
  top = std::max(0, top);
  if (top == FBarTop) return;
  FBarTop = top;
  updateGeometry();
  if (!FForm) return;
  if (TQtBackend* backend = Backend()) backend->SetEmbeddedFormTop(*FForm, top);
  IntoModel("bar widget top", [&] {
    model::FormResized(*FForm, std::max(0, width()), std::max(0, height() - FBarTop));
  });
}

void TKyBarWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PaletteMayHaveChanged(palette());
  Flush();
}

void TKyBarWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  const QEvent::Type type = event->type();
  if (type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange ||
      type == QEvent::StyleChange)
    PaletteMayHaveChanged(palette());
  // Qt sends it for the widget's own setLayoutDirection and for one it
  // inherits (a parent's or the application's).
  if (type == QEvent::LayoutDirectionChange) FollowLayoutDirection();
}

void TKyBarWidget::FollowLayoutDirection() {
  if (!FForm || FBar == nullptr) return;
  const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
  if (FBar->RightToLeft() == rightToLeft) return;
  IntoModel("bar widget layout direction", [&] { FBar->SetRightToLeft(rightToLeft); });
}

void TKyBarWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  const Qt::FocusReason reason = event->reason();
  const bool backward = reason == Qt::BacktabFocusReason;
  // Shift+Tab out of the bar reaches this widget first: it goes on, from the
  // event loop, after Qt has told assistive technology of this widget's
  // focus (else that would come last, and the bar be named while the
  // keyboard is on the widget before it).
  if (backward && FFocusWithin) {
    const QPointer<TKyBarWidget> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self && self->hasFocus()) self->focusNextPrevChild(false);
    });
    return;
  }
  TQtBackend* backend = Backend();
  if (!FForm || backend == nullptr) return;
  // A press on the bar makes it active itself.
  if (reason == Qt::MouseFocusReason && !FForm->ActiveControl()) return;
  const QPointer<TKyBarWidget> alive(this);
  QWidget* target = nullptr;
  IntoModel("bar widget focus", [&] {
    if (reason == Qt::TabFocusReason || backward) {
      if (!FForm->FocusCuesShown()) FForm->SetFocusCuesShown(true);
    }
    if (FForm->ActiveControl() == nullptr)
      FForm->SelectNext(nullptr, !backward, true);
    if (TWinControl* active = FForm->ActiveControl()) {
      active->Invalidate();
      target = backend->WidgetOf(*active);
    }
    model::Flush();
  });
  if (!alive) return;
  if (target != nullptr) {
    if (!target->hasFocus()) target->setFocus(Qt::OtherFocusReason);
    // Qt tells assistive technology of this widget's focus after this
    // returns: the focused header or item is told after it.
    if (TQtBackend* qt = Backend(); qt != nullptr && alive) qt->HostPassedFocus(target);
  } else if (reason == Qt::TabFocusReason || backward) {
    // Nothing in the bar can take the focus: the chain goes on.
    focusNextPrevChild(!backward);
  }
}

void TKyBarWidget::PaletteMayHaveChanged(const QPalette& palette) {
  if (!RefreshDesktopColors(palette)) return;
  // A repaint can lay out, and a slot of barResized delete widgets.
  std::vector<QPointer<TKyBarWidget>> widgets(gWidgets.begin(), gWidgets.end());
  for (const QPointer<TKyBarWidget>& widget : widgets)
    if (widget) widget->ColorsChanged();
}

void TKyBarWidget::ColorsChanged() {
  if (!FForm) return;
  IntoModel("bar widget colours", [&] {
    ResendSystemColors(*FForm);
    FBar->Repaint();
    model::Flush();
  });
}

void TKyBarWidget::Flush() {
  FFlushPending = false;
  IntoModel("bar widget paint", [] { model::Flush(); });
}

void TKyBarWidget::FlushSoon() {
  if (FFlushPending) return;
  FFlushPending = true;
  QTimer::singleShot(0, this, [this] { Flush(); });
}

}  // namespace kyqt
