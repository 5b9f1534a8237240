// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "kybar/startup.h"

#include <memory>

#include "platform/controls/cursor.h"
#include "platform/controls/screen.h"
#include "platform/graphics/gdi.h"
#include "platform/resources.h"

namespace kyres {
const kyplat::TResourceBundle& KyBarResources();
}

namespace kybar {

int CheckCellWidth = 0;
int CheckCellHeight = 0;
// Defined before the start-up object below, so constructed before it runs.
TUnitBitmap ArrowUpGlyph;
TUnitBitmap ArrowDownGlyph;

namespace {

int StartupCount = 0;

void LoadGlyph(kyplat::TBitmap& glyph, const char* resource) {
  glyph.LoadFromResourceName(resource);
  glyph.SetPixelFormat(kyplat::TPixelFormat::pf8bit);
}

}  // namespace

void MeasureCheckSheet(const kyplat::TBitmap& sheet) {
  CheckCellWidth = sheet.Width() / 4;
  CheckCellHeight = sheet.Height() / 3;
}

void MeasureCheckImage() {
  // The temporary sheet is released on every path by its owner.
  const std::unique_ptr<kyplat::TBitmap> sheet = kyplat::LoadBitmap(nullptr, kyplat::OBM_CHECKBOXES);
  if (sheet) MeasureCheckSheet(*sheet);
}

void InitializeKyBar() {
  if (StartupCount > 0) return;
  ++StartupCount;
  kyplat::RegisterResourceBundle(kyres::KyBarResources());
  kyplat::Screen.Cursors[kyplat::crHand] = kyplat::LoadCursor(nullptr, kyplat::IDC_HAND);
  LoadGlyph(ArrowUpGlyph, "AR_UP");
  LoadGlyph(ArrowDownGlyph, "AR_DN");
  MeasureCheckImage();
}

void ResetKyBarStartupForTests() {
  StartupCount = 0;
  CheckCellWidth = 0;
  CheckCellHeight = 0;
  ArrowUpGlyph.SetSize(0, 0);
  ArrowDownGlyph.SetSize(0, 0);
}

namespace {

// The unit's start-up at program start. Everything it touches exists by then:
// the cursor table is constructed before this object (screen.h), the glyphs
// above it, and the resource and palette tables on first use.
const struct TUnitStartup {
  TUnitStartup() { InitializeKyBar(); }
} UnitStartup;

}  // namespace

}  // namespace kybar
