// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The demonstration window as assistive technology reads it on the Qt
// backend: the bar's tree of QAccessibleInterface (roles, names,
// descriptions, states, actions, screen rectangles, scrolled and with items
// hidden), its actions doing what a click does, and the events that a
// toggle, a hidden item, a closing group and a new value raise.
//
// Qt's offscreen platform has an accessibility bridge that is never active by
// itself; the tests switch it on, as a screen reader would, and record what
// reaches QAccessible's update handler.

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<qpa/qplatformaccessibility.h>)
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
// Defined only where Qt's private platform headers can be included. Without it the constructor
// cannot switch the bridge on, so the event checks depend on Active(): two tests skip and one
// leaves those checks out.
#define KY_CAN_ACTIVATE_ACCESSIBILITY 1
#endif

#include "backends/qt/kybar_widget.h"
#include "demo/unit1.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"
#include "platform/text/encoding.h"
#include "backends/qt/qt_convert_p.h"
#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

// What QAccessible's update handler saw of the bar's nodes (the interfaces
// without a QObject; Qt's own widgets raise theirs as well).
struct TSeenEvent {
  QAccessible::Event Type;
  QAccessible::Role Role;
  QString Name;
  QAccessible::State Changed;  // state changes
  QVariant Value;              // value changes
  // For a new child: its parent's child count while the event is handled,
  // which Qt's AT-SPI bridge sends as the child's index.
  int CountAtEvent = -1;
};
// The update handler is a plain function and cannot carry a fixture pointer, so the running test's
// vector is reached through this global. Null means that nothing is recorded.
std::vector<TSeenEvent>* gEvents = nullptr;

void RecordEvent(QAccessibleEvent* event) {
  if (gEvents == nullptr) return;
  QAccessibleInterface* iface = event->accessibleInterface();
  if (iface == nullptr || iface->object() != nullptr) return;
  TSeenEvent seen{event->type(), iface ? iface->role() : QAccessible::NoRole,
                  iface ? iface->text(QAccessible::Name) : QString(), {}, {}};
  if (event->type() == QAccessible::StateChanged)
    seen.Changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
  if (event->type() == QAccessible::ValueChanged)
    seen.Value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
  if (event->type() == QAccessible::ObjectCreated && iface->parent() != nullptr)
    seen.CountAtEvent = iface->parent()->childCount();
  gEvents->push_back(seen);
}

// The bytes of the first check box's caption as the program's encoding shows
// them.
const std::string kFirstCheck = "\xED\xD3\xD4\xED\xD3\xD4\xED\x81\x81\x81\x81\x81 #1";
// The three check boxes share this hint, and the tree is expected to give it as their description.
const std::string kCheckHint =
    "This is a test of TKyCheckBox. TKyCheckBox supporting Flat style, Checked and Enabled "
    "property";

class QtAccessibleTest : public QtTest {
 protected:
  QtAccessibleTest() {
#ifdef KY_CAN_ACTIVATE_ACCESSIBILITY
    // A platform integration may have no accessibility object, hence the null check. Activation
    // comes before the form is created, so the window is built with accessibility already on.
    if (QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility())
      platform->setActive(true);
#endif
    QAccessible::installUpdateHandler(&RecordEvent);
    kybar::ResetKyBarStartupForTests();
    Application.CreateForm(&demo::Form1);
    // The form keeps the bar; this is a plain pointer that must not be used after
    // Application.DestroyForms().
    bar = demo::Form1->Bar;
    // No message boxes: the clicks are counted.
    bar->SetOnMenuItemClick([this](TObject*, int id) {
      clicks.push_back(id);
      // The first check box is read inside the handler, so a test can tell that the toggle came
      // before the report and not after it.
      checkedAtClick = First(0)->Checked();
    });
    demo::Form1->Show();
    // Drives the show timer by hand instead of waiting for real time. It stops once the timer is
    // off, and after 20 ticks at the latest, so a timer that stays on cannot hang the test.
    for (int i = 0; i < 20 && bar->ShowTimer()->Enabled(); ++i)
      bar->ShowTimerTick(bar->ShowTimer());
    bar->Repaint();
    model::Flush();
    // Recording starts last, so events raised while the window is built and shown do not enter the
    // counts.
    gEvents = &events;
  }
  ~QtAccessibleTest() override {
    // Recording stops before the forms go, since destroying the bar may raise events that no test
    // should see.
    gEvents = nullptr;
    QAccessible::installUpdateHandler(nullptr);
    Application.DestroyForms();
    demo::Form1 = nullptr;
  }

