// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What a bar's hover costs the Qt widgets: the paint box's widget paints the
// rows of the group whose look changed and nothing else, the scroll bar is
// not painted at all, and what the widget shows afterwards is the buffer
// pixel for pixel.

#include <QApplication>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>

#include <functional>

#include "kybar/kybar.h"
#include "tests/qt/qt_fixture.h"

namespace kyqt::testing {
namespace {

using namespace kyplat;

// Collects the rectangles of a widget's paint events.
class TPaintLog final : public QObject {
 public:
  std::vector<QRect> Rects;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Rects.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }
};

class QtBarPresentTest : public QtTest {
 protected:
  QtBarPresentTest() {
    kybar::ResetKyBarStartupForTests();
    kybar::InitializeKyBar();
    MakeForm(300, 200);  // shorter than the content: the scroll bar shows
    bar = Create<kybar::TKyBar>(form.get());
    bar->SetParent(form.get());
    icon = std::make_unique<TBitmap>(16, 16, pf24bit);
    icons.Add(*icon);
    bar->SetItemIcons(&icons);
    bar->BeginUpdate();
    for (int g = 0; g < 4; ++g) {
      kybar::TKyGroup* group = bar->Groups().Add("Group " + std::to_string(g), false);
      for (int i = 0; i < 4; ++i) group->AddItem("Item " + std::to_string(i), "", 10 * g + i, 0);
    }
    bar->EndUpdate();
    Show();
    bar->Repaint();
    model::Flush();
  }
  ~QtBarPresentTest() override { form.reset(); }  // before the image list

  kybar::TKyMenuItem& Item(int group, int index) const {
    return dynamic_cast<kybar::TKyMenuItem&>(
        *bar->Groups().Items(group)->Items()[static_cast<std::size_t>(index)]);
  }
  void MoveTo(const kybar::TKyMenuItem& item) {
    const TRect& r = item.ItemRect();
    model::MouseMove(*form, bar->PaintBox()->ClientToForm(Point(r.Left + 2, (r.Top + r.Bottom) / 2)), {});
  }

