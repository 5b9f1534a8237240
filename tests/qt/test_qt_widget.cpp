// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// TKyBarWidget in ordinary Qt programs: layouts and splitters, its signals,
// deleting it from its own slot, several at once, the host's quit rule and
// the desktop's colours. Qt's offscreen platform; the fixed test face, so
// widths are exact. No backend is installed here: the widgets do it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "backends/qt/kybar_widget.h"
#include "backends/qt/qt_backend.h"
#include "backends/qt/qt_palette.h"
#include "kybar/kybar.h"
#include "platform/graphics/system_palette.h"
#include "platform/text/font_engine.h"

#include "bar_fill.h"

namespace kyqt {
namespace {

using namespace kyplat;

int gArgc = 1;
char gArg0[] = "test_qt_widget";
char* gArgv[] = {gArg0, nullptr};

class TWidgetEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    FApp = std::make_unique<QApplication>(gArgc, gArgv);
    FDefaultPalette = QApplication::palette();
    InstallFontEngine(CreateFixedTestEngine());
  }
  void TearDown() override {
    InstallFontEngine(nullptr);
    FApp.reset();
  }
  static QPalette FDefaultPalette;

 private:
  std::unique_ptr<QApplication> FApp;
};
QPalette TWidgetEnvironment::FDefaultPalette;

[[maybe_unused]] ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new TWidgetEnvironment);

bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QTest::qWait(5);
  }
  return true;
}

TQtBackend& Backend() { return dynamic_cast<TQtBackend&>(CurrentBackend()); }

QWidget& PaintBoxWidget(TKyBarWidget& pane) {
  QWidget* widget = Backend().WidgetOf(*pane.Bar().PaintBox());
  if (widget == nullptr) throw std::logic_error("the paint box has no widget");
  return *widget;
}

// Moves the pointer to a point of the paint box. It comes from the box's
// corner: Qt reports no move to where the pointer already is, and an earlier
// test (or click) may have left it exactly there.
void MoveTo(QWidget& box, QPoint at) {
  QTest::mouseMove(&box, QPoint(1, 1));
  QTest::mouseMove(&box, at);
}

// Moves onto the item (it becomes hot) and clicks it.
void ClickItem(TKyBarWidget& pane, const kybar::TKyMenuItem& item) {
  QWidget& box = PaintBoxWidget(pane);
  const TRect r = item.ItemRect();
  const QPoint at(r.Left + 3, (r.Top + r.Bottom) / 2);
  MoveTo(box, at);
  QTest::mouseClick(&box, Qt::LeftButton, {}, at);
}

const kybar::TKyMenuItem& ItemAt(TKyBarWidget& pane, int group, int index) {
  return dynamic_cast<const kybar::TKyMenuItem&>(
      *pane.Bar().Groups().Items(group)->Items()[static_cast<std::size_t>(index)]);
}

using testing::Fill;  // two groups: items 1 and 2, then a long wrapping line

void Show(QWidget& window) {
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QCoreApplication::processEvents();
}

TEST(KyBarWidget, InstallsTheBackendAndChangesNothingOfTheHost) {
  const bool quitRule = QApplication::quitOnLastWindowClosed();
  const QPalette palette = QApplication::palette();
  const QString style = QApplication::style()->name();
  {
    TKyBarWidget pane;
    EXPECT_NE(dynamic_cast<TQtBackend*>(&CurrentBackend()), nullptr);
    EXPECT_EQ(QApplication::quitOnLastWindowClosed(), quitRule);
    EXPECT_EQ(QApplication::palette(), palette);
    EXPECT_EQ(QApplication::style()->name(), style);
    EXPECT_TRUE(DesktopColors());
    // Nothing in the host's own widgets is taken away.
    QTextEdit edit;
    Show(edit);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton);
    QTest::keyClicks(&edit, "typed");
    EXPECT_EQ(edit.toPlainText(), "typed");
  }
  // The last widget takes its backend with it.
  EXPECT_EQ(dynamic_cast<TQtBackend*>(&CurrentBackend()), nullptr);
}

