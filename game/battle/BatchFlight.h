// The straight flight of a pooled effect: a relative move over a time, then the effect's own
// end-of-flight call. Each pooled object keeps one and re-arms it for every flight, so flying
// a reused bullet or trail makes no new action.
#pragma once

#include "engine/core/IntervalActions.h"

#include <functional>

class BatchFlight : public eng::MoveBy {
public:
    static BatchFlight* create(std::function<void()> onLanded);
    /// Sets the next flight; run it with runAction afterwards.
    void arm(float duration, eng::Vec2 delta);
    void update(float t) override;

private:
    std::function<void()> onLanded_;
};
