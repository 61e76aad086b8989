// The defeat screen: retry the task or go back to the level map. Its answer is `retry`, read by the battle
// once the screen has hidden itself.
#pragma once

#include "engine/core/Layer.h"

class FightFailureLayer : public eng::Layer {
public:
    static FightFailureLayer* create();
    bool init() override;

    /// Set when the player chose to play the task again.
    bool retry = false;

protected:
    FightFailureLayer() = default;
    ~FightFailureLayer() override;
};
