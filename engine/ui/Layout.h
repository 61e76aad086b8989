// A panel: a widget container with an optional background (a colour at an opacity, or a frame
// stretched to the panel, nine-sliced when asked) that can clip its children to its box.
#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class Scale9Sprite;
}

namespace eng::ui {

class Layout : public Widget {
public:
    static Layout* create();

    /// Opacity 0 draws no colour.
    void setBackGroundColor(const Color3B& color) { bgColor_ = color; }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    void setBackGroundColorOpacity(uint8_t opacity) { bgOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    /// A frame name of a loaded sheet; "" removes the image. capInsets empty: plain stretch.
    void setBackGroundImage(const std::string& frameName, const Rect& capInsets = Rect());
    void setClippingEnabled(bool clip) { clipping_ = clip; }
    bool isClippingEnabled() const { return clipping_; }

    void setContentSize(const Size& size) override;
    void visit(Renderer& renderer, const Affine& parentToWorld, const DrawState& parentState) override;
    void draw(Renderer& renderer, const Affine& nodeToWorld, const DrawState& state) override;

protected:
    Layout() = default;
    ~Layout() override;

private:
    Color3B bgColor_{0, 0, 0};
    uint8_t bgOpacity_ = 0;
    Scale9Sprite* bgImage_ = nullptr;
    bool clipping_ = false;
};

} // namespace eng::ui