  bool Active() const { return QAccessible::isActive(); }
  QAccessibleInterface* Root() { return QAccessible::queryAccessibleInterface(&WidgetOf(*bar)); }
  // The children of an interface whose role is one of the tree's (the root
  // lists Qt's scroll bar after them).
  static std::vector<QAccessibleInterface*> Nodes(QAccessibleInterface* parent) {
    std::vector<QAccessibleInterface*> out;
    for (int i = 0; parent && i < parent->childCount(); ++i)
      if (QAccessibleInterface* c = parent->child(i); c && c->role() != QAccessible::ScrollBar)
        out.push_back(c);
    return out;
  }
  QAccessibleInterface* Group(int g) { return Nodes(Root()).at(static_cast<std::size_t>(g)); }
  // Child c of group g: 0 is the heading, then the shown items.
  QAccessibleInterface* Node(int g, int c) {
    return Nodes(Group(g)).at(static_cast<std::size_t>(c));
  }
  // The toggle button inside group g's heading.
  QAccessibleInterface* Toggle(int g) { return Node(g, 0)->child(0); }
  kybar::TKyCheckBox* First(int i) const {
    return dynamic_cast<kybar::TKyCheckBox*>(
        bar->Groups().Items(0)->Items()[static_cast<std::size_t>(i)].get());
  }
  kybar::TKyMenuItem* MenuItem(int g, int i) const {
    return dynamic_cast<kybar::TKyMenuItem*>(
        bar->Groups().Items(g)->Items()[static_cast<std::size_t>(i)].get());
  }
  // A rectangle of the paint box's buffer on the screen.
  QRect OnScreen(const TRect& r) {
    QWidget& box = WidgetOf(*bar->PaintBox());
    return {box.mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height())};
  }
  static void Act(QAccessibleInterface* iface, const QString& action) {
    ASSERT_NE(iface->actionInterface(), nullptr);
    iface->actionInterface()->doAction(action);
  }
  std::vector<TSeenEvent> EventsOf(QAccessible::Event type) const {
    std::vector<TSeenEvent> out;
    for (const TSeenEvent& e : events)
      if (e.Type == type) out.push_back(e);
    return out;
  }

  kybar::TKyBar* bar = nullptr;
  std::vector<int> clicks;
  bool checkedAtClick = false;
  // Filled by RecordEvent through gEvents. Tests clear it between steps so that counts cover one
  // change at a time.
  std::vector<TSeenEvent> events;
};

// The names are compared as an ordered list, so the press action has to come first.
const QStringList kHeadingActions = {QAccessibleActionInterface::pressAction(), "Expand",
                                     "Collapse"};

