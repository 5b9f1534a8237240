// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
// The Details group's photograph: a black-and-white landscape (misty ranges
// under a hazy sun, a still lake with their reflection, dark pines on the
// shore), with film grain and a lens vignette.

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artgen/artwork.h"
#include "tools/artgen/noise.h"

namespace artgen {

namespace {

constexpr double kHorizon = 92.0;  // the lake's far shore line
constexpr double kSunX = 138.0;
constexpr double kSunY = 38.0;

double SmoothStep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

struct TRange {
  double Base;    // y of the range's foot
  double Height;  // how far the highest crests rise above it
  double Scale;   // horizontal size of the features
  double Tone;    // grey of the range's face
  std::uint32_t Seed;
};

// Far to near: each nearer range is darker and more detailed.
constexpr std::array<TRange, 4> kRanges = {{
    {70.0, 34.0, 60.0, 0.74, 11u},
    {80.0, 30.0, 44.0, 0.60, 23u},
    {88.0, 24.0, 30.0, 0.45, 37u},
    {93.0, 12.0, 22.0, 0.28, 41u},
}};

double ComputeRidgeTop(const TRange& r, double x) {
  // A broad shape with ridged detail that sharpens the crests.
  double broad = 0;
  double fine = 0;
  double amp = 1;
  for (int i = 0; i < 6; ++i) {
    const double f = std::pow(2.0, i);
    const double g = GradientNoise(x * f / r.Scale, r.Seed + static_cast<std::uint32_t>(i));
    broad += g * amp;
    fine += (0.5 - std::abs(g)) * amp;
    amp *= 0.5;
  }
  return r.Base - r.Height * std::max(0.45 + 0.8 * broad + 0.45 * fine, 0.05);
}

// The crest lines, tabulated every kRidgeStep pixels from kRidgeFrom and read
// back with linear interpolation: they depend on x alone and are asked for
// many times per pixel.
constexpr double kRidgeFrom = -40.0;
constexpr double kRidgeStep = 0.125;
constexpr int kRidgeSamples = 2560;  // up to x = 280

double RidgeTop(std::size_t range, double x) {
  static const auto table = [] {
    std::array<std::array<double, kRidgeSamples>, kRanges.size()> t{};
    for (std::size_t r = 0; r < kRanges.size(); ++r)
      for (int i = 0; i < kRidgeSamples; ++i)
        t[r][static_cast<std::size_t>(i)] = ComputeRidgeTop(kRanges[r], kRidgeFrom + i * kRidgeStep);
    return t;
  }();
  const double f = std::clamp((x - kRidgeFrom) / kRidgeStep, 0.0, kRidgeSamples - 1.001);
  const auto i = static_cast<std::size_t>(f);
  const double t = f - static_cast<double>(i);
  return table[range][i] + (table[range][i + 1] - table[range][i]) * t;
}

double Sky(double x, double y) {
  // Brighter towards the horizon and around the sun, with soft bands of cloud.
  double v = 0.55 + 0.30 * SmoothStep(0, kHorizon, y);
  const double d = std::hypot((x - kSunX) / 1.2, y - kSunY);
  v += 0.38 * std::exp(-d * d / (2 * 14.0 * 14.0)) + 0.12 * std::exp(-d / 40.0);
  const double cloud = Fbm(x / 55.0, y / 12.0, 5, 5u);
  v -= 0.16 * SmoothStep(0.50, 0.75, cloud) * (1 - SmoothStep(30, 70, y));
  v += 0.06 * SmoothStep(0.55, 0.8, Fbm(x / 30.0 + 3, y / 8.0, 4, 9u));
  if (d < 5.0) v = std::max(v, 0.97 + 0.03 * (1 - d / 5.0));
  return v;
}

// The scene above the water line.
double Land(double x, double y) {
  const double sky = Sky(x, y);
  double v = sky;
  for (std::size_t i = 0; i < kRanges.size(); ++i) {
    const TRange& r = kRanges[i];
    const double top = RidgeTop(i, x);
    if (y < top) continue;
    // Light from the sun's side on the slopes, mist gathering at the foot.
    const double slope = RidgeTop(i, x + 1.0) - RidgeTop(i, x - 1.0);
    const double lit = std::clamp(slope * 0.5, -1.0, 1.0) * (x < kSunX ? -1 : 1);
    double face = r.Tone + 0.08 * lit * std::exp(-(y - top) / 5.0);
    face += 0.05 * (Fbm(x / 4.0, y / 2.5, 3, r.Seed + 99u) - 0.5);
    const double mist = SmoothStep(r.Base - r.Height * 0.55, r.Base + 4.0, y);
    v = face + (sky - face) * mist * 0.7;
  }
  return v;
}

// A pine: tiers of drooping branches narrowing to the tip.
bool InPine(double x, double y, double baseX, double baseY, double height, std::uint32_t seed) {
  const double f = (baseY - y) / height;
  if (f < 0 || f > 1) return false;
  const double dx = std::abs(x - baseX);
  if (f < 0.12) return dx < 0.6;
  const double tiers = 7.0;
  const double within = std::fmod((1 - f) * tiers, 1.0);
  const double spread = 0.26 * height * (1 - f) * (0.55 + 0.45 * within);
  const double jag = 0.9 * (ValueNoise(x * 1.3, y * 1.3, seed) - 0.5);
  return dx < spread + jag + 0.4;
}

// The near shore: a low spit of land with pines at each side. Returns the
// grey there, or a negative value where there is no shore.
constexpr double kNearWater = 104.0;  // where the spits meet the water

double Shore(double x, double y) {
  struct TPine {
    double X, Y, H;
  };
  static constexpr std::array<TPine, 10> pines = {{
      {4, 104, 50}, {12, 103, 40}, {20, 102.5, 33}, {28, 102, 25}, {35, 102, 17}, {41, 102.5, 10},
      {178, 101.5, 22}, {185, 102, 31}, {193, 103, 38}, {199, 104, 29},
  }};
  for (std::size_t i = 0; i < pines.size(); ++i)
    if (InPine(x, y, pines[i].X, pines[i].Y, pines[i].H, 70u + static_cast<std::uint32_t>(i))) return 0.05;
  const double bump = 0.8 * ValueNoise(x / 2.5, 1, 3u);
  const double left = 99.5 + 5.0 * SmoothStep(30, 62, x) + bump;
  const double right = 99.5 + 5.0 * (1 - SmoothStep(160, 186, x)) + bump;
  if (y > std::min(left, right) && y < kNearWater) return 0.09 + 0.04 * ValueNoise(x / 2, y / 2, 8u);
  return -1;
}

double Scene(double x, double y) {
  const double shore = Shore(x, y);
  if (y < kHorizon) return shore >= 0 ? shore : Land(x, y);
  // The lake mirrors the land, broken up by slow ripples, and darkens towards
  // the viewer; the near shore stays on top.
  if (shore >= 0) return shore;
  const double depth = y - kHorizon;
  const double wobble = 2.2 * (ValueNoise(x / 9.0, y / 1.4, 17u) - 0.5) * (0.3 + depth / 20.0);
  const double my = kHorizon - depth * 1.05 - 0.5;
  double mirrored = Land(x + wobble, std::max(my, 0.0));
  const double mshore = y > kNearWater ? Shore(x + wobble, 2 * kNearWater - y) : -1;
  if (mshore >= 0) mirrored = mshore;
  double v = 0.08 + mirrored * (0.80 - 0.25 * SmoothStep(0, 40, depth));
  // Glints on the ripples below the sun.
  const double glint = ValueNoise(x / 3.0, y / 0.9, 29u);
  v += 0.22 * SmoothStep(0.72, 0.9, glint) * std::exp(-std::pow((x - kSunX) / 18.0, 2)) *
       (1 - SmoothStep(0, 40, depth));
  return v;
}

}  // namespace

TImage MakePhoto() {
  constexpr int w = kPhotoWidth;
  constexpr int h = kPhotoHeight;
  constexpr int n = 4;
  TImage out(w, h, Gray(0));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double sum = 0;
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) sum += Scene(x + (i + 0.5) / n, y + (j + 0.5) / n);
      double v = sum / (n * n);
      // Lens fall-off towards the corners.
      const double ux = (x + 0.5) / w - 0.5;
      const double uy = (y + 0.5) / h - 0.5;
      v *= 1.0 - 0.45 * std::pow(ux * ux + uy * uy, 1.2) * 2.2;
      // A gentle S-curve, as a print from a contrasty negative.
      v = std::clamp(v, 0.0, 1.0);
      v = v + 0.6 * v * (1 - v) * (2 * v - 1);
      // Fine grain, fixed by the seed.
      v += 0.03 * (HashUnit(x, y, 1234u) + HashUnit(x, y, 4321u) - 1.0);
      out.Set(x, y, Gray(std::clamp(v, 0.0, 1.0)));
    }
  }
  return out;
}

}  // namespace artgen
