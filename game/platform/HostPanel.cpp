#include "game/platform/HostPanel.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace {

constexpr eng::Rect kBox(100, 60, 600, 360);
constexpr float kPadding = 20.0f;

} // namespace

void HostPanel::draw(eng::Renderer& renderer, const eng::Affine& nodeToWorld, const eng::DrawState&) {
    renderer.addRect(nodeToWorld, eng::Rect(0, 0, eng::Director::kDesignWidth, eng::Director::kDesignHeight),
                     eng::Color4B{0, 0, 0, 150});
    renderer.addRect(nodeToWorld, kBox, eng::Color4B{36, 40, 48, 240});
    const int focus = focusedLine();
    if (focus >= 0 && focus < kVisibleLines) {
        const float top = kBox.origin.y + kBox.size.height - kPadding;
        renderer.addRect(nodeToWorld,
                         eng::Rect(kBox.origin.x + kPadding / 2,
                                   top - kLineHeight * static_cast<float>(focus + 1),
                                   kBox.size.width - kPadding, kLineHeight),
                         eng::Color4B{70, 110, 170, 255});
    }
}
