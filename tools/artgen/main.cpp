// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// artgen <outdir>: draws the demonstration program's pictures into outdir and
// checks them.
//
//   blue_skin.png, olive_skin.png, silver_skin.png   268 x 49 skin strips
//   blue_bg.png, olive_bg.png, silver_bg.png         60 x 60 watermarks
//   photo.png                                        200 x 132 photograph
//   icons16.png, icons16_mask.png                    13 icons of 16 x 16
//   icons32.png, icons32_mask.png                    4 icons of 32 x 32
//
// All files are 24-bit PNG. The list is repeated in tools/artgen/CMakeLists.txt.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "tools/artgen/artwork.h"
#include "tools/artgen/output.h"
#include "tools/artgen/selfcheck.h"

namespace {

using namespace artgen;

void Save(const TImage& image, const std::string& path) {
  kyplat::TBitmap bmp;
  ToBitmap(image, bmp);
  bmp.SaveToFile(path);
}

void SaveStrip(const TIconStrip& strip, const std::string& dir, const std::string& stem) {
  Save(strip.Color, dir + "/" + stem + ".png");
  Save(strip.Mask, dir + "/" + stem + "_mask.png");
}

// Item icons stand on the group bodies, all nearly white.
TRgba SmallIconMatte(int) { return Hex(0xF3F5F9); }

// The transparent group icon is used by the plain look: its rows above the
// band stand on the bar's white background, the rest on the active caption
// colour of the special header.
TRgba LargeIconMatte(int y) { return y < kIconRowsAboveBand ? Hex(0xFFFFFF) : Hex(0x0054E3); }

void Generate(const std::string& dir) {
  for (const TSkinTone& tone : SkinTones()) {
    Save(MakeSkin(tone), dir + "/" + tone.Name + "_skin.png");
    Save(MakeWatermark(tone), dir + "/" + tone.Name + "_bg.png");
  }
  Save(MakePhoto(), dir + "/photo.png");

  std::vector<TImage> small;
  for (int i = 0; i < kSmallIconCount; ++i) small.push_back(MakeSmallIcon(i));
  SaveStrip(MakeStrip(small, SmallIconMatte), dir, "icons16");

  std::vector<TImage> large;
  for (int i = 0; i < kLargeIconCount; ++i) large.push_back(MakeLargeIcon(i));
  SaveStrip(MakeStrip(large, LargeIconMatte), dir, "icons32");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: artgen <outdir>\n");
    return 2;
  }
  const std::string dir = argv[1];
  try {
    std::filesystem::create_directories(dir);
    Generate(dir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
  const std::vector<std::string> problems = CheckArtwork(dir);
  for (const std::string& p : problems) std::fprintf(stderr, "artgen: check failed: %s\n", p.c_str());
  return problems.empty() ? 0 : 1;
}
