// The one table from physical keys and game-controller buttons to the game's key codes.
#pragma once

#include "engine/platform/Platform.h"

#include <SDL.h>

namespace eng {

/// The game key code of a keyboard key, or 0 when the key means nothing to the game.
int keyCodeForKeyboard(SDL_Keycode key);
/// The game key code of a controller button, or 0.
int keyCodeForControllerButton(Uint8 button);

} // namespace eng