TEST(KyBarWidget, FollowsItsLayoutAndRewrapsWithTheWidth) {
  QWidget window;
  auto* layout = new QHBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* pane = new TKyBarWidget;
  layout->addWidget(pane);
  layout->addWidget(new QTextEdit, 1);
  Fill(*pane);
  window.resize(500, 400);
  Show(window);

  kybar::TKyBar& bar = pane->Bar();
  // The pane takes its size hint's width: the bar's own 218.
  EXPECT_EQ(pane->sizeHint().width(), 218);
  EXPECT_EQ(pane->width(), 218);
  EXPECT_EQ(bar.Width(), pane->width());
  EXPECT_EQ(bar.Height(), pane->height());
  EXPECT_EQ(pane->sizeHint().height(), bar.ContentHeight());
  // The margins, a header's button room and the scroll bar; one header slot
  // below the top margin.
  EXPECT_EQ(pane->minimumSizeHint(), QSize(24 + 25 + 17, 8 + 32));
  const kybar::TKyGroup& details = *bar.Groups().Items(1);
  EXPECT_EQ(details.Width(), 218 - 24);
  const int wide = details.FullHeight();

  // Narrower: the groups take the new client width less the margins and the
  // line wraps onto more rows.
  pane->setFixedWidth(120);
  ASSERT_TRUE(WaitUntil([&] { return bar.Width() == 120; }));
  EXPECT_EQ(details.Width(), 120 - 24);
  EXPECT_GT(details.FullHeight(), wide);
  EXPECT_TRUE(WaitUntil([&] { return pane->sizeHint().height() == bar.ContentHeight(); }));
}

TEST(KyBarWidget, SplitterSizesReachTheBar) {
  QSplitter splitter;
  auto* pane = new TKyBarWidget(&splitter);
  splitter.addWidget(new QTextEdit);
  Fill(*pane);
  splitter.resize(600, 300);
  Show(splitter);
  splitter.setSizes({150, 450});
  kybar::TKyBar& bar = pane->Bar();
  // The handle takes its share: the pane gets what the splitter says.
  ASSERT_TRUE(WaitUntil([&] { return bar.Width() == splitter.sizes()[0]; }));
  EXPECT_GE(bar.Width(), 140);
  EXPECT_LE(bar.Width(), 150);
  EXPECT_EQ(bar.Groups().Items(0)->Width(), bar.Width() - 24);
  EXPECT_EQ(bar.Height(), 300);
  // The splitter stops at the minimum size hint.
  splitter.setSizes({10, 590});
  ASSERT_TRUE(WaitUntil([&] { return bar.Width() == pane->minimumSizeHint().width(); }));
}

// A dock widget and a scroll area hand the widget its size like any other
// widget: the bar fills the dock, and fills a resizable scroll area's
// viewport.
TEST(KyBarWidget, InADockWidgetAndAScrollArea) {
  QMainWindow window;
  window.setCentralWidget(new QTextEdit);
  auto* dock = new QDockWidget("Tasks", &window);
  auto* docked = new TKyBarWidget;
  dock->setWidget(docked);
  window.addDockWidget(Qt::LeftDockWidgetArea, dock);
  Fill(*docked);
  window.resize(600, 400);
  Show(window);
  ASSERT_TRUE(WaitUntil([&] { return docked->Bar().Width() == docked->width(); }));
  EXPECT_EQ(docked->Bar().Height(), docked->height());
  EXPECT_GT(docked->height(), 300);

  QScrollArea area;
  area.setWidgetResizable(true);
  auto* scrolled = new TKyBarWidget;
  area.setWidget(scrolled);
  Fill(*scrolled);
  area.resize(300, 250);
  area.move(650, 0);  // beside the window: the pointer finds the one it is over
  Show(area);
  ASSERT_TRUE(WaitUntil([&] { return scrolled->Bar().Width() == area.viewport()->width(); }));
  EXPECT_EQ(scrolled->Bar().Height(), scrolled->height());
  QSignalSpy clicks(scrolled, &TKyBarWidget::itemClicked);
  ClickItem(*scrolled, ItemAt(*scrolled, 0, 1));
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 2);
}

