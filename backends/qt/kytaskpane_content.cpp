// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// KyTaskPane::content / setContent: the pane's groups and items as lines of
// text (kytaskpane.h has the form), the way Designer keeps them in a .ui
// file and uic hands them back.

#include <algorithm>

#include <QFileInfo>
#include <QPointer>
#include <QStringList>

#include "backends/qt/kytaskpane.h"

namespace kyqt {

namespace {

// The fields of a line: split at unescaped semicolons, each trimmed, the
// escapes resolved.
QStringList Fields(const QString& line) {
  // At least one field comes back, since the last is added after the loop: an empty line gives one
  // empty string. " Open; id=3" gives "Open" and "id=3".
  QStringList fields;
  QString field;
  for (int i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    // "a\;b" stays one field, a;b. A backslash at the very end has nothing to escape and is kept
    // as a character.
    if (c == '\\' && i + 1 < line.size()) {
      field += line[++i];
    } else if (c == ';') {
      fields << field.trimmed();
      field.clear();
    } else {
      field += c;
    }
  }
  fields << field.trimmed();
  return fields;
}

// The reverse of Fields: a backslash or semicolon in a text gets a backslash before it. A line
// break becomes a space, because setContent would take what follows for a line of its own.
QString Escaped(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c == '\\' || c == ';') out += '\\';
    out += c == '\n' ? QChar(' ') : c;
  }
  return out;
}

// A picture file the text names is read only when it is a Qt resource or
// a regular file: a FIFO, a device or /proc would block the GUI thread or
// never end. Anything else is left out with a warning (a path that does
// not exist gives a null picture, as Qt does).
bool Readable(const QString& source) {
  if (source.isEmpty() || source.startsWith(':') || source.startsWith(QLatin1String("qrc:"))) return true;
  const QFileInfo info(source);
  // A directory exists without being a regular file, so it is refused as well.
  if (!info.exists() || info.isFile()) return true;
  qWarning("KyTaskPane::setContent: \"%s\" left out: not a regular file", qPrintable(source));
  return false;
}

QPixmap PictureFrom(const QString& source) { return Readable(source) ? QPixmap(source) : QPixmap(); }

QIcon IconFrom(const QString& source) {
  // "theme:edit-copy" looks up "edit-copy" in the icon theme; the prefix is six characters long.
  if (source.startsWith("theme:")) return QIcon::fromTheme(source.mid(6));
  return Readable(source) ? QIcon(source) : QIcon();
}

// One attribute: "key" or "key=value".
struct TAttribute {
  QString Key;
  QString Value;
  // Tells "key=" from a bare "key", as Value is empty for both; the warning for an ignored
  // attribute prints the difference.
  bool HasValue = false;
};

TAttribute Attribute(const QString& field) {
  // Only the first equals sign splits: "tip=a=b" gives the key "tip" and the value "a=b", so
  // Escaped can leave the sign alone. The key is lower-cased, the value keeps its case.
  const int eq = static_cast<int>(field.indexOf('='));
  if (eq < 0) return {field.toLower(), {}, false};
  return {field.left(eq).trimmed().toLower(), field.mid(eq + 1).trimmed(), true};
}

// Leaves out as it was when the value is not a whole number that fits an int; the false result
// sends the caller on to its "ignored" warning.
bool IntOf(const TAttribute& a, int& out) {
  bool ok = false;
  const int v = a.Value.toInt(&ok);
  if (ok) out = v;
  return ok;
}

}  // namespace

