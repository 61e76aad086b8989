/*
 * Turns a policy's presses into director key events and remembers which keys are down, so that
 * repeated presses or releases queue nothing.
 */
#include "game/app/BotKeys.h"

#include "engine/core/Director.h"

void BotKeys::beginFrame(unsigned long frame) {
    frame_ = frame;
    for (int code = 0; code < kCodes; ++code) {
        if (tapped_[code]) {
            tapped_[code] = false;
            release(code);
        }
    }
}

void BotKeys::press(int code) {
    if (!valid(code) || held_[code]) {
        return;
    }
    held_[code] = true;
    pressedAt_[code] = frame_;
    eng::Director::getInstance()->queueKey(code, true);
}

void BotKeys::release(int code) {
    if (!valid(code) || !held_[code]) {
        return;
    }
    held_[code] = false;
    eng::Director::getInstance()->queueKey(code, false);
}

void BotKeys::tap(int code) {
    // A tap on a held key is dropped, so that it cannot end the hold a frame later.
    if (!valid(code) || held_[code]) {
        return;
    }
    press(code);
    tapped_[code] = true;
}

void BotKeys::releaseAll() {
    for (int code = 0; code < kCodes; ++code) {
        // A pending tap keeps its release for the next beginFrame.
        if (held_[code] && !tapped_[code]) {
            release(code);
        }
    }
}
