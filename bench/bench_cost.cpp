// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// What each piece of the bar's work costs as the content grows, side by side
// with a Qt Widgets column of the same content, in one run.
//
// Content: the demonstration's sample content (four groups, 23 items, the blue
// skin) copied 1, 10, 100 and 435 times (435 x 23 = 10005 items) into the
// demonstration window's bar (218 x 435 on screen). Text goes through the
// FreeType engine, as in the program.
//
// Work, each measured end to end (the model's call and the present that
// follows it):
//   hover     the pointer moves between the first two menu items of the second
//             group (model::MouseMove);
//   toggle    the second check box of the first group changes state;
//   progress  the progress bar's position changes;
//   tick      one animation tick of the second group while it opens;
//   width     the bar's width changes between 218 and 260 (re-wrap);
//   unfold    one frame of the unfold animation (its start, every ninth
//             frame, is not counted);
//   wheel     one notch of the mouse wheel over the bar, down then back up
//             (the bar scrolls by 60 rows);
//   render    a whole repaint of the bar;
//   floor     a bare present of the visible bar: its rows named changed and
//             shown, nothing drawn (the least any change on screen costs).
// Backends: headless (what tests see) and Qt (the offscreen platform); in
// --instr also qt-at, Qt with an assistive technology active (Qt's
// accessibility switched on and the bar's tree read whole once, as a screen
// reader's first look does, before the steps). After
// each step the event loop runs as in a program (Qt's posted events, the
// model's deferred work), inside the time measured.
//
// The baseline ("widgets"): a QScrollArea of the same size holding a column
// of QFrames, one per group, each a bold QLabel header over a body of QLabels
// (menu items, word-wrapped, and text lines), QCheckBoxes, a QProgressBar and
// a QLabel with the 153-pixel photograph. Its work: hover = one label's font
// underlined and its group repainted; toggle = a QCheckBox toggled and
// repainted; progress = QProgressBar::setValue and repaint; tick = the body's
// fixed height stepped, the layout settled and the viewport repainted; width =
// the area resized, the layout settled and the viewport repainted; unfold =
// the viewport rendered and drawn faded and squeezed into an image; render =
// the viewport repainted. All synchronous: widgets are painted with
// QWidget::render into a picture of the viewport, layouts settled with
// sendPostedEvents.
//
// Each figure is printed as a ratio to the baseline's figure for the same work
// and size, to the floor of its backend at that size, and to a memcpy of the
// visible area (218 x 435 x 3 bytes).
//
//   bench_cost [google benchmark flags]   timings and the ratio table
//   bench_cost --instr WORK BACKEND N ITERATIONS
//                                         runs one case ITERATIONS times in
//                                         RunMeasured (for callgrind's
//                                         --toggle-collect=*RunMeasured*)
//   bench_cost --peak N                   builds the window at N copies, does
//                                         each piece of work once and prints
//                                         the peak resident memory

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <QAccessible>

#if __has_include(<qpa/qplatformaccessibility.h>)
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#define KY_BENCH_CAN_ACTIVATE_ACCESSIBILITY 1
#endif

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "backends/qt/qt_backend.h"
#include "demo/content.h"
#include "demo/unit1.h"
#include "kybar/kybar.h"
#include "platform/controls/application.h"
#include "platform/text/font_engine.h"

