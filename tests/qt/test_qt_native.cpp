// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The standard controls as native Qt widgets: the model's state shows in the
// widget, and what the user does with the widget comes back to the model once.

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

using QtNativeTest = QtTest;

TEST_F(QtNativeTest, ButtonClickIsOneClickOfTheModel) {
  MakeForm(200, 100);
  auto* button = Child<TButton>(form.get(), Bounds(8, 8, 97, 25));
  button->SetCaption("Show animate");
  int clicks = 0;
  button->SetOnClick([&](TObject*) { ++clicks; });
  Show();
  auto* widget = qobject_cast<QPushButton*>(&WidgetOf(*button));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->text(), QStringLiteral("Show animate"));
  EXPECT_EQ(widget->geometry(), QRect(8, 8, 97, 25));

  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);

  button->SetEnabled(false);
  EXPECT_FALSE(widget->isEnabled());
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(clicks, 1);
}

TEST_F(QtNativeTest, CheckBoxToggledByTheUserSetsTheModel) {
  MakeForm(200, 100);
  auto* check = Child<TCheckBox>(form.get(), Bounds(8, 48, 97, 17));
  check->SetCaption("use animations");
  check->SetChecked(true);
  TLog events;
  check->SetOnClick([&](TObject*) { events.push_back(check->Checked() ? "on" : "off"); });
  Show();
  auto* widget = qobject_cast<QCheckBox*>(&WidgetOf(*check));
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->isChecked());
  EXPECT_EQ(widget->text(), QStringLiteral("use animations"));
  // At its bounds, wider only where the caption needs it.
  EXPECT_EQ(widget->pos(), QPoint(8, 48));
  EXPECT_EQ(widget->height(), 17);
  EXPECT_EQ(widget->width(), std::max(97, widget->sizeHint().width()));

  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 8));  // the user
  EXPECT_FALSE(check->Checked());
  check->SetChecked(true);  // the program: the widget follows, nothing comes back
  EXPECT_TRUE(widget->isChecked());
  QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_FALSE(check->Checked());
  EXPECT_EQ(events, (TLog{"off", "on", "off"}));
}

TEST_F(QtNativeTest, ComboBoxReportsTheUsersChoiceOnly) {
  MakeForm(200, 100);
  auto* combo = Child<TComboBox>(form.get(), Bounds(8, 96, 121, 21));
  for (const char* item : {"Default (blue)", "Olive green", "Silver", "None"})
    combo->Items().Add(item);
  int changes = 0;
  combo->SetOnChange([&](TObject*) { ++changes; });
  Show();
  auto* widget = qobject_cast<QComboBox*>(&WidgetOf(*combo));
  ASSERT_NE(widget, nullptr);
  ASSERT_EQ(widget->count(), 4);
  EXPECT_EQ(widget->itemText(3), QStringLiteral("None"));
  EXPECT_EQ(widget->currentIndex(), -1);

  combo->SetItemIndex(0);  // in code: no change event
  EXPECT_EQ(widget->currentIndex(), 0);
  EXPECT_EQ(changes, 0);

  QTest::keyClick(widget, Qt::Key_Down);  // the user picks the next item
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(changes, 1);
  Q_EMIT widget->activated(1);  // the same item again, picked from the list
  EXPECT_EQ(changes, 2);
}

TEST_F(QtNativeTest, TrackBarMovedByTheUserSetsThePosition) {
  MakeForm(200, 100);
  auto* track = Child<TTrackBar>(form.get(), Bounds(8, 136, 150, 45));
  track->SetMax(100);
  track->SetFrequency(5);
  TLog positions;
  track->SetOnChange([&](TObject*) { positions.push_back(std::to_string(track->Position())); });
  Show();
  auto* widget = qobject_cast<QSlider*>(&WidgetOf(*track));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->minimum(), 0);
  EXPECT_EQ(widget->maximum(), 100);
  EXPECT_EQ(widget->tickInterval(), 5);
  EXPECT_EQ(widget->tickPosition(), QSlider::TicksBelow);
  // Drawn at the top of its bounds, as the desktop's track bar is.
  EXPECT_EQ(widget->pos(), QPoint(8, 136));
  EXPECT_EQ(widget->width(), 150);
  EXPECT_LE(widget->height(), 45);

  widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the user
  EXPECT_EQ(track->Position(), 1);
  track->SetPosition(40);  // the program
  EXPECT_EQ(widget->value(), 40);
  QTest::keyClick(widget, Qt::Key_End);
  EXPECT_EQ(track->Position(), 100);
  EXPECT_EQ(positions, (TLog{"1", "40", "100"}));
}

TEST_F(QtNativeTest, LabelShowsItsCaptionInItsFontColour) {
  MakeForm(200, 100);
  auto* label = Child<TLabel>(form.get(), Bounds(8, 80, 27, 13));
  label->SetCaption("Skin :");
  TFont font = label->Font();
  font.SetColor(clRed);
  label->SetFont(font);
  Show();
  auto* widget = qobject_cast<QLabel*>(&WidgetOf(*label));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->text(), QStringLiteral("Skin :"));
  EXPECT_EQ(widget->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_FALSE(widget->autoFillBackground());
}

}  // namespace
}  // namespace kyqt::testing
