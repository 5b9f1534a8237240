// What a bar's hover costs the Qt widgets: the paint box's widget paints the
// rows of the group whose look changed and nothing else, the scroll bar is
// not painted at all, and what the widget shows afterwards is the buffer
// pixel for pixel.

#include <QPaintEvent>
#include <QScrollBar>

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

}  // namespace
}  // namespace kyqt::testing