namespace {

constexpr int kCopies[] = {1, 10, 100, 435};
constexpr int kVisibleWidth = 218;
constexpr int kVisibleHeight = 435;
const char* const kWorks[] = {"hover", "toggle", "progress", "tick", "width",
                              "unfold", "wheel",  "render",   "floor"};

kyplat::THeadlessBackend* gHeadless = nullptr;
kyqt::TQtBackend* gQt = nullptr;

// ---------------------------------------------------------------------------
// The bar: the demonstration window with its content copied N times
// ---------------------------------------------------------------------------

// Every interface under the given one, as a screen reader's first walk.
int ReadWhole(QAccessibleInterface* iface, int depth = 0) {
  if (iface == nullptr || depth > 8) return 0;
  int n = 1;
  (void)iface->text(QAccessible::Name);
  (void)iface->state();
  for (int i = 0; i < iface->childCount(); ++i) n += ReadWhole(iface->child(i), depth + 1);
  return n;
}

void SetAccessibilityActive(bool active) {
#ifdef KY_BENCH_CAN_ACTIVATE_ACCESSIBILITY
  if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
    platform->setActive(active);
#else
  (void)active;
#endif
}

class TBarWindow {
 public:
  TBarWindow(bool qt, int copies, bool assistive = false) : FQt(qt) {
    if (assistive) SetAccessibilityActive(true);
    kyplat::InstallBackend(qt ? static_cast<kyplat::TBackend*>(gQt) : gHeadless);
    kyplat::Application.Initialize();
    kyplat::Application.CreateForm(&demo::Form1);
    if (!qt) gHeadless->SetTargetForm(demo::Form1);
    demo::Form1->Show();
    kybar::TKyBar& bar = Bar();
    bar.BeginUpdate();
    // FormCreate added one copy already.
    for (int i = bar.Groups().Count() / 4; i < copies; ++i) demo::AddSampleContent(*demo::Form1);
    bar.EndUpdate();
    // FormCreate starts the unfold; nothing here runs its timer, so it is
    // played to its end first (else every step would show an effect frame).
    while (bar.ShowStep() < 10) bar.ShowTimerTick(nullptr);
    bar.Repaint();
    kyplat::model::Flush();
    if (qt) QApplication::processEvents();
    kybar::TKyGroup& second = *bar.Groups().Items(1);
    FItemA = dynamic_cast<kybar::TKyMenuItem*>(second.Items()[0].get());
    FItemB = dynamic_cast<kybar::TKyMenuItem*>(second.Items()[1].get());
    FCheck = dynamic_cast<kybar::TKyCheckBox*>(bar.Groups().Items(0)->Items()[1].get());
    for (const auto& item : second.Items())
      if (auto* p = dynamic_cast<kybar::TKyProgressBar*>(item.get())) FProgress = p;
    if (assistive && qt) {
      FRead = ReadWhole(QAccessible::queryAccessibleInterface(gQt->WidgetOf(*demo::Form1)));
      QApplication::processEvents();
    }
  }
  // The interfaces a first walk read (qt-at), 0 otherwise.
  int Read() const { return FRead; }
  ~TBarWindow() {
    SetAccessibilityActive(false);
    kyplat::Application.DestroyForms();
    demo::Form1 = nullptr;
    if (gQt) QApplication::processEvents();
    kyplat::InstallBackend(nullptr);
  }
  TBarWindow(const TBarWindow&) = delete;
  TBarWindow& operator=(const TBarWindow&) = delete;

  kybar::TKyBar& Bar() { return *demo::Form1->Bar; }

  void Step(const std::string& work) {
    kybar::TKyBar& bar = Bar();
    if (work == "hover") {
      const kyplat::TRect& r = FOnA ? FItemB->ItemRect() : FItemA->ItemRect();
      FOnA = !FOnA;
      const kyplat::TPoint p =
          bar.PaintBox()->ClientToForm(kyplat::Point(r.Left + 5, (r.Top + r.Bottom) / 2));
      kyplat::model::MouseMove(*demo::Form1, p, {});
    } else if (work == "toggle") {
      FCheck->SetChecked(!FCheck->Checked());
      kyplat::model::Flush();
    } else if (work == "progress") {
      FProgress->SetPosition(FProgress->Position() == 50 ? 51 : 50);
      kyplat::model::Flush();
    } else if (work == "tick") {
      kybar::TKyGroup& group = *bar.Groups().Items(1);
      if (group.State() != kybar::gsExpanding) StartOpening(group);
      group.AnimationTick(nullptr);
      kyplat::model::Flush();
    } else if (work == "width") {
      FWide = !FWide;
      bar.SetWidth(FWide ? 260 : 218);
      kyplat::model::Flush();
    } else if (work == "unfold") {
      if (UnfoldNeedsRestart())
        bar.ShowAnimated();
      else
        bar.ShowTimerTick(nullptr);
      kyplat::model::Flush();
    } else if (work == "wheel") {
      // Down, then back up: each notch 120 (one wheel step).
      FWheelDown = !FWheelDown;
      const kyplat::TPoint p = bar.PaintBox()->ClientToForm(kyplat::Point(100, 100));
      kyplat::model::MouseWheel(*demo::Form1, FWheelDown ? -120 : 120, p, {});
      kyplat::model::Flush();
    } else if (work == "render") {
      bar.Repaint();
      kyplat::model::Flush();
    } else if (work == "floor") {
      kybar::TFlickerFreePaintBox& box = *bar.PaintBox();
      int top = 0;
      int bottom = 0;
      box.ShownRows(top, bottom);
      box.BufferChanged(kyplat::Rect(0, top, box.DrawingBuffer()->Width(), bottom));
      box.Paint();
      kyplat::model::Flush();
    }
    // The event loop, as after every event in a program.
    if (FQt) QApplication::processEvents();
  }

