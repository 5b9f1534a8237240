// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A seeded random soak of the demonstration window on the headless backend
// with the fixed test face.
//
//   soak SEED STEPS [--verbose]
//
// Each step is one random action a user, a timer or the program could take:
// pointer moves, presses, releases, clicks, drags, the wheel, leaving the
// window, clock advances (timers tick, animations run), toggles, ShowAnimated,
// Animate on and off, skins and watermarks (through the window's own controls
// and directly), visibility changes inside updates, bar and window sizes from
// 0 to 2000, extreme progress positions and heights, content added and removed
// (also while groups animate), and item click handlers that do nothing, open
// the modal message box (timers may tick while it is open), change the skin,
// or free the bar (the window then builds a new one, as at its creation).
//
// After every step the bar's invariants are checked:
//   not left in an update;
//   every group 0 <= visible height <= full height, an expanded group at full
//   height, its timer running exactly while it opens or closes;
//   the show timer running exactly while the unfold effect is on;
//   the paint box as high as the content (0 or more) unless a group is
//   collapsing (then at least as high, with room below it); its buffer as
//   large as itself;
//   the scroll range the paint box's height, the scroll position inside it;
//   the hot object nil or one of the bar's live groups and items;
//   no exception reported to the application by any handler.
// A break prints the seed, the step and the last actions and exits with 1.
// The same seed always gives the same run.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "demo/unit1.h"
#include "kybar/kybar.h"
#include "kybar/startup.h"
#include "platform/controls/application.h"
#include "platform/controls/controls.h"
#include "platform/text/font_engine.h"

namespace {

using kybar::TKyBar;
using kybar::TKyGroup;

class TSoak {
 public:
  TSoak(std::uint64_t seed, bool verbose) : FRandom(seed), FSeed(seed), FVerbose(verbose) {}

  int Run(long steps) {
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    kyplat::InstallBackend(&FBackend);
    kybar::InitializeKyBar();
    kyplat::Application.Initialize();
    kyplat::Application.SetOnException([this](const std::exception& e) {
      Break(std::string("an exception reached the event loop: ") + e.what());
    });
    kyplat::Application.CreateForm(&demo::Form1);
    FForm = demo::Form1;
    FBackend.SetTargetForm(FForm);
    FForm->Show();
    kyplat::model::Flush();
    FBackend.SetMessageBoxHook([this](const kyplat::TMessageBoxRecord&) {
      // While the box is open, timers may tick.
      if (Chance(2)) FBackend.Advance(Between(1, 200));
    });
    AdoptBar();

    for (FStep = 1; FStep <= steps && !FBroken; ++FStep) {
      Act();
      kyplat::model::Flush();
      Check();
      if (FStep % 10000 == 0 && FStep < steps) {  // a long run shows how far it got
        std::printf("soak: seed %llu, %ld steps so far, 0 breaks\n",
                    static_cast<unsigned long long>(FSeed), FStep);
        std::fflush(stdout);
      }
    }
    const long done = FStep - 1;
    kyplat::Application.DestroyForms();
    demo::Form1 = nullptr;
    kyplat::Application.SetOnException(nullptr);
    kyplat::InstallBackend(nullptr);
    kyplat::InstallFontEngine(nullptr);
    if (FBroken) return 1;
    std::printf("soak: seed %llu, %ld steps, %ld checks, %ld message boxes, %ld bars freed: 0 breaks\n",
                static_cast<unsigned long long>(FSeed), done, FChecks, FMessageBoxes, FBarsFreed);
    return 0;
  }

