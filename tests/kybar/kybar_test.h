// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Shared set-up of the component tests: the headless backend installed for the
// test's life, the fixed test face (every byte 6 pixels wide, text height 13),
// a fresh cursor table and the component's start-up run from a known state;
// pixel helpers and the skin strips of the demonstration's three skins.

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "backends/headless/headless_backend.h"
#include "kybar/kybar.h"
#include "platform/controls/controls.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/font_engine.h"

namespace kybar::testing {

using kyplat::TBitmap;
using kyplat::TColor;

// The pixel at (x, y) read straight from the rows, as plain RGB.
inline TColor At(const TBitmap& bmp, int x, int y) {
  const std::uint8_t* row = bmp.ScanLine(y);
  if (bmp.PixelFormat() == kyplat::TPixelFormat::pf8bit) {
    const kyplat::TPaletteEntry& e = bmp.Palette()[row[x]];
    return kyplat::RGB(e.Red, e.Green, e.Blue);
  }
  const std::size_t i = static_cast<std::size_t>(x) * 3;
  return kyplat::RGB(row[i + 2], row[i + 1], row[i]);
}

inline void Put(TBitmap& bmp, int x, int y, TColor rgb) {
  std::uint8_t* p = bmp.ScanLine(y) + static_cast<std::size_t>(x) * 3;
  p[0] = kyplat::GetBValue(rgb);
  p[1] = kyplat::GetGValue(rgb);
  p[2] = kyplat::GetRValue(rgb);
}

// A 24-bit bitmap of the size, every pixel the colour.
inline std::unique_ptr<TBitmap> Filled(int width, int height, TColor color) {
  auto bmp = std::make_unique<TBitmap>(width, height, kyplat::TPixelFormat::pf24bit);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Put(*bmp, x, y, kyplat::ColorToRGB(color));
  return bmp;
}

// The first pixel of the rectangle that is not the colour, as "x,y=#rrggbb",
// or "" when all are.
inline std::string FirstOther(const TBitmap& bmp, const kyplat::TRect& r, TColor rgb) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const TColor c = At(bmp, x, y);
      if (c != rgb) {
        char text[48];
        std::snprintf(text, sizeof text, "%d,%d=#%02X%02X%02X", x, y, kyplat::GetRValue(c),
                      kyplat::GetGValue(c), kyplat::GetBValue(c));
        return text;
      }
    }
  return "";
}

// A skin strip of 268 x 49: magenta guides everywhere, the seven swatches
// (5 x 5 at x 1 .. 5, tops 1, 7 .. 37) in the given #RRGGBB colours.
inline std::unique_ptr<TBitmap> SkinStrip(const std::array<std::uint32_t, 7>& swatches) {
  auto strip = Filled(kSkinWidth, kSkinHeight, kyplat::FromHex(0xFF00FF));
  for (std::size_t i = 0; i < swatches.size(); ++i)
    for (int y = kSwatchTop[i]; y < kSwatchTop[i] + 5; ++y)
      for (int x = 1; x <= 5; ++x) Put(*strip, x, y, kyplat::FromHex(swatches[i]));
  return strip;
}

// The demonstration's swatches: back, body, border, text, hot text, special
// text, special hot text.
inline constexpr std::array<std::uint32_t, 7> kBlue{0x7AA0E6, 0xEDF2FF, 0xFFFFFF, 0x215DC6,
                                                    0x428EFF, 0xFFFFFF, 0x428EFF};
inline constexpr std::array<std::uint32_t, 7> kOlive{0xCAD8AB, 0xF6F6EC, 0xFFFFFF, 0x56662D,
                                                     0x72921D, 0xFFFFFF, 0xE0E7B8};
inline constexpr std::array<std::uint32_t, 7> kSilver{0xC3C7D3, 0xF0F1F5, 0xFFFFFF, 0x3F3D3D,
                                                      0x7E7C7C, 0xFFFFFF, 0xE6E6E6};

// An item of a fixed height that counts how often it is measured and painted.
class THeightItem : public TKyCustomItem {
 public:
  THeightItem(TKyGroup* group, int height) : TKyCustomItem(group), Height(height) {}
  void Measure(TBitmap& /*bitmap*/, int& /*x*/, int& y, int& /*width*/) override {
    ++Measures;
    y += Height;
  }
  void Paint(TBitmap& /*bitmap*/, int& /*x*/, int& y, int& /*width*/) override {
    ++Paints;
    y += Height;
  }
  int Height;
  int Measures = 0;
  int Paints = 0;
};

inline THeightItem* AddHeightItem(TKyGroup* group, int height) {
  auto item = std::make_unique<THeightItem>(group, height);
  THeightItem* raw = item.get();
  group->AppendItem(std::move(item));
  return raw;
}

// Sets the floating-point rounding mode for the life of the scope.
class TRoundingScope {
 public:
  explicit TRoundingScope(int mode) : FSaved(std::fegetround()) {
    EXPECT_EQ(std::fesetround(mode), 0);
  }
  ~TRoundingScope() { std::fesetround(FSaved); }
  TRoundingScope(const TRoundingScope&) = delete;
  TRoundingScope& operator=(const TRoundingScope&) = delete;

 private:
  int FSaved;
};

class KyBarTest : public ::testing::Test {
 protected:
  KyBarTest() {
    kyplat::InstallBackend(&backend);
    kyplat::Screen.Cursors.Reset();
    kyplat::InstallFontEngine(kyplat::CreateFixedTestEngine());
    ResetKyBarStartupForTests();
    InitializeKyBar();
  }
  ~KyBarTest() override {
    form.reset();
    try {
      kyplat::InstallBackend(nullptr);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "a test left peers behind: " << e.what();
      kyplat::UninstallBackend(backend);
    }
  }

  // A shown form with the given client size, coloured clBtnFace.
  kyplat::TForm& MakeForm(int clientWidth = 400, int clientHeight = 400) {
    form = kyplat::CreateUnowned<kyplat::TForm>();
    form->SetClientSize(clientWidth, clientHeight);
    form->Show();
    return *form;
  }

  // A bar on a shown form, at the form's top-left corner.
  TKyBar& MakeBar(int clientWidth = 400, int clientHeight = 400) {
    kyplat::TForm& f = MakeForm(clientWidth, clientHeight);
    TKyBar* bar = kyplat::Create<TKyBar>(&f);
    bar->SetParent(&f);
    return *bar;
  }

  // Counts the bar's render passes without changing what they do.
  static int* CountRenders(TKyBar& bar) {
    auto count = std::make_shared<int>(0);
    TFlickerFreePaintBox* box = bar.PaintBox();
    TPaintBufferEvent inner = box->OnPaintBuffer();
    box->SetOnPaintBuffer([count, inner](kyplat::TObject* sender, TBitmap* bitmap) {
      ++*count;
      inner(sender, bitmap);
    });
    return count.get();  // lives as long as the handler
  }

  kyplat::THeadlessBackend backend;
  std::unique_ptr<kyplat::TForm> form;
};

}  // namespace kybar::testing
