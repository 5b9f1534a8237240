// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/stdlook_p.h"

#include <optional>

namespace kyplat::stdlook {

// The caller's brush is copied and put back, so helpers can be mixed with other drawing.
void Fill(TCanvas& canvas, const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  const TBrush saved = canvas.Brush();
  canvas.Brush().SetColor(color);
  canvas.FillRect(r);
  canvas.Brush() = saved;
}

// The dark strips must be drawn after the light ones, because they overwrite the two shared
// corners.
void Frame3D(TCanvas& canvas, const TRect& r, TColor light, TColor dark) {
  if (r.IsEmpty()) return;
  Fill(canvas, Rect(r.Left, r.Top, r.Right, r.Top + 1), light);
  Fill(canvas, Rect(r.Left, r.Top, r.Left + 1, r.Bottom), light);
  Fill(canvas, Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), dark);
  Fill(canvas, Rect(r.Right - 1, r.Top, r.Right, r.Bottom), dark);
}

void Outline(TCanvas& canvas, const TRect& r, TColor color) { Frame3D(canvas, r, color, color); }

void Text(TCanvas& canvas, const TRect& clip, int x, int y, std::string_view text) {
  if (text.empty() || clip.IsEmpty()) return;
  const TBrush saved = canvas.Brush();
  const std::optional<TRect> savedClip = canvas.ClipRegion();
  // Intersecting with the existing clip keeps the text inside any limit the caller has set.
  canvas.SetClipRegion(savedClip ? Intersect(*savedClip, clip) : clip);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.TextOut(x, y, text);
  canvas.Brush() = saved;
  canvas.SetClipRegion(savedClip);
}

// Text wider than r starts left of it and is cut at both ends: 30 pixels in a width of 20 start at
// Left - 5.
void CentredText(TCanvas& canvas, const TRect& r, std::string_view text) {
  const int x = r.Left + (r.Width() - canvas.TextWidth(text)) / 2;
  const int y = r.Top + (r.Height() - canvas.TextHeight(text)) / 2;
  Text(canvas, r, x, y, text);
}

void DownArrow(TCanvas& canvas, int centreX, int y, int half, TColor color) {
  // Each row loses one pixel per side: half 3 gives widths 7, 5, 3 and 1.
  for (int row = 0; row <= half; ++row)
    Fill(canvas, Rect(centreX - half + row, y + row, centreX + half - row + 1, y + row + 1), color);
}

}  // namespace kyplat::stdlook
