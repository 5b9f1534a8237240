// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// State changes told straight to AT-SPI (qt_atspi_p.h).

#include "backends/qt/qt_atspi_p.h"

#include <QAccessible>

#ifdef KYQT_ATSPI_STATES
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QString>

namespace kyqt {
namespace {

// An AT-SPI object reference: the bus name of its program and its path.
struct TSpiReference {
  QString Service;
  QDBusObjectPath Path;
};

QDBusArgument& operator<<(QDBusArgument& argument, const TSpiReference& r) {
  argument.beginStructure();
  argument << r.Service << r.Path;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, TSpiReference& r) {
  argument.beginStructure();
  argument >> r.Service >> r.Path;
  argument.endStructure();
  return argument;
}

}  // namespace
}  // namespace kyqt

Q_DECLARE_METATYPE(kyqt::TSpiReference)

namespace kyqt {

bool SendAtSpiStateChange(QAccessibleInterface* iface, const char* state, bool on) {
  if (iface == nullptr || !iface->isValid() || !QAccessible::isActive()) return false;
  // The bridge's connection, made when the accessibility bus came up.
  const QDBusConnection bus(QStringLiteral("a11y"));
  if (!bus.isConnected()) return false;
  static const bool registered = [] {
    qDBusRegisterMetaType<TSpiReference>();
    return true;
  }();
  (void)registered;
  // The path the bridge gives the interface, and its signal's arguments:
  // kind, detail 1, detail 2, the object, the program's root.
  const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                       QString::number(QAccessible::uniqueId(iface));
  QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"),
                                                   QStringLiteral("StateChanged"));
  const TSpiReference self{bus.baseService(), QDBusObjectPath(path)};
  const TSpiReference root{bus.baseService(),
                           QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"))};
  signal << QString::fromLatin1(state) << (on ? 1 : 0) << 0
         << QVariant::fromValue(QDBusVariant(QVariant::fromValue(self))) << QVariant::fromValue(root);
  return bus.send(signal);
}

}  // namespace kyqt

#else

namespace kyqt {

bool SendAtSpiStateChange(QAccessibleInterface* /*iface*/, const char* /*state*/, bool /*on*/) {
  return false;
}

}  // namespace kyqt

#endif
