// A pooled sprite of the battle: a bullet, a shell, a drop or a drop's flying read-out, drawn
// through its pool's sprite batch. Its state says what it does now (free, one of the straight
// or targeted flights, a ballistic arc, a falling drop, hidden or shown) and its type which
// hit rectangle it has. The pools reuse it for the whole battle; state 0 (or the pool's own
// free state) hands it back.
#pragma once

#include "engine/core/Geometry.h"
#include "engine/render/Sprite.h"

#include <string>

class BatchFlight;

using BSType = int;  // 0..13
using BSState = int; // 0..18

class BatchSprite : public eng::Sprite {
public:
    /// A sprite showing a frame of the loaded sheets (an unknown frame shows nothing and is
    /// logged, so pools never hold null).
    static BatchSprite* create(float attack, BSType type, const std::string& frameName);

    float getAttack() const { return attack; }
    void setType(BSType t) { type = t; }
    void setState(BSState s);
    /// The per-frame move of the ballistic and falling states.
    void updatePosition();
    eng::Rect getRealRect() const;
    /// The area a shell's blast reaches.
    eng::Rect getRealRectBoom() const;
    /// End of a flight: back to state 0.
    void zidanFlyCB(eng::Node* node, void* data);

    // Data ------------------------------------------------------------------------------
    eng::Size screenSize; // set by the creator: the flights' travel, a resting drop's depth base
    BSType type = 0;
    BSState state = 0;
    float attack = 0;
    bool playerSide = false;
    eng::Vec2 velocity;
    eng::Vec2 startVelocity;
    float gravity = 0;
    float realWidth = 0;
    float realHeight = 0;
    bool paused = false;
    int value = 0;
    eng::Vec2 target;
    eng::Vec2 origin;

protected:
    BatchSprite(float attack, BSType type, float, float);
    ~BatchSprite() override;

private:
    void measure();
    void fly(float duration, eng::Vec2 delta);

    BatchFlight* flight_ = nullptr;
};
