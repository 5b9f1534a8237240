// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Parts that several icons share, drawn in the style of the era's desktop
// icons: a dark outline one pixel wide, soft gradients lit from the top
// left, a small highlight. Positions and sizes are in pixels of the target
// picture, so the same part serves the 16- and the 32-pixel icons.

#include "tools/artgen/raster.h"

namespace artgen {

// Fills the shape and draws a border of width `line` just inside its edge.
void FillOutlined(TImage& image, const TShape& shape, const TPaint& fill, const TRgba& outline,
                  double line = 1.0);

// A globe: ocean, continents, shading towards the rim, a highlight.
void DrawGlobe(TImage& image, double cx, double cy, double r, double line = 1.0);

// A photograph: a white border around a small landscape (sky, sun, hills),
// rotated by `degrees` about its centre. `border` is the white margin.
struct TPhotoSpec {
  double Cx;
  double Cy;
  double W;
  double H;
  double Degrees = 0;
  double Border = 1.0;
  double Line = 1.0;
};
void DrawPhoto(TImage& image, const TPhotoSpec& photo);

// A manila folder: back panel with its tab, front panel. The front may be
// drawn separately so something can sit between back and front.
void DrawFolderBack(TImage& image, double x0, double y0, double x1, double y1);
// `top` is where the front starts, as a fraction of the folder's height.
void DrawFolderFront(TImage& image, double x0, double y0, double x1, double y1, double top = 0.33);

// A green arrow, from its tail to its tip (shaft width and head size in pixels).
void DrawArrow(TImage& image, double x0, double y0, double x1, double y1, double shaft, double head);

// A monitor: case, dark bezel edge, screen. The screen rectangle is returned
// through `screen` (left, top, right, bottom) for what it shows.
struct TBox {
  double X0, Y0, X1, Y1;
};
TBox DrawMonitor(TImage& image, double x0, double y0, double x1, double y1, double standHeight);

// The desktop's landscape picture (blue sky, green hills) inside a box.
void DrawLandscape(TImage& image, const TShape& clip, const TBox& box);

// Soft shadow of everything drawn so far, under it (for the larger icons).
void AddShadow(TImage& image, double dx, double dy, double sigma, double opacity);

}  // namespace artgen
