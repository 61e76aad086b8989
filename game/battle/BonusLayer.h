// The victory screen: stars, gold and experience of the won task, and the treasures found. Closing it sets
// bonusResult to 0 and hides it; the battle then leaves.
#pragma once

#include "engine/core/Layer.h"

class BonusLayer : public eng::Layer {
public:
    static BonusLayer* create();
    bool init() override;

protected:
    BonusLayer() = default;
    ~BonusLayer() override;
};
