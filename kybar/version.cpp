// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "kybar/version.h"

namespace kybar {

const char* Version() { return KYBAR_VERSION_STRING; }

}  // namespace kybar
