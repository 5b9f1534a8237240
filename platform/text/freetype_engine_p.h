#pragma once
// Internal to the platform layer and its tests: the FreeType engine with the
// choice of styled faces made explicit.

#include <memory>

#include "font_engine.h"

namespace kyplat {

enum class TStyledFaces {
  Installed,   // bold and italic faces where fontconfig finds them (the default)
  Synthesize,  // always the regular face, emboldened and sheared by the engine
};

std::unique_ptr<TFontEngine> CreateFreeTypeEngine(TStyledFaces styledFaces);

}  // namespace kyplat
