/*
 * Maps SDL keycodes to the program's virtual keys: letters and top-row digits by adding their
 * offset within SDL's range, keypad digits and F1 to F12 by their position in small arrays, and
 * every other key by a linear search of a pair table. A key that none of these steps knows gives
 * 0. Each step returns at its first hit, so the order of the checks matters only where ranges
 * could overlap.
 */
#include "platform/sdl/SdlKeyMap.h"

#include "platform/VirtualKeys.h"

#include <SDL_keycode.h>

namespace quill {

namespace {

// One entry of the named-key table: an SDL keycode and the virtual key it stands for.
struct KeyPair {
    SDL_Keycode sdl;
    int virtualKey;
};

// Each SDL keycode appears at most once, so the order of entries does not matter. Several map to
// one virtual key: both shifts, both controls, both alts, and SDLK_RETURN, SDLK_RETURN2 and keypad
// Enter, which all give vk::Return.
constexpr KeyPair NamedKeys[] = {
    {SDLK_BACKSPACE, vk::Backspace},
    {SDLK_TAB, vk::Tab},
    {SDLK_RETURN, vk::Return},
    {SDLK_RETURN2, vk::Return},
    {SDLK_ESCAPE, vk::Escape},
    {SDLK_SPACE, vk::Space},
    {SDLK_DELETE, vk::Delete},
    {SDLK_INSERT, vk::Insert},
    {SDLK_HOME, vk::Home},
    {SDLK_END, vk::End},
    {SDLK_PAGEUP, vk::PageUp},
    {SDLK_PAGEDOWN, vk::PageDown},
    {SDLK_LEFT, vk::Left},
    {SDLK_RIGHT, vk::Right},
    {SDLK_UP, vk::Up},
    {SDLK_DOWN, vk::Down},
    {SDLK_LSHIFT, vk::Shift},
    {SDLK_RSHIFT, vk::Shift},
    {SDLK_LCTRL, vk::Control},
    {SDLK_RCTRL, vk::Control},
    {SDLK_LALT, vk::Alt},
    {SDLK_RALT, vk::Alt},
    {SDLK_CAPSLOCK, vk::CapsLock},
    {SDLK_NUMLOCKCLEAR, vk::NumLock},
    {SDLK_SCROLLLOCK, vk::ScrollLock},
    {SDLK_PAUSE, vk::Pause},
    {SDLK_PRINTSCREEN, vk::PrintScreen},
    {SDLK_APPLICATION, vk::Menu},
    {SDLK_EXECUTE, vk::Execute},
    {SDLK_KP_ENTER, vk::Return},
    {SDLK_KP_PLUS, vk::Add},
    {SDLK_KP_MINUS, vk::Subtract},
    {SDLK_KP_MULTIPLY, vk::Multiply},
    {SDLK_KP_DIVIDE, vk::Divide},
    {SDLK_KP_PERIOD, vk::Decimal},
    {SDLK_SEMICOLON, vk::Semicolon},
    {SDLK_EQUALS, vk::Equals},
    {SDLK_COMMA, vk::Comma},
    {SDLK_MINUS, vk::Minus},
    {SDLK_PERIOD, vk::Period},
    {SDLK_SLASH, vk::Slash},
    {SDLK_BACKQUOTE, vk::Backquote},
    {SDLK_LEFTBRACKET, vk::LeftBracket},
    {SDLK_BACKSLASH, vk::Backslash},
    {SDLK_RIGHTBRACKET, vk::RightBracket},
    {SDLK_QUOTE, vk::Quote},
};

// The position of each keycode is the digit it gives, so index i maps to vk::Numpad0 + i.
constexpr SDL_Keycode NumericPad[] = {SDLK_KP_0, SDLK_KP_1, SDLK_KP_2, SDLK_KP_3, SDLK_KP_4,
                                      SDLK_KP_5, SDLK_KP_6, SDLK_KP_7, SDLK_KP_8, SDLK_KP_9};

// Position i maps to vk::F1 + i, so SDLK_F12 at index 11 gives vk::F1 + 11.
constexpr SDL_Keycode FunctionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                        SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};

} // namespace

// For example, SDLK_c is 2 past SDLK_a and gives vk::A + 2, and SDLK_7 gives vk::Digit0 + 7.
int virtualKeyFromSdlKeycode(int32_t keycode) {
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return vk::A + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return vk::Digit0 + (keycode - SDLK_0);
    // The bounds 10 and 12 match the sizes of NumericPad and FunctionKeys.
    for (int i = 0; i < 10; ++i)
        if (keycode == NumericPad[i])
            return vk::Numpad0 + i;
    for (int i = 0; i < 12; ++i)
        if (keycode == FunctionKeys[i])
            return vk::F1 + i;
    for (const KeyPair& pair : NamedKeys)
        if (pair.sdl == keycode)
            return pair.virtualKey;
    // Unknown keys, for example media keys, end here.
    return 0;
}

} // namespace quill
