// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// snapshot DIR: pictures of the demonstration window, for the README and for
// looking at the program on a machine without a display.
//
// Starts the same window as Project1, on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise, drives it through the model's public API
// and writes PNG pictures of the whole client area (the form's widget, native
// controls included) into DIR:
//
//   window.png          as it is first shown: the unfold animation's first
//                       frame, which FormCreate starts
//   content.png         after the unfold: the sample content in full
//   content@2x.png      the same on a screen of device pixel ratio 2 (the
//                       tool runs itself again with QT_SCALE_FACTOR=2): the
//                       window twice as large, drawn in the screen's pixels
//   hover.png           the pointer over the first group's header
//   unfold.png          the unfold animation's fifth frame of nine
//   narrow.png          the bar 120 pixels wide
//   skin-<name>.png     one per entry of the skin combo box, chosen as a user
//                       chooses it (ItemIndex, then the change handler)
//   rtl.png             the bar right to left (TKyBar::SetRightToLeft), the
//                       pointer over the first group's header
//   rtl-plain.png       the same without a skin, 160 pixels wide (the scroll
//                       bar on its left)
//
// Animation frames are stepped by calling the bar's timer handler directly
// between two pictures, so every run gives the same pictures; Qt's event
// loop only runs to settle the native widgets in between.
//
// Exit status: 0 when every picture is written, 1 otherwise, 2 for usage.

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "backends/qt/qt_backend.h"
#include "demo/unit1.h"
#include "kybar/startup.h"
#include "platform/backend.h"
#include "platform/controls/application.h"

namespace {

using demo::Form1;

// Lets Qt handle what is pending (layout of native widgets, deferred
// deletes) for a short while, then has the model present everything.
void Settle() {
  QElapsedTimer clock;
  clock.start();
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (clock.elapsed() < 30);
  kyplat::model::Flush();
}

// The form's top-level widget: the Qt backend's mirror of the form, or, if it
// keeps none, the visible top-level widget titled like the form.
QWidget* FormWidget(const kyqt::TQtBackend& backend) {
  if (QWidget* widget = backend.WidgetOf(*Form1)) return widget;
  const QString caption = QString::fromStdString(Form1->Caption());
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible() && widget->windowTitle() == caption) return widget;
  return nullptr;
}

class TSnapshots {
 public:
  TSnapshots(const kyqt::TQtBackend& backend, std::filesystem::path dir)
      : FBackend(backend), FDir(std::move(dir)) {}

  // Writes the window's picture as DIR/name; `scale` is the screen's device
  // pixel ratio, which the picture's size holds.
  void Take(const std::string& name, int scale = 1) {
    kyplat::model::Flush();
    QWidget* widget = FormWidget(FBackend);
    const std::string path = (FDir / name).string();
    if (widget == nullptr) {
      std::fprintf(stderr, "snapshot: %s: the window has no widget\n", name.c_str());
      FFailed = true;
      return;
    }
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB888);
    if (image.width() != scale * Form1->ClientWidth() || image.height() != scale * Form1->ClientHeight())
      std::fprintf(stderr, "snapshot: %s: the widget is %dx%d, the form's client area %dx%d at %d\n",
                   name.c_str(), image.width(), image.height(), Form1->ClientWidth(),
                   Form1->ClientHeight(), scale);
    if (!image.save(QString::fromStdString(path), "PNG")) {
      std::fprintf(stderr, "snapshot: cannot write %s\n", path.c_str());
      FFailed = true;
      return;
    }
    std::printf("%s (%dx%d)\n", path.c_str(), image.width(), image.height());
  }

  bool Failed() const { return FFailed; }

 private:
  const kyqt::TQtBackend& FBackend;
  std::filesystem::path FDir;
  bool FFailed = false;
};

// Runs the bar's unfold animation to its end, one frame per call of its
// timer handler; bounded, whatever the bar does.
void FinishUnfold(kybar::TKyBar& bar) {
  for (int i = 0; i < 20 && bar.ShowTimer()->Enabled(); ++i) bar.ShowTimerTick(bar.ShowTimer());
}

// "Default (blue)" -> "default-blue".
std::string Slug(const std::string& text) {
  std::string slug;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0) {
      slug += static_cast<char>(std::tolower(u));
    } else if (!slug.empty() && slug.back() != '-') {
      slug += '-';
    }
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  return slug.empty() ? "unnamed" : slug;
}

