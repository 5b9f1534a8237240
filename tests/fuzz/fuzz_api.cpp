// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Fuzz target: the input is a program of public calls on one bar, on the
// headless backend with the fixed test face. Byte 0 picks the text encoding
// (bit 0: UTF-8) and whether animations run (bit 1); then each call is an
// operation byte and its arguments: groups added, inserted, deleted and
// cleared; menu items, check boxes, lines (their text from the input),
// pictures and progress bars added, inserted and deleted; group states
// (toggle, expand all, collapse all), check states, progress positions and
// heights; the scale, the skin, a watermark, the width and the height;
// update nesting; keys, pointer moves, clicks and the wheel; the clock;
// accessible actions; a click handler that frees the bar (at most 40 calls
// an input, sizes kept small: an input stays under 100 ms under ASan, large
// content is the limits tests' and the soak's). After every call
// that leaves the bar out of an update its invariants are checked:
//   no exception reported to the application;
//   0 <= content height <= what a buffer of the paint box's width holds;
//   the paint box covers the content at the scale (or stops at the limit),
//   at least that while a group collapses; its buffer is its size at the
//   scale;
//   the scroll range is the paint box's height, the position inside it;
//   every group's visible height within 0 .. its full height, its timer
//   running exactly while it opens or closes;
//   the hot object nil or one of the bar's live objects.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.h"
#include "fuzz_backend.h"
#include "fuzz_bar_check.h"
#include "fuzz_check.h"
#include "kybar/kybar.h"
#include "kybar/startup.h"
#include "platform/controls/accessible.h"
#include "platform/controls/application.h"
#include "platform/controls/controls.h"
#include "platform/controls/image_list_component.h"
#include "platform/controls/keys.h"
#include "platform/graphics/bitmap.h"
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"

namespace {

using kybar::TKyBar;
using kybar::TKyGroup;

kyplat::THeadlessBackend& Backend() { return kyfuzz::Backend(); }

// The input, read from the front; past its end every read gives 0.
class TReader {
 public:
  TReader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
  bool More() const { return FAt < FSize; }
  std::uint8_t Byte() { return FAt < FSize ? FData[FAt++] : 0; }
  int Pick(int n) { return n <= 0 ? 0 : Byte() % n; }
  std::string Text() {
    const int n = Pick(24);
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(Byte()));
    return s;
  }
  template <class T, std::size_t N>
  T From(const T (&table)[N]) {
    return table[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
  }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FAt = 0;
};

const int kPositions[] = {INT_MIN, -1, 0, 1, 40, 100, 101, INT_MAX};
const int kHeights[] = {INT_MIN, -3, 0, 1, 20, 300, 900};
const double kScales[] = {1.0, 1.25, 1.5, 2.0, 2.5, 3.0};
const int kWidths[] = {0, 1, 30, 64, 65, 150, 217, 218, 300};
const int kBarHeights[] = {0, 1, 40, 100, 300, 700};
const std::uint16_t kKeys[] = {kyplat::VK_TAB,    kyplat::VK_UP,       kyplat::VK_DOWN,
                               kyplat::VK_LEFT,   kyplat::VK_RIGHT,    kyplat::VK_HOME,
                               kyplat::VK_END,    kyplat::VK_PRIOR,    kyplat::VK_NEXT,
                               kyplat::VK_SPACE,  kyplat::VK_RETURN,   kyplat::VK_MULTIPLY,
                               kyplat::VK_DIVIDE, kyplat::VK_ADD,      kyplat::VK_SUBTRACT,
                               kyplat::VK_APPS,   kyplat::VK_ESCAPE};

class TProgram {
 public:
  TProgram(const std::uint8_t* data, std::size_t size) : FIn(data, size), FBackend(Backend()) {}

