// A bot's remote control: the keys it presses, holds and lets go, queued into the director as
// the platform queues a player's, so that they reach the game by the same path, are recorded by
// --record like any other input and replay without the bot.
#pragma once

#include <array>

class BotKeys {
public:
    /// A key code of the remote (0 .. kCodes - 1).
    static constexpr int kCodes = 256;

    /// Before the policy plays a frame: the releases of the last frame's taps go out first.
    void beginFrame(unsigned long frame);
    unsigned long frame() const { return frame_; }

    void press(int code);
    void release(int code);
    /// Pressed now, let go on the next frame (most keys act when let go).
    void tap(int code);
    void releaseAll();
    bool held(int code) const { return valid(code) && held_[code]; }
    /// The frame the key was last pressed (0 before its first).
    unsigned long pressedAt(int code) const { return valid(code) ? pressedAt_[code] : 0; }

private:
    static bool valid(int code) { return code >= 0 && code < kCodes; }

    unsigned long frame_ = 0;
    std::array<bool, kCodes> held_{};
    std::array<bool, kCodes> tapped_{};
    std::array<unsigned long, kCodes> pressedAt_{};
};
