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
// over a pane, the focus moved in and out with Tab and setFocus, keys on the
// bar, and turns of the event loop.
//
// Half the panes are KyTaskPanes, built and changed through their handles:
// groups and items added, inserted (at good and bad positions), taken and
// put back into this pane or another, removed, deleted as handles, cleared;
// groups opened and closed, items checked, hidden, renamed, disabled; the
// find text and its field, saved states restored (also damaged ones and
// another pane's), the content text set, the policies and the scale
// changed, model objects freed behind the handles' back. Their signals
// (itemClicked, itemToggled, groupToggling, groupToggled,
// groupExpandedChanged, stateChanged, filterChanged) are armed with slots
// that delete the pane, its window, another pane or the handle they carry,
// clear the pane, set a filter or restore a state.
//
// After every step the live panes are checked: the bar's scroll range its
// paint box's height, a backend for every live pane, and for a KyTaskPane
// its handles against the model (each group and item handle in its place,
// its model object in the bar, in the same order, its owner and parent
// right; taken handles belong to no pane). A break prints the seed, the
// step and the last actions and exits with 1; ASan and valgrind see the
// rest. The same seed gives the same run on the same platform.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QSplitter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "backends/qt/kybar_widget.h"
#include "backends/qt/kytaskpane.h"
#include "backends/qt/qt_backend.h"
#include "kybar/kybar.h"
#include "platform/text/font_engine.h"

namespace {

using kyqt::KyTaskGroup;
using kyqt::KyTaskItem;
using kyqt::KyTaskPane;
using kyqt::TKyBarWidget;

int gArgc = 1;
char gArg0[] = "qt_churn";
char* gArgv[] = {gArg0, nullptr};

kyqt::TQtBackend* Backend() { return dynamic_cast<kyqt::TQtBackend*>(&kyplat::CurrentBackend()); }

// Qt's warnings for the bad positions and damaged states the churn hands
// over on purpose are counted, not printed (printed with --verbose).
bool gVerbose = false;
long gWarnings = 0;
void Messages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtWarningMsg || type == QtDebugMsg || type == QtInfoMsg) {
    ++gWarnings;
    if (!gVerbose) return;
  }
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
  if (type == QtFatalMsg) std::abort();
}

class TChurn {
 public:
  TChurn(std::uint64_t seed, bool verbose) : FRandom(seed), FSeed(seed), FVerbose(verbose) {}

