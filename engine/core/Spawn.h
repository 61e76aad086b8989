// Runs actions side by side; it lasts as long as the longest.
#pragma once

#include "engine/core/Action.h"

#include <initializer_list>
#include <vector>

namespace eng {

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <typename... A>
    static Spawn* create(A*... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    ~Spawn() override;
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
    bool stopped_ = false;
};

} // namespace eng
