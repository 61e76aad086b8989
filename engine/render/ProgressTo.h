// Runs a progress node's percentage from where it stands to a value over a time; the last
// step sets the value exactly, so a sweep run to 0 reads 0.
#pragma once

#include "engine/core/Action.h"

namespace eng {

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float to_ = 0.0f;
    float from_ = 0.0f;
};

} // namespace eng
