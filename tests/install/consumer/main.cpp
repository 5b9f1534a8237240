// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// A program of another project: KyBar's version, an embedded picture loaded
// as a bitmap, and a bar on the headless backend.
#include <cstdio>
#include <cstring>
#include <memory>

#include "backends/headless/headless_backend.h"
#include "kybar/kybar.h"
#include "platform/controls/form.h"
#include "platform/resources.h"
#include "platform/text/font_engine.h"

namespace kyres {
// Only declared here: the program links only if a definition of this bundle is linked in with it.
const kyplat::TResourceBundle& ConsumerResources();
}

int main() {
  // The macro is fixed when this file is compiled, the function answers at run time, so headers
  // and library of different versions end the run with status 1.
  if (std::strcmp(kybar::Version(), KYBAR_VERSION_STRING) != 0) {
    std::printf("library %s, headers %s\n", kybar::Version(), KYBAR_VERSION_STRING);
    return 1;
  }
  kyplat::RegisterResourceBundle(kyres::ConsumerResources());
  kyplat::TBitmap picture;
  picture.LoadFromResourceName("PICTURE");
  kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
  kyplat::THeadlessBackend backend;
  kyplat::InstallBackend(&backend);
  int groups = 0;
  {
    // The inner scope destroys the form while the backend, a local of main, is still installed and
    // alive.
    std::unique_ptr<kyplat::TForm> form = kyplat::CreateUnowned<kyplat::TForm>();
    auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
    bar->BeginUpdate();
    bar->SetParent(form.get());
    kybar::TKyGroup* group = bar->Groups().Add("Details", false);
    group->AddPicture(&picture);
    bar->EndUpdate();
    // Copied out because the bar pointer is not used past this scope, while the count is still
    // needed for the report and exit status.
    groups = bar->Groups().Count();
  }
  kyplat::InstallBackend(nullptr);
  std::printf("KyBar %s: a %d x %d embedded picture in a bar of %d group\n", kybar::Version(),
              picture.Width(), picture.Height(), groups);
  return picture.Width() > 0 && groups == 1 ? 0 : 1;
}
