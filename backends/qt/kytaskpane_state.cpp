// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskPane: the group policy, the toggle signals, the remembered state and
// the find text, over the model's (group_policy.h, pane_state.h,
// pane_filter.h).

#include <QByteArray>
#include <QDebug>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QShortcut>
#include <QTimer>

#include "backends/qt/kytaskpane.h"
#include "backends/qt/qt_text.h"
#include "kybar/group.h"
#include "kybar/pane_state.h"

namespace kyqt {

KyTaskGroup* KyTaskPane::handleOf(const kybar::TKyGroup* group) const {
  for (KyTaskGroup* g : groups())
    if (g->FModel == group) return g;
  return nullptr;
}

void KyTaskPane::installPolicyHandlers() {
  kybar::TKyBar& bar = Bar();
  bar.SetHeaderMenu(true);
  bar.SetFollowOpening(true);
  // What the model asks and reports while the face itself changes it does
  // not reach the program's slots there and then (they could delete what
  // the face is working on): a group the face builds closed is no toggle;
  // a toggle that ends inside a change of the face's is reported from the
  // event loop.
  bar.SetOnGroupToggling([this](kyplat::TObject*, kybar::TKyGroup* g, bool opening, bool& allow) {
    if (modelReportsNothing() || modelReportsLater()) return;
    if (KyTaskGroup* handle = handleOf(g)) Q_EMIT groupToggling(handle, opening, &allow);
  });
  bar.SetOnGroupToggled([this](kyplat::TObject*, kybar::TKyGroup* g, bool opened) {
    if (modelReportsNothing()) return;
    KyTaskGroup* handle = handleOf(g);
    if (handle == nullptr) return;
    if (modelReportsLater()) {
      const QPointer<KyTaskGroup> later(handle);
      QTimer::singleShot(0, this, [this, later, opened] {
        if (later.isNull() || later->pane() != this) return;
        const QPointer<KyTaskPane> alive(this);
        Q_EMIT groupToggled(later, opened);
        if (alive) followModel(false);
      });
      return;
    }
    const QPointer<KyTaskPane> alive(this);
    Q_EMIT groupToggled(handle, opened);
    // The handle's expanded state and groupExpandedChanged follow, from
    // the event loop (this runs inside the model's pass).
    if (alive) followModel(false);
  });
  // The state changes in the middle of the model's passes (a scroll
  // position a layout clamps, the focus moved, a group at rest), also while
  // Qt resizes the widget: the signal comes from the event loop, once for
  // the changes that came together.
  bar.SetOnStateChanged([this](kyplat::TObject*) {
    if (!modelReportsNothing()) stateChangedSoon();
  });
  bar.SetOnHeaderAction([this](kyplat::TObject*, kybar::TKyGroup* g, int id) {
    if (KyTaskGroup* handle = handleOf(g)) Q_EMIT headerActionTriggered(handle, id);
  });
}

void KyTaskPane::removePolicyHandlers() {
  kybar::TKyBar& bar = Bar();
  bar.SetOnGroupToggling(nullptr);
  bar.SetOnGroupToggled(nullptr);
  bar.SetOnStateChanged(nullptr);
  bar.SetOnHeaderAction(nullptr);
}

bool KyTaskPane::isExclusive() const {
  return HasModel() && Bar().GroupPolicy() == kybar::TKyGroupPolicy::Exclusive;
}

void KyTaskPane::setExclusive(bool exclusive) {
  if (!HasModel()) return;
  Bar().SetGroupPolicy(exclusive ? kybar::TKyGroupPolicy::Exclusive : kybar::TKyGroupPolicy::Free);
}

bool KyTaskPane::hasHeaderMenu() const { return HasModel() && Bar().HeaderMenu(); }

void KyTaskPane::setHeaderMenu(bool on) {
  if (HasModel()) Bar().SetHeaderMenu(on);
}

QByteArray KyTaskPane::saveState() const {
  if (!HasModel()) return {};
  settle();
  const std::string state = Bar().SaveState();
  return QByteArray(state.data(), static_cast<qsizetype>(state.size()));
}

bool KyTaskPane::restoreState(const QByteArray& state) {
  if (!HasModel()) return false;
  settle();
  const QPointer<KyTaskPane> alive(this);
  try {
    Bar().RestoreState(state.toStdString());
  } catch (const kybar::EKyPaneState& e) {
    qWarning("KyTaskPane::restoreState: %s", e.what());
    return false;
  }
  if (alive) followModel(true);
  return true;
}

QString KyTaskPane::filter() const { return HasModel() ? ToQt(Bar().Filter()) : QString(); }

void KyTaskPane::setFilter(const QString& text) {
  if (!HasModel() || text == filter()) return;
  // The filter opens and closes groups: a slot of groupToggling may
  // delete the pane.
  const QPointer<KyTaskPane> alive(this);
  Bar().SetFilter(ToKy(text));
  if (alive) Q_EMIT filterChanged(text);
}

int KyTaskPane::filterMatches() const { return HasModel() ? Bar().FilterMatches() : 0; }

namespace {
// The find field: Escape clears a text (an empty field passes it on, to a
// dialog that closes by it, say).
class TFindField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
        !text().isEmpty()) {
      clear();
      event->accept();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
};
}  // namespace

bool KyTaskPane::isFilterVisible() const { return FFindField != nullptr && !FFindField->isHidden(); }

void KyTaskPane::setFilterVisible(bool visible) {
  if (visible == isFilterVisible()) return;
  if (visible && FFindField == nullptr) {
    FFindField = new TFindField(this);
    FFindField->setObjectName(QStringLiteral("kytaskpane_find"));
    FFindField->setPlaceholderText(tr("Find"));
    FFindField->setClearButtonEnabled(true);
    FFindField->setText(filter());
    connect(FFindField, &QLineEdit::textChanged, this, &KyTaskPane::setFilter);
    connect(this, &KyTaskPane::filterChanged, FFindField, [this](const QString& text) {
      if (FFindField->text() != text) FFindField->setText(text);
    });
    FFindShortcut = new QShortcut(QKeySequence::Find, this);
    FFindShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(FFindShortcut, &QShortcut::activated, this, [this] {
      if (!isFilterVisible()) return;
      FFindField->setFocus(Qt::ShortcutFocusReason);
      FFindField->selectAll();
    });
  }
  FFindField->setVisible(visible);
  FFindShortcut->setEnabled(visible);
  placeFindField();
  Q_EMIT filterVisibleChanged(visible);
}

void KyTaskPane::placeFindField() {
  if (!isFilterVisible()) {
    SetBarTop(0);
    return;
  }
  const int h = FFindField->sizeHint().height();
  FFindField->setGeometry(0, 0, width(), h);
  SetBarTop(h);
}

void KyTaskPane::resizeEvent(QResizeEvent* event) {
  if (FFindField != nullptr) placeFindField();
  TKyBarWidget::resizeEvent(event);
}

}  // namespace kyqt
