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

namespace {

int StartupCount = 0;

kyplat::TBitmap& UpGlyph() {
  static kyplat::TBitmap glyph;
  return glyph;
}
kyplat::TBitmap& DownGlyph() {
  static kyplat::TBitmap glyph;
  return glyph;
}

void LoadGlyph(kyplat::TBitmap& glyph, const char* resource) {
  glyph.LoadFromResourceName(resource);
  glyph.SetPixelFormat(kyplat::TPixelFormat::pf8bit);
}

}  // namespace

const kyplat::TBitmap& ArrowUpGlyph() { return UpGlyph(); }
const kyplat::TBitmap& ArrowDownGlyph() { return DownGlyph(); }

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
  LoadGlyph(UpGlyph(), "AR_UP");
  LoadGlyph(DownGlyph(), "AR_DN");
  MeasureCheckImage();
}

void ResetKyBarStartupForTests() {
  StartupCount = 0;
  CheckCellWidth = 0;
  CheckCellHeight = 0;
  UpGlyph().SetSize(0, 0);
  DownGlyph().SetSize(0, 0);
}

}  // namespace kybar
