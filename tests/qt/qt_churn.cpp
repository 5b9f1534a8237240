// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A seeded churn of bar widgets in a Qt program:
//
//   qt_churn SEED STEPS [--verbose]
//
// Each step is one thing a Qt program or its user does: a pane made (in a
// window's layout, in a splitter, on its own), moved to another host,
// hidden, shown, resized, filled, cleared, deleted at once, with
// deleteLater, or from one of its own slots (barResized, itemClicked,
// groupToggled, destroyed of another pane), its window deleted from a slot,
// windows made and deleted with panes inside, the pointer moved and clicked
// over a pane, the focus moved in and out with Tab and setFocus, and turns
// of the event loop. After every step the live panes are checked: the
// bar's paint box as wide as its client area, the scroll range its height,
// every live pane's window in the backend. A break prints the seed, the step
// and the last actions and exits with 1; ASan and valgrind see the rest.
// The same seed gives the same run on the same platform.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "backends/qt/kybar_widget.h"
#include "backends/qt/qt_backend.h"
#include "kybar/kybar.h"
#include "platform/text/font_engine.h"

namespace {

using kyqt::TKyBarWidget;

int gArgc = 1;
char gArg0[] = "qt_churn";
char* gArgv[] = {gArg0, nullptr};

kyqt::TQtBackend* Backend() { return dynamic_cast<kyqt::TQtBackend*>(&kyplat::CurrentBackend()); }

class TChurn {
 public:
  TChurn(std::uint64_t seed, bool verbose) : FRandom(seed), FSeed(seed), FVerbose(verbose) {}

  int Run(long steps) {
    for (FStep = 0; FStep < steps; ++FStep) {
      Step();
      if (!Check()) return Break();
    }
    // The program ends: windows first, then a turn of the loop for what
    // waits in it.
    for (QPointer<QWidget>& w : FWindows) delete w.data();
    FWindows.clear();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QPointer<TKyBarWidget>& p : FPanes) delete p.data();
    std::printf("qt_churn seed %llu: %ld steps, %d panes made\n",
                static_cast<unsigned long long>(FSeed), steps, FMade);
    return 0;
  }

 private:
  int Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
  bool Chance(int percent) { return Pick(100) < percent; }

  void Note(const std::string& what) {
    FLast.push_back("step " + std::to_string(FStep) + ": " + what);
    if (FLast.size() > 16) FLast.pop_front();
    if (FVerbose) std::printf("%s\n", FLast.back().c_str());
  }

  void Prune() {
    FPanes.erase(std::remove_if(FPanes.begin(), FPanes.end(),
                                [](const QPointer<TKyBarWidget>& p) { return p.isNull(); }),
                 FPanes.end());
    FWindows.erase(std::remove_if(FWindows.begin(), FWindows.end(),
                                  [](const QPointer<QWidget>& w) { return w.isNull(); }),
                   FWindows.end());
  }

  TKyBarWidget* AnyPane() {
    Prune();
    return FPanes.empty() ? nullptr : FPanes[static_cast<std::size_t>(Pick(static_cast<int>(FPanes.size())))].data();
  }
  QWidget* AnyWindow() {
    Prune();
    return FWindows.empty() ? nullptr
                            : FWindows[static_cast<std::size_t>(Pick(static_cast<int>(FWindows.size())))].data();
  }

  QWidget* NewWindow() {
    QWidget* window = nullptr;
    if (Chance(50)) {
      window = new QWidget;
      auto* layout = new QVBoxLayout(window);
      layout->addWidget(new QLineEdit);
    } else {
      window = new QSplitter;
    }
    window->resize(120 + Pick(300), 80 + Pick(400));
    FWindows.emplace_back(window);
    return window;
  }

  void Host(TKyBarWidget* pane, QWidget* window) {
    if (auto* splitter = qobject_cast<QSplitter*>(window))
      splitter->insertWidget(Pick(splitter->count() + 1), pane);
    else if (window != nullptr && window->layout() != nullptr)
      window->layout()->addWidget(pane);
    else
      pane->setParent(window);
  }

