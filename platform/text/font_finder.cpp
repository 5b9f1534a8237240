// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/text/font_finder_p.h"

#include <fontconfig/fontconfig.h>

#include <array>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

namespace kyplat {

namespace {

constexpr std::array<std::string_view, 2> kFallbackFamilies = {"Liberation Sans", "DejaVu Sans"};
constexpr std::string_view kGenericSans = "sans-serif";

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Names that stand for a kind of face rather than a family: whatever
// fontconfig picks for them is the answer.
bool IsGenericFamily(std::string_view family) {
  for (std::string_view generic : {"sans-serif", "sans", "serif", "monospace", "mono", "system-ui"})
    if (SameName(family, generic)) return true;
  return false;
}

bool HasFamily(FcPattern* pattern, std::string_view family) {
  FcChar8* value = nullptr;
  for (int n = 0; FcPatternGetString(pattern, FC_FAMILY, n, &value) == FcResultMatch; ++n)
    if (SameName(reinterpret_cast<const char*>(value), family)) return true;
  return false;
}

struct TPatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using TPatternPtr = std::unique_ptr<FcPattern, TPatternDeleter>;

TPatternPtr Request(std::string_view family, bool bold, bool italic) {
  TPatternPtr request(FcPatternCreate());
  if (!request) return request;
  const std::string name(family);
  FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(request.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(request.get(), FC_SCALABLE, FcTrue);
  if (!FcConfigSubstitute(nullptr, request.get(), FcMatchPattern)) return nullptr;
  FcDefaultSubstitute(request.get());
  return request;
}

// The file, index and own styles of a matched face; false when the file is
// not a readable regular file.
bool LocationOf(FcPattern* match, TFaceLocation& out) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  std::error_code error;
  const std::string path = reinterpret_cast<const char*>(file);
  if (!std::filesystem::is_regular_file(path, error)) return false;

  int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match, FC_SLANT, 0, &slant);
  out.File = path;
  out.Index = index;
  out.Bold = weight >= FC_WEIGHT_DEMIBOLD;
  out.Italic = slant != FC_SLANT_ROMAN;
  return true;
}

// fontconfig's best match for a family and style, or nothing when the match
// is not a readable file (or, unless any family will do, not that family).
bool Match(std::string_view family, bool bold, bool italic, bool anyFamily, TFaceLocation& out) {
  TPatternPtr request = Request(family, bold, italic);
  if (!request) return false;
  FcResult result = FcResultNoMatch;
  TPatternPtr match(FcFontMatch(nullptr, request.get(), &result));
  if (!match || result != FcResultMatch) return false;
  if (!anyFamily && !HasFamily(match.get(), family)) return false;
  return LocationOf(match.get(), out);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps parts of its parsed configuration where LeakSanitizer
// cannot follow the pointers, and these show up as leaks at exit in every
// sanitizer run that touches fontconfig. Weak, so that a program with its own
// suppressions keeps them.
// Visible, so that the sanitizer runtime finds it although the library hides
// its symbols.
extern "C" __attribute__((weak, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

TFontFinder::TFontFinder() {
  if (!FcInit()) throw std::runtime_error("fontconfig could not be initialised (FcInit failed)");
}

std::vector<TFaceLocation> TFontFinder::Candidates(std::string_view family, bool bold,
                                                   bool italic) const {
  std::vector<TFaceLocation> list;
  auto add = [&](std::string_view name, bool anyFamily) {
    TFaceLocation location;
    if (!Match(name, bold, italic, anyFamily, location)) return;
    for (const TFaceLocation& known : list)
      if (known.File == location.File && known.Index == location.Index) return;
    list.push_back(std::move(location));
  };
  if (!family.empty()) add(family, IsGenericFamily(family));
  for (std::string_view fallback : kFallbackFamilies) add(fallback, false);
  add(kGenericSans, true);
  return list;
}

std::vector<TFallbackFace> TFontFinder::Fallbacks(std::string_view family, bool bold,
                                                  bool italic) const {
  std::vector<TFallbackFace> list;
  TPatternPtr request = Request(family.empty() ? kGenericSans : family, bold, italic);
  if (!request) return list;
  FcResult result = FcResultNoMatch;
  FcCharSet* coverage = nullptr;
  FcFontSet* sorted = FcFontSort(nullptr, request.get(), FcTrue, &coverage, &result);
  if (coverage) FcCharSetDestroy(coverage);
  if (!sorted) return list;
  for (int i = 0; i < sorted->nfont; ++i) {
    FcPattern* font = sorted->fonts[i];
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) continue;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !charset) continue;
    TFaceLocation location;
    if (!LocationOf(font, location)) continue;
    // The set belongs to the pattern: keep a copy of our own.
    std::shared_ptr<void> copy(FcCharSetCopy(charset),
                               [](void* set) { FcCharSetDestroy(static_cast<FcCharSet*>(set)); });
    list.emplace_back(std::move(location), std::move(copy));
  }
  FcFontSetDestroy(sorted);
  return list;
}

bool TFallbackFace::Covers(char32_t code) const {
  return FCharset && FcCharSetHasChar(static_cast<FcCharSet*>(FCharset.get()), code);
}

}  // namespace kyplat
