// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/resources.h"

#include <algorithm>
#include <vector>

namespace kyplat {
namespace {

// Keeps one list of registered bundles, created on first use, and finds a resource by scanning it
// linearly.
std::vector<const TResourceBundle*>& Bundles() {
  static std::vector<const TResourceBundle*> bundles;
  return bundles;
}

}  // namespace

void RegisterResourceBundle(const TResourceBundle& bundle) {
  auto& bundles = Bundles();
  if (std::find(bundles.begin(), bundles.end(), &bundle) == bundles.end()) {
    // Only the address is stored, so the bundle must outlive later lookups.
    bundles.push_back(&bundle);
  }
}

std::span<const std::uint8_t> FindResource(std::string_view name) {
  for (const TResourceBundle* bundle : Bundles()) {
    for (const TResourceEntry& entry : bundle->Entries) {
      // On duplicate names the earliest registered bundle wins.
      if (entry.Name == name) return entry.Data;
    }
  }
  return {};
}

}  // namespace kyplat