  // The unfold's next step would start it again (not a frame of it).
  bool UnfoldNeedsRestart() { return Bar().ShowStep() <= 0 || Bar().ShowStep() >= 9; }

  // Puts the group back to collapsed and starts it opening (not measured:
  // callers pause the clock when they need to).
  void StartOpening(kybar::TKyGroup& group) {
    kybar::TKyBar& bar = Bar();
    const bool animate = bar.Animate();
    bar.SetAnimate(false);
    if (group.State() == kybar::gsExpanded) group.Toggle();
    bar.SetAnimate(true);
    group.Toggle();
    bar.SetAnimate(animate);
  }

  bool TickNeedsRestart() { return Bar().Groups().Items(1)->State() != kybar::gsExpanding; }

 private:
  kybar::TKyMenuItem* FItemA = nullptr;
  kybar::TKyMenuItem* FItemB = nullptr;
  kybar::TKyCheckBox* FCheck = nullptr;
  kybar::TKyProgressBar* FProgress = nullptr;
  bool FOnA = false;
  bool FWide = false;
  bool FWheelDown = false;
  bool FQt = false;
  int FRead = 0;
};

// ---------------------------------------------------------------------------
// The baseline: a Qt Widgets column of the same content
// ---------------------------------------------------------------------------

class TWidgetsColumn {
 public:
  explicit TWidgetsColumn(int copies) {
    FArea = std::make_unique<QScrollArea>();
    FArea->setWidgetResizable(true);
    FArea->setFrameShape(QFrame::NoFrame);
    FArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(8);
    QImage photo(153, 105, QImage::Format_RGB32);
    photo.fill(QColor(90, 120, 160));
    const QPixmap picture = QPixmap::fromImage(photo);
    for (int c = 0; c < copies; ++c) {
      AddGroup(layout, "Picture Tasks",
               {{'c', "Test OF check Box #1"}, {'c', "Test OF check Box #2"},
                {'c', "Test OF check Box #3"}, {'m', "View as a slide show"},
                {'m', "Order prints online"}, {'m', "Print this picture"},
                {'m', "Set as desktop background"}},
               picture);
      AddGroup(layout, "File and Folder Tasks",
               {{'m', "Rename this file"}, {'m', "Move this file"}, {'m', "Copy this file"},
                {'m', "Publish this file on the web"}, {'m', "E-mail this file"},
                {'m', "Delete this file"}, {'p', ""}},
               picture);
      AddGroup(layout, "Other Places",
               {{'m', "My Pictures"}, {'m', "My Computer"}, {'m', "My Network Places"}}, picture);
      AddGroup(layout, "Details",
               {{'i', ""}, {'l', "dress_to_kill.jpg"}, {'l', "ACDSee JPG Image"},
                {'l', "Dimensions: 713 x 488"}, {'l', "Size: 83,8 KB"},
                {'l', "Date Modified: saturday 29 september 2001, 12:57"}},
               picture);
    }
    layout->addStretch();
    FArea->setWidget(column);
    FArea->resize(kVisibleWidth, kVisibleHeight);
    FArea->show();
    QApplication::processEvents();  // exposed: repaint() paints from now on
    Settle();
    RepaintVisible();
  }

