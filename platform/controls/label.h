// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// TLabel: a line of static text in its Font, drawn at the top-left of the
// control and cut at its edges. It has no background of its own: it shows its
// parent's colour (it follows the parent's colour and font by default), so it
// looks like text written on the parent. A disabled label draws its text in
// clGrayText. The size is what it is set to (no automatic sizing).
//
// A native backend shows a transparent static text widget with the caption in
// the font and the font's colour; the model draws the same for the others.
// Defaults: 65 x 17.

#include "graphiccontrol.h"
#include "kybar_export.h"

namespace kyplat {

class KYBAR_EXPORT TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);

  TPeerKind PeerKind() const override { return TPeerKind::Label; }

 protected:
  void Paint() override;
};

}  // namespace kyplat