TEST_F(QtAccessibleTest, TheBarIsAPaneOfFourGroupingsEachWithItsHeadingAndItems) {
  QAccessibleInterface* root = Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->role(), QAccessible::Pane);
  EXPECT_EQ(root->rect(), QRect(WidgetOf(*bar).mapToGlobal(QPoint(0, 0)), WidgetOf(*bar).size()));

  struct TItem {
    QAccessible::Role Role;
    std::string Name;
    std::string Description;
  };
  const std::string none;
  const std::vector<std::pair<std::string, std::vector<TItem>>> content = {
      {"Picture Tasks",
       {{QAccessible::CheckBox, kFirstCheck, kCheckHint},
        {QAccessible::CheckBox, "Test OF check Box #2", kCheckHint},
        {QAccessible::CheckBox, "Test OF check Box #3", kCheckHint},
        {QAccessible::Link, "View as a slide show",
         "Arrange all the picture in this folder into a slide show"},
        {QAccessible::Link, "Order prints online", "Start the Online Print Ordering Wizard"},
        {QAccessible::Link, "Print this picture", "Start the Photo Printing Wizard"},
        {QAccessible::Link, "Set as desktop background",
         "Uses the selected picture, pattern, or HTML documents as the background for your "
         "computer screen"}}},
      {"File and Folder Tasks",
       {{QAccessible::Link, "Rename this file",
         "Gives this file or folder a new label that you type for it"},
        {QAccessible::Link, "Move this file", "Moves the selected items to a place you choose"},
        {QAccessible::Link, "Copy this file", "Copies the selected items to a place you choose"},
        {QAccessible::Link, "Publish this file on the web",
         "Transfers copies of the selected items to a public Web Page"},
        {QAccessible::Link, "E-mail this file",
         "Send an E-mail message with copies of the selected items"},
        {QAccessible::Link, "Delete this file", "Moves the selected items to the Recycled Bin"},
        {QAccessible::ProgressBar, none, none}}},
      {"Other Places",
       {{QAccessible::Link, "My Pictures", none},
        {QAccessible::Link, "My Computer", none},
        {QAccessible::Link, "My Network Places", none}}},
      {"Details",
       {{QAccessible::Graphic, none, none},
        {QAccessible::StaticText, "dress_to_kill.jpg", none},
        {QAccessible::StaticText, "ACDSee JPG Image", none},
        {QAccessible::StaticText, "Dimensions: 713 x 488", none},
        {QAccessible::StaticText, "Size: 83,8 KB", none},
        {QAccessible::StaticText, "Date Modified: saturday 29 september 2001, 12:57", none}}},
  };

  const auto groups = Nodes(root);
  ASSERT_EQ(groups.size(), content.size());
  for (std::size_t g = 0; g < content.size(); ++g) {
    SCOPED_TRACE("group " + content[g].first);
    QAccessibleInterface* group = groups[g];
    EXPECT_EQ(group->role(), QAccessible::Section);
    // Named once: by its heading, through the label relation.
    EXPECT_EQ(group->text(QAccessible::Name), QString());
    EXPECT_EQ(group->parent(), root);
    EXPECT_EQ(root->indexOfChild(group), static_cast<int>(g));
    EXPECT_TRUE(group->state().expandable);
    EXPECT_TRUE(group->state().expanded);
    EXPECT_FALSE(group->state().collapsed);

    const auto children = Nodes(group);
    ASSERT_EQ(children.size(), content[g].second.size() + 1);
    QAccessibleInterface* heading = children[0];
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    EXPECT_EQ(heading->text(QAccessible::Name), ToQString(content[g].first));
    // Its caption as read-only text, for braille and a review by character.
    QAccessibleTextInterface* caption = heading->textInterface();
    ASSERT_NE(caption, nullptr);
    const QString name = ToQString(content[g].first);
    EXPECT_EQ(caption->characterCount(), name.size());
    EXPECT_EQ(caption->text(0, caption->characterCount()), name);
    EXPECT_EQ(caption->text(1, 3), name.mid(1, 2));
    EXPECT_EQ(caption->text(-5, 1000), name);
    EXPECT_EQ(caption->selectionCount(), 0);
    EXPECT_EQ(group->textInterface(), nullptr);
    const auto labels = group->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first, heading);
    EXPECT_EQ(labels[0].second, QAccessible::Label);
    const auto labelled = heading->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled[0].first, group);
    EXPECT_TRUE(heading->relations(QAccessible::Label).isEmpty());
    EXPECT_TRUE(group->relations(QAccessible::Labelled).isEmpty());
    // The heading is text; inside it the header's toggle: a button that
    // opens and closes the grouping (the body), focusable, with the
    // expanded state.
    EXPECT_FALSE(heading->state().expandable);
    EXPECT_FALSE(heading->state().expanded);
    EXPECT_FALSE(heading->state().focusable);
    ASSERT_NE(heading->actionInterface(), nullptr);
    EXPECT_EQ(heading->actionInterface()->actionNames(), kHeadingActions);
    ASSERT_EQ(heading->childCount(), 1);
    QAccessibleInterface* toggle = heading->child(0);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->role(), QAccessible::Button);
    EXPECT_EQ(toggle->text(QAccessible::Name), name);
    EXPECT_EQ(toggle->parent(), heading);
    EXPECT_EQ(heading->indexOfChild(toggle), 0);
    EXPECT_EQ(toggle->childCount(), 0);
    EXPECT_TRUE(toggle->state().expandable);
    EXPECT_TRUE(toggle->state().expanded);
    EXPECT_FALSE(toggle->state().collapsed);
    EXPECT_TRUE(toggle->state().focusable);
    EXPECT_EQ(toggle->textInterface(), nullptr);
    ASSERT_NE(toggle->actionInterface(), nullptr);
    EXPECT_EQ(toggle->actionInterface()->actionNames(), kHeadingActions);
    EXPECT_EQ(toggle->rect(), heading->rect());
    EXPECT_EQ(heading->childAt(toggle->rect().center().x(), toggle->rect().center().y()), toggle);
    const auto controls = toggle->relations(QAccessible::Controlled);
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls[0].first, group);
    const auto controller = group->relations(QAccessible::Controller);
    ASSERT_EQ(controller.size(), 1);
    EXPECT_EQ(controller[0].first, toggle);
    EXPECT_TRUE(heading->relations(QAccessible::Controller).isEmpty());
    // The band, and the 9 rows above it that a group's icon rises into.
    const kybar::TKyGroup* shown = bar->Groups().Items(static_cast<int>(g));
    TRect headerBox = shown->HeaderRect();
    if (shown->ImageIndex() != -1 && bar->GroupIcons() != nullptr) headerBox.Top -= 9;
    EXPECT_EQ(heading->rect(), OnScreen(headerBox));

    for (std::size_t i = 0; i < content[g].second.size(); ++i) {
      const TItem& want = content[g].second[i];
      QAccessibleInterface* item = children[i + 1];
      SCOPED_TRACE("item " + std::to_string(i));
      EXPECT_EQ(item->role(), want.Role);
      EXPECT_EQ(item->text(QAccessible::Name), ToQString(want.Name));
      EXPECT_EQ(item->text(QAccessible::Description), ToQString(want.Description));
      EXPECT_EQ(item->parent(), group);
      EXPECT_EQ(group->indexOfChild(item), static_cast<int>(i + 1));
      EXPECT_FALSE(item->rect().isEmpty());
      // Inside its group, below the heading.
      EXPECT_TRUE(group->rect().contains(item->rect())) << item->rect().y();
      EXPECT_GE(item->rect().top(), heading->rect().bottom());
      const QAccessible::State s = item->state();
      switch (want.Role) {
        case QAccessible::Link:
          EXPECT_TRUE(s.focusable);
          EXPECT_EQ(item->actionInterface()->actionNames(),
                    QStringList{QAccessibleActionInterface::pressAction()});
          EXPECT_EQ(item->rect(), OnScreen(MenuItem(static_cast<int>(g), static_cast<int>(i))
                                               ->ItemRect()));
          break;
        case QAccessible::CheckBox:
          EXPECT_TRUE(s.checkable);
          // A disabled one offers nothing to do.
          if (s.disabled) {
            EXPECT_EQ(item->actionInterface(), nullptr);
          } else {
            ASSERT_NE(item->actionInterface(), nullptr);
            EXPECT_EQ(item->actionInterface()->actionNames(),
                      QStringList{QAccessibleActionInterface::toggleAction()});
          }
          EXPECT_EQ(item->rect(), OnScreen(First(static_cast<int>(i))->ItemRect()));
          break;
        default:
          EXPECT_EQ(item->actionInterface(), nullptr);
          EXPECT_FALSE(s.focusable);
          // Text lines are text to read.
          EXPECT_EQ(s.readOnly, want.Role == QAccessible::StaticText);
          if (want.Role == QAccessible::StaticText) {
            ASSERT_NE(item->textInterface(), nullptr);
            EXPECT_EQ(item->textInterface()->text(0, -1), ToQString(want.Name));
          } else {
            EXPECT_EQ(item->textInterface(), nullptr);
          }
          break;
      }
    }
  }

  // The three check boxes: not checked; checked; checked and disabled.
  const bool checked[] = {false, true, true};
  const bool disabled[] = {false, false, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Node(0, i + 1)->state().checked, checked[i]) << i;
    EXPECT_EQ(Node(0, i + 1)->state().disabled, disabled[i]) << i;
  }
  // The progress bar: 0 to 100 at 50.
  QAccessibleInterface* progress = Node(1, 7);
  ASSERT_NE(progress->valueInterface(), nullptr);
  EXPECT_EQ(progress->valueInterface()->minimumValue(), QVariant(0));
  EXPECT_EQ(progress->valueInterface()->maximumValue(), QVariant(100));
  EXPECT_EQ(progress->valueInterface()->currentValue(), QVariant(50));
  EXPECT_EQ(progress->text(QAccessible::Value), QStringLiteral("50"));
}

