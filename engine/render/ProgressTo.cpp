/*
 * Moves a ProgressTimer's percentage linearly from its value at the start to the target value.
 */
#include "engine/render/ProgressTo.h"

#include "engine/core/Log.h"
#include "engine/render/ProgressTimer.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->to_ = percent;
    a->autorelease();
    return a;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* p = dynamic_cast<ProgressTimer*>(target)) {
        // Read at the start, not in create(), so earlier changes to the node count.
        from_ = p->getPercentage();
    } else {
        ENG_LOG_ERROR("ProgressTo: the target is not a progress node");
    }
}

void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<ProgressTimer*>(target_)) {
        // From 80 to 20, t = 0.5 gives 50.
        p->setPercentage(t >= 1.0f ? to_ : from_ + (to_ - from_) * t);
    }
}

} // namespace eng
