#include "game/battle/BatchFlight.h"

BatchFlight* BatchFlight::create(std::function<void()> onLanded) {
    auto* flight = new BatchFlight();
    flight->onLanded_ = std::move(onLanded);
    flight->initWithDuration(0.0f);
    flight->autorelease();
    return flight;
}

void BatchFlight::arm(float duration, eng::Vec2 delta) {
    initWithDuration(duration);
    delta_ = delta;
}

void BatchFlight::update(float t) {
    MoveBy::update(t);
    // The landing call may stop every action of the node (a bullet going back to its pool),
    // this one included; nothing of the flight is touched after it.
    if (t >= 1.0f && target_ && onLanded_) {
        onLanded_();
    }
}