// Assistive technology keeps interfaces and ids between calls, so asking again must give the same
// object and not an equal new one.
TEST_F(QtAccessibleTest, TheSameInterfaceAnswersEveryTimeAndTheWindowReachesTheBar) {
  QAccessibleInterface* slideShow = Node(0, 4);
  EXPECT_EQ(Node(0, 4), slideShow);
  EXPECT_EQ(QAccessible::accessibleInterface(QAccessible::uniqueId(slideShow)), slideShow);
  // From the window down, as a screen reader walks it.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&WidgetOf(*demo::Form1));
  EXPECT_EQ(window->role(), QAccessible::Window);
  EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Form1"));
  bool found = false;
  // Compares pointers: the window's child has to be the very interface that a direct query for the
  // bar's widget returns.
  for (int i = 0; i < window->childCount(); ++i) found = found || window->child(i) == Root();
  EXPECT_TRUE(found);
  // A point inside an item finds it, level by level.
  const QPoint centre = slideShow->rect().center();
  // childAt() is asked twice because it is expected to answer with a direct child: the root gives
  // the group, and the group gives the item.
  QAccessibleInterface* group = Root()->childAt(centre.x(), centre.y());
  ASSERT_EQ(group, Group(0));
  EXPECT_EQ(group->childAt(centre.x(), centre.y()), slideShow);
}

TEST_F(QtAccessibleTest, NativeStandardControlsKeepQtsOwnInterfaces) {
  QAccessibleInterface* button = QAccessible::queryAccessibleInterface(
      &WidgetOf(*demo::Form1->Button1));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->role(), QAccessible::Button);
  EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Show animate"));
  // The object behind the interface is Qt's own button. The bar's nodes have no object, and
  // RecordEvent tells the two kinds apart by that.
  EXPECT_NE(dynamic_cast<QPushButton*>(button->object()), nullptr);
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(
      &WidgetOf(*demo::Form1->CheckBox2));
  EXPECT_EQ(box->role(), QAccessible::CheckBox);
  EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Hide check boxes"));
}

TEST_F(QtAccessibleTest, RectanglesFollowTheScrolledContent) {
  // Without a visible scroll bar there would be nothing to scroll, and the positions below would
  // mean nothing.
  ASSERT_TRUE(bar->VertScrollBar().Visible()) << "the demonstration's content is taller";
  QAccessibleInterface* renameItem = Node(1, 1);
  QAccessibleInterface* heading = Node(0, 0);
  // The rectangle is stored by value, while renameItem is kept and asked again after the scroll,
  // so a kept interface must give its new place.
  const QRect before = renameItem->rect();
  const QRect headingBefore = heading->rect();
  EXPECT_FALSE(heading->state().offscreen);
  bar->VertScrollBar().SetPosition(100);
  model::Flush();
  // Makes sure that the position was accepted in full. Had it been limited to 60, say, the shift
  // of exactly 100 pixels below would be wrong.
  ASSERT_EQ(bar->VertScrollBar().Position(), 100);
  // Scrolling down by 100 moves the content up: an item at y 250 on the screen is then at y 150.
  EXPECT_EQ(renameItem->rect(), before.translated(0, -100));
  // The first header went above the bar's top.
  EXPECT_EQ(heading->rect(), headingBefore.translated(0, -100));
  EXPECT_TRUE(heading->state().offscreen);
  EXPECT_EQ(renameItem->rect(), OnScreen(MenuItem(1, 0)->ItemRect()));
}

