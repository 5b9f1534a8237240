// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#include "platform/controls/keys.h"

namespace kyplat {

char KeyCharacter(Word key, TShiftState shift) {
  if (shift.Contains(ssCtrl) || shift.Contains(ssAlt)) return 0;
  const bool upper = shift.Contains(ssShift);
  // Letter codes equal the capitals, so only lower case needs arithmetic: 0x51 'Q' - 0x41 + 0x61
  // gives 0x71 'q'.
  if (key >= 'A' && key <= 'Z') return static_cast<char>(upper ? key : key - 'A' + 'a');
  // A shifted digit matches no later case either, so it ends as 0.
  if (key >= '0' && key <= '9' && !upper) return static_cast<char>(key);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + key - VK_NUMPAD0);
  switch (key) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 27;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    case VK_OEM_PLUS: return upper ? '+' : '=';
    case VK_OEM_MINUS: return upper ? '_' : '-';
    case VK_OEM_COMMA: return upper ? '<' : ',';
    case VK_OEM_PERIOD: return upper ? '>' : '.';
    default: return 0;
  }
}

}  // namespace kyplat