  void Step(const std::string& work) {
    if (work == "hover") {
      QLabel* from = FOnA ? FItemA : FItemB;
      QLabel* to = FOnA ? FItemB : FItemA;
      FOnA = !FOnA;
      QFont font = from->font();
      font.setUnderline(false);
      from->setFont(font);
      font.setUnderline(true);
      to->setFont(font);
      RepaintWidget(FSecondGroup);
    } else if (work == "toggle") {
      FCheck->setChecked(!FCheck->isChecked());
      RepaintWidget(FCheck);
    } else if (work == "progress") {
      FProgress->setValue(FProgress->value() == 50 ? 51 : 50);
      RepaintWidget(FProgress);
    } else if (work == "tick") {
      FTickHeight = FTickHeight >= FFullBody ? 0 : FTickHeight + 14;
      FSecondBody->setFixedHeight(std::min(FTickHeight, FFullBody));
      Settle();
      RepaintVisible();
    } else if (work == "width") {
      FWide = !FWide;
      FArea->resize(FWide ? 260 : kVisibleWidth, kVisibleHeight);
      Settle();
      RepaintVisible();
    } else if (work == "unfold") {
      FStep = FStep % 9 + 1;
      RepaintVisible();
      const QImage& shot = FView;
      if (FFrame.size() != shot.size()) FFrame = QImage(shot.size(), QImage::Format_RGB32);
      FFrame.fill(QColor(0x7A, 0xA0, 0xE6));
      QPainter painter(&FFrame);
      painter.setOpacity(FStep * FStep / 100.0);
      painter.drawImage(QRect(0, 0, shot.width(), shot.height() * FStep / 10), shot);
    } else if (work == "wheel") {
      FWheelDown = !FWheelDown;
      QScrollBar* bar = FArea->verticalScrollBar();
      bar->setValue(bar->value() + (FWheelDown ? 60 : -60));
      RepaintVisible();
    } else if (work == "render") {
      RepaintVisible();
    } else if (work == "floor") {
      // The viewport's picture as it is, converted for the screen.
      FFrame = FView.convertToFormat(QImage::Format_RGB32);
    }
    QApplication::processEvents();
  }

 private:
  // The part of the column in view, painted now into a picture of the
  // viewport (QWidget::render: synchronous, whatever the platform's backing
  // store does with repaint()).
  void RepaintVisible() {
    QWidget* column = FArea->widget();
    const QRect view(-column->x(), -column->y(), FArea->viewport()->width(),
                     FArea->viewport()->height());
    if (FView.size() != view.size()) FView = QImage(view.size(), QImage::Format_RGB32);
    column->render(&FView, QPoint(), QRegion(view));
  }
  // One widget painted now into the picture of the viewport, where it shows.
  void RepaintWidget(QWidget* widget) {
    QWidget* column = FArea->widget();
    if (FView.isNull()) RepaintVisible();
    const QPoint at = widget->mapTo(column, QPoint(0, 0)) + column->pos();
    widget->render(&FView, at);
  }
  static void Settle() { QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

  void AddGroup(QVBoxLayout* column, const char* caption,
                const std::vector<std::pair<char, const char*>>& items, const QPixmap& picture) {
    auto* group = new QFrame;
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QLabel(caption);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    header->setMinimumHeight(32);
    header->setAutoFillBackground(true);
    layout->addWidget(header);
    auto* body = new QWidget;
    body->setAutoFillBackground(true);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(8, 8, 8, 8);
    bodyLayout->setSpacing(4);
    for (const auto& [kind, text] : items) {
      switch (kind) {
        case 'c': {
          auto* check = new QCheckBox(text);
          bodyLayout->addWidget(check);
          if (!FCheck && std::strcmp(text, "Test OF check Box #2") == 0) FCheck = check;
          break;
        }
        case 'p': {
          auto* progress = new QProgressBar;
          progress->setRange(0, 100);
          progress->setValue(50);
          progress->setFixedHeight(20);
          progress->setTextVisible(false);
          bodyLayout->addWidget(progress);
          if (!FProgress) FProgress = progress;
          break;
        }
        case 'i': {
          auto* image = new QLabel;
          image->setPixmap(picture);
          bodyLayout->addWidget(image);
          break;
        }
        default: {
          auto* label = new QLabel(text);
          label->setWordWrap(true);
          bodyLayout->addWidget(label);
          if (kind == 'm' && std::strcmp(caption, "File and Folder Tasks") == 0 && !FSecondGroup) {
            if (!FItemA)
              FItemA = label;
            else if (!FItemB)
              FItemB = label;
          }
        }
      }
    }
    layout->addWidget(body);
    column->addWidget(group);
    if (std::strcmp(caption, "File and Folder Tasks") == 0 && !FSecondGroup) {
      FSecondGroup = group;
      FSecondBody = body;
      FFullBody = body->sizeHint().height();
    }
  }

  std::unique_ptr<QScrollArea> FArea;
  QFrame* FSecondGroup = nullptr;
  QWidget* FSecondBody = nullptr;
  QLabel* FItemA = nullptr;
  QLabel* FItemB = nullptr;
  QCheckBox* FCheck = nullptr;
  QProgressBar* FProgress = nullptr;
  QImage FView;
  QImage FFrame;
  int FFullBody = 0;
  int FTickHeight = 0;
  int FStep = 0;
  bool FOnA = false;
  bool FWide = false;
  bool FWheelDown = false;
};

// ---------------------------------------------------------------------------
// Benchmarks
// ---------------------------------------------------------------------------

void RunBar(benchmark::State& state, const std::string& work, bool qt, int copies) {
  TBarWindow window(qt, copies);
  for (auto _ : state) {
    if (work == "tick" && window.TickNeedsRestart()) {
      state.PauseTiming();
      window.StartOpening(*window.Bar().Groups().Items(1));
      kyplat::model::Flush();
      state.ResumeTiming();
    }
    if (work == "unfold" && window.UnfoldNeedsRestart()) {
      state.PauseTiming();
      window.Step(work);
      state.ResumeTiming();
    }
    window.Step(work);
  }
  state.counters["content_h"] = window.Bar().ContentHeight();
}

void RunWidgets(benchmark::State& state, const std::string& work, int copies) {
  TWidgetsColumn column(copies);
  for (auto _ : state) column.Step(work);
}

void RunMemcpy(benchmark::State& state) {
  std::vector<std::uint8_t> from(std::size_t{kVisibleWidth} * kVisibleHeight * 3, 7);
  std::vector<std::uint8_t> to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}

// Keeps every run's time per iteration (µs) and prints the usual lines.
class TCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();
      if (const auto cut = name.find("/iterations:"); cut != std::string::npos) name.resize(cut);
      Times[name] = run.GetAdjustedRealTime() *
                                    (run.time_unit == benchmark::kMillisecond   ? 1000.0
                                     : run.time_unit == benchmark::kNanosecond ? 0.001
                                                                               : 1.0);
    }
  }
  std::map<std::string, double> Times;
};