TEST_F(QtAccessibleTest, ScrollingSendsShowAndHideForWhatComesAndGoes) {
  if (!Active()) GTEST_SKIP() << "Qt's accessibility could not be switched on here";
  // Seen as a screen reader's flat review would: every node.
  for (QAccessibleInterface* group : Nodes(Root()))
    for (QAccessibleInterface* child : Nodes(group)) child->child(0);
  const QString firstHeading = Node(0, 0)->text(QAccessible::Name);
  events.clear();
  bar->VertScrollBar().SetPosition(100);
  model::Flush();
  // Qt's AT-SPI bridge sends "showing" changes for these two events.
  const auto hidden = EventsOf(QAccessible::ObjectHide);
  const auto shown = EventsOf(QAccessible::ObjectShow);
  ASSERT_FALSE(hidden.empty());
  ASSERT_FALSE(shown.empty());
  // The first header leaves the view: the heading and its toggle.
  int headerHidden = 0;
  for (const TSeenEvent& e : hidden)
    if (e.Name == firstHeading) ++headerHidden;
  EXPECT_EQ(headerHidden, 2);
  for (const TSeenEvent& e : shown) EXPECT_NE(e.Name, firstHeading);
  EXPECT_TRUE(EventsOf(QAccessible::StateChanged).empty());
  // And back: the header is shown again, nothing else is hidden twice.
  events.clear();
  bar->VertScrollBar().SetPosition(0);
  model::Flush();
  int headerShown = 0;
  for (const TSeenEvent& e : EventsOf(QAccessible::ObjectShow))
    if (e.Name == firstHeading) ++headerShown;
  EXPECT_EQ(headerShown, 2);
  EXPECT_EQ(EventsOf(QAccessible::ObjectShow).size(), hidden.size());
  EXPECT_EQ(EventsOf(QAccessible::ObjectHide).size(), shown.size());
}

TEST_F(QtAccessibleTest, HiddenItemsLeaveTheTreeAndComeBack) {
  QAccessibleInterface* group = Group(0);
  // The heading and seven items.
  ASSERT_EQ(Nodes(group).size(), 8u);
  demo::Form1->CheckBox2->SetChecked(true);
  // The form's handler is called directly after the box's state is set, so the test needs no mouse
  // input.
  demo::Form1->CheckBox2Click(demo::Form1->CheckBox2);
  model::Flush();
  const auto children = Nodes(group);
  // Three check boxes leave the eight children. The first link then moves from child 4 to child 1,
  // right after the heading.
  ASSERT_EQ(children.size(), 5u);
  EXPECT_EQ(children[1]->text(QAccessible::Name), QStringLiteral("View as a slide show"));
  // The tree's index changed but the item list's did not: the link is still item 3, because hidden
  // items stay in the list.
  EXPECT_EQ(children[1]->rect(), OnScreen(MenuItem(0, 3)->ItemRect()));
  if (Active()) {
    const auto gone = EventsOf(QAccessible::ObjectDestroyed);
    ASSERT_EQ(gone.size(), 3u);
    // The events come in the order of the items, so the middle one is the second check box. Its
    // name could still be read while the event was raised.
    EXPECT_EQ(gone[1].Name, QStringLiteral("Test OF check Box #2"));
  }
  // Drops the events of hiding, so that the next count covers showing alone.
  events.clear();
  demo::Form1->CheckBox2->SetChecked(false);
  demo::Form1->CheckBox2Click(demo::Form1->CheckBox2);
  model::Flush();
  ASSERT_EQ(Nodes(group).size(), 8u);
  EXPECT_TRUE(Node(0, 2)->state().checked);  // back in its state
  if (Active()) {
    const auto came = EventsOf(QAccessible::ObjectCreated);
    ASSERT_EQ(came.size(), 3u);
    EXPECT_EQ(came[0].Role, QAccessible::CheckBox);
  }
}

TEST_F(QtAccessibleTest, ANewChildIsToldAtItsOwnIndex) {
  if (!Active()) GTEST_SKIP() << "Qt's accessibility could not be switched on here";
  bar->SetAnimate(false);
  QAccessibleInterface* group = Group(0);
  // Closed and opened again: the heading stays at 0, the seven items come
  // at 1 to 7, each told at its place (not at the group's child count).
  bar->Groups().Items(0)->Toggle();
  model::Flush();
  ASSERT_EQ(Nodes(group).size(), 1u);
  events.clear();
  bar->Groups().Items(0)->Toggle();
  model::Flush();
  const auto came = EventsOf(QAccessible::ObjectCreated);
  ASSERT_EQ(came.size(), 7u);
  for (std::size_t i = 0; i < came.size(); ++i) EXPECT_EQ(came[i].CountAtEvent, int(i) + 1) << i;
  EXPECT_EQ(group->childCount(), 8);
  // The three check boxes hidden and shown again: told at 1, 2 and 3, before
  // the links that stayed.
  demo::Form1->CheckBox2->SetChecked(true);
  demo::Form1->CheckBox2Click(demo::Form1->CheckBox2);
  model::Flush();
  events.clear();
  demo::Form1->CheckBox2->SetChecked(false);
  demo::Form1->CheckBox2Click(demo::Form1->CheckBox2);
  model::Flush();
  const auto back = EventsOf(QAccessible::ObjectCreated);
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i].CountAtEvent, int(i) + 1) << i;
  // A new group at the end of the bar: told at 4, before Qt's scroll bar.
  events.clear();
  bar->Groups().Add("Added", false);
  bar->Repaint();
  model::Flush();
  const auto grouping = EventsOf(QAccessible::ObjectCreated);
  ASSERT_FALSE(grouping.empty());
  EXPECT_EQ(grouping[0].Role, QAccessible::Section);
  EXPECT_EQ(grouping[0].CountAtEvent, 4);
}

