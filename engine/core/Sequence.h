// Runs actions one after another. Each finished action is stopped before the next starts, so
// an action's stop() (a shake restoring its node) runs before a following callback.
#pragma once

#include "engine/core/Action.h"

#include <initializer_list>
#include <vector>

namespace eng {

class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... A>
    static Sequence* create(A*... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    ~Sequence() override;
    std::vector<FiniteTimeAction*> actions_;
    size_t current_ = 0;
    float currentStart_ = 0.0f; // when the current child began, in seconds into the sequence
    bool currentStarted_ = false;
    bool stopped_ = false;
};

} // namespace eng
