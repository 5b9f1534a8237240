// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// Loading and checking skin strips from picture files.

#include <memory>
#include <string>

#include "kybar/bar.h"
#include "kybar/skin.h"

namespace kybar {

namespace {

std::string SizeMessage(const kyplat::TBitmap& strip) {
  return "must be " + std::to_string(kSkinWidth) + "x" + std::to_string(kSkinHeight) +
         " pixels, got " + std::to_string(strip.Width()) + "x" + std::to_string(strip.Height());
}

bool HasSkinSize(const kyplat::TBitmap& strip) {
  return strip.Width() == kSkinWidth && strip.Height() == kSkinHeight;
}

}  // namespace

void CheckSkin(const kyplat::TBitmap& strip) {
  if (!HasSkinSize(strip)) throw kyplat::EInvalidGraphic("skin strip " + SizeMessage(strip));
}

std::unique_ptr<kyplat::TBitmap> LoadSkin(const std::string& path) {
  auto strip = std::make_unique<kyplat::TBitmap>();
  // The loader's own errors name the file; a picture of another size is
  // refused by its header, before anything of it is decoded.
  strip->LoadFromFile(path, [&path](int width, int height) {
    if (width != kSkinWidth || height != kSkinHeight)
      throw kyplat::EInvalidGraphic("skin strip \"" + path + "\" must be " +
                                    std::to_string(kSkinWidth) + "x" + std::to_string(kSkinHeight) +
                                    " pixels, got " + std::to_string(width) + "x" +
                                    std::to_string(height));
  });
  if (!HasSkinSize(*strip))
    throw kyplat::EInvalidGraphic("skin strip \"" + path + "\" " + SizeMessage(*strip));
  return strip;
}

void TKyBar::LoadSkinFromFile(const std::string& path) {
  // Loaded and checked before the bar changes anything.
  const std::unique_ptr<kyplat::TBitmap> strip = LoadSkin(path);
  SetSkin(strip.get());
}

}  // namespace kybar
