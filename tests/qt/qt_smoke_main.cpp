// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// qt_smoke: a small window on the Qt backend for trying it on a real display
// (or under Xvfb with xdotool). Not run by ctest.
//
//   qt_smoke [seconds]
//
// Left: a scrolling control 200 wide with a tall striped custom control in it;
// then a splitter; the rest is a panel with a button, a check box, a
// drop-down list, a label, a track bar and a small custom control with the
// hand cursor and a hint. Every event that reaches the model is printed on
// stdout, one line each, so a script can follow what the pointer did. With a
// number of seconds the program closes its window by itself after that time.
// Sanitizer builds on X11: LSAN_OPTIONS=suppressions=tests/qt/lsan_xcb.supp.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "backends/qt/qt_backend.h"
#include "platform/controls/controls.h"
#include "platform/controls/stdctrls.h"

namespace {

using namespace kyplat;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Stripes 50 pixels high, each with its number; the one under the pointer is
// highlighted.
class TStripes final : public TCustomControl {
 public:
  explicit TStripes(TComponent* owner) : TCustomControl(owner) {}

  void Paint() override {
    TCanvas& canvas = Canvas();
    for (int i = 0; i * 50 < Height(); ++i) {
      const bool hot = i == FHot;
      canvas.Brush().SetColor(hot ? RGB(0xFF, 0xE0, 0x80) : i % 2 ? RGB(0xDD, 0xE6, 0xFF)
                                                                  : RGB(0xF4, 0xF7, 0xFF));
      canvas.FillRect(Rect(0, i * 50, Width(), i * 50 + 50));
      canvas.Font().SetColor(RGB(0x21, 0x3B, 0x8C));
      canvas.TextOut(8, i * 50 + 18, "stripe " + std::to_string(i));
    }
  }
  void MouseLeave() override {
    Say("stripes leave");
    SetHot(-1);
  }
  // Scrolling moves the stripes: say where they are.
  void SetBounds(int left, int top, int width, int height) override {
    const bool moved = top != Top();
    TCustomControl::SetBounds(left, top, width, height);
    if (moved) Say("stripes top " + std::to_string(Top()));
  }

 protected:
  void MouseMove(TShiftState shift, int x, int y) override {
    Say("stripes move " + std::to_string(x) + "," + std::to_string(y));
    SetHot(y / 50);
    TCustomControl::MouseMove(shift, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override {
    Say("stripes up " + std::to_string(x) + "," + std::to_string(y));
    TCustomControl::MouseUp(button, shift, x, y);
  }

 private:
  void SetHot(int hot) {
    if (hot == FHot) return;
    FHot = hot;
    Invalidate();
  }
  int FHot = -1;
};

class TSmokeForm final : public TForm {
 public:
  explicit TSmokeForm(TComponent* owner) : TForm(owner) {
    SetCaption("Qt backend smoke test");
    SetBounds(100, 80, Width(), Height());
    SetClientSize(600, 400);

    auto* scroller = Create<TScrollingWinControl>(this);
    scroller->SetBounds(0, 0, 200, 400);
    scroller->SetColor(clWhite);
    scroller->SetParent(this);
    scroller->VertScrollBar().SetTracking(true);
    scroller->SetOnResize([scroller](TObject*) {
      Say("scroller resize " + std::to_string(scroller->Width()) + " client " +
          std::to_string(scroller->ClientWidth()));
    });
    auto* stripes = Create<TStripes>(this);
    stripes->SetBounds(0, 0, 183, 1000);
    stripes->SetParent(scroller);
    scroller->SetOnResize([scroller, stripes](TObject*) {
      stripes->SetWidth(scroller->ClientWidth());
      Say("scroller width " + std::to_string(scroller->Width()) + " position " +
          std::to_string(scroller->VertScrollBar().Position()));
    });
    scroller->SetAlign(alLeft);

    auto* splitter = Create<TSplitter>(this);
    splitter->SetBounds(200, 0, 3, 400);
    splitter->SetResizeStyle(rsUpdate);
    splitter->SetParent(this);

    auto* panel = Create<TPanel>(this);
    panel->SetBounds(203, 0, 397, 400);
    panel->SetParent(this);
    panel->SetAlign(alClient);

    auto* button = Create<TButton>(this);
    button->SetBounds(8, 8, 97, 25);
    button->SetCaption("Show animate");
    button->SetParent(panel);
    button->SetOnClick([](TObject*) { Say("button click"); });

    auto* check = Create<TCheckBox>(this);
    check->SetBounds(8, 48, 120, 17);
    check->SetCaption("use animations");
    check->SetChecked(true);
    check->SetParent(panel);
    check->SetOnClick(
        [check](TObject*) { Say(std::string("check ") + (check->Checked() ? "on" : "off")); });

    auto* label = Create<TLabel>(this);
    label->SetBounds(8, 80, 40, 13);
    label->SetCaption("Skin :");
    label->SetParent(panel);

    auto* combo = Create<TComboBox>(this);
    combo->SetBounds(8, 96, 121, 21);
    for (const char* item : {"Default (blue)", "Olive green", "Silver", "None"})
      combo->Items().Add(item);
    combo->SetItemIndex(0);
    combo->SetParent(panel);
    combo->SetOnChange([combo](TObject*) { Say("combo " + std::to_string(combo->ItemIndex())); });

    auto* track = Create<TTrackBar>(this);
    track->SetBounds(8, 136, 150, 45);
    track->SetMax(100);
    track->SetFrequency(5);
    track->SetParent(panel);
    track->SetOnChange([track](TObject*) { Say("track " + std::to_string(track->Position())); });

    auto* hot = Create<TStripes>(this);
    hot->SetBounds(8, 200, 150, 50);
    hot->SetCursor(crHand);
    hot->SetHint("A hint from the model");
    hot->SetShowHint(true);
    hot->SetParent(panel);
    hot->SetOnClick([](TObject*) { Application.MessageBox("Clicked the hand area."); });

    SetOnClose([](TObject*) { Say("close"); });
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto backend = kyqt::InstallQtBackend(argc, argv);
  Screen.Cursors[crHand] = LoadCursor(nullptr, IDC_HAND);
  Application.Initialize();
  Application.SetTitle("qt_smoke");
  TSmokeForm* form = nullptr;
  Application.CreateForm(&form);
  if (argc > 1) {
    const int seconds = std::atoi(argv[1]);
    auto* quit = Create<TTimer>(form);
    quit->SetInterval(seconds * 1000);
    quit->SetOnTimer([](TObject*) { Application.Terminate(); });
  }
  Say("ready");
  Application.Run();
  Say("done");
  return 0;
}