// A turn of the wheel over a point of the widget, as the window system sends it.
void WheelAt(QWidget& widget, QPoint pos, int delta) {
  QWheelEvent event(QPointF(pos), QPointF(widget.mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                    Qt::NoButton, {}, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&widget, &event);
}

TEST(KyBarWidget, AWheelTheBarCannotUseScrollsTheAreaAroundIt) {
  // A 220-pixel bar with a short content (nothing to scroll), in a column
  // taller than the scroll area that holds it.
  QScrollArea area;
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  auto* pane = new TKyBarWidget;
  pane->setFixedSize(218, 220);
  kybar::TKyBar& bar = pane->Bar();
  bar.BeginUpdate();
  kybar::TKyGroup* tasks = pane->addGroup("Tasks", true);
  pane->addItem(tasks, "Open", 1);
  bar.EndUpdate();
  layout->addWidget(pane);
  auto* filler = new QWidget;
  filler->setFixedSize(218, 600);
  layout->addWidget(filler);
  area.setWidget(column);
  area.resize(260, 200);
  Show(area);
  ASSERT_TRUE(WaitUntil([&] { return bar.Height() == 220; }));
  ASSERT_LT(bar.ContentHeight(), 220);
  QScrollBar& scroll = *area.verticalScrollBar();
  ASSERT_GT(scroll.maximum(), 0);
  ASSERT_EQ(scroll.value(), 0);
  QWidget& box = PaintBoxWidget(*pane);
  // Over the content and over the empty part below it.
  WheelAt(box, QPoint(40, 50), -120);
  EXPECT_GT(scroll.value(), 0);
  const int after = scroll.value();
  WheelAt(box, QPoint(40, 180), -120);
  EXPECT_GT(scroll.value(), after);
  // Back up: the bar is at its top, the area scrolls back.
  WheelAt(box, QPoint(40, 50), 120);
  EXPECT_LT(scroll.value(), scroll.maximum());
}

TEST(KyBarWidget, ItemClickSignalCarriesTheId) {
  QMainWindow window;
  auto* pane = new TKyBarWidget;
  window.setCentralWidget(pane);
  Fill(*pane);
  window.resize(240, 300);
  Show(window);
  QSignalSpy clicks(pane, &TKyBarWidget::itemClicked);
  ClickItem(*pane, ItemAt(*pane, 0, 1));
  ClickItem(*pane, ItemAt(*pane, 0, 0));
  ASSERT_EQ(clicks.count(), 2);
  EXPECT_EQ(clicks[0][0].toInt(), 2);
  EXPECT_EQ(clicks[1][0].toInt(), 1);
}

TEST(KyBarWidget, HeaderClickReportsTheToggledGroup) {
  QMainWindow window;
  auto* pane = new TKyBarWidget;
  window.setCentralWidget(pane);
  Fill(*pane);
  pane->Bar().SetAnimate(false);
  window.resize(240, 300);
  Show(window);
  QSignalSpy toggles(pane, &TKyBarWidget::groupToggled);
  QWidget& box = PaintBoxWidget(*pane);
  const TRect header = pane->Bar().Groups().Items(1)->HeaderRect();
  const QPoint at(header.Left + 20, (header.Top + header.Bottom) / 2);
  for (int i = 0; i < 2; ++i) {
    MoveTo(box, at);
    QTest::mouseClick(&box, Qt::LeftButton, {}, at);
  }
  ASSERT_EQ(toggles.count(), 2);
  EXPECT_EQ(toggles[0][0].toInt(), 1);
  EXPECT_FALSE(toggles[0][1].toBool());
  EXPECT_TRUE(toggles[1][1].toBool());
}

// The bar in a host's Tab chain between a line edit and a button: Tab enters
// it, the keyboard works on it at once, and Tab and Shift+Tab leave it again
// (no wrapping inside the embedded form).
TEST(KyBarWidget, TheHostsTabChainEntersAndLeavesTheBar) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* edit = new QLineEdit;
  auto* pane = new TKyBarWidget;
  auto* button = new QPushButton(QStringLiteral("Go"));
  layout->addWidget(edit);
  layout->addWidget(pane);
  layout->addWidget(button);
  Fill(*pane);
  kybar::TKyBar& bar = pane->Bar();
  bar.SetAnimate(false);
  int exits = 0;
  bar.SetOnExit([&](TObject*) { ++exits; });
  window.resize(240, 400);
  Show(window);
  QWidget* barWidget = Backend().WidgetOf(bar);
  ASSERT_NE(barWidget, nullptr);
  const auto inBar = [&] {
    return pane->HostForm().ActiveControl() == &bar && barWidget->hasFocus();
  };
  edit->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));

  QTest::keyClick(edit, Qt::Key_Tab);
  ASSERT_TRUE(WaitUntil(inBar));
  EXPECT_TRUE(bar.FocusDrawn());
  const std::vector<kybar::TKyBarObject*> order = bar.FocusOrder();
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(bar.FocusObject(), order[0]);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(bar.FocusObject(), order[1]);

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_TRUE(WaitUntil([&] { return button->hasFocus(); }));
  EXPECT_EQ(pane->HostForm().ActiveControl(), nullptr);
  EXPECT_FALSE(bar.FocusDrawn());
  EXPECT_EQ(exits, 1);

  QTest::keyClick(button, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(WaitUntil(inBar));
  EXPECT_TRUE(bar.FocusDrawn());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
  EXPECT_EQ(pane->HostForm().ActiveControl(), nullptr);
  EXPECT_EQ(exits, 2);

  // A click on the bar still gives it the focus and acts.
  QSignalSpy clicks(pane, &TKyBarWidget::itemClicked);
  // The Shift of Shift+Tab is up again (hover waits while a modifier is down).
  QTest::keyRelease(edit, Qt::Key_Shift);
  ClickItem(*pane, ItemAt(*pane, 0, 0));
  EXPECT_TRUE(WaitUntil(inBar));
  EXPECT_EQ(clicks.count(), 1);
  // Qt's focus left by a click elsewhere; Tab from the line edit comes back.
  edit->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(WaitUntil([&] { return edit->hasFocus(); }));
  // The bar lets go of it (no focus frame beside the edit's caret), and the
  // edit keeps it.
  EXPECT_EQ(pane->HostForm().ActiveControl(), nullptr);
  EXPECT_FALSE(bar.FocusDrawn());
  EXPECT_EQ(exits, 3);
  QCoreApplication::processEvents();
  EXPECT_TRUE(edit->hasFocus());
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_TRUE(WaitUntil(inBar));
}

