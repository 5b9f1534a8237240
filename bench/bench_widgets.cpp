// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The pane as a Qt program has it (kyqt::KyTaskPane, filled through its
// handles) beside Qt's own widgets holding the same content, for the work
// a Qt program does with them: build, show, open or close a group, tick a
// check box, change the width, move the pointer.
//
// Content: the demonstration's sample content (four groups, 23 items: three
// check boxes, 13 links, a progress bar, a 153 x 105 picture, five text
// lines) copied 1, 10 and 100 times, in a top-level window of 218 x 435 on
// Qt's offscreen platform.
//
// Backends:
//   pane     a KyTaskPane (animations off, so that a toggle is one step);
//   column   a QScrollArea holding a column of QGroupBoxes, one per group,
//            with a QCommandLinkButton per link, QCheckBoxes, a QLabel per
//            text line and for the picture, a QProgressBar; a group closes
//            by hiding its body;
//   toolbox  a QToolBox with a page per group (the same widgets); one page
//            is open at a time, as its own policy has it.
//
// Work, each step followed by QApplication::processEvents (the event loop
// of a program: the layout settles and the changed part is painted into
// the window's backing store, synchronously on this platform):
//   build    the window and its content made and laid out, not shown (its
//            destruction is not counted);
//   show     the built window shown and painted for the first time;
//   toggle   the second group closes, or opens again (toolbox: page 0 and
//            page 1 take turns);
//   check    the second check box of the first group changes state;
//   width    the window's width changes between 218 and 260;
//   hover    the pointer moves between the first two links of the second
//            group (toolbox: of the open page), as a mouse-move event of
//            the window (Qt finds the widget under it, hover looks follow).
//
// Besides the usual lines, a table of each figure and its ratio to the
// column's and to the toolbox's.
//
//   bench_widgets [google benchmark flags]
//   bench_widgets --paints       for each backend and work at one copy: the
//                                paint events one step gives and, for the
//                                pane, its hot object after a hover (that
//                                each step reaches the screen)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolBox>
#include <QVBoxLayout>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <KyTaskPane>

