// The pause popup over a battle: continue, or back to the level map. Its answer is `choice`, read by the
// battle once the popup has hidden itself.
#pragma once

#include "engine/core/Layer.h"

class PauseLayer : public eng::Layer {
public:
    static PauseLayer* create();
    bool init() override;

    /// 0 continue, 2 back to the level map.
    int choice = 0;

protected:
    PauseLayer() = default;
    ~PauseLayer() override;
};
