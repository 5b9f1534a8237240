// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Embedded resources: named blobs compiled into a program or library by the
// CMake function ky_add_resources, registered as bundles and looked up by name.

#include <cstdint>
#include <span>
#include <string_view>

namespace kyplat {

struct TResourceEntry {
  std::string_view Name;
  std::span<const std::uint8_t> Data;
};

struct TResourceBundle {
  std::string_view Name;
  std::span<const TResourceEntry> Entries;
};

// Registering the same bundle twice is harmless.
void RegisterResourceBundle(const TResourceBundle& bundle);
// The data of the named resource (names compare exactly), or an empty span
// when no registered bundle holds it.
std::span<const std::uint8_t> FindResource(std::string_view name);

}  // namespace kyplat
