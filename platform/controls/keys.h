// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the KyBar authors
#pragma once
// Keys: the virtual key codes as the desktop library names them, and the key
// events of windowed controls.
//
// A key going down raises OnKeyDown with its virtual key code and the shift
// state (Shift, Ctrl, Alt); a key that makes a character then raises
// OnKeyPress with that character (Enter '\r', Escape 27, Backspace 8, Space
// ' ', letters and digits as typed); the key coming up raises OnKeyUp. A
// handler that sets Key to 0 consumes the key: nothing else acts on it.

#include <cstdint>
#include <functional>

#include "types.h"
#include "kybar_export.h"

namespace kyplat {

using Word = std::uint16_t;

inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_SHIFT = 0x10;
inline constexpr Word VK_CONTROL = 0x11;
inline constexpr Word VK_MENU = 0x12;  // Alt
inline constexpr Word VK_PAUSE = 0x13;
inline constexpr Word VK_CAPITAL = 0x14;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
inline constexpr Word VK_PRIOR = 0x21;  // Page Up
inline constexpr Word VK_NEXT = 0x22;   // Page Down
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
// '0' .. '9' are 0x30 .. 0x39 and 'A' .. 'Z' 0x41 .. 0x5A: the characters'
// own codes.
inline constexpr Word VK_APPS = 0x5D;  // the context menu key
inline constexpr Word VK_NUMPAD0 = 0x60;  // .. VK_NUMPAD9 = 0x69
inline constexpr Word VK_MULTIPLY = 0x6A;
inline constexpr Word VK_ADD = 0x6B;
inline constexpr Word VK_SEPARATOR = 0x6C;
inline constexpr Word VK_SUBTRACT = 0x6D;
inline constexpr Word VK_DECIMAL = 0x6E;
inline constexpr Word VK_DIVIDE = 0x6F;
inline constexpr Word VK_F1 = 0x70;  // .. VK_F24 = 0x87
inline constexpr Word VK_NUMLOCK = 0x90;
inline constexpr Word VK_SCROLL = 0x91;
inline constexpr Word VK_OEM_1 = 0xBA;  // ';:' on a US keyboard
inline constexpr Word VK_OEM_PLUS = 0xBB;
inline constexpr Word VK_OEM_COMMA = 0xBC;
inline constexpr Word VK_OEM_MINUS = 0xBD;
inline constexpr Word VK_OEM_PERIOD = 0xBE;
inline constexpr Word VK_OEM_2 = 0xBF;  // '/?'

// The key's code, the shift state (only ssShift, ssAlt and ssCtrl).
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
// The character a key made.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// The character a key makes by itself, as the headless backend types it:
// letters (lower case, upper with Shift), digits, Space, Enter '\r', Tab '\t',
// Backspace 8, Escape 27, the keypad's digits and operators, '+' ',' '-' '.'
// of the main block; 0 for the rest and for anything with Ctrl or Alt.
KYBAR_EXPORT char KeyCharacter(Word key, TShiftState shift);

}  // namespace kyplat
