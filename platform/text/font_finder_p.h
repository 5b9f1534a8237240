// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Internal to the FreeType engine: finds font files with fontconfig.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kyplat {

// One font file that fontconfig offers for a request, with what the face
// itself provides: Bold and Italic are true only when the file is a bold or an
// italic (oblique) face, so the engine synthesises the rest.
struct TFaceLocation {
  std::string File;
  int Index = 0;
  bool Bold = false;
  bool Italic = false;
};

// A face fontconfig offers to draw the characters another face lacks, with
// the set of characters it covers.
class TFallbackFace {
 public:
  TFallbackFace(TFaceLocation location, std::shared_ptr<void> charset)
      : FLocation(std::move(location)), FCharset(std::move(charset)) {}
  const TFaceLocation& Location() const { return FLocation; }
  bool Covers(char32_t code) const;

 private:
  TFaceLocation FLocation;
  std::shared_ptr<void> FCharset;  // fontconfig's character set of the face
};

class TFontFinder {
 public:
  // Initialises fontconfig; throws std::runtime_error when it cannot.
  TFontFinder();

  // The faces to try for a family and style, best first: the family itself
  // when it is installed (or is a generic name such as "sans-serif"), then the
  // sans-serif fallbacks Liberation Sans, DejaVu Sans and whatever fontconfig
  // gives for "sans-serif". Only existing regular files are listed.
  std::vector<TFaceLocation> Candidates(std::string_view family, bool bold, bool italic) const;

  // The faces that can stand in for a family and style character by
  // character, best first: fontconfig's sorted list for the request, cut to
  // the faces that add characters the better ones lack. Only existing regular
  // files of scalable faces are listed.
  std::vector<TFallbackFace> Fallbacks(std::string_view family, bool bold, bool italic) const;
};

}  // namespace kyplat
