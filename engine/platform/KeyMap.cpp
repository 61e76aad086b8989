#include "engine/platform/KeyMap.h"

#include "engine/core/KeyCodes.h"

namespace eng {

namespace {
struct KeyRow {
    SDL_Keycode key;
    int code;
    const char* name;
};
const KeyRow kKeyboard[] = {
    {SDLK_LEFT, KeyCode::Left, "Left arrow"},
    {SDLK_RIGHT, KeyCode::Right, "Right arrow"},
    {SDLK_UP, KeyCode::Up, "Up arrow"},
    {SDLK_DOWN, KeyCode::Down, "Down arrow"},
    {SDLK_RETURN, KeyCode::Enter, "Enter"},
    {SDLK_KP_ENTER, KeyCode::Enter, "Keypad Enter"},
    {SDLK_SPACE, KeyCode::DpadCenter, "Space"},
    {SDLK_ESCAPE, KeyCode::Back, "Escape"},
    {SDLK_BACKSPACE, KeyCode::Back, "Backspace"},
    {SDLK_AC_BACK, KeyCode::Back, "Back"},
    {SDLK_MENU, KeyCode::Menu, "Menu"},
    {SDLK_APPLICATION, KeyCode::Menu, "Application"},
    {SDLK_m, KeyCode::Menu, "M"},
    {SDLK_KP_4, KeyCode::DpadLeft, "Keypad 4"},
    {SDLK_KP_6, KeyCode::DpadRight, "Keypad 6"},
    {SDLK_KP_8, KeyCode::DpadUp, "Keypad 8"},
    {SDLK_KP_2, KeyCode::DpadDown, "Keypad 2"},
    {SDLK_KP_5, KeyCode::DpadCenter, "Keypad 5"},
};
struct ButtonRow {
    Uint8 button;
    int code;
    const char* name;
};
const ButtonRow kController[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::DpadLeft, "Pad left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::DpadRight, "Pad right"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::DpadUp, "Pad up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DpadDown, "Pad down"},
    {SDL_CONTROLLER_BUTTON_A, KeyCode::DpadCenter, "Pad A"},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::Back, "Pad B"},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Menu, "Pad Start"},
};

KeyMapRow g_rows[std::size(kKeyboard) + std::size(kController)];
} // namespace

int keyCodeForKeyboard(SDL_Keycode key) {
    for (const KeyRow& r : kKeyboard) {
        if (r.key == key) {
            return r.code;
        }
    }
    return 0;
}

int keyCodeForControllerButton(Uint8 button) {
    for (const ButtonRow& r : kController) {
        if (r.button == button) {
            return r.code;
        }
    }
    return 0;
}

const KeyMapRow* keyMapRows(size_t& count) {
    size_t n = 0;
    for (const KeyRow& r : kKeyboard) {
        g_rows[n++] = {r.name, r.code};
    }
    for (const ButtonRow& r : kController) {
        g_rows[n++] = {r.name, r.code};
    }
    count = n;
    return g_rows;
}

} // namespace eng
