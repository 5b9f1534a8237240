// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TKyBarWidget: the bar as an ordinary QWidget, for Qt programs. Put it in any
// layout, QSplitter, QDockWidget or QScrollArea; build its content through
// Bar() and connect to its signals.
//
//   auto* pane = new kyqt::TKyBarWidget;               // no backend needed first
//   kybar::TKyBar& bar = pane->Bar();
//   bar.BeginUpdate();
//   kybar::TKyGroup* tasks = bar.Groups().Add("Tasks", true);
//   tasks->AddCheckBox("Show hidden files", "", 1, false, true, false);
//   pane->addItem(tasks, QStringLiteral("Open"), 2);   // QString captions
//   bar.EndUpdate();
//   QObject::connect(pane, &kyqt::TKyBarWidget::itemClicked, [](int id) { ... });
//   splitter->addWidget(pane);
//
// Inside, the widget hosts a form of the control model as a child widget
// (TQtBackend::EmbedForm) with the bar filling it: the bar follows the
// widget's geometry and re-wraps its captions when the width changes.
//
// What it does to the program around it:
//   - the first widget installs the Qt backend when the program has none
//     (and the last one removes it again); a program that installed one
//     with InstallQtBackend keeps its own;
//   - it switches the text encoding to UTF-8 unless the program chose one
//     (kyplat::SetTextEncoding, platform/text/encoding.h) before the first
//     widget;
//   - it switches on the desktop's colours (qt_palette.h) unless the program
//     chose with kyqt::SetDesktopColors: the plain look (no skin) then takes
//     the widget's QPalette (the application's, or one a parent such as a
//     dock set) and follows its changes. The system colours are one set for
//     the program: where widgets have different palettes, the one whose
//     palette changed or that was shown last sets them;
//   - it takes part in the host's Tab chain: Tab from the widget before it
//     gives the bar the input focus, and Tab on the bar (Shift+Tab) goes on
//     to the host's next (previous) widget; a click focuses the bar as well;
//   - nothing else: the quit rule, the palette, the style and the host's
//     events stay as they are (the backend's input filter takes only events
//     on the model's own widgets).
//
// Text. Captions are byte strings in the platform's text encoding (UTF-8
// unless the program chose Windows-1252): pass a QString through BarText,
// kyqt::ToKy (qt_text.h), or use the QString helpers below.
//
// Lifetime. Deleting the widget is safe at any time, also from a slot
// connected to its own signals: while the model is still handling an event
// the bar is taken out of sight at once and freed when control is back in
// Qt's event loop. Image lists and other components the bar refers to may be
// owned by HostForm() so that they live exactly as long as the bar. A widget
// may outlive the QApplication (kept in a static): the model goes with the
// QApplication, a widget that is its own window leaves the screen then, and
// the widget is an empty shell that is safe to delete afterwards.

#include <memory>
#include <string>

#include <QString>
#include <QWidget>

#include "../../kybar/bar.h"
#include "../../kybar/group.h"
#include "../../platform/controls/form.h"
#include "kybar_export.h"

namespace kyqt {

class KYBAR_EXPORT TKyBarWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TKyBarWidget(QWidget* parent = nullptr);
  ~TKyBarWidget() override;
  TKyBarWidget(const TKyBarWidget&) = delete;
  TKyBarWidget& operator=(const TKyBarWidget&) = delete;

  // The bar, for building content. What is changed outside of Qt's events
  // reaches the screen at the next turn of the event loop. Once the
  // QApplication has gone (a widget kept in a static) the widget is an
  // empty shell: Bar() throws std::logic_error, and deleting the widget is
  // safe.
  kybar::TKyBar& Bar();
  const kybar::TKyBar& Bar() const;
  // The model form the bar sits on: an owner for the image lists and other
  // components that should live as long as the bar. (Throws as Bar() once
  // the QApplication has gone.)
  kyplat::TForm& HostForm();

  // ---- QString conveniences ----
  // A QString as a caption in the platform's text encoding: kyqt::ToKy
  // (qt_text.h), its UTF-8 bytes, or in Windows-1252 one byte a character
  // ("?" for what it cannot hold).
  static std::string BarText(const QString& text);
  kybar::TKyGroup* addGroup(const QString& caption, bool special = false);
  void addItem(kybar::TKyGroup* group, const QString& caption, int id, int imageIndex = -1,
               const QString& hint = {});
  void addCheckBox(kybar::TKyGroup* group, const QString& caption, int id, bool checked,
                   const QString& hint = {});
  void addLine(kybar::TKyGroup* group, const QString& text, bool bold = false);

  // Width: the bar's own (218); height: what the content needs at the
  // current width (an empty bar asks for its own 300).
  QSize sizeHint() const override;
  // The margins and a header's arrow button side by side with the scroll
  // bar (24 + 25 + 17), and one header below the top margin (8 + 32).
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  // An item or a check box was clicked (a check box has its new state).
  void itemClicked(int id);
  // A click on a header opened (expanded true) or closed a group; index in
  // Bar().Groups().
  void groupToggled(int index, bool expanded);
  // The bar's size changed (the widget's, less nothing: the bar fills it).
  // It comes once control is back in Qt's event loop (with the size then),
  // never from inside Qt's showing, laying out or resizing, so a slot may
  // delete the widget or its window.
  void barResized(int width, int height);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The bar mirrored (TKyBar::SetRightToLeft) when layoutDirection() is
  // Qt::RightToLeft, set on the widget or inherited from a parent or the
  // application.
  void FollowLayoutDirection();
  // The host's Tab chain enters the bar: Tab gives the focus to the form's
  // first tab stop, Shift+Tab to its last.
  void focusInEvent(QFocusEvent* event) override;
  // The model is about to go before the widget (the QApplication's end):
  // a subclass lets go of what it keeps of it. Bar() is still whole here;
  // afterwards HasModel() is false.
  virtual void ModelGoing() {}
  bool HasModel() const { return FBar != nullptr; }
  // Room of this height kept at the widget's top for a subclass's own
  // widgets (0, the default: the bar fills the widget); the bar sits below
  // it, and the size hints count it.
  void SetBarTop(int top);
  int BarTop() const { return FBarTop; }

 private:
  friend struct TKyBarWidgetAccess;

  void Flush();
  void FlushSoon();
  void ResizedSoon();
  // The QApplication goes before this widget: the form and the bar go now,
  // and the widget is an empty shell until it is deleted.
  void LetGoOfModel();
  // The widgets above this one forget any of its own as their focus child.
  void ForgetFocusAbove();
  void ColorsChanged();
  // The desktop colours from the palette (the widget's own, which a parent
  // may have set), every widget repainted when they changed.
  static void PaletteMayHaveChanged(const QPalette& palette);

  std::unique_ptr<kyplat::TForm> FForm;
  kybar::TKyBar* FBar = nullptr;  // owned by FForm
  int FLastContentHeight = -1;
  int FBarTop = 0;
  int FLastWidth = -1;
  int FLastHeight = -1;
  int FSentWidth = -1;  // the size barResized last carried
  int FSentHeight = -1;
  bool FResizedPending = false;
  bool FFlushPending = false;
  bool FFocusWithin = false;  // Qt's focus is on one of the form's widgets
  QMetaObject::Connection FFocusTracking;
};

}  // namespace kyqt
