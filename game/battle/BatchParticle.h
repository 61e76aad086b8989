// A pooled particle effect of the battle: a shell's smoke trail or the smoke of a summoned
// troop, drawn through its pool's particle batch. Parking moves it far off screen, so that it
// stops emitting where the player can see while its last particles fade, and frees it later.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/fx/ParticleSystem.h"

#include <string>

class BatchFlight;

using BPState = int; // 1..9; 3 parked and free for trails, 1 free for smoke

class BatchParticle : public eng::ParticleSystem {
public:
    /// An effect from a particle file of the assets (a missing file emits nothing).
    static BatchParticle* create(const std::string& plistFile);

    void setState(BPState s);
    /// The per-frame move of the ballistic trail states.
    void updatePosition();
    /// End of the summon smoke: free again.
    void ZhaoHuanCB(float dt);
    /// End of a trail's own flight: park it.
    void zidanFlyCB(eng::Node* node, void* data);
    /// End of the parking time: free again.
    void CoolingCB(float dt);

    // Data ------------------------------------------------------------------------------
    BPState state = 0;
    eng::Size screenSize; // the width is the travel of the hero shell's trail
    eng::Vec2 startVelocity;
    eng::Vec2 velocity;
    float gravity = 0;
    bool paused = false;

protected:
    BatchParticle() = default;
    ~BatchParticle() override;

private:
    void fly(float duration, eng::Vec2 delta);
    void park();

    BatchFlight* flight_ = nullptr;
};