TEST_F(QtAccessibleTest, ActionsDoWhatAClickDoes) {
  // A menu item reports its number, once the event loop runs the action.
  Act(Node(0, 4), QAccessibleActionInterface::pressAction());
  EXPECT_TRUE(clicks.empty()) << "the action runs from the event loop";
  ASSERT_TRUE(WaitUntil([&] { return !clicks.empty(); }));
  EXPECT_EQ(clicks, std::vector<int>{4});

  // An enabled check box toggles, then reports: the handler sees it checked.
  Act(Node(0, 1), QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(WaitUntil([&] { return clicks.size() == 2; }));
  EXPECT_EQ(clicks.back(), 1);
  EXPECT_TRUE(checkedAtClick);
  EXPECT_TRUE(First(0)->Checked());
  EXPECT_TRUE(Node(0, 1)->state().checked);

  // The disabled one offers no action at all.
  EXPECT_EQ(Node(0, 3)->actionInterface(), nullptr);
  QTest::qWait(30);
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(First(2)->Checked());

  // A header toggles its group: at once without animations ...
  bar->SetAnimate(false);
  QAccessibleInterface* heading = Node(2, 0);
  Act(heading, "Expand");  // open already: nothing
  QTest::qWait(30);
  EXPECT_EQ(bar->Groups().Items(2)->State(), kybar::gsExpanded);
  Act(heading, QAccessibleActionInterface::pressAction());
  ASSERT_TRUE(WaitUntil([&] { return bar->Groups().Items(2)->State() == kybar::gsCollapsed; }));
  EXPECT_TRUE(Toggle(2)->state().collapsed);
  EXPECT_EQ(Nodes(Group(2)).size(), 1u);  // the heading alone
  Act(heading, "Expand");
  ASSERT_TRUE(WaitUntil([&] { return bar->Groups().Items(2)->State() == kybar::gsExpanded; }));
  EXPECT_EQ(Nodes(Group(2)).size(), 4u);

  // ... and animated with them, on the group's timer.
  bar->SetAnimate(true);
  Act(Group(1), "Collapse");
  ASSERT_TRUE(WaitUntil([&] { return bar->Groups().Items(1)->State() != kybar::gsExpanded; }));
  EXPECT_EQ(bar->Groups().Items(1)->State(), kybar::gsCollapsing);
  ASSERT_TRUE(WaitUntil([&] { return bar->Groups().Items(1)->State() == kybar::gsCollapsed; }));
  EXPECT_EQ(clicks.size(), 2u);  // headers report nothing
}

TEST_F(QtAccessibleTest, ATogglesAndValuesRaiseTheirEvents) {
  if (!Active()) GTEST_SKIP() << "Qt's accessibility could not be switched on here";
  Node(0, 1);  // seen, as a screen reader would have
  Act(Node(0, 1), QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(WaitUntil([&] { return clicks.size() == 1; }));
  const auto changes = EventsOf(QAccessible::StateChanged);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].Role, QAccessible::CheckBox);
  EXPECT_EQ(changes[0].Name, ToQString(kFirstCheck));
  EXPECT_TRUE(changes[0].Changed.checked);
  EXPECT_FALSE(changes[0].Changed.disabled);

  // A group closed at once: its grouping and heading change, its items go.
  events.clear();
  bar->SetAnimate(false);
  Node(3, 0);
  bar->Groups().Items(3)->Toggle();
  model::Flush();
  const auto closed = EventsOf(QAccessible::StateChanged);
  ASSERT_EQ(closed.size(), 2u);
  // The grouping is named by its heading, not by a name of its own.
  EXPECT_EQ(closed[0].Name, QString());
  EXPECT_EQ(closed[1].Name, QStringLiteral("Details"));
  for (const TSeenEvent& e : closed) {
    EXPECT_TRUE(e.Changed.expanded);
    EXPECT_TRUE(e.Changed.collapsed);
  }
  EXPECT_EQ(closed[0].Role, QAccessible::Section);
  EXPECT_EQ(closed[1].Role, QAccessible::Button);  // the heading's toggle
  EXPECT_EQ(EventsOf(QAccessible::ObjectDestroyed).size(), 6u);

  // The progress bar's new position.
  events.clear();
  Node(1, 7);
  dynamic_cast<kybar::TKyProgressBar&>(*bar->Groups().Items(1)->Items()[6]).SetPosition(73);
  model::Flush();
  const auto values = EventsOf(QAccessible::ValueChanged);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].Role, QAccessible::ProgressBar);
  EXPECT_EQ(values[0].Value, QVariant(73));
  EXPECT_TRUE(EventsOf(QAccessible::StateChanged).empty());
}