  kybar::TKyBar* bar = nullptr;
  std::unique_ptr<TBitmap> icon;
  TImageList icons{16, 16};
};

TEST_F(QtBarPresentTest, AHoverPaintsItsGroupsRowsAndLeavesTheScrollBarAlone) {
  QWidget& box = WidgetOf(*bar->PaintBox());
  const QList<QScrollBar*> bars = WidgetOf(*bar).findChildren<QScrollBar*>();
  ASSERT_FALSE(bars.isEmpty());
  QScrollBar* scroll = nullptr;
  for (QScrollBar* b : bars)
    if (b->isVisible()) scroll = b;
  ASSERT_NE(scroll, nullptr) << "the content is taller than the bar";
  MoveTo(Item(1, 0));
  TPaintLog boxPaints, barPaints;
  box.installEventFilter(&boxPaints);
  scroll->installEventFilter(&barPaints);

  MoveTo(Item(1, 2));  // within the second group: only its rows change
  box.removeEventFilter(&boxPaints);
  scroll->removeEventFilter(&barPaints);

  const kybar::TKyGroup& group = *bar->Groups().Items(1);
  const int top = group.HeaderRect().Top - 9;
  const int bottom = group.BodyRect().Bottom;
  ASSERT_FALSE(boxPaints.Rects.empty()) << "the hover did not reach the widget before returning";
  for (const QRect& r : boxPaints.Rects) {
    EXPECT_GE(r.top(), top);
    EXPECT_LT(r.bottom(), bottom) << "painted row " << r.bottom() << " outside the group";
  }
  EXPECT_TRUE(barPaints.Rects.empty());

  // Every row the widget shows is the buffer's.
  const QImage shown = Grab(box);
  const TBitmap& buffer = *bar->PaintBox()->Buffer();
  ASSERT_EQ(shown.height(), buffer.Height());
  for (int y = 0; y < buffer.Height(); ++y) {
    const std::uint8_t* row = buffer.ScanLine(y);
    for (int x = 0; x < std::min(shown.width(), buffer.Width()); ++x) {
      const QRgb want = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
    }
  }
}

// What the window shows after each step (read back from the window, not
// painted anew): the buffer where the paint box is, the scroll bar's own
// look over the paint box's edge. Neither a hover nor a whole repaint
// paints the scroll bar again (Qt's styles paint all of it).
TEST_F(QtBarPresentTest, TheWindowShowsTheBufferAndTheScrollBarAfterEachStep) {
  QWidget& box = WidgetOf(*bar->PaintBox());
  QWidget& window = WidgetOf(*form);
  QScrollBar* scroll = nullptr;
  for (QScrollBar* b : WidgetOf(*bar).findChildren<QScrollBar*>())
    if (b->isVisible()) scroll = b;
  ASSERT_NE(scroll, nullptr);
  struct TStep {
    const char* What;
    std::function<void()> Do;
    bool PaintsScrollBar;
  };
  const TStep steps[] = {
      {"hover", [&] { MoveTo(Item(0, 1)); }, false},
      {"hover into another group", [&] { MoveTo(Item(1, 3)); }, false},
      {"a whole repaint", [&] { bar->Repaint(); model::Flush(); }, false},
      {"scrolled", [&] { bar->VertScrollBar().SetPosition(40); model::Flush(); }, true},
      {"hover after the scroll", [&] { MoveTo(Item(2, 0)); }, false},
  };
  for (const TStep& step : steps) {
    TPaintLog barPaints;
    scroll->installEventFilter(&barPaints);
    step.Do();
    QCoreApplication::processEvents();
    scroll->removeEventFilter(&barPaints);
    if (!step.PaintsScrollBar) {
      EXPECT_TRUE(barPaints.Rects.empty()) << step.What;
    }

    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const QImage look = Grab(*scroll);
    const QPoint boxAt = box.mapTo(&window, QPoint(0, 0));
    const QRect scrollAt(scroll->mapTo(&window, QPoint(0, 0)), scroll->size());
    const TBitmap& buffer = *bar->PaintBox()->Buffer();
    const QRect visible = QRect(boxAt, box.size()) &
                          QRect(bar->Left(), bar->Top(), bar->Width(), bar->Height()) & shown.rect();
    ASSERT_GT(visible.height(), 100) << step.What;
    for (int y = visible.top(); y <= visible.bottom(); ++y)
      for (int x = visible.left(); x <= visible.right(); ++x) {
        QRgb want = 0;
        if (scrollAt.contains(x, y)) {
          want = look.pixel(x - scrollAt.left(), y - scrollAt.top());
        } else {
          const std::uint8_t* p = buffer.ScanLine(y - boxAt.y()) + 3 * (x - boxAt.x());
          want = qRgb(p[2], p[1], p[0]);
        }
        ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << step.What << ": " << x << "," << y;
      }
  }
}

// A pass draws only the rows the bar shows; the rest are drawn when Qt
// paints them. Whatever the widgets show, at any scroll position after a
// pass made at another one, is the full render (the buffer as Buffer()
// gives it, every pending row drawn).
TEST_F(QtBarPresentTest, RowsAPassLeftUndrawnAreDrawnWhenQtPaintsThem) {
  kybar::TFlickerFreePaintBox& box = *bar->PaintBox();
  QWidget& barWidget = WidgetOf(*bar);
  const int last = bar->VertScrollBar().MaxPosition();
  ASSERT_GT(last, 50);
  const auto undrawn = [&box] {
    TBitmap& buffer = *box.DrawingBuffer();
    for (const auto& [top, bottom] : box.PendingRows())
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < buffer.Width(); ++x) {
          std::uint8_t* p = buffer.ScanLine(y) + 3 * x;
          p[0] = 0xFF, p[1] = 0x00, p[2] = 0xFF;
        }
  };
  for (const int pass : {0, last / 2, last}) {
    for (const int shown : {last, 0, last / 3}) {
      SCOPED_TRACE("pass at " + std::to_string(pass) + ", shown at " + std::to_string(shown));
      bar->VertScrollBar().SetPosition(pass);
      bar->Repaint();
      ASSERT_TRUE(box.HasPendingRows());
      undrawn();
      bar->VertScrollBar().SetPosition(shown);
      model::Flush();
      QApplication::processEvents();
      const QImage seen = Grab(barWidget);
      const TBitmap& buffer = *box.Buffer();
      const int s = bar->VertScrollBar().Position();
      for (int y = 0; y < bar->ClientHeight(); ++y) {
        const std::uint8_t* row = buffer.ScanLine(s + y);
        for (int x = 0; x < bar->ClientWidth(); ++x) {
          const QRgb want = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
          ASSERT_EQ(seen.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
        }
      }
    }
  }
  // The paint box's widget painted whole (every row read at once).
  bar->Repaint();
  undrawn();
  const QImage whole = Grab(WidgetOf(box));
  const TBitmap& buffer = *box.Buffer();
  for (int y = 0; y < buffer.Height(); ++y) {
    const std::uint8_t* row = buffer.ScanLine(y);
    for (int x = 0; x < std::min(whole.width(), buffer.Width()); ++x) {
      const QRgb want = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
      ASSERT_EQ(whole.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
    }
  }
}

// A wheel notch moves the pixels already on screen: the paint box's widget
// paints only the rows that come into view, the scroll bar only when its
// look changes (in long content a notch often moves the thumb by less than
// a pixel), and the window shows the buffer and the scroll bar's own look
// after every notch, read back from the window.
TEST_F(QtBarPresentTest, AWheelNotchPaintsOnlyTheRowsComingIntoView) {
  QWidget& box = WidgetOf(*bar->PaintBox());
  QWidget& window = WidgetOf(*form);
  // The content made longer and painted whole, and Qt done painting it (a
  // window system may paint a little later than asked), so that the rows at
  // the old place are on screen when the first notch moves them.
  const auto lengthen = [&](int groups) {
    bar->BeginUpdate();
    for (int g = 0; g < groups; ++g) {
      kybar::TKyGroup* group = bar->Groups().Add("More " + std::to_string(g), false);
      for (int i = 0; i < 4; ++i) group->AddItem("Item " + std::to_string(i), "", 100 + i, 0);
    }
    bar->EndUpdate();
    TPaintLog painted;
    box.installEventFilter(&painted);
    bar->Repaint();
    model::Flush();
    EXPECT_TRUE(WaitUntil([&] { return !painted.Rects.empty(); }, 5000));
    box.removeEventFilter(&painted);
  };
  struct TCase {
    const char* What;
    int MoreGroups;
  };
  for (const TCase& c : {TCase{"short content", 0}, TCase{"long content", 400}}) {
    SCOPED_TRACE(c.What);
    lengthen(c.MoreGroups);
    QScrollBar* scroll = nullptr;
    for (QScrollBar* b : WidgetOf(*bar).findChildren<QScrollBar*>())
      if (b->isVisible()) scroll = b;
    ASSERT_NE(scroll, nullptr);
    // Left of the groups: nothing there is hot, so no hover repaints rows.
    const TPoint at = bar->ClientToForm(Point(1, 50));
    int barPaints = 0, barStill = 0;
    for (const int delta : {-120, -120, -120, 120, -120, 120, 120, 120}) {
      const int before = bar->VertScrollBar().Position();
      const QImage lookBefore = Grab(*scroll);
      TPaintLog boxPaints, scrollPaints;
      box.installEventFilter(&boxPaints);
      scroll->installEventFilter(&scrollPaints);
      model::MouseWheel(*form, delta, at, {});
      QCoreApplication::processEvents();
      box.removeEventFilter(&boxPaints);
      scroll->removeEventFilter(&scrollPaints);
      const int after = bar->VertScrollBar().Position();
      ASSERT_NE(before, after) << "the notch scrolled";
      // In the box's rows: what shows now and did not before.
      const int shown = box.visibleRegion().boundingRect().height();
      const int top = after > before ? before + shown : after;
      const int bottom = after > before ? after + shown : before;
      for (const QRect& r : boxPaints.Rects) {
        EXPECT_GE(r.top(), top) << "notch " << before << " -> " << after;
        EXPECT_LT(r.bottom(), bottom) << "notch " << before << " -> " << after;
      }
      EXPECT_FALSE(boxPaints.Rects.empty());

      const QImage seen = window.screen()->grabWindow(window.winId()).toImage();
      const QImage look = Grab(*scroll);
      EXPECT_EQ(!scrollPaints.Rects.empty(), look != lookBefore)
          << "notch " << before << " -> " << after;
      ++(look != lookBefore ? barPaints : barStill);
      const QPoint boxAt = box.mapTo(&window, QPoint(0, 0));
      const QRect scrollAt(scroll->mapTo(&window, QPoint(0, 0)), scroll->size());
      const TBitmap& buffer = *bar->PaintBox()->Buffer();
      const QRect visible =
          QRect(bar->Left(), bar->Top(), bar->Width(), bar->Height()) & seen.rect();
      ASSERT_GT(visible.height(), 100);
      for (int y = visible.top(); y <= visible.bottom(); ++y)
        for (int x = visible.left(); x <= visible.right(); ++x) {
          QRgb want = 0;
          if (scrollAt.contains(x, y)) {
            want = look.pixel(x - scrollAt.left(), y - scrollAt.top());
          } else {
            const std::uint8_t* p = buffer.ScanLine(y - boxAt.y()) + 3 * (x - boxAt.x());
            want = qRgb(p[2], p[1], p[0]);
          }
          ASSERT_EQ(seen.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF)
              << "notch " << before << " -> " << after << ": " << x << "," << y;
        }
    }
    if (c.MoreGroups == 0)
      EXPECT_GT(barPaints, 0) << "a notch in short content moves the thumb";
    else
      EXPECT_GT(barStill, 0) << "a notch in long content may leave the thumb where it is";
  }
}

}  // namespace
}  // namespace kyqt::testing
