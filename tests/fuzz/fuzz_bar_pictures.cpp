// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Fuzz target: a loaded picture applied to a bar as its skin, as a group's
// watermark and as a picture item, on the headless backend with the fixed
// test face; the bar is laid out, rendered at a width taken from the input,
// hovered, toggled (animated or not), unfolded and freed. Whatever the
// picture's size or content this must not fault, and the bar must stay
// consistent (paint box and scroll range as high as the content).
//
// Input: byte 0 the bar's width / 2 (0 .. 510: below 65 the pictures shrink
// to nothing, up to 217 they are stretched; wider bars are the soak's, whose
// unfold frames would take this target past 100 ms an input), byte 1 flags (bit 0 skin,
// 1 watermark, 2 picture item, 3 animations, 4 special group, 5 a second
// picture item after the first), then the picture file. Large pictures are
// skipped (see below) to keep an input well under 100 ms; the decoders' own
// limits are the picture target's business.

#include <cstdint>
#include <memory>
#include <span>

#include "backends/headless/headless_backend.h"
#include "fuzz_backend.h"
#include "fuzz_check.h"
#include "kybar/kybar.h"
#include "kybar/startup.h"
#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/text/font_engine.h"

namespace {

kyplat::THeadlessBackend& Backend() { return kyfuzz::Backend(); }

void CheckConsistent(kybar::TKyBar& bar) {
  const kybar::TFlickerFreePaintBox* box = bar.PaintBox();
  FUZZ_CHECK(bar.ContentHeight() >= 0);
  FUZZ_CHECK(box->Height() >= bar.ContentHeight());
  FUZZ_CHECK(box->Buffer()->Height() == box->Height());
  FUZZ_CHECK(bar.VertScrollBar().Range() == box->Height());
  FUZZ_CHECK(!bar.Updating());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  kyplat::THeadlessBackend& backend = Backend();
  const int width = data[0] * 2;
  const std::uint8_t flags = data[1];
  kyplat::TBitmap picture;
  try {
    picture.LoadFromMemory(std::span<const std::uint8_t>(data + 2, size - 2));
  } catch (const kyplat::EInvalidGraphic&) {
    return 0;
  }
  // Keep an input well under 100 ms: at most 2^17 pixels, and a picture item
  // (153 wide) at most 1024 rows high. Taller content is the layout tests'.
  if (std::int64_t{picture.Width()} * picture.Height() > (1 << 17)) return 0;
  if (std::int64_t{picture.Height()} * 153 / picture.Width() > 1024) return 0;

  auto form = kyplat::CreateUnowned<kyplat::TForm>();
  form->SetClientSize(640, 480);
  backend.SetTargetForm(form.get());
  form->Show();
  auto* bar = kyplat::Create<kybar::TKyBar>(form.get());
  bar->SetParent(form.get());
  bar->SetAnimate((flags & 8) != 0);
  bar->BeginUpdate();
  if (flags & 1) bar->SetSkin(&picture);
  kybar::TKyGroup* group = bar->Groups().Add("Pictures", (flags & 16) != 0);
  if (flags & 2) group->SetBackground(&picture);
  group->AddLine("A line above the picture", kyplat::clBlue, {}, true);
  try {
    if (flags & 4) group->AddPicture(&picture);
    if (flags & 32) group->AddPicture(&picture);
  } catch (const kyplat::EInvalidGraphic&) {
    // A picture whose 153-wide copy would pass the bitmap limits.
  }
  group->AddProgressBar(0, 100, 40, 12, kyplat::clRed, kyplat::clBlue);
  kybar::TKyGroup* second = bar->Groups().Add("Below", false);
  second->AddLine("The next group", kyplat::clBlack, {}, false);
  bar->EndUpdate();
  CheckConsistent(*bar);

  bar->SetWidth(width);
  bar->Repaint();
  CheckConsistent(*bar);
  // Hover the header and the body, toggle the group, let the animations run.
  backend.MouseMove(40, 25);
  backend.MouseMove(60, 70);
  backend.Click(40, 25);
  backend.Advance(600);
  CheckConsistent(*bar);
  bar->ShowAnimated();
  backend.Advance(300);
  backend.Click(40, 25);
  backend.Leave();
  backend.Advance(600);
  CheckConsistent(*bar);
  FUZZ_CHECK(!group->Timer()->Enabled());
  FUZZ_CHECK(!bar->ShowTimer()->Enabled());
  form.reset();
  return 0;
}
