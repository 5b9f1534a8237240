// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/label.h"

#include "platform/controls/stdlook_p.h"

namespace kyplat {

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  // Must follow Assign, which would overwrite the grey with the font's own colour.
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  stdlook::Text(canvas, ClientRect(), 0, 0, Caption());
}

}  // namespace kyplat
