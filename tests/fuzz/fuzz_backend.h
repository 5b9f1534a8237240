// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The set-up the bar's fuzz targets share: the headless backend installed,
// the fixed test face and the library initialised, made on the first input
// and kept for the whole run.

#include "backends/headless/headless_backend.h"
#include "kybar/startup.h"
#include "platform/controls/controls.h"
#include "platform/text/font_engine.h"

namespace kyfuzz {

// `also` runs once, before the library is initialised: a target's own
// settings (its text encoding, say).
inline kyplat::THeadlessBackend& Backend(void (*also)() = nullptr) {
  static kyplat::THeadlessBackend* backend = [also] {
    auto* b = new kyplat::THeadlessBackend();  // lives for the whole run
    kyplat::InstallBackend(b);
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    if (also != nullptr) also();
    kybar::InitializeKyBar();
    return b;
  }();
  return *backend;
}

}  // namespace kyfuzz
