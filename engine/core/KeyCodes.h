// The key codes the game sees, as a TV remote reports them. Physical keys (keyboard, game
// controller) are mapped to these in the platform backend only.
#pragma once

namespace eng {

namespace KeyCode {
constexpr int Back = 6;
constexpr int Menu = 18;
constexpr int Left = 26;
constexpr int Right = 27;
constexpr int Up = 28;
constexpr int Down = 29;
constexpr int DpadLeft = 159;
constexpr int DpadRight = 160;
constexpr int DpadUp = 161;
constexpr int DpadDown = 162;
constexpr int DpadCenter = 163;
constexpr int Enter = 164;
} // namespace KeyCode

} // namespace eng