std::string Name(const std::string& work, const char* backend, int copies) {
  return work + "/" + backend + "/" + std::to_string(copies);
}

void PrintTable(const std::map<std::string, double>& t) {
  const auto memcpyIt = t.find("memcpy_visible");
  const double copy = memcpyIt != t.end() ? memcpyIt->second : 0;
  std::printf("\nmemcpy of the visible area (%d x %d x 3 bytes): %.2f us\n", kVisibleWidth,
              kVisibleHeight, copy);
  std::printf("%-9s %6s %11s %11s %11s %9s %9s %9s %9s %10s %10s\n", "work", "copies",
              "headless_us", "qt_us", "widgets_us", "hl/wid", "qt/wid", "hl/floor", "qt/floor",
              "hl/memcpy", "qt/memcpy");
  for (const char* work : kWorks)
    for (int copies : kCopies) {
      auto get = [&](const char* backend) {
        auto it = t.find(Name(work, backend, copies));
        return it == t.end() ? -1.0 : it->second;
      };
      const double h = get("headless"), q = get("qt"), w = get("widgets");
      if (h < 0 && q < 0 && w < 0) continue;
      auto floorOf = [&](const char* backend) {
        auto it = t.find(Name("floor", backend, copies));
        return it == t.end() ? -1.0 : it->second;
      };
      auto ratio = [](double a, double b) { return a > 0 && b > 0 ? a / b : -1.0; };
      std::printf("%-9s %6d %11.1f %11.1f %11.1f %9.3f %9.3f %9.2f %9.2f %10.2f %10.2f\n", work,
                  copies, h, q, w, ratio(h, w), ratio(q, w), ratio(h, floorOf("headless")),
                  ratio(q, floorOf("qt")), ratio(h, copy), ratio(q, copy));
    }
}

