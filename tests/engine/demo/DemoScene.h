// The engine demonstration shown until the title screen exists: a few sprites with running
// actions, a block the arrow keys drive, a touch moves it to the touched point, and confirm
// fades to the next colour scheme.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class Sprite;
}

class DemoScene : public eng::Scene {
public:
    static DemoScene* create(int variant = 0);
    bool init() override;
    void update(float dt) override;
    eng::Sprite* player() const { return player_; }

private:
    eng::Sprite* makeBlock(float w, float h, eng::Color3B color);
    int variant_ = 0;
    eng::Sprite* player_ = nullptr;
    int dx_ = 0, dy_ = 0;
};
