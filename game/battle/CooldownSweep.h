// The run of a cooldown sweep over a skill or troop button: the radial progress goes from
// 100 % down to 0 % over the cooldown, then its owner gets the button back. Each sweep keeps
// one and re-arms it for every use, so a skill or a troop makes no new action.
#pragma once

#include "engine/core/Action.h"

#include <functional>

class CooldownSweep : public eng::ActionInterval {
public:
    /// onDone runs when the sweep has reached 0 %.
    static CooldownSweep* create(std::function<void()> onDone);
    /// Sets the next run; run it on the progress node with runAction afterwards.
    void arm(float seconds);
    void update(float t) override;

private:
    std::function<void()> onDone_;
};