// A bar with nothing that can take the focus passes the host's Tab chain on.
TEST(KyBarWidget, ADisabledBarPassesTheTabChainOn) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* pane = new TKyBarWidget;
  layout->addWidget(pane);
  auto* button = new QPushButton(QStringLiteral("Go"));
  layout->addWidget(button);
  pane->Bar().SetEnabled(false);
  window.resize(240, 300);
  Show(window);
  button->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return button->hasFocus(); }));
  QTest::keyClick(button, Qt::Key_Tab);
  QCoreApplication::processEvents();
  // The disabled bar cannot take the focus: Qt's chain wraps to the button.
  EXPECT_TRUE(button->hasFocus());
  EXPECT_EQ(pane->HostForm().ActiveControl(), nullptr);
}

TEST(KyBarWidget, DeletingTheWidgetInItsOwnClickSlotIsSafe) {
  QMainWindow window;
  QPointer<TKyBarWidget> pane = new TKyBarWidget;
  window.setCentralWidget(pane);
  Fill(*pane);
  window.resize(240, 300);
  Show(window);
  int clicks = 0;
  QObject::connect(pane, &TKyBarWidget::itemClicked, [&](int) {
    ++clicks;
    delete pane.data();
  });
  ClickItem(*pane, ItemAt(*pane, 0, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(pane.isNull());
  // The bar goes once Qt is back in its loop; then the backend with it.
  EXPECT_TRUE(WaitUntil([] { return dynamic_cast<TQtBackend*>(&CurrentBackend()) == nullptr; }));
  // The window goes on working.
  auto* edit = new QTextEdit;
  window.setCentralWidget(edit);
  QTest::keyClicks(edit, "ok");
  EXPECT_EQ(edit->toPlainText(), "ok");
}

TEST(KyBarWidget, DeleteLaterFromTheSlotAndThenAnEventLoopTurn) {
  QMainWindow window;
  QPointer<TKyBarWidget> pane = new TKyBarWidget;
  window.setCentralWidget(pane);
  Fill(*pane);
  Show(window);
  QObject::connect(pane, &TKyBarWidget::itemClicked, pane, &QObject::deleteLater);
  ClickItem(*pane, ItemAt(*pane, 0, 1));
  EXPECT_TRUE(WaitUntil([&] { return pane.isNull(); }));
}

TEST(KyBarWidget, TwoWidgetsInTwoWindows) {
  QMainWindow first, second;
  auto* a = new TKyBarWidget;
  auto* b = new TKyBarWidget;
  first.setCentralWidget(a);
  second.setCentralWidget(b);
  Fill(*a);
  Fill(*b);
  b->Bar().Groups().Items(0)->SetCaption("Second");
  first.resize(240, 300);
  second.resize(300, 200);
  second.move(300, 0);
  Show(first);
  Show(second);
  EXPECT_EQ(a->Bar().Width(), 240);
  EXPECT_EQ(b->Bar().Width(), 300);
  QSignalSpy fromA(a, &TKyBarWidget::itemClicked);
  QSignalSpy fromB(b, &TKyBarWidget::itemClicked);
  ClickItem(*b, ItemAt(*b, 0, 1));
  ClickItem(*a, ItemAt(*a, 0, 0));
  ASSERT_EQ(fromA.count(), 1);
  ASSERT_EQ(fromB.count(), 1);
  EXPECT_EQ(fromA[0][0].toInt(), 1);
  EXPECT_EQ(fromB[0][0].toInt(), 2);
  // One goes, the other keeps working.
  delete a;
  ClickItem(*b, ItemAt(*b, 0, 0));
  EXPECT_EQ(fromB.count(), 2);
}

TEST(KyBarWidget, ClosingTheLastHostWindowEndsTheEventLoop) {
  auto window = std::make_unique<QMainWindow>();
  auto* pane = new TKyBarWidget;
  window->setCentralWidget(pane);
  Fill(*pane);
  Show(*window);
  // An item's slot closes the window.
  bool clicked = false;
  QObject::connect(pane, &TKyBarWidget::itemClicked, window.get(), [&] {
    clicked = true;
    window->close();
  });
  // The timers go with the test: none fires into a later one.
  QObject scope;
  QTimer::singleShot(0, &scope, [&] { ClickItem(*pane, ItemAt(*pane, 0, 0)); });
  bool timedOut = false;
  QTimer::singleShot(5000, &scope, [&] {
    timedOut = true;
    QCoreApplication::exit(1);
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(timedOut);
}

QColor PixelOf(TKyBarWidget& pane, QPoint p) {
  return PaintBoxWidget(pane).grab().toImage().pixelColor(p);
}

// The desktop colours and the palette are the program's, one set for the
// whole process: a test that changes them gives back what the widgets chose
// (the desktop colours on, the application's palette), whatever ends it.
struct TColoursGivenBack {
  TColoursGivenBack() = default;
  TColoursGivenBack(const TColoursGivenBack&) = delete;
  TColoursGivenBack& operator=(const TColoursGivenBack&) = delete;
  ~TColoursGivenBack() {
    SetDesktopColors(true);
    QApplication::setPalette(TWidgetEnvironment::FDefaultPalette);
  }
};

TEST(KyBarWidget, PaletteChangeRepaintsInTheNewColours) {
  const TColoursGivenBack givenBack;
  QMainWindow window;
  auto* pane = new TKyBarWidget;
  window.setCentralWidget(pane);
  Fill(*pane);
  window.resize(240, 300);
  Show(window);
  const kybar::TKyGroup& details = *pane->Bar().Groups().Items(1);
  const TRect header = details.HeaderRect();
  const TRect body = details.BodyRect();
  const QPoint backAt(4, 4);  // left of the groups: the bar's background
  const QPoint headerAt(header.Left + 2, header.Top + 2);
  const QPoint bodyAt(body.Right - 4, body.Bottom - 4);

  const QPalette before = QApplication::palette();
  EXPECT_EQ(PixelOf(*pane, backAt), before.color(QPalette::Base));
  EXPECT_EQ(PixelOf(*pane, headerAt), before.color(QPalette::Button));

  QPalette dark = before;
  dark.setColor(QPalette::Base, QColor(0x20, 0x22, 0x24));
  dark.setColor(QPalette::Button, QColor(0x40, 0x44, 0x48));
  dark.setColor(QPalette::ButtonText, QColor(0xE0, 0xE0, 0xE0));
  dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
  QApplication::setPalette(dark);
  EXPECT_TRUE(WaitUntil([&] { return PixelOf(*pane, backAt) == QColor(0x20, 0x22, 0x24); }));
  EXPECT_EQ(PixelOf(*pane, headerAt), QColor(0x40, 0x44, 0x48));
  EXPECT_EQ(PixelOf(*pane, bodyAt), QColor(0x20, 0x22, 0x24));
  EXPECT_EQ(ColorToRGB(clBtnText), RGB(0xE0, 0xE0, 0xE0));

  // Back to the classic blue scheme's values when the program turns the mode off.
  SetDesktopColors(false);
  EXPECT_EQ(ColorToRGB(clBtnFace), TSystemPalette::ClassicBlue().Color(TSysColor::BtnFace));
  QApplication::setPalette(TWidgetEnvironment::FDefaultPalette);
}

TEST(KyBarWidget, AProgramThatChoseTheClassicBlueColoursKeepsThem) {
  const TColoursGivenBack givenBack;
  SetDesktopColors(false);
  QPalette dark = QApplication::palette();
  dark.setColor(QPalette::Base, QColor(0x10, 0x10, 0x10));
  QApplication::setPalette(dark);
  QMainWindow window;
  auto* pane = new TKyBarWidget;
  window.setCentralWidget(pane);
  Fill(*pane);
  Show(window);
  EXPECT_FALSE(DesktopColors());
  EXPECT_EQ(PixelOf(*pane, QPoint(4, 4)), QColor(Qt::white));  // classic blue's clWindow
  QApplication::setPalette(TWidgetEnvironment::FDefaultPalette);
}


// Every widget up to the window remembers the child last given the focus;
// given the focus while hidden, the pane updates only its hidden ancestors,
// so the window still remembers the bar's own widget. When the pane then
// moves to another window and goes, the first window must not keep the
// freed widget (Qt reads it as the focus object on the next resize).
TEST(KyBarWidget, AWindowForgetsTheBarsWidgetsWhenThePaneMovesAndGoes) {
  QWidget first;
  auto* firstLayout = new QVBoxLayout(&first);
  auto* pane = new TKyBarWidget;
  firstLayout->addWidget(new QLineEdit);
  firstLayout->addWidget(pane);
  Fill(*pane);
  first.resize(260, 300);
  Show(first);
  first.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
  pane->setFocus(Qt::TabFocusReason);
  QWidget* barFocus = first.focusWidget();
  ASSERT_NE(barFocus, nullptr);
  ASSERT_TRUE(pane->isAncestorOf(barFocus));  // one of the bar's own widgets

  // Another window takes the focus; the first remembers the bar's widget.
  QWidget second;
  auto* edit = new QLineEdit(&second);
  Show(second);
  second.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&second));
  edit->setFocus();
  ASSERT_EQ(first.focusWidget(), barFocus);

  pane->hide();
  pane->setFocus();  // the program focuses the hidden pane
  QWidget third;
  auto* thirdLayout = new QVBoxLayout(&third);
  thirdLayout->addWidget(pane);
  EXPECT_EQ(first.focusWidget(), nullptr);
  delete pane;
  first.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&first));
  first.resize(300, 320);
  QCoreApplication::processEvents();
  EXPECT_NE(first.focusWidget(), barFocus);
}

