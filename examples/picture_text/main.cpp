// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// picture_text: loads a PNG and a BMP, puts them side by side on a white
// sheet with a caption drawn by the FreeType engine, and saves the sheet as a
// PNG.
//
//   picture_text <in.png> <in.bmp> <out.png> [caption]

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/text/font_engine.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s <in.png> <in.bmp> <out.png> [caption]\n", argv[0]);
    return 2;
  }
  const std::string caption = argc == 5 ? argv[4] : "Pictures loaded with KyBar's platform layer";
  try {
    kyplat::TBitmap first;
    kyplat::TBitmap second;
    first.LoadFromFile(argv[1]);
    second.LoadFromFile(argv[2]);

    kyplat::TBitmap sheet;
    kyplat::TCanvas& canvas = sheet.Canvas();
    canvas.Font().SetName("DejaVu Sans");
    canvas.Font().SetHeight(-16);
    canvas.Font().SetColor(kyplat::clBlack);
    const int margin = 12;
    const int textHeight = canvas.TextHeight(caption);
    const int width = std::max(margin * 3 + first.Width() + second.Width(),
                               margin * 2 + canvas.TextWidth(caption));
    const int height = margin * 3 + std::max(first.Height(), second.Height()) + textHeight;
    sheet.SetSize(width, height);
    canvas.Brush().SetColor(kyplat::clWhite);
    canvas.FillRect(kyplat::Rect(0, 0, width, height));
    canvas.Draw(margin, margin, first);
    canvas.Draw(margin * 2 + first.Width(), margin, second);
    canvas.Brush().SetStyle(kyplat::TBrushStyle::bsClear);
    canvas.TextOut(margin, height - margin - textHeight, caption);
    sheet.SaveToFile(argv[3]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "picture_text: %s\n", error.what());
    return 1;
  }
  return 0;
}
