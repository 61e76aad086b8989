// The desktop host's toast: a short message near the top of the screen, over the game and
// clear of its controls, for 2.5 s. A new message replaces the one showing and starts the time again.
#pragma once

#include "engine/core/Node.h"

#include <string>

namespace eng {
class LabelTTF;
}

class HostToast : public eng::Node {
public:
    /// 2.5 s at 60 frames per second.
    static constexpr int kShowFrames = 150;

    static HostToast* create();
    bool init() override;

    void show(const std::string& text);
    bool isShowing() const { return isVisible(); }
    const std::string& text() const { return text_; }
    /// Where its box is drawn, in design coordinates.
    eng::Rect box() const;

    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld, const eng::DrawState& state) override;

private:
    std::string text_;
    eng::LabelTTF* label_ = nullptr;
    int framesShown_ = 0;
};
