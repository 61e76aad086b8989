// A scene: the root of what the director runs. Its content size is the visible size and it is
// placed by its origin.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    /// Transition scenes answer true: they hold two scenes and take no input.
    virtual bool isTransition() const { return false; }

protected:
    Scene();
};

} // namespace eng