namespace {

constexpr int kCopies[] = {1, 10, 100};
constexpr int kWidth = 218;
constexpr int kWideWidth = 260;
constexpr int kHeight = 435;
const char* const kWorks[] = {"build", "show", "toggle", "check", "width", "hover"};
const char* const kBackends[] = {"pane", "column", "toolbox"};

// One copy of the content: (kind, text) per item; c check box, m link,
// p progress bar, i picture, l text line.
struct TGroupContent {
  const char* Caption;
  std::vector<std::pair<char, const char*>> Items;
};
const std::vector<TGroupContent>& Content() {
  static const std::vector<TGroupContent> content = {
      {"Picture Tasks",
       {{'c', "Test OF check Box #1"}, {'c', "Test OF check Box #2"}, {'c', "Test OF check Box #3"},
        {'m', "View as a slide show"}, {'m', "Order prints online"}, {'m', "Print this picture"},
        {'m', "Set as desktop background"}}},
      {"File and Folder Tasks",
       {{'m', "Rename this file"}, {'m', "Move this file"}, {'m', "Copy this file"},
        {'m', "Publish this file on the web"}, {'m', "E-mail this file"}, {'m', "Delete this file"},
        {'p', ""}}},
      {"Other Places", {{'m', "My Pictures"}, {'m', "My Computer"}, {'m', "My Network Places"}}},
      {"Details",
       {{'i', ""}, {'l', "dress_to_kill.jpg"}, {'l', "ACDSee JPG Image"}, {'l', "Dimensions: 713 x 488"},
        {'l', "Size: 83,8 KB"}, {'l', "Date Modified: saturday 29 september 2001, 12:57"}}},
  };
  return content;
}

const QPixmap& Photo() {
  static const QPixmap photo = [] {
    QImage image(153, 105, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    return QPixmap::fromImage(image);
  }();
  return photo;
}

void Settle() { QApplication::processEvents(); }

// A mouse move to a point of the window, as the platform would send it.
void MoveTo(QWidget& window, QPoint at) {
  QWindow* handle = window.windowHandle();
  if (handle == nullptr) return;
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(window.mapToGlobal(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(handle, &move);
}

// What every backend offers the benchmark.
class TSubject {
 public:
  virtual ~TSubject() = default;
  QWidget& Window() { return FWindow; }
  void Show() {
    FWindow.show();
    Settle();
  }
  void Step(const std::string& work) {
    if (work == "toggle") {
      Toggle();
    } else if (work == "check") {
      Check();
    } else if (work == "width") {
      FWide = !FWide;
      FWindow.resize(FWide ? kWideWidth : kWidth, kHeight);
    } else if (work == "hover") {
      FOnA = !FOnA;
      MoveTo(FWindow, FOnA ? LinkA() : LinkB());
    }
    Settle();
  }

 protected:
  TSubject() {
    FWindow.resize(kWidth, kHeight);
    FLayout = new QVBoxLayout(&FWindow);
    FLayout->setContentsMargins(0, 0, 0, 0);
  }
  virtual void Toggle() = 0;
  virtual void Check() = 0;
  // Where the two links the pointer goes between are, in the window.
  virtual QPoint LinkA() = 0;
  virtual QPoint LinkB() = 0;
  // The layout settled without showing (as a layout does before show).
  void LayOut() {
    FLayout->activate();
    (void)FWindow.sizeHint();
  }

  QWidget FWindow;
  QVBoxLayout* FLayout = nullptr;

 private:
  bool FWide = false;
  bool FOnA = false;
};

class TPane final : public TSubject {
 public:
  bool Hot() const { return FPane->Bar().Hot() != nullptr; }
  explicit TPane(int copies) {
    FPane = new kyqt::KyTaskPane;
    FPane->setAnimated(false);
    FLayout->addWidget(FPane);
    for (int c = 0; c < copies; ++c) {
      for (const TGroupContent& g : Content()) {
        kyqt::KyTaskGroup* group = FPane->addGroup(g.Caption, c == 0 && g.Caption == Content()[0].Caption);
        for (const auto& [kind, text] : g.Items) {
          kyqt::KyTaskItem* item = nullptr;
          switch (kind) {
            case 'c': item = group->addCheckBox(text); break;
            case 'm': item = group->addItem(text); break;
            case 'p': item = group->addProgressBar(0, 100, 50); break;
            case 'i': item = group->addPicture(Photo()); break;
            default: item = group->addTextLine(text); break;
          }
          if (c == 0 && !FCheck && std::string(text) == "Test OF check Box #2") FCheck = item;
          if (c == 0 && kind == 'm' && g.Caption == Content()[1].Caption) {
            if (!FLinkA) FLinkA = item;
            else if (!FLinkB) FLinkB = item;
          }
        }
        if (c == 0 && g.Caption == Content()[1].Caption) FSecond = group;
      }
    }
    LayOut();
  }

 private:
  void Toggle() override { FSecond->toggle(); }
  void Check() override { FCheck->toggle(); }
  QPoint LinkA() override { return FPane->mapTo(&FWindow, FPane->visualRect(FLinkA).center()); }
  QPoint LinkB() override { return FPane->mapTo(&FWindow, FPane->visualRect(FLinkB).center()); }

  kyqt::KyTaskPane* FPane = nullptr;
  kyqt::KyTaskGroup* FSecond = nullptr;
  kyqt::KyTaskItem* FCheck = nullptr;
  kyqt::KyTaskItem* FLinkA = nullptr;
  kyqt::KyTaskItem* FLinkB = nullptr;
};

// The body of one group as Qt widgets: the same for the column and the
// toolbox.
class TWidgetBody {
 public:
  QWidget* Make(const TGroupContent& g, bool first) {
    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    for (const auto& [kind, text] : g.Items) {
      switch (kind) {
        case 'c': {
          auto* check = new QCheckBox(text);
          layout->addWidget(check);
          if (first && !Check && std::string(text) == "Test OF check Box #2") Check = check;
          break;
        }
        case 'm': {
          auto* link = new QCommandLinkButton(text);
          layout->addWidget(link);
          if (first && !LinkA) LinkA = link;
          else if (first && !LinkB) LinkB = link;
          break;
        }
        case 'p': {
          auto* progress = new QProgressBar;
          progress->setRange(0, 100);
          progress->setValue(50);
          progress->setTextVisible(false);
          progress->setFixedHeight(12);
          layout->addWidget(progress);
          break;
        }
        case 'i': {
          auto* picture = new QLabel;
          picture->setPixmap(Photo());
          layout->addWidget(picture);
          break;
        }
        default: {
          auto* label = new QLabel(text);
          label->setWordWrap(true);
          layout->addWidget(label);
        }
      }
    }
    return body;
  }
  QCheckBox* Check = nullptr;
  QCommandLinkButton* LinkA = nullptr;
  QCommandLinkButton* LinkB = nullptr;
};

class TColumn final : public TSubject {
 public:
  explicit TColumn(int copies) {
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FLayout->addWidget(area);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    TWidgetBody first;  // finds the check box in the first group
    TWidgetBody second;  // and the links in the second
    TWidgetBody others;
    for (int c = 0; c < copies; ++c) {
      for (std::size_t i = 0; i < Content().size(); ++i) {
        auto* group = new QGroupBox(Content()[i].Caption);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        TWidgetBody& maker = c == 0 && i == 0 ? first : c == 0 && i == 1 ? second : others;
        QWidget* body = maker.Make(Content()[i], c == 0 && i <= 1);
        groupLayout->addWidget(body);
        layout->addWidget(group);
        if (c == 0 && i == 1) FSecondBody = body;
      }
    }
    layout->addStretch();
    area->setWidget(column);
    FCheck = first.Check;
    FLinkA = second.LinkA;
    FLinkB = second.LinkB;
    LayOut();
  }

 private:
  void Toggle() override { FSecondBody->setVisible(!FSecondBody->isVisible()); }
  void Check() override { FCheck->toggle(); }
  QPoint LinkA() override { return FLinkA->mapTo(&FWindow, FLinkA->rect().center()); }
  QPoint LinkB() override { return FLinkB->mapTo(&FWindow, FLinkB->rect().center()); }

  QWidget* FSecondBody = nullptr;
  QCheckBox* FCheck = nullptr;
  QCommandLinkButton* FLinkA = nullptr;
  QCommandLinkButton* FLinkB = nullptr;
};

class TToolBox final : public TSubject {
 public:
  explicit TToolBox(int copies) {
    FBox = new QToolBox;
    FLayout->addWidget(FBox);
    TWidgetBody first;  // the open page: its check box and first two links
    TWidgetBody others;
    for (int c = 0; c < copies; ++c)
      for (std::size_t i = 0; i < Content().size(); ++i) {
        TWidgetBody& maker = c == 0 && i == 0 ? first : others;
        FBox->addItem(maker.Make(Content()[i], c == 0 && i == 0), Content()[i].Caption);
      }
    FCheck = first.Check;
    FLinkA = first.LinkA;
    FLinkB = first.LinkB;
    LayOut();
  }

 private:
  void Toggle() override { FBox->setCurrentIndex(FBox->currentIndex() == 0 ? 1 : 0); }
  void Check() override { FCheck->toggle(); }
  // Page 0 is open for the hover (toggle leaves it open every second step;
  // the hover runs on its own).
  QPoint LinkA() override { return FLinkA->mapTo(&FWindow, FLinkA->rect().center()); }
  QPoint LinkB() override { return FLinkB->mapTo(&FWindow, FLinkB->rect().center()); }

  QToolBox* FBox = nullptr;
  QCheckBox* FCheck = nullptr;
  QCommandLinkButton* FLinkA = nullptr;
  QCommandLinkButton* FLinkB = nullptr;
};

std::unique_ptr<TSubject> Make(const std::string& backend, int copies) {
  if (backend == "pane") return std::make_unique<TPane>(copies);
  if (backend == "column") return std::make_unique<TColumn>(copies);
  return std::make_unique<TToolBox>(copies);
}

void Run(benchmark::State& state, const std::string& work, const std::string& backend, int copies) {
  if (work == "build" || work == "show") {
    for (auto _ : state) {
      if (work == "show") state.PauseTiming();
      auto subject = Make(backend, copies);
      if (work == "show") {
        state.ResumeTiming();
        subject->Show();
      }
      state.PauseTiming();
      subject.reset();
      Settle();
      state.ResumeTiming();
    }
    return;
  }
  auto subject = Make(backend, copies);
  subject->Show();
  for (int i = 0; i < 3; ++i) subject->Step(work);
  for (auto _ : state) subject->Step(work);
}

// Counts the paint events the application delivers.
class TPaintCounter final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return QObject::eventFilter(watched, event);
  }
  int Paints = 0;
};

int PrintPaints() {
  TPaintCounter counter;
  qApp->installEventFilter(&counter);
  for (const char* backend : kBackends)
    for (const char* work : kWorks) {
      const std::string w = work;
      if (w == "build" || w == "show") continue;
      auto subject = Make(backend, 1);
      subject->Show();
      subject->Step(w);  // the first hover enters the window
      counter.Paints = 0;
      subject->Step(w);
      std::printf("%-8s %-7s %d paint events\n", backend, work, counter.Paints);
      if (auto* pane = dynamic_cast<TPane*>(subject.get()); pane != nullptr && w == "hover")
        std::printf("%-8s %-7s hot object %s\n", backend, work, pane->Hot() ? "set" : "none");
    }
  qApp->removeEventFilter(&counter);
  return 0;
}

class TCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      std::string name = run.benchmark_name();
      if (const auto cut = name.find("/iterations:"); cut != std::string::npos) name.resize(cut);
      Times[name] = run.GetAdjustedRealTime() * (run.time_unit == benchmark::kMillisecond   ? 1000.0
                                                 : run.time_unit == benchmark::kNanosecond ? 0.001
                                                                                           : 1.0);
    }
  }
  std::map<std::string, double> Times;
};

