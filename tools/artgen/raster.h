// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The artwork generator's drawing core: a floating-point RGBA picture,
// shapes given as signed distance functions, paints given as functions of
// the position, and one fill routine that supersamples the shape's coverage.
//
// Coordinates: pixel (i, j) covers the square [i, i + 1) x [j, j + 1); its
// centre is (i + 0.5, j + 0.5). Pictures hold premultiplied colour in 0 .. 1.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace artgen {

// A straight (not premultiplied) colour with alpha, channels in 0 .. 1.
struct TRgba {
  double R = 0;
  double G = 0;
  double B = 0;
  double A = 1;
};

// #RRGGBB with an optional alpha.
TRgba Hex(std::uint32_t rrggbb, double alpha = 1.0);
TRgba Mix(const TRgba& a, const TRgba& b, double t);  // t = 0 gives a
TRgba WithAlpha(const TRgba& c, double alpha);
TRgba Gray(double level, double alpha = 1.0);
// Relative luminance of the sRGB values taken as they are (enough for
// choosing between a light and a dark ink).
double Luma(const TRgba& c);

struct TPoint2 {
  double X = 0;
  double Y = 0;
};

// A region of the plane: negative inside, positive outside; the magnitude is
// the distance to the edge (exact for the primitives, an estimate after
// boolean operations, which keep inside and outside exact).
class TShape {
 public:
  using TFunc = std::function<double(double, double)>;
  TShape() = default;
  explicit TShape(TFunc f, bool bound = true) : FFunc(std::move(f)), FBound(bound) {}
  double operator()(double x, double y) const { return FFunc(x, y); }
  bool Empty() const { return !FFunc; }
  // True when |value| never exceeds the distance to the edge, so that a pixel
  // whose centre lies further than its half diagonal needs no sampling.
  bool Bound() const { return FBound; }

  // Grows (positive) or shrinks (negative) the region by d.
  TShape Grow(double d) const;
  // The band of width w centred on the edge.
  TShape Outline(double w) const;
  // The band of width w just inside the edge.
  TShape Border(double w) const;
  TShape Translate(double dx, double dy) const;
  // Rotates by degrees (clockwise on the screen, y pointing down) about (cx, cy).
  TShape Rotate(double degrees, double cx, double cy) const;
  TShape Scale(double sx, double sy, double cx, double cy) const;

  friend TShape operator|(const TShape& a, const TShape& b);  // union
  friend TShape operator&(const TShape& a, const TShape& b);  // intersection
  friend TShape operator-(const TShape& a, const TShape& b);  // difference

 private:
  TFunc FFunc;
  bool FBound = true;
};

TShape Rect(double x0, double y0, double x1, double y1);
TShape RoundRect(double x0, double y0, double x1, double y1, double r);
TShape Circle(double cx, double cy, double r);
TShape Ellipse(double cx, double cy, double rx, double ry);
TShape Polygon(std::vector<TPoint2> points);
// A polyline stroked with round caps and joins.
TShape Stroke(std::vector<TPoint2> points, double width);
TShape Segment(double x0, double y0, double x1, double y1, double width);
// Everything where f(x, y) < 0; f need not be a distance (fills only).
TShape Implicit(TShape::TFunc f);
TShape Everything();

using TPaint = std::function<TRgba(double, double)>;

struct TStop {
  double At;
  TRgba Color;
};
TPaint Solid(const TRgba& c);
// Colour stops along the line from (x0, y0) to (x1, y1), clamped at the ends.
TPaint Linear(double x0, double y0, double x1, double y1, std::vector<TStop> stops);
TPaint Radial(double cx, double cy, double r, std::vector<TStop> stops);
// Elliptical radial gradient.
TPaint RadialXY(double cx, double cy, double rx, double ry, std::vector<TStop> stops);
TRgba EvalStops(const std::vector<TStop>& stops, double t);

class TImage {
 public:
  TImage() = default;
  TImage(int width, int height, const TRgba& fill = TRgba{0, 0, 0, 0});
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  // Premultiplied storage.
  struct TPixel {
    double R = 0;
    double G = 0;
    double B = 0;
    double A = 0;
  };
  TPixel& At(int x, int y) { return FPixels[Index(x, y)]; }
  const TPixel& At(int x, int y) const { return FPixels[Index(x, y)]; }
  // The straight colour of a pixel (black for a fully transparent one).
  TRgba Get(int x, int y) const;
  void Set(int x, int y, const TRgba& c);
  // Composites c over the pixel with the given coverage.
  void Blend(int x, int y, const TRgba& c, double coverage);

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) + static_cast<std::size_t>(x);
  }
  int FWidth = 0;
  int FHeight = 0;
  std::vector<TPixel> FPixels;
};

// Samples per pixel side used by Fill.
inline constexpr int kSupersample = 8;

// Paints the shape with the paint, over what is there. The coverage of every
// pixel comes from kSupersample x kSupersample samples; the paint is read at
// the pixel's centre. opacity scales the coverage.
void Fill(TImage& image, const TShape& shape, const TPaint& paint, double opacity = 1.0);
void Fill(TImage& image, const TShape& shape, const TRgba& color, double opacity = 1.0);
// Paints every pixel with paint(x, y) read at its centre, over what is there.
void FillAll(TImage& image, const TPaint& paint);

// Draws source over image with its top-left corner at (dx, dy).
void Draw(TImage& image, const TImage& source, int dx, int dy, double opacity = 1.0);
// Copies a rectangle of pixels (no blending).
void Copy(TImage& image, const TImage& source, int sx, int sy, int w, int h, int dx, int dy);
// Gaussian blur of the premultiplied pixels; outside the picture is transparent.
TImage Blur(const TImage& source, double sigma);
// The picture's alpha as a shadow of one colour.
TImage Tint(const TImage& source, const TRgba& color);
TImage Shift(const TImage& source, int dx, int dy);

// Converts a channel value in 0 .. 1 to 0 .. 255: the one rounding rule of
// the generator (nearest, clamped).
std::uint8_t ToByte(double v);

}  // namespace artgen