TEST_F(QtAccessibleTest, TheKeyboardsObjectIsFocusedAndRaisedAsTheFocus) {
  if (!Active()) GTEST_SKIP() << "Qt's accessibility could not be switched on here";
  QWidget& window = WidgetOf(*demo::Form1);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Root();
  // The bar has the focus when the window opens; Tab goes on to the panel,
  // and Shift+Tab comes back to the bar and its first header.
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Tab);
  ASSERT_TRUE(WaitUntil([&] { return demo::Form1->ActiveControl() != demo::Form1->Bar; }));
  events.clear();
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Backtab,
                  Qt::ShiftModifier);
  ASSERT_TRUE(WaitUntil([&] { return !EventsOf(QAccessible::Focus).empty(); }));
  EXPECT_EQ(EventsOf(QAccessible::Focus).back().Role, QAccessible::Button);
  EXPECT_EQ(EventsOf(QAccessible::Focus).back().Name, QStringLiteral("Picture Tasks"));
  EXPECT_TRUE(Toggle(0)->state().focused);
  EXPECT_FALSE(Node(0, 0)->state().focused);
  EXPECT_EQ(Root()->focusChild(), Toggle(0));
  // Down: the first check box.
  events.clear();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  ASSERT_TRUE(WaitUntil([&] { return !EventsOf(QAccessible::Focus).empty(); }));
  EXPECT_EQ(EventsOf(QAccessible::Focus).back().Role, QAccessible::CheckBox);
  EXPECT_EQ(EventsOf(QAccessible::Focus).back().Name, ToQString(kFirstCheck));
  EXPECT_TRUE(Node(0, 1)->state().focused);
  EXPECT_FALSE(Toggle(0)->state().focused);
  EXPECT_EQ(Root()->focusChild(), Node(0, 1));

  // Left closes the group from its item, and its header takes the focus;
  // Right opens it again. Each change of the focused header's state comes
  // with its focus event again (Qt's bridge passes no "expanded" change).
  bar->SetAnimate(false);
  for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) {
    events.clear();
    QTest::keyClick(QApplication::focusWidget(), key);
    ASSERT_TRUE(WaitUntil([&] { return !EventsOf(QAccessible::Focus).empty(); })) << key;
    const TSeenEvent last = EventsOf(QAccessible::Focus).back();
    EXPECT_EQ(last.Role, QAccessible::Button) << key;
    EXPECT_EQ(last.Name, QStringLiteral("Picture Tasks")) << key;
    EXPECT_EQ(Toggle(0)->state().expanded, key == Qt::Key_Right) << key;
    // The state change comes first, the focus event after it.
    std::size_t state = events.size(), focus = events.size();
    for (std::size_t i = 0; i < events.size(); ++i) {
      if (events[i].Type == QAccessible::StateChanged && events[i].Role == QAccessible::Button)
        state = std::min(state, i);
      if (events[i].Type == QAccessible::Focus) focus = i;
    }
    EXPECT_LT(state, focus) << key;
  }
}