  int Run(long steps) {
    for (FStep = 0; FStep < steps; ++FStep) {
      Step();
      if (!Check()) return Break();
    }
    // The program ends: windows first, then a turn of the loop for what
    // waits in it, then the panes and the handles it took.
    for (QPointer<QWidget>& w : FWindows) delete w.data();
    FWindows.clear();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QPointer<TKyBarWidget>& p : FPanes) delete p.data();
    for (QPointer<KyTaskGroup>& g : FLooseGroups) delete g.data();
    for (QPointer<KyTaskItem>& i : FLooseItems) delete i.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::printf("qt_churn seed %llu: %ld steps, %d panes made (%d task panes), %ld warnings\n",
                static_cast<unsigned long long>(FSeed), steps, FMade, FMadeTaskPanes, gWarnings);
    return 0;
  }

 private:
  int Pick(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
  bool Chance(int percent) { return Pick(100) < percent; }
  template <class T>
  T* AnyOf(const QList<T*>& list) {
    return list.isEmpty() ? nullptr : list[Pick(static_cast<int>(list.size()))];
  }

  void Note(const std::string& what) {
    FLast.push_back("step " + std::to_string(FStep) + ": " + what);
    if (FLast.size() > 16) FLast.pop_front();
    if (FVerbose) {
      std::printf("%s\n", FLast.back().c_str());
      std::fflush(stdout);
    }
  }

  template <class T>
  static void PruneList(std::vector<QPointer<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const QPointer<T>& p) { return p.isNull(); }),
               list.end());
  }

  void Prune() {
    PruneList(FPanes);
    PruneList(FWindows);
    PruneList(FLooseGroups);
    PruneList(FLooseItems);
    // A loose handle put back into a pane is the pane's again.
    FLooseGroups.erase(std::remove_if(FLooseGroups.begin(), FLooseGroups.end(),
                                      [](const QPointer<KyTaskGroup>& g) { return g->pane() != nullptr; }),
                       FLooseGroups.end());
    FLooseItems.erase(std::remove_if(FLooseItems.begin(), FLooseItems.end(),
                                     [](const QPointer<KyTaskItem>& i) { return i->group() != nullptr; }),
                      FLooseItems.end());
  }

  TKyBarWidget* AnyPane() {
    Prune();
    return FPanes.empty() ? nullptr : FPanes[static_cast<std::size_t>(Pick(static_cast<int>(FPanes.size())))].data();
  }
  KyTaskPane* AnyTaskPane() {
    Prune();
    std::vector<KyTaskPane*> panes;
    for (const QPointer<TKyBarWidget>& p : FPanes)
      if (auto* t = qobject_cast<KyTaskPane*>(p.data())) panes.push_back(t);
    return panes.empty() ? nullptr : panes[static_cast<std::size_t>(Pick(static_cast<int>(panes.size())))];
  }
  QWidget* AnyWindow() {
    Prune();
    return FWindows.empty() ? nullptr
                            : FWindows[static_cast<std::size_t>(Pick(static_cast<int>(FWindows.size())))].data();
  }
  KyTaskItem* AnyItem(KyTaskPane& pane) {
    KyTaskGroup* group = AnyOf(pane.groups());
    return group != nullptr ? AnyOf(group->items()) : nullptr;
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

  // Content through the model's API (a KyTaskPane then has groups without
  // handles too).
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

  QIcon Icon() {
    QPixmap picture(16, 16);
    picture.fill(QColor::fromRgb(static_cast<QRgb>(0xFF000000u | static_cast<unsigned>(Pick(0xFFFFFF)))));
    return QIcon(picture);
  }

  // One item of a random kind, appended or inserted (at a position that may
  // be bad: nullptr, nothing changed).
  void AddItem(KyTaskGroup& group) {
    const int at = Chance(70) ? group.count() : Pick(group.count() + 2) - (Chance(10) ? 1 : 0);
    const int id = Pick(1000);
    const QString text = QStringLiteral("Item %1").arg(id);
    switch (Pick(6)) {
      case 0: group.insertItem(at, text, id); break;
      case 1: group.insertItem(at, Icon(), text, id); break;
      case 2: group.insertCheckBox(at, QStringLiteral("Check %1").arg(id), Chance(50), id); break;
      case 3: group.insertTextLine(at, QStringLiteral("a line of several words to wrap %1").arg(id), Chance(30)); break;
      case 4: {
        QPixmap picture(1 + Pick(200), 1 + Pick(120));
        picture.fill(Qt::darkCyan);
        group.insertPicture(at, picture);
        break;
      }
      default: group.insertProgressBar(at, Pick(10), Pick(200) - 50, Pick(100)); break;
    }
  }

  // Content through the handles. (A slot armed earlier may delete the
  // pane or the group on a signal that these calls raise.)
  void FillHandles(KyTaskPane& pane) {
    const QPointer<KyTaskPane> alive(&pane);
    const int groups = 1 + Pick(4);
    for (int g = 0; g < groups && alive; ++g) {
      QPointer<KyTaskGroup> group = pane.addGroup(QStringLiteral("Group %1").arg(Pick(100)), Chance(20));
      if (group && Chance(70)) group->setKey(QStringLiteral("k%1").arg(Pick(8)));
      if (group && Chance(30)) group->setIcon(Icon());
      if (group && Chance(20)) group->setExpanded(false);
      const int items = Pick(5);
      for (int i = 0; i < items && group; ++i) AddItem(*group);
    }
  }

  // A saved state as it may come back: whole, cut short, a byte changed,
  // with bytes after its end, or none at all.
  QByteArray SomeState() {
    QByteArray state = FStates.empty() ? QByteArray("KyPS") : FStates[static_cast<std::size_t>(Pick(static_cast<int>(FStates.size())))];
    switch (Pick(6)) {
      case 0: state.truncate(Pick(static_cast<int>(state.size()) + 1)); break;
      case 1:
        if (!state.isEmpty()) state[Pick(static_cast<int>(state.size()))] = static_cast<char>(Pick(256));
        break;
      case 2: state.append(static_cast<char>(Pick(256))); break;
      case 3: state = QByteArray(Pick(40), static_cast<char>(Pick(256))); break;
      default: break;
    }
    return state;
  }

  QString SomeFilter() {
    static const char* const kTexts[] = {"", "Item", "Item 1", "Group", "Check", "line", "zz", "1", "I"};
    return QString::fromLatin1(kTexts[Pick(static_cast<int>(std::size(kTexts)))]);
  }

  // A slot that deletes the pane, its window, another pane, or nothing.
  void Arm(TKyBarWidget* pane) {
    if (auto* task = qobject_cast<KyTaskPane*>(pane); task != nullptr && Chance(70)) {
      ArmTaskPane(task);
      return;
    }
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

  // A slot on one of a KyTaskPane's own signals; it acts on the pane, its
  // window, another pane, or the handle the signal carries.
  void ArmTaskPane(KyTaskPane* pane) {
    const int what = Pick(10);
    QPointer<KyTaskPane> self(pane);
    QPointer<QWidget> window(pane->window() != pane ? pane->window() : nullptr);
    QPointer<TKyBarWidget> other(AnyPane());
    const QByteArray state = SomeState();
    const QString filter = SomeFilter();
    const auto act = [self, window, other, what, state, filter](QObject* handle) {
      switch (what) {
        case 0: delete self.data(); break;
        case 1: if (self) self->deleteLater(); break;
        case 2: delete window.data(); break;
        case 3: if (other != self) delete other.data(); break;
        case 4: delete handle; break;
        case 5: if (self) self->clear(); break;
        case 6: if (self) self->setFilter(filter); break;
        case 7: if (self) self->restoreState(state); break;
        case 8:
          if (auto* item = qobject_cast<KyTaskItem*>(handle); item != nullptr && item->group() != nullptr)
            delete item->group();
          break;
        default:
          if (self) self->collapseAll();
          break;
      }
    };
    const std::string n = std::to_string(what);
    switch (Pick(7)) {
      case 0:
        QObject::connect(pane, &KyTaskPane::itemClicked, pane, [act](KyTaskItem* item) { act(item); });
        Note("armed task itemClicked " + n);
        break;
      case 1:
        QObject::connect(pane, &KyTaskPane::itemToggled, pane, [act](KyTaskItem* item, bool) { act(item); });
        Note("armed task itemToggled " + n);
        break;
      case 2: {
        const bool refuse = Chance(30);
        QObject::connect(pane, &KyTaskPane::groupToggling, pane,
                         [act, refuse](KyTaskGroup* group, bool, bool* allow) {
                           if (refuse) *allow = false;
                           act(group);
                         });
        Note("armed task groupToggling " + n + (refuse ? " refusing" : ""));
        break;
      }
      case 3:
        QObject::connect(pane, &KyTaskPane::groupToggled, pane, [act](KyTaskGroup* group, bool) { act(group); });
        Note("armed task groupToggled " + n);
        break;
      case 4:
        QObject::connect(pane, &KyTaskPane::groupExpandedChanged, pane,
                         [act](KyTaskGroup* group, bool) { act(group); });
        Note("armed task groupExpandedChanged " + n);
        break;
      case 5:
        QObject::connect(pane, &KyTaskPane::stateChanged, pane, [act] { act(nullptr); });
        Note("armed task stateChanged " + n);
        break;
      default:
        QObject::connect(pane, &KyTaskPane::filterChanged, pane, [act](const QString&) { act(nullptr); });
        Note("armed task filterChanged " + n);
        break;
    }
  }

  QWidget* BoxOf(TKyBarWidget& pane) {
    kyqt::TQtBackend* backend = Backend();
    return backend != nullptr ? backend->WidgetOf(*pane.Bar().PaintBox()) : nullptr;
  }

  // One change of a KyTaskPane through its Qt face.
  void TaskPaneStep() {
    KyTaskPane* pane = AnyTaskPane();
    if (pane == nullptr) return;
    switch (Pick(17)) {
      case 0: {
        const int at = Chance(70) ? pane->count() : Pick(pane->count() + 2) - (Chance(10) ? 1 : 0);
        KyTaskGroup* group = pane->insertGroup(at, QStringLiteral("Group %1").arg(Pick(100)), Chance(20));
        if (group != nullptr && Chance(60)) group->setKey(QStringLiteral("k%1").arg(Pick(8)));
        Note("task group inserted at " + std::to_string(at));
        break;
      }
      case 1:
      case 2: {
        if (KyTaskGroup* group = AnyOf(pane->groups())) {
          AddItem(*group);
          Note("task item added");
        }
        break;
      }
      case 3: {
        if (KyTaskItem* item = AnyItem(*pane)) {
          Note("task item taken");
          KyTaskItem* taken = Chance(50) ? pane->takeItem(item) : item->group()->takeItem(item->index());
          if (taken != nullptr) FLooseItems.emplace_back(taken);
        }
        break;
      }
      case 4: {
        if (KyTaskItem* item = AnyItem(*pane)) {
          Note("task item removed");
          switch (Pick(3)) {
            case 0: pane->removeItem(item); break;
            case 1: item->group()->removeItem(item->index()); break;
            default: delete item; break;
          }
        }
        break;
      }
      case 5: {
        if (KyTaskGroup* group = AnyOf(pane->groups())) {
          Note("task group taken");
          if (KyTaskGroup* taken = pane->takeGroup(Chance(50) ? group : pane->groupAt(group->index())))
            FLooseGroups.emplace_back(taken);
        }
        break;
      }
      case 6: {
        if (KyTaskGroup* group = AnyOf(pane->groups())) {
          Note("task group removed");
          if (Chance(50)) pane->removeGroup(group);
          else delete group;
        }
        break;
      }
      case 7: {  // a taken handle put back, into this pane or another
        Prune();
        if (!FLooseGroups.empty() && Chance(50)) {
          KyTaskGroup* group = FLooseGroups[static_cast<std::size_t>(Pick(static_cast<int>(FLooseGroups.size())))];
          Note("task group put back");
          pane->insertGroup(Pick(pane->count() + 1), group);
        } else if (!FLooseItems.empty()) {
          KyTaskItem* item = FLooseItems[static_cast<std::size_t>(Pick(static_cast<int>(FLooseItems.size())))];
          KyTaskGroup* group = Chance(80) || FLooseGroups.empty()
                                   ? AnyOf(pane->groups())
                                   : FLooseGroups[static_cast<std::size_t>(Pick(static_cast<int>(FLooseGroups.size())))].data();
          if (group != nullptr) {
            Note("task item put back");
            group->insertItem(Pick(group->count() + 1), item);
          }
        }
        break;
      }
      case 8: {
        if (Chance(40)) {
          Note("task pane cleared");
          pane->clear();
        } else if (KyTaskGroup* group = AnyOf(pane->groups())) {
          Note("task group cleared");
          group->clear();
        }
        break;
      }
      case 9: {
        switch (Pick(5)) {
          case 0: Note("expandAll"); pane->expandAll(); break;
          case 1: Note("collapseAll"); pane->collapseAll(); break;
          case 2: Note("collapseOthers"); pane->collapseOthers(AnyOf(pane->groups())); break;
          default:
            if (KyTaskGroup* group = AnyOf(pane->groups())) {
              Note("setExpanded");
              if (Chance(50)) group->setExpanded(Chance(50));
              else group->toggle();
            }
            break;
        }
        break;
      }
      case 10: {
        KyTaskItem* item = AnyItem(*pane);
        if (item == nullptr) break;
        const int what = Pick(9);
        Note("task item changed " + std::to_string(what));
        switch (what) {
          case 0: item->setChecked(!item->isChecked()); break;
          case 1: item->setVisible(!item->isVisible()); break;
          case 2: item->setText(QStringLiteral("Renamed %1").arg(Pick(100))); break;
          case 3: item->setEnabled(!item->isEnabled()); break;
          case 4: item->setIcon(Chance(70) ? Icon() : QIcon()); break;
          case 5: item->setToolTip(QStringLiteral("tip %1").arg(Pick(10))); break;
          case 6: item->setValue(Pick(300) - 100); break;
          case 7: item->setRange(Pick(50), Pick(200) - 50); break;
          default: item->setBold(!item->isBold()); break;
        }
        break;
      }
      case 11: {
        if (Chance(75)) {
          const QString text = SomeFilter();
          Note("filter '" + text.toStdString() + "'");
          pane->setFilter(text);
        } else {
          Note("filter field");
          pane->setFilterVisible(!pane->isFilterVisible());
        }
        break;
      }
      case 12: {
        if (Chance(40)) {
          FStates.push_back(pane->saveState());
          if (FStates.size() > 8) FStates.erase(FStates.begin());
          Note("state saved");
        } else {
          Note("state restored");
          pane->restoreState(SomeState());
        }
        break;
      }
      case 13: {
        KyTaskPane* from = AnyTaskPane();
        if (Chance(70) && from != nullptr) {
          Note("content copied");
          const QString content = from->content();
          pane->setContent(content);
        } else {
          Note("content of odd lines");
          pane->setContent(QStringLiteral("link: before a group\ngroup: G; special; collapsed\n"
                                          "link: L; id=x; icon=theme:nothing\ncheck: C; checked\n"
                                          "progress: value=500; min=10; max=5\nwhat: no\n;;;\n"
                                          "picture: /nonexistent.png\nline: \\; \\\\ ; bold; nowrap"));
        }
        break;
      }
      case 14: {
        const int what = Pick(8);
        Note("task property " + std::to_string(what));
        switch (what) {
          case 0: pane->setExclusive(!pane->isExclusive()); break;
          case 1: pane->setAnimated(!pane->isAnimated()); break;
          case 2: pane->setReducedMotion(Chance(50)); break;
          case 3: pane->setSpecialGroup(Pick(pane->count() + 1) - 1); break;
          case 4: pane->setScaleFactor(1.0 + 0.5 * Pick(4)); break;
          case 5: pane->setScalePolicy(KyTaskPane::FollowScreen); break;
          case 6: pane->setPlainBackground(Chance(50) ? QColor(Qt::darkBlue) : QColor()); break;
          default: pane->showAnimated(); break;
        }
        break;
      }
      case 15: {  // keys on the bar
        pane->setFocus(Qt::TabFocusReason);
        QWidget* focus = QApplication::focusWidget();
        if (focus == nullptr || (focus != pane && !pane->isAncestorOf(focus))) break;
        static const Qt::Key kKeys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Up,    Qt::Key_Down,
                                        Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Home,  Qt::Key_End,
                                        Qt::Key_Tab,   Qt::Key_Plus,   Qt::Key_Minus, Qt::Key_F};
        const Qt::Key key = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
        Note("key " + std::to_string(static_cast<int>(key)));
        QTest::keyClick(focus, key, key == Qt::Key_F && Chance(50) ? Qt::ControlModifier : Qt::NoModifier);
        break;
      }
      default: {  // a model object freed behind the handles' back
        kybar::TKyGroups& groups = pane->Bar().Groups();
        if (groups.Count() == 0) break;
        kybar::TKyGroup* group = groups.Items(Pick(groups.Count()));
        if (Chance(50) && group->ItemCount() > 0) {
          Note("model item freed");
          group->DeleteItem(Pick(group->ItemCount()));
        } else {
          Note("model group freed");
          groups.Delete(groups.IndexOf(group));
        }
        break;
      }
    }
  }

  void Step() {
    switch (Pick(26)) {
      case 0:
      case 1: {  // a new pane, hosted somewhere
        const bool task = Chance(50);
        TKyBarWidget* pane = task ? new KyTaskPane : new TKyBarWidget;
        pane->setProperty("churn", ++FMade);
        if (task) ++FMadeTaskPanes;
        FPanes.emplace_back(pane);
        QWidget* window = Chance(80) ? (Chance(30) || FWindows.empty() ? NewWindow() : AnyWindow()) : nullptr;
        Host(pane, window);
        if (task && Chance(80)) FillHandles(*static_cast<KyTaskPane*>(pane));
        if (Chance(task ? 20 : 70)) Fill(*pane);
        if (Chance(60)) (window != nullptr ? window : pane)->show();
        Note(task ? "new task pane" : "new pane");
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
          auto* task = qobject_cast<KyTaskPane*>(pane);
          if (task != nullptr && Chance(70))
            FillHandles(*task);
          else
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
      case 17:
      case 18:
      case 19:
      case 20:
      case 21:
      case 22:
        TaskPaneStep();
        break;
      default:
        Note("events");
        QCoreApplication::processEvents();
        if (Chance(30)) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        break;
    }
  }

  // A KyTaskPane's handles against its model.
  bool CheckHandles(const KyTaskPane& pane) {
    const kybar::TKyGroups& groups = pane.Bar().Groups();
    int lastModel = -1;
    for (int g = 0; g < pane.count(); ++g) {
      const KyTaskGroup* group = pane.groupAt(g);
      if (group == nullptr || group->pane() != &pane || group->parent() != &pane || group->index() != g)
        return Fail("group handle " + std::to_string(g) + " is not in its place");
      const kybar::TKyGroup* model = group->modelGroup();
      if (model == nullptr) return Fail("group handle " + std::to_string(g) + " has no model group");
      const int at = groups.IndexOf(model);
      if (at <= lastModel) return Fail("group handle " + std::to_string(g) + "'s model group is not in order");
      lastModel = at;
      int lastItem = -1;
      for (int i = 0; i < group->count(); ++i) {
        const KyTaskItem* item = group->itemAt(i);
        if (item == nullptr || item->group() != group || item->parent() != group || item->index() != i ||
            pane.indexOf(item) != i)
          return Fail("item handle " + std::to_string(g) + "/" + std::to_string(i) + " is not in its place");
        const kybar::TKyCustomItem* made = item->modelItem();
        if (made == nullptr) return Fail("item handle " + std::to_string(g) + "/" + std::to_string(i) + " has no model item");
        const int itemAt = model->IndexOfItem(made);
        if (itemAt <= lastItem)
          return Fail("item handle " + std::to_string(g) + "/" + std::to_string(i) + "'s model item is not in order");
        lastItem = itemAt;
      }
    }
    for (const QPointer<KyTaskGroup>& group : FLooseGroups)
      if (group && (group->modelGroup() != nullptr || group->parent() != nullptr))
        return Fail("a taken group handle still belongs somewhere");
    for (const QPointer<KyTaskItem>& item : FLooseItems)
      if (item && (item->modelItem() != nullptr || item->parent() != nullptr))
        return Fail("a taken item handle still belongs somewhere");
    return true;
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
      if (const auto* task = qobject_cast<const KyTaskPane*>(&pane); task != nullptr && !CheckHandles(*task))
        return false;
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
  int FMadeTaskPanes = 0;
  std::vector<QPointer<TKyBarWidget>> FPanes;
  std::vector<QPointer<QWidget>> FWindows;
  // Handles the churn took out of their panes (it owns them).
  std::vector<QPointer<KyTaskGroup>> FLooseGroups;
  std::vector<QPointer<KyTaskItem>> FLooseItems;
  std::vector<QByteArray> FStates;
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
  gVerbose = verbose;
  qInstallMessageHandler(Messages);
  QApplication app(gArgc, gArgv);
  kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
  const int rc = TChurn(seed, verbose).Run(steps);
  kyplat::InstallFontEngine(nullptr);
  return rc;
}
