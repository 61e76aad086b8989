// The flash over a figure that has just been upgraded, unlocked or raised in level on the
// barracks screens. It has no node of its own: it puts the star burst "ani_zhanshi" and the
// sparks "armature/particle_zhanshi.plist" into the screen and takes both out again once the
// burst has played.
//
// The object belongs to its armature, not to the screen or the caller: the armature's event
// callback holds the one lasting reference. It is let go when the burst completes, or when the
// armature itself goes (the player switched tabs and the screen was destroyed mid-flash), so
// neither case leaks it or leaves a callback pointing at freed memory.
#pragma once

#include "engine/anim/ArmatureAnimation.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <string>

namespace eng {
class Armature;
class Node;
class ParticleSystem;
} // namespace eng

class UpgradeAni : public eng::Ref {
public:
    /// Starts the flash centred on position in parent (burst at z 8, sparks at z 9). The
    /// result is borrowed: it stays valid until the end of the frame the flash ends or its
    /// armature goes in; retain it to look at it longer. Null (logged, nothing placed) without
    /// a parent or when the armature is not registered.
    static UpgradeAni* create(eng::Node* parent, eng::Vec2 position);

    /// The burst while it plays; null once it has completed or its armature has gone.
    eng::Armature* getArmature() const { return armature_; }
    eng::ParticleSystem* getParticle() const { return particle_.get(); }

private:
    // The reference the armature's callback keeps; letting go of it is what frees the object.
    struct ArmatureHold;

    UpgradeAni() = default;
    ~UpgradeAni() override = default;
    void onMovementEvent(eng::MovementEventType type);

    // Not retained: the armature owns this object, not the other way round.
    eng::Armature* armature_ = nullptr;
    eng::RefPtr<eng::ParticleSystem> particle_;
};
