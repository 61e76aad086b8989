/*
 * Translates SDL keys and controller buttons into the game's key codes by a linear search of two
 * constant tables, one for each device. The same tables are also flattened into one list of names,
 * labels and codes, so what that list shows cannot drift from what the input does. Adding a row to
 * a table is enough for both uses. Several physical keys may share one code, but a key should
 * appear once, since the search stops at its first match.
 */
#include "engine/platform/KeyMap.h"

#include "engine/core/KeyCodes.h"

namespace eng {

namespace {
struct KeyRow {
    SDL_Keycode key;
    int code;
    const char* name;
    const char* label;
};
// Many to one: Escape, Backspace and the Back key all give KeyCode::Back.
const KeyRow kKeyboard[] = {
    {SDLK_LEFT, KeyCode::Left, "Left arrow", "←"},
    {SDLK_RIGHT, KeyCode::Right, "Right arrow", "→"},
    {SDLK_UP, KeyCode::Up, "Up arrow", "↑"},
    {SDLK_DOWN, KeyCode::Down, "Down arrow", "↓"},
    {SDLK_RETURN, KeyCode::Enter, "Enter", "回车"},
    {SDLK_KP_ENTER, KeyCode::Enter, "Keypad Enter", "小键盘回车"},
    {SDLK_SPACE, KeyCode::DpadCenter, "Space", "空格"},
    {SDLK_ESCAPE, KeyCode::Back, "Escape", "Esc"},
    {SDLK_BACKSPACE, KeyCode::Back, "Backspace", "退格"},
    {SDLK_AC_BACK, KeyCode::Back, "Back", "后退键"},
    {SDLK_MENU, KeyCode::Menu, "Menu", "菜单键"},
    {SDLK_APPLICATION, KeyCode::Menu, "Application", "应用键"},
    {SDLK_m, KeyCode::Menu, "M", "M"},
    {SDLK_KP_4, KeyCode::DpadLeft, "Keypad 4", "小键盘4"},
    {SDLK_KP_6, KeyCode::DpadRight, "Keypad 6", "小键盘6"},
    {SDLK_KP_8, KeyCode::DpadUp, "Keypad 8", "小键盘8"},
    {SDLK_KP_2, KeyCode::DpadDown, "Keypad 2", "小键盘2"},
    {SDLK_KP_5, KeyCode::DpadCenter, "Keypad 5", "小键盘5"},
};
struct ButtonRow {
    Uint8 button;
    int code;
    const char* name;
    const char* label;
};
const ButtonRow kController[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::DpadLeft, "Pad left", "手柄←"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::DpadRight, "Pad right", "手柄→"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::DpadUp, "Pad up", "手柄↑"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DpadDown, "Pad down", "手柄↓"},
    {SDL_CONTROLLER_BUTTON_A, KeyCode::DpadCenter, "Pad A", "手柄A"},
    {SDL_CONTROLLER_BUTTON_B, KeyCode::Back, "Pad B", "手柄B"},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Menu, "Pad Start", "手柄Start"},
};

// Sized from both tables, so a new row makes room for itself; now 18 + 7 = 25.
KeyMapRow g_rows[std::size(kKeyboard) + std::size(kController)];
} // namespace

int keyCodeForKeyboard(SDL_Keycode key) {
    for (const KeyRow& r : kKeyboard) {
        if (r.key == key) {
            return r.code;
        }
    }
    // 0 stands for "not mapped", so no row may use 0 as its code.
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

// Refills the shared static array on each call and returns it: the caller must not free it, and
// the pointer stays valid between calls.
const KeyMapRow* keyMapRows(size_t& count) {
    size_t n = 0;
    for (const KeyRow& r : kKeyboard) {
        g_rows[n++] = {r.name, r.label, r.code};
    }
    for (const ButtonRow& r : kController) {
        g_rows[n++] = {r.name, r.label, r.code};
    }
    count = n;
    return g_rows;
}

} // namespace eng
