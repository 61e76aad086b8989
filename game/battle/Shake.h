// The screen shake: over its duration the target jumps around its starting position by a
// random offset that grows from nothing to the full strength, and it stands exactly at the
// start again when the shake stops.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

class Shake : public eng::ActionInterval {
public:
    static Shake* create(float duration, float strength);
    static Shake* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    void startWithTarget(eng::Node* target) override;
    void stop() override;
    void update(float t) override;

    eng::Vec2 initial;
    float strengthX = 0;
    float strengthY = 0;

protected:
    Shake() = default;
    ~Shake() override;
};