void ChooseSkin(int index) {
  Form1->ComboBox1->SetItemIndex(index);
  Form1->ComboBox1Change(Form1->ComboBox1);
}

// content@2x.png: Qt takes its scale factor once, at start, so the tool runs
// itself again with QT_SCALE_FACTOR=2 and writes that one picture there.
bool DenseScreenRun(char** argv) {
  const pid_t child = fork();
  if (child < 0) {
    std::perror("snapshot: fork");
    return false;
  }
  if (child == 0) {
    setenv("QT_SCALE_FACTOR", "2", 1);
    setenv("KYBAR_SNAPSHOT_DENSE", "1", 1);
    execv("/proc/self/exe", argv);
    std::perror("snapshot: exec");
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return false;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "snapshot: the run for content@2x.png failed\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argc > 0 ? argv[0] : "snapshot");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "snapshot: cannot create %s: %s\n", dir.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  // Before the QApplication exists: Qt reads it once.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The run for content@2x.png (see DenseScreenRun).
  const bool dense = std::getenv("KYBAR_SNAPSHOT_DENSE") != nullptr;

  auto backend = kyqt::InstallQtBackend(argc, argv);
  kybar::InitializeKyBar();
  kyplat::Application.Initialize();
  kyplat::Application.CreateForm(&Form1);
  kybar::TKyBar& bar = *Form1->Bar;
  TSnapshots snapshots(*backend, dir);

  // As it is first shown: FormCreate drew the unfold's first frame and
  // started its timer, which is held while Qt settles the window, so that no
  // tick of the real clock moves the picture on.
  const bool unfolding = bar.ShowTimer()->Enabled();
  bar.ShowTimer()->SetEnabled(false);
  Form1->Show();
  Settle();
  if (!dense) snapshots.Take("window.png");

  // The animation played to its end: the window with its content.
  bar.ShowTimer()->SetEnabled(unfolding);
  FinishUnfold(bar);
  Settle();
  if (dense) {
    snapshots.Take("content@2x.png", 2);
    kyplat::Application.DestroyForms();
    return snapshots.Failed() ? 1 : 0;
  }
  snapshots.Take("content.png");

  // The pointer over the first group's header, then gone again.
  kyplat::model::MouseMove(*Form1, kyplat::TPoint{100, 20}, kyplat::TShiftState{});
  Settle();
  snapshots.Take("hover.png");
  kyplat::model::MouseLeave(*Form1);
  Settle();

  // The fifth of the unfold animation's nine frames: ShowAnimated shows the
  // first, each tick the next.
  const bool animate = bar.Animate();
  bar.SetAnimate(true);
  bar.ShowAnimated();
  for (int i = 1; i < 5 && bar.ShowTimer()->Enabled(); ++i) bar.ShowTimerTick(bar.ShowTimer());
  snapshots.Take("unfold.png");
  FinishUnfold(bar);
  bar.SetAnimate(animate);
  Settle();

  // A narrow bar: what dragging the splitter to the left gives.
  const int width = bar.Width();
  bar.SetWidth(120);
  Settle();
  snapshots.Take("narrow.png");
  bar.SetWidth(width);
  Settle();

  // Every skin of the combo box, then back to the first.
  const int skins = Form1->ComboBox1->Items().Count();
  for (int i = 0; i < skins; ++i) {
    ChooseSkin(i);
    Settle();
    snapshots.Take("skin-" + Slug(Form1->ComboBox1->Items()[i]) + ".png");
  }
  if (skins > 0) ChooseSkin(0);
  Settle();

  // Right to left: the same content mirrored, hovered where the first
  // header's caption now is.
  bar.SetRightToLeft(true);
  Settle();
  kyplat::model::MouseMove(*Form1, kyplat::TPoint{bar.Width() - 100, 20}, kyplat::TShiftState{});
  Settle();
  snapshots.Take("rtl.png");
  kyplat::model::MouseLeave(*Form1);
  for (int i = 0; i < skins; ++i) {
    if (Slug(Form1->ComboBox1->Items()[i]) != "none") continue;
    ChooseSkin(i);
    break;
  }
  bar.SetWidth(160);
  Settle();
  snapshots.Take("rtl-plain.png");
  bar.SetWidth(width);
  if (skins > 0) ChooseSkin(0);
  bar.SetRightToLeft(false);
  Settle();

  kyplat::Application.DestroyForms();
  const bool denseFailed = !DenseScreenRun(argv);
  return snapshots.Failed() || denseFailed ? 1 : 0;
}
