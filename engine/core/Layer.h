// A layer: a screen-sized container placed by its origin. Changing its anchor moves the pivot
// of its scale and rotation, never the layer itself.
#pragma once

#include "engine/core/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

} // namespace eng
