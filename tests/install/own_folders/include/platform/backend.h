// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The program's own platform/backend.h: the same path as one of KyBar's
// headers. KyBar's installed headers must never pick this one up.
namespace app {
inline const char* OwnPlatformBackend() { return "app platform/backend.h"; }
}  // namespace app
