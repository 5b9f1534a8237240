// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// The program's own backends/qt/qt_backend.h, beside KyBar's of the same name.
namespace app {
inline const char* OwnQtBackend() { return "app backends/qt/qt_backend.h"; }
}  // namespace app