TEST_F(QtAccessibleTest, TheFocusEventReturnsToTheFocusedObjectWithItsWindow) {
  if (!Active()) GTEST_SKIP() << "Qt's accessibility could not be switched on here";
  QWidget& window = WidgetOf(*demo::Form1);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Root();
  // Another window takes the activation (a message box, say), and gives it
  // back: the last focus event names the bar's focused header, not the bar.
  QWidget other;
  other.resize(100, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  events.clear();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  ASSERT_TRUE(WaitUntil([&] {
    const auto focus = EventsOf(QAccessible::Focus);
    return !focus.empty() && focus.back().Role == QAccessible::Button;
  }));
  QTest::qWait(30);
  const TSeenEvent last = EventsOf(QAccessible::Focus).back();
  EXPECT_EQ(last.Role, QAccessible::Button);
  EXPECT_EQ(last.Name, QStringLiteral("Picture Tasks"));
}

// Actions are queued, so their target can disappear before they run. The test covers both cases:
// the item alone is deleted, then the whole bar goes.
TEST_F(QtAccessibleTest, AnActionOnAnItemThatGoesBeforeItRunsDoesNothing) {
  Act(Node(0, 4), QAccessibleActionInterface::pressAction());  // "View as a slide show"
  // Deletes the target before any wait, while its action is still queued. Item 3 of the list is
  // child 4 of the tree.
  bar->Groups().Items(0)->DeleteItem(3);
  model::Flush();
  QTest::qWait(30);
  EXPECT_TRUE(clicks.empty());
  // The bar going with an action still to run: nothing runs.
  Act(Node(0, 4), QAccessibleActionInterface::pressAction());  // "Order prints online"
  // The second action is still queued when the form and its bar are destroyed. The fixture's
  // destructor later calls DestroyForms() again, with no form left.
  Application.DestroyForms();
  demo::Form1 = nullptr;
  QTest::qWait(30);
  // clicks belongs to the fixture and not to the form, so it can still be read after the bar is
  // gone.
  EXPECT_TRUE(clicks.empty());
}

TEST_F(QtAccessibleTest, ContentRemovedWhileTheTreeIsKnownTakesItsInterfacesAlong) {
  QAccessibleInterface* slideShow = Node(0, 4);
  const QAccessible::Id id = QAccessible::uniqueId(slideShow);
  kybar::TKyGroup* first = bar->Groups().Items(0);
  first->DeleteItem(3);
  model::Flush();
  EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
  EXPECT_EQ(Nodes(Group(0)).size(), 7u);
  const QAccessible::Id groupId = QAccessible::uniqueId(Group(1));
  bar->Groups().Delete(1);
  model::Flush();
  EXPECT_EQ(QAccessible::accessibleInterface(groupId), nullptr);
  ASSERT_EQ(Nodes(Root()).size(), 3u);
  EXPECT_EQ(Group(1)->child(0)->text(QAccessible::Name), QStringLiteral("Other Places"));
}

// The first interface under the given one (itself included) with the role
// and name.
QAccessibleInterface* FindNode(QAccessibleInterface* from, QAccessible::Role role,
                               const QString& name, int depth = 0) {
  if (from == nullptr || depth > 30) return nullptr;
  QString own = from->text(QAccessible::Name);
  if (const auto labels = from->relations(QAccessible::Label); own.isEmpty() && !labels.isEmpty())
    own = labels[0].first->text(QAccessible::Name);
  if (from->role() == role && own == name) return from;
  for (int i = 0; i < from->childCount(); ++i)
    if (QAccessibleInterface* found = FindNode(from->child(i), role, name, depth + 1))
      return found;
  return nullptr;
}

TEST(QtAccessibleWidgetTest, ABarInAQtProgramsWidgetIsReadAndDrivenTheSameWay) {
  // The program's encoding stays as it is (the widget would choose UTF-8).
  kyplat::SetTextEncoding(kyplat::TextEncoding());
  auto pane = std::make_unique<TKyBarWidget>();
  kybar::TKyBar& bar = pane->Bar();
  bar.BeginUpdate();
  kybar::TKyGroup* group = pane->addGroup(QStringLiteral("Tasks"));
  pane->addCheckBox(group, QStringLiteral("Show hidden files"), 7, false,
                    QStringLiteral("Lists the files whose names start with a dot"));
  bar.EndUpdate();
  pane->resize(220, 300);
  pane->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
  QSignalSpy clicked(pane.get(), &TKyBarWidget::itemClicked);

  QAccessibleInterface* top = QAccessible::queryAccessibleInterface(pane.get());
  QAccessibleInterface* grouping = FindNode(top, QAccessible::Section, QStringLiteral("Tasks"));
  ASSERT_NE(grouping, nullptr) << "the host widget's tree reaches the bar's";
  QAccessibleInterface* box =
      FindNode(grouping, QAccessible::CheckBox, QStringLiteral("Show hidden files"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(QAccessible::Description),
            QStringLiteral("Lists the files whose names start with a dot"));
  EXPECT_TRUE(pane->rect().translated(pane->mapToGlobal(QPoint(0, 0))).contains(box->rect()));
  ASSERT_NE(box->actionInterface(), nullptr);
  box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(WaitUntil([&] { return clicked.count() == 1; }));
  EXPECT_EQ(clicked.at(0).at(0).toInt(), 7);
  EXPECT_TRUE(box->state().checked);
  pane.reset();
}

// Every focus event, Qt's own widgets' included: the widget it names, or the
// role and name of a node of the bar.
struct TFocusSeen {
  QObject* Object;
  QAccessible::Role Role;
  QString Name;
};
std::vector<TFocusSeen>* gFocus = nullptr;

void RecordFocus(QAccessibleEvent* event) {
  if (gFocus == nullptr || event->type() != QAccessible::Focus) return;
  QAccessibleInterface* iface = event->accessibleInterface();
  gFocus->push_back({event->object(), iface != nullptr ? iface->role() : QAccessible::NoRole,
                     iface != nullptr ? iface->text(QAccessible::Name) : QString()});
}

// Tab into a TKyBarWidget between a line edit and a button, then Shift+Tab
// back out to the edit: Qt's focus is the edit's, and the last focus event
// is the edit's; the bar (its widget, the host or a node) is not told again
// after it.
TEST(QtAccessibleWidgetTest, ShiftTabOutOfTheBarLeavesTheFocusAndItsEventOnTheLineEdit) {
#ifdef KY_CAN_ACTIVATE_ACCESSIBILITY
  if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
    platform->setActive(true);
#endif
  if (!QAccessible::isActive()) GTEST_SKIP() << "Qt's accessibility could not be switched on here";
  std::vector<TFocusSeen> seen;
  gFocus = &seen;
  QAccessible::installUpdateHandler(&RecordFocus);
  struct TEnd {
    ~TEnd() {
      QAccessible::installUpdateHandler(nullptr);
      gFocus = nullptr;
    }
  } end;
  auto window = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(window.get());
  auto* edit = new QLineEdit;
  auto* pane = new TKyBarWidget;
  auto* button = new QPushButton(QStringLiteral("Go"));
  layout->addWidget(edit);
  layout->addWidget(pane);
  layout->addWidget(button);
  kybar::TKyBar& bar = pane->Bar();
  bar.BeginUpdate();
  kybar::TKyGroup* group = pane->addGroup(QStringLiteral("Tasks"));
  pane->addCheckBox(group, QStringLiteral("Show hidden files"), 7, false, QString());
  bar.EndUpdate();
  bar.SetAnimate(false);
  window->resize(240, 300);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  edit->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));

  // In (what is told then is checked with the bar's own focus events).
  QTest::keyClick(edit, Qt::Key_Tab);
  ASSERT_TRUE(WaitUntil([&] { return pane->HostForm().ActiveControl() == &bar; }));
  QTest::qWait(30);

  // Out, backwards: the edit has Qt's focus and the last word; on the way
  // Qt's focus never stops on the host.
  seen.clear();
  std::vector<QWidget*> focused;
  const QMetaObject::Connection tracking = QObject::connect(
      qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) { focused.push_back(now); });
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
  QTest::qWait(50);  // what the bar might post after Qt's own event
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(QApplication::focusWidget(), edit);
  QObject::disconnect(tracking);
  EXPECT_EQ(focused, std::vector<QWidget*>{edit});
  ASSERT_FALSE(seen.empty());
  std::size_t editAt = seen.size();
  for (std::size_t i = 0; i < seen.size(); ++i)
    if (seen[i].Object == edit) editAt = i;
  ASSERT_LT(editAt, seen.size()) << "the edit's focus event";
  EXPECT_EQ(editAt, seen.size() - 1) << "nothing after it; next: role " << seen.back().Role
                                     << " name " << seen.back().Name.toStdString();
  EXPECT_EQ(pane->HostForm().ActiveControl(), nullptr);
  EXPECT_FALSE(bar.FocusDrawn());
  window.reset();
}

}  // namespace
}  // namespace kyqt::testing
