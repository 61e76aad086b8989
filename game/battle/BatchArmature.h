// A pooled skeletal animation of the battle: hit sparks, blood, blasts and gate debris, the
// hero's third-skill wave and the success marks. Its state picks the movement it plays (or
// hides it); the pool's owner hands it back to the free state when the movement completes.
#pragma once

#include "engine/anim/Armature.h"
#include "engine/core/Geometry.h"

#include <string>

using BAType = int;  // 10..12 have hit rectangles
using BAState = int; // 0..19

class BatchArmature : public eng::Armature {
public:
    /// An effect of a registered armature (an unknown name gives an empty one, never null).
    static BatchArmature* create(const std::string& armatureName, BAType type);

    void setType(BAType t) { type = t; }
    void setState(BAState s);
    void setAttack(float a) { attack = a; }
    float getAttack() const { return attack; }
    /// Pooled armatures move with the actions their owners run; nothing to do per frame.
    void updatePosition() {}
    /// The area the effect hits on the given frame of its movement; empty where it hits nothing.
    eng::Rect getRealRect(int frameIndex) const;

    // Data ------------------------------------------------------------------------------
    BAType type = 0;
    BAState state = 0;
    float attack = 0;
    float realWidth = 0;
    float realHeight = 0;

protected:
    BatchArmature(BAType type, float, float);
    ~BatchArmature() override;

private:
    void play(const char* movement, float speed);
    void measure();
};
