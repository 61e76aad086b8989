// A loading or health bar: the share of its frame given by the percent, growing from its left
// (or right) edge.
#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class SpriteFrame;
}

namespace eng::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& frameName, float percent = 100.0f);
    bool init() override;

    /// A sprite frame of a loaded sheet; missing is logged and draws nothing.
    void loadTexture(const std::string& frameName);
    /// Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    LoadingBar() = default;
    ~LoadingBar() override;

private:
    SpriteFrame* frame_ = nullptr;
    float percent_ = 100.0f;
    Direction direction_ = Direction::Left;
};

} // namespace eng::ui
