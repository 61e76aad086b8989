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

// Each direction and the confirm key come as two codes: the arrow keys and the D-pad.
constexpr bool isLeft(int code) {
    return code == Left || code == DpadLeft;
}
constexpr bool isRight(int code) {
    return code == Right || code == DpadRight;
}
constexpr bool isUp(int code) {
    return code == Up || code == DpadUp;
}
constexpr bool isDown(int code) {
    return code == Down || code == DpadDown;
}
constexpr bool isConfirm(int code) {
    return code == DpadCenter || code == Enter;
}
} // namespace KeyCode

} // namespace eng
