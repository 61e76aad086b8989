// The timed actions the screens and the battle use: moves, scales, fades, blink and delay.
#pragma once

#include "engine/core/Action.h"
#include "engine/core/Geometry.h"

namespace eng {

/// Moves by a distance. Moves add up: each step applies only its own share of the distance,
/// so two moves on one node (or game code moving it meanwhile) combine.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

/// Moves to a position; the distance is taken when the action starts.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;

private:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

/// Fades from the node's opacity when the action starts to a given opacity.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

/// To fully opaque, from the current opacity.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

/// To fully transparent, from the current opacity (set the opacity first to fade "from fully
/// opaque"). The node keeps opacity 0 afterwards.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

/// Toggles visibility `times` times over the duration; the node's visibility at the start is
/// restored when the blink ends or is stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
};

} // namespace eng
