// The animation demonstration: two armatures built from shapes (one walking, one swinging a
// sword in a loop of its own making, mirrored to face the first), sparks thrown from the sword
// on each hit, over a tiled ground strip.
#pragma once

#include "engine/core/Scene.h"

namespace eng {
class Armature;
class ParticleSystem;
} // namespace eng

class AnimDemoScene : public eng::Scene {
public:
    static AnimDemoScene* create();
    bool init() override;

private:
    eng::Armature* fighter_ = nullptr;
    eng::ParticleSystem* sparks_ = nullptr;
};
