// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Fuzz target: the skin loader on any file. The input is written to a file
// of the run's own and loaded with TKyBar::LoadSkinFromFile on a skinned bar
// (headless backend, fixed test face): either it is refused with
// EInvalidGraphic and the bar keeps its skin, or the strip is 268 x 49 and
// the bar, rendered at 1 and at 2, stays consistent (fuzz_bar_check.h).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "backends/headless/headless_backend.h"
#include "fuzz_backend.h"
#include "fuzz_bar_check.h"
#include "fuzz_check.h"
#include "kybar/kybar.h"
#include "kybar/startup.h"
#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/text/font_engine.h"

namespace {

kyplat::THeadlessBackend& Backend() { return kyfuzz::Backend(); }

const std::string& FilePath() {
  static const std::string path = [] {
    const char* dir = std::getenv("TMPDIR");
    std::string p = std::string(dir != nullptr ? dir : "/tmp") + "/kybar_fuzz_skin_" +
                    std::to_string(::getpid()) + ".bin";
    return p;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kyplat::THeadlessBackend& backend = Backend();
  {
    std::FILE* f = std::fopen(FilePath().c_str(), "wb");
    if (f == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  auto form = kyplat::CreateUnowned<kyplat::TForm>();
  form->SetClientSize(300, 300);
  backend.SetTargetForm(form.get());
  form->Show();
  auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
  bar->SetParent(form.get());
  kyplat::TBitmap plain(kybar::kSkinWidth, kybar::kSkinHeight);
  bar->SetSkin(&plain);
  bar->BeginUpdate();
  bar->Groups().Add("Skinned", true)->AddLine("A line", kyplat::clBlack, {}, true);
  bar->Groups().Add("Plain", false);
  bar->EndUpdate();
  const kyplat::TBitmap* before = bar->Skin();
  bool loaded = true;
  try {
    bar->LoadSkinFromFile(FilePath());
  } catch (const kyplat::EInvalidGraphic&) {
    loaded = false;
  }
  if (!loaded) {
    FUZZ_CHECK(bar->Skin() == before);
  } else {
    FUZZ_CHECK(bar->Skin() != nullptr && bar->Skin()->Width() == kybar::kSkinWidth &&
               bar->Skin()->Height() == kybar::kSkinHeight);
  }
  bar->Repaint();
  CheckBar(*bar);
  bar->SetScale(2.0);
  bar->Repaint();
  CheckBar(*bar);
  form.reset();
  return 0;
}