// Content that changes under the pointer and during an animation, two bars
// in one splitter, then a dark palette and the window closed: what a Qt
// program does with the widget over its life (ASan watches).
TEST(KyBarWidget, ContentChurnInTwoBarsThenADarkPaletteAndClose) {
  const TColoursGivenBack givenBack;
  auto window = std::make_unique<QMainWindow>();
  auto* splitter = new QSplitter;
  auto* left = new TKyBarWidget(splitter);
  auto* right = new TKyBarWidget(splitter);
  window->setCentralWidget(splitter);
  Fill(*left);
  Fill(*right);
  window->resize(500, 300);
  Show(*window);
  QSignalSpy clicks(left, &TKyBarWidget::itemClicked);

  // The hot item goes, and one comes in its place.
  kybar::TKyGroup& tasks = *left->Bar().Groups().Items(0);
  QWidget& box = PaintBoxWidget(*left);
  const TRect r = ItemAt(*left, 0, 0).ItemRect();
  MoveTo(box, QPoint(r.Left + 3, (r.Top + r.Bottom) / 2));
  ASSERT_EQ(left->Bar().Hot(), tasks.Items()[0].get());
  tasks.DeleteItem(0);
  // What now lies under the still pointer is hot, or nothing.
  EXPECT_EQ(left->Bar().Hot(), left->Bar().ObjectAt(r.Left + 3, (r.Top + r.Bottom) / 2));
  tasks.InsertItem(0, left->BarText(QString::fromUtf8("Ελληνικά")), "", 7, -1);
  left->Bar().Repaint();
  ClickItem(*left, ItemAt(*left, 0, 0));
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 7);

  // A group that animates goes while its timer runs.
  kybar::TKyBar& other = right->Bar();
  other.Groups().Items(1)->Toggle();
  QTest::qWait(40);
  other.Groups().Delete(1);
  other.Groups().Insert(0, right->BarText(QString::fromUtf8("日本語")), false);
  other.Repaint();
  QTest::qWait(100);

  QPalette dark = QApplication::palette();
  dark.setColor(QPalette::Base, QColor(0x18, 0x18, 0x18));
  QApplication::setPalette(dark);
  EXPECT_TRUE(WaitUntil([&] { return PixelOf(*right, QPoint(4, 4)) == QColor(0x18, 0x18, 0x18); }));
  QTimer::singleShot(0, window.get(), &QWidget::close);
  const QObject watchdog;  // goes with the test: it must not end a later one's loop
  QTimer::singleShot(5000, &watchdog, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QApplication::exec(), 0);
  window.reset();
  EXPECT_EQ(dynamic_cast<TQtBackend*>(&CurrentBackend()), nullptr);
  QApplication::setPalette(TWidgetEnvironment::FDefaultPalette);
}

}  // namespace
}  // namespace kyqt