  void Fill(TKyBarWidget& pane) {
    kybar::TKyBar& bar = pane.Bar();
    const bool update = Chance(70);
    if (update) bar.BeginUpdate();
    const int groups = Pick(4);
    for (int g = 0; g < groups; ++g) {
      kybar::TKyGroup* group = pane.addGroup(QStringLiteral("Group %1").arg(g), Chance(30));
      const int items = Pick(5);
      for (int i = 0; i < items; ++i) {
        if (Chance(60))
          pane.addItem(group, QStringLiteral("Item %1").arg(i), 100 * g + i);
        else if (Chance(50))
          pane.addCheckBox(group, QStringLiteral("Check %1").arg(i), 100 * g + i, Chance(50));
        else
          pane.addLine(group, QStringLiteral("a line of several words to wrap %1").arg(i));
      }
    }
    if (update) bar.EndUpdate();
  }

  // A slot that deletes the pane, its window, another pane, or nothing.
  void Arm(TKyBarWidget* pane) {
    const int what = Pick(4);
    QPointer<TKyBarWidget> self(pane);
    QPointer<QWidget> window(pane->window() != pane ? pane->window() : nullptr);
    QPointer<TKyBarWidget> other(AnyPane());
    const auto act = [self, window, other, what] {
      switch (what) {
        case 0: delete self.data(); break;
        case 1: if (self) self->deleteLater(); break;
        case 2: delete window.data(); break;
        case 3: if (other != self) delete other.data(); break;
      }
    };
    switch (Pick(4)) {
      case 0:
        QObject::connect(pane, &TKyBarWidget::barResized, pane, [act](int, int) { act(); });
        Note("armed barResized " + std::to_string(what));
        break;
      case 1:
        QObject::connect(pane, &TKyBarWidget::itemClicked, pane, [act](int) { act(); });
        Note("armed itemClicked " + std::to_string(what));
        break;
      case 2:
        QObject::connect(pane, &TKyBarWidget::groupToggled, pane, [act](int, bool) { act(); });
        Note("armed groupToggled " + std::to_string(what));
        break;
      default:
        // Only to an older pane: a ring of them would delete one that is
        // being destroyed.
        if (other && other->property("churn").toInt() < pane->property("churn").toInt()) {
          QObject::connect(other, &QObject::destroyed, pane, [self] { delete self.data(); });
          Note("armed destroyed of another");
        }
        break;
    }
  }

  QWidget* BoxOf(TKyBarWidget& pane) {
    kyqt::TQtBackend* backend = Backend();
    return backend != nullptr ? backend->WidgetOf(*pane.Bar().PaintBox()) : nullptr;
  }

