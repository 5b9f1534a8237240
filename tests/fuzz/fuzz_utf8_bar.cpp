// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Fuzz target: UTF-8 captions, hints and lines (any bytes, valid or not)
// through a whole bar at the scales 1 to 3, on the headless backend with the
// fixed test face: laid out at a width from the input, rendered, walked with
// the keyboard (Tab, the arrows, Space), hovered, and read through the
// accessible tree (every node's name, description and bounds). The bar's
// invariants hold after each step (fuzz_bar_check.h), and no handler raises.
//
// Input: byte 0 the scale (its value % 5: 1, 1.5, 2, 2.5, 3), byte 1 the
// bar's width / 2, then texts separated by zero bytes: the first of each
// four a group's caption, the others a menu item's caption, a check box's
// caption and a line (word-wrapped or not by the length's parity).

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
#include "platform/text/encoding.h"
#include "platform/text/font_engine.h"

namespace {

kyplat::THeadlessBackend& Backend() {
  return kyfuzz::Backend([] { kyplat::SetTextEncoding(kyplat::TTextEncoding::Utf8); });
}

void ReadTree(kyplat::TAccessibleNode& node, int depth) {
  static_cast<void>(node.Name());
  static_cast<void>(node.Description());
  static_cast<void>(node.Bounds());
  static_cast<void>(node.State());
  if (depth > 3) return;
  for (int i = 0; i < node.ChildCount(); ++i)
    if (kyplat::TAccessibleNode* child = node.Child(i)) ReadTree(*child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  kyplat::THeadlessBackend& backend = Backend();
  static const double kScales[] = {1.0, 1.5, 2.0, 2.5, 3.0};
  const double scale = kScales[data[0] % 5];
  const int width = data[1] * 2;
  std::vector<std::string> texts(1);
  for (std::size_t i = 2; i < size && texts.size() <= 64; ++i) {
    if (data[i] == 0)
      texts.emplace_back();
    else
      texts.back().push_back(static_cast<char>(data[i]));
  }
  int reported = 0;
  kyplat::Application.SetOnException([&reported](const std::exception&) { ++reported; });
  auto form = kyplat::CreateUnowned<kyplat::TForm>();
  form->SetClientSize(560, 400);
  backend.SetTargetForm(form.get());
  form->Show();
  auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
  bar->SetParent(form.get());
  bar->SetAnimate(false);
  bar->SetItemIcons(kyplat::Create<kyplat::TImageListComponent>(form.get(), 16, 16));
  bar->SetScale(scale);
  bar->BeginUpdate();
  kybar::TKyGroup* group = nullptr;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string& t = texts[i];
    switch (i % 4) {
      case 0: group = bar->Groups().Add(t, (t.size() & 1) != 0); break;
      case 1: group->AddItem(t, t, static_cast<int>(i), -1); break;
      case 2: group->AddCheckBox(t, t, static_cast<int>(i), (t.size() & 1) != 0, true, false); break;
      default: group->AddLine(t, kyplat::clBtnText, {}, (t.size() & 1) == 0); break;
    }
  }
  bar->EndUpdate();
  CheckBar(*bar);
  bar->SetWidth(width);
  bar->Repaint();
  CheckBar(*bar);
  backend.PressKey(kyplat::VK_TAB);
  for (const std::uint16_t key : {kyplat::VK_DOWN, kyplat::VK_DOWN, kyplat::VK_SPACE, kyplat::VK_END,
                                  kyplat::VK_UP, kyplat::VK_RETURN, kyplat::VK_HOME})
    backend.PressKey(key);
  CheckBar(*bar);
  backend.MouseMove(40, 25);
  backend.MouseMove(60, 70);
  if (kyplat::TAccessibleNode* root = bar->AccessibleRoot()) ReadTree(*root, 0);
  bar->SetScale(scale == 1.0 ? 2.0 : 1.0);
  bar->Repaint();
  CheckBar(*bar);
  form.reset();
  kyplat::Application.SetOnException(nullptr);
  FUZZ_CHECK(reported == 0);
  return 0;
}
