// A sprite shown in part: a radial sweep (cooldown overlays) or a bar that grows from a
// midpoint (health bars). The percentage, 0 to 100, is the share of the sprite shown.
#pragma once

#include "engine/core/Node.h"

#include <array>

namespace eng {

class Sprite;
struct Vertex;

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    /// Retains the sprite; the node takes the sprite's size. Null when sprite is null.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    /// Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    /// Radial: the centre of the sweep; bar: the point the bar grows from (unit square).
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 getMidpoint() const { return midpoint_; }
    /// Bar: how much each axis follows the percentage ((1, 0): only the width grows).
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    /// Radial: counter-clockwise instead of clockwise from twelve o'clock.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    bool isReverseDirection() const { return reverse_; }
    Sprite* getSprite() const { return sprite_; }

    /// The shown outline in node space: for a bar its four corners, for a sweep the centre
    /// followed by the rim points in sweep order. Returns how many points there are.
    size_t computeOutline(std::array<Vec2, 7>& out) const;

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    ProgressTimer();
    ~ProgressTimer() override;

private:
    size_t radialOutline(std::array<Vec2, 7>& out) const;
    Vec2 rimPoint(float radians) const;

    Sprite* sprite_ = nullptr;
    Type type_ = Type::Radial;
    float percent_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverse_ = false;
};

} // namespace eng
