// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The version of KyBar: the one place it is written (CMake reads it from
// here). KYBAR_VERSION_* are the headers' version, kybar::Version() the
// library's that the program runs with.
//
//   #if KYBAR_VERSION >= KYBAR_VERSION_CHECK(0, 2, 0)
//   std::printf("KyBar %s\n", kybar::Version());

#include "kybar_export.h"

#define KYBAR_VERSION_MAJOR 0
#define KYBAR_VERSION_MINOR 1
#define KYBAR_VERSION_PATCH 0
#define KYBAR_VERSION_STRING "0.1.0"

// The version as one number, for comparisons: 0x00MMmmpp.
#define KYBAR_VERSION_CHECK(major, minor, patch) (((major) << 16) | ((minor) << 8) | (patch))
#define KYBAR_VERSION KYBAR_VERSION_CHECK(KYBAR_VERSION_MAJOR, KYBAR_VERSION_MINOR, KYBAR_VERSION_PATCH)

namespace kybar {

// The library's version as "major.minor.patch": KYBAR_VERSION_STRING of the
// build that made the library, which may differ from the headers' when a
// shared library was replaced.
KYBAR_EXPORT const char* Version();

}  // namespace kybar
