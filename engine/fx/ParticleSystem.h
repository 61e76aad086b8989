// A particle emitter read from a property list: gravity or radial mode, with the usual
// emitter keys. The particles are pooled (maxParticles of them, made once) and the system
// steps in the animation phase whether visible or not. Its random spread comes from a
// generator of its own, seeded from the cosmetic stream when the system is made: how many
// particles a file asks for changes no other draw, neither the game's nor another effect's. A finite system
// stops emitting when its duration is over, lets its live particles end their lives, and stays in the tree;
// showing it again does not restart it.
//
// Where emitted particles live:
//   Free      in the world: they stay where they were emitted whatever moves;
//   Relative  in the emitter's parent: they stay put when the emitter moves (or jumps away)
//             and move with the parent (a scrolling layer);
//   Grouped   in the emitter: they move with it.
#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rand48.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <string>
#include <vector>

namespace eng {

class ParticleSystem : public Node {
public:
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };
    enum class Mode { Gravity = 0, Radius = 1 };

    /// From a property list of the assets. A missing file is logged and gives a system that
    /// emits nothing.
    static ParticleSystem* create(const std::string& plistFile);

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    Mode getEmitterMode() const { return mode_; }
    Texture* getTexture() const { return texture_.get(); }
    BlendMode getBlendMode() const { return blend_; }
    /// Live particles now.
    size_t getParticleCount() const { return count_; }
    size_t getTotalParticles() const { return particles_.size(); }
    /// Seconds of emission, -1 for ever.
    float getDuration() const { return duration_; }
    /// Still emitting (a finite system stops when its duration is over).
    bool isActive() const { return active_; }
    /// Held, a system emits nothing new and lets its live particles end their lives; let go, it
    /// emits again (the duration runs on either way).
    void setEmissionHeld(bool held) { held_ = held; }
    bool isEmissionHeld() const { return held_; }

    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;
    void onEnter() override;
    void onExit() override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override = default;
    bool initWithFile(const std::string& plistFile);

private:
    struct Particle {
        Vec2 pos; // in the particle's frame
        Vec2 dir;
        float radialAccel, tangentialAccel;
        float angle, degreesPerSecond, radius, deltaRadius;
        float colour[4], deltaColour[4];
        float size, deltaSize;
        float rotation, deltaRotation;
        float timeToLive;
        Affine frame; // from the particle's frame to the space of its position type
    };
    struct Range {
        float value = 0, variance = 0;
    };

    void emit();
    void step(Particle& p, float dt) const;
    float sample(const Range& r);

    Mode mode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;
    float duration_ = -1;
    float emissionRate_ = 0;
    Range life_, angle_, speed_, radialAccel_, tangentialAccel_;
    Range startRadius_, endRadius_, rotatePerSecond_;
    Range startSize_, endSize_, startSpin_, endSpin_;
    Range startColour_[4], endColour_[4];
    Vec2 gravity_;
    Vec2 sourceVariance_;
    bool rotationIsDir_ = false;
    bool keepSize_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    RefPtr<Texture> texture_;
    Rand48 random_;

    std::vector<Particle> particles_;
    size_t count_ = 0;
    double emitCounter_ = 0; // seconds
    double elapsed_ = 0;
    bool active_ = true;
    bool held_ = false;
};

} // namespace eng