// Replaces the whole pane. Each line is parsed on its own, a faulty one is warned about and
// skipped, and actions and items go to the group line last read above them.
void KyTaskPane::setContent(const QString& text) {
  // A slot of specialGroupChanged (raised by clear and addGroup) may delete
  // the pane or a group: the building stops, or its items are left out.
  const QPointer<KyTaskPane> alive(this);
  clear();
  if (!alive) return;
  // Null before the first group line, and null again if a slot deletes the group, so the checks
  // below cover both cases.
  QPointer<KyTaskGroup> group;
  const QStringList lines = text.split('\n');
  for (int n = 0; n < lines.size(); ++n) {
    const QString line = lines[n].trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const auto warn = [&](const char* what) {
      qWarning("KyTaskPane::setContent: line %d (\"%s\") left out: %s", n + 1, qPrintable(line), what);
    };
    // Only the first colon ends the kind, so a text may hold more: "link: a:b" is a link with the
    // text "a:b".
    const int colon = static_cast<int>(line.indexOf(':'));
    if (colon < 0) {
      warn("no \"kind:\" at its start");
      continue;
    }
    const QString kind = line.left(colon).trimmed().toLower();
    const QStringList fields = Fields(line.mid(colon + 1));
    const auto ignored = [&](const TAttribute& a) {
      const QString shown = a.Key + (a.HasValue ? "=" + a.Value : QString());
      qWarning("KyTaskPane::setContent: line %d: \"%s\" ignored (not an attribute of a %s)", n + 1,
               qPrintable(shown), qPrintable(kind));
    };
    const QString first = fields.value(0);
    QList<TAttribute> attributes;
    for (int i = 1; i < fields.size(); ++i)
      if (!fields[i].isEmpty()) attributes << Attribute(fields[i]);

    if (kind == "group") {
      group = new KyTaskGroup(first);
      // The fields are filled before addGroup brings the group into the pane. The icon and the
      // watermark keep their source name beside the picture, since the name is what content()
      // writes.
      for (const TAttribute& a : attributes) {
        if (a.Key == "special") group->FSpecial = true;
        else if (a.Key == "collapsed") group->FExpanded = false;
        else if (a.Key == "icon") group->FIcon = IconFrom(group->FIconSource = a.Value);
        else if (a.Key == "watermark") group->FWatermark = PictureFrom(group->FWatermarkSource = a.Value);
        else if (a.Key == "tip") group->FToolTip = a.Value;
        else if (a.Key == "whatsthis") group->FWhatsThis = a.Value;
        else if (a.Key == "badge") group->FBadge = a.Value;
        else if (a.Key == "attention") group->FAttention = true;
        else ignored(a);
      }
      addGroup(group);
      if (!alive) return;
      continue;
    }
    if (kind == "action") {
      // A button of the header of the group above: its tool tip first.
      if (group == nullptr) {
        warn("an action before the first group");
        continue;
      }
      int id = 0;
      QString source;
      for (const TAttribute& a : attributes) {
        if (a.Key == "id" && IntOf(a, id)) continue;
        if (a.Key == "icon") source = a.Value;
        else ignored(a);  // a number that is not one, too
      }
      // addAction returns false when the header is full. Then no entry was added, and
      // FActions.last() would be an earlier button, whose source must not be overwritten.
      if (group->addAction(IconFrom(source), first, id)) group->FActions.last().IconSource = source;
      continue;
    }
    KyTaskItem::Kind itemKind;
    // "item" is read as another word for "link"; content() writes "link".
    if (kind == "link" || kind == "item") itemKind = KyTaskItem::Link;
    else if (kind == "check") itemKind = KyTaskItem::CheckBox;
    else if (kind == "line") itemKind = KyTaskItem::TextLine;
    else if (kind == "picture") itemKind = KyTaskItem::Picture;
    else if (kind == "progress") itemKind = KyTaskItem::ProgressBar;
    else {
      warn("not a group, action, link, check, line, picture or progress");
      continue;
    }
    if (group == nullptr) {
      warn("an item before the first group");
      continue;
    }
    auto* item = new KyTaskItem(itemKind);
    QList<TAttribute> rest = attributes;
    if (itemKind == KyTaskItem::Picture) {
      // The name is kept even when no picture could be read from it, so content() still writes it
      // back.
      item->FPicture = PictureFrom(item->FPictureSource = first);
    } else if (itemKind == KyTaskItem::ProgressBar) {
      // Its attributes may start on the first field.
      if (!first.isEmpty()) rest.prepend(Attribute(first));
    } else {
      item->FText = first;
    }
    // Except for "hidden", the kind is part of each test, so "checked" on a link is reported.
    // IntOf comes last in its conditions and does the storing, which is why those branches are
    // empty; a bad number or an invalid colour falls through to the warning.
    for (const TAttribute& a : rest) {
      const bool clickable = itemKind == KyTaskItem::Link || itemKind == KyTaskItem::CheckBox;
      if (a.Key == "hidden") item->FVisible = false;
      else if (clickable && a.Key == "id" && IntOf(a, item->FId)) {
      } else if (clickable && a.Key == "tip") item->FToolTip = a.Value;
      else if (clickable && a.Key == "whatsthis") item->FWhatsThis = a.Value;
      else if (clickable && a.Key == "disabled") item->FEnabled = false;
      else if (itemKind == KyTaskItem::Link && a.Key == "icon") item->FIcon = IconFrom(item->FIconSource = a.Value);
      else if (itemKind == KyTaskItem::CheckBox && a.Key == "checked") item->FChecked = true;
      else if (itemKind == KyTaskItem::CheckBox && a.Key == "sunken") item->FFlat = false;
      else if (itemKind == KyTaskItem::TextLine && a.Key == "bold") item->FBold = true;
      else if (itemKind == KyTaskItem::TextLine && a.Key == "nowrap") item->FWordWrap = false;
      else if (itemKind == KyTaskItem::TextLine && a.Key == "color" && QColor(a.Value).isValid()) item->FColor = QColor(a.Value);
      else if (itemKind == KyTaskItem::ProgressBar && a.Key == "min" && IntOf(a, item->FMinimum)) {
      } else if (itemKind == KyTaskItem::ProgressBar && a.Key == "max" && IntOf(a, item->FMaximum)) {
      } else if (itemKind == KyTaskItem::ProgressBar && a.Key == "value" && IntOf(a, item->FValue)) {
      } else if (itemKind == KyTaskItem::ProgressBar && a.Key == "height" && IntOf(a, item->FBarHeight)) {
      } else {
        ignored(a);
      }
    }
    // The maximum is raised first because std::clamp needs a lower bound no greater than the upper
    // one. With min=10, max=5 and value=7, the maximum becomes 10 and so does the value. Doing
    // this after the loop lets the attributes come in any order.
    if (item->FMaximum < item->FMinimum) item->FMaximum = item->FMinimum;
    item->FValue = std::clamp(item->FValue, item->FMinimum, item->FMaximum);
    item->FBarHeight = std::max(item->FBarHeight, 0);
    if (group)
      group->addItem(item);
    else
      delete item;
  }
  // Raised once for the whole text, also when lines were left out. The early returns above skip it
  // because the pane is gone by then.
  Q_EMIT contentChanged();
}

