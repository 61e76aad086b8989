// The battle's HUD layer above the battlefield: it carries the battle layout, the hurt flash,
// the move buttons and the tutorial's hand pointer, and stays put while the battle layer
// scrolls.
#pragma once

#include "engine/core/Layer.h"

class ControlLayer : public eng::Layer {
public:
    static ControlLayer* create();

protected:
    ControlLayer() = default;
};
