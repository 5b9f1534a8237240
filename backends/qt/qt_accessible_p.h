// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Assistive technology on the Qt backend: the accessible trees of the model's
// controls (platform/controls/accessible.h) as QAccessibleInterface, so that
// AT-SPI sees them on Linux. Internal to the Qt backend.
//
//   a control that is a TAccessibleProvider   TQtAccessibleControl, a
//                                             QAccessibleWidget of its widget
//                                             (made by the factory this
//                                             installs); its children are the
//                                             tree's, then the shown scroll
//                                             bars (Qt's own)
//   every other node                          TQtAccessibleNode, registered
//                                             with QAccessible; Action and
//                                             Value interfaces where the node
//                                             has actions or a value
//   a heading's toggle                        a second TQtAccessibleNode over
//                                             the heading's node, its only
//                                             child before the node's own:
//                                             a button with the expanded
//                                             state, the focus and the
//                                             actions, that controls the
//                                             grouping (the body) the
//                                             heading labels
//
// Roles, states and texts are the node's; rectangles its bounds mapped from
// the control's widget to the screen. An action runs from the event loop a
// moment later, as Qt's own buttons do (the caller, an AT-SPI request, gets
// its answer first; the click's handler may open a modal box). The model's
// changes come as TAccessibleEvent and leave as QAccessibleEvent,
// QAccessibleStateChangeEvent and QAccessibleValueChangeEvent; a Destroyed
// node's interface goes at once. Every other control keeps Qt's own
// interfaces (the native standard controls among them); a form's top-level
// window reads as a window.

#include <QAccessible>
#include <unordered_map>

#include "../../platform/controls/accessible.h"

class QWidget;

namespace kyqt {

class TQtBackend;
class TQtAccessibleNode;

class TQtAccessibility {
 public:
  // Installs the factory; one at a time.
  explicit TQtAccessibility(TQtBackend& backend);
  // Removes the factory and every node interface it made.
  ~TQtAccessibility();
  TQtAccessibility(const TQtAccessibility&) = delete;
  TQtAccessibility& operator=(const TQtAccessibility&) = delete;

  static TQtAccessibility* Instance() { return FInstance; }
  TQtBackend& Backend() const { return FBackend; }

  // A peer's widget is known now: an interface Qt made for it while it was
  // being built (before the factory could tell) gives way to ours.
  void WidgetRegistered(QWidget* widget, kyplat::TControl& control);
  void Handle(const kyplat::TAccessibleEvent& event);
  // Qt gave a provider's widget its focus (its window became active again,
  // a box over it closed, Tab from the host): Qt's own focus event names
  // the widget; the focused object's, sent from the event loop right after
  // it, comes last, so that a screen reader names the header or item.
  void WidgetFocused(QWidget* widget);

  // The interface of a node, made on first use: the control's widget's for
  // a root, nullptr when there is none.
  QAccessibleInterface* InterfaceOf(kyplat::TAccessibleNode* node);
  // A heading's toggle button (nullptr for any other node), made on first
  // use.
  QAccessibleInterface* ToggleOf(kyplat::TAccessibleNode* node);
  // What stands for the node where the focus or a change of its state is
  // told: a heading's toggle, any other node's own interface.
  QAccessibleInterface* FocusInterfaceOf(kyplat::TAccessibleNode* node);
  // While a node's arrival is told, its parent lists only the children
  // before it: Qt's AT-SPI bridge (6.4) takes the parent's child count for
  // the index in children-changed. -1 when the node is not being told.
  int AnnouncedCount(const kyplat::TAccessibleNode* parent) const {
    return parent != nullptr && parent == FAnnouncingParent ? FAnnouncingIndex : -1;
  }
  // The widget of the control whose tree the node is in.
  QWidget* WidgetOf(const kyplat::TAccessibleNode& node) const;
  // The tree's root for a control's widget; nullptr when the widget is no
  // provider's (or no longer).
  kyplat::TAccessibleNode* RootOf(const QWidget* widget) const;
  // The control of the widget when it provides a tree, without making it.
  kyplat::TAccessibleProvider* ProviderOf(const QWidget* widget) const;
  // The top-level window of a form.
  bool IsFormWindow(const QWidget* widget) const;

 private:
  static QAccessibleInterface* Factory(const QString& className, QObject* object);

  static TQtAccessibility* FInstance;
  TQtBackend& FBackend;
  // Drops the interface registered under the id (the node is gone).
  static void DropInterface(QAccessible::Id id);

  std::unordered_map<const kyplat::TAccessibleNode*, QAccessible::Id> FIds;
  std::unordered_map<const kyplat::TAccessibleNode*, QAccessible::Id> FToggleIds;
  const kyplat::TAccessibleNode* FAnnouncingParent = nullptr;
  int FAnnouncingIndex = -1;
};

}  // namespace kyqt