// Writes lines in the form setContent reads: each group, then its buttons, then its items, since a
// line there belongs to the group above it.
QString KyTaskPane::content() const {
  QStringList lines;
  for (const KyTaskGroup* g : groups()) {
    QString line = "group: " + Escaped(g->FTitle);
    if (g->FSpecial) line += "; special";
    if (!g->FExpanded) line += "; collapsed";
    if (!g->FIconSource.isEmpty()) line += "; icon=" + Escaped(g->FIconSource);
    if (!g->FWatermarkSource.isEmpty()) line += "; watermark=" + Escaped(g->FWatermarkSource);
    if (!g->FToolTip.isEmpty()) line += "; tip=" + Escaped(g->FToolTip);
    if (!g->FWhatsThis.isEmpty()) line += "; whatsthis=" + Escaped(g->FWhatsThis);
    if (!g->FBadge.isEmpty()) line += "; badge=" + Escaped(g->FBadge);
    if (g->FAttention) line += "; attention";
    lines << line;
    for (const KyTaskGroup::ActionEntry& a : g->FActions) {
      QString action = "action: " + Escaped(a.ToolTip) + "; id=" + QString::number(a.Id);
      if (!a.IconSource.isEmpty()) action += "; icon=" + Escaped(a.IconSource);
      lines << action;
    }
    for (const KyTaskItem* item : g->items()) {
      switch (item->FKind) {
        case KyTaskItem::Link:
        case KyTaskItem::CheckBox:
          line = (item->FKind == KyTaskItem::Link ? "link: " : "check: ") + Escaped(item->FText);
          if (item->FId != -1) line += QString("; id=%1").arg(item->FId);
          if (item->FKind == KyTaskItem::CheckBox && item->FChecked) line += "; checked";
          if (item->FKind == KyTaskItem::CheckBox && !item->FFlat) line += "; sunken";
          if (!item->FIconSource.isEmpty()) line += "; icon=" + Escaped(item->FIconSource);
          if (!item->FToolTip.isEmpty()) line += "; tip=" + Escaped(item->FToolTip);
          if (!item->FWhatsThis.isEmpty()) line += "; whatsthis=" + Escaped(item->FWhatsThis);
          if (!item->FEnabled) line += "; disabled";
          break;
        case KyTaskItem::TextLine:
          line = "line: " + Escaped(item->FText);
          if (item->FBold) line += "; bold";
          if (!item->FWordWrap) line += "; nowrap";
          // name() gives a form such as "#ff0000". setContent takes "#" for a remark only at the
          // start of a line, so it needs no escape here.
          if (item->FColor.isValid()) line += "; color=" + item->FColor.name();
          break;
        case KyTaskItem::Picture:
          line = "picture: " + Escaped(item->FPictureSource);
          break;
        case KyTaskItem::Custom:
          // This goes on to the next item, not just out of the switch: "line" still holds an
          // earlier text, which would otherwise be added a second time.
          continue;  // the program's own kind has no line
        case KyTaskItem::ProgressBar:
          line = QString("progress: value=%1; min=%2; max=%3; height=%4")
                     .arg(item->FValue)
                     .arg(item->FMinimum)
                     .arg(item->FMaximum)
                     .arg(item->FBarHeight);
          break;
      }
      if (!item->FVisible) line += "; hidden";
      lines << line;
    }
  }
  return lines.join('\n');
}

}  // namespace kyqt
