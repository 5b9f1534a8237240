// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Fuzz target: a saved pane state from outside (a settings file) handed to
// TKyBar::RestoreState, on a bar of keyed groups (two share a key, one has
// none), a scrolled form and a focused item (headless backend, fixed test
// face). Byte 0 chooses the run:
//   bit 0  animations on          bit 1  scale 2
//   bit 2  the exclusive policy   bit 3  a toggling handler refusing
//                                        every second group
//   bit 4  the rest is a state's body: the mark and version go before it
//          and its check after it, so the input reaches past the check
// The promise: either EKyPaneState is raised and nothing changed (the same
// saved state, every group as it was), or the state is taken, the bar keeps
// its invariants (fuzz_bar_check.h) with every motion at rest, and its own
// saved state comes back unchanged through RestoreState.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_backend.h"
#include "fuzz_bar_check.h"
#include "fuzz_check.h"
#include "kybar/kybar.h"
#include "kybar/pane_state.h"
#include "platform/controls/controls.h"
#include "platform/controls/image_list_component.h"

namespace {

std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) {
    crc ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) crc = (crc & 1u) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

std::string Wrapped(const std::string& body) {
  std::string state = "KyPS";
  state.push_back(static_cast<char>(kybar::kPaneStateVersion));
  state += body;
  const std::uint32_t check = Crc32(state);
  for (int i = 0; i < 4; ++i) state.push_back(static_cast<char>((check >> (8 * i)) & 0xFFu));
  return state;
}

std::vector<kybar::TKyGroupState> States(const kybar::TKyBar& bar) {
  std::vector<kybar::TKyGroupState> states;
  for (int i = 0; i < bar.Groups().Count(); ++i) states.push_back(bar.Groups().Items(i)->State());
  return states;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kyplat::THeadlessBackend& backend = kyfuzz::Backend();
  const std::uint8_t options = size > 0 ? data[0] : 0;
  std::string input(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
  const std::string state = (options & 16) != 0 ? Wrapped(input) : input;

  auto form = kyplat::CreateUnowned<kyplat::TForm>();
  form->SetClientSize(220, 160);
  backend.SetTargetForm(form.get());
  form->Show();
  auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
  bar->SetParent(form.get());
  bar->SetAlign(kyplat::alClient);
  bar->SetAnimate((options & 1) != 0);
  if ((options & 2) != 0) bar->SetScale(2.0);
  if ((options & 4) != 0) bar->SetGroupPolicy(kybar::TKyGroupPolicy::Exclusive);
  bar->SetItemIcons(kyplat::Create<kyplat::TImageListComponent>(form.get(), 16, 16));
  bar->BeginUpdate();
  const char* const keys[] = {"files", "places", "files", "", "details"};
  int n = 0;
  for (const char* key : keys) {
    kybar::TKyGroup* group = bar->Groups().Add("Group " + std::to_string(n), n == 0);
    group->SetKey(key);
    for (int i = 0; i < 3; ++i) group->AddItem("Item " + std::to_string(i), "", 10 * n + i, -1);
    ++n;
  }
  bar->EndUpdate();
  if ((options & 8) != 0) {
    bar->SetOnGroupToggling([bar](kyplat::TObject*, kybar::TKyGroup* group, bool, bool& allow) {
      allow = bar->Groups().IndexOf(group) % 2 == 0;
    });
  }
  bar->SetFocusObject(bar->Groups().Items(1)->Items()[1].get());
  bar->VertScrollBar().SetPosition(bar->VertScrollBar().MaxPosition() / 2);
  bar->Repaint();
  CheckBar(*bar);

  const std::string before = bar->SaveState();
  const std::vector<kybar::TKyGroupState> statesBefore = States(*bar);
  bool taken = true;
  try {
    bar->RestoreState(state);
  } catch (const kybar::EKyPaneState&) {
    taken = false;
  }
  if (!taken) {
    FUZZ_CHECK(bar->SaveState() == before);
    FUZZ_CHECK(States(*bar) == statesBefore);
  } else {
    for (int i = 0; i < bar->Groups().Count(); ++i) {
      const kybar::TKyGroupState s = bar->Groups().Items(i)->State();
      FUZZ_CHECK(s == kybar::gsExpanded || s == kybar::gsCollapsed);
    }
    bar->Repaint();
    CheckBar(*bar);
    const std::string after = bar->SaveState();
    bar->RestoreState(after);
    FUZZ_CHECK(bar->SaveState() == after);
  }
  CheckBar(*bar);
  form.reset();
  return 0;
}