  void Run() {
    const std::uint8_t head = FIn.Byte();
    kyplat::SetTextEncoding((head & 1) ? kyplat::TTextEncoding::Utf8
                                       : kyplat::TTextEncoding::Windows1252);
    kyplat::Application.SetOnException([this](const std::exception&) { ++FReported; });
    FForm = kyplat::CreateUnowned<kyplat::TForm>();
    FForm->SetClientSize(480, 360);
    FBackend.SetTargetForm(FForm.get());
    FForm->Show();
    FIcons = kyplat::Create<kyplat::TImageListComponent>(FForm.get(), 16, 16);
    FIcons->Add(*Picture(16, 16, 0x3366CC), nullptr);
    FSkin = Picture(kybar::kSkinWidth, kybar::kSkinHeight, 0xD8E4F8);
    FWatermark = Picture(60, 40, 0x99BB77);
    FPhoto = Picture(40, 90, 0x555577);
    NewBar(head);
    for (int step = 0; step < 40 && FIn.More(); ++step) {
      Call();
      if (FBar == nullptr) NewBar(head);
      Check();
    }
    if (FBar != nullptr && FBar->Updating()) FBar->EndUpdate();
    Check();
    FForm.reset();
    kyplat::Application.SetOnException(nullptr);
    FUZZ_CHECK(FReported == 0);
  }

 private:
  static std::unique_ptr<kyplat::TBitmap> Picture(int w, int h, std::uint32_t rgb) {
    auto b = std::make_unique<kyplat::TBitmap>(w, h, kyplat::TPixelFormat::pf24bit);
    b->Canvas().Brush().SetColor(kyplat::FromHex(rgb));
    b->Canvas().FillRect(kyplat::Rect(0, 0, w, h));
    return b;
  }

  void NewBar(std::uint8_t head) {
    FBar = kyplat::Create<TKyBar>(FForm.get());
    FBar->SetParent(FForm.get());
    FBar->SetAnimate((head & 2) != 0);
    FBar->SetItemIcons(FIcons);
    FBar->SetOnMenuItemClick([this](kyplat::TObject*, int id) {
      // Items with an id of 13 free the bar from their own click.
      if (id == 13 && FBar != nullptr) {
        TKyBar* bar = FBar;
        FBar = nullptr;
        bar->Free();
      }
    });
  }

  TKyGroup* AnyGroup() {
    const int n = FBar->Groups().Count();
    return n == 0 ? nullptr : FBar->Groups().Items(FIn.Pick(n));
  }

