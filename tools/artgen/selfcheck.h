// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Reads the written files back and checks what the program relies on: sizes,
// the skin strips' swatches and guide lines, the watermarks' background, the
// photograph being grey, and the icon strips' masks. Any mismatch fails the
// build.

#include <string>
#include <vector>

namespace artgen {

// Returns one line per mismatch; empty when everything holds.
std::vector<std::string> CheckArtwork(const std::string& dir);

}  // namespace artgen
