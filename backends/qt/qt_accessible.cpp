// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The model's accessible trees as Qt accessibility (qt_accessible_p.h).

#include "backends/qt/qt_accessible_p.h"
#include "backends/qt/qt_atspi_p.h"

#include <algorithm>

#include <QAccessibleWidget>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "backends/qt/qt_backend.h"
#include "backends/qt/qt_convert_p.h"
#include "backends/qt/qt_peer_p.h"
#include "platform/controls/control.h"

namespace kyqt {

using kyplat::TAccessibleAction;
using kyplat::TAccessibleChange;
using kyplat::TAccessibleNode;
using kyplat::TAccessibleRole;
using kyplat::TAccessibleState;

// Presents the model's accessible nodes to Qt's accessibility framework. A node without a parent
// is a root and is represented by the interface of its control's widget, which Factory creates;
// nodes below it get interfaces of their own, made by InterfaceOf when first needed and remembered
// in FIds by node address. Questions from Qt travel down through these interfaces to the nodes,
// while changes in the model arrive in Handle and go out as Qt events. The interfaces find the
// registry through FInstance on each call, so it must be set before the factory is installed, and
// they fall back to empty or plain widget answers once it is null.
TQtAccessibility* TQtAccessibility::FInstance = nullptr;

namespace {

// Qt predefines names for pressing and toggling but not for expanding and collapsing, so these two
// are supplied here. They are both listed to the client and compared with what it sends back.
const QString& ExpandAction() {
  static const QString name = QStringLiteral("Expand");
  return name;
}
const QString& CollapseAction() {
  static const QString name = QStringLiteral("Collapse");
  return name;
}

// actionNames lists these names and doAction finds the action by comparing them again, so two
// actions must not share a name.
QString ActionName(TAccessibleAction action) {
  switch (action) {
    case TAccessibleAction::Press: return QAccessibleActionInterface::pressAction();
    case TAccessibleAction::Toggle: return QAccessibleActionInterface::toggleAction();
    case TAccessibleAction::Expand: return ExpandAction();
    case TAccessibleAction::Collapse: return CollapseAction();
  }
  return {};
}

QAccessible::Role ToQtRole(TAccessibleRole role) {
  switch (role) {
    case TAccessibleRole::Pane: return QAccessible::Pane;
    // A section: labelled by its heading (a named region), and not named
    // again by a screen reader as the focus enters it, as a grouping (a
    // panel on AT-SPI) is: the caption would be read twice, the heading's
    // button's and the panel's.
    case TAccessibleRole::Grouping: return QAccessible::Section;
    case TAccessibleRole::Heading: return QAccessible::Heading;
    case TAccessibleRole::Link: return QAccessible::Link;
    case TAccessibleRole::Button: return QAccessible::Button;
    case TAccessibleRole::CheckBox: return QAccessible::CheckBox;
    case TAccessibleRole::StaticText: return QAccessible::StaticText;
    case TAccessibleRole::Graphic: return QAccessible::Graphic;
    case TAccessibleRole::ProgressBar: return QAccessible::ProgressBar;
    case TAccessibleRole::Unknown: break;
  }
  return QAccessible::Client;
}

QAccessible::State ToQtState(const TAccessibleState& s) {
  QAccessible::State q;
  q.focusable = s.Focusable;
  q.focused = s.Focused;
  q.hotTracked = s.HotTracked;
  q.disabled = s.Disabled;
  q.checkable = s.Checkable;
  q.checked = s.Checked;
  q.expandable = s.Expandable;
  q.expanded = s.Expanded;
  q.collapsed = s.Collapsed;
  q.offscreen = s.Offscreen;
  q.readOnly = s.ReadOnly;
  return q;
}

// The screen rectangle of a rectangle in the widget's coordinates.
QRect ToScreen(const QWidget* widget, const kyplat::TRect& r) {
  // Only the corner is mapped; the size is carried over. With the widget at screen (300, 200), a
  // rectangle at (10, 20) of 100 by 20 becomes (310, 220) of 100 by 20. An empty one gives a null
  // QRect, with no position.
  if (widget == nullptr || r.IsEmpty()) return {};
  return {widget->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height())};
}

// The widget's shown scroll bars, which the root lists after the tree.
QList<QScrollBar*> ShownScrollBars(const QWidget* widget) {
  QList<QScrollBar*> bars;
  if (widget == nullptr) return bars;
  // Only direct children count, so scroll bars inside nested widgets are left to those widgets.
  // The order of this list fixes the indexes that child() and indexOfChild() of the root give the
  // bars, so both must use it.
  for (QScrollBar* bar : widget->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
    if (bar->isVisible()) bars.push_back(bar);
  return bars;
}

// The node child of a node (or root) under a screen point.
QAccessibleInterface* NodeChildAt(TAccessibleNode* node, const QWidget* widget, int x, int y) {
  TQtAccessibility* a = TQtAccessibility::Instance();
  if (node == nullptr || widget == nullptr || a == nullptr) return nullptr;
  // Node bounds are in the widget's coordinates, so the screen point is brought there first. Only
  // direct children are tested and the first hit wins where they overlap; a deeper node is found
  // by asking the returned interface in turn.
  const QPoint p = widget->mapFromGlobal(QPoint(x, y));
  const int n = node->ChildCount();
  for (int i = 0; i < n; ++i) {
    TAccessibleNode* child = node->Child(i);
    if (child != nullptr && child->Bounds().Contains(kyplat::Point(p.x(), p.y())))
      return a->InterfaceOf(child);
  }
  return nullptr;
}

// The node under a node (itself excluded) that has the focus.
TAccessibleNode* FocusedUnder(TAccessibleNode* node) {
  if (node == nullptr) return nullptr;
  const int n = node->ChildCount();
  for (int i = 0; i < n; ++i) {
    TAccessibleNode* child = node->Child(i);
    if (child == nullptr) continue;
    // Depth first: a child's own flag is tested before its descendants, so if both are marked
    // focused the outer one is returned.
    if (child->State().Focused) return child;
    if (TAccessibleNode* inner = FocusedUnder(child)) return inner;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// A node below the root
// ---------------------------------------------------------------------------

// A heading stands for its group's header as text; what the header does
// (the focus, the expanded state, the toggle) is its toggle's, a button
// inside it, as a screen reader expects of a disclosure: the interface over
// the same node with Toggle() true.
class TQtAccessibleNode final : public QAccessibleInterface,
                                public QAccessibleActionInterface,
                                public QAccessibleValueInterface,
                                public QAccessibleTextInterface {
 public:
  explicit TQtAccessibleNode(TAccessibleNode* node, bool toggle = false)
      : FNode(node), FToggle(toggle) {}
  // The node is gone; the interface only waits to be deleted.
  void Detach() { FNode = nullptr; }
  TAccessibleNode* Node() const { return FNode; }
  bool Toggle() const { return FToggle; }

  bool isValid() const override { return FNode != nullptr && Widget() != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    const QWidget* widget = Widget();
    return widget != nullptr ? widget->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    if (FToggle) return nullptr;
    if (QAccessibleInterface* inner = NodeChildAt(FNode, Widget(), x, y)) return inner;
    // The toggle covers its heading.
    TQtAccessibility* a = TQtAccessibility::Instance();
    QAccessibleInterface* toggle = a != nullptr && IsHeading() ? a->ToggleOf(FNode) : nullptr;
    return toggle != nullptr && toggle->rect().contains(x, y) ? toggle : nullptr;
  }
  QAccessibleInterface* parent() const override {
    TQtAccessibility* a = TQtAccessibility::Instance();
    if (FNode == nullptr || a == nullptr) return nullptr;
    return a->InterfaceOf(FToggle ? FNode : FNode->Parent());
  }
  QAccessibleInterface* child(int index) const override {
    TQtAccessibility* a = TQtAccessibility::Instance();
    if (FNode == nullptr || a == nullptr || FToggle) return nullptr;
    const int first = Own();
    if (index < first) return index >= 0 ? a->ToggleOf(FNode) : nullptr;
    return a->InterfaceOf(FNode->Child(index - first));
  }
  int childCount() const override {
    if (FNode == nullptr || FToggle) return 0;
    TQtAccessibility* a = TQtAccessibility::Instance();
    const int told = a != nullptr ? a->AnnouncedCount(FNode) : -1;
    return Own() + (told >= 0 ? told : FNode->ChildCount());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* ours = dynamic_cast<const TQtAccessibleNode*>(child);
    if (FNode == nullptr || FToggle || ours == nullptr || ours->FNode == nullptr) return -1;
    if (ours->FToggle) return ours->FNode == FNode ? 0 : -1;
    if (ours->FNode->Parent() != FNode) return -1;
    const int index = ours->FNode->IndexInParent();
    return index < 0 ? -1 : Own() + index;
  }
  QString text(QAccessible::Text t) const override {
    if (FNode == nullptr) return {};
    switch (t) {
      // A node its label names has no name of its own (relations()).
      case QAccessible::Name:
        return FNode->LabelledBy() != nullptr && !FToggle ? QString() : ToQString(FNode->Name());
      case QAccessible::Description: return ToQString(FNode->Description());
      case QAccessible::Value: {
        int lo = 0;
        int hi = 0;
        int value = 0;
        return FNode->Value(lo, hi, value) ? QString::number(value) : QString();
      }
      default: return {};
    }
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  // A grouping and its header: the header labels the grouping, the header's
  // toggle controls it (the grouping is the body that opens and closes).
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> out;
    TQtAccessibility* a = TQtAccessibility::Instance();
    if (FNode == nullptr || a == nullptr) return out;
    if (FToggle) {
      if ((match & QAccessible::Controlled) != 0) {
        if (QAccessibleInterface* body = a->InterfaceOf(FNode->Parent()))
          out.push_back({body, QAccessible::Controlled});
      }
      return out;
    }
    if ((match & QAccessible::Controller) != 0) {
      if (QAccessibleInterface* toggle = a->ToggleOf(FNode->LabelledBy()))
        out.push_back({toggle, QAccessible::Controller});
    }
    if ((match & QAccessible::Label) != 0) {
      if (QAccessibleInterface* label = a->InterfaceOf(FNode->LabelledBy()))
        out.push_back({label, QAccessible::Label});
    }
    if ((match & QAccessible::Labelled) != 0) {
      kyplat::TAccessibleNode* parent = FNode->Parent();
      if (parent != nullptr && parent->LabelledBy() == FNode) {
        if (QAccessibleInterface* labelled = a->InterfaceOf(parent))
          out.push_back({labelled, QAccessible::Labelled});
      }
    }
    return out;
  }
  QRect rect() const override {
    return FNode != nullptr ? ToScreen(Widget(), FNode->Bounds()) : QRect();
  }
  QAccessible::Role role() const override {
    if (FNode == nullptr) return QAccessible::NoRole;
    return FToggle ? QAccessible::Button : ToQtRole(FNode->Role());
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (FNode == nullptr) {
      s.invalid = true;
      return s;
    }
    s = ToQtState(FNode->State());
    if (IsHeading()) {
      // What the header does is its toggle's.
      s.focusable = s.focused = s.hotTracked = false;
      s.expandable = s.expanded = s.collapsed = false;
    }
    if (FNode->Role() == TAccessibleRole::Link) s.linked = true;
    const QWidget* widget = Widget();
    if (widget == nullptr || !widget->isVisible()) s.invisible = true;
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (FNode == nullptr) return nullptr;
    if (type == QAccessible::ActionInterface && !FNode->Actions().empty())
      return static_cast<QAccessibleActionInterface*>(this);
    int lo = 0;
    int hi = 0;
    int value = 0;
    if (type == QAccessible::ValueInterface && FNode->Value(lo, hi, value))
      return static_cast<QAccessibleValueInterface*>(this);
    if (type == QAccessible::TextInterface && HasText() && !FToggle)
      return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  // ---- QAccessibleActionInterface ----
  QStringList actionNames() const override {
    QStringList names;
    if (FNode == nullptr) return names;
    for (TAccessibleAction action : FNode->Actions()) names.push_back(ActionName(action));
    return names;
  }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

  // ---- QAccessibleTextInterface ----
  // A header's caption and a text line's text, read only: what braille shows
  // and a review reads by character, word or line. No selection, no caret.
  void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
  void removeSelection(int /*selectionIndex*/) override {}
  void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}
  QString text(int startOffset, int endOffset) const override {
    const QString all = OwnText();
    const int from = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    const int to = endOffset < 0 ? static_cast<int>(all.size())
                                 : std::clamp(endOffset, from, static_cast<int>(all.size()));
    return all.mid(from, to - from);
  }
  int characterCount() const override { return static_cast<int>(OwnText().size()); }
  QRect characterRect(int /*offset*/) const override { return {}; }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = std::max(0, offset);
    *endOffset = *startOffset;
    return {};
  }

  // ---- QAccessibleValueInterface ----
  QVariant currentValue() const override { return Read(2); }
  void setCurrentValue(const QVariant& /*value*/) override {}  // a progress bar only shows
  QVariant maximumValue() const override { return Read(1); }
  QVariant minimumValue() const override { return Read(0); }
  // Nominal, since setCurrentValue changes nothing.
  QVariant minimumStepSize() const override { return 1; }

 private:
  QWidget* Widget() const {
    TQtAccessibility* a = TQtAccessibility::Instance();
    return FNode != nullptr && a != nullptr ? a->WidgetOf(*FNode) : nullptr;
  }
  bool IsHeading() const {
    return FNode != nullptr && !FToggle && FNode->Role() == TAccessibleRole::Heading;
  }
  // The children before the node's own: a heading's toggle.
  int Own() const { return IsHeading() ? 1 : 0; }
  bool HasText() const {
    return FNode != nullptr &&
           (FNode->Role() == TAccessibleRole::Heading || FNode->Role() == TAccessibleRole::StaticText);
  }
  QString OwnText() const { return HasText() ? ToQString(FNode->Name()) : QString(); }
  QVariant Read(int which) const {
    int v[3] = {0, 0, 0};
    if (FNode == nullptr || !FNode->Value(v[0], v[1], v[2])) return {};
    return v[which];
  }

  TAccessibleNode* FNode;
  bool FToggle;
};

// At most one action is queued per call, the first whose name matches; an unknown name does
// nothing.
void TQtAccessibleNode::doAction(const QString& name) {
  if (FNode == nullptr) return;
  const std::vector<TAccessibleAction> actions = FNode->Actions();
  for (TAccessibleAction action : actions) {
    if (ActionName(action) != name) continue;
    // From the event loop, as a button's animated click: the caller has its
    // answer before the click's handler runs (and maybe opens a modal box).
    // The node may be gone by then.
    const QAccessible::Id id = QAccessible::uniqueId(this);
    // The lambda captures the id and the action by value and no pointer to this interface, and
    // qApp is the context object, so the call still fires after the interface is deleted. The id
    // is then looked up again, and the cast and the null checks drop the action if the interface,
    // its node or the registry has gone.
    QTimer::singleShot(0, qApp, [id, action] {
      TQtAccessibility* a = TQtAccessibility::Instance();
      auto* self = dynamic_cast<TQtAccessibleNode*>(QAccessible::accessibleInterface(id));
      if (a == nullptr || self == nullptr || self->FNode == nullptr) return;
      TAccessibleNode* node = self->FNode;
      // The action and the flush share one guarded call, so the backend knows the model is busy
      // throughout. The node is not touched after DoAction, which may have destroyed it.
      a->Backend().Guarded("accessible action", [&] {
        node->DoAction(action);
        kyplat::model::Flush();
      });
    });
    return;
  }
}

// ---------------------------------------------------------------------------
// The root: the control's own widget
// ---------------------------------------------------------------------------

class TQtAccessibleControl final : public QAccessibleWidget {
 public:
  explicit TQtAccessibleControl(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Pane) {}

  int childCount() const override {
    TAccessibleNode* root = Root();
    if (root == nullptr) return QAccessibleWidget::childCount();
    TQtAccessibility* a = TQtAccessibility::Instance();
    if (const int told = a != nullptr ? a->AnnouncedCount(root) : -1; told >= 0) return told;
    return root->ChildCount() + static_cast<int>(ShownScrollBars(widget()).size());
  }
  QAccessibleInterface* child(int index) const override {
    TAccessibleNode* root = Root();
    TQtAccessibility* a = TQtAccessibility::Instance();
    if (root == nullptr || a == nullptr) return QAccessibleWidget::child(index);
    const int nodes = root->ChildCount();
    if (index >= 0 && index < nodes) return a->InterfaceOf(root->Child(index));
    const auto bars = ShownScrollBars(widget());
    if (index >= nodes && index - nodes < bars.size())
      return QAccessible::queryAccessibleInterface(bars[index - nodes]);
    return nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    TAccessibleNode* root = Root();
    if (root == nullptr || child == nullptr) return QAccessibleWidget::indexOfChild(child);
    if (const auto* ours = dynamic_cast<const TQtAccessibleNode*>(child)) {
      if (ours->Node() == nullptr || ours->Node()->Parent() != root) return -1;
      return ours->Node()->IndexInParent();
    }
    const auto bars = ShownScrollBars(widget());
    for (int i = 0; i < bars.size(); ++i)
      if (child->object() == bars[i]) return root->ChildCount() + i;
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    TAccessibleNode* root = Root();
    if (root == nullptr) return QAccessibleWidget::childAt(x, y);
    for (QScrollBar* bar : ShownScrollBars(widget()))
      if (QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).contains(x, y))
        return QAccessible::queryAccessibleInterface(bar);
    return NodeChildAt(root, widget(), x, y);
  }
  QAccessibleInterface* focusChild() const override {
    TQtAccessibility* a = TQtAccessibility::Instance();
    if (TAccessibleNode* focused = FocusedUnder(Root()); focused != nullptr && a != nullptr)
      return a->FocusInterfaceOf(focused);
    return QAccessibleWidget::focusChild();
  }
  QString text(QAccessible::Text t) const override {
    if (TAccessibleNode* root = Root(); root != nullptr) {
      const std::string own = t == QAccessible::Name          ? root->Name()
                              : t == QAccessible::Description ? root->Description()
                                                              : std::string();
      if (!own.empty()) return ToQString(own);
    }
    return QAccessibleWidget::text(t);
  }

 private:
  // Asked anew on each call, because it can become null while this interface lives on: when the
  // control is torn down or the registry goes. The overrides then behave as QAccessibleWidget
  // does.
  TAccessibleNode* Root() const {
    TQtAccessibility* a = TQtAccessibility::Instance();
    return a != nullptr ? a->RootOf(widget()) : nullptr;
  }
};

// ---------------------------------------------------------------------------
// The registry of interfaces
// ---------------------------------------------------------------------------

TQtAccessibility::TQtAccessibility(TQtBackend& backend) : FBackend(backend) {
  // Factory is a static function that finds the registry only through FInstance, so the pointer is
  // set before the factory can be called.
  FInstance = this;
  QAccessible::installFactory(&TQtAccessibility::Factory);
}

void TQtAccessibility::DropInterface(QAccessible::Id id) {
  if (auto* iface = dynamic_cast<TQtAccessibleNode*>(QAccessible::accessibleInterface(id))) {
    iface->Detach();
    QAccessible::deleteAccessibleInterface(id);
  }
}

TQtAccessibility::~TQtAccessibility() {
  QAccessible::removeFactory(&TQtAccessibility::Factory);
  for (const auto& [node, id] : FToggleIds) DropInterface(id);
  for (const auto& [node, id] : FIds) DropInterface(id);
  FToggleIds.clear();
  FIds.clear();
  if (FInstance == this) FInstance = nullptr;
}

QAccessibleInterface* TQtAccessibility::Factory(const QString& /*className*/, QObject* object) {
  TQtAccessibility* a = FInstance;
  if (a == nullptr || object == nullptr || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  // The tree itself is made only while an assistive technology is active
  // (it then hears of every change), or when one asks the interface for it;
  // not when Qt makes the interface for a widget that is shown or focused.
  if (kyplat::TAccessibleProvider* provider = a->ProviderOf(widget)) {
    if (QAccessible::isActive() && provider->AccessibleRoot() == nullptr) return nullptr;
    return new TQtAccessibleControl(widget);
  }
  // A form's own window reads as a window (a frame to AT-SPI), titled by its
  // caption, as a main window's does.
  if (a->IsFormWindow(widget)) return new QAccessibleWidget(widget, QAccessible::Window);
  return nullptr;
}

bool TQtAccessibility::IsFormWindow(const QWidget* widget) const {
  // Finding the widget in the map is not enough: it must also be the peer's main widget.
  // isWindow() leaves out a form embedded as a child of a host's widget, which is not a window of
  // its own.
  auto it = FBackend.FPeerOfWidget.find(widget);
  return it != FBackend.FPeerOfWidget.end() && it->second->Widget() == widget &&
         it->second->Kind() == kyplat::TPeerKind::Form && widget->isWindow();
}

kyplat::TAccessibleProvider* TQtAccessibility::ProviderOf(const QWidget* widget) const {
  auto it = FBackend.FPeerOfWidget.find(widget);
  if (it == FBackend.FPeerOfWidget.end() || it->second->Widget() != widget) return nullptr;
  // A control being built or torn down is not (or no longer) the provider.
  return dynamic_cast<kyplat::TAccessibleProvider*>(&it->second->Control());
}

kyplat::TAccessibleNode* TQtAccessibility::RootOf(const QWidget* widget) const {
  kyplat::TAccessibleProvider* provider = ProviderOf(widget);
  return provider != nullptr ? provider->AccessibleRoot() : nullptr;
}

// May be null when the control has no widget; the callers check for that.
QWidget* TQtAccessibility::WidgetOf(const TAccessibleNode& node) const {
  return FBackend.WidgetOf(node.Control());
}

void TQtAccessibility::WidgetFocused(QWidget* widget) {
  if (!QAccessible::isActive() || ProviderOf(widget) == nullptr) return;
  const QPointer<QWidget> alive(widget);
  QTimer::singleShot(0, widget, [this, alive] {
    if (!alive || !alive->hasFocus() || !QAccessible::isActive()) return;
    TAccessibleNode* root = RootOf(alive.data());
    TAccessibleNode* focused = root != nullptr ? FocusedUnder(root) : nullptr;
    QAccessibleInterface* iface = focused != nullptr ? FocusInterfaceOf(focused) : nullptr;
    if (iface == nullptr) return;
    QAccessibleEvent e(iface, QAccessible::Focus);
    QAccessible::updateAccessibility(&e);
  });
}

// Qt keeps one interface per widget. If a client asked before the peer was registered, Factory
// could not recognise the widget and Qt kept a general interface for it. Such an interface is
// deleted here, so that the next query runs Factory again and gets the right one.
void TQtAccessibility::WidgetRegistered(QWidget* widget, kyplat::TControl& control) {
  if (!QAccessible::isActive()) return;
  const bool provider = dynamic_cast<kyplat::TAccessibleProvider*>(&control) != nullptr;
  if (!provider && !IsFormWindow(widget)) return;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (iface == nullptr) return;
  // The same test as in Factory, applied to the result: a provider must have our root interface, a
  // form's window the Window role.
  const bool ours = provider ? dynamic_cast<TQtAccessibleControl*>(iface) != nullptr
                             : iface->role() == QAccessible::Window;
  if (!ours) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(iface));
}

// A root is answered by its widget's interface and does not enter FIds. Other nodes get the same
// interface each time while Qt still has it; an entry whose id Qt has dropped is erased and
// replaced by a new registration.
QAccessibleInterface* TQtAccessibility::InterfaceOf(TAccessibleNode* node) {
  if (node == nullptr) return nullptr;
  if (node->Parent() == nullptr) {
    QWidget* widget = WidgetOf(*node);
    return widget != nullptr ? QAccessible::queryAccessibleInterface(widget) : nullptr;
  }
  auto it = FIds.find(node);
  if (it != FIds.end()) {
    if (QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second)) return iface;
    FIds.erase(it);
  }
  auto* iface = new TQtAccessibleNode(node);
  // Registration hands the interface to Qt, so it must be released with deleteAccessibleInterface
  // and not with delete.
  FIds[node] = QAccessible::registerAccessibleInterface(iface);
  return iface;
}

QAccessibleInterface* TQtAccessibility::ToggleOf(TAccessibleNode* node) {
  if (node == nullptr || node->Parent() == nullptr || node->Role() != TAccessibleRole::Heading)
    return nullptr;
  auto it = FToggleIds.find(node);
  if (it != FToggleIds.end()) {
    if (QAccessibleInterface* iface = QAccessible::accessibleInterface(it->second)) return iface;
    FToggleIds.erase(it);
  }
  auto* iface = new TQtAccessibleNode(node, true);
  FToggleIds[node] = QAccessible::registerAccessibleInterface(iface);
  return iface;
}

QAccessibleInterface* TQtAccessibility::FocusInterfaceOf(TAccessibleNode* node) {
  if (QAccessibleInterface* toggle = ToggleOf(node)) return toggle;
  return InterfaceOf(node);
}

void TQtAccessibility::Handle(const kyplat::TAccessibleEvent& event) {
  TAccessibleNode* node = event.Node;
  if (node == nullptr) return;
  if (event.What == TAccessibleChange::Destroyed) {
    // A heading's toggle goes first, as a child before its parent.
    if (auto toggle = FToggleIds.find(node); toggle != FToggleIds.end()) {
      const QAccessible::Id id = toggle->second;
      FToggleIds.erase(toggle);
      if (QAccessibleInterface* iface = QAccessible::accessibleInterface(id);
          iface != nullptr && QAccessible::isActive()) {
        QAccessibleEvent gone(iface, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
      }
      DropInterface(id);
    }
    auto it = FIds.find(node);
    if (it == FIds.end()) return;  // a root, or a node nobody asked for
    const QAccessible::Id id = it->second;
    FIds.erase(it);
    auto* iface = dynamic_cast<TQtAccessibleNode*>(QAccessible::accessibleInterface(id));
    if (iface == nullptr) return;
    if (QAccessible::isActive()) {
      QAccessibleEvent gone(iface, QAccessible::ObjectDestroyed);
      QAccessible::updateAccessibility(&gone);
    }
    iface->Detach();
    QAccessible::deleteAccessibleInterface(id);
    return;
  }
  if (!QAccessible::isActive()) return;
  // Only what somebody has seen changes for them; a new child is news.
  const bool seen = node->Parent() == nullptr || FIds.count(node) != 0;
  if (!seen && event.What != TAccessibleChange::ChildAdded &&
      event.What != TAccessibleChange::Focus)
    return;
  QAccessibleInterface* iface = InterfaceOf(node);
  if (iface == nullptr) return;
  // A heading's focus and states are its toggle's.
  QAccessibleInterface* face = FocusInterfaceOf(node);
  switch (event.What) {
    case TAccessibleChange::Focus: {
      QAccessibleEvent e(face, QAccessible::Focus);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case TAccessibleChange::State: {
      TAccessibleState changed = event.Changed;
      changed.Offscreen = false;
      if (changed != TAccessibleState{}) {
        QAccessibleStateChangeEvent e(face, ToQtState(changed));
        QAccessible::updateAccessibility(&e);
        // Qt's AT-SPI bridge (6.4) passes on a change of "checked" but drops
        // one of "expanded": a screen reader would never hear a group open
        // or close. The change goes straight to AT-SPI on the bridge's
        // connection (qt_atspi_p.h); and the focused object's focus event,
        // sent again, has a reader that only listens to the focus read the
        // object anew, with its new state.
        if (changed.Expanded || changed.Collapsed) {
          const TAccessibleState now = node->State();
          SendAtSpiStateChange(face, "expanded", now.Expanded);
          SendAtSpiStateChange(face, "collapsed", now.Collapsed);
        }
        if ((changed.Expanded || changed.Collapsed) && node->State().Focused) {
          QAccessibleEvent again(face, QAccessible::Focus);
          QAccessible::updateAccessibility(&again);
        }
      }
      // Into view or out of it: the bridge sends a change of "showing" for
      // these (and nothing for a change of "offscreen").
      if (event.Changed.Offscreen) {
        const QAccessible::Event type =
            node->State().Offscreen ? QAccessible::ObjectHide : QAccessible::ObjectShow;
        QAccessibleEvent e(iface, type);
        QAccessible::updateAccessibility(&e);
        if (face != iface) {
          QAccessibleEvent toggle(face, type);
          QAccessible::updateAccessibility(&toggle);
        }
      }
      break;
    }
    case TAccessibleChange::Value: {
      int lo = 0;
      int hi = 0;
      int value = 0;
      node->Value(lo, hi, value);
      QAccessibleValueChangeEvent e(iface, value);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case TAccessibleChange::Name: {
      QAccessibleEvent e(iface, QAccessible::NameChanged);
      QAccessible::updateAccessibility(&e);
      if (face != iface) {
        QAccessibleEvent toggle(face, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&toggle);
      }
      break;
    }
    case TAccessibleChange::Description: {
      QAccessibleEvent e(iface, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&e);
      break;
    }
    case TAccessibleChange::ChildAdded: {
      // The bridge tells the parent's child count as the new child's index:
      // while it reads it, the parent lists only the children before it.
      const kyplat::TAccessibleNode* parent = FAnnouncingParent;
      const int index = FAnnouncingIndex;
      FAnnouncingParent = node->Parent();
      FAnnouncingIndex = node->IndexInParent();
      QAccessibleEvent e(iface, QAccessible::ObjectCreated);
      QAccessible::updateAccessibility(&e);
      FAnnouncingParent = parent;
      FAnnouncingIndex = index;
      break;
    }
    case TAccessibleChange::Destroyed: break;
  }
}

}  // namespace kyqt