std::string Name(const std::string& work, const std::string& backend, int copies) {
  return work + "/" + backend + "/" + std::to_string(copies);
}

void PrintTable(const std::map<std::string, double>& t) {
  std::printf("\n%-7s %6s %11s %11s %11s %12s %13s\n", "work", "copies", "pane_us", "column_us",
              "toolbox_us", "pane/column", "pane/toolbox");
  for (const char* work : kWorks)
    for (int copies : kCopies) {
      auto get = [&](const char* backend) {
        auto it = t.find(Name(work, backend, copies));
        return it == t.end() ? -1.0 : it->second;
      };
      const double p = get("pane"), c = get("column"), b = get("toolbox");
      if (p < 0 && c < 0 && b < 0) continue;
      auto ratio = [](double a, double d) { return a > 0 && d > 0 ? a / d : -1.0; };
      std::printf("%-7s %6d %11.1f %11.1f %11.1f %12.3f %13.3f\n", work, copies, p, c, b, ratio(p, c),
                  ratio(p, b));
    }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  QApplication app(qtArgc, qtArgv);
  if (argc >= 2 && std::string(argv[1]) == "--paints") return PrintPaints();
  for (const char* work : kWorks)
    for (int copies : kCopies)
      for (const char* backend : kBackends) {
        const std::string w = work, b = backend;
        auto* bench = benchmark::RegisterBenchmark(Name(w, b, copies).c_str(), [w, b, copies](benchmark::State& s) {
          Run(s, w, b, copies);
        });
        bench->Unit(benchmark::kMicrosecond);
        // Building and showing 100 copies takes a while: a few say enough.
        if (copies >= 100 && (w == "build" || w == "show")) bench->Iterations(5);
      }
  benchmark::Initialize(&argc, argv);
  TCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  PrintTable(collector.Times);
  benchmark::Shutdown();
  return 0;
}