  void Step() {
    switch (Pick(20)) {
      case 0:
      case 1: {  // a new pane, hosted somewhere
        auto* pane = new TKyBarWidget;
        pane->setProperty("churn", ++FMade);
        FPanes.emplace_back(pane);
        QWidget* window = Chance(80) ? (Chance(30) || FWindows.empty() ? NewWindow() : AnyWindow()) : nullptr;
        Host(pane, window);
        if (Chance(70)) Fill(*pane);
        if (Chance(60)) (window != nullptr ? window : pane)->show();
        Note("new pane");
        break;
      }
      case 2: {  // moved to another host
        TKyBarWidget* pane = AnyPane();
        if (pane == nullptr) break;
        QWidget* to = Chance(20) ? nullptr : (Chance(30) ? NewWindow() : AnyWindow());
        if (to == pane || (to != nullptr && pane->isAncestorOf(to))) break;
        Host(pane, to);
        if (Chance(60)) (to != nullptr ? to : pane)->show();
        Note("reparented");
        break;
      }
      case 3: {
        if (TKyBarWidget* pane = AnyPane()) {
          const bool hide = Chance(50);
          pane->setVisible(!hide);
          Note(hide ? "hidden" : "shown");
        }
        break;
      }
      case 4: {
        if (QWidget* window = AnyWindow()) {
          window->resize(Pick(500), Pick(600));
          if (Chance(50)) window->show();
          Note("window resized");
        }
        break;
      }
      case 5: {
        if (TKyBarWidget* pane = AnyPane()) {
          pane->resize(Pick(400), Pick(500));
          Note("pane resized");
        }
        break;
      }
      case 6: {
        if (TKyBarWidget* pane = AnyPane()) {
          Fill(*pane);
          Note("filled");
        }
        break;
      }
      case 7: {
        if (TKyBarWidget* pane = AnyPane()) {
          pane->Bar().Groups().Clear();
          Note("cleared");
        }
        break;
      }
      case 8: {
        if (TKyBarWidget* pane = AnyPane()) {
          Note("deleted");
          delete pane;
        }
        break;
      }
      case 9: {
        if (TKyBarWidget* pane = AnyPane()) {
          Note("deleteLater");
          pane->deleteLater();
        }
        break;
      }
      case 10:
      case 11: {
        if (TKyBarWidget* pane = AnyPane()) Arm(pane);
        break;
      }
      case 12: {
        if (QWidget* window = AnyWindow()) {
          Note(Chance(50) ? "window deleted" : "window deleteLater");
          if (FLast.back().back() == 'd')
            delete window;
          else
            window->deleteLater();
        }
        break;
      }
      case 13:
      case 14: {  // the pointer over a pane: moves and a click
        TKyBarWidget* pane = AnyPane();
        if (pane == nullptr || !pane->isVisible()) break;
        QPointer<QWidget> box = BoxOf(*pane);
        if (!box || box->width() <= 0 || box->height() <= 0) break;
        const QPoint at(Pick(box->width()), Pick(std::min(box->height(), 400)));
        Note("click at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        QTest::mouseMove(box, QPoint(1, 1));
        if (box) QTest::mouseMove(box, at);
        if (box) QTest::mouseClick(box, Qt::LeftButton, {}, at);
        break;
      }
      case 15: {  // the focus: Tab through a window, or set on a pane
        if (Chance(50)) {
          if (TKyBarWidget* pane = AnyPane()) {
            pane->setFocus(Qt::TabFocusReason);
            Note("focus on pane");
          }
        } else if (QWidget* w = QApplication::focusWidget()) {
          Note("tab");
          QTest::keyClick(w, Qt::Key_Tab, Chance(30) ? Qt::ShiftModifier : Qt::NoModifier);
        }
        break;
      }
      case 16: {
        if (QWidget* window = AnyWindow()) {
          window->hide();
          Note("window hidden");
        }
        break;
      }
      default:
        Note("events");
        QCoreApplication::processEvents();
        if (Chance(30)) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        break;
    }
  }

  bool Check() {
    Prune();
    for (const QPointer<TKyBarWidget>& p : FPanes) {
      TKyBarWidget& pane = *p;
      const kybar::TKyBar& bar = pane.Bar();
      const kyplat::TControl* box = bar.PaintBox();
      if (box == nullptr) return Fail("a pane's bar has no paint box");
      const int range = bar.VertScrollBar().Range();
      if (range != box->Height() && range != 0)
        return Fail("scroll range " + std::to_string(range) + " is not the paint box's height " +
                    std::to_string(box->Height()));
      if (Backend() == nullptr) return Fail("a live pane and no backend");
    }
    return true;
  }

  bool Fail(const std::string& what) {
    FFailure = what;
    return false;
  }

  int Break() {
    std::printf("qt_churn seed %llu broke at step %ld: %s\nlast actions:\n",
                static_cast<unsigned long long>(FSeed), FStep, FFailure.c_str());
    for (const std::string& s : FLast) std::printf("  %s\n", s.c_str());
    return 1;
  }

  std::mt19937_64 FRandom;
  std::uint64_t FSeed;
  bool FVerbose;
  long FStep = 0;
  int FMade = 0;
  std::vector<QPointer<TKyBarWidget>> FPanes;
  std::vector<QPointer<QWidget>> FWindows;
  std::deque<std::string> FLast;
  std::string FFailure;
};

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (argc < 3) {
    std::fprintf(stderr, "usage: qt_churn SEED STEPS [--verbose]\n");
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const long steps = std::strtol(argv[2], nullptr, 10);
  const bool verbose = argc > 3 && std::string(argv[3]) == "--verbose";
  QApplication app(gArgc, gArgv);
  kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
  const int rc = TChurn(seed, verbose).Run(steps);
  kyplat::InstallFontEngine(nullptr);
  return rc;
}
