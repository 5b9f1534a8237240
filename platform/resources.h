// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Embedded resources: named blobs compiled into a program or library by the
// CMake function ky_add_resources, registered as bundles and looked up by name.

#include <cstdint>
#include <span>
#include <string_view>
#include "kybar_export.h"

namespace kyplat {

struct KYBAR_EXPORT TResourceEntry {
  std::string_view Name;
  std::span<const std::uint8_t> Data;
};

struct KYBAR_EXPORT TResourceBundle {
  std::string_view Name;
  std::span<const TResourceEntry> Entries;
};

// Registering the same bundle twice is harmless.
KYBAR_EXPORT void RegisterResourceBundle(const TResourceBundle& bundle);
// The data of the named resource (names compare exactly), or an empty span
// when no registered bundle holds it.
KYBAR_EXPORT std::span<const std::uint8_t> FindResource(std::string_view name);

}  // namespace kyplat
