#pragma once

#include <cstdint>

// Virtual-key codes: the numbers the framework's key handling compares
// against. Letters and digits are their upper-case ASCII codes.
namespace quill::vk {

constexpr int LeftButton = 0x01;
constexpr int RightButton = 0x02;
constexpr int MiddleButton = 0x04;
constexpr int Backspace = 0x08;
constexpr int Tab = 0x09;
constexpr int Return = 0x0D;
constexpr int Shift = 0x10;
constexpr int Control = 0x11;
constexpr int Alt = 0x12;
constexpr int Pause = 0x13;
constexpr int CapsLock = 0x14;
constexpr int Escape = 0x1B;
constexpr int Space = 0x20;
constexpr int PageUp = 0x21;
constexpr int PageDown = 0x22;
constexpr int End = 0x23;
constexpr int Home = 0x24;
constexpr int Left = 0x25;
constexpr int Up = 0x26;
constexpr int Right = 0x27;
constexpr int Down = 0x28;
constexpr int Execute = 0x2B;
constexpr int PrintScreen = 0x2C;
constexpr int Insert = 0x2D;
constexpr int Delete = 0x2E;
constexpr int Digit0 = 0x30;
constexpr int Digit9 = 0x39;
constexpr int A = 0x41;
constexpr int Z = 0x5A;
constexpr int Menu = 0x5D;
constexpr int Numpad0 = 0x60;
constexpr int Numpad9 = 0x69;
constexpr int Multiply = 0x6A;
constexpr int Add = 0x6B;
constexpr int Subtract = 0x6D;
constexpr int Decimal = 0x6E;
constexpr int Divide = 0x6F;
constexpr int F1 = 0x70;
constexpr int F10 = 0x79;
constexpr int F12 = 0x7B;
constexpr int NumLock = 0x90;
constexpr int ScrollLock = 0x91;
constexpr int LeftShift = 0xA0;
constexpr int RightShift = 0xA1;
constexpr int LeftControl = 0xA2;
constexpr int RightControl = 0xA3;
constexpr int LeftAlt = 0xA4;
constexpr int RightAlt = 0xA5;
constexpr int Semicolon = 0xBA;
constexpr int Equals = 0xBB;
constexpr int Comma = 0xBC;
constexpr int Minus = 0xBD;
constexpr int Period = 0xBE;
constexpr int Slash = 0xBF;
constexpr int Backquote = 0xC0;
constexpr int LeftBracket = 0xDB;
constexpr int Backslash = 0xDC;
constexpr int RightBracket = 0xDD;
constexpr int Quote = 0xDE;

constexpr int Count = 256;

constexpr int letter(char upper) {
    return upper;
}
constexpr int function(int n) {
    return F1 + n - 1;
}

// The key a key event reports: pad digits count as the digit keys, and
// Execute as Return, so that handlers test one code for both.
constexpr int foldNumericPad(int key) {
    if (key >= Numpad0 && key <= Numpad9)
        return Digit0 + (key - Numpad0);
    if (key == Execute)
        return Return;
    return key;
}

// The character a key produces without modifiers on the US layout (0 for
// keys that produce none). Letters give their upper-case form.
constexpr char characterOf(int key) {
    if ((key >= Digit0 && key <= Digit9) || (key >= A && key <= Z))
        return static_cast<char>(key);
    if (key >= Numpad0 && key <= Numpad9)
        return static_cast<char>('0' + (key - Numpad0));
    switch (key) {
    case Backspace:
        return '\b';
    case Tab:
        return '\t';
    case Return:
        return '\r';
    case Escape:
        return 0x1B;
    case Space:
        return ' ';
    case Multiply:
        return '*';
    case Add:
        return '+';
    case Subtract:
        return '-';
    case Decimal:
        return '.';
    case Divide:
        return '/';
    case Semicolon:
        return ';';
    case Equals:
        return '=';
    case Comma:
        return ',';
    case Minus:
        return '-';
    case Period:
        return '.';
    case Slash:
        return '/';
    case Backquote:
        return '`';
    case LeftBracket:
        return '[';
    case Backslash:
        return '\\';
    case RightBracket:
        return ']';
    case Quote:
        return '\'';
    default:
        return 0;
    }
}

} // namespace quill::vk