// The measured loop of --instr: callgrind collects only inside this function.
__attribute__((noinline)) void RunMeasured(const std::function<void()>& step, int iterations) {
  for (int i = 0; i < iterations; ++i) step();
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform unless the caller chose one.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  kyplat::InstallFontEngine(kyplat::CreateFreeTypeEngine());
  kyplat::THeadlessBackend headless;
  gHeadless = &headless;

  if (argc >= 3 && std::strcmp(argv[1], "--peak") == 0) {
    const int copies = std::atoi(argv[2]);
    const long before = PeakKilobytes();
    std::size_t buffer = 0;
    {
      TBarWindow window(false, copies);
      for (const char* work : kWorks) {
        for (int i = 0; i < 3; ++i) window.Step(work);
      }
      buffer = static_cast<std::size_t>(window.Bar().PaintBox()->Width()) *
               static_cast<std::size_t>(window.Bar().ContentHeight()) * 3;
      std::printf("copies %d: content %d rows, one content buffer %.1f MB, window %.1f MB, "
                  "peak RSS %.1f MB (%.1f MB before the window)\n",
                  copies, window.Bar().ContentHeight(), static_cast<double>(buffer) / 1e6,
                  kVisibleWidth * kVisibleHeight * 3 / 1e6,
                  static_cast<double>(PeakKilobytes()) / 1e3, static_cast<double>(before) / 1e3);
    }
    kyplat::InstallFontEngine(nullptr);
    return 0;
  }

  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  auto qt = kyqt::InstallQtBackend(qtArgc, qtArgv);
  gQt = qt.get();
  kyplat::InstallBackend(nullptr);

  if (argc >= 6 && std::strcmp(argv[1], "--instr") == 0) {
    const std::string work = argv[2];
    const std::string backend = argv[3];
    const int copies = std::atoi(argv[4]);
    const int iterations = std::atoi(argv[5]);
    if (backend == "widgets") {
      TWidgetsColumn column(copies);
      for (int i = 0; i < 3; ++i) column.Step(work);
      RunMeasured([&] { column.Step(work); }, iterations);
    } else {
      TBarWindow window(backend == "qt" || backend == "qt-at", copies, backend == "qt-at");
      if (backend == "qt-at")
        std::fprintf(stderr, "assistive technology %s, %d interfaces read\n",
                     QAccessible::isActive() ? "active" : "NOT active", window.Read());
      for (int i = 0; i < 3; ++i) window.Step(work);
      // A tick that would finish the opening restarts it first; keep the
      // restarts out of the count by opening a fresh group when needed.
      // The restarts (of a tick's opening, of the unfold) run between the
      // measured steps.
      for (int i = 0; i < iterations; ++i) {
        if (work == "tick" && window.TickNeedsRestart())
          window.StartOpening(*window.Bar().Groups().Items(1));
        if (work == "unfold" && window.UnfoldNeedsRestart()) window.Step(work);
        RunMeasured([&] { window.Step(work); }, 1);
      }
    }
    gQt = nullptr;
    qt.reset();
    kyplat::InstallFontEngine(nullptr);
    return 0;
  }

  benchmark::RegisterBenchmark("memcpy_visible", RunMemcpy)->Unit(benchmark::kMicrosecond);
  for (const char* work : kWorks)
    for (int copies : kCopies) {
      const std::string w = work;
      // The slow cases of the bar before its work followed the screen would
      // take long at the largest sizes; a few iterations say enough there.
      const int maxIterations = copies >= 100 ? 10 : 0;
      auto limit = [maxIterations](benchmark::internal::Benchmark* b) {
        b->Unit(benchmark::kMicrosecond);
        if (maxIterations > 0) b->Iterations(maxIterations);
      };
      limit(benchmark::RegisterBenchmark(Name(w, "headless", copies).c_str(),
                                         [w, copies](benchmark::State& s) {
                                           RunBar(s, w, false, copies);
                                         }));
      limit(benchmark::RegisterBenchmark(Name(w, "qt", copies).c_str(), [w, copies](benchmark::State& s) {
        RunBar(s, w, true, copies);
      }));
      limit(benchmark::RegisterBenchmark(Name(w, "widgets", copies).c_str(),
                                         [w, copies](benchmark::State& s) {
                                           RunWidgets(s, w, copies);
                                         }));
    }

  benchmark::Initialize(&argc, argv);
  TCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintTable(collector.Times);
  benchmark::Shutdown();
  gQt = nullptr;
  qt.reset();
  kyplat::InstallFontEngine(nullptr);
  return 0;
}