  void Call() {
    TKyBar& bar = *FBar;
    switch (FIn.Pick(26)) {
      case 0: bar.Groups().Add(FIn.Text(), (FIn.Byte() & 1) != 0); break;
      case 1: bar.Groups().Insert(FIn.Pick(bar.Groups().Count() + 1), FIn.Text(), (FIn.Byte() & 1) != 0); break;
      case 2:
        if (bar.Groups().Count() > 0) bar.Groups().Delete(FIn.Pick(bar.Groups().Count()));
        break;
      case 3:
        if (FIn.Pick(8) == 0) bar.Groups().Clear();
        break;
      case 4:
        if (TKyGroup* g = AnyGroup()) g->AddItem(FIn.Text(), FIn.Text(), FIn.Pick(16), FIn.Pick(3) - 1);
        break;
      case 5:
        if (TKyGroup* g = AnyGroup())
          g->AddCheckBox(FIn.Text(), FIn.Text(), FIn.Pick(16), (FIn.Byte() & 1) != 0,
                         (FIn.Byte() & 1) != 0, (FIn.Byte() & 1) != 0);
        break;
      case 6:
        if (TKyGroup* g = AnyGroup()) {
          kyplat::TFontStyles style;
          if (FIn.Byte() & 1) style = {kyplat::fsBold};
          g->AddLine(FIn.Text(), kyplat::clBtnText, style, (FIn.Byte() & 1) != 0);
        }
        break;
      case 7:
        if (TKyGroup* g = AnyGroup())
          g->AddProgressBar(FIn.From(kPositions), FIn.From(kPositions), FIn.From(kPositions),
                            FIn.From(kHeights), kyplat::clRed, kyplat::clBlue);
        break;
      case 8:
        if (TKyGroup* g = AnyGroup()) g->AddPicture((FIn.Byte() & 1) ? FPhoto.get() : FWatermark.get());
        break;
      case 9:
        if (TKyGroup* g = AnyGroup()) {
          const int at = FIn.Pick(g->ItemCount() + 1);
          switch (FIn.Pick(3)) {
            case 0: g->InsertItem(at, FIn.Text(), FIn.Text(), FIn.Pick(16), 0); break;
            case 1: g->InsertCheckBox(at, FIn.Text(), "", FIn.Pick(16), true, true, false); break;
            default: g->InsertLine(at, FIn.Text(), kyplat::clBlue, {}, true); break;
          }
        }
        break;
      case 10:
        if (TKyGroup* g = AnyGroup(); g != nullptr && g->ItemCount() > 0) g->DeleteItem(FIn.Pick(g->ItemCount()));
        break;
      case 11:
        if (TKyGroup* g = AnyGroup(); g != nullptr && FIn.Pick(6) == 0) g->Clear();
        break;
      case 12:
        if (TKyGroup* g = AnyGroup()) g->Toggle();
        break;
      case 13: (FIn.Byte() & 1) ? bar.ExpandAll() : bar.CollapseAll(); break;
      case 14:
        if (TKyGroup* g = AnyGroup(); g != nullptr && g->ItemCount() > 0) {
          kybar::TKyCustomItem* item = g->Items()[static_cast<std::size_t>(FIn.Pick(g->ItemCount()))].get();
          if (auto* box = dynamic_cast<kybar::TKyCheckBox*>(item)) box->SetChecked(!box->Checked());
          if (auto* progress = dynamic_cast<kybar::TKyProgressBar*>(item)) progress->SetPosition(FIn.From(kPositions));
          if (FIn.Byte() & 1) item->SetVisible(!item->Visible());
        }
        break;
      case 15: bar.SetScale(FIn.From(kScales)); break;
      case 16: bar.SetSkin((FIn.Byte() & 1) ? FSkin.get() : nullptr); break;
      case 17:
        if (TKyGroup* g = AnyGroup()) g->SetBackground((FIn.Byte() & 1) ? FWatermark.get() : nullptr);
        break;
      case 18: bar.SetWidth(FIn.From(kWidths)); break;
      case 19: bar.SetHeight(FIn.From(kBarHeights)); break;
      case 20: bar.Updating() ? bar.EndUpdate() : bar.BeginUpdate(); break;
      case 21: FBackend.PressKey(FIn.From(kKeys), (FIn.Byte() & 1) ? kyplat::TShiftState{kyplat::ssShift} : kyplat::TShiftState{}); break;
      case 22: {
        const int x = FIn.Byte() * 2;
        const int y = FIn.Byte() * 2;
        switch (FIn.Pick(4)) {
          case 0: FBackend.MouseMove(x, y); break;
          case 1: FBackend.MouseMove(x, y); FBackend.Click(x, y); break;
          case 2: FBackend.Wheel((FIn.Byte() & 1) ? FIn.From(kPositions) : (FIn.Pick(9) - 4) * 60, x, y); break;
          default: FBackend.Leave(); break;
        }
        break;
      }
      case 23: FBackend.Advance(FIn.Pick(8) * 30); break;
      case 24: {
        kyplat::TAccessibleNode* root = bar.AccessibleRoot();
        if (root == nullptr || root->ChildCount() == 0) break;
        kyplat::TAccessibleNode* node = root->Child(FIn.Pick(root->ChildCount()));
        if (node != nullptr && node->ChildCount() > 0 && (FIn.Byte() & 1))
          node = node->Child(FIn.Pick(node->ChildCount()));
        if (node == nullptr) break;
        const std::vector<kyplat::TAccessibleAction> actions = node->Actions();
        static_cast<void>(node->Name());
        static_cast<void>(node->Bounds());
        if (!actions.empty()) node->DoAction(actions[static_cast<std::size_t>(FIn.Pick(static_cast<int>(actions.size())))]);
        break;
      }
      default: bar.ShowAnimated(); break;
    }
  }

  void Check() {
    if (FBar == nullptr || FBar->Updating()) return;
    CheckBar(*FBar);
    FUZZ_CHECK(FReported == 0);
  }

  TReader FIn;
  kyplat::THeadlessBackend& FBackend;
  std::unique_ptr<kyplat::TForm> FForm;
  kyplat::TImageListComponent* FIcons = nullptr;
  std::unique_ptr<kyplat::TBitmap> FSkin, FWatermark, FPhoto;
  TKyBar* FBar = nullptr;
  int FReported = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TProgram(data, size).Run();
  return 0;
}