 private:
  // ---- Randomness ----
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRandom); }
  bool Chance(int oneIn) { return Between(1, oneIn) == 1; }
  int ExtremeInt() {
    static const int values[] = {INT_MIN, INT_MIN + 1, -1000000, -1, 0, 1, 100, 1000000,
                                 INT_MAX - 1, INT_MAX};
    return values[Between(0, 9)];
  }

  // ---- The bar ----
  TKyBar* Bar() const { return FForm->Bar; }

  // The demonstration's bar as the window made it (its creation adds the
  // sample content and starts the unfold).
  void AdoptBar() { SetClickHandler(0); }

  // Item clicks: 0 the window's own (the modal message box), 1 nothing, 2 a
  // skin change, 3 freeing the bar.
  void SetClickHandler(int kind) {
    TKyBar* bar = Bar();
    switch (kind) {
      case 0:
        bar->SetOnMenuItemClick([this](kyplat::TObject* sender, int id) {
          ++FMessageBoxes;
          FForm->ItemClick(sender, id);
        });
        break;
      case 1:
        bar->SetOnMenuItemClick([](kyplat::TObject*, int) {});
        break;
      case 2:
        bar->SetOnMenuItemClick([this](kyplat::TObject*, int) { ChangeSkin(); });
        break;
      default:
        bar->SetOnMenuItemClick([this](kyplat::TObject*, int) {
          FFreeBar = true;
          TKyBar* old = Bar();
          FForm->Bar = nullptr;
          old->Free();
          ++FBarsFreed;
        });
        break;
    }
  }

  void ChangeSkin() {
    TKyBar* bar = Bar();
    if (bar == nullptr) return;
    kyplat::TImage* const skins[] = {FForm->BlueImg, FForm->OliveImg, FForm->SilverImg,
                                     FForm->Image2, FForm->BlueBgImg};
    const int pick = Between(0, 5);
    bar->SetSkin(pick == 5 ? nullptr : skins[pick]->Picture().Graphic());
    bar->Repaint();
  }

  // The window's track bar and second check box find the progress bar and
  // the check boxes by position in the sample content (a fixed layout in the
  // program itself); once the soak has moved them they are left alone.
  bool SampleLayoutIntact() const {
    const kybar::TKyGroups& groups = Bar()->Groups();
    if (groups.Count() < 2 || groups.Items(1)->ItemCount() < 7 || groups.Items(0)->ItemCount() < 3) {
      return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
      if (dynamic_cast<const kybar::TKyCheckBox*>(groups.Items(0)->Items()[i].get()) == nullptr) return false;
    }
    return dynamic_cast<const kybar::TKyProgressBar*>(groups.Items(1)->Items()[6].get()) != nullptr;
  }

  TKyGroup* AnyGroup() {
    kybar::TKyGroups& groups = Bar()->Groups();
    return groups.Count() == 0 ? nullptr : groups.Items(Between(0, groups.Count() - 1));
  }

  // A point in the window, mostly over the bar (its header bands lie at the
  // left, 12 pixels in).
  kyplat::TPoint AnyPoint() {
    const int w = std::max(FForm->ClientWidth(), 1);
    const int h = std::max(FForm->ClientHeight(), 1);
    if (Chance(5)) return {Between(-20, w + 20), Between(-20, h + 20)};
    const int barWidth = Bar() ? std::max(Bar()->Width(), 1) : w;
    return {Between(0, std::min(barWidth, w)), Between(0, h)};
  }

  // The middle of a random group's header band or of one of its menu items
  // (check boxes included), in the window's client coordinates.
  kyplat::TPoint AnyTarget() {
    TKyGroup* g = AnyGroup();
    if (g == nullptr) return AnyPoint();
    kyplat::TRect r = g->HeaderRect();
    if (!Chance(3)) {
      std::vector<const kybar::TKyMenuItem*> items;
      for (const auto& item : g->Items()) {
        if (const auto* m = dynamic_cast<const kybar::TKyMenuItem*>(item.get()); m && m->Visible()) {
          items.push_back(m);
        }
      }
      if (!items.empty()) r = items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))]->ItemRect();
    }
    const TKyBar* bar = Bar();
    const kybar::TFlickerFreePaintBox* box = bar->PaintBox();
    const auto mid = [](int a, int b) { return static_cast<int>((std::int64_t{a} + b) / 2); };
    return {bar->Left() + box->Left() + mid(r.Left, r.Right), bar->Top() + box->Top() + mid(r.Top, r.Bottom)};
  }

  void Log(const std::string& what) {
    FHistory.push_back(std::to_string(FStep) + ": " + what);
    if (FHistory.size() > 40) FHistory.pop_front();
    if (FVerbose) std::printf("%s\n", FHistory.back().c_str());
  }

  // ---- One step ----
  void Act() {
    if (Bar() == nullptr) {
      Log("the window builds a new bar");
      FForm->FormCreate(FForm);
      AdoptBar();
      return;
    }
    TKyBar* bar = Bar();
    const int kind = Between(0, 99);
    if (kind < 22) {
      const kyplat::TPoint p = AnyPoint();
      Log("move " + std::to_string(p.X) + "," + std::to_string(p.Y));
      FBackend.MouseMove(p.X, p.Y);
    } else if (kind < 26) {
      // Straight at a header or an item, where the last paint put it.
      const kyplat::TPoint p = AnyTarget();
      Log("click at a target " + std::to_string(p.X) + "," + std::to_string(p.Y));
      FBackend.MouseMove(p.X, p.Y);  // the pointer comes first, as a user's does
      if (Bar() != nullptr) FBackend.Click(p.X, p.Y);
    } else if (kind < 30) {
      const kyplat::TPoint p = AnyPoint();
      Log("click " + std::to_string(p.X) + "," + std::to_string(p.Y));
      FBackend.Click(p.X, p.Y, Chance(6) ? kyplat::mbRight : kyplat::mbLeft);
    } else if (kind < 34) {
      const kyplat::TPoint p = AnyPoint();
      if (FPressed) {
        Log("release " + std::to_string(p.X) + "," + std::to_string(p.Y));
        FBackend.MouseUp(kyplat::mbLeft, p.X, p.Y);
      } else {
        Log("press " + std::to_string(p.X) + "," + std::to_string(p.Y));
        FBackend.MouseDown(kyplat::mbLeft, p.X, p.Y);
      }
      FPressed = !FPressed;
    } else if (kind < 37) {
      kyplat::TPoint p = AnyPoint();
      Log("drag from " + std::to_string(p.X) + "," + std::to_string(p.Y));
      FBackend.MouseDown(kyplat::mbLeft, p.X, p.Y);
      for (int i = Between(1, 6); i > 0 && Bar() != nullptr; --i) {
        p = AnyPoint();
        FBackend.MouseMove(p.X, p.Y);
      }
      FBackend.MouseUp(kyplat::mbLeft, p.X, p.Y);
    } else if (kind < 40) {
      const kyplat::TPoint p = AnyPoint();
      const int delta = Chance(3) ? Between(-720, 720) : (Chance(2) ? 120 : -120);
      Log("wheel " + std::to_string(delta));
      FBackend.Wheel(delta, p.X, p.Y);
    } else if (kind < 42) {
      Log("leave");
      FBackend.Leave();
    } else if (kind < 58) {
      const int ms = Chance(10) ? Between(200, 1000) : (Chance(2) ? 30 : Between(1, 60));
      Log("advance " + std::to_string(ms));
      FBackend.Advance(ms);
    } else if (kind < 64) {
      if (TKyGroup* g = AnyGroup()) {
        Log("toggle " + g->Caption());
        g->Toggle();
      }
    } else if (kind < 66) {
      Log("show animated");
      if (Chance(2)) bar->ShowAnimated(); else FForm->Button1Click(FForm->Button1);
    } else if (kind < 68) {
      Log("animate switch");
      if (Chance(2)) {
        FForm->CheckBox1->SetChecked(!FForm->CheckBox1->Checked());
      } else {
        bar->SetAnimate(!bar->Animate());
      }
    } else if (kind < 71) {
      const int index = Between(-1, 4);
      Log("skin " + std::to_string(index));
      if (index < 0) {
        ChangeSkin();
      } else {
        FForm->ComboBox1->SetItemIndex(index);
        FForm->ComboBox1Change(FForm->ComboBox1);
      }
    } else if (kind < 73) {
      if (TKyGroup* g = AnyGroup()) {
        Log("watermark on " + g->Caption());
        kyplat::TImage* const marks[] = {FForm->BlueBgImg, FForm->OliveBgImg, FForm->SilverBgImg,
                                         FForm->Image2};
        const int pick = Between(0, 4);
        g->SetBackground(pick == 4 ? nullptr : marks[pick]->Picture().Graphic());
        if (Chance(2)) bar->Repaint();
      }
    } else if (kind < 76) {
      Log("visibility in an update");
      if (Chance(2) && SampleLayoutIntact()) {
        FForm->CheckBox2->SetChecked(!FForm->CheckBox2->Checked());
      } else if (TKyGroup* g = AnyGroup(); g != nullptr && g->ItemCount() > 0) {
        bar->BeginUpdate();
        for (int i = Between(1, 3); i > 0; --i) {
          auto& item = *g->Items()[static_cast<std::size_t>(Between(0, g->ItemCount() - 1))];
          item.SetVisible(!item.Visible());
        }
        bar->EndUpdate();
      }
    } else if (kind < 80) {
      const int width = Chance(3) ? Between(0, 40) : Between(0, 2000);
      Log("bar width " + std::to_string(width));
      bar->SetWidth(width);
    } else if (kind < 82) {
      const int w = Between(0, 2000);
      const int h = Between(0, 2000);
      Log("window " + std::to_string(w) + "x" + std::to_string(h));
      FForm->SetClientSize(w, h);
    } else if (kind < 85) {
      Log("progress position");
      if (Chance(2) && SampleLayoutIntact()) {
        FForm->TrackBar1->SetPosition(Between(-10, 110));
      } else if (TKyGroup* g = AnyGroup()) {
        for (const auto& item : g->Items()) {
          if (auto* p = dynamic_cast<kybar::TKyProgressBar*>(item.get())) {
            p->SetPosition(ExtremeInt());
            break;
          }
        }
      }
    } else if (kind < 91) {
      AddContent();
    } else if (kind < 94) {
      RemoveContent();
    } else if (kind < 97) {
      const int handler = Between(0, 3);
      Log("click handler " + std::to_string(handler));
      SetClickHandler(handler);
    } else {
      Log("repaint");
      bar->Repaint();
    }
  }

  // Content added at any time, during animations too, mostly outside an
  // update (shown by the next repaint) and sometimes inside one.
  void AddContent() {
    TKyBar* bar = Bar();
    const bool update = Chance(2);
    if (update) bar->BeginUpdate();
    TKyGroup* g = AnyGroup();
    const int what = Between(0, 6);
    Log("add content " + std::to_string(what) + (update ? " in an update" : ""));
    if (g == nullptr || what == 0) {
      g = bar->Groups().Add("Soak group " + std::to_string(FStep), Chance(3));
      g->SetImageIndex(Between(-1, 3));
    } else if (what == 1) {
      g->AddItem("Soak item " + std::to_string(FStep), "a hint", Between(0, 30), Between(-1, 12));
    } else if (what == 2) {
      g->AddCheckBox("Soak check box", "", Between(0, 30), Chance(2), !Chance(4), Chance(2));
    } else if (what == 3) {
      g->AddLine(std::string(static_cast<std::size_t>(Between(0, 120)), 'w') + " words",
                 kyplat::clBlue, {}, Chance(2));
    } else if (what == 4) {
      g->AddPicture(Chance(3) ? nullptr : FForm->Image2->Picture().Graphic());
    } else {
      // Extreme progress bars: mostly ordinary heights, rarely a huge one
      // (the content is then cut at what the buffer holds) that goes again
      // soon.
      int height = Between(-50, 200);
      if (Chance(400)) height = ExtremeInt();
      g->AddProgressBar(ExtremeInt(), ExtremeInt(), ExtremeInt(), height, kyplat::clRed,
                        kyplat::clBlue);
      if (height > 100000) FHugeItems.push_back(FStep);
    }
    if (update) bar->EndUpdate();
    if (Chance(2)) bar->Repaint();
  }

  void RemoveContent() {
    TKyBar* bar = Bar();
    kybar::TKyGroups& groups = bar->Groups();
    if (groups.Count() == 0) return;
    const int what = Between(0, 9);
    const int gi = Between(0, groups.Count() - 1);
    TKyGroup* g = groups.Items(gi);
    if (what == 0 && groups.Count() > 1) {
      Log("delete group " + g->Caption());
      groups.Delete(gi);
    } else if (what == 1 && g->ItemCount() > 0) {
      Log("clear " + g->Caption());
      g->Clear();
    } else if (g->ItemCount() > 0) {
      Log("delete an item of " + g->Caption());
      g->DeleteItem(Between(0, g->ItemCount() - 1));
    }
    if (Chance(2)) bar->Repaint();
  }

  // ---- Invariants ----
  void Break(const std::string& what) {
    if (FBroken) return;
    FBroken = true;
    std::printf("soak: seed %llu, step %ld: %s\nlast actions:\n",
                static_cast<unsigned long long>(FSeed), FStep, what.c_str());
    for (const std::string& line : FHistory) std::printf("  %s\n", line.c_str());
    std::fflush(stdout);
  }

  void Expect(bool ok, const std::string& what) {
    ++FChecks;
    if (!ok) Break(what);
  }

  void Check() {
    TKyBar* bar = Bar();
    if (bar == nullptr || FBroken) return;
    Expect(!bar->Updating(), "the bar is left in an update");
    bool collapsing = false;
    std::vector<const kyplat::TObject*> live;
    const kybar::TKyGroups& groups = bar->Groups();
    for (int i = 0; i < groups.Count(); ++i) {
      const TKyGroup* g = groups.Items(i);
      live.push_back(g);
      for (const auto& item : g->Items()) live.push_back(item.get());
      const std::string name = "group " + std::to_string(i) + " (" + g->Caption() + ")";
      Expect(g->VisibleHeight() >= 0 && g->VisibleHeight() <= g->FullHeight(),
             name + ": visible height " + std::to_string(g->VisibleHeight()) + " outside 0 .. " +
                 std::to_string(g->FullHeight()));
      // 16 or more, except for a group whose header lies at the end of the
      // int range (after INT_MAX-high items), where the running position
      // stops and the body measures less, down to 0.
      Expect(g->FullHeight() >= 0, name + ": full height " + std::to_string(g->FullHeight()));
      if (g->State() == kybar::gsExpanded) {
        Expect(g->VisibleHeight() == g->FullHeight(),
               name + ": expanded at " + std::to_string(g->VisibleHeight()) + " of " +
                   std::to_string(g->FullHeight()));
      }
      const bool animating = g->State() == kybar::gsExpanding || g->State() == kybar::gsCollapsing;
      Expect(g->Timer()->Enabled() == animating, name + ": timer running " +
                                                     std::to_string(g->Timer()->Enabled()) +
                                                     " in state " + std::to_string(static_cast<int>(g->State())));
      if (g->State() == kybar::gsCollapsing) collapsing = true;
    }
    const kybar::TFlickerFreePaintBox* box = bar->PaintBox();
    Expect(bar->ShowTimer()->Enabled() == box->Effect(), "show timer running " +
                                                            std::to_string(bar->ShowTimer()->Enabled()) +
                                                            " with the effect " +
                                                            std::to_string(box->Effect()));
    const int content = bar->ContentHeight();
    Expect(content >= 0, "content height " + std::to_string(content));
    if (!bar->LayoutDirty()) {
      // While a group collapses the paint box keeps the room below the
      // content that the last layout pass gave it (a height change alone
      // lays nothing out), never more than a buffer holds.
      const int held = TKyBar::MaxContentHeight(box->Width());
      if (collapsing) {
        Expect(box->Height() >= content && box->Height() <= std::max(content, held),
               "paint box height " + std::to_string(box->Height()) + ", content " +
                   std::to_string(content) + " (collapsing)");
      } else {
        Expect(box->Height() == content, "paint box height " + std::to_string(box->Height()) +
                                             ", content " + std::to_string(content));
      }
    }
    Expect(box->Buffer()->Width() == box->Width() && box->Buffer()->Height() == box->Height(),
           "the buffer is not the paint box's size");
    kyplat::TControlScrollBar& vert = bar->VertScrollBar();
    Expect(vert.Range() == box->Height(), "scroll range " + std::to_string(vert.Range()) +
                                              ", paint box " + std::to_string(box->Height()));
    Expect(vert.Position() >= 0 && vert.Position() <= vert.MaxPosition(),
           "scroll position " + std::to_string(vert.Position()) + " outside 0 .. " +
               std::to_string(vert.MaxPosition()));
    const kyplat::TObject* hot = bar->Hot();
    Expect(hot == nullptr || std::find(live.begin(), live.end(), hot) != live.end(),
           "the hot object is neither nil nor alive");
    // A huge item goes again a few steps after it came.
    if (!FHugeItems.empty() && FStep - FHugeItems.front() > 5) {
      FHugeItems.clear();
      for (int i = 0; i < groups.Count(); ++i) {
        TKyGroup* g = groups.Items(i);
        for (int k = g->ItemCount() - 1; k >= 0; --k) {
          auto* p = dynamic_cast<const kybar::TKyProgressBar*>(g->Items()[static_cast<std::size_t>(k)].get());
          if (p != nullptr && p->BarHeight() > 100000) g->DeleteItem(k);
        }
      }
      bar->Repaint();
    }
  }

  kyplat::THeadlessBackend FBackend;
  demo::TForm1* FForm = nullptr;
  std::mt19937_64 FRandom;
  std::uint64_t FSeed;
  bool FVerbose;
  long FStep = 0;
  long FChecks = 0;
  long FMessageBoxes = 0;
  long FBarsFreed = 0;
  bool FPressed = false;
  bool FFreeBar = false;
  bool FBroken = false;
  std::vector<long> FHugeItems;
  std::deque<std::string> FHistory;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak SEED STEPS [--verbose]\n");
    return 2;
  }
  const std::uint64_t seed = std::strtoull(argv[1], nullptr, 10);
  const long steps = std::strtol(argv[2], nullptr, 10);
  const bool verbose = argc > 3 && std::string(argv[3]) == "--verbose";
  TSoak soak(seed, verbose);
  return soak.Run(steps);
}
